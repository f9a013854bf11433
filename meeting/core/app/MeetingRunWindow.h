// The main window of the meeting run as the application core drives it. The window
// lives above the core (it links every feature's widgets), so the library's entry
// registers a factory here before the run starts.
#pragma once

#include "meeting/core/settings/RunFacts.h"

#include <cstdint>
#include <memory>

class QWidget;

class MeetingRunWindow {
  public:
    virtual ~MeetingRunWindow() = default;
    virtual QWidget* runWidget() = 0;
    // Checks the machine, then starts the first login; the window shows itself after
    // the first successful login.
    virtual void startRun() = 0;
    // A second start asked this run to come forward; called on the GUI thread after
    // the starter has been answered.
    virtual void onSecondStart(int64_t domain, int64_t meetingId) = 0;
};

// Made once, with the run's facts: the value the modules share.
using MeetingRunWindowFactory = MeetingRunWindow* (*)(std::shared_ptr<SharedRunFacts> facts);

// Null: the run has no window and ends at once.
void setMeetingRunWindowFactory(MeetingRunWindowFactory factory);
MeetingRunWindowFactory meetingRunWindowFactory();
