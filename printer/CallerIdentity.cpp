#include "printer/CallerIdentity.h"

#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace printer {

namespace {
// A numeric id from the environment, or -1.
long long idFromEnv(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return -1;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return -1;
    const long long value = std::strtoll(text, nullptr, 10);
    return value > 0 && value < 0x7fffffff ? value : -1;
}

std::vector<gid_t> groupsOf(uid_t uid, gid_t gid)
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {gid};
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (getgrouplist(found->pw_name, gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(found->pw_name, gid, groups.data(), &count) < 0)
            return {gid};
    }
    groups.resize(static_cast<size_t>(count));
    return groups;
}
} // namespace

Caller currentCaller()
{
    Caller caller{getuid(), getgid(), false};
    if (geteuid() != 0)
        return caller;
    long long uid = idFromEnv("PKEXEC_UID");
    long long gid = -1;
    if (uid < 0) {
        uid = idFromEnv("SUDO_UID");
        gid = idFromEnv("SUDO_GID");
    }
    if (uid <= 0)
        return Caller{0, 0, false};
    caller.uid = static_cast<uid_t>(uid);
    if (gid < 0) {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(caller.uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return Caller{0, 0, false};
        gid = found->pw_gid;
    }
    caller.gid = static_cast<gid_t>(gid);
    caller.elevated = true;
    return caller;
}

ActAsCaller::ActAsCaller(const Caller& caller)
{
    if (!caller.elevated)
        return;
    int count = getgroups(0, nullptr);
    m_groups.resize(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0 && getgroups(count, m_groups.data()) < 0)
        m_groups.clear();
    const std::vector<gid_t> groups = groupsOf(caller.uid, caller.gid);
    m_switched = true;
    m_ok =
        setgroups(groups.size(), groups.data()) == 0 && setegid(caller.gid) == 0 && seteuid(caller.uid) == 0;
}

ActAsCaller::~ActAsCaller()
{
    if (!m_switched)
        return;
    // Back to root first: only root may set the groups and the group id again.
    if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(m_groups.size(), m_groups.data()) != 0)
        std::abort();
}

} // namespace printer
