// Following the presenter's view, leading it as the presenter, and full screen.
#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/CMainTitleBar.h"
#include "meeting/mainwindow/ui/CTabPageBase.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/PlaceholderPages.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kFollowBarIndex = 9;
constexpr int kHelpSyncMode = 10;
constexpr int kHelpLeftPresenter = 11;
// A plain attendee idle this long in free mode returns to the presenter's view.
constexpr qint64 kIdleReturnMs = 120000;

bool isPresenter()
{
    return mainEnv().isPresenter && mainEnv().isPresenter();
}

bool isSynchronised(Conference::SYNCMODE sm)
{
    return static_cast<int>(sm) == 0;
}

} // namespace

bool meetingMainDlg::bridgeAllowsFollow() const
{
    return !mainEnv().bridgeAllowsFollow || mainEnv().bridgeAllowsFollow();
}

bool meetingMainDlg::isSyncWithDemo()
{
    return isPresenter() || m_following;
}

void meetingMainDlg::setSyncWithDemo(bool b)
{
    const bool old = m_following;
    if (isPresenter()) {
        m_following = true;
    } else {
        m_following = b;
        ActionMgr::instance().updateAllActions();
        if (old && !m_following) {
            PopupInfoDat info(this, kHelpLeftPresenter, true);
            info.setAnchor(m_titleBar->syncWithDemoButton(), false, QRect(-1, -1, -1, -1));
            PopupInfoControl::instance()->popInfo(info);
        }
    }
    QToolButton* button = m_titleBar->syncWithDemoButton();
    if (old && !m_following) {
        auto* def = new WidgetFlashDef(
            QString("#%1{border-image:none; background-color:rgb(224,153,72);}").arg(button->objectName()),
            true);
        def->setFlashCount(4, false);
        def->setFlashMode(134217727, 30000);
        KWidgetFlashCtrl::instance()->startFlash(button, def, true);
    } else if (!old && m_following) {
        KWidgetFlashCtrl::instance()->stopFlash(button);
        PopupInfoControl::instance()->userOperated(kHelpLeftPresenter);
    }
    updateSyncButton();
}

void meetingMainDlg::updateSyncButton()
{
    if (mainEnv().myActor)
        m_statusBar->updateSyncMode(mainEnv().myActor());
    const bool visible = !UIBusinessMgr::instance().isEducationStyle() && !isPresenter() && !m_following;
    m_followBtn->setVisible(visible);
    m_titleBar->syncWithDemoButton()->setVisible(visible);
    KFloatBar::instance()->setItemVisible(kFollowBarIndex, visible);
}

void meetingMainDlg::applyFullScreenToCurrentPage()
{
    if (CTabPageBase* page = currentPage())
        page->setFullScreen(m_fullScreen);
}

void meetingMainDlg::onSyncWithDemo()
{
    if (!bridgeAllowsFollow())
        return;
    setSyncWithDemo(true);
    Conference::TabID mainId = SyncMgr::noTabId();
    Conference::TabID subId = SyncMgr::noTabId();
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (sync)
        sync->getCurrentTab(mainId, subId);
    showPage(mainId, subId);
    m_fullScreenFollowsSync = true;
    m_fullScreen = sync && sync->isCurrentFullScreen();
    if (mainEnv().isPdType2 && mainEnv().isPdType2()) {
        m_fullScreen = true;
        m_fullScreenFollowsSync = false;
    }
    if (!UIBusinessMgr::instance().isFullUi()) {
        m_fullScreen = false;
        m_fullScreenFollowsSync = false;
    }
    applyFullScreenToCurrentPage();
    if (CTabPageBase* page = findPageByTabId(mainId))
        page->refreshPage();
}

void meetingMainDlg::onSyncWithMe()
{
    setSyncWithDemo(true);
    CTabPageBase* page = currentPage();
    if (!page)
        return;
    const bool full = page->isFullScreen();
    const Conference::TabID mainId = page->getMainTabId();
    const Conference::TabID subId = page->hasSubPages() ? page->getCurrentSubPageId() : SyncMgr::noTabId();
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (sync && isSyncableTab(mainId)) {
        sync->setCurrentTab(mainId, subId);
        sync->setCurrentFullScreen(full);
        setLastTabs(mainId, subId);
    }
}

void meetingMainDlg::ss_notifyStopScreenShare()
{
    if (!isPresenter())
        return;
    CTabPageBase* page = currentPage();
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (!page || !sync)
        return;
    const Conference::TabID mainId = page->getMainTabId();
    const Conference::TabID subId = page->hasSubPages() ? page->getCurrentSubPageId() : SyncMgr::noTabId();
    sync->setCurrentTab(mainId, subId);
    setLastTabs(mainId, subId);
}

void meetingMainDlg::ss_actorTypeChanged(short terminalId, char oldActor, char newActor)
{
    if (!mainEnv().myTermId || terminalId != mainEnv().myTermId())
        return;
    ActionMgr::instance().updateAllActions();
    const bool was = (oldActor & 1) != 0;
    const bool is = (newActor & 1) != 0;
    if (!was && is)
        onSyncWithMe();
    else if (was && !is)
        onSyncWithDemo();
    updateSyncButton();
}

void meetingMainDlg::ss_syncCurrentTabChanged(Conference::TabID mainId, Conference::TabID subId, short)
{
    if (!bridgeAllowsFollow())
        return;
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (sync && isSynchronised(sync->getSyncMode()) && isPlainAttendee())
        setSyncWithDemo(true);
    if (isSyncWithDemo())
        showPage(mainId, subId);
    ActionMgr::instance().updateAllActions();
    setLastTabs(mainId, subId);
}

void meetingMainDlg::ss_setSyncMode(Conference::SYNCMODE sm, short opId)
{
    const QString name = mainEnv().nickname ? mainEnv().nickname(opId) : QString();
    showSysMsg(isSynchronised(sm) ? tr("\"%1\" setted the interfacial synchronization mode").arg(name)
                                  : tr("\"%1\" setted the interface free mode").arg(name),
               0);
    if (!bridgeAllowsFollow())
        return;
    PopupInfoDat info(this, kHelpSyncMode, true);
    info.setShowTime(4);
    PopupInfoControl::instance()->popInfo(info);
    applySyncMode(sm, opId);
    ActionMgr::instance().updateAllActions();
    updateSyncButton();
}

void meetingMainDlg::applySyncMode(Conference::SYNCMODE sm, short opId)
{
    if (!isSynchronised(sm)) {
        m_syncIdleTimer->start(1000);
        return;
    }
    if (!isPresenter()) {
        const unsigned char actor = mainEnv().myActor ? mainEnv().myActor() : 0;
        const bool hostOrAssistant = (actor & (2 | 8)) != 0;
        const bool ownChange = mainEnv().myTermId && opId == mainEnv().myTermId();
        if (hostOrAssistant && !m_following && !ownChange)
            return;
        onSyncWithDemo();
    }
    m_syncIdleTimer->stop();
}

void meetingMainDlg::ss_syncSetFullScreen(bool bFull, short)
{
    if (!m_fullScreenFollowsSync || !UIBusinessMgr::instance().isFullUi() || !isSyncWithDemo())
        return;
    m_fullScreen = bFull;
    applyFullScreenToCurrentPage();
}

void meetingMainDlg::ss_locSetFullScreen(bool bFull)
{
    if (!UIBusinessMgr::instance().isFullUi())
        return;
    m_fullScreenFollowsSync = false;
    m_fullScreen = bFull;
    applyFullScreenToCurrentPage();
}

void meetingMainDlg::onUISetFullScreen()
{
    ss_locSetFullScreen(true);
}

void meetingMainDlg::onUIExitFullScreen()
{
    ss_locSetFullScreen(false);
}

void meetingMainDlg::ss_setForceMode()
{
    if (SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr)
        sync->setCurrentSyncMode(Conference::SYNCMODE(0));
    ActionMgr::instance().updateAllActions();
}

void meetingMainDlg::slot_notifyBridgeOutType(short termId, int type, short)
{
    if (mainEnv().myTermId && termId == mainEnv().myTermId() && type == 0)
        onSyncWithDemo();
}

void meetingMainDlg::slot_notifyHideFloatMainVideo(short termId, bool, short)
{
    if (mainEnv().myTermId && termId == mainEnv().myTermId())
        m_rightBar->updateItemVisible();
}

void meetingMainDlg::slot_SyncTimerOut()
{
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (!sync || isSynchronised(sync->getSyncMode())) {
        m_syncIdleTimer->stop();
        return;
    }
    if (!isPlainAttendee())
        return;
    const qint64 idle = mainEnv().idleMs ? mainEnv().idleMs() : 0;
    if (idle < kIdleReturnMs || m_following)
        return;
    onSyncWithDemo();
    PopupInfoControl::instance()->showTip(this, nullptr,
                                          tr("Detects the interface without any operation, the program "
                                             "automatically switches to 'follow the %1'.")
                                              .arg(UIBusinessMgr::instance().presenterText()),
                                          5);
}
