/*
 * Takes packets from any thread and turns them into BGRA pictures on the decoder's own thread.
 * receive() applies the backlog's verdict and emits s_recvData; because the object lives in
 * m_thread, the packet is handled there, in order. slot_recvData checks number and sequence,
 * decodePicture decodes and converts, and the result replaces the one picture in m_frame, which
 * takeDecodedFrame hands out after s_decoded. The mutex guards m_frame and the last receive time,
 * the camera id is atomic, and the codec and the spare pictures belong to the decoding thread.
 */
#include "meeting/video/KVideoDecoderH264.h"

#include "Tessel.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/VideoPacket.h"

#include <QDateTime>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <exception>
#include <utility>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {
// A packet's report may come this much before the second is up: at 10 pictures a second or
// more one always does, before the timer would.
constexpr qint64 kReportEarlyMs = 100;

// Monotonic, so that setting the system clock neither delays nor hurries a report. The receive
// time uses the wall clock instead, since the idle check compares it with that clock by default.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// The last receive time starts at the moment of construction, so a decoder without packets yet is
// not taken for an idle one.
KVideoDecoderH264::KVideoDecoderH264(short termId, int devId, CAppDataSaveFile* settings)
    : m_termId(termId), m_devId(devId), m_reportTimer(new QTimer),
      m_lastReceiveMs(QDateTime::currentMSecsSinceEpoch())
{
    registerVideoMetaTypes();
    CAppDataSaveFile* store = settings ? settings : getAppDataSaveFile();
    m_verbose = store->getInt(AppData::logVideoInfo, 0) != 0;
    m_stat.setWindow(store->getInt(AppData::VStaticDruation, 0));
    m_reportTimer->setInterval(1000);
    m_thread.setObjectName(QStringLiteral("VideoDecoder"));
    moveToThread(&m_thread);
    // The timer is no child of this object and doesn't move along with it; a QTimer can be started
    // and stopped only from its own thread.
    m_reportTimer->moveToThread(&m_thread);
    // The order matters to the packet count kept by KVideoDecoders. The picture is announced
    // inside slot_recvData, before m_afterPacket reports the packet as done, and m_unhandled falls
    // for each packet so reported. What is left in it after the thread's end is therefore exactly
    // what was not reported yet.
    connect(this, &KVideoDecoderH264::s_recvData, this, [this](QByteArray vdata) {
        m_backlog.taken();
        slot_recvData(std::move(vdata));
        --m_unhandled;
        if (m_afterPacket)
            m_afterPacket();
        reportIfDue();
    });
    connect(this, &KVideoDecoderH264::s_clearCamID, this, &KVideoDecoderH264::slot_clearCamID);
    connect(m_reportTimer, &QTimer::timeout, this, &KVideoDecoderH264::slot_reportSpeed);
    // Both signals are emitted by the new thread itself: started before its event loop takes the
    // first packet, finished after the loop has ended, when a queued call would come too late.
    connect(&m_thread, &QThread::started, this, &KVideoDecoderH264::openCodec, Qt::DirectConnection);
    connect(&m_thread, &QThread::finished, this, &KVideoDecoderH264::closeCodec, Qt::DirectConnection);
}

KVideoDecoderH264::~KVideoDecoderH264()
{
    quitAndWait();
    // Closes a codec that was opened without the thread; after a threaded run the handle is
    // already null and this does nothing.
    closeCodec();
    delete m_reportTimer;
}

void KVideoDecoderH264::start()
{
    m_thread.start(QThread::InheritPriority);
}

void KVideoDecoderH264::quitAndWait()
{
    // Not "isRunning": a thread asked to quit before is not running while it finishes,
    // and its finish closes the codec; waiting covers that stage too.
    m_thread.quit();
    m_thread.wait();
}

bool KVideoDecoderH264::openCodec()
{
    // Opening again replaces the codec instead of leaking the earlier handle.
    closeCodec();
    m_handle = openDecH264();
    if (!m_handle) {
        zlog::Video.error("init decoder error! termID:%d, camid:%d-%d", m_termId, m_camID.load(), m_devId);
        return false;
    }
    // Without the running thread no timer starts, and reportIfDue stays quiet too, because it
    // looks at the timer.
    if (m_thread.isRunning() && QThread::currentThread() == &m_thread) {
        m_lastReportMs = steadyMs();
        m_reportTimer->start();
    }
    return true;
}

void KVideoDecoderH264::closeCodec()
{
    if (QThread::currentThread() == m_reportTimer->thread())
        m_reportTimer->stop();
    if (!m_handle)
        return;
    zlog::Video.info("closedec in. termid:%d, camid:%d-%d", m_termId, m_camID.load(), m_devId);
    closeDecH264(m_handle);
    m_handle = nullptr;
    zlog::Video.info("closedec out. termid:%d, camid:%d-%d", m_termId, m_camID.load(), m_devId);
}

// Each picture is handed out once: false means nothing new since the last call, and out is
// untouched. The copy shares the bytes, and emptying the slot gives up the decoder's share,
// without which the spare could not be written again.
bool KVideoDecoderH264::takeDecodedFrame(VideoFrameData& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_frame.data.isEmpty())
        return false;
    out = m_frame;
    m_frame.data = QByteArray();
    return true;
}

bool KVideoDecoderH264::receive(const QByteArray& packet, bool keyFrame)
{
    switch (m_backlog.offer(keyFrame)) {
    case FrameBacklog::Verdict::Pass:
        break;
    case FrameBacklog::Verdict::Resume:
        zlog::Video.warning(
            "video decoder caught up at a key frame, %llu packets dropped. termid:%d, camid:%d-%d",
            static_cast<unsigned long long>(m_backlog.lastEpisodeDropped()), m_termId, m_camID.load(),
            m_devId);
        break;
    case FrameBacklog::Verdict::DropFirst:
        zlog::Video.warning("video decoder %d packets behind, dropping until the next key frame. termid:%d, "
                            "camid:%d-%d",
                            m_backlog.pending(), m_termId, m_camID.load(), m_devId);
        return false;
    case FrameBacklog::Verdict::Drop:
        return false;
    }
    // Counted before the signal, as the thread may handle the packet and count down before emit
    // returns.
    ++m_unhandled;
    emit s_recvData(packet);
    return true;
}

qint64 KVideoDecoderH264::lastReceiveTime()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastReceiveMs;
}

void KVideoDecoderH264::slot_recvData(QByteArray vdata)
{
    // Counted ahead of every check, so the reported speed includes packets that are dropped below.
    m_stat.addSample(vdata.size());
    // If the codec failed to open, the receive time stands still as well, so the idle check in
    // KVideoDecoders eventually removes this decoder.
    if (!m_handle || vdata.size() <= static_cast<int>(videopacket::kHeaderBytes))
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastReceiveMs = QDateTime::currentMSecsSinceEpoch();
    }
    VideoPacketHeader h;
    videopacket::read(reinterpret_cast<const uint8_t*>(vdata.constData()), static_cast<size_t>(vdata.size()),
                      h);
    if (h.devID != m_devId) {
        zlog::Video.error("can't decod, termid:%d, myCamID:%d, recvCamID:%d", m_termId, m_devId, h.devID);
        return;
    }
    if (m_verbose)
        zlog::Video.detail("decode video termid:%d, camid:%d-%d, sn:%d, crc16:%d, tm:%u, size:%d", m_termId,
                           h.camID, h.devID, h.sn, qChecksum(QByteArrayView(vdata)), h.timeMs,
                           static_cast<int>(vdata.size()));
    // A gap is logged whether or not the packet goes on: a key frame after a loss is taken,
    // and the log still tells of the loss. Number 0 of a key frame is a sender's restart.
    const bool next = h.sn == static_cast<uint16_t>(m_lastSn + 1);
    // The sum is cut to 16 bits: after 65535 the next number is 0 and no gap is logged. After 7, a
    // packet 9 is logged.
    if (!next && !(h.sn == 0 && h.key))
        zlog::Video.warning("video pkg sn err! termid:%d, camid:%d-%d, lastDecSN:%d, recvSN:%d, isI:%d",
                            m_termId, h.camID, h.devID, m_lastSn, h.sn, h.key ? 1 : 0);
    // A refused packet leaves m_lastSn alone, so later ones are still measured against the last
    // packet accepted.
    if (!videopacket::continues(m_lastSn, h))
        return;
    if (h.camID != m_camID) {
        // KVideoDecoders answers this signal by clearing the same camera id in another decoder of
        // the terminal, so that a lookup by id finds one stream.
        int old = m_camID.exchange(h.camID);
        emit s_camIDChanged(m_termId, static_cast<qint8>(m_devId), static_cast<qint8>(old),
                            static_cast<qint8>(h.camID));
    }
    m_definition = h.definition;
    m_crf = h.crf;
    m_lastSn = h.sn;
    // An exception leaving the slot would skip the packet accounting that follows it and escape
    // into the thread's event loop.
    try {
        decodePicture(vdata, h.sn);
    } catch (const std::exception&) {
        zlog::Video.error("decode exception! termid:%d, camid:%d-%d, sn:%d", m_termId, m_camID.load(),
                          m_devId, h.sn);
    }
}

void KVideoDecoderH264::decodePicture(const QByteArray& vdata, uint16_t sn)
{
    int width = 0, height = 0;
    const auto* frame = reinterpret_cast<const uint8_t*>(vdata.constData()) + videopacket::kHeaderBytes;
    int frameBytes = vdata.size() - static_cast<int>(videopacket::kHeaderBytes);
    if (!decodeH264(m_handle, frame, frameBytes, &width, &height)) {
        zlog::Video.warning("decodeH264 failed! termID:%d, camid:%d-%d, sn:%d", m_termId, m_camID.load(),
                            m_devId, sn);
        return;
    }
    // Camera streams are at most full HD; a larger picture is no camera's and would make
    // every consumer allocate for it.
    if (width > kMaxWidth || height > kMaxHeight) {
        zlog::Video.warning("decoded size refused: %dx%d, termID:%d, camid:%d-%d, sn:%d", width, height,
                            m_termId, m_camID.load(), m_devId, sn);
        return;
    }
    // BGRA takes 4 bytes a pixel: 1280x720 needs 3,686,400 bytes when rows have no padding.
    const int pictureBytes = getPicSize(AV_PIX_FMT_BGRA, width, height);
    // A spare nobody else holds any more (isDetached) may be written: that changes no
    // picture that is shown or queued.
    int slot = -1;
    for (int i : {m_newerSpare, 1 - m_newerSpare}) {
        if (m_spares[i].size() == pictureBytes && m_spares[i].isDetached()) {
            slot = i;
            break;
        }
    }
    QByteArray picture;
    if (slot >= 0) {
        // Moved out rather than copied: a second reference would make picture.data() below
        // allocate and copy the old bytes.
        picture = std::exchange(m_spares[slot], QByteArray());
        // The last taker's reads of these bytes come before the writes below.
        std::atomic_thread_fence(std::memory_order_acquire);
    } else {
        // Both are held or of another size: one of another size goes first, else the
        // older one, which is left to its takers.
        slot = m_spares[m_newerSpare].size() != pictureBytes ? m_newerSpare : 1 - m_newerSpare;
        m_spares[slot] = QByteArray();
        picture = QByteArray(pictureBytes, Qt::Uninitialized);
    }
    if (picture.isEmpty() ||
        !getDecodeDat(m_handle, AV_PIX_FMT_BGRA, reinterpret_cast<uint8_t*>(picture.data()))) {
        // An unconverted buffer is no picture: showing it would show stale or random bytes.
        zlog::Video.warning("getRGB dat failed! termID:%d, camid:%d-%d, sn:%d", m_termId, m_camID.load(),
                            m_devId, sn);
        // The memory goes back for the next attempt. m_newerSpare and m_frame keep their values,
        // so the previous picture can still be taken.
        m_spares[slot] = std::move(picture);
        return;
    }
    {
        // The assignment shares the buffer, so the lock is held briefly. A picture nobody has
        // taken is replaced.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frame.format = AV_PIX_FMT_BGRA;
        m_frame.definition = m_definition;
        m_frame.data = picture;
        m_frame.width = width;
        m_frame.height = height;
        m_frame.timeMs = QDateTime::currentMSecsSinceEpoch();
    }
    m_spares[slot] = std::move(picture);
    m_newerSpare = slot;
    // Emitted after the lock is released: a directly connected receiver that calls
    // takeDecodedFrame would otherwise lock the same mutex twice.
    emit s_decoded(m_termId, static_cast<qint8>(m_camID.load()));
    if (++m_decodedCount % 200 == 0)
        zlog::Video.info("decoded %d frames, termID:%d, camid:%d-%d, sn:%d", m_decodedCount, m_termId,
                         m_camID.load(), m_devId, sn);
}

// With an interval of 1000 ms, the first packet at 900 ms or later makes the report. Restarting
// the timer gives it a full second again; at 25 packets a second it doesn't fire.
void KVideoDecoderH264::reportIfDue()
{
    if (!m_reportTimer->isActive() ||
        steadyMs() - m_lastReportMs < m_reportTimer->interval() - kReportEarlyMs)
        return;
    slot_reportSpeed();
    m_reportTimer->start();
}

void KVideoDecoderH264::slot_reportSpeed()
{
    m_lastReportMs = steadyMs();
    m_stat.calc();
    VideoStreamStatic s;
    s.termID = m_termId;
    s.camID = static_cast<qint8>(m_camID.load());
    m_stat.getSpeed(s.pps, s.bps);
    s.crf = static_cast<short>(m_crf);
    emit s_speedStatic(s);
}

// The next accepted packet with a nonzero camera id differs from 0 and so announces its id again.
void KVideoDecoderH264::slot_clearCamID()
{
    m_camID = 0;
}
