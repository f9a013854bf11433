#include "meeting/mainwindow/ui/MainWindowRegistration.h"

#include "meeting/core/app/MeetingRunWindow.h"
#include "meeting/core/modules/BgMusicDialog.h"
#include "meeting/core/modules/ChatPageSource.h"
#include "meeting/core/modules/ChatPanelSource.h"
#include "meeting/core/modules/ChatPanelToggle.h"
#include "meeting/core/modules/MainMenuPopup.h"
#include "meeting/core/modules/ProcessInstance.h"
#include "meeting/core/modules/ScreenCaptureTool.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/mainwindow/ui/ChatAnswerUi.h"
#include "meeting/mainwindow/ui/MainMenuForm.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/mainwindow/ui/bgMusicUi.h"
#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include "meeting/widgets/catchScreen/CCatchDialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace {

MeetingRunWindow* createMainWindow(std::shared_ptr<SharedRunFacts> facts)
{
    // The right bar takes its width from the screen before the window builds it.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        setRightBarWidth(static_cast<int>(primary->geometry().width() * 0.24));
    return new meetingMainDlg(nullptr, std::move(facts));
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
        if (chat->isFloating()) {
            chat->closeFloatDlg();
            return;
        }
        fullMeetUi* ui = getFullMeetUi();
        chat->showFloatDlg(ui ? ui->getMainWidget() : nullptr);
        if (ChatPanelSource* source = ChatPanelSource::instance())
            source->clearUnreadCount(chat->contentWidget());
    }
};

// The status bar's music button opens the one music dialog of the process, as the main
// menu does. It belongs to the main window: the status bar that asks is swapped with the
// business and would take the dialog with it.
class BgMusicOpener : public BgMusicDialog {
  public:
    void showBgMusicDialog(QWidget* parent) override
    {
        fullMeetUi* ui = getFullMeetUi();
        QWidget* owner = ui && ui->getMainWidget() ? ui->getMainWidget() : parent;
        bgMusicUi* dialog = bgMusicUi::instance(owner);
        dialog->show();
        dialog->raise();
    }
};

// The chat item's panel: the chat and question pages that the chat and questions features
// register, reached through their page sources; a run without the chat feature has no chat
// page, so nothing flashes the item and nothing captures the screen.
class ChatAnswerPanelSource : public ChatPanelSource {
  public:
    QWidget* chatPanel(QWidget* parent, bool withQuestions) override
    {
        return ChatAnswerUi::instance(parent, withQuestions);
    }
    void showTab(QWidget* panel, int index) override
    {
        if (auto* chat = qobject_cast<ChatAnswerUi*>(panel))
            chat->setCurrentTab(index);
    }
    void watchReceivedMessages(QWidget* panel, QObject* receiver, std::function<void()> received) override
    {
        if (QWidget* page = chatPage(panel))
            ChatPageSource::instance()->watchReceivedMessages(page, receiver, std::move(received));
    }
    void setChatFloating(QWidget* panel, bool floating) override
    {
        if (QWidget* page = chatPage(panel))
            ChatPageSource::instance()->adjustLayout(page, floating);
    }
    bool isCatchingScreen(QWidget* panel) override
    {
        QWidget* page = chatPage(panel);
        return page && ChatPageSource::instance()->isCatchingScreen(page);
    }
    void clearUnreadCount(QWidget* panel) override
    {
        if (QWidget* page = chatPage(panel))
            ChatPageSource::instance()->setUnreadCount(page, 0);
    }

  private:
    // The panel's chat page, when the run has the chat feature.
    static QWidget* chatPage(QWidget* panel)
    {
        auto* chat = qobject_cast<ChatAnswerUi*>(panel);
        return chat && ChatPageSource::instance() ? chat->getIMUI() : nullptr;
    }
};

// The screen-capture tool of the shared widgets, for the dialogs that take a screenshot.
class CatchScreenTool : public ScreenCaptureTool {
  public:
    QImage catchScreenImage(QWidget* minimise, QWidget* parent, bool stayOnTop) override
    {
        return ::catchScreenImage(parent, minimise, stayOnTop);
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
    static BgMusicOpener musicOpener;
    ProcessInstance<BgMusicDialog>::setInstance(&musicOpener);
    static ChatAnswerPanelSource chatPanelSource;
    ChatPanelSource::setInstance(&chatPanelSource);
    static CatchScreenTool catchScreen;
    ScreenCaptureTool::setInstance(&catchScreen);
}
