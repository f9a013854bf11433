// The telephone conference of the test control server, on the room's telephone calls:
// the telephone host, and the start of the conference. A begun conference calls its
// host (the room's scripted call states); once the host is connected it gets the role
// bits 4, every client hears conferenceBegan and every number invited by telephone is
// called. A host who does not answer begins nothing.
#pragma once

#include "MeetingRoom.h"

#include <ice/Control/Conference.h>

#include <memory>
#include <mutex>

namespace peers {

class PstnCalls {
  public:
    // The conference of one room.
    static std::shared_ptr<PstnCalls> of(const MeetingRoomPtr& room);

    explicit PstnCalls(const MeetingRoomPtr& room) : room_(room) {}

    Conference::ContactIdType host() const;
    // The host's role moves to the telephone member of that contact, when present.
    void setHost(const Conference::ContactIdType& id);
    // The host of a conference about to begin.
    void beginWith(const Conference::Contact& host);
    // The host's number entered: it takes the role, the conference begins. Returns the
    // invited numbers to call next (the host left out).
    Conference::ContactSeq hostConnected(short termID);

  private:
    MeetingRoomPtr room_;
    mutable std::mutex mutex_;
    Conference::ContactIdType host_{0, 0};
};

} // namespace peers
