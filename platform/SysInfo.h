// Facts about the machine from /proc, sysinfo, statvfs, uname and os-release. The
// parsers take the file text, so callers and tests can feed recorded samples.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// System-wide processor times summed over all processors, in 100-ns units; kernel
// time includes idle time.
struct SystemTimes {
    uint64_t idle = 0;
    uint64_t kernel = 0;
    uint64_t user = 0;
};

bool parseProcStat(const std::string& text, SystemTimes& times);
// User plus system time of the process from a /proc/<pid>/stat line, in milliseconds.
bool parseProcessStatCpuMs(const std::string& text, double& cpuMs);
bool readSystemTimes(SystemTimes& times);
double readProcessCpuMs();
// Monotonic clock in milliseconds.
double monotonicMs();

struct CpuEntry {
    int index = 0;
    std::string name;
    int mhz = 0;
};
std::vector<CpuEntry> parseCpuInfo(const std::string& text);
std::vector<CpuEntry> readCpuInfo();

struct MemoryFigures {
    uint64_t totalPhysical = 0; // bytes
    uint64_t availablePhysical = 0;
    uint64_t totalVirtual = 0; // the process's user address space
    uint64_t availableVirtual = 0;
};
bool readMemoryFigures(MemoryFigures& figures);

// Drive type codes as the reports carry them.
enum DriveType { DriveRemovable = 2, DriveFixed = 3, DriveRemote = 4, DriveCdRom = 5, DriveRamDisk = 6 };
struct MountedDrive {
    std::string root;
    int type = DriveFixed;
    uint64_t totalBytes = 0;
    uint64_t freeBytesForCaller = 0;
};
// Mounted file systems that hold files (pseudo file systems left out), in mount order.
std::vector<MountedDrive> readMountedDrives();
int driveTypeOfFs(const std::string& fsType);
bool isPseudoFs(const std::string& fsType);

// KEY=value pairs of an os-release file, quotes removed.
std::map<std::string, std::string> parseOsRelease(const std::string& text);
std::map<std::string, std::string> readOsRelease();

struct KernelVersion {
    std::string release; // uname -r
    std::string machine; // uname -m
    int major = 0;
    int minor = 0;
    int patch = 0;
};
bool readKernelVersion(KernelVersion& version);
// Leading numbers of a release text such as 6.1.0-18-amd64.
void parseKernelRelease(const std::string& release, int& major, int& minor, int& patch);

// The user's locale, such as "zh_CN" (from LC_ALL, LC_MESSAGES or LANG), or empty.
std::string systemLocaleName();

std::string readTextFile(const std::string& path);

} // namespace platform
