#include "meeting/video/ui/KVideoMonitorWall.h"

#include "meeting/core/base/ModuleLog.h"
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
#include <QLabel>
#include <QScreen>

using namespace videoui;

namespace {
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

} // namespace

KVideoMonitorWall::KVideoMonitorWall(QWidget* parent) : KVideoWallBase(parent)
{
    setObjectName("VideoMonitorWall");
    resize(504, 378);
    m_bar = new KVideoMonitorBar(this);
    m_bar->setObjectName("monitorWallBar");
    buildFrame(m_bar, tr("This page is displayed in the other monitor."));

    connect(m_bar, &KVideoMonitorBar::clickedLayout, this, &KVideoMonitorWall::ss_clickedLayout);
    connect(m_bar, &KVideoMonitorBar::settingPolling, this, &KVideoMonitorWall::ss_settingPolling);
    connect(m_bar, &KVideoMonitorBar::clickedVideoWall, this, &KVideoMonitorWall::s_change2VideoWall);
    connect(m_bar, &KVideoMonitorBar::stopVideoWall, this, &KVideoMonitorWall::s_stopVideoWall);
    m_bar->setStopButtonVisible(isPrivileged());
    refreshDropTargets();
}

KVideoMonitorWall::~KVideoMonitorWall()
{
    for (KVideoUI* t : m_tiles)
        t->deleteLater();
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
    const QStringList ids = placeTiles();
    zlog::Video.info("monitor wall layout %d: %s", m_layoutMode, ids.join(' ').toUtf8().constData());
    resizeTiles();
}

void KVideoMonitorWall::rebuildTiles()
{
    QStringList ids;
    for (KVideoUI* t : m_tiles)
        if (t->termId() != 0 && !ids.contains(t->videoId()))
            ids << t->videoId();
    replaceTiles(ids, candidates(), monitorLayoutCount(m_layoutMode), KVideoUiControl::MonitorTile);
    refreshDropTargets();
}

void KVideoMonitorWall::showMemberVideos(short termId)
{
    const int n = cameraCountOf(termId);
    for (int cam = 1; cam <= n; ++cam) {
        if (findTile(termId, cam, true))
            continue;
        KVideoUI* empty = findTile(0, 1, true);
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
        const bool inWall = findTile(k.termId, k.camId, true) != nullptr;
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

void KVideoMonitorWall::ss_dropEvent(KVideoUI* src, KVideoUI* dst)
{
    if (!src || !dst || src->kind() != KVideoUiControl::MonitorTile ||
        dst->kind() != KVideoUiControl::MonitorTile)
        return;
    KVideoUI::exchange(src, dst);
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
