#include "meeting/mainwindow/ui/MainWindowRegistration.h"

#include "meeting/core/app/MeetingRunWindow.h"
#include "meeting/core/app/RightBar.h"
#include "meeting/core/modules/ChatPanelToggle.h"
#include "meeting/core/modules/MainMenuPopup.h"
#include "meeting/core/modules/ProcessInstance.h"
#include "meeting/mainwindow/ui/MainMenuForm.h"
#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include <QToolButton>

namespace {

MeetingRunWindow* createMainWindow()
{
    return new meetingMainDlg(nullptr);
}

// The main menu as the status bar's menu button opens it.
class MainMenuOpener : public MainMenuPopup {
  public:
    void popUp(QWidget* parent, QToolButton* anchor) override
    {
        auto* menu = new MainMenuForm(parent, anchor);
        menu->show();
    }
};

// The class bar's chat button: a floating chat panel docks again, a docked one floats.
class ChatPanelOfRightBar : public ChatPanelToggle {
  public:
    void toggleChatPanel() override
    {
        constexpr int kChatItem = 2;
        RightBar* bar = RightBar::instance();
        RightBarItem* chat = bar ? bar->getItem(kChatItem) : nullptr;
        if (!chat)
            return;
        if (chat->isFloating())
            chat->closeFloatDlg();
        else
            chat->showFloatDlg();
    }
};

} // namespace

void registerMainWindow()
{
    setMeetingRunWindowFactory(&createMainWindow);
    static MainMenuOpener menuOpener;
    ProcessInstance<MainMenuPopup>::setInstance(&menuOpener);
    static ChatPanelOfRightBar chatPanel;
    ProcessInstance<ChatPanelToggle>::setInstance(&chatPanel);
}
