// The main meeting window as the features see it, without a window: a parent widget for
// their dialogs, and the system messages and follow-the-presenter switches it was given.
#pragma once

#include "meeting/core/modules/fullMeetUi.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class FakeUi : public fullMeetUi {
  public:
    QWidget window;
    QStringList messages;
    QList<bool> syncWithDemo;
    QWidget* getMainWidget() override { return &window; }
    void showSysMsg(const QString& message, uint16_t) override { messages << message; }
    void stopMeeting() override {}
    void leaveMeeting() override {}
    void setSyncWithDemo(bool on) override { syncWithDemo << on; }
};
