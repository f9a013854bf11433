// The shared wall's reactions beyond its tiles: polling watch lists and their system
// messages, pausing the videos when a wireless network turns bad and playing them again,
// the HD and processor prompts, and the input bridge.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/video/ui/KVideoTabWidget.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/KVideoWall.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/VideoPollingSetDlg.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/kvideoui.h"
#include "meeting/widgets/ObjectGuard.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QScreen>

using namespace videoui;

namespace {
// Compared with the number of delays known, not with the number of bad ones.
constexpr int kMinBadPings = 3;
constexpr int kBadPingMs = 800;
constexpr int kBadPingsToPause = 3; // more than this many in a row pause the wall
// One minute, counted from the last pause or from the last time the user played the wall again.
constexpr quint32 kPauseHoldOffMs = 60000;
constexpr int kVideosAction = 61;
constexpr int kCpuTipSeconds = 10;

// One guard for all walls, so a second network tip does not open while the first is still held.
ObjectGuard& networkTipGuard()
{
    static ObjectGuard guard;
    return guard;
}

bool onWifi()
{
    CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    return login && login->isWifi();
}
} // namespace

// Shared by all walls. While it is empty, tickNow reads the application's tick count; setting an
// empty function goes back to that.
std::function<quint32()> KVideoWall::s_tickSource;

quint32 KVideoWall::tickNow()
{
    return s_tickSource ? s_tickSource() : QMeetingApplication::tickCount();
}

void KVideoWall::setTickSource(std::function<quint32()> source)
{
    s_tickSource = std::move(source);
}

// With a focus tile, four tiles and the ids A, B, tile 0 keeps its video, tiles 1 and 2 get A and
// B, and tile 3 is emptied. Ids beyond the last tile are ignored.
void KVideoWall::applyWatchIds(const QStringList& ids)
{
    int next = 0;
    for (int i = hasFocusTile() ? 1 : 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setVideoId(next < ids.size() ? ids.at(next++) : videoIdText(0, 1));
}

void KVideoWall::ss_updateVideoPolling(QStringList watchIds, short)
{
    // Passing an empty list on would empty all the ordinary tiles.
    if (watchIds.isEmpty())
        return;
    zlog::Video.info("video wall polling: %s", watchIds.join(' ').toUtf8().constData());
    applyWatchIds(watchIds);
}

void KVideoWall::ss_settingPolling()
{
    // The size must be final before the centring below uses it. On a 1920x1080 screen starting at
    // x = 1920, a 400x300 dialog goes to (2680, 390).
    m_pollingDialog->adjustSize();
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    m_pollingDialog->move(screen.topLeft() + QPoint((screen.width() - m_pollingDialog->width()) / 2,
                                                    (screen.height() - m_pollingDialog->height()) / 2));
    m_pollingDialog->show();
}

void KVideoWall::ss_enableVideoPolling(bool b, int interval, short opId)
{
    m_pollingDialog->onServerPolling(b, interval, opId);
    // Operator id 0 stands for the system and has no nickname to look up.
    const QString who = opId == 0 ? tr("\"System\"") : tr("\"%1\"").arg(nickname(opId));
    const QString text = who + (b ? tr("Start Polling Video.") : tr("Stop Polling Video."));
    if (fullMeetUi* ui = fullMeetUi::instance())
        ui->showSysMsg(text, 0);
}

// Counts back from the end of the list and stops at the first good delay. A good one is 0 to 800
// inclusive; a negative one counts as bad. So 100, 900, -1, 801 gives 3, and 900, 900, 900, 800
// gives 0.
int KVideoWall::badPingsInARow(const QList<short>& delays)
{
    int bad = 0;
    for (auto it = delays.crbegin(); it != delays.crend(); ++it) {
        if (*it >= 0 && *it <= kBadPingMs)
            break;
        ++bad;
    }
    return bad;
}

// Acts only on a wireless connection and while the video tab is the current one. It takes at least
// four bad delays at the end of the list to pause the wall.
void KVideoWall::ss_time2GetNetScore()
{
    if (!onWifi())
        return;
    KVideoUiController* c = KVideoUiController::current();
    KVideoTabWidget* tabs = c ? c->tabWidget() : nullptr;
    if (!tabs || !tabs->isVideoTabCurrent())
        return;
    auto* flk = moduleAs<FlkInc>(MODULE_FERRYLINK);
    if (!flk)
        return;
    QList<short> delays;
    for (const FlkInc::DelayInfo& d : flk->getDelayInfos())
        delays << d.delay;
    if (delays.size() < kMinBadPings)
        return;
    if (badPingsInARow(delays) > kBadPingsToPause)
        ss_PauseVideoWall();
}

void KVideoWall::ss_PauseVideoWall()
{
    const quint32 now = tickNow();
    // Unsigned subtraction stays right when the tick count wraps: from 4294967000 to 500 it gives
    // 796.
    if (now - m_lastPauseTick < kPauseHoldOffMs)
        return;
    // Must be found out before the next loop pauses the tiles; if all were paused already, the
    // user is not told again.
    bool anyPlaying = false;
    for (KVideoUI* t : m_tiles)
        if (t->termId() != 0 && !t->isPaused())
            anyPlaying = true;
    const short own = myTermId();
    int paused = 0;
    for (KVideoUI* t : m_tiles) {
        // The user's own video keeps playing. Empty tiles are paused and counted as well, so the
        // count is 0 only when there is no tile but the user's own.
        if (t->termId() == own)
            continue;
        t->setPaused(true);
        ++paused;
    }
    // Leaves before the time is stored, so a call that paused nothing does not start the hold-off.
    if (paused == 0)
        return;
    m_paused = true;
    m_lastPauseTick = now;
    zlog::Video.detail("Pause video wall!");
    m_bar->setPlayAllVisible(true);
    if (anyPlaying)
        showNetworkBadTip();
}

QWidget* KVideoWall::networkBadTip() const
{
    return qobject_cast<QWidget*>(networkTipGuard().release(false));
}

void KVideoWall::showNetworkBadTip()
{
    if (networkTipGuard().release(false))
        return;
    auto* box = new ZTMsgBox(this, true);
    networkTipGuard().setObject(box);
    QString text =
        tr("Your network becomes very bad, we have suspended the video wall which takes up alot of "
           "bandwidth. \nYou can restore one or all of the video when the network becomes better.");
    if (onWifi())
        text +=
            "\n" + tr("(Wireless network is very unstable, it is recommended that you switch to wired mode)");
    box->setText(tr("Tip"), text);
    box->setIcon(ZTMsgBox::Information);
    box->setStandardButtons(ZTMsgBox::Ok);
    box->setDefaultButton(ZTMsgBox::Ok, -1);
    // Not modal, so the user can go on working in the meeting while the tip is open.
    box->setModal(false);
    box->show();
}

void KVideoWall::ss_PlayVideoWall()
{
    zlog::Video.detail("user continue video wall!");
    m_bar->setPlayAllVisible(false);
    m_paused = false;
    // Restarts the hold-off, so a network that is still bad cannot pause the wall again within a
    // minute of the user's choice.
    m_lastPauseTick = tickNow();
    for (KVideoUI* t : m_tiles)
        t->setPaused(false);
}

// Only the network case can change the mode, and only after the user answers Yes. The two
// processor cases show a tip for kCpuTipSeconds and leave the settings alone.
void KVideoWall::ss_needToCloseHD(VideoMgr::CLOSEHD_REASON reason)
{
    switch (reason) {
    case VideoMgr::CLOSEHD_NETWORK:
        if (ZTMsgBox::information(mainWidget(), tr("close hd mode"),
                                  tr("you network bandwidth can not support hd mode, close hd mode?"),
                                  ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1) == ZTMsgBox::Yes)
            if (VideoMgr* v = video())
                v->setHdMode(0);
        break;
    case VideoMgr::CLOSEHD_CPU_SYSTEM:
        if (PopupInfoControl* pop = PopupInfoControl::instance())
            pop->showTip(
                mainWidget(), nullptr,
                tr("System cpu busy, we recommend that you turn off some of the higher occupancy cpu "
                   "procedures."),
                kCpuTipSeconds);
        break;
    case VideoMgr::CLOSEHD_CPU_SELF:
        if (PopupInfoControl* pop = PopupInfoControl::instance())
            pop->showTip(
                mainWidget(), nullptr,
                tr("Your cpu is very busy, it is recommended that you reduce the frame rate or lower the "
                   "video quality levels."),
                kCpuTipSeconds);
        break;
    default:
        break;
    }
}

// The bar hears of each terminal's change. The rest is only for the user's own terminal becoming
// the input bridge, and only if the user is presenter: it sets the sync mode, triggers the videos
// action, picks the one-video layout, opens the wall if needed and gives the presenter's window
// the focus.
void KVideoWall::slot_notifyBridgeOutType(short termID, int type, short)
{
    m_bar->onBridgeOutTypeChanged(termID, type);
    if (termID != myTermId() || type != kInputBridgeOutType)
        return;
    CMemberMgr* m = members();
    if (!m || !m->isPresenter()) {
        zlog::Video.error("Set this bridge as input bridge, but not demo actor!");
        return;
    }
    if (auto* sync = moduleAs<SyncMgr>(MODULE_SYNC))
        sync->setCurrentSyncMode(Conference::SYNCMODE(0));
    triggerGlobalAction(kVideosAction);
    m_bar->triggerLayout(Conference::VLO_1);
    VideoMgr* v = video();
    if (!v)
        return;
    // Asks for the wall only when it is not open yet, so a running wall is not started a second
    // time.
    if (!v->isVideoWallAllowed())
        v->allowVideoWall(true);
    v->setFocusWindow(Conference::WM_PRESENTER, 0);
}
