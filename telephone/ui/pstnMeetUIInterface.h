// The console's main window as its widgets see it: the meeting run's main-window
// interface plus whether invitees whose call fails get an SMS (set by the meeting
// information panel, read by the invite page when it invites).
#pragma once

#include "meeting/core/modules/fullMeetUi.h"

namespace telcon {

class pstnMeetUIInterface : public fullMeetUi {
  public:
    void setCallFailSendSms(bool send) { m_callFailSendSms = send; }
    bool isCallFailSendSms() const { return m_callFailSendSms; }

  private:
    bool m_callFailSendSms = false;
};

// The console's main window; null while none exists (or in a run of the meeting client).
inline pstnMeetUIInterface* getPstnMeetUi()
{
    return dynamic_cast<pstnMeetUIInterface*>(getFullMeetUi());
}

} // namespace telcon
