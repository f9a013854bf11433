// Access servers as the start parameters name them, as path detection measures them and
// as the router session connects them. These records travel in queued signals.
#pragma once

#include "meeting/core/modules/FlkInc.h"

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <QList>
#include <QMetaType>

#include <cstdint>
#include <map>
#include <string>

struct AccessSvrAddr {
    std::string host;
    uint16_t mediaPort = 0;
    uint16_t routerPort = 4063;
    int id = -1;
};

// MediaAccessAddress, AccessDetectInfo and AccessDetectRsltMap are the media
// transport's records.
using DLL::AccessDetectInfo;

struct AccessDetectRslt {
    std::string host;
    uint16_t mediaPort = 0;
    uint16_t routerPort = 4063;
    int id = -1;
    int lostRate = 0;
    int delay = 0;
    int protocol = 0;
    std::string publicIP;

    AccessDetectRslt() = default;
    AccessDetectRslt(const AccessSvrAddr& addr, const AccessDetectInfo& info)
        : host(addr.host), mediaPort(addr.mediaPort), routerPort(addr.routerPort), id(addr.id),
          lostRate(info.lostRate), delay(info.delay), protocol(info.protocol), publicIP(info.publicIP)
    {
    }
    AccessSvrAddr addr() const
    {
        AccessSvrAddr a;
        a.host = host;
        a.mediaPort = mediaPort;
        a.routerPort = routerPort;
        a.id = id;
        return a;
    }
    // Best first: quality level, then loss, then delay.
    bool operator<(const AccessDetectRslt& other) const;
};

// Quality level 0 (best) to 5 of a measured path.
int accessLevel(int lostRate, int delay);

struct AccessConnectionInfo {
    std::string host;
    uint16_t mediaPort = 0;
    uint16_t routerPort = 4063;
    int id = -1;
    Glacier2::RouterPrx router;
    Glacier2::SessionPrx session;
    Ice::ObjectAdapterPtr adapter; // null for a probe connection
    std::string category;          // empty for a probe connection

    void clear();
    // Destroys the adapter and force-closes the session and router connections; sends
    // nothing to the router.
    void release();
};

Q_DECLARE_METATYPE(AccessDetectRslt)
Q_DECLARE_METATYPE(AccessConnectionInfo)
Q_DECLARE_METATYPE(Glacier2::SessionPrx)
Q_DECLARE_METATYPE(Ice::ObjectAdapterPtr)

// Closes the connection a proxy has cached, if any, so the next call opens a new one.
void closeCached(const Ice::ObjectPrx& proxy);
