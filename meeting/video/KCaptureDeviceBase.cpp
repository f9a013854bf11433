/*
 * Takes a camera stream from switched on to delivering, and turns its newest sample into a picture
 * on request. A timer moves the state from 1 to 2 when the stream runs and to 3 when a buffer has
 * arrived, and s_StartFinished tells the outcome. Pictures are made only in state 3, and a failed
 * read sends the state back to 1 through the same check.
 */
#include "meeting/video/KCaptureDeviceBase.h"

#include "meeting/core/base/ModuleLog.h"

KCaptureDeviceBase::KCaptureDeviceBase(CAppDataSaveFile* settings) : m_pipeline(settings)
{
    m_checkTimer.setInterval(kCheckIntervalMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &KCaptureDeviceBase::OnTime2CheckStartState);
}

KCaptureDeviceBase::~KCaptureDeviceBase() = default;

bool KCaptureDeviceBase::StartCap(const FrameInfo& format)
{
    if (m_state != 0)
        return false;
    if (!streamStart(format)) {
        // A start that fails halfway may have set up part of the stream, so it is undone before
        // the refusal.
        streamStop();
        return false;
    }
    m_current = format;
    m_taken.reset();
    m_state = 1;
    m_checkCount = 0;
    m_checkTimer.start(kCheckIntervalMs);
    return true;
}

void KCaptureDeviceBase::StopCap()
{
    zlog::Video.info("StopCap...");
    streamStop();
    m_state = 0;
    m_current.reset();
    m_checkCount = 0;
    m_checkTimer.stop();
    zlog::Video.info("StopCap finished");
}

void KCaptureDeviceBase::finishStart(bool ok)
{
    // Stopped before the signal, since a receiver may stop this device while handling it. The
    // state is left as the caller set it.
    m_checkTimer.stop();
    m_checkCount = 0;
    emit s_StartFinished(ok);
}

void KCaptureDeviceBase::OnTime2CheckStartState()
{
    if (m_state == 0)
        return;
    ++m_checkCount;
    // Time is counted in ticks, not measured: 300 ticks make the 6000 ms of the run limit.
    int elapsed = kCheckIntervalMs * m_checkCount;
    if (m_state == 1) {
        if (streamRunning()) {
            zlog::Video.info("stream running!");
            // The limit for the first buffer counts from here, not from StartCap.
            m_checkCount = 0;
            m_state = 2;
            return;
        }
        if (elapsed >= kRunTimeoutMs) {
            zlog::Video.warning("stream start run timeout! state:%d (%s)", m_state,
                                streamDescription().toUtf8().constData());
            streamStop();
            finishStart(false);
            return;
        }
        QString reason;
        if (!streamRetry(reason))
            zlog::Video.detail("OnTime2Check stream state:%d, Restart rslt:%s", m_state,
                               reason.toUtf8().constData());
        return;
    }
    if (m_state == 2) {
        if (streamHasBuffer()) {
            m_state = 3;
            finishStart(true);
            return;
        }
        if (elapsed > kFirstBufferTimeoutMs) {
            zlog::Video.warning("camera delivered no buffer in %d ms! (%s)", kFirstBufferTimeoutMs,
                                streamDescription().toUtf8().constData());
            finishStart(false);
        }
    }
}

int KCaptureDeviceBase::GetFrameDataNoDelay(int& format, QByteArray& data, QSize& size)
{
    if (m_state != 3 || !m_current)
        return 0;
    const uint8_t* raw = nullptr;
    uint64_t serial = 0;
    int n = streamNewest(raw, serial);
    if (n < 0) {
        zlog::Video.info("RestartMediaControl...");
        // On success the start check runs again and s_StartFinished is emitted a second time;
        // until then calls return 0. On failure the state stays 3, so the next call reads the
        // stream again.
        if (streamRestart()) {
            m_state = 1;
            // Serials of the restarted stream may repeat the old one, which would make its first
            // sample look already used.
            m_taken.reset();
            m_checkCount = 0;
            m_checkTimer.start(kCheckIntervalMs);
        } else {
            zlog::Video.warning("RestartMediaControl failed! (%s)", streamDescription().toUtf8().constData());
        }
        return -1;
    }
    if (n == 0 || !raw)
        return 0;
    // A sample already made into a picture is no new picture: converting, scaling and
    // denoising it again, and encoding it again, would cost as much as a new one.
    if (m_taken == serial)
        return 0;
    CapturePipeline::Switches sw;
    sw.deNoise = m_deNoise;
    sw.deinterlace = m_deinterlace;
    // V4L2 and the synthetic camera deliver RGB top-down, so only an inverted mount flips.
    sw.flip = m_flipInvert;
    sw.scaleType = m_scaleType;
    sw.netSize = m_netSize;
    const int made = m_pipeline.process(*m_current, raw, n, sw, format, data, size);
    // Noted only when a picture came out, so a sample that gave none can be tried again.
    if (made > 0)
        m_taken = serial;
    return made;
}
