#include "meeting/video/ui/KVideoMonitorWall.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/KVideoWall.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/MonitorPollingSetDlg.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/VideoUiWidgets.h"
#include "meeting/video/ui/kvideoui.h"
#include "meeting/video/ui/videoUiBar.h"
#include "meeting/widgets/KFloatBar.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

using namespace videoui;

namespace {
constexpr int kPageMargin = 9;

int monitorLayoutCount(int mode)
{
    VideoMgr* v = video();
    return v ? v->layoutVideoCount(static_cast<VIDEOLAYOUTMODE>(mode)) : 0;
}

int cameraCountOf(short termId)
{
    CMemberMgr* m = members();
    return m ? m->usableCameraCount(termId) : 0;
}

// The grid of a layout: cells per side, and the gaps taken off the page's size.
bool gridOf(int mode, int& cells, int& gaps)
{
    switch (mode) {
    case Conference::VLO_1:
        cells = 1;
        gaps = 18;
        return true;
    case Conference::VLO_4:
        cells = 2;
        gaps = 27;
        return true;
    case Conference::VLO_9:
        cells = 3;
        gaps = 36;
        return true;
    case Conference::VLO_16:
        cells = 4;
        gaps = 45;
        return true;
    default:
        return false;
    }
}
} // namespace

KVideoMonitorWall::KVideoMonitorWall(QWidget* parent) : QWidget(parent)
{
    setObjectName("VideoMonitorWall");
    resize(504, 378);
    m_bar = new KVideoMonitorBar(this);
    m_bar->setObjectName("monitorWallBar");
    m_frame.build(this, m_bar, tr("This page is displayed in the other monitor."));

    connect(m_bar, &KVideoMonitorBar::clickedLayout, this, &KVideoMonitorWall::ss_clickedLayout);
    connect(m_bar, &KVideoMonitorBar::settingPolling, this, &KVideoMonitorWall::ss_settingPolling);
    connect(m_bar, &KVideoMonitorBar::clickedVideoWall, this, &KVideoMonitorWall::s_change2VideoWall);
    connect(m_bar, &KVideoMonitorBar::stopVideoWall, this, &KVideoMonitorWall::s_stopVideoWall);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, this, &KVideoMonitorWall::ss_loginSuccess,
                Qt::UniqueConnection);
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_memberVisibleChanged, this, &KVideoMonitorWall::ss_memberVisibleChanged);
        connect(m, &CMemberMgr::s_videoStatus, this, &KVideoMonitorWall::ss_videoStatus);
    }
    if (VideoMgr* v = video()) {
        connect(v, &VideoMgr::s_cammeraNumberChanged, this, &KVideoMonitorWall::ss_cammeraNumberChanged);
        connect(v, &VideoMgr::s_setMultiCameras, this, &KVideoMonitorWall::ss_setMultiCameras);
        connect(v, &VideoMgr::s_allowVideoWall, this,
                [this](bool b, short) { ss_notifyVideoWallStarted(b); });
    }
    m_bar->setStopButtonVisible(isPrivileged());
    refreshDropTargets();
}

KVideoMonitorWall::~KVideoMonitorWall()
{
    for (KVideoUI* t : m_tiles)
        t->deleteLater();
}

void KVideoMonitorWall::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}

QStringList KVideoMonitorWall::candidates() const
{
    KVideoUiController* c = KVideoUiController::current();
    if (!c)
        return {};
    QStringList all = c->videoCameraKeyTexts();
    for (const QString& own : c->videoCameraKeyTextsOf(myTermId())) {
        all.removeAll(own);
        all << own;
    }
    return all;
}

void KVideoMonitorWall::ss_loginSuccess()
{
    m_bar->refreshForLogin();
    m_layoutMode = m_bar->layoutMode();
    relayout();
}

void KVideoMonitorWall::ss_notifyVideoWallStarted(bool b)
{
    m_bar->setStopButtonVisible(b && isPrivileged());
}

void KVideoMonitorWall::ss_clickedLayout(VIDEOLAYOUTMODE vwm)
{
    m_layoutMode = int(vwm);
    relayout();
}

void KVideoMonitorWall::relayout()
{
    delete m_frame.videosPage->layout();
    rebuildTiles();
    auto* grid = new QGridLayout(m_frame.videosPage);
    grid->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    grid->setSpacing(kPageMargin);
    int cells = 0;
    int gaps = 0;
    if (gridOf(m_layoutMode, cells, gaps)) {
        if (cells == 1) {
            if (!m_tiles.isEmpty())
                grid->addWidget(m_tiles.first(), 0, 0);
        } else {
            auto* nested = new QGridLayout;
            nested->setSpacing(kPageMargin);
            for (int i = 0; i < m_tiles.size(); ++i)
                nested->addWidget(m_tiles.at(i), i / cells, i % cells);
            grid->addLayout(nested, 0, 0);
        }
    }
    QStringList ids;
    for (KVideoUI* t : m_tiles) {
        t->show();
        ids << t->videoId();
    }
    zlog::Video.info("monitor wall layout %d: %s", m_layoutMode, ids.join(' ').toUtf8().constData());
    resizeTiles();
}

void KVideoMonitorWall::rebuildTiles()
{
    QStringList ids;
    for (KVideoUI* t : m_tiles)
        if (t->termId() != 0 && !ids.contains(t->videoId()))
            ids << t->videoId();
    for (KVideoUI* t : m_tiles) {
        t->hide();
        t->deleteLater();
    }
    m_tiles.clear();
    const int n = monitorLayoutCount(m_layoutMode);
    if (ids.size() < n)
        for (const QString& id : candidates()) {
            if (ids.size() >= n)
                break;
            if (!ids.contains(id))
                ids << id;
        }
    while (ids.size() < n)
        ids << videoIdText(0, 1);
    ids = ids.mid(0, n);
    for (const QString& id : ids) {
        auto* t = new KVideoUI(KVideoUiControl::MonitorTile, nullptr);
        t->hide();
        t->setParent(m_frame.videosPage);
        t->setVideoId(id);
        connect(t, &KVideoUI::s_switchVideo, this, &KVideoMonitorWall::ss_startSwitchVideo);
        connect(t, &KVideoUI::s_dropEvent, this, &KVideoMonitorWall::ss_dropEvent);
        t->installEventFilter(this);
        m_tiles << t;
    }
    refreshDropTargets();
}

void KVideoMonitorWall::resizeTiles()
{
    int cells = 0;
    int gaps = 0;
    if (!gridOf(m_layoutMode, cells, gaps))
        return;
    int w = qMax((m_frame.videosPage->width() - gaps) / cells, 0);
    int h = qMax((m_frame.videosPage->height() - gaps) / cells, 0);
    KVideoWall::fitSixteenByNine(w, h);
    const int n = monitorLayoutCount(m_layoutMode);
    for (int i = 0; i < n && i < m_tiles.size(); ++i)
        m_tiles.at(i)->setFixedSize(w, h);
}

void KVideoMonitorWall::refreshDropTargets()
{
    for (KVideoUI* t : m_tiles) {
        t->setAcceptDrops(false);
        t->setAcceptDrops(true);
    }
}

KVideoUI* KVideoMonitorWall::findTile(short termId, int camId) const
{
    for (KVideoUI* t : m_tiles)
        if (t->termId() == termId && t->camId() == camId)
            return t;
    return nullptr;
}

KVideoUI* KVideoMonitorWall::firstEmptyTile() const
{
    return findTile(0, 1);
}

void KVideoMonitorWall::showMemberVideos(short termId)
{
    const int n = cameraCountOf(termId);
    for (int cam = 1; cam <= n; ++cam) {
        if (findTile(termId, cam))
            continue;
        KVideoUI* empty = firstEmptyTile();
        if (!empty)
            return;
        empty->setTermCam(termId, static_cast<qint8>(cam));
    }
}

void KVideoMonitorWall::hideMemberVideos(short termId)
{
    for (KVideoUI* t : m_tiles)
        if (t->termId() == termId)
            t->setTermCam(0, 1);
}

void KVideoMonitorWall::ss_memberVisibleChanged(MembersMap mv)
{
    for (auto it = mv.cbegin(); it != mv.cend(); ++it) {
        if (!it.value())
            continue;
        if (it.value()->visible)
            showMemberVideos(it.key());
        else
            hideMemberVideos(it.key());
    }
}

void KVideoMonitorWall::ss_videoStatus(short, short termId, Conference::VSTATUS, Conference::VSTATUS)
{
    if (videoOpen(termId))
        showMemberVideos(termId);
    else
        hideMemberVideos(termId);
}

void KVideoMonitorWall::cameraCountChanged(short termId)
{
    const int n = cameraCountOf(termId);
    for (KVideoUI* t : m_tiles)
        if (t->termId() == termId && t->camId() > n)
            t->setTermCam(0, 1);
    if (videoOpen(termId))
        showMemberVideos(termId);
}

void KVideoMonitorWall::ss_cammeraNumberChanged(short, short termId)
{
    cameraCountChanged(termId);
}

void KVideoMonitorWall::ss_setMultiCameras(bool, short termId)
{
    if (cameraCountOf(termId) > 1)
        cameraCountChanged(termId);
}

void KVideoMonitorWall::assign(const QStringList& ids)
{
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (i < ids.size())
            m_tiles.at(i)->setVideoId(ids.at(i));
        else
            m_tiles.at(i)->setTermCam(0, 1);
    }
}

void KVideoMonitorWall::ss_Timeout2Polling()
{
    const int n = monitorLayoutCount(m_layoutMode);
    const QStringList all = candidates();
    if (n > 0 && all.size() >= n) {
        int last = -1;
        for (auto it = m_polledIds.crbegin(); it != m_polledIds.crend() && last < 0; ++it)
            last = all.indexOf(*it);
        QStringList next;
        for (int k = 1; k <= all.size() && next.size() < n; ++k)
            next << all.at((last + k) % all.size());
        assign(next);
        m_polledIds = next;
    } else if (m_polledIds != all) {
        assign(all);
        m_polledIds = all;
    }
}

void KVideoMonitorWall::ss_StartPolling()
{
    m_polledIds.clear();
    ss_Timeout2Polling();
}

void KVideoMonitorWall::ss_settingPolling()
{
    if (!m_pollingDialog) {
        m_pollingDialog = new MonitorPollingSetDlg(this);
        m_pollingDialog->adjustSize();
        connect(m_pollingDialog, &MonitorPollingSetDlg::s_Timeout2Polling, this,
                &KVideoMonitorWall::ss_Timeout2Polling);
        connect(m_pollingDialog, &MonitorPollingSetDlg::s_startPolling, this,
                &KVideoMonitorWall::ss_StartPolling);
    }
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    m_pollingDialog->move(screen.topLeft() + QPoint((screen.width() - m_pollingDialog->width()) / 2,
                                                    (screen.height() - m_pollingDialog->height()) / 2));
    m_pollingDialog->show();
}

QList<QAction*> KVideoMonitorWall::switchActions(KVideoUI* target)
{
    QList<VideoCamKey> keys;
    if (KVideoUiController* c = KVideoUiController::current())
        c->videoCameraKeys(keys);
    QList<QAction*> shown;
    QList<QAction*> others;
    const QVariant dst = QVariant::fromValue(reinterpret_cast<qulonglong>(target));
    for (const VideoCamKey& k : keys) {
        const QString text = cameraCaption(k.termId, k.camId);
        const bool inWall = findTile(k.termId, k.camId) != nullptr;
        auto* a = new QAction(inWall ? text + tr("(already subscribe)") : text, nullptr);
        a->setData(k.text());
        a->setProperty("dstui", dst);
        connect(a, &QAction::triggered, this, &KVideoMonitorWall::ss_switchVideoAction);
        (inWall ? shown : others) << a;
    }
    QList<QAction*> result = shown + others;
    if (target && target->termId() != 0) {
        auto* cancel = new QAction(tr("Cancel"), nullptr);
        cancel->setData(QString());
        cancel->setProperty("dstui", dst);
        connect(cancel, &QAction::triggered, this, &KVideoMonitorWall::ss_switchVideoAction);
        result << cancel;
    }
    return result;
}

void KVideoMonitorWall::ss_startSwitchVideo()
{
    auto* tile = qobject_cast<KVideoUI*>(sender());
    if (!tile) {
        ZT_ASSERT_LOG(false);
        return;
    }
    MenuWid::popUpFor(tile, switchActions(tile));
}

void KVideoMonitorWall::ss_switchVideoAction()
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
    for (KVideoUI* holder : m_tiles)
        if (holder != target && holder->videoId() == id) {
            KVideoUI::exchange(target, holder);
            return;
        }
    target->setVideoId(id);
}

void KVideoMonitorWall::ss_dropEvent(KVideoUI* src, KVideoUI* dst)
{
    if (!src || !dst || src->kind() != KVideoUiControl::MonitorTile ||
        dst->kind() != KVideoUiControl::MonitorTile)
        return;
    KVideoUI::exchange(src, dst);
}

bool KVideoMonitorWall::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame.videosPage && event->type() == QEvent::Resize)
        resizeTiles();
    else if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<KVideoUI*>(watched))
        toggleFullScreen();
    return QWidget::eventFilter(watched, event);
}

void KVideoMonitorWall::mouseDoubleClickEvent(QMouseEvent*)
{
    toggleFullScreen();
}

void KVideoMonitorWall::toggleFullScreen()
{
    if (m_dualDisplayed)
        return;
    triggerGlobalAction(m_fullScreen ? kExitFullScreenAction : kFullScreenAction);
}

void KVideoMonitorWall::setFullScreen(bool on)
{
    m_fullScreen = on;
    m_bar->setVisible(!on);
    refreshDropTargets();
}

void KVideoMonitorWall::setDualDisplayHost(QWidget* host)
{
    m_dualDisplayed = m_frame.placePage(host);
    refreshDropTargets();
}

void KVideoMonitorWall::onPageShown(bool shown)
{
    if (!shown)
        return;
    QStringList ids;
    for (KVideoUI* t : m_tiles)
        ids << t->videoId();
    zlog::Video.info("monitor wall shown: %s", ids.join(' ').toUtf8().constData());
    m_bar->setStopButtonVisible(isPrivileged() && video() && video()->isVideoWallAllowed());
    KFloatBar::instance()->replaceItem(kFloatBarWallItem, m_bar->floatBarWidget(), true);
}
