// Members and login answers for the member module's tests.
#pragma once

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/members/MemberLib.h"

#include <ice/Control/Conference.h>

#include <string>

namespace membertest {

// A logged-in member module without a server: requests find no session.
inline MemberPeers loggedInPeers()
{
    MemberPeers p;
    p.loginState = [] { return int(CLoginMgr::LoggedIn); };
    p.sessionProxy = [] { return Ice::ObjectPrx(); };
    p.callbackCategory = [] { return std::string("cat"); };
    p.isWifi = [] { return false; };
    p.netState = [] { return 7; };
    p.updateTermNum = [](int) {};
    return p;
}

// Makes a member from just a term id and a nickname. Unless told otherwise it is a TERM_PC member
// with actor 0, and its audio and video statuses are fixed at AS_NOMIC and VS_NODEVICE; a test
// that needs others changes the returned copy.
inline Conference::Member member(short termID, const std::string& nickname, Ice::Byte actor = 0,
                                 Ice::Byte termType = Conference::TERM_PC)
{
    Conference::Member m{};
    m.termID = termID;
    m.bindID = 0;
    m.termType = termType;
    m.nickname = nickname;
    m.actor = actor;
    m.audioStatus = Conference::AS_NOMIC;
    m.videoStatus = Conference::VS_NODEVICE;
    m.enableVideo = true;
    // Ten times the term id, so term 3 gets contact 30 and different terms never share a contact.
    // loginResponse() applies the same rule to its own contact; change both together.
    m.contactId.id = termID * 10;
    m.contactId.type = Conference::CT_CLIENT;
    return m;
}

// The members go in as passed: self is not added, so a caller who wants the own member in the list
// puts one with that term id there.
inline Conference::LoginResponse loginResponse(short self, const Conference::MemberSeq& members,
                                               int options = 0)
{
    Conference::LoginResponse rsp{};
    rsp.termID = self;
    rsp.options = options;
    rsp.self.id = self * 10;
    rsp.self.type = Conference::CT_CLIENT;
    // Fixed, whatever nickname the member with term self has.
    rsp.self.name = "me";
    rsp.members = members;
    rsp.serverTime = 0;
    rsp.roomLocked = false;
    rsp.conferenceBegan = true;
    rsp.countdown = 0;
    rsp.focusTermID = 0;
    rsp.videoWallAllowed = false;
    rsp.fullScreen = false;
    rsp.syncMode = Conference::SYNC_MODE_SYNC;
    rsp.lastTabValue = 0;
    rsp.lastElementID = 0;
    return rsp;
}

} // namespace membertest
