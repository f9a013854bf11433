/*
 * Both functions try ZENTOR_DATA_DIR first and otherwise build the path from the password database
 * or from the session's environment. They only put the path together; the folder is not created
 * here.
 */
#include "platform/DataDir.h"

#include "platform/ProgramDir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string withTrailingSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

const char* dataDirOverride()
{
    // A variable that is set but empty counts as not set.
    const char* dir = std::getenv("ZENTOR_DATA_DIR");
    return dir && *dir ? dir : nullptr;
}

} // namespace

std::string zentorDataDir(uid_t uid)
{
    if (const char* dir = dataDirOverride())
        return withTrailingSlash(dir);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 for no fixed limit; 16384 bytes are used then. The entry's strings lie
    // in this buffer, so the result is built while it exists.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return {};
    return withTrailingSlash(found->pw_dir) + ".local/share/Zentor/";
}

std::string zentorDataDir()
{
    if (const char* dir = dataDirOverride())
        return withTrailingSlash(dir);
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return withTrailingSlash(data) + "Zentor/";
    return homeDir() + ".local/share/Zentor/";
}

} // namespace platform
