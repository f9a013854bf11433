/*
 * Keeps the tiles of the shared wall matched to the members, cameras, focus member and layout that
 * the meeting modules report. A layout change runs through relayout(), which collects what the
 * tiles show, replaces them for the new layout and places them again; member, camera and focus
 * events only reassign existing tiles. A tile with term 0 and camera 1 is empty, and new videos go
 * into such tiles. Layout mode 0 means no layout is set, and camera events are ignored until
 * ss_setVLayoutModeFromNet() sets one. The network timer's active state doubles as the record that
 * the wall runs.
 */
#include "meeting/video/ui/KVideoWall.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/VideoPollingSetDlg.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/VideoUiWidgets.h"
#include "meeting/video/ui/kvideoui.h"
#include "meeting/video/ui/videoUiBar.h"
#include "meeting/widgets/KFloatBar.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

using namespace videoui;

namespace {
constexpr int kNetScoreMs = 1000;

// Gives 0 while the video module does not exist.
int layoutCount(int mode)
{
    VideoMgr* v = video();
    return v ? v->layoutVideoCount(static_cast<VIDEOLAYOUTMODE>(mode)) : 0;
}

// Sets both outputs before asking the module, so callers may pass an uninitialized mode and get
// term 0, no focus member, when there is no module.
void focusWindow(WINDOW_MODE& mode, short& termId)
{
    mode = Conference::WM_SPEC;
    termId = 0;
    if (VideoMgr* v = video())
        v->getFocusWindow(mode, termId);
}

int cameraCount(short termId)
{
    CMemberMgr* m = members();
    return m ? m->usableCameraCount(termId) : 0;
}

} // namespace

KVideoWall::KVideoWall(QStackedWidget* parent) : KVideoWallBase(parent), m_stack(parent)
{
    setObjectName("VideoWall");
    m_bar = new KVideoWallBar(this);
    m_bar->setObjectName("videoWallBar");
    // The frame takes the bar, so the bar has to be created first.
    buildFrame(m_bar, tr("This page is displayed in the other monitor."));
    m_netScoreTimer = new QTimer(this);
    // Made together with the wall because ss_stopVideoWall() uses it without a null check.
    m_pollingDialog = new VideoPollingSetDlg(this);

    connect(m_bar, &KVideoWallBar::clickedLayout, this, &KVideoWall::ss_clickedLayout);
    connect(m_bar, &KVideoWallBar::stopVideoWall, this, &KVideoWall::ss_stopVideoWall);
    connect(m_bar, &KVideoWallBar::clickedSwitch2MonitorWall, this, &KVideoWall::s_change2MonitorWall);
    connect(m_bar, &KVideoWallBar::settingPolling, this, &KVideoWall::ss_settingPolling);
    connect(m_bar, &KVideoWallBar::clickedPlayAll, this, &KVideoWall::ss_PlayVideoWall);
    connect(m_netScoreTimer, &QTimer::timeout, this, &KVideoWall::ss_time2GetNetScore);
    // A wall built before the video module exists gets none of these notices, since the
    // connections are made only here.
    if (VideoMgr* v = video()) {
        connect(v, &VideoMgr::s_needToCloseHD, this, &KVideoWall::ss_needToCloseHD, Qt::UniqueConnection);
        connect(v, &VideoMgr::s_enableVideoPolling, this, &KVideoWall::ss_enableVideoPolling);
        connect(v, &VideoMgr::s_updateVideoPolling, this, &KVideoWall::ss_updateVideoPolling);
        connect(v, &VideoMgr::s_updateVideoLayout, this, &KVideoWall::ss_setVLayoutModeFromNet);
        connect(v, &VideoMgr::s_focusWindowChanged, this, &KVideoWall::ss_focusWindowChanged);
    }
    connect(&UIBusinessMgr::instance(), &UIBusinessMgr::s_BusinessChanged, this,
            &KVideoWall::ss_BusinessChanged);
    if (auto* bridges = moduleAs<VMeetingBridge>(MODULE_BRIDGE))
        connect(bridges, &VMeetingBridge::s_notifyBridgeOutType, this, &KVideoWall::slot_notifyBridgeOutType);
}

KVideoWall::~KVideoWall()
{
    qDeleteAll(m_tiles);
}

bool KVideoWall::layoutHasFocusTile(int mode)
{
    // These are layout values, not video counts: 4 is the layout of 5 videos, 5 that of 6 and 7
    // that of 13, while 3 is the layout of 4 videos and has no focus tile. Value 0 has none
    // either.
    return mode == 1 || mode == 4 || mode == 5 || mode == 7;
}

// The focus tile is recognized by the kind of the first tile, which rebuildTiles() sets last. Null
// for an empty wall and for layouts without a focus tile.
KVideoUI* KVideoWall::focusTile() const
{
    if (m_tiles.isEmpty() || m_tiles.first()->kind() != KVideoUiControl::WallFocusTile)
        return nullptr;
    return m_tiles.first();
}

short KVideoWall::focusTermId() const
{
    KVideoUI* focus = focusTile();
    return focus ? focus->termId() : 0;
}

// Starting and stopping both begin from an empty wall with layout 0 and no pause. Clearing first
// matters because relayout() carries over whatever the old tiles show.
void KVideoWall::ss_notifyVideoWallStarted(bool started)
{
    clearTiles();
    m_layoutMode = 0;
    m_bar->setWallStarted(started);
    updateBarControls();
    m_paused = false;
    // The hold-off is counted from the start of the wall as well as from a pause.
    m_lastPauseTick = tickNow();
    if (started) {
        CMemberMgr* m = members();
        m_bar->updateForActor(m ? char(m->getMyActor()) : 0);
        if (VideoMgr* v = video())
            ss_setVLayoutModeFromNet(v->getVideoLayout());
        m_netScoreTimer->start(kNetScoreMs);
    } else {
        m_netScoreTimer->stop();
    }
}

void KVideoWall::ss_stopVideoWall()
{
    m_pollingDialog->stopPolling();
    emit s_stopVideoWall();
}

void KVideoWall::ss_clickedLayout(VIDEOLAYOUTMODE mode)
{
    if (VideoMgr* v = video())
        v->setVideoLayout(mode);
    // The new layout is applied at once, without waiting for the module's s_updateVideoLayout
    // notice. If that notice comes too, the same layout is simply built again.
    ss_setVLayoutModeFromNet(mode);
}

void KVideoWall::ss_setVLayoutModeFromNet(VIDEOLAYOUTMODE mode)
{
    m_layoutMode = int(mode);
    // Checking the action in code does not count as triggering it, so the bar sends no
    // clickedLayout back and no loop arises.
    m_bar->setCheckedLayout(int(mode));
    relayout();
}

void KVideoWall::relayout()
{
    // A QWidget accepts no second layout while it still has one, so the old one must go before the
    // tiles are placed again. Deleting null is harmless on the first run.
    delete m_frame.videosPage->layout();
    rebuildTiles();
    const QStringList ids = placeTiles();
    resizeTiles();
    zlog::Video.info("video wall layout %d: %s", m_layoutMode, ids.join(' ').toUtf8().constData());
}

// Carries the videos over to a new set of tiles. The ids are read before replaceTiles() because
// the old tiles are the only record of what was shown; the focus tile is left out, as its member
// is asked for anew.
void KVideoWall::rebuildTiles()
{
    QStringList ids;
    for (KVideoUI* t : m_tiles) {
        if (t->termId() == 0 || t->kind() == KVideoUiControl::WallFocusTile)
            continue;
        if (!ids.contains(t->videoId()))
            ids << t->videoId();
    }
    // While the wall is paused, a user may have continued single tiles. Their positions are noted,
    // not their members: if only tile 2 plays, tile 2 of the new set plays and the rest are
    // paused.
    QList<int> playing;
    if (m_paused)
        for (int i = 0; i < m_tiles.size(); ++i)
            if (m_tiles.at(i)->termId() != 0 && !m_tiles.at(i)->isPaused())
                playing << i;
    WINDOW_MODE mode;
    short focus = 0;
    focusWindow(mode, focus);
    const QString focusId = videoIdText(focus, 1);
    // Removing the focus id before prepending it keeps it from appearing twice. With focus member
    // 5 and ids 3.1, 5.1, 8.1 the list becomes 5.1, 3.1, 8.1. A focus layout gets the entry even
    // for term 0, so that no other member slides into the focus tile.
    ids.removeAll(focusId);
    if (focus != 0 || layoutHasFocusTile(m_layoutMode))
        ids.prepend(focusId);
    KVideoUiController* c = KVideoUiController::current();
    replaceTiles(ids, c ? c->videoCameraKeyTexts() : QStringList(), layoutCount(m_layoutMode),
                 KVideoUiControl::WallTile);
    for (KVideoUI* t : m_tiles)
        connect(t, &KVideoUI::s_continuePlay, this, &KVideoWall::ss_videoUIContinuePlay);
    // Must follow replaceTiles(), which makes the tiles as plain wall tiles; until then
    // focusTile() finds none.
    if (layoutHasFocusTile(m_layoutMode) && !m_tiles.isEmpty())
        m_tiles.first()->setKind(KVideoUiControl::WallFocusTile);
    if (m_paused)
        for (int i = 0; i < m_tiles.size(); ++i)
            m_tiles.at(i)->setPaused(!playing.contains(i));
    refreshDropTargets();
}

void KVideoWall::showMemberVideos(short termId)
{
    CMemberMgr* m = members();
    if (!m || !m->isMemberVisible(termId, false))
        return;
    WINDOW_MODE mode;
    short focus = 0;
    focusWindow(mode, focus);
    const bool isFocus = termId == focus;
    if (isFocus)
        if (KVideoUI* f = focusTile())
            f->setTermCam(termId, 1);
    // The focus tile already shows camera 1 of the focus member, so the search starts at 2. With
    // three cameras, cameras 2 and 3 go to ordinary tiles; any other member starts at 1.
    const int first = isFocus && hasFocusTile() ? 2 : 1;
    for (int c = first; c <= cameraCount(termId); ++c) {
        if (findTile(termId, c, false))
            continue;
        KVideoUI* empty = findTile(0, 1, false);
        // Without an empty tile the remaining cameras stay off the wall; no other member's video
        // is pushed out.
        if (!empty)
            break;
        empty->setTermCam(termId, static_cast<qint8>(c));
    }
}

// Tiles are emptied, not deleted, so the arrangement stays and the places can be filled again.
void KVideoWall::removeMemberVideos(short termId, bool includeFocus)
{
    for (KVideoUI* t : m_tiles) {
        if (!includeFocus && t->kind() == KVideoUiControl::WallFocusTile)
            continue;
        if (t->termId() == termId)
            t->setTermCam(0, 1);
    }
}

void KVideoWall::ss_memberVisibleChanged(MembersMap mv)
{
    CMemberMgr* m = members();
    if (!m)
        return;
    for (auto it = mv.cbegin(); it != mv.cend(); ++it) {
        // Only the keys of the map are used; the member manager is asked for the present
        // visibility.
        if (m->isMemberVisible(it.key(), false))
            showMemberVideos(it.key());
        else
            removeMemberVideos(it.key(), true);
    }
}

void KVideoWall::ss_videoStatus(short, short termId, Conference::VSTATUS, Conference::VSTATUS)
{
    if (m_layoutMode == 0)
        return;
    if (videoOpen(termId))
        showMemberVideos(termId);
    else
        removeMemberVideos(termId, false);
}

void KVideoWall::fillMissingCameras(short termId, bool)
{
    const int n = cameraCount(termId);
    // Tiles of cameras that are gone are emptied first, which also frees them for the loop below.
    // If a member drops from 3 cameras to 1, the tiles of cameras 2 and 3 become empty.
    for (KVideoUI* t : m_tiles)
        if (t->termId() == termId && t->camId() > n)
            t->setTermCam(0, 1);
    if (!videoOpen(termId))
        return;
    for (int c = 1; c <= n; ++c) {
        if (findTile(termId, c, true))
            continue;
        KVideoUI* empty = findTile(0, 1, false);
        if (!empty)
            break;
        empty->setTermCam(termId, static_cast<qint8>(c));
    }
}

void KVideoWall::ss_cammeraNumberChanged(short, short termId)
{
    if (m_layoutMode != 0)
        fillMissingCameras(termId, true);
}

void KVideoWall::ss_setMultiCameras(bool, short termId)
{
    CMemberMgr* m = members();
    if (m_layoutMode != 0 && m && m->getCameraCount(termId) > 1)
        fillMissingCameras(termId, true);
}

void KVideoWall::ss_focusWindowChanged(short termId)
{
    if (!hasFocusTile())
        return;
    KVideoUI* focus = focusTile();
    if (!focus)
        return;
    const short oldFocus = focus->termId();
    // Looked up before the focus tile changes; afterwards the search could find the focus tile
    // itself.
    KVideoUI* holder = findTile(termId, 1, true);
    focus->setTermCam(termId, 1);
    // The two members trade places. If focus moves from 5 to 7 and 7.1 was in another tile, that
    // tile now shows 5.1, or becomes empty when the video of 5 is not open.
    if (holder && holder != focus) {
        if (oldFocus != 0 && videoOpen(oldFocus))
            holder->setTermCam(oldFocus, 1);
        else
            holder->setTermCam(0, 1);
    } else if (!holder && oldFocus != 0 && videoOpen(oldFocus) && !findTile(oldFocus, 1, false)) {
        if (KVideoUI* empty = findTile(0, 1, false))
            empty->setTermCam(oldFocus, 1);
    }
}

// Lists the tile's possible cameras: cancel for a filled tile, then those already visible on the
// wall, then the rest. The actions have no parent, so the receiver of the list owns them.
QList<QAction*> KVideoWall::switchActions(KVideoUI* target)
{
    QList<VideoCamKey> keys;
    if (KVideoUiController* c = KVideoUiController::current())
        c->videoCameraKeys(keys);
    const short focus = focusTermId();
    // Only camera 1 of the focus member is left out, as the focus tile shows it; its other cameras
    // can still be chosen.
    if (focus != 0)
        keys.removeAll(VideoCamKey{focus, 1});
    QList<QAction*> shown;
    QList<QAction*> others;
    for (const VideoCamKey& k : keys) {
        const QString text = cameraCaption(k.termId, k.camId);
        auto* a = new QAction(nullptr);
        a->setData(k.text());
        // The target tile travels as a number in the property, next to the camera key in the
        // action's data, for example 5.2 for camera 2 of term 5.
        a->setProperty("dstui", QVariant::fromValue(reinterpret_cast<qulonglong>(target)));
        connect(a, &QAction::triggered, this, &KVideoWall::ss_switchVideoAction);
        KVideoUI* holder = findTileById(k.text(), true);
        if (holder && holder->isVisible()) {
            a->setText(text + tr("(already subscribe)"));
            shown << a;
        } else {
            a->setText(text);
            others << a;
        }
    }
    QList<QAction*> result = shown + others;
    if (target && target->termId() != 0) {
        auto* cancel = new QAction(tr("Cancel"), nullptr);
        cancel->setData(QString());
        cancel->setProperty("dstui", QVariant::fromValue(reinterpret_cast<qulonglong>(target)));
        connect(cancel, &QAction::triggered, this, &KVideoWall::ss_switchVideoAction);
        result.prepend(cancel);
    }
    return result;
}

void KVideoWall::ss_dropEvent(KVideoUI* src, KVideoUI* dst)
{
    auto wallTile = [this](KVideoUI* t) {
        return t && m_tiles.contains(t) &&
               (t->kind() == KVideoUiControl::WallTile || t->kind() == KVideoUiControl::WallFocusTile);
    };
    if (!wallTile(src) || !wallTile(dst))
        return;
    KVideoUI* focus = focusTile();
    // Ordinary tiles are swapped only in this window. The focus belongs to the whole meeting, so a
    // drag that involves the focus tile goes to the video module instead, except while paused.
    if ((src != focus && dst != focus) || m_paused) {
        KVideoUI::exchange(src, dst);
        return;
    }
    KVideoUI* other = src == focus ? dst : src;
    VideoMgr* v = video();
    if (!v || other->termId() == 0)
        return;
    // The focus window is set by member alone and the focus tile takes camera 1, so a camera above
    // 1 is passed to the module first.
    if (other->camId() > 1)
        v->setCameraByID(other->termId(), other->camId());
    // No tile is touched here; the tiles change when s_focusWindowChanged reaches
    // ss_focusWindowChanged().
    v->setFocusWindow(Conference::WM_SPEC, other->termId());
}

void KVideoWall::refreshDropTargets()
{
    KVideoWallBase::refreshDropTargets();
    // Runs after the base so that the role check has the last word on the focus tile: only a host
    // or presenter may drop there.
    updateFocusDropPermission();
}

void KVideoWall::updateFocusDropPermission()
{
    if (!hasFocusTile() || m_tiles.isEmpty())
        return;
    CMemberMgr* m = members();
    m_tiles.first()->setAcceptDrops(m && (m->isHost() || m->isPresenter()));
}

void KVideoWall::ss_videoUIContinuePlay()
{
    // sender() is set only while a signal is being delivered, so this slot works only through a
    // tile's s_continuePlay.
    auto* tile = qobject_cast<KVideoUI*>(sender());
    if (!tile) {
        ZT_ASSERT_LOG(false);
        return;
    }
    if (tile->termId() == 0)
        return;
    zlog::Video.detail("user continue video(termId:%d, camId:%d)!", int(tile->termId()), int(tile->camId()));
    // Only this tile resumes; m_paused stays true, and rebuildTiles() relies on that to keep the
    // others paused.
    tile->setPaused(false);
}

void KVideoWall::onPageShown(bool)
{
    updateFloatBarItem();
    updateBarControls();
}

void KVideoWall::updateFloatBarItem()
{
    // The float bar is shared, so the wall changes its item only while it is the current page.
    // onPageShown() catches up on role changes missed meanwhile.
    if (!m_stack || m_stack->currentWidget() != this)
        return;
    CMemberMgr* m = members();
    const bool normal = !m || m->isNormalActor();
    KFloatBar::instance()->replaceItem(kFloatBarWallItem, normal ? nullptr : m_bar->floatBarWidget(), true);
}

void KVideoWall::updateBarControls()
{
    VideoMgr* v = video();
    m_bar->setFullScreenButtonVisible(v && v->isVideoWallAllowed() && UIBusinessMgr::instance().isFullUi());
}

void KVideoWall::ss_BusinessChanged()
{
    updateBarControls();
}

void KVideoWall::onOwnActorChanged(char newActor)
{
    updateFocusDropPermission();
    m_bar->updateForActor(newActor);
    updateFloatBarItem();
}

void KVideoWall::ss_loginSuccess()
{
    CMemberMgr* m = members();
    VideoMgr* v = video();
    if (v && m && m->isHost() &&
        (OemInfo::instance().isOEM(OEM_PRAXO) || OemInfo::instance().isOEM(OEM_TOMBAX))) {
        v->allowVideoWall(true);
        v->setVideoLayout(Conference::VLO_2);
    }
    m_bar->refreshForLogin();
    // The login answer carries the wall's state without a start or stop notice: a member
    // who joins a running wall starts it here, network check included, and a wall closed
    // while this client was away stops. A wall that ran and still runs keeps its videos.
    const bool allowed = v && v->isVideoWallAllowed();
    // The timer runs exactly while the wall does, so a difference means a start or stop was
    // missed. Allowed with an idle timer starts the wall, and not allowed with a running timer
    // stops it.
    if (allowed != m_netScoreTimer->isActive()) {
        ss_notifyVideoWallStarted(allowed);
    } else if (allowed) {
        // Only the bar and the layout are refreshed. Going through ss_notifyVideoWallStarted()
        // would clear the tiles and lose the videos users chose.
        m_bar->setWallStarted(true);
        m_bar->updateForActor(m ? char(m->getMyActor()) : 0);
        ss_setVLayoutModeFromNet(v->getVideoLayout());
    }
}
