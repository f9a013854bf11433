// The window through the run: the login, showing the window on the first success, a
// dropped connection, a second start, and the system messages.
#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/KBoardUiControl.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/NoticeBannerControl.h"
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/ConfInfoPage.h"
#include "meeting/mainwindow/ui/DualDisplayMgr_impl.h"
#include "meeting/mainwindow/ui/ExitDlg.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar.h"
#include "meeting/mainwindow/ui/bgMusicUi.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTimer>

namespace {

constexpr int kActivityMs = 3000;
constexpr int kFullScreenOfferMs = 10000;

} // namespace

// Login hooks -------------------------------------------------------------------------

void meetingMainDlg::slot_DoLogin()
{
    // The login progress dialog drives the login and shows this window on the first
    // success; without it the window starts the login itself.
    if (MeetingLoginStarter start = meetingLoginStarter()) {
        start(this, MeetingLoginProfile(), false);
        return;
    }
    if (mainEnv().startLogin)
        QTimer::singleShot(0, this, [] { mainEnv().startLogin(); });
}

void meetingMainDlg::showLoginFailedExit(const QString& message, bool showSaveDocuments, int autoConfirmMs)
{
    DlgInfo info;
    ExitDlg::getDlgInfo(6, info);
    info.message = message;
    info.showSave = showSaveDocuments ? 1 : 0;
    ExitDlg dialog(info, this);
    if (autoConfirmMs > 0)
        QTimer::singleShot(autoConfirmMs, &dialog,
                           [&dialog] { QMetaObject::invokeMethod(&dialog, "slot_OkBtn"); });
    dialog.exec();
}

void meetingMainDlg::showMainWindow()
{
    emit s_start2Show();
    m_rightBar->updateBarVisible();
    // Shown once; the login progress dialog and the first login may both ask.
    if (isVisible()) {
        m_rightBar->updateItemVisible();
        return;
    }
    // The frameless base places a maximised window itself; it learns the restored
    // geometry when it maximises a shown window.
    const bool maximised = windowState() & Qt::WindowMaximized;
    if (maximised)
        setWindowState(windowState() & ~Qt::WindowMaximized);
    show();
    if (maximised)
        QMetaObject::invokeMethod(this, "OnMaxBtnClicked", Qt::DirectConnection);
    m_rightBar->updateItemVisible();
}

void meetingMainDlg::ss_loginSuccess()
{
    const bool firstLogin = !m_loggedInOnce;
    m_loggedInOnce = true;
    const bool bridge = mainEnv().isPdType2 && mainEnv().isPdType2();
    KFloatBar::instance()->setBridgeMode(bridge);
    setMsgBoxAutoClose(bridge);
    if (mainEnv().myActor)
        UIBusinessMgr::instance().setSelfFlags(mainEnv().myActor());
    resetAllPages();
    if (auto* info = qobject_cast<ConfInfoPage*>(findPageByTabId(fixedTab(1))))
        info->initFinishSlot();
    startOnSeconds(*m_activityTimer, kActivityMs);
    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        zlog::Main.info("main window: logged in as member %d in meeting %d", login->getMemberID(),
                        login->getMeetID());
    if (m_reconnecting) {
        m_reconnecting = false;
        const QString back = tr("Reconnected to the %1.").arg(UIBusinessMgr::instance().meetingText());
        showSysMsg(back, 0);
        if (m_lossNotice)
            showOverFullScreen(back, 3);
    }
    if (firstLogin) {
        showMainWindow();
        // The page chosen for the second monitor comes back with the meeting.
        DualDisplayMgr_impl* dual = DualDisplayMgr_impl::instance();
        if (const int item = dual->getCurrentItem())
            dual->startDualDisplay(item);
    }
}

void meetingMainDlg::resetAllPages()
{
    Conference::TabID mainId = SyncMgr::noTabId();
    Conference::TabID subId = SyncMgr::noTabId();
    if (SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr)
        sync->getCurrentTab(mainId, subId);
    ActionMgr::instance().updateAllActions();
    updateSyncButton();
    showPage(mainId, subId);
    setLastTabs(mainId, subId);
    for (int i = 0; i < m_pages->count(); ++i)
        if (auto* page = qobject_cast<CTabPageBase*>(m_pages->widget(i)))
            page->resetPage();
}

void meetingMainDlg::ss_afterLoginSuccess()
{
    if (mainEnv().isPresenter && mainEnv().isPresenter())
        setSyncWithDemo(true);
    else
        onSyncWithDemo();
    QTimer::singleShot(1000, this, &meetingMainDlg::slot_popAfterLoginSuccess);
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (sync && sync->getSyncMode() != Conference::SYNCMODE(0))
        m_syncIdleTimer->start(1000);
    m_fullScreenOfferTimer->start(kFullScreenOfferMs);
}

void meetingMainDlg::ss_systemDropped()
{
    emit logRWTF::instance()->s_lastErrRep();
    ActionMgr::instance().updateAllActions();
    m_activityTimer->stop();
    zlog::Main.info("main window: the connection to the meeting was lost, logging in again");
    // The window still shows the meeting as it was; the user must learn at once that it is
    // not live, not only when the silent re-login gives up a minute later.
    m_reconnecting = true;
    const QString lost =
        tr("Connection to the %1 lost, reconnecting...").arg(UIBusinessMgr::instance().meetingText());
    showSysMsg(lost, 0);
    showOverFullScreen(lost, 0);
    // After a drop the login dialog first tries again out of sight.
    if (MeetingLoginStarter start = meetingLoginStarter()) {
        start(this, MeetingLoginProfile(), true);
        return;
    }
    slot_DoLogin();
}

void meetingMainDlg::showOverFullScreen(const QString& text, int seconds)
{
    if (m_lossNotice)
        m_lossNotice->close();
    if (!isFullScreen() || !isVisible())
        return;
    // A child of the window, so that it stays above it in full screen; its arrow points
    // at the upper middle of the screen.
    auto* notice = new PopupInfoDlg(this, this, 0);
    notice->setObjectName(QStringLiteral("fullScreenNotice"));
    notice->setAnchorRect(QRect(width() / 2 - 1, height() / 4, 2, 2));
    notice->setCloseVisible(true);
    notice->setShowTime(seconds);
    notice->setText(text);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->show();
    m_lossNotice = notice;
    zlog::Main.info("shown over full screen: %s", text.toUtf8().constData());
}

// Second start ------------------------------------------------------------------------

void meetingMainDlg::onSecondStart(int64_t domain, int64_t meetingId)
{
    const RunFacts facts = m_runFacts->get();
    if (domain == facts.getDomain() && meetingId == facts.getMeetID()) {
        emit s_AcitveMainDlg(QString());
        return;
    }
    const QString meeting = UIBusinessMgr::instance().meetingText();
    emit s_AcitveMainDlg(tr("You can't join more than one %1 at the same time. if necessary please leave the "
                            "current %2 first!")
                             .arg(meeting, meeting));
}

void meetingMainDlg::ss_AcitveMainDlg(QString strInfo)
{
    activeMainUi();
    if (!strInfo.isEmpty())
        ZTMsgBox::showMessageBox(this, ZTMsgBox::Information, OemInfo::instance().productName(), strInfo,
                                 ZTMsgBox::Ok, ZTMsgBox::Ok, -1);
}

void meetingMainDlg::changeEvent(QEvent* event)
{
    QNoNCDialog::changeEvent(event);
    // A banner that arrived while the window was minimised had no parent; it joins the
    // window once it shows again.
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (NoticeBannerControl* banners = NoticeBannerControl::instance()) {
        QWidget* banner = banners->currentNotify();
        if (banner && !banner->parentWidget()) {
            banner->setParent(this, banner->windowFlags());
            banner->show();
        }
    }
}

// Main-window interface ---------------------------------------------------------------

void meetingMainDlg::showMainUi()
{
    activeMainUi();
    for (QWidget* window : m_attachedWindows)
        window->show();
}

void meetingMainDlg::hideMainUi()
{
    for (QWidget* window : m_attachedWindows)
        window->hide();
    hide();
}

void meetingMainDlg::activeMainUi()
{
    show();
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void meetingMainDlg::showSysMsg(const QString& message, uint16_t termId)
{
    if (message.isEmpty())
        return;
    if (termId != 0 && !(mainEnv().isMemberVisible && mainEnv().isMemberVisible(static_cast<short>(termId))))
        return;
    zlog::Main.info("sysmsg: %s", message.toUtf8().constData());
    m_statusBar->showSysMsg(message);
}

void meetingMainDlg::stopMeeting()
{
    exitMeeting(1);
}

void meetingMainDlg::leaveMeeting()
{
    KBoardUiControl* boards = KBoardUiControl::instance();
    if (boards && boards->hasUploadingDocuments()) {
        zlog::Main.info("leaving while presentation documents upload");
        const int answer = ZTMsgBox::warning(this, tr("Warning"),
                                             tr("Presentation docs is uploading ,leave the %1 now , docs "
                                                "will be deleted, close whether or not ?")
                                                 .arg(UIBusinessMgr::instance().meetingText()),
                                             ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Cancel);
        // A box closed without an answer stays in the meeting, as Cancel does.
        if (answer != ZTMsgBox::Yes && answer != ZTMsgBox::No)
            return;
        if (answer == ZTMsgBox::Yes)
            boards->closeUploadingDocuments();
    }
    exitMeeting(0);
}
