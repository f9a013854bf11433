#include "platform/ProgramDir.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {
std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}
} // namespace

std::string executablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(n));
}

std::string programDir()
{
    if (const char* override = std::getenv("ZENTOR_PROGRAM_DIR"); override && *override)
        return withSlash(override);
    std::string exe = executablePath();
    const auto slash = exe.rfind('/');
    if (slash == std::string::npos)
        return "./";
    return exe.substr(0, slash + 1);
}

std::string homeDir()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSlash(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return withSlash(pw->pw_dir);
    return "/tmp/";
}

} // namespace platform
