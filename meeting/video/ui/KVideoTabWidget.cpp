/*
 * Keeps three pages in one stack and decides which is shown from the wall state, the meeting
 * property and the own role. Start and stop requests from the pages switch nothing here: they go
 * to the VideoMgr through allowVideoWall(), and the page follows when s_allowVideoWall arrives and
 * selectDefaultPage() runs again. All page changes go through setCurrentPage(), which also informs
 * the pages and moves the second-display window to the one shown. Show and hide events keep a
 * separate flag that tells whether the widget is the current tab.
 */
#include "meeting/video/ui/KVideoTabWidget.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/DualDisplayMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/video/ui/KVideoMonitorWall.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/KVideoWall.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/KVideoWallDefault.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/VideoUiWidgets.h"
#include "meeting/widgets/KFloatBar.h"

#include <QEvent>
#include <QShowEvent>

using namespace videoui;

namespace {
// Both dual display slots compare against this item number and ignore other items.
constexpr int kVideosDualDisplayItem = 1;

// The smallest layout of the wall bar (1 to 16 videos) with a tile for each of `cameras`,
// the largest when there are more; one video for none.
VIDEOLAYOUTMODE fittingLayout(VideoMgr& v, int cameras)
{
    // Assigned before the test in the loop, so running out of modes leaves the largest one: 20
    // cameras end with VLO_16. With 0 cameras the first mode already satisfies the test and VLO_1
    // is returned.
    VIDEOLAYOUTMODE fit = Conference::VLO_1;
    for (int mode = Conference::VLO_1; mode <= Conference::VLO_16; ++mode) {
        fit = static_cast<VIDEOLAYOUTMODE>(mode);
        if (v.layoutVideoCount(fit) >= cameras)
            break;
    }
    return fit;
}
} // namespace

KVideoTabWidget::KVideoTabWidget(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName("Oid_VideoTab");
    // The name functions return references, so these assignments store the translated texts for
    // later readers.
    videowallnames::publicWall() = tr("Public video wall");
    videowallnames::monitorWall() = tr("My monitor wall");
    KFloatBar::instance()->addItem(kFloatBarWallItem, nullptr, true);
    m_startPage = new KVideoWallDefault(this);
    m_startPage->hide();
    m_videoWall = new KVideoWall(this);
    m_monitorWall = new KVideoMonitorWall(this);
    addWidget(m_startPage);
    addWidget(m_videoWall);
    addWidget(m_monitorWall);
    // Needs all three pages to exist, because setCurrentPage() calls into each of them.
    setCurrentPage(m_startPage);
    connect(m_startPage, &KVideoWallDefault::s_StartVideoWall, this, &KVideoTabWidget::slot_videoWallStart);
    connect(m_videoWall, &KVideoWall::s_stopVideoWall, this, &KVideoTabWidget::slot_videoWallStop);
    connect(m_videoWall, &KVideoWall::s_change2MonitorWall, this, &KVideoTabWidget::slot_change2MonitorWall);
    connect(m_monitorWall, &KVideoMonitorWall::s_change2VideoWall, this,
            &KVideoTabWidget::slot_change2VideoWall);
    connect(m_monitorWall, &KVideoMonitorWall::s_stopVideoWall, this, &KVideoTabWidget::slot_videoWallStop);
    // The modules may be absent; the widget then simply does without their signals.
    if (VideoMgr* v = video())
        connect(v, &VideoMgr::s_allowVideoWall, this, &KVideoTabWidget::slot_notifyVideoWallStarted);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_afterLoginSuccess, this, &KVideoTabWidget::slot_afterLoginSuccess);
    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &KVideoTabWidget::slot_actorTypeChanged);
    if (DualDisplayMgr* dual = DualDisplayMgr::instance()) {
        connect(dual, &DualDisplayMgr::s_duralDisplayStart, this, &KVideoTabWidget::ss_duralDisplayStart,
                Qt::UniqueConnection);
        connect(
            dual, &DualDisplayMgr::s_duralDisplayStop, this,
            [this](int item, QWidget*) { ss_duralDisplayStop(item); }, Qt::UniqueConnection);
    }
}

// Tells all three pages, not just the current one, so a page switched to later is already in the
// right mode. The float bar item shows in full screen only.
void KVideoTabWidget::setFullScreen(bool on)
{
    m_startPage->setFullScreen(on);
    m_videoWall->setFullScreen(on);
    m_monitorWall->setFullScreen(on);
    KFloatBar::instance()->setItemVisible(kFloatBarWallItem, on);
}

// Picks the page from the current state, replacing a page the user had switched to by hand.
// Without a VideoMgr or without permission for the wall it is the start page.
void KVideoTabWidget::selectDefaultPage()
{
    VideoMgr* v = video();
    if (!v || !v->isVideoWallAllowed()) {
        setCurrentPage(m_startPage);
        return;
    }
    CMemberMgr* m = members();
    // With no member module the own role counts as normal, which leads to the shared wall.
    const bool normal = !m || m->isNormalActor();
    // The monitor wall needs both conditions: a "lubo" meeting and a role that isn't normal. The
    // cast gives the two branches a common pointer type, without which the conditional wouldn't
    // compile.
    setCurrentPage(meetingHasLubo() && !normal ? static_cast<QWidget*>(m_monitorWall) : m_videoWall);
}

void KVideoTabWidget::setCurrentPage(QWidget* page)
{
    // Comes first because placeDualDisplay() below reads currentWidget().
    setCurrentWidget(page);
    zlog::Video.info("videos page: %s", page ? page->objectName().toUtf8().constData() : "none");
    emit ss_videoPageChanged(page);
    // The pages are told in this fixed order, so going from the monitor wall to the video wall,
    // the new page hears true before the old one hears false.
    m_startPage->onPageShown(page == m_startPage);
    m_videoWall->onPageShown(page == m_videoWall);
    m_monitorWall->onPageShown(page == m_monitorWall);
    placeDualDisplay();
}

// Takes the window from all pages before giving it to the current one, so two pages never hold it
// together. A null host means that no second display is in use.
void KVideoTabWidget::placeDualDisplay()
{
    m_startPage->setDualDisplayHost(nullptr);
    m_videoWall->setDualDisplayHost(nullptr);
    m_monitorWall->setDualDisplayHost(nullptr);
    if (!m_dualDisplayHost)
        return;
    QWidget* page = currentWidget();
    if (page == m_startPage)
        m_startPage->setDualDisplayHost(m_dualDisplayHost);
    else if (page == m_videoWall)
        m_videoWall->setDualDisplayHost(m_dualDisplayHost);
    else if (page == m_monitorWall)
        m_monitorWall->setDualDisplayHost(m_dualDisplayHost);
}

void KVideoTabWidget::ss_duralDisplayStart(int item, QWidget* window)
{
    if (item != kVideosDualDisplayItem)
        return;
    // A start without a window keeps the host known so far.
    if (window)
        m_dualDisplayHost = window;
    placeDualDisplay();
}

void KVideoTabWidget::ss_duralDisplayStop(int item)
{
    if (item != kVideosDualDisplayItem)
        return;
    m_dualDisplayHost = nullptr;
    placeDualDisplay();
}

// The flag is changed before s_change2VideoTab is emitted, so a receiver of that signal already
// reads the new value here.
bool KVideoTabWidget::isVideoTabCurrent() const
{
    return m_shownAsTab;
}

void KVideoTabWidget::slot_afterLoginSuccess()
{
    selectDefaultPage();
}

void KVideoTabWidget::slot_notifyVideoWallStarted(bool b, short operID)
{
    selectDefaultPage();
    const QString who = nickname(operID);
    const QString text =
        b ? tr("\"%1\" opened the video wall!").arg(who) : tr("\"%1\" closed the video wall!").arg(who);
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(text, 0);
}

void KVideoTabWidget::slot_videoWallStart()
{
    VideoMgr* v = video();
    if (!v)
        return;
    // Nobody chose the layout yet: the wall opens with room for every camera that is on
    // (up to 16), not as one tile.
    KVideoUiController* c = KVideoUiController::current();
    // A layout somebody chose stays as it is. Otherwise the layout is set before the wall is
    // allowed below, so it is in place when the wall opens.
    if (!v->isVideoLayoutChosen() && c) {
        // Counts cameras, not members: a member with two usable cameras adds two.
        const int cameras = static_cast<int>(c->videoCameraKeyTexts().size());
        const VIDEOLAYOUTMODE fit = fittingLayout(*v, cameras);
        zlog::Video.info("video wall opened with %d camera(s) on, layout %d", cameras, static_cast<int>(fit));
        if (fit != v->getVideoLayout())
            v->setVideoLayout(fit);
    }
    v->allowVideoWall(true);
}

void KVideoTabWidget::slot_videoWallStop()
{
    if (VideoMgr* v = video())
        v->allowVideoWall(false);
}

// Changes the local view and leaves the VideoMgr alone. The choice lasts until selectDefaultPage()
// runs again, for example on a role change.
void KVideoTabWidget::slot_change2MonitorWall()
{
    setCurrentPage(m_monitorWall);
}

void KVideoTabWidget::slot_change2VideoWall()
{
    setCurrentPage(m_videoWall);
}

void KVideoTabWidget::slot_actorTypeChanged(short terminalId, char, char newActor)
{
    if (terminalId != myTermId())
        return;
    selectDefaultPage();
    // The video wall learns the new role even when another page is shown.
    m_videoWall->onOwnActorChanged(newActor);
}

void KVideoTabWidget::changeEvent(QEvent* event)
{
    QStackedWidget::changeEvent(event);
    // Qt sends ParentChange after the move, so the refresh below already sees the new parent. Just
    // the wall on show is refreshed.
    if (event->type() != QEvent::ParentChange)
        return;
    if (currentWidget() == m_videoWall)
        m_videoWall->refreshDropTargets();
    else if (currentWidget() == m_monitorWall)
        m_monitorWall->refreshDropTargets();
}

// The main window shows the videos page by showing this widget inside it; a window that
// is merely minimised or covered keeps it current.
void KVideoTabWidget::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    // The flag also filters repeated shows, so s_change2VideoTab goes out on real changes only,
    // alternating between true and false.
    if (event->spontaneous() || m_shownAsTab)
        return;
    m_shownAsTab = true;
    emit s_change2VideoTab(true);
}

void KVideoTabWidget::hideEvent(QHideEvent* event)
{
    QStackedWidget::hideEvent(event);
    if (event->spontaneous() || !m_shownAsTab)
        return;
    m_shownAsTab = false;
    emit s_change2VideoTab(false);
}
