// The program's own media transport, through its facade, joined to a relay on loopback as
// terminal 1 of a meeting: what a sending client does after its login.
#pragma once

#include "meeting/core/transport/FlkFacade.h"
#include "support/WaitUntil.h"

namespace zttest {

// UDP to the relay at 127.0.0.1:relayPort; true once the link is up (within 8 s).
inline bool startFacadeTerminal(int relayPort, int meetingId, const char* userName)
{
    FLKSetClientReportProxy(MS::ClientReportPrx(), 1);
    ::FLKSetTransProtocol(DLL::FLK_PROTO_UDP);
    if (!::FLKInit(true))
        return false;
    MediaAccessAddress access;
    access.id = 1;
    access.host = "127.0.0.1";
    access.port = relayPort;
    ::FLKInitAccess(access, meetingId, userName);
    if (!::FLKStart())
        return false;
    return waitUntil([] { return DLL::FLKDefaultInstance().IsLinked(); }, 8000);
}

} // namespace zttest
