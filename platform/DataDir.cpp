#include "platform/DataDir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string zentorDataDir(uid_t uid)
{
    if (const char* override = std::getenv("ZENTOR_DATA_DIR"); override && *override) {
        std::string dir = override;
        if (dir.back() != '/')
            dir += '/';
        return dir;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return {};
    std::string dir = found->pw_dir;
    if (dir.back() != '/')
        dir += '/';
    return dir + ".local/share/Zentor/";
}

std::string zentorDataDir()
{
    return zentorDataDir(getuid());
}

} // namespace platform
