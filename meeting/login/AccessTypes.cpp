#include "meeting/login/AccessTypes.h"

#include "meeting/core/base/ModuleLog.h"

namespace {

struct LevelBound {
    int lostRate;
    int delayMs;
};
constexpr LevelBound kLevelBounds[] = {{5, 100}, {10, 300}, {15, 500}, {20, 800}, {30, 1000}};

} // namespace

void closeCached(const Ice::ObjectPrx& proxy)
{
    if (!proxy)
        return;
    try {
        Ice::ConnectionPtr connection = proxy->ice_getCachedConnection();
        if (connection)
            connection->close(Ice::ConnectionCloseForcefully);
    } catch (const Ice::Exception&) {
        // Already closed: nothing is left to release.
    }
}

int accessLevel(int lostRate, int delay)
{
    int level = 0;
    for (const LevelBound& bound : kLevelBounds) {
        if (lostRate < bound.lostRate && delay < bound.delayMs)
            return level;
        ++level;
    }
    return level;
}

bool AccessDetectRslt::operator<(const AccessDetectRslt& other) const
{
    const int mine = accessLevel(lostRate, delay);
    const int theirs = accessLevel(other.lostRate, other.delay);
    if (mine != theirs)
        return mine < theirs;
    if (lostRate != other.lostRate)
        return lostRate < other.lostRate;
    return delay < other.delay;
}

void AccessConnectionInfo::clear()
{
    id = -1;
    router = nullptr;
    session = nullptr;
    adapter = nullptr;
    category.clear();
}

void AccessConnectionInfo::release()
{
    if (adapter) {
        zlog::Login.detail("access[%d] destroy callbackAdapter...", id);
        try {
            adapter->destroy();
        } catch (const Ice::Exception&) {
        }
    }
    if (session) {
        zlog::Login.detail("access[%d] destroy session...", id);
        closeCached(session);
    }
    if (router) {
        zlog::Login.detail("access[%d] disconnect!", id);
        closeCached(router);
    }
    clear();
}
