/*
 * Turns camera pictures into sent packets, driven by a timer slot that first asks whether the
 * transport has room, then takes a picture, scales it if needed, encodes it and hands it over.
 * Start, stop, quality and camera number arrive as signals connected to the object's own slots,
 * which brings them onto the encoder's thread when it has one. Accepted packets feed the rate
 * figures that step the crf, and a crf at its limit becomes a request for a lower level. Setting a
 * quality is what opens the codec, so pictures are dropped until that has happened. m_mutex is not
 * held while the codec works.
 */
#include "meeting/video/KVideoEncoderH264.h"

#include "Tessel.h"
#include "meeting/core/base/HDTimer.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/NetFrameSource.h"
#include "meeting/video/VideoPacket.h"
#include "meeting/video/VideoQualityTable.h"
#include "meeting/video/VideoSendPort.h"

#include <QTimer>
#include <algorithm>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

// The HD line is written once per process, by whichever encoder gets there first.
std::atomic<bool> g_hdLogged{false};

constexpr uint32_t kKeyFrameEveryMs = 8000;
// Least time between an accepted crf change, or a newly opened codec, and the next adaptation, so
// that the measured rates can reflect the change.
constexpr uint32_t kAdaptAfterMs = 4000;
constexpr int kThreads = 1;
constexpr int kKeyIntMax = 16000;

} // namespace

// The initialisers read m_env rather than env, which has been moved from by then; this relies on
// m_env being declared ahead of m_port and the two statistics.
KVideoEncoderH264::KVideoEncoderH264(NetFrameSource* capTask, const QString& devId, int devNum,
                                     bool localPreview, VideoEncoderEnv env)
    : m_source(capTask), m_devId(devId), m_devNum(devNum), m_localPreview(localPreview),
      m_env(std::move(env)), m_port(m_env.port ? m_env.port : &flkVideoSendPort()), m_adaptStat(m_env.tick),
      m_reportStat(m_env.tick)
{
    registerVideoMetaTypes();
    CAppDataSaveFile* settings = m_env.settings ? m_env.settings : getAppDataSaveFile();
    m_verbose = settings->getInt(AppData::logVideoInfo, 0) != 0;
    m_adaptStat.setWindow(8000);
    m_reportStat.setWindow(settings->getInt(AppData::VStaticDruation, 0));

    connect(this, &KVideoEncoderH264::s_startEncode, this, &KVideoEncoderH264::slot_startEncode);
    connect(this, &KVideoEncoderH264::s_stopEncode, this, &KVideoEncoderH264::slot_stopEncode);
    connect(this, &KVideoEncoderH264::s_setUiID, this, &KVideoEncoderH264::slot_setUiID);
    connect(this, &KVideoEncoderH264::s_setQuality, this, &KVideoEncoderH264::slot_setQuality);
    // Without a thread both timer pointers stay null, which is why the slots test m_encodeTimer
    // before using it.
    if (!m_env.ownThread)
        return;
    m_encodeTimer = new QHDTimer;
    m_reportTimer = new QTimer;
    connect(m_encodeTimer, &QHDTimer::timeout, this, &KVideoEncoderH264::slot_time2Encode);
    connect(m_reportTimer, &QTimer::timeout, this, &KVideoEncoderH264::slot_reportSpeed);
    m_thread.setObjectName(QStringLiteral("VideoEncoder"));
    // The connections above pick direct or queued at each emit, so from here on a signal emitted
    // on another thread is queued to the encoder's thread. The timers have no parent and therefore
    // must be moved one by one.
    moveToThread(&m_thread);
    m_encodeTimer->moveToThread(&m_thread);
    m_reportTimer->moveToThread(&m_thread);
    // A QTimer can only be started from the thread it lives in, hence the start from the thread's
    // own signal.
    connect(&m_thread, &QThread::started, m_reportTimer, [this] { m_reportTimer->start(1000); });
    // Runs on the encoder's thread as it ends: timers stop there, the codec closes.
    connect(
        &m_thread, &QThread::finished, this,
        [this] {
            m_encodeTimer->stop();
            m_reportTimer->stop();
            slot_free();
        },
        Qt::DirectConnection);
    m_thread.start(QThread::InheritPriority);
}

KVideoEncoderH264::~KVideoEncoderH264()
{
    // Once wait() returns, the finished handler has stopped the timers and closed the codec, so
    // the timers can be deleted from this thread. With no thread running, the codec is closed here
    // instead.
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    } else {
        slot_free();
    }
    delete m_encodeTimer;
    delete m_reportTimer;
}

bool KVideoEncoderH264::getEncodeInfo(int& fps, float& pps, int& bps, VideoQualityDef& quality)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // While stopped the four outputs are left untouched.
    if (!m_started)
        return false;
    fps = m_fps;
    quality = m_quality;
    // The row carries its starting crf; the caller gets the adapted one instead.
    quality.crf = m_crf;
    m_adaptStat.getSpeed(pps, bps);
    return true;
}

int KVideoEncoderH264::currentCrf()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_crf;
}

QString KVideoEncoderH264::presetOf(const VideoQualityDef& q) const
{
    return processorCount() > 1 ? q.preset2 : q.preset;
}

void KVideoEncoderH264::restartEncodeTimer(int ms)
{
    // Kept even when there is no timer, so a caller driving the slots itself can read the wanted
    // interval from encodeIntervalMs().
    m_timerIntervalMs = ms;
    if (m_encodeTimer)
        m_encodeTimer->start(ms);
}

void KVideoEncoderH264::slot_setUiID(qint8 uiid)
{
    m_camID = uiid;
}

void KVideoEncoderH264::slot_setQuality(VideoQualityDef vq, int fps)
{
    int crf;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (vq.width == m_quality.width && vq.height == m_quality.height && vq.crfMin == m_quality.crfMin &&
            vq.crfMax == m_quality.crfMax && fps == m_fps)
            return;
        // A new row keeps the crf adapted so far.
        crf = m_crf > 0 ? m_crf : vq.crf;
    }
    // The old codec is closed before the new one opens, since the picture size is fixed when it
    // opens. A changed fps needs no timer call here: slot_time2Encode notices the different
    // interval at its next picture.
    slot_free();
    QString preset = presetOf(vq);
    QByteArray presetText = preset.toUtf8();
    zlog::Video.info("openEncode in: %dx%d, fps:%d, crf:%d(%d-%d\xEF\xBC\x8C %dkbps), preset:%s", vq.width,
                     vq.height, fps, crf, vq.crfMin, vq.crfMax, vq.bitrate / 1000, presetText.constData());
    m_handle = openEncH264(vq.width, vq.height, kThreads, static_cast<float>(crf), vq.bitrate, fps,
                           kKeyIntMax, presetText.constData(), "zerolatency", "high444");
    if (!m_handle) {
        zlog::Video.error("openEncode failed");
        return;
    }
    if (vq.width > 640 && !g_hdLogged.exchange(true))
        zlog::Video.key("video enter HD-mod(%dx%d), termid:%d", vq.width, vq.height, m_env.ownTermId);
    m_lastConfigTick = m_env.tick();
    m_source->setNetPictureSize(QSize(vq.width, vq.height));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quality = vq;
        m_crf = crf;
        m_fps = fps;
    }
    // Kilobytes per second with 20 % headroom, at least 60.
    unsigned rate = static_cast<unsigned>(std::max(60, vq.bitrate / 8 * 120 / 100000));
    m_port->setMaxSendRate(rate);
}

void KVideoEncoderH264::slot_free()
{
    // Makes repeated calls harmless: a quality change, the thread's end and the destructor may
    // each come here with no codec open.
    if (!m_handle)
        return;
    int done = 0, size = 0;
    // Drains the pictures the codec still holds and drops their output; the round limit keeps a
    // codec that never reports done from blocking the thread.
    for (int rounds = 0; !done && rounds < 1000; ++rounds)
        encodeFlushH264(m_handle, &done, &size);
    zlog::Video.info("closeEncode in");
    closeEncH264(m_handle);
    m_handle = nullptr;
    zlog::Video.info("closeEncode out");
}

void KVideoEncoderH264::slot_startEncode()
{
    int fps;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
        fps = m_fps;
    }
    zlog::Video.info("start encode...");
    m_sn = 0;
    // With zero here the 8 s rule normally fires on the first picture and so counts from there: at
    // tick 50000, 50000 - 0 > 8000 sets m_lastKeyTick to 50000.
    m_lastKeyTick = 0;
    m_startTick = m_env.tick();
    VideoFrameData stale;
    // Takes and discards the picture left from before the start, so that the stream does not open
    // with an old one.
    m_source->takeNetFrame(stale);
    m_frameType = FrameKey;
    restartEncodeTimer(1000 / std::max(1, fps));
}

void KVideoEncoderH264::slot_stopEncode()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started)
            return;
        // The codec stays open, so a later start goes on with the same quality. A stop while
        // already stopped returns above and emits no s_stopFinished.
        m_started = false;
    }
    zlog::Video.info("stop encode...");
    m_adaptStat.clear();
    m_timerIntervalMs = 0;
    if (m_encodeTimer)
        m_encodeTimer->stop();
    emit s_stopFinished();
}

bool KVideoEncoderH264::mayEncode(int fps)
{
    unsigned size = m_port->sendingSize();
    unsigned delay = m_port->sendDelayMs();
    unsigned confirm = m_port->confirmLatencyMs();
    unsigned base = static_cast<unsigned>(1000 / std::max(1, fps) + 60);
    // At 15 fps base is 66 + 60 = 126 ms: a confirm latency of 80 allows 126, one of 200 allows
    // 200, and one of 900 is cut to 500. A nearly empty queue passes with any delay under 1 s.
    unsigned allowed = confirm < base ? base : std::min(confirm, 500u);
    bool ok = delay < allowed || (size < 4096 && delay < 1000);
    if (!ok)
        zlog::Video.info("video buffer size:%u, bufDelay:%u, netLatency:%u, encode later(sn:%d)!", size,
                         delay, allowed, m_sn);
    else if (m_verbose)
        zlog::Video.detail("video buffer size:%u, bufDelay:%u, netLatency:%u, encode now(sn:%d)!", size,
                           delay, allowed, m_sn);
    return ok;
}

void KVideoEncoderH264::slot_time2Encode()
{
    int fps;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started)
            return;
        fps = m_fps;
    }
    int interval = 1000 / std::max(1, fps);
    // Asked before the picture is taken, so that during congestion the picture stays with the
    // source. The retry comes after half an interval, at 20 fps after 25 ms instead of 50.
    if (!mayEncode(fps)) {
        restartEncodeTimer(interval / 2);
        return;
    }
    VideoFrameData frame;
    if (!m_source->takeNetFrame(frame)) {
        if (m_verbose)
            zlog::Video.detail("no pic in buf, encode after %dms!", interval / 2);
        restartEncodeTimer(interval / 2);
        return;
    }
    // Returns to the full interval after a half-interval retry, and also picks up a new fps. An
    // unchanged timer is left running, since a restart would shift its next tick.
    if (m_timerIntervalMs != interval)
        restartEncodeTimer(interval);
    encodeFrame(frame);
}

void KVideoEncoderH264::encodeFrame(const VideoFrameData& frame)
{
    if (!m_handle || frame.data.isEmpty())
        return;
    VideoQualityDef q;
    int crf;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        q = m_quality;
        crf = m_crf;
    }
    const uint8_t* picture = reinterpret_cast<const uint8_t*>(frame.data.constData());
    int format = frame.format;
    int picBytes = frame.data.size();
    if (frame.width != q.width || frame.height != q.height) {
        // The source must hold a whole picture of its stated size, otherwise scaling would read
        // past its end.
        if (getPicSize(format, q.width, q.height) <= 0 ||
            frame.data.size() < getPicSize(format, frame.width, frame.height))
            return;
        // Scaled straight into the encoder's own input picture, which it takes without a copy.
        uint8_t* scaled = encoderPictureH264(m_handle);
        if (!scaled || !scaleCov(format, picture, frame.width, frame.height, AV_PIX_FMT_YUV420P, scaled,
                                 q.width, q.height))
            return;
        picture = scaled;
        format = AV_PIX_FMT_YUV420P;
        picBytes = getPicSize(format, q.width, q.height);
    }
    uint32_t now = m_env.tick();
    // Unsigned subtraction stays right when the 32-bit tick wraps: from 4294966296 to 8000 it
    // yields 9000.
    if (now - m_lastKeyTick > kKeyFrameEveryMs) {
        m_frameType = FrameKey;
        m_lastKeyTick = now;
    }
    // Runs before the encode so that a changed crf already applies to this picture; the value is
    // then read again because the header has to name it.
    adapt(now);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        crf = m_crf;
    }
    // Room for a key frame of a small, detailed picture that codes larger than raw.
    int capacity = picBytes + 4096;
    QByteArray& packet = m_packet;
    // Header and payload share one buffer: the codec writes behind the header's room, and the
    // header is filled in once the result is known.
    packet.resize(static_cast<int>(videopacket::kHeaderBytes) + capacity);
    uint8_t* out = reinterpret_cast<uint8_t*>(packet.data());
    int n = encodeH264(m_handle, format, picture, q.width, q.height, &m_frameType,
                       out + videopacket::kHeaderBytes, capacity);
    if (n <= 0) {
        zlog::Video.info("encode video failed, rslt:%d", n);
        return;
    }
    // Shrinking an unshared array keeps its memory, so `out` remains valid for the header and the
    // send below.
    packet.resize(static_cast<int>(videopacket::kHeaderBytes) + n);
    // The codec has overwritten m_frameType with what it produced, so this must be read before the
    // send result replaces it.
    bool key = m_frameType == FrameKey;
    VideoPacketHeader h;
    // A number is spent even if the send is then refused, but not when encoding failed. It wraps
    // from 65535 to 0.
    h.sn = m_sn++;
    h.devID = m_devNum;
    h.camID = m_camID;
    h.definition = frame.definition;
    h.crf = crf;
    h.key = key;
    h.timeMs = now - m_startTick;
    videopacket::write(out, h);
    if (++m_sentCount % 200 == 0)
        zlog::Video.info("send video data count:%d", m_sentCount);
    if (m_verbose || key)
        zlog::Video.info("SendVideo(sn:%d, crc16:%d) isI:%d, size:%d, tm:%u, camid:%d-%d", h.sn,
                         qChecksum(QByteArrayView(packet)), key ? 1 : 0, static_cast<int>(packet.size()),
                         h.timeMs, h.camID, h.devID);
    if (m_localPreview)
        emit s_localEncodDat(packet);
    bool focus = m_env.isFocus ? m_env.isFocus() : false;
    if (m_port->sendVideo(out, static_cast<unsigned>(packet.size()), key, focus)) {
        // Only accepted packets count, which makes the measured rate the one adapt() should react
        // to.
        m_adaptStat.addSample(packet.size());
        m_reportStat.addSample(packet.size());
        m_frameType = FrameSent;
    } else {
        zlog::Video.info("send video failed");
        // Later pictures may refer to the one that was refused, so the next has to stand alone.
        m_frameType = FrameKey;
    }
}

void KVideoEncoderH264::adapt(uint32_t now)
{
    if (now - m_lastConfigTick < kAdaptAfterMs)
        return;
    m_adaptStat.calc();
    float p;
    int b;
    m_adaptStat.getSpeed(p, b);
    int crf, crfMax;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        crf = m_crf;
        crfMax = m_quality.crfMax;
    }
    int delta;
    // A higher crf means coarser, smaller pictures. At crf 30, a measured 6 fps leads to 29, 4 fps
    // keeps 30, 2.5 fps leads to 31 and 1 fps to 32.
    if (p > 5)
        delta = -1;
    else if (p > 3)
        delta = 0;
    else if (p > 2)
        delta = 1;
    else if (b > 0)
        delta = 2;
    else
        delta = crfMax - crf + 1; // nothing got through for 8 s: straight to the top
    reconfigure(crf + delta, now);
}

void KVideoEncoderH264::reconfigure(int c, uint32_t now)
{
    VideoQualityDef q;
    int crf, fps;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        q = m_quality;
        crf = m_crf;
        fps = m_fps;
    }
    if (!m_handle || c == crf)
        return;
    float p;
    int b;
    m_adaptStat.getSpeed(p, b);
    double kbps = b / 1024.0;
    // Judged before clamping, because the wish to go past the maximum is the sign that crf alone
    // no longer helps. With crfMax 40, a step from 40 to 41 asks for a lower level, while one from
    // 39 to 41 just ends at 40.
    if (crf >= q.crfMax && c > q.crfMax && p < 4.01f) {
        zlog::Video.info("needDownVLevel, lv:%d, crf:%d, fps:%.1f, KBps:%.1f", q.level, crf, p, kbps);
        emit s_needDownVLevel(static_cast<VIDEO_LV_TYPE>(q.level));
    }
    c = std::clamp(c, q.crfMin, q.crfMax);
    // m_lastConfigTick is not moved here, so the next picture evaluates the rates again.
    if (c == crf)
        return;
    zlog::Video.info("recfgEncode in: %dx%d, fps:%d, crf:%d (staticinfo: fps:%.1f, KBps:%.1f)", q.width,
                     q.height, fps, c, p, kbps);
    QByteArray preset = presetOf(q).toUtf8();
    if (!reconfigEncH264(m_handle, q.width, q.height, kThreads, static_cast<float>(c), q.bitrate, fps,
                         kKeyIntMax, preset.constData(), "zerolatency", "high444")) {
        zlog::Video.error("reconfig encoder failed");
        return;
    }
    // A key frame already demanded for this picture stays demanded.
    if (m_frameType != FrameKey)
        m_frameType = FrameAny;
    m_lastConfigTick = now;
    // Stored only after the codec took it, so readers and packet headers see the crf in use.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_crf = c;
}

// Runs every second from the thread's start, also while encoding is stopped; the crf reads -1
// until a quality has been set.
void KVideoEncoderH264::slot_reportSpeed()
{
    m_reportStat.calc();
    VideoStreamStatic s;
    s.termID = m_env.ownTermId;
    s.camID = static_cast<qint8>(m_camID.load());
    m_reportStat.getSpeed(s.pps, s.bps);
    s.crf = static_cast<short>(currentCrf());
    emit s_speedStatic(s);
}
