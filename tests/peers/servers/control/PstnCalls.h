// The telephone side of the test control server: the calls the server places for the
// telephone console. A begun conference calls its telephone host, then everybody
// invited by telephone; each call goes through calling (1), ringing (2) and connected
// (3), told to every client as inviteStateChanged, and a connected number enters the
// room as a telephone terminal (type 2) carrying its number. The host gets the role
// bits 4, then the clients hear conferenceBegan (a host who does not answer begins
// nothing).
//
// Scenario keys: "Pstn.StepMs" (pause between call states, default 50),
// "Pstn.Outcome.<number>" = "noanswer" (1, 2, 5), "busy" (1, 8) or "balance_less"
// (102): the call ends there and nobody enters.
#pragma once

#include "MeetingRoom.h"
#include "ScriptState.h"

#include <ice/Control/Conference.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace peers {

class PstnCalls : public std::enable_shared_from_this<PstnCalls> {
  public:
    // The calls of one room.
    static std::shared_ptr<PstnCalls> of(const ScriptStatePtr& script, const MeetingRoomPtr& room);

    PstnCalls(const ScriptStatePtr& script, const MeetingRoomPtr& room) : script_(script), room_(room) {}

    Conference::ContactIdType host() const;
    // The telephone host's role moves to the member of that contact, when present.
    void setHost(const Conference::ContactIdType& id);
    // Numbers invited by telephone; called once the conference has begun.
    void invite(const Conference::ContactSeq& contacts);
    void begin(const Conference::Contact& host);
    // Hangs the call of that contact up (state 4); a connected number leaves the room.
    void cancel(const Conference::ContactIdType& id);

  private:
    // True when the number answered and entered.
    bool call(const Conference::Contact& contact, bool asHost);
    void tell(const Conference::Contact& contact, int state);
    short enter(const Conference::Contact& contact);

    ScriptStatePtr script_;
    MeetingRoomPtr room_;
    mutable std::mutex mutex_;
    Conference::ContactIdType host_{0, 0};
    bool began_ = false;
    std::vector<Conference::Contact> invited_;
    // Every number called, by contact id.
    std::map<int, Conference::Contact> called_;
    // Connected numbers by contact id: their terminal ids.
    std::map<int, short> connected_;
};

} // namespace peers
