// The telephone conference of the test control server, on the room's telephone calls:
// the telephone host, and the start of the conference. A begun conference calls its
// host (the room's scripted call states); once the host is connected it gets the role
// bits 4, every client hears conferenceBegan and every number invited by telephone is
// called. A host who does not answer begins nothing.
// Calling in: a client asks for a binding code or registers the number it will call
// from; a telephone that then calls the access number with a live code (each code binds
// once, until its client gives it up), or from a registered number, enters as a
// telephone member bound to that client. Any other call binds to nobody.
#pragma once

#include "MeetingRoom.h"

#include <ice/Control/Conference.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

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

    // A fresh binding code for the client (the scripted one when given); the client's
    // earlier code stops binding.
    std::string newCode(short termID, const std::string& scripted);
    void dropCode(short termID);
    void registerNumber(short termID, const std::string& number);
    // A telephone calls the access number and enters the code ("" for none). Returns the
    // terminal id of the telephone member, 0 when the call binds to nobody.
    short dialIn(const std::string& phone, const std::string& code);
    void reset();

  private:
    // Digits only, without the country prefix, so that "+86 138..." and "138..." match.
    static std::string plainNumber(const std::string& number);

    MeetingRoomPtr room_;
    mutable std::mutex mutex_;
    Conference::ContactIdType host_{0, 0};
    std::map<std::string, short> codes_;
    std::map<std::string, short> numbers_;
    int nextCode_ = 271828;
};

} // namespace peers
