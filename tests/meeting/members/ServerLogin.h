// Seats a test client at the local test control server, as the login does.
#pragma once

#include <Ice/Ice.h>
#include <ice/Control/Conference.h>
#include <tests/peers/slice/PeerScript.h>

#include <string>

namespace membertest {

// Scripts the server (another member "Bob", this client terminal 1, then `settings`) and
// logs in "Me" (member 10) with its call-back servant; the caller takes the session.
inline Conference::LoginResponse loginAtTestServer(const Ice::CommunicatorPtr& ic,
                                                   const ZtPeers::ScriptPrx& script,
                                                   const std::string& controlPort, int meetId,
                                                   const Ice::ObjectPrx& callback,
                                                   const Conference::StringStringMap& settings)
{
    Conference::StringStringMap all = {{"Login.Others", "2:Bob"}, {"Login.TermID", "1"}};
    for (const auto& [k, v] : settings)
        all[k] = v;
    script->configure(all);
    auto room = Conference::ConferenceRoomPrx::uncheckedCast(ic->stringToProxy(
        "c" + std::to_string(meetId) + "/ConferenceRoom:tcp -h 127.0.0.1 -p " + controlPort));
    Conference::LoginRequest req{};
    req.meetID = meetId;
    req.memberID = 10;
    req.memberType = 1;
    req.termID = 0;
    req.nickName = "Me";
    req.accessID = 1;
    req.servants["ConferenceCallback"] = callback;
    return room->login(req);
}

} // namespace membertest
