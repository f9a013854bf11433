// Where the member panel gets the invite dialog: the invite widgets register one
// object; without it the panel has no invite command to offer.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QWidget;

class InviteDialogs : public ProcessInstance<InviteDialogs> {
  public:
    virtual ~InviteDialogs() = default;
    // The "Invite others" window: created when none is open, shown without blocking.
    virtual void showInviteDlg(QWidget* parent) = 0;
};
