#include "meeting/media/KMediaDecoderH264.h"

#include "Tessel.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/FilmPacket.h"
#include "meeting/media/KFLKMediaCallbackImpl.h"

#include <QTimer>
#include <exception>

extern "C" {
#include <libavutil/pixfmt.h>
}

KMediaDecoderH264::KMediaDecoderH264(CAppDataSaveFile* settings)
    : m_reportTimer(new QTimer), m_removeTimer(new QTimer)
{
    qRegisterMetaType<VideoStreamStatic>("VideoStreamStatic");
    CAppDataSaveFile* store = settings ? settings : getAppDataSaveFile();
    m_verbose = store->getInt(AppData::logVideoInfo, 0) != 0;
    m_stat.setWindow(store->getInt(AppData::VStaticDruation, 0));
    m_reportTimer->setInterval(1000);
    m_removeTimer->setInterval(kRemoveAfterMs);
    m_removeTimer->setSingleShot(true);
    m_thread.setObjectName(QStringLiteral("FilmDecoder"));
    moveToThread(&m_thread);
    m_reportTimer->moveToThread(&m_thread);
    m_removeTimer->moveToThread(&m_thread);
    connect(this, &KMediaDecoderH264::s_packet, this, [this](short termID, QByteArray vdata) {
        m_backlog.taken();
        slot_recvData(termID, std::move(vdata));
    });
    connect(m_reportTimer, &QTimer::timeout, this, &KMediaDecoderH264::slot_reportSpeed);
    connect(m_removeTimer, &QTimer::timeout, this, &KMediaDecoderH264::slot_removeFrameData);
    connect(&m_thread, &QThread::started, this, &KMediaDecoderH264::openCodec, Qt::DirectConnection);
    connect(&m_thread, &QThread::finished, this, &KMediaDecoderH264::closeCodec, Qt::DirectConnection);
}

KMediaDecoderH264::~KMediaDecoderH264()
{
    quitAndWait();
    closeCodec();
    delete m_reportTimer;
    delete m_removeTimer;
}

void KMediaDecoderH264::start()
{
    m_thread.start(QThread::HighPriority);
}

bool KMediaDecoderH264::quitAndWait(int timeoutMs)
{
    if (!m_thread.isRunning())
        return true;
    m_thread.quit();
    return timeoutMs < 0 ? m_thread.wait() : m_thread.wait(QDeadlineTimer(timeoutMs));
}

bool KMediaDecoderH264::openCodec()
{
    closeCodec();
    m_handle = openDecH264();
    if (!m_handle) {
        zlog::Media.error("open film decoder failed!");
        return false;
    }
    return true;
}

void KMediaDecoderH264::closeCodec()
{
    if (QThread::currentThread() == &m_thread) {
        m_reportTimer->stop();
        m_removeTimer->stop();
    }
    if (m_handle) {
        closeDecH264(m_handle);
        m_handle = nullptr;
    }
}

void KMediaDecoderH264::setSharer(short termId)
{
    m_sharer.store(termId);
}

bool KMediaDecoderH264::takeFrame(MediaFrame& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_frame.data.isEmpty())
        return false;
    out = m_frame;
    m_frame.data.clear();
    return true;
}

bool KMediaDecoderH264::hasFrame()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_frame.data.isEmpty();
}

void KMediaDecoderH264::receive(short termID, const QByteArray& vdata)
{
    FilmHeader header;
    const bool key =
        header.read(reinterpret_cast<const uint8_t*>(vdata.constData()), size_t(vdata.size())) && header.key;
    switch (m_backlog.offer(key)) {
    case FrameBacklog::Verdict::Pass:
        break;
    case FrameBacklog::Verdict::Resume:
        zlog::Media.warning("film decoder caught up at a key frame, %llu packets dropped. termid:%d",
                            static_cast<unsigned long long>(m_backlog.lastEpisodeDropped()), termID);
        break;
    case FrameBacklog::Verdict::DropFirst:
        zlog::Media.warning("film decoder %d packets behind, dropping until the next key frame. termid:%d",
                            m_backlog.pending(), termID);
        return;
    case FrameBacklog::Verdict::Drop:
        return;
    }
    emit s_packet(termID, vdata);
}

void KMediaDecoderH264::listenTo(KFLKMediaCallbackImpl* receiver)
{
    // The count of packets on their way is kept on the transport's thread, before they queue.
    connect(receiver, &KFLKMediaCallbackImpl::s_recvData, this, &KMediaDecoderH264::receive,
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
}

void KMediaDecoderH264::slot_recvData(short termID, QByteArray vdata)
{
    // Only the sharer's film is shown: anyone else's is refused (once logged per sender),
    // so a member cannot push pictures into everybody's player.
    const short sharer = m_sharer.load();
    if (termID != sharer || sharer == 0) {
        if (m_refusedSenders.insert(termID).second)
            zlog::Media.warning("film from termid:%d refused, sharer:%d", termID, sharer);
        return;
    }
    m_refusedSenders.clear();
    m_senderId = termID;
    m_stat.addSample(vdata.size());
    ++m_samplesSinceReport;
    // Figures are reported while film arrives; an idle meeting is not woken for them.
    if (QThread::currentThread() == &m_thread && !m_reportTimer->isActive())
        m_reportTimer->start();
    if (!m_handle || vdata.size() <= 8)
        return;
    FilmHeader header;
    if (!header.read(reinterpret_cast<const uint8_t*>(vdata.constData()), size_t(vdata.size())))
        return;
    if (m_verbose)
        zlog::Media.detail("decode media termid:%d, sn:%d, isIFram:%d, crf:%d, tm:%d,  size:%d", termID,
                           header.sn, header.key ? 1 : 0, header.crf, int(header.timeMs), int(vdata.size()));
    if (header.sn != 0 && (!m_haveLastSn || header.sn != uint16_t(m_lastSn + 1))) {
        zlog::Media.warning("media pkg sn err! termid:%d, lastDecSN:%d, recvSN:%d, isI:%d", termID,
                            m_haveLastSn ? int(m_lastSn) : -1, header.sn, header.key ? 1 : 0);
        if (!header.key)
            return;
    }
    m_lastCrf = header.crf;
    m_lastSn = header.sn;
    m_haveLastSn = true;
    try {
        decodePacket(termID, vdata, header.sn);
    } catch (const std::exception&) {
        zlog::Media.error("decode exception! termid:%d, sn:%d", termID, header.sn);
    }
}

void KMediaDecoderH264::decodePacket(short termID, const QByteArray& vdata, uint16_t sn)
{
    const auto* data = reinterpret_cast<const uint8_t*>(vdata.constData()) + FilmHeader::kBytes;
    const int size = vdata.size() - FilmHeader::kBytes;
    int width = 0;
    int height = 0;
    if (!decodeH264(m_handle, data, size, &width, &height)) {
        zlog::Media.warning("decodeH264 failed! termID:%d, sn:%d", termID, sn);
        return;
    }
    if (width <= 0 || height <= 0 || width > kMaxWidth || height > kMaxHeight) {
        zlog::Media.warning("film picture %dx%d refused! termID:%d, sn:%d", width, height, termID, sn);
        return;
    }
    const int bytes = getPicSize(AV_PIX_FMT_BGRA, width, height);
    QByteArray picture(bytes, Qt::Uninitialized);
    if (bytes <= 0 || !getDecodeDat(m_handle, AV_PIX_FMT_BGRA, reinterpret_cast<uint8_t*>(picture.data()))) {
        zlog::Media.warning("decodeH264 failed! termID:%d, sn:%d", termID, sn);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frame.format = AV_PIX_FMT_BGRA;
        m_frame.data = picture;
        m_frame.width = uint32_t(width);
        m_frame.height = uint32_t(height);
        m_frame.large = (width > 640 || height > 640) ? 1 : 0;
        m_frame.pts = 0;
    }
    emit s_decoded(m_senderId);
    if (QThread::currentThread() == &m_thread)
        m_removeTimer->start();
    const int count = ++m_decodedCount;
    if (count % 200 == 0)
        zlog::Media.info("decoded %d frames, termID:%d, sn:%d", count, termID, sn);
}

void KMediaDecoderH264::slot_removeFrameData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frame.data.clear();
}

void KMediaDecoderH264::slot_reportSpeed()
{
    m_stat.calc();
    VideoStreamStatic info;
    info.termID = m_senderId;
    m_stat.getSpeed(info.pps, info.bps);
    info.crf = static_cast<short>(m_lastCrf);
    emit s_speedStatic(info);
    // A report of no film at all ends the reports until film comes again.
    if (m_samplesSinceReport == 0 && info.pps == 0 && info.bps == 0 && QThread::currentThread() == &m_thread)
        m_reportTimer->stop();
    m_samplesSinceReport = 0;
}
