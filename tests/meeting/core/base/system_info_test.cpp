#include "meeting/core/base/SystemInfo.h"

#include <gtest/gtest.h>

#include <deque>
#include <unistd.h>

namespace {

struct Sample {
    platform::SystemTimes times;
    double processMs;
    double counterMs;
};

class ScriptedSource : public CpuSampleSource {
  public:
    explicit ScriptedSource(std::deque<Sample> samples) : m_samples(std::move(samples)) {}
    bool systemTimes(platform::SystemTimes& times) override
    {
        times = m_samples.front().times;
        return true;
    }
    double processCpuMs() override { return m_samples.front().processMs; }
    // The counter is read last in each sample; the next sample starts after it.
    double counterMs() override
    {
        const double ms = m_samples.front().counterMs;
        if (m_samples.size() > 1)
            m_pending = true;
        return ms;
    }
    void advance()
    {
        if (m_pending)
            m_samples.pop_front();
        m_pending = false;
    }

  private:
    std::deque<Sample> m_samples;
    bool m_pending = false;
};

} // namespace

TEST(CpuUsage, FormulasOnFixedSamples)
{
    // 4 processors; 1 s of wall time; this process used 1 s of CPU time; the system
    // was busy 3 of its 4 processor-seconds (in 100-ns units).
    std::deque<Sample> samples = {
        {{1000, 5000, 2000}, 500.0, 10000.0},
        {{1000 + 10000000, 5000 + 20000000, 2000 + 20000000}, 1500.0, 11000.0},
    };
    auto* source = new ScriptedSource(samples);
    CCpuUsage usage(std::unique_ptr<CpuSampleSource>(source), 4);
    EXPECT_EQ(usage.sysCpuUsage(), -1);
    EXPECT_EQ(usage.appCpuUsage(), -1);
    source->advance();
    usage.sample();
    EXPECT_EQ(usage.appCpuUsage(), 25);
    EXPECT_EQ(usage.sysCpuUsage(), 75); // busy 3e7 of 4e7
}

TEST(CpuUsage, NoProcessorsCountsAsOneAndEqualSamplesKeepTheFigures)
{
    std::deque<Sample> samples = {{{0, 0, 0}, 0.0, 0.0}, {{0, 0, 0}, 100.0, 1000.0}};
    auto* source = new ScriptedSource(samples);
    CCpuUsage usage(std::unique_ptr<CpuSampleSource>(source), 0);
    source->advance();
    usage.sample();
    EXPECT_EQ(usage.appCpuUsage(), 10);
    EXPECT_EQ(usage.sysCpuUsage(), -1); // no processor time passed: no figure
}

TEST(CpuUsage, FiguresAreRenewedWhenAskedForAfterASecond)
{
    // Readings at 10.0 s, 10.5 s and 11.2 s: the ask at 10.5 s finds the first reading
    // too young and reads no figure; the ask at 11.2 s takes the reading and gives the
    // figures over the 1.2 s since the first one.
    std::deque<Sample> samples = {
        {{0, 0, 0}, 0.0, 10000.0},
        {{0, 4000000, 3000000}, 300.0, 10500.0},
        {{0, 12000000, 12000000}, 600.0, 11200.0},
    };
    auto* source = new ScriptedSource(samples);
    CCpuUsage usage(std::unique_ptr<CpuSampleSource>(source), 1);
    source->advance();
    EXPECT_EQ(usage.sysCpuUsage(), -1);
    source->advance();
    EXPECT_EQ(usage.appCpuUsage(), 50); // 600 ms of 1200 ms on one processor
    EXPECT_EQ(usage.sysCpuUsage(), 100);
}

TEST(SystemInfoParsers, ProcFilesAndOsRelease)
{
    platform::SystemTimes times;
    ASSERT_TRUE(platform::parseProcStat("cpu  100 0 50 800 50 0 0 0 0 0\ncpu0 1 2 3 4\n", times));
    EXPECT_GT(times.kernel, times.idle); // kernel time includes idle time
    EXPECT_EQ(times.kernel - times.idle, times.user / 2);
    EXPECT_FALSE(platform::parseProcStat("intr 1 2 3", times));

    double ms = 0;
    ASSERT_TRUE(platform::parseProcessStatCpuMs("42 (a b) c) S 1 2 3 4 5 6 7 8 9 10 300 200 0 0", ms));
    EXPECT_DOUBLE_EQ(ms, 500.0 * 1000.0 / sysconf(_SC_CLK_TCK));

    const auto cpus =
        platform::parseCpuInfo("processor\t: 0\nmodel name\t: Test CPU\ncpu MHz\t\t: 2400.123\n\n"
                               "processor\t: 1\nmodel name\t: Test CPU\ncpu MHz\t\t: 2399.9\n");
    ASSERT_EQ(cpus.size(), 2u);
    EXPECT_EQ(cpus[1].index, 1);
    EXPECT_EQ(cpus[0].name, "Test CPU");
    EXPECT_EQ(cpus[0].mhz, 2400);

    const auto release =
        platform::parseOsRelease("NAME=\"Debian GNU/Linux\"\n# note\nPRETTY_NAME='Debian 12'\nID=debian\n");
    EXPECT_EQ(release.at("NAME"), "Debian GNU/Linux");
    EXPECT_EQ(release.at("PRETTY_NAME"), "Debian 12");
    EXPECT_EQ(release.at("ID"), "debian");
}

TEST(SystemInfo, OsNameComposer)
{
    EXPECT_EQ(composeOSName("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64", "x86_64"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm) (build 6.1.0-18-amd64), 64-bit"));
    EXPECT_EQ(composeOSName("", "5.10.0", "i686"), QStringLiteral("Linux (build 5.10.0), 32-bit"));
    EXPECT_EQ(composeOSName("X", "1.0", "mips"), QStringLiteral("X (build 1.0)"));
    EXPECT_EQ(composeOSName(std::string(400, 'a'), "1", "x86_64").size(), 255);
    EXPECT_FALSE(getOSName().isEmpty());
    EXPECT_TRUE(getOSVersionText().contains(QLatin1Char('.')));
}

TEST(SystemInfo, LanguageTable)
{
    const struct {
        uint32_t lcid;
        const char* name;
    } rows[] = {
        {0x0404, "Chinese (Taiwan)"},
        {0x0409, "English (United States)"},
        {0x0414, "Norwegian (Bokm?l, Norway)"},
        {0x0417, "Windows XP SP2 and later (downloadable); Windows Vista and later: Romansh (Switzerland)"},
        {0x0430, "Not supported: Sutu"},
        {0x0804, "Chinese (PRC)"},
        {0x0812, "Windows 95, Windows NT 4.0 only: Korean (Johab)"},
        {0x0C04, "Chinese (Hong Kong SAR, PRC)"},
        {0x4009, "Windows Vista and later: English (India)"},
        {0x1234, "Undef"},
        {0x0000, "Undef"},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(languageNameOfLcid(row.lcid), row.name) << std::hex << row.lcid;
    EXPECT_EQ(languageTableSize(), 209);

    EXPECT_EQ(lcidOfLocale("zh_CN"), 0x0804u);
    EXPECT_EQ(lcidOfLocale("en_US"), 0x0409u);
    EXPECT_EQ(lcidOfLocale("de"), 0x0407u);
    EXPECT_EQ(lcidOfLocale("C"), 0x0409u);
    EXPECT_EQ(lcidOfLocale("xx_YY"), 0u);
}

TEST(SystemInfo, LanguageTextAndSummaryLine)
{
    qputenv("LC_ALL", "zh_CN.UTF-8");
    EXPECT_EQ(getSystemLangText(), QStringLiteral("0x804 Chinese (PRC)"));
    qputenv("LC_ALL", "xx_YY.UTF-8");
    EXPECT_EQ(getSystemLangText(), QStringLiteral("0x0 Undef"));
    qunsetenv("LC_ALL");
    const QString line = getSystemInfoText();
    EXPECT_TRUE(line.startsWith(QStringLiteral("OSVer:"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(", Mem:"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("%)"))) << line.toStdString();
    MemInfo memory;
    getMemoryInfo(memory);
    EXPECT_GT(memory.physTotal, 0u);
    EXPECT_LE(memory.physLoad, 100u);
    EXPECT_LE(memory.virtLoad, 100u);
    DriveSpace space;
    EXPECT_FALSE(getDriveSpace(QStringLiteral("no such root"), space));
    QMap<QString, DriveSpace> drives;
    getDriveList(drives);
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_TRUE(getDriveSpace(drives.firstKey(), space));
}
