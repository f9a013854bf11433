#include "platform/SysInfo.h"
#include "platform/TextTrim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

namespace {

uint64_t ticksTo100ns(uint64_t ticks)
{
    static const long hz = sysconf(_SC_CLK_TCK) > 0 ? sysconf(_SC_CLK_TCK) : 100;
    return ticks * (10000000ull / static_cast<uint64_t>(hz));
}

// Kernel address space (x86-64 user space: 128 TiB) when no limit is set.
constexpr uint64_t kUserAddressSpace = 1ull << 47;

} // namespace

bool parseProcStat(const std::string& text, SystemTimes& times)
{
    std::istringstream in(text);
    std::string label;
    in >> label;
    if (label != "cpu")
        return false;
    uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    in >> user >> nice >> system >> idle;
    if (!in)
        return false;
    in >> iowait >> irq >> softirq >> steal;
    const uint64_t idleAll = idle + iowait;
    times.idle = ticksTo100ns(idleAll);
    times.kernel = ticksTo100ns(system + irq + softirq + idleAll);
    times.user = ticksTo100ns(user + nice + steal);
    return true;
}

bool parseProcessStatCpuMs(const std::string& text, double& cpuMs)
{
    // The command name may hold blanks and parentheses; fields resume after the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream in(text.substr(close + 1));
    std::string field;
    uint64_t utime = 0, stime = 0;
    // Fields 3..13 come before utime (14) and stime (15).
    for (int i = 3; i <= 13 && in >> field; ++i) {
    }
    in >> utime >> stime;
    if (!in)
        return false;
    cpuMs = static_cast<double>(ticksTo100ns(utime + stime)) / 10000.0;
    return true;
}

bool readSystemTimes(SystemTimes& times)
{
    return parseProcStat(readTextFile("/proc/stat"), times);
}

double readProcessCpuMs()
{
    double ms = 0;
    parseProcessStatCpuMs(readTextFile("/proc/self/stat"), ms);
    return ms;
}

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::vector<CpuEntry> parseCpuInfo(const std::string& text)
{
    std::vector<CpuEntry> cpus;
    std::istringstream in(text);
    std::string line;
    CpuEntry current;
    bool inEntry = false;
    auto finish = [&] {
        if (inEntry)
            cpus.push_back(current);
        current = CpuEntry{};
        inEntry = false;
    };
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (trimmed(line).empty())
                finish();
            continue;
        }
        const std::string key = trimmed(line.substr(0, colon));
        const std::string value = trimmed(line.substr(colon + 1));
        if (key == "processor") {
            finish();
            inEntry = true;
            current.index = std::atoi(value.c_str());
        } else if (key == "model name") {
            current.name = value;
        } else if (key == "cpu MHz") {
            current.mhz = static_cast<int>(std::atof(value.c_str()));
        }
    }
    finish();
    return cpus;
}

std::vector<CpuEntry> readCpuInfo()
{
    std::vector<CpuEntry> cpus = parseCpuInfo(readTextFile("/proc/cpuinfo"));
    // Some kernels leave the speed out of cpuinfo; cpufreq has it.
    for (CpuEntry& cpu : cpus) {
        if (cpu.mhz == 0) {
            const std::string khz = readTextFile("/sys/devices/system/cpu/cpu" + std::to_string(cpu.index) +
                                                 "/cpufreq/cpuinfo_max_freq");
            cpu.mhz = std::atoi(khz.c_str()) / 1000;
        }
    }
    return cpus;
}

bool readMemoryFigures(MemoryFigures& figures)
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return false;
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    figures.totalPhysical = static_cast<uint64_t>(info.totalram) * unit;
    figures.availablePhysical = static_cast<uint64_t>(info.freeram + info.bufferram) * unit;
    // MemAvailable counts reclaimable caches as the system's own figure does.
    std::istringstream meminfo(readTextFile("/proc/meminfo"));
    std::string key;
    uint64_t kib = 0;
    std::string unitText;
    while (meminfo >> key >> kib >> unitText) {
        if (key == "MemAvailable:") {
            figures.availablePhysical = kib * 1024;
            break;
        }
    }
    rlimit limit{};
    figures.totalVirtual = (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                               ? static_cast<uint64_t>(limit.rlim_cur)
                               : kUserAddressSpace;
    uint64_t usedVirtual = 0;
    std::istringstream status(readTextFile("/proc/self/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            usedVirtual = std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
            break;
        }
    }
    figures.availableVirtual = figures.totalVirtual > usedVirtual ? figures.totalVirtual - usedVirtual : 0;
    return true;
}

bool isPseudoFs(const std::string& fsType)
{
    static const char* const kPseudo[] = {
        "proc",     "sysfs",   "devtmpfs",     "devpts",     "cgroup",    "cgroup2",  "securityfs",
        "pstore",   "debugfs", "tracefs",      "mqueue",     "hugetlbfs", "configfs", "fusectl",
        "bpf",      "autofs",  "binfmt_misc",  "rpc_pipefs", "nsfs",      "efivarfs", "selinuxfs",
        "squashfs", "ramfs",   "overlay_meta", "none"};
    for (const char* pseudo : kPseudo) {
        if (fsType == pseudo)
            return true;
    }
    return false;
}

int driveTypeOfFs(const std::string& fsType)
{
    if (fsType == "tmpfs")
        return DriveRamDisk;
    if (fsType == "nfs" || fsType == "nfs4" || fsType == "cifs" || fsType == "smb3" || fsType == "smbfs" ||
        fsType == "fuse.sshfs" || fsType == "9p")
        return DriveRemote;
    if (fsType == "iso9660" || fsType == "udf")
        return DriveCdRom;
    if (fsType == "vfat" || fsType == "exfat")
        return DriveRemovable;
    return DriveFixed;
}

std::vector<MountedDrive> readMountedDrives()
{
    std::vector<MountedDrive> drives;
    std::istringstream in(readTextFile("/proc/self/mounts"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, fsType;
        if (!(fields >> device >> mountPoint >> fsType) || isPseudoFs(fsType))
            continue;
        // Mount points escape blanks as \040.
        std::string root;
        for (size_t i = 0; i < mountPoint.size(); ++i) {
            if (mountPoint[i] == '\\' && i + 3 < mountPoint.size()) {
                root += static_cast<char>(std::strtol(mountPoint.substr(i + 1, 3).c_str(), nullptr, 8));
                i += 3;
            } else {
                root += mountPoint[i];
            }
        }
        struct statvfs st {};
        if (statvfs(root.c_str(), &st) != 0 || st.f_blocks == 0)
            continue;
        MountedDrive drive;
        drive.root = root;
        drive.type = driveTypeOfFs(fsType);
        drive.totalBytes = static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
        drive.freeBytesForCaller = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
        drives.push_back(drive);
    }
    return drives;
}

std::map<std::string, std::string> parseOsRelease(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            unescaped += value[i];
        }
        values[line.substr(0, eq)] = unescaped;
    }
    return values;
}

std::map<std::string, std::string> readOsRelease()
{
    std::string text = readTextFile("/etc/os-release");
    if (text.empty())
        text = readTextFile("/usr/lib/os-release");
    return parseOsRelease(text);
}

void parseKernelRelease(const std::string& release, int& major, int& minor, int& patch)
{
    major = minor = patch = 0;
    std::sscanf(release.c_str(), "%d.%d.%d", &major, &minor, &patch);
}

bool readKernelVersion(KernelVersion& version)
{
    utsname names{};
    if (uname(&names) != 0)
        return false;
    version.release = names.release;
    version.machine = names.machine;
    parseKernelRelease(version.release, version.major, version.minor, version.patch);
    return true;
}

std::string systemLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            std::string name = value;
            const size_t cut = name.find_first_of(".@");
            if (cut != std::string::npos)
                name.resize(cut);
            return name;
        }
    }
    return {};
}

std::string readTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace platform
