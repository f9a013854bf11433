#include "meeting/video/ui/KVideoWall.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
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
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

using namespace videoui;

namespace {
constexpr int kNetScoreMs = 1000;
constexpr int kMargin = 9;

int layoutCount(int mode)
{
    VideoMgr* v = video();
    return v ? v->layoutVideoCount(static_cast<VIDEOLAYOUTMODE>(mode)) : 0;
}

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

QSize fitted(int w, int h)
{
    w = qMax(w, 0);
    h = qMax(h, 0);
    KVideoWall::fitSixteenByNine(w, h);
    return QSize(w, h);
}
} // namespace

KVideoWall::KVideoWall(QStackedWidget* parent) : QWidget(parent), m_stack(parent)
{
    setObjectName("VideoWall");
    m_bar = new KVideoWallBar(this);
    m_bar->setObjectName("videoWallBar");
    m_frame.build(this, m_bar, tr("This page is displayed in the other monitor."));
    m_netScoreTimer = new QTimer(this);
    m_pollingDialog = new VideoPollingSetDlg(this);

    connect(m_bar, &KVideoWallBar::clickedLayout, this, &KVideoWall::ss_clickedLayout);
    connect(m_bar, &KVideoWallBar::stopVideoWall, this, &KVideoWall::ss_stopVideoWall);
    connect(m_bar, &KVideoWallBar::clickedSwitch2MonitorWall, this, &KVideoWall::s_change2MonitorWall);
    connect(m_bar, &KVideoWallBar::settingPolling, this, &KVideoWall::ss_settingPolling);
    connect(m_bar, &KVideoWallBar::clickedPlayAll, this, &KVideoWall::ss_PlayVideoWall);
    connect(m_netScoreTimer, &QTimer::timeout, this, &KVideoWall::ss_time2GetNetScore);
    if (VideoMgr* v = video()) {
        connect(v, &VideoMgr::s_needToCloseHD, this, &KVideoWall::ss_needToCloseHD, Qt::UniqueConnection);
        connect(v, &VideoMgr::s_enableVideoPolling, this, &KVideoWall::ss_enableVideoPolling);
        connect(v, &VideoMgr::s_updateVideoPolling, this, &KVideoWall::ss_updateVideoPolling);
        connect(v, &VideoMgr::s_allowVideoWall, this,
                [this](bool b, short) { ss_notifyVideoWallStarted(b); });
        connect(v, &VideoMgr::s_updateVideoLayout, this, &KVideoWall::ss_setVLayoutModeFromNet);
        connect(v, &VideoMgr::s_focusWindowChanged, this, &KVideoWall::ss_focusWindowChanged);
        connect(v, &VideoMgr::s_cammeraNumberChanged, this, &KVideoWall::ss_cammeraNumberChanged);
        connect(v, &VideoMgr::s_setMultiCameras, this, &KVideoWall::ss_setMultiCameras);
    }
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, this, &KVideoWall::ss_loginSuccess, Qt::UniqueConnection);
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_memberVisibleChanged, this, &KVideoWall::ss_memberVisibleChanged);
        connect(m, &CMemberMgr::s_videoStatus, this, &KVideoWall::ss_videoStatus);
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

void KVideoWall::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}

bool KVideoWall::layoutHasFocusTile(int mode)
{
    return mode == 1 || mode == 4 || mode == 5 || mode == 7;
}

void KVideoWall::fitSixteenByNine(int& w, int& h)
{
    if (w <= 0 || h <= 0)
        return;
    const float wide = 16.0f / 9.0f;
    if (static_cast<float>(w) / static_cast<float>(h) <= wide)
        h = static_cast<int>(static_cast<float>(w) / wide + 0.5f);
    else
        w = static_cast<int>(static_cast<float>(h) * wide + 0.5f);
}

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

KVideoUI* KVideoWall::findTile(short termId, int camId, bool includeFocus) const
{
    for (KVideoUI* t : m_tiles) {
        if (!includeFocus && t->kind() == KVideoUiControl::WallFocusTile)
            continue;
        if (t->termId() == termId && t->camId() == camId)
            return t;
    }
    return nullptr;
}

KVideoUI* KVideoWall::findTileById(const QString& id, bool includeFocus) const
{
    for (KVideoUI* t : m_tiles) {
        if (!includeFocus && t->kind() == KVideoUiControl::WallFocusTile)
            continue;
        if (t->videoId() == id)
            return t;
    }
    return nullptr;
}

void KVideoWall::clearTiles()
{
    for (KVideoUI* t : m_tiles) {
        t->hide();
        t->deleteLater();
    }
    m_tiles.clear();
}

void KVideoWall::ss_notifyVideoWallStarted(bool started)
{
    clearTiles();
    m_layoutMode = 0;
    m_bar->setWallStarted(started);
    updateBarControls();
    m_paused = false;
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
    ss_setVLayoutModeFromNet(mode);
}

void KVideoWall::ss_setVLayoutModeFromNet(VIDEOLAYOUTMODE mode)
{
    m_layoutMode = int(mode);
    m_bar->setCheckedLayout(int(mode));
    relayout();
}

void KVideoWall::relayout()
{
    delete m_frame.videosPage->layout();
    rebuildTiles();
    auto* outer = new QGridLayout(m_frame.videosPage);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->setSpacing(kMargin);
    auto* inner = new QGridLayout;
    inner->setSpacing(kMargin);
    const int n = m_tiles.size();
    auto tile = [this](int i) -> QWidget* { return m_tiles.at(i); };
    switch (m_layoutMode) {
    case 1:
        if (n >= 1)
            outer->addWidget(tile(0), 0, 0, Qt::Alignment());
        break;
    case 2:
        for (int i = 0; i < n && i < 2; ++i)
            outer->addWidget(tile(i), 0, i, Qt::Alignment());
        break;
    case 3:
        for (int i = 0; i < n && i < 4; ++i)
            inner->addWidget(tile(i), i / 2, i % 2, Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    case 4: {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(kMargin);
        auto* top = new QHBoxLayout;
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(kMargin);
        if (n >= 1)
            top->addWidget(tile(0), 0, Qt::Alignment());
        for (int i = 1; i < n && i < 5; ++i)
            bottom->addWidget(tile(i), 0, Qt::Alignment());
        rows->addLayout(top, 0);
        rows->addLayout(bottom, 0);
        outer->addLayout(rows, 0, 0);
        break;
    }
    case 5: {
        const QPoint cells[] = {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
        if (n >= 1)
            inner->addWidget(tile(0), 0, 0, 2, 2, Qt::Alignment());
        for (int i = 1; i < n && i < 6; ++i)
            inner->addWidget(tile(i), cells[i - 1].x(), cells[i - 1].y(), Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    }
    case 6:
        for (int i = 0; i < n && i < 9; ++i)
            inner->addWidget(tile(i), i / 3, i % 3, Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    case 7: {
        if (n >= 1)
            inner->addWidget(tile(0), 1, 1, 2, 2, Qt::Alignment());
        int next = 1;
        for (int cell = 0; cell < 16 && next < n; ++cell) {
            const int r = cell / 4, c = cell % 4;
            if (r >= 1 && r <= 2 && c >= 1 && c <= 2)
                continue;
            inner->addWidget(tile(next++), r, c, Qt::Alignment());
        }
        outer->addLayout(inner, 0, 0);
        break;
    }
    case 8:
        for (int i = 0; i < n && i < 16; ++i)
            inner->addWidget(tile(i), i / 4, i % 4, Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    default:
        break;
    }
    if (!inner->parent())
        delete inner;
    QStringList ids;
    for (KVideoUI* t : m_tiles) {
        t->show();
        ids << t->videoId();
    }
    resizeTiles();
    zlog::Video.info("video wall layout %d: %s", m_layoutMode, ids.join(' ').toUtf8().constData());
}

void KVideoWall::resizeTiles()
{
    const int w = m_frame.videosPage->width();
    const int h = m_frame.videosPage->height();
    const int n = m_tiles.size();
    auto fixAll = [this, n](const QSize& s, int from) {
        for (int i = from; i < n; ++i)
            m_tiles.at(i)->setFixedSize(s);
    };
    switch (m_layoutMode) {
    case 1:
        fixAll(fitted(w - 18, h - 18), 0);
        break;
    case 2:
        fixAll(fitted((w - 27) / 2, h - 18), 0);
        break;
    case 3:
        fixAll(fitted((w - 27) / 2, (h - 27) / 2), 0);
        break;
    case 4:
        if (n >= 1)
            m_tiles.at(0)->setFixedSize(fitted((w - 45) / 4 * 3, (h - 27) / 4 * 3));
        fixAll(fitted((w - 45) / 4, (h - 27) / 4), 1);
        break;
    case 5:
    case 7: {
        const int gaps = m_layoutMode == 5 ? 36 : 45;
        const int cells = m_layoutMode == 5 ? 3 : 4;
        const QSize base = fitted((w - gaps) / cells, (h - gaps) / cells);
        if (n >= 1) {
            m_tiles.at(0)->setMinimumSize(base * 2);
            m_tiles.at(0)->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        fixAll(base, 1);
        break;
    }
    case 6:
        fixAll(fitted((w - 36) / 3, (h - 36) / 3), 0);
        break;
    case 8:
        fixAll(fitted((w - 45) / 4, (h - 45) / 4), 0);
        break;
    default:
        break;
    }
}

void KVideoWall::rebuildTiles()
{
    QStringList ids;
    for (KVideoUI* t : m_tiles) {
        if (t->termId() == 0 || t->kind() == KVideoUiControl::WallFocusTile)
            continue;
        if (!ids.contains(t->videoId()))
            ids << t->videoId();
    }
    QList<int> playing;
    if (m_paused)
        for (int i = 0; i < m_tiles.size(); ++i)
            if (m_tiles.at(i)->termId() != 0 && !m_tiles.at(i)->isPaused())
                playing << i;
    WINDOW_MODE mode;
    short focus = 0;
    focusWindow(mode, focus);
    const QString focusId = videoIdText(focus, 1);
    ids.removeAll(focusId);
    if (focus != 0 || layoutHasFocusTile(m_layoutMode))
        ids.prepend(focusId);
    clearTiles();
    const int n = layoutCount(m_layoutMode);
    if (ids.size() < n)
        if (KVideoUiController* c = KVideoUiController::current())
            for (const QString& id : c->videoCameraKeyTexts()) {
                if (ids.size() >= n)
                    break;
                if (!ids.contains(id))
                    ids << id;
            }
    while (ids.size() < n)
        ids << videoIdText(0, 1);
    ids = ids.mid(0, n);
    for (const QString& id : ids) {
        auto* t = new KVideoUI(KVideoUiControl::WallTile, nullptr);
        t->hide();
        t->setParent(m_frame.videosPage);
        t->setVideoId(id);
        connect(t, &KVideoUI::s_switchVideo, this, &KVideoWall::ss_startSwitchVideo);
        connect(t, &KVideoUI::s_continuePlay, this, &KVideoWall::ss_videoUIContinuePlay);
        connect(t, &KVideoUI::s_dropEvent, this, &KVideoWall::ss_dropEvent);
        t->installEventFilter(this);
        m_tiles << t;
    }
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
    const int first = isFocus && hasFocusTile() ? 2 : 1;
    for (int c = first; c <= cameraCount(termId); ++c) {
        if (findTile(termId, c, false))
            continue;
        KVideoUI* empty = findTile(0, 1, false);
        if (!empty)
            break;
        empty->setTermCam(termId, static_cast<qint8>(c));
    }
}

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
    KVideoUI* holder = findTile(termId, 1, true);
    focus->setTermCam(termId, 1);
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

void KVideoWall::ss_startSwitchVideo()
{
    auto* tile = qobject_cast<KVideoUI*>(sender());
    if (!tile) {
        ZT_ASSERT_LOG(false);
        return;
    }
    MenuWid::popUpFor(tile, switchActions(tile));
}

QList<QAction*> KVideoWall::switchActions(KVideoUI* target)
{
    QList<VideoCamKey> keys;
    if (KVideoUiController* c = KVideoUiController::current())
        c->videoCameraKeys(keys);
    const short focus = focusTermId();
    if (focus != 0)
        keys.removeAll(VideoCamKey{focus, 1});
    QList<QAction*> shown;
    QList<QAction*> others;
    for (const VideoCamKey& k : keys) {
        const QString text = cameraCaption(k.termId, k.camId);
        auto* a = new QAction(nullptr);
        a->setData(k.text());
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

void KVideoWall::ss_switchVideoAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        ZT_ASSERT_LOG(false);
        return;
    }
    auto* target = reinterpret_cast<KVideoUI*>(action->property("dstui").toULongLong());
    if (!target || !m_tiles.contains(target))
        return;
    const QString id = action->data().toString();
    if (id.isEmpty()) {
        target->setTermCam(0, 1);
        return;
    }
    if (id == target->videoId())
        return;
    if (KVideoUI* holder = findTileById(id, false))
        KVideoUI::exchange(target, holder);
    else
        target->setVideoId(id);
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
    if ((src != focus && dst != focus) || m_paused) {
        KVideoUI::exchange(src, dst);
        return;
    }
    KVideoUI* other = src == focus ? dst : src;
    VideoMgr* v = video();
    if (!v || other->termId() == 0)
        return;
    if (other->camId() > 1)
        v->setCameraByID(other->termId(), other->camId());
    v->setFocusWindow(Conference::WM_SPEC, other->termId());
}

void KVideoWall::refreshDropTargets()
{
    for (KVideoUI* t : m_tiles) {
        t->setAcceptDrops(false);
        t->setAcceptDrops(true);
    }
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
    auto* tile = qobject_cast<KVideoUI*>(sender());
    if (!tile) {
        ZT_ASSERT_LOG(false);
        return;
    }
    if (tile->termId() == 0)
        return;
    zlog::Video.detail("user continue video(termId:%d, camId:%d)!", int(tile->termId()), int(tile->camId()));
    tile->setPaused(false);
}

bool KVideoWall::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame.videosPage && event->type() == QEvent::Resize)
        resizeTiles();
    else if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<KVideoUI*>(watched))
        toggleFullScreen();
    return QWidget::eventFilter(watched, event);
}

void KVideoWall::mouseDoubleClickEvent(QMouseEvent*)
{
    toggleFullScreen();
}

void KVideoWall::toggleFullScreen()
{
    if (m_onOtherMonitor)
        return;
    if (QAction* a =
            ActionMgr::instance().getAction(m_fullScreen ? kExitFullScreenAction : kFullScreenAction))
        a->trigger();
}

void KVideoWall::setFullScreen(bool on)
{
    m_fullScreen = on;
    m_bar->setVisible(!on);
    refreshDropTargets();
}

void KVideoWall::onPageShown(bool)
{
    updateFloatBarItem();
    updateBarControls();
}

void KVideoWall::updateFloatBarItem()
{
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

void KVideoWall::setDualDisplayHost(QWidget* host)
{
    m_onOtherMonitor = m_frame.placePage(host);
    refreshDropTargets();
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
    // A member who joins a running wall gets its layout here; no start notice comes.
    if (v && v->isVideoWallAllowed()) {
        m_bar->setWallStarted(true);
        m_bar->updateForActor(m ? char(m->getMyActor()) : 0);
        ss_setVLayoutModeFromNet(v->getVideoLayout());
    }
}
