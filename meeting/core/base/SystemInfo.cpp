/*
 * Gathers processor, memory, drive and system version figures from the platform layer and turns
 * them into the program's own structures and report texts. CCpuUsage keeps state between calls: it
 * stores the last counters and works out load from the difference to new ones, sampling again only
 * once the stored ones are old enough. The remaining functions read afresh at each call, and
 * getSystemInfoText joins several of them into one line.
 */
#include "meeting/core/base/SystemInfo.h"

#include <chrono>
#include <cmath>

namespace {

// Connects the sampler to the real system counters; the sampler sees only the interface, so
// another source can be passed to its constructor.
class ProcSampleSource : public CpuSampleSource {
  public:
    bool systemTimes(platform::SystemTimes& times) override { return platform::readSystemTimes(times); }
    double processCpuMs() override { return platform::readProcessCpuMs(); }
    double counterMs() override { return platform::monotonicMs(); }
};

uint32_t mib(uint64_t bytes)
{
    // Shifting by 20 divides by 1048576 and drops the remainder, so anything under one MiB becomes
    // 0.
    return static_cast<uint32_t>(bytes >> 20);
}

// total must not be 0. The division rounds down: 16000 in total with 5000 available gives 1100000
// / 16000, which is 68.
uint32_t loadPercent(uint32_t total, uint32_t available)
{
    return (total - available) * 100u / total;
}

} // namespace

CCpuUsage* CCpuUsage::instance()
{
    static CCpuUsage* sampler = new CCpuUsage(std::make_unique<ProcSampleSource>(), getCpuCount());
    return sampler;
}

// Takes the first readings as a baseline for later samples to subtract from. The processor count
// is a divisor, so a count of 0 is raised to 1.
CCpuUsage::CCpuUsage(std::unique_ptr<CpuSampleSource> source, int processorCount)
    : m_source(std::move(source)), m_processorCount(processorCount > 0 ? processorCount : 1)
{
    // If this first read fails, sample() never works out a system figure, only the one for the
    // process.
    m_hasSystemTimes = m_source->systemTimes(m_times);
    m_lastProcessMs = m_source->processCpuMs();
    m_lastCounterMs = m_source->counterMs();
}

int CCpuUsage::sysCpuUsage()
{
    // Must run before the lock is taken, since it locks the same non-recursive mutex itself.
    renewIfOld();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sysUsage;
}

int CCpuUsage::appCpuUsage()
{
    renewIfOld();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_appUsage;
}

void CCpuUsage::renewIfOld()
{
    // The result is carried out of the inner block so that the mutex is released before sample()
    // locks it again.
    bool old = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = m_source->counterMs() - m_lastCounterMs >= kRenewAfterMs;
    }
    if (old)
        sample();
}

void CCpuUsage::sample()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The old reading is set aside before the member is overwritten; both are needed for the
    // difference.
    const double lastProcessMs = m_lastProcessMs;
    m_lastProcessMs = m_source->processCpuMs();
    const double lastCounterMs = m_lastCounterMs;
    m_lastCounterMs = m_source->counterMs();
    // Process time is divided by the time of all processors together. Example: 250 ms used in 1000
    // ms on 4 processors gives 6.25, and adding 0.5 before the cut yields 6.
    const double elapsedMs = m_lastCounterMs - lastCounterMs;
    // Two samples within one clock tick carry no figure.
    if (elapsedMs > 0)
        m_appUsage = static_cast<int32_t>(
            (m_lastProcessMs - lastProcessMs) * 100.0 / (m_processorCount * elapsedMs) + 0.5);
    if (!m_hasSystemTimes)
        return;
    // A failed read may leave the structure partly filled, so the old baseline is put back for the
    // next sample.
    const platform::SystemTimes old = m_times;
    if (!m_source->systemTimes(m_times)) {
        m_times = old;
        return;
    }
    const uint32_t idle = static_cast<uint32_t>(m_times.idle - old.idle);
    const uint32_t kernel = static_cast<uint32_t>(m_times.kernel - old.kernel);
    const uint32_t user = static_cast<uint32_t>(m_times.user - old.user);
    const uint32_t total = kernel + user;
    // Works because the kernel figure includes idle time. With idle 60, kernel 80 and user 20,
    // total is 100 and busy is 40.
    const uint32_t busy = total - idle;
    if (total == 0)
        return;
    // Adding 0.005 rounds to the nearest percent: 2 busy of 3 gives 0.6717, shown as 67. If no
    // time was counted, the previous figure stays.
    m_sysUsage = static_cast<int32_t>((static_cast<double>(busy) / total + 0.005) * 100.0);
}

void getCpuInfoList(QList<CpuInfo>& list)
{
    list.clear();
    for (const platform::CpuEntry& cpu : platform::readCpuInfo())
        list.append(CpuInfo{cpu.index, QString::fromStdString(cpu.name), cpu.mhz});
}

int getCpuCount()
{
    // Counts the entries of the processor list, so an empty list gives 0.
    QList<CpuInfo> list;
    getCpuInfoList(list);
    return list.size();
}

void getMemoryInfo(MemInfo& info)
{
    platform::MemoryFigures figures;
    platform::readMemoryFigures(figures);
    info.physTotal = mib(figures.totalPhysical);
    info.physAvail = mib(figures.availablePhysical);
    info.virtTotal = mib(figures.totalVirtual);
    info.virtAvail = mib(figures.availableVirtual);
    // Keeps the divisor valid for loadPercent when the total is missing or under one MiB.
    if (info.physTotal == 0)
        info.physTotal = 1;
    if (info.virtTotal == 0)
        info.virtTotal = 1;
    info.physLoad = loadPercent(info.physTotal, info.physAvail);
    info.virtLoad = loadPercent(info.virtTotal, info.virtAvail);
}

void getDriveList(QMap<QString, DriveSpace>& drives)
{
    drives.clear();
    for (const platform::MountedDrive& drive : platform::readMountedDrives()) {
        // The map is keyed by root, so a later drive with the same root replaces the earlier one.
        // Sizes are whole units of 1048576 bytes: 1500000000 bytes become 1430.
        drives.insert(QString::fromStdString(drive.root),
                      DriveSpace{drive.type, static_cast<int32_t>(drive.totalBytes / 1048576),
                                 static_cast<int32_t>(drive.freeBytesForCaller / 1048576)});
    }
}

bool getDriveSpace(const QString& root, DriveSpace& out)
{
    // Reads all drives again on each call. The root must match a key exactly, and out is untouched
    // when none does.
    QMap<QString, DriveSpace> drives;
    getDriveList(drives);
    const auto it = drives.constFind(root);
    if (it == drives.constEnd())
        return false;
    out = *it;
    return true;
}

QString getDisksInfoText()
{
    QMap<QString, DriveSpace> drives;
    getDriveList(drives);
    QString text;
    // QMap iterates in key order, so the lines are sorted by root.
    for (auto it = drives.constBegin(); it != drives.constEnd(); ++it)
        text += QStringLiteral("%1: total:%2MB, free:%3MB").arg(it.key()).arg(it->total).arg(it->avail) +
                QLatin1Char('\n');
    return text;
}

QString getOSVersionText()
{
    platform::KernelVersion version;
    if (!platform::readKernelVersion(version))
        return {};
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.patch);
}

// Example: "Linux", "6.1.0" and "x86_64" give "Linux (build 6.1.0), 64-bit". An empty release
// leaves out the build part.
QString composeOSName(const std::string& prettyName, const std::string& kernelRelease,
                      const std::string& machine)
{
    QString name = QString::fromStdString(prettyName.empty() ? std::string("Linux") : prettyName);
    if (!kernelRelease.empty())
        name += QStringLiteral(" (build %1)").arg(QString::fromStdString(kernelRelease));
    static const char* const k64[] = {"x86_64", "aarch64", "ppc64le", "s390x", "riscv64"};
    static const char* const k32[] = {"i386", "i486", "i586", "i686", "armv7l", "armv6l"};
    // Machine names must match exactly; one in neither list gets no bit width.
    for (const char* m : k64) {
        if (machine == m)
            name += QStringLiteral(", 64-bit");
    }
    for (const char* m : k32) {
        if (machine == m)
            name += QStringLiteral(", 32-bit");
    }
    // The cut comes last, so a very long name loses its ending, the bit width included.
    return name.left(255);
}

QString getOSName()
{
    platform::KernelVersion version;
    if (!platform::readKernelVersion(version))
        return {};
    const auto release = platform::readOsRelease();
    // A missing key reads as empty text, so absent and blank entries take the same fallback:
    // PRETTY_NAME, then NAME, then "Linux" in composeOSName.
    auto value = [&](const char* key) {
        const auto it = release.find(key);
        return it == release.end() ? std::string() : it->second;
    };
    std::string pretty = value("PRETTY_NAME");
    if (pretty.empty())
        pretty = value("NAME");
    return composeOSName(pretty, version.release, version.machine);
}

QString getSystemLangText()
{
    // The identifier is written in hexadecimal without padding, so 2052 appears as "0x804".
    const uint32_t lcid = lcidOfLocale(platform::systemLocaleName());
    return QStringLiteral("%1 %2")
        .arg(QStringLiteral("0x") + QString::number(lcid, 16))
        .arg(QString::fromUtf8(languageNameOfLcid(lcid)));
}

QString getSystemInfoText()
{
    QList<CpuInfo> cpus;
    getCpuInfoList(cpus);
    QString cpuPart;
    // The first entry's speed and name stand for all processors; with no entries the CPU part
    // stays blank.
    if (!cpus.isEmpty())
        cpuPart =
            QStringLiteral("%1(%2MHz, %3)").arg(cpus.size()).arg(cpus.first().speed).arg(cpus.first().name);
    MemInfo memory;
    getMemoryInfo(memory);
    const QString memoryPart = QStringLiteral("%1(used:%2%)").arg(memory.physTotal).arg(memory.physLoad);
    // All five texts go in through one arg call, so a percent sign inside a processor name or the
    // memory part is not read as a marker.
    return QStringLiteral("OSVer:%1(%2), OSLang:%3, CPU:%4, Mem:%5")
        .arg(getOSVersionText(), getOSName(), getSystemLangText(), cpuPart, memoryPart);
}
