#include "meeting/mainwindow/ui/MainWindowRegistration.h"

#include "meeting/core/app/MeetingRunWindow.h"
#include "meeting/mainwindow/ui/meetingMainDlg.h"

namespace {
MeetingRunWindow* createMainWindow()
{
    return new meetingMainDlg(nullptr);
}
} // namespace

void registerMainWindow()
{
    setMeetingRunWindowFactory(&createMainWindow);
}
