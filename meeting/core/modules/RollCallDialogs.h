// Where the member panel gets the roll-call dialogs: the roll-call widgets register
// one object; without it the panel cannot show them.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QWidget;

class RollCallDialogs : public ProcessInstance<RollCallDialogs> {
  public:
    virtual ~RollCallDialogs() = default;
    // The attendee's check-in dialog for the roll call led by operId, run modally and
    // destroyed when it ends.
    virtual void runCheckIn(QWidget* parent, short operId, int passedTime) = 0;
    // The leader's roll-call panel: created when none exists, shown without blocking.
    virtual void showRollCallUI(QWidget* parent) = 0;
};
