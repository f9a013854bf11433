// The remote diagnostic commands against the real audio module (on a recording voice
// engine, storing into this test's program directory), an engine that keeps its echo and
// noise modes and delay, and injected machine figures.
#include "meeting/audio/AudioTestSupport.h"
#include "meeting/mainwindow/ExeCmdHandler.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// An engine that keeps what it is told, as the voice engine does; with `refuse` set it
// ignores the option setters.
class ModeEngine : public FakeEngine {
  public:
    int ec = 5;
    int ns = 2;
    int delayMs = 80;
    bool refuse = false;
    int setterCalls = 0;
    std::vector<int> savedDelays; // handed to the engine's store for later starts

    void setEcMode(bool enable, int mode) override
    {
        ++setterCalls;
        if (!refuse)
            ec = enable ? mode : -1;
    }
    int getEcMode() override { return ec; }
    void setNsMode(bool enable, int mode) override
    {
        ++setterCalls;
        if (!refuse)
            ns = enable ? mode : -1;
    }
    int getNsMode() override { return ns; }
    void setEchoDelay(int d) override
    {
        ++setterCalls;
        delayMs = d;
        savedDelays.push_back(d);
    }
    void setEchoDelayForRun(int d) override
    {
        ++setterCalls;
        delayMs = d;
    }
    int getEchoDelay() override { return delayMs; }
};

QSet<QString> userCfgLines()
{
    QFile file(programDir() + "UserCfg.ini");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return QSet<QString>(lines.begin(), lines.end());
}

struct Interpreter {
    Interpreter()
    {
        audio.build();
        // The user's earlier choice, stored as the settings page stores it.
        audio.module->setUserAudioCfg(UserAudioCfg{"Mic One", "Speakers", false, false, false});
        ExeCmdServices s;
        s.audio = [this] { return audio.module.get(); };
        s.engine = [this] { return &engine; };
        s.members = [this] { return &audio.members; };
        s.userId = [] { return QStringLiteral("PC-42"); };
        s.oemId = [] { return QStringLiteral("ZENTOR"); };
        s.osVersion = [] { return QStringLiteral("6.1.0"); };
        s.osName = [] { return QStringLiteral("Debian GNU/Linux 12"); };
        s.systemLanguage = [] { return QStringLiteral("English (United States)"); };
        s.appLanguage = [] { return QStringLiteral("zh_CN"); };
        s.cpus = [] { return QList<CpuInfo>{{0, "Xeon", 2400}, {1, "Xeon", 2401}}; };
        s.sysCpuUsage = [] { return 37; };
        s.appCpuUsage = [] { return 4; };
        s.memory = [] {
            MemInfo m;
            m.physLoad = 61;
            m.physTotal = 7936;
            m.virtLoad = 2;
            m.virtTotal = 131072;
            return m;
        };
        s.drives = [] {
            return QStringLiteral("/: total:100MB, free:40MB\n/home: total:200MB, free:150MB\n");
        };
        handler = std::make_unique<ExeCmdHandler>(s);
    }
    QString run(const QString& line) { return handler->execute(line); }

    ModuleRig audio;
    ModeEngine engine;
    std::unique_ptr<ExeCmdHandler> handler;
};

TEST(ExeCmdHandler, HelpListsEveryCommandWithItsDescriptionInAnyCase)
{
    Interpreter in;
    const QString help = "supported cmds(Ver1.2):\n"
                         "?                    -- Show help info\n"
                         "help                 -- Show help info\n"
                         "show                 -- Show all member info\n"
                         "sysstatus            -- Get system status(e.g. cpu, mem, disk)\n"
                         "supperec             -- Get supper-ec state(0:normal-ec, 1:supper-ec)\n"
                         "setsupperec type     -- Set supper-ec state(0:normal-ec, 1:supper-ec)\n"
                         "micboost             -- Get audio mic boost type(0/1)\n"
                         "setmicboost type     -- Set audio mic boost type(0/1)\n"
                         "getadelay            -- Get audio delay offset(ms)\n"
                         "setadelay n          -- Set audio delay offset(ms)\n"
                         "getec                -- Get audio ec mode(-1~5)\n"
                         "setec mode           -- Set audio ec mode(-1~5)\n"
                         "getns                -- Get audio ns mode(-1~6)\n"
                         "setns mode           -- Set audio ns mode(-1~6)\n";
    for (const char* line : {"help", "HELP", "HeLp", "?", "  help  extra "})
        EXPECT_EQ(in.run(line), help) << line;
    for (const QString& row : help.split('\n', Qt::SkipEmptyParts).mid(1))
        EXPECT_EQ(row.indexOf("--"), 21) << row.toStdString();
}

TEST(ExeCmdHandler, ABlankLineShowsEveryReadingInTableOrder)
{
    Interpreter in;
    const QString show = "[supperec] 0\n[micboost] 0\n[getadelay] 80\n[getec] 5\n[getns] 2\n";
    for (const char* line : {"", "   ", "show", "SHOW 1 2"})
        EXPECT_EQ(in.run(line), show) << '"' << line << '"';
}

TEST(ExeCmdHandler, EveryAnswerText)
{
    struct Case {
        const char* line;
        const char* answer;
    };
    const Case cases[] = {
        {"nosuch", "unknow cmd!"},
        {"setec", "err param count!"},
        {"setec 9", "err param value!"},
        {"setec -2", "err param value!"},
        {"SetEc  3", "[setec] success! EcMode:3"},
        {"getec", "[getec] 3"},
        {"setec -1", "[setec] success! EcMode:-1"},
        {"setns", "err param count!"},
        {"setns 7", "err param value!"},
        {"setns 6", "[setns] success! NsMode:6"},
        {"getns", "[getns] 6"},
        {"setadelay", "err param!"},
        {"setadelay 1001", "err param value!"},
        {"setadelay -5", "err param value!"},
        {"setadelay 120", "[setadelay] success! new value:120"},
        {"getadelay", "[getadelay] 120"},
        {"setmicboost", "err param!"},
        {"setmicboost 1", "[setmicboost] success! new state:1"},
        {"micboost", "[micboost] 1"},
        {"setmicboost abc", "[setmicboost] success! new state:0"},
        {"setsupperec", "err param!"},
        {"setsupperec 7", "[setsupperec] success! new state:1"},
        {"supperec", "[supperec] 1"},
    };
    Interpreter in;
    for (const Case& c : cases)
        EXPECT_EQ(in.run(c.line), c.answer) << c.line;
    EXPECT_EQ(in.engine.ec, -1) << "-1 switches echo cancellation off";
}

TEST(ExeCmdHandler, AnEngineThatRefusesOrFailsIsReportedAsSuch)
{
    Interpreter in;
    in.engine.refuse = true;
    EXPECT_EQ(in.run("setec 3"), "[setec] set failed!");
    EXPECT_EQ(in.run("setns 1"), "[setns] set failed!");
    in.engine.ec = -2;
    in.engine.ns = -7;
    EXPECT_EQ(in.run("getec"), "[getec] get failed!");
    EXPECT_EQ(in.run("getns"), "[getns] get failed!");
    const int calls = in.engine.setterCalls;
    in.run("setec 6");
    in.run("setadelay 5000");
    EXPECT_EQ(in.engine.setterCalls, calls) << "values out of range never reach the engine";
}

// A setting command changes its one value: the audio flags through the audio module's
// store (every other key written back as it was), the engine's options not at all.
TEST(ExeCmdHandler, ASettingCommandChangesOnlyItsValue)
{
    struct Case {
        const char* line;
        QSet<QString> removed;
        QSet<QString> added;
    };
    const Case cases[] = {
        {"setmicboost 1", {"micBoostLevel=0"}, {"micBoostLevel=1"}},
        {"setsupperec 1", {"supperEC=0"}, {"supperEC=1"}},
        {"setsupperec 0", {}, {}},
        {"setec 2", {}, {}},
        {"setns 0", {}, {}},
        {"setadelay 300", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Interpreter in;
        const QSet<QString> before = userCfgLines();
        ASSERT_FALSE(before.isEmpty());
        UserAudioCfg cfgBefore;
        in.audio.module->getUserAudioCfg(cfgBefore);
        in.run(c.line);
        const QSet<QString> after = userCfgLines();
        EXPECT_EQ(QSet<QString>(before).subtract(after), c.removed);
        EXPECT_EQ(QSet<QString>(after).subtract(before), c.added);
        UserAudioCfg cfgAfter;
        in.audio.module->getUserAudioCfg(cfgAfter);
        EXPECT_EQ(cfgAfter.micName, cfgBefore.micName);
        EXPECT_EQ(cfgAfter.spkName, cfgBefore.spkName);
        EXPECT_EQ(cfgAfter.micAgc, cfgBefore.micAgc);
    }
}

TEST(ExeCmdHandler, TheAudioDelayChangesForThisRunOnly)
{
    Interpreter in;
    EXPECT_EQ(in.run("setadelay 300"), "[setadelay] success! new value:300");
    EXPECT_EQ(in.run("getadelay"), "[getadelay] 300");
    EXPECT_TRUE(in.engine.savedDelays.empty()) << "the next start would take the remote value";
}

TEST(ExeCmdHandler, RemoteChangesAreLoggedWithOldAndNewValue)
{
    LogCapture log(programDir());
    ASSERT_TRUE(log.isOpen());
    Interpreter in;
    in.run("setec 3");
    in.run("setns -1");
    in.run("setadelay 250");
    in.run("setmicboost 1");
    const QStringList expected = {"remote cmd setec: EcMode 5 -> 3", "remote cmd setns: NsMode 2 -> -1",
                                  "remote cmd setadelay: echo delay 80 -> 250",
                                  "remote cmd setmicboost: 0 -> 1"};
    EXPECT_EQ(log.matching(expected), expected);
}

TEST(ExeCmdHandler, SystemStatusReportsTheInjectedFigures)
{
    Interpreter in;
    in.audio.members.myTermId = 3;
    in.audio.members.add(3, 0);
    EXPECT_EQ(in.run("SysStatus"), "System status of 3:\n"
                                   "PCID:PC-42\n"
                                   "NickName:Ann\n"
                                   "OEMID:ZENTOR\n"
                                   "\n"
                                   "OS:6.1.0(Debian GNU/Linux 12)\n"
                                   "OSLanguage:English (United States)\n"
                                   "AppLanguage:zh_CN\n"
                                   "\n"
                                   "CPU-0: 2400MHz, Xeon\n"
                                   "CPU-1: 2401MHz, Xeon\n"
                                   "SysCpuUsage:37%, AppCpuUsage:4%\n"
                                   "\n"
                                   "Physical Memory: used:61% (Total:7936MB)\n"
                                   "Virtual Memory: used:2% (Total:131072MB)\n"
                                   "\n"
                                   "/: total:100MB, free:40MB\n"
                                   "/home: total:200MB, free:150MB\n");
}

TEST(ExeCmdHandler, TheProgramsSystemStatusNamesThisMachine)
{
    programDir();
    const QString report = ExeCmdHandler(ExeCmdServices::program()).execute("sysstatus");
    QList<CpuInfo> cpus;
    getCpuInfoList(cpus);
    ASSERT_FALSE(cpus.isEmpty());
    for (const CpuInfo& cpu : cpus)
        EXPECT_TRUE(report.contains(QStringLiteral("CPU-%1: ").arg(cpu.index))) << report.toStdString();
    EXPECT_TRUE(report.contains("\n/: total:")) << "the root file system is mounted";
    EXPECT_TRUE(report.contains("Physical Memory: used:"));
}

} // namespace
