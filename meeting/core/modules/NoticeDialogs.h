// Where the meeting's "Announcements" command gets the notice editor: the notice widgets
// register one object; without it the command is hidden.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QWidget;

class NoticeDialogs : public ProcessInstance<NoticeDialogs> {
  public:
    virtual ~NoticeDialogs() = default;
    // The host's notice editor: created when none exists, shown without blocking.
    virtual void showNoticeUI(QWidget* parent) = 0;
};
