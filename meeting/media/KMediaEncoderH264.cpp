#include "meeting/media/KMediaEncoderH264.h"

#include "Tessel.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/media/FilmPacket.h"

#include <QTimer>
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/pixfmt.h>
}

FilmSendPort FilmSendPort::transport()
{
    FilmSendPort port;
    port.isReady = [] { return FLKFilmSendIsReady(); };
    port.sendingSize = [] { return FLKGetFilmSendingSize(); };
    port.delayMs = [] { return FLKGetFilmSendDelayTimeMs(); };
    port.confirmMs = [] { return FLKGetFilmConfirmLatencyMs(); };
    port.send = [](unsigned char* data, unsigned size, bool key) { return FLKSendFilm(data, size, key); };
    return port;
}

namespace {

KSpeedStatic::TickSource tickOf(const MediaEncoderOptions& options)
{
    if (options.nowMs)
        return options.nowMs;
    return &KSpeedStatic::systemTick;
}

} // namespace

KMediaEncoderH264::KMediaEncoderH264(YUVFrameSource* source, MediaEncoderOptions options)
    : m_source(source), m_options(std::move(options)), m_homeThread(QThread::currentThread()),
      m_encodeTimer(new QTimer), m_reportTimer(new QTimer), m_decisionStat(tickOf(m_options)),
      m_reportStat(tickOf(m_options))
{
    qRegisterMetaType<MediaMgr::VDefinition_TYPE>("MediaMgr::VDefinition_TYPE");
    qRegisterMetaType<VideoStreamStatic>("VideoStreamStatic");
    CAppDataSaveFile* store = m_options.settings ? m_options.settings : getAppDataSaveFile();
    m_verbose = store->getInt(AppData::logVideoInfo, 0) != 0;
    m_reportStat.setWindow(store->getInt(AppData::VStaticDruation, 0));
    m_decisionStat.setWindow(8000);
    m_row = mediaLevelRow(0);
    m_encodeTimer->setSingleShot(true);
    m_encodeTimer->setTimerType(Qt::PreciseTimer);
    m_reportTimer->setInterval(1000);
    m_thread.setObjectName(QStringLiteral("FilmEncoder"));
    connect(m_encodeTimer, &QTimer::timeout, this, &KMediaEncoderH264::slot_time2Encode);
    connect(m_reportTimer, &QTimer::timeout, this, &KMediaEncoderH264::slot_reportSpeed);
    connect(this, &KMediaEncoderH264::s_SetNetOut, this, &KMediaEncoderH264::slot_SetNetOut);
    connect(this, &KMediaEncoderH264::s_setQuality, this, &KMediaEncoderH264::slot_setQuality);
    connect(this, &KMediaEncoderH264::s_startEncode, this, &KMediaEncoderH264::slot_startEncode);
    connect(this, &KMediaEncoderH264::s_stopEncode, this, &KMediaEncoderH264::slot_stopEncode);
    connect(&m_thread, &QThread::started, m_reportTimer, qOverload<>(&QTimer::start), Qt::DirectConnection);
    // Back home when the thread ends, so the owner may delete the object from its thread.
    connect(
        &m_thread, &QThread::finished, this,
        [this] {
            m_reportTimer->stop();
            m_encodeTimer->stop();
            m_reportTimer->moveToThread(m_homeThread);
            m_encodeTimer->moveToThread(m_homeThread);
            moveToThread(m_homeThread);
        },
        Qt::DirectConnection);
}

KMediaEncoderH264::~KMediaEncoderH264()
{
    // Waited for even when it no longer counts as running: a stop ends the thread from
    // inside, and while it finishes its last handler still stops the timers deleted below.
    m_thread.quit();
    m_thread.wait();
    closeEncode();
    delete m_encodeTimer;
    delete m_reportTimer;
}

void KMediaEncoderH264::start()
{
    moveToThread(&m_thread);
    m_encodeTimer->moveToThread(&m_thread);
    m_reportTimer->moveToThread(&m_thread);
    m_thread.start(QThread::NormalPriority);
}

bool KMediaEncoderH264::wait(int timeoutMs)
{
    return timeoutMs < 0 ? m_thread.wait() : m_thread.wait(QDeadlineTimer(timeoutMs));
}

uint32_t KMediaEncoderH264::now() const
{
    return m_options.nowMs ? m_options.nowMs() : KSpeedStatic::systemTick();
}

int KMediaEncoderH264::crfInUse()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_row.crf;
}

bool KMediaEncoderH264::isStarted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

void KMediaEncoderH264::slot_setQuality(MediaMgr::VDefinition_TYPE vt, int fps)
{
    // A level outside the table would index past it: it becomes the default level.
    const MediaLevelInfo& row = mediaLevelRow(vt);
    zlog::Media.info("slot_setQuality(type:%d(%dx%d), fps:%d)", int(vt), row.width, row.height, fps);
    m_level = row.level;
    m_fps = std::max(1, fps);
}

void KMediaEncoderH264::slot_SetNetOut(bool bNetout)
{
    zlog::Media.info("SetNetOut(%d)", bNetout ? 1 : 0);
    m_netOut = bNetout;
}

void KMediaEncoderH264::slot_startEncode()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
    }
    zlog::Media.info("start encode...");
    m_lastKeyTick = 0;
    m_sequence = 0;
    m_startTick = now();
    m_tickDue = m_startTick + uint32_t(1000 / m_fps);
    m_frameType = 1;
    if (QThread::currentThread() == &m_thread)
        m_encodeTimer->start(1000 / m_fps);
}

void KMediaEncoderH264::slot_stopEncode()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started) {
            // Never started: the thread still has to end.
            if (QThread::currentThread() == &m_thread)
                m_thread.quit();
            return;
        }
        m_started = false;
    }
    zlog::Media.info("stop encode...");
    if (QThread::currentThread() == &m_thread)
        m_encodeTimer->stop();
    closeEncode();
    emit s_stopFinished();
    if (QThread::currentThread() == &m_thread)
        m_thread.quit();
}

void KMediaEncoderH264::slot_time2Encode()
{
    if (!isStarted())
        return;
    const int delay = time2Encode();
    if (isStarted() && QThread::currentThread() == &m_thread)
        m_encodeTimer->start(delay);
}

int KMediaEncoderH264::time2Encode()
{
    const uint32_t tickStart = now();
    // A tick that runs before its due time (one called by hand) counts from when it ran.
    const uint32_t due = int32_t(m_tickDue - tickStart) > 0 ? tickStart : m_tickDue;
    const int period = 1000 / m_fps;
    if (!m_netOut)
        return nextTickIn(due, period);
    if (!checkSendBuffer())
        return nextTickIn(due, period / 2);
    MediaFrame frame;
    std::shared_ptr<const AVFrame> decoded;
    if (!m_source || !m_source->getYUVPicture(frame, decoded) || (!decoded && frame.data.isEmpty())) {
        if (m_verbose)
            zlog::Media.detail("no pic in buf, encode after %dms!", period / 2);
        return nextTickIn(due, period / 2);
    }
    encodeAndSend(frame, decoded.get());
    return nextTickIn(due, period);
}

int KMediaEncoderH264::nextTickIn(uint32_t due, int stepMs)
{
    // The next tick is due a step after this one was due, so neither the encode nor a late
    // timer stretches the period. Behind by more than a step, the next tick runs at once
    // and the schedule goes on from there: missed ticks are not made up in a burst.
    const uint32_t tick = now();
    m_tickDue = due + uint32_t(stepMs);
    if (int32_t(m_tickDue - tick) < 0)
        m_tickDue = tick;
    return int(m_tickDue - tick);
}

bool KMediaEncoderH264::checkSendBuffer()
{
    const FilmSendPort& port = m_options.port;
    if (!port.isReady || !port.isReady())
        return false;
    const unsigned size = port.sendingSize ? port.sendingSize() : 0;
    const unsigned delay = port.delayMs ? port.delayMs() : 0;
    const unsigned confirm = port.confirmMs ? port.confirmMs() : 0;
    unsigned limit = unsigned(1000 / m_fps + 60);
    if (confirm >= limit)
        limit = std::min(confirm, 500u);
    const bool ready = delay < limit || (size < 4096 && delay < 1000);
    if (!ready)
        zlog::Media.detail("video buffer size:%u, bufDelay:%u, netLatency:%u, encode later!", size, delay,
                           confirm);
    else if (m_verbose)
        zlog::Media.detail("video buffer size:%u, bufDelay:%u, netLatency:%u, encode now!", size, delay,
                           confirm);
    return ready;
}

void KMediaEncoderH264::encodeAndSend(const MediaFrame& frame, const AVFrame* decoded)
{
    const int picWidth = int(frame.width);
    const int picHeight = int(frame.height);
    if (picWidth <= 0 || picHeight <= 0 ||
        (!decoded && frame.data.size() < getPicSize(AV_PIX_FMT_YUV420P, picWidth, picHeight)))
        return;
    int width = picWidth;
    int height = picHeight;
    mediaTargetSize(mediaLevelRow(m_level).width, width, height);
    if (!m_handle || m_row.width != width || m_row.height != height || m_row.level != m_level) {
        zlog::Media.info("media pic size: %dx%d", picWidth, picHeight);
        MediaLevelInfo row = mediaLevelRow(m_level);
        row.width = width;
        row.height = height;
        openEncode(row);
    }
    if (!m_handle)
        return;
    const auto* picture = reinterpret_cast<const uint8_t*>(frame.data.constData());
    const int picBytes = getPicSize(AV_PIX_FMT_YUV420P, width, height);
    if (picWidth != width || picHeight != height) {
        // Scaled straight from the decoded picture when there is one.
        m_scaled.resize(picBytes);
        auto* scaled = reinterpret_cast<uint8_t*>(m_scaled.data());
        if (decoded ? !getDat(decoded, AV_PIX_FMT_YUV420P, scaled, width, height)
                    : !scaleCov(AV_PIX_FMT_YUV420P, picture, picWidth, picHeight, AV_PIX_FMT_YUV420P, scaled,
                                width, height))
            return;
        picture = scaled;
        decoded = nullptr;
    }
    const uint32_t tick = now();
    if (uint32_t(tick - m_lastKeyTick) > uint32_t(kKeyFrameEveryMs)) {
        m_frameType = 1;
        m_lastKeyTick = tick;
    }
    adjustCrf(tick);

    m_packet.resize(picBytes + FilmHeader::kBytes);
    auto* out = reinterpret_cast<uint8_t*>(m_packet.data());
    // A decoded picture is read where the decoder made it, without a copy of its own.
    const int result =
        decoded ? encodeFrameH264(m_handle, decoded, &m_frameType, out + FilmHeader::kBytes, picBytes)
                : encodeH264(m_handle, AV_PIX_FMT_YUV420P, picture, width, height, &m_frameType,
                             out + FilmHeader::kBytes, picBytes);
    if (result <= 0) {
        zlog::Media.info("encode video failed, rslt:%d", result);
        return;
    }
    const unsigned size = unsigned(FilmHeader::kBytes + result);
    const bool key = m_frameType == 1;
    FilmHeader header;
    header.sn = uint16_t(m_sequence & 0xffff);
    header.key = key;
    header.crf = crfInUse();
    header.timeMs = tick - m_startTick;
    header.write(out);
    ++m_sequence;
    if (m_sequence % 200 == 0)
        zlog::Media.detail("send video data count:%u", m_sequence);
    if (key || m_verbose)
        zlog::Media.detail("SendVideo(sn:%u) isI:%d, size:%u", m_sequence, key ? 1 : 0, size);
    if (m_options.port.send && m_options.port.send(out, size, key)) {
        m_decisionStat.addSample(int(size));
        m_reportStat.addSample(int(size));
        m_frameType = 3;
    } else {
        zlog::Media.detail("send Media failed");
        m_frameType = 1;
    }
}

const char* KMediaEncoderH264::presetOf(const MediaLevelInfo& row) const
{
    return m_options.processorCount < 2 ? row.preset.c_str() : row.preset2.c_str();
}

bool KMediaEncoderH264::openEncode(const MediaLevelInfo& row)
{
    closeEncode();
    const char* preset = presetOf(row);
    zlog::Media.info("openEncode in: %dx%d, fps:%d, crf:%d(%d-%d), preset:%s", row.width, row.height, m_fps,
                     row.crf, row.crfMin, row.crfMax, preset);
    m_handle = openEncH264(row.width, row.height, 1, float(row.crf), 0, m_fps, 16000, preset, "zerolatency",
                           "high444");
    if (!m_handle) {
        zlog::Media.error("openEncode failed");
        return false;
    }
    m_lastConfigTick = now();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_row = row;
    }
    m_frameType = 1;
    return true;
}

void KMediaEncoderH264::closeEncode()
{
    if (!m_handle)
        return;
    zlog::Media.detail("closeEncode in");
    closeEncH264(m_handle);
    m_handle = nullptr;
    zlog::Media.detail("closeEncode out");
}

void KMediaEncoderH264::adjustCrf(uint32_t tick)
{
    if (uint32_t(tick - m_lastConfigTick) < uint32_t(kAdjustEveryMs))
        return;
    m_decisionStat.calc();
    float pps = 0;
    int bps = 0;
    m_decisionStat.getSpeed(pps, bps);
    const int crf = crfInUse();
    int step;
    if (pps > 5)
        step = -1;
    else if (pps > 3)
        step = 0;
    else if (pps > 2)
        step = 1;
    else if (bps > 0)
        step = 2;
    else
        step = m_row.crfMax - crf + 1;
    recfgEncode(crf + step);
}

void KMediaEncoderH264::recfgEncode(int newCrf)
{
    const int crf = crfInUse();
    if (!m_handle || newCrf == crf)
        return;
    float pps = 0;
    int bps = 0;
    m_decisionStat.getSpeed(pps, bps);
    if (crf >= m_row.crfMax && newCrf > m_row.crfMax && pps < 4.01f) {
        zlog::Media.detail("needDownVLevel, lv:%d, crf:%d, fps:%.1f, KBps:%.1f", m_level, crf, double(pps),
                           bps / 1024.0);
        emit s_needDownVLevel(MediaMgr::VDefinition_TYPE(m_level));
    }
    newCrf = std::clamp(newCrf, m_row.crfMin, m_row.crfMax);
    if (newCrf == crf)
        return;
    zlog::Media.detail("recfgEncode in: %dx%d, fps:%d, crf:%d (staticinfo: fps:%.1f, KBps:%.1f)", m_row.width,
                       m_row.height, m_fps, newCrf, double(pps), bps / 1024.0);
    if (!reconfigEncH264(m_handle, m_row.width, m_row.height, 1, float(newCrf), 0, m_fps, 16000,
                         presetOf(m_row), "zerolatency", "high444")) {
        zlog::Media.error("reconfig encoder failed");
        return;
    }
    m_lastConfigTick = now();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_row.crf = newCrf;
}

void KMediaEncoderH264::slot_reportSpeed()
{
    m_reportStat.calc();
    VideoStreamStatic info;
    info.termID = m_options.ownTermId;
    m_reportStat.getSpeed(info.pps, info.bps);
    info.crf = static_cast<short>(crfInUse());
    emit s_speedStatic(info);
}
