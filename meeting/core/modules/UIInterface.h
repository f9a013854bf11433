// What the core and the modules need of the meeting's main window, whichever window
// the library shows.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

class UIInterface {
  public:
    virtual ~UIInterface() = default;
    // The parent for the modules' dialogs.
    virtual QWidget* getMainWidget() = 0;
    // Show or hide the main window together with its attached windows.
    virtual void showMainUi() {}
    virtual void hideMainUi() {}
    // Show the main window and bring it to the front.
    virtual void activeMainUi() {}
    virtual void showSysMsg(const QString& message, uint16_t termId) = 0;
    // End the meeting for everybody.
    virtual void stopMeeting() = 0;
    virtual void leaveMeeting() = 0;
    // Runs the library's own exit dialog of an exit type with its message; confirming it
    // ends the meeting run.
    virtual void runExitDlg(int type, const QString& message) {}
};
