#include "launcher/SysUtils.h"

#include "platform/FileDescriptor.h"
#include "platform/ProgramDir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef ZT_LAUNCHER_VERSION
#define ZT_LAUNCHER_VERSION ""
#endif

std::string getModulePath()
{
    return platform::executablePath();
}

bool makeDirs(const std::string& input)
{
    std::string path = input;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return true;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash >= 1 && !makeDirs(path.substr(0, slash)))
        return false;
    if (mkdir(path.c_str(), 0755) == 0)
        return true;
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool getFileVersion(const std::string& path, std::string& version)
{
    version.clear();
    // Only the running program carries a version; other files have none to read.
    if (path != getModulePath())
        return false;
    unsigned a = 0, b = 0, c = 0, d = 0;
    const int fields = std::sscanf(ZT_LAUNCHER_VERSION, "%u.%u.%u.%u", &a, &b, &c, &d);
    if (fields < 1)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a, b, c, d);
    version = text;
    return true;
}

bool getFileWriteTime(const std::string& path, int64_t& unixSeconds)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    unixSeconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

int64_t fileTimeToUnix(uint64_t fileTime)
{
    return (static_cast<int64_t>(fileTime) - 116444736000000000LL) / 10000000LL;
}

uint64_t unixToFileTime(int64_t seconds)
{
    return static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}

std::string unixTimeToText(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    localtime_r(&t, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool writePrivateFile(const std::string& path, const std::string& bytes)
{
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool written =
        ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && platform::writeAll(fd, bytes.data(), bytes.size());
    const int err = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        errno = written ? errno : err;
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

unsigned downloadedFileMode(const std::string& firstBytes)
{
    const bool program = firstBytes.compare(0, 4,
                                            "\x7f"
                                            "ELF") == 0 ||
                         firstBytes.compare(0, 2, "#!") == 0;
    return program ? 0755 : 0644;
}

bool sameNameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
