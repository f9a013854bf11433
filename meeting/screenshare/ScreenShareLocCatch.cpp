#include "meeting/screenshare/ScreenShareLocCatch.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SysStateRestorer.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"

#include <QStringList>

namespace {

constexpr int kFirstAskMs = 600;
constexpr int kBusyRetryMs = 50;
constexpr unsigned kMaxBacklogBytes = 10240;
constexpr int64_t kIFrameGapMs = 3000;
constexpr int64_t kEmptyFrameEveryMs = 5000;
constexpr int kFrameEveryMs = 125;
constexpr int kPausedEveryMs = 333;
constexpr int64_t kRateWindowMs = 5000;

} // namespace

ScreenShareLocCatch::ScreenShareLocCatch(ScreenTransport transport, std::function<short()> ownTermId,
                                         ScreenShareLocCtrl* executor, bool captureThread)
    : QObject(nullptr), m_transport(std::move(transport)), m_ownTermId(std::move(ownTermId)),
      m_executor(executor), m_useCaptureThread(captureThread)
{
    // Named for the system's thread lists.
    m_catchThread.setObjectName("ScreenCatch");
    m_catchTimer.setSingleShot(true);
    connect(&m_catchTimer, &QTimer::timeout, this, &ScreenShareLocCatch::slot_OnTimerCatchOneFrame);
    connect(&m_catchThread, &CatchThread::s_CatchFailed, this, &ScreenShareLocCatch::s_LocCatchFailed);
    connect(&m_catchThread, &CatchThread::s_CatchRsp, this, &ScreenShareLocCatch::slot_OnCatchRsp);
    connect(&m_catchThread, &CatchThread::s_ReCodecRsp, this, &ScreenShareLocCatch::slot_ReCodecRsp);
    connect(&m_catchThread, &CatchThread::s_GetSrcImgRsp, this, &ScreenShareLocCatch::s_GetSrcPic);
}

ScreenShareLocCatch::~ScreenShareLocCatch()
{
    if (m_state != Stopped)
        stop();
}

void ScreenShareLocCatch::setCatchCfg(const VScreenShare::SSCFG& cfg)
{
    m_catchCfg = cfg;
    emit m_catchThread.s_CatchCfg(m_ownTermId ? m_ownTermId() : 0, m_catchCfg);
    if (m_executor)
        emit m_executor->s_SetShareCfg(m_catchCfg);
}

void ScreenShareLocCatch::start()
{
    if (m_state != Stopped) {
        zlog::ScreenShr.info("ScreenShare locCtrl is started!");
        return;
    }
    const int64_t now = m_transport.tickMs();
    m_lastIFrameTime = now;
    m_lastIFrameSN = 0;
    m_lastSendTime = 0;
    m_state = Running;
    m_curSN = 1;
    m_iFramePending = true;
    clearDesktopPicture();
    m_sendStats.clear();
    if (m_useCaptureThread)
        m_catchThread.start();
    emit m_catchThread.s_CatchCfg(m_ownTermId ? m_ownTermId() : 0, m_catchCfg);
    m_catchTimer.start(kFirstAskMs);
    m_lastAskTime = 0;
    if (m_executor) {
        m_executor->start(m_catchCfg.monitorIndex, m_ownTermId ? m_ownTermId() : 0);
        emit m_executor->s_SetShareCfg(m_catchCfg);
        emit m_executor->s_SetController(0);
    }
}

void ScreenShareLocCatch::stop()
{
    zlog::ScreenShr.info("stopping local ctrl...");
    if (m_catchThread.isRunning())
        m_catchThread.stop();
    m_catchTimer.stop();
    m_tally.logRest(zlog::ScreenShr, m_transport.tickMs());
    restoreDesktopPicture();
    m_state = Stopped;
    if (m_executor)
        m_executor->stop();
}

void ScreenShareLocCatch::SetPause(bool pause)
{
    if (m_state == Stopped) {
        zlog::ScreenShr.info("ScreenShare catch not started, SetPause(%d) is ignored!", pause);
        return;
    }
    zlog::ScreenShr.info("ScreenShare SetPause(%d)!", pause);
    m_state = pause ? Paused : Running;
}

void ScreenShareLocCatch::getSrcPic()
{
    emit m_catchThread.s_GetSrcImg();
}

// The restorer saves what changes before it changes it, so a crash or a kill of the run
// never loses the user's background. A failure costs only larger frames: the share goes on.
void ScreenShareLocCatch::clearDesktopPicture()
{
    if (!m_useCaptureThread)
        return;
    QString why;
    if (!SysStateRestorer::instance()->clearDesktopPicture(&why))
        zlog::ScreenShr.warning("ClearDesktopBmp failed! err:%d (%s)", -1, why.toUtf8().constData());
}

void ScreenShareLocCatch::restoreDesktopPicture()
{
    if (!m_useCaptureThread)
        return;
    if (!SysStateRestorer::instance()->restoreDesktopPicture())
        zlog::ScreenShr.warning("RestoreDesktopBmp failed! err:%d", -1);
}

void ScreenShareLocCatch::slot_OnTimerCatchOneFrame()
{
    if (m_state == Stopped)
        return;
    if (!m_transport.sendIsReady() || m_transport.sendingSize() > kMaxBacklogBytes) {
        m_catchTimer.start(kBusyRetryMs);
        return;
    }
    const int64_t now = m_transport.tickMs();
    if (m_transport.iFrameRequestCheck() && !m_iFramePending && now - m_lastIFrameTime > kIFrameGapMs) {
        zlog::ScreenShr.info("Make Iframe for flk, lastIFrameTime:%d, curTime:%d", int(m_lastIFrameTime),
                             int(now));
        m_iFramePending = true;
    }
    updateRates(now);
    m_lastAskTime = now;
    SCDoCatch job;
    job.catchNew = m_state == Running;
    job.sn = m_curSN;
    job.iFrame = m_iFramePending;
    emit m_catchThread.s_Docatch(job);
    m_iFramePending = false;
    // One summary line per interval, not a line per frame.
    m_tally.addAsked(now);
    m_tally.logIfDue(zlog::ScreenShr, now);
}

void ScreenShareLocCatch::slot_OnCatchRsp(EncodedScreenFrame frame)
{
    if (m_state == Stopped) {
        zlog::ScreenShr.info("recv catchRsp sn=%u, but allready stopped!", frame.sn);
        return;
    }
    if (frame.sn != m_curSN) {
        zlog::ScreenShr.info("recv catchRsp sn=%u, but current sn=%u, give up!", frame.sn, m_curSN);
        return;
    }
    const int64_t now = m_transport.tickMs();
    m_sendStats.append(qMakePair(now, int(frame.bytes.size())));
    if (frame.payloadBytes != 0 || now - m_lastSendTime > kEmptyFrameEveryMs) {
        m_lastSendTime = now;
        if (m_transport.send(reinterpret_cast<const uint8_t*>(frame.bytes.constData()),
                             unsigned(frame.bytes.size()), frame.iFrame)) {
            m_curSN = nextSN(m_curSN);
            m_tally.add(now, frame.sn, frame.iFrame, uint32_t(frame.bytes.size()));
            if (frame.iFrame) {
                m_lastIFrameTime = now;
                m_lastIFrameSN = frame.sn;
            }
        } else {
            zlog::ScreenShr.info("Send(sn=%u) failed!, lastIFramSN=%u, lastIFrameTime=%d, curTime=%d",
                                 frame.sn, m_lastIFrameSN, int(m_lastIFrameTime), int(now));
            m_tally.addFailed(now);
            m_iFramePending = true;
        }
    }
    int nextMs = kPausedEveryMs;
    if (m_state != Paused) {
        nextMs = int(kFrameEveryMs - (now - m_lastAskTime));
        if (nextMs < 0)
            nextMs = 10;
    }
    m_catchTimer.start(nextMs);

    std::list<unsigned> waiting;
    if (m_transport.lanIFrameRequests(waiting) > 0 && !frame.iFrame) {
        if (m_catchCfg.imageMode == 1) {
            m_iFramePending = true;
        } else {
            zlog::ScreenShr.info("FLKGetScreenIFrameRequest in...");
            emit m_catchThread.s_ReCodec();
        }
    }
}

void ScreenShareLocCatch::slot_ReCodecRsp(EncodedScreenFrame frame)
{
    std::list<unsigned> waiting;
    m_transport.lanIFrameRequests(waiting);
    if (waiting.empty())
        return;
    QString to;
    for (unsigned id : waiting)
        to += QString("%1,").arg(id);
    std::list<unsigned> copy = waiting;
    m_transport.sendToLan(copy, reinterpret_cast<const uint8_t*>(frame.bytes.constData()),
                          unsigned(frame.bytes.size()));
    zlog::ScreenShr.info("FLKSendScreenIFrame(sn:%u) to:%s", frame.sn, to.toUtf8().constData());
}

void ScreenShareLocCatch::updateRates(int64_t now)
{
    int dropped = 0;
    while (!m_sendStats.isEmpty() && m_sendStats.front().first < now - kRateWindowMs) {
        m_sendStats.removeFirst();
        ++dropped;
    }
    if (dropped == 0)
        return;
    int64_t bytes = 0;
    for (const auto& entry : m_sendStats)
        bytes += entry.second;
    emit s_frameRate(float(m_sendStats.size() / 5.0), float(bytes / 1024.0 / 5));
}
