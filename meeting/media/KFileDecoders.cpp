#include "meeting/media/KFileDecoders.h"

#include "Tessel.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <exception>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int kOutRate = 16000;
constexpr int kBytesPerMs = kOutRate * 2 / 1000; // 32
// The highest sound rate in use (768 kHz). A file may claim any rate, and the resampler's
// filter grows with the ratio to 16 kHz: a claimed 234,881,058 Hz took its set-up ten
// seconds and a gigabyte before it failed. A higher rate is a resampling error.
constexpr int kMaxInRate = 768000;
constexpr int kAudioAheadBytes = 3200;
constexpr const char* kSoundPicture = ":/Res/bk_sound.png";

int interruptCallback(void* opaque)
{
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

int64_t monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

// Outside any namespace, as the resource initialiser requires.
static bool initMediaResourcesOnce()
{
    Q_INIT_RESOURCE(media_res);
    return true;
}

static void initMediaResources()
{
    static const bool done = initMediaResourcesOnce();
    (void)done;
}

void KFileDecoders::PacketFree::operator()(AVPacket* p) const
{
    av_packet_free(&p);
}

KFileDecoders::KFileDecoders(FileDecoderOptions options)
    : m_options(std::move(options)), m_homeThread(QThread::currentThread()), m_decodeTimer(new QTimer),
      m_showTimer(new QTimer)
{
    initMediaResources();
    qRegisterMetaType<Conference::MEDIA_STATE>("Conference::MEDIA_STATE");
    qRegisterMetaType<MediaMgr::STOP_REASON>("MediaMgr::STOP_REASON");
    m_swr = swr_alloc();
    CAppDataSaveFile* store = m_options.settings ? m_options.settings : getAppDataSaveFile();
    m_verbose = store->getInt(AppData::logVideoInfo, 0) != 0;
    m_decodeTimer->setTimerType(Qt::PreciseTimer);
    m_showTimer->setTimerType(Qt::PreciseTimer);
    m_thread.setObjectName(QStringLiteral("FileDecoder"));
    moveToThread(&m_thread);
    m_decodeTimer->moveToThread(&m_thread);
    m_showTimer->moveToThread(&m_thread);
    connect(m_decodeTimer, &QTimer::timeout, this, &KFileDecoders::slot_decodeMedia);
    connect(m_showTimer, &QTimer::timeout, this, &KFileDecoders::slot_ShowMeidaPic);
    connect(this, &KFileDecoders::s_decodeMedia, this, &KFileDecoders::slot_decodeMedia,
            Qt::QueuedConnection);
    connect(this, &KFileDecoders::s_initMediaFileInfo, this, &KFileDecoders::slot_initMediaFileInfo);
    connect(this, &KFileDecoders::s_pauseMedia, this, &KFileDecoders::slot_pauseMedia);
    connect(this, &KFileDecoders::s_resumMedia, this, &KFileDecoders::slot_resumMedia);
    connect(this, &KFileDecoders::s_stopMedia, this, &KFileDecoders::slot_stopMedia);
    connect(this, &KFileDecoders::s_setPlayPos, this, &KFileDecoders::slot_setPlayPos);
    // Back home when the thread ends, so the owner may delete the object from its thread.
    connect(
        &m_thread, &QThread::finished, this,
        [this] {
            m_decodeTimer->stop();
            m_showTimer->stop();
            m_decodeTimer->moveToThread(m_homeThread);
            m_showTimer->moveToThread(m_homeThread);
            moveToThread(m_homeThread);
        },
        Qt::DirectConnection);
    m_thread.start(QThread::HighestPriority);
}

KFileDecoders::~KFileDecoders()
{
    // Waited for even when it no longer counts as running: a stop ends the thread from
    // inside, and while it finishes its last handler still stops the timers deleted below.
    m_abort.store(true);
    m_thread.quit();
    m_thread.wait();
    if (m_attached && m_options.attachAudio)
        m_options.attachAudio(nullptr);
    m_attached = false;
    releaseFile();
    m_state.store(Conference::MEDIA_IDLE);
    if (m_swr)
        swr_free(&m_swr);
    delete m_decodeTimer;
    delete m_showTimer;
}

int64_t KFileDecoders::wallNow() const
{
    return m_options.wallMs ? m_options.wallMs() : monotonicMs();
}

int64_t KFileDecoders::toMs(int64_t value, int streamIndex) const
{
    if (!m_format || streamIndex < 0 || value == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(value, m_format->streams[streamIndex]->time_base, AVRational{1, 1000});
}

void KFileDecoders::initMediaFileInfo(const QString& file)
{
    emit s_initMediaFileInfo(file);
}

void KFileDecoders::slot_initMediaFileInfo(QString szName)
{
    zlog::Media.info("start media file: %s", szName.toUtf8().constData());
    if (m_state.load() != Conference::MEDIA_IDLE || m_format)
        return;
    if (!openFile(szName))
        return;
    m_path = szName;
    m_clock.store(0);
    m_lastRgbPts.store(0);
    m_lastYuvPts.store(0);
    m_started = false;
    m_state.store(Conference::MEDIA_PLAYING);
    m_packetCount = m_audioPacketCount = m_videoPacketCount = 0;
    m_endOfFile = m_videoDrained = m_audioDrained = false;
    m_videoEndMs = 0;
    if (m_videoIndex >= 0) {
        const AVRational rate = m_format->streams[m_videoIndex]->avg_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            m_frameMs = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));
    }
    m_totalMs = m_format->duration == AV_NOPTS_VALUE ? 0 : m_format->duration / 1000;
    QSize picSize;
    if (m_videoIndex >= 0)
        picSize = QSize(m_videoCodec->width, m_videoCodec->height);
    else
        picSize = QImage(QString::fromLatin1(kSoundPicture)).size();
    emit s_mediaOpened(long(m_totalMs), picSize);
    if (m_videoIndex < 0)
        queueSoundPicture();
    emit s_decodeMedia();
    m_decodeTimer->start(kTickMs);
}

bool KFileDecoders::openFile(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    m_format = avformat_alloc_context();
    if (!m_format) {
        fail(QT_TRANSLATE_NOOP("KFileDecoders", "Open the file failed!"));
        return false;
    }
    m_format->interrupt_callback.callback = &interruptCallback;
    m_format->interrupt_callback.opaque = &m_abort;
    int rslt = avformat_open_input(&m_format, local.constData(), nullptr, nullptr);
    if (rslt < 0) {
        // avformat_open_input frees the context on failure.
        m_format = nullptr;
        zlog::Media.error("Open file failed! (rslt:%d, file:%s)", rslt, local.constData());
        fail(QT_TRANSLATE_NOOP("KFileDecoders", "Open the file failed!"));
        return false;
    }
    rslt = avformat_find_stream_info(m_format, nullptr);
    if (rslt < 0) {
        zlog::Media.error("find stream info failed! (rslt:%d, file:%s)", rslt, local.constData());
        fail(QT_TRANSLATE_NOOP("KFileDecoders", "File format is incorrect!"));
        return false;
    }
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVMediaType type = m_format->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO)
            m_audioIndex = int(i);
        else if (type == AVMEDIA_TYPE_VIDEO)
            m_videoIndex = int(i);
    }
    auto openCodec = [&](int index, AVCodecContext*& ctx, AVFrame*& frame, const char* noDecoder,
                         const char* openFailed, const char* userOpenText) {
        AVStream* stream = m_format->streams[index];
        av_dump_format(m_format, index, local.constData(), 0);
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) {
            zlog::Media.error(noDecoder, int(stream->codecpar->codec_id), local.constData());
            fail(QT_TRANSLATE_NOOP("KFileDecoders", "Unsupported file formats!"));
            return false;
        }
        ctx = avcodec_alloc_context3(codec);
        int r = ctx ? avcodec_parameters_to_context(ctx, stream->codecpar) : AVERROR(ENOMEM);
        if (r >= 0)
            r = avcodec_open2(ctx, codec, nullptr);
        if (r < 0) {
            zlog::Media.error(openFailed, r, local.constData());
            fail(userOpenText);
            return false;
        }
        frame = av_frame_alloc();
        return frame != nullptr;
    };
    if (m_videoIndex >= 0) {
        zlog::Media.info("video stream m_videoindex %d", m_videoIndex);
        AVStream* stream = m_format->streams[m_videoIndex];
        m_cover = (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && stream->attached_pic.size > 0;
        if (!openCodec(m_videoIndex, m_videoCodec, m_videoFrame,
                       "find video decoder failed! (codecid:%d, file:%s)",
                       "open video decoder is failed! (rslt:%d, file:%s)",
                       QT_TRANSLATE_NOOP("KFileDecoders", "Open the video decoder failed!")))
            return false;
        if (m_videoCodec->width <= 0 || m_videoCodec->height <= 0) {
            zlog::Media.error("video size unknown! (file:%s)", local.constData());
            fail(QT_TRANSLATE_NOOP("KFileDecoders", "File format is incorrect!"));
            return false;
        }
    }
    if (m_audioIndex >= 0) {
        zlog::Media.info("audio stream m_audioindex %d", m_audioIndex);
        if (!openCodec(m_audioIndex, m_audioCodec, m_audioFrame,
                       "find audio decoder failed! (codecid:%d, file:%s)",
                       "Open audio decoder is failed! (rslt:%d, file:%s)",
                       QT_TRANSLATE_NOOP("KFileDecoders", "Open the audio decoder failed!")))
            return false;
    }
    return true;
}

void KFileDecoders::fail(const char* userText)
{
    stopDecoderData(MediaMgr::STOP_ERROR, tr(userText));
}

void KFileDecoders::queueSoundPicture()
{
    const QImage image = QImage(QString::fromLatin1(kSoundPicture)).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return;
    const int width = image.width();
    const int height = image.height();
    MediaFrame rgb;
    rgb.format = AV_PIX_FMT_BGRA;
    rgb.data = QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
    rgb.width = uint32_t(width);
    rgb.height = uint32_t(height);
    insertFrame(m_rgbFrames, m_rgbMutex, QueuedFrame{rgb, nullptr});
    MediaFrame yuv = rgb;
    yuv.format = 0;
    yuv.data = QByteArray(getPicSize(0, width, height), Qt::Uninitialized);
    if (fmtCov(AV_PIX_FMT_BGRA, reinterpret_cast<const uint8_t*>(rgb.data.constData()), 0,
               reinterpret_cast<uint8_t*>(yuv.data.data()), width, height, false))
        insertFrame(m_yuvFrames, m_yuvMutex, QueuedFrame{yuv, nullptr});
}

int KFileDecoders::readPkgFromFile(bool video)
{
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return -1;
    const int rslt = av_read_frame(m_format, packet.get());
    if (rslt < 0) {
        m_endOfFile = true;
        return rslt;
    }
    ++m_packetCount;
    int result = 0;
    const int index = packet->stream_index;
    const int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (index == m_audioIndex) {
        ++m_audioPacketCount;
        m_audioPackets.emplace(dts, std::move(packet));
        if (!video)
            result = int(m_audioPackets.size());
    } else if (index == m_videoIndex) {
        ++m_videoPacketCount;
        m_videoPackets.emplace(dts, std::move(packet));
        if (video)
            result = int(m_videoPackets.size());
    }
    if (m_verbose || m_packetCount % 200 == 0)
        zlog::Media.detail("readPkgFromFile infos, audio:%d, video:%d, others:%d", m_audioPacketCount,
                           m_videoPacketCount, m_packetCount - m_audioPacketCount - m_videoPacketCount);
    return result;
}

int KFileDecoders::decodeOnePacket(PacketQueue& queue)
{
    if (queue.empty())
        return 0;
    auto it = queue.begin();
    PacketPtr packet = std::move(it->second);
    queue.erase(it);
    try {
        return packet->stream_index == m_videoIndex ? decodeVideo(packet.get()) : decodeAudio(packet.get());
    } catch (const std::exception&) {
        return -1;
    }
}

int KFileDecoders::decodeVideo(AVPacket* packet)
{
    int rslt = avcodec_send_packet(m_videoCodec, packet);
    if (rslt < 0 && rslt != AVERROR(EAGAIN)) {
        zlog::Media.warning("avcodec_decode_video2=%d", rslt);
        return 0;
    }
    int pictures = 0;
    while ((rslt = avcodec_receive_frame(m_videoCodec, m_videoFrame)) >= 0) {
        const AVFrame* f = m_videoFrame;
        const int64_t stamp = f->pts != AV_NOPTS_VALUE ? f->pts : f->pkt_dts;
        QueuedFrame picture;
        picture.frame.format = 0;
        picture.frame.width = uint32_t((f->width + 3) / 4 * 4);
        picture.frame.height = uint32_t((f->height + 1) / 2 * 2);
        picture.frame.pts = int32_t(toMs(stamp, m_videoIndex));
        const int64_t lasts = f->pkt_duration > 0 ? toMs(f->pkt_duration, m_videoIndex) : 0;
        m_videoEndMs = std::max(m_videoEndMs, int64_t(picture.frame.pts) + (lasts > 0 ? lasts : m_frameMs));
        // The decoder's picture is kept as it is, by reference: the copies for the film
        // encoder and for the own player are made when they take it, only for the pictures
        // taken (the encoder sends 16 a second of a 30 fps file).
        AVFrame* kept = av_frame_alloc();
        if (!kept) {
            av_frame_unref(m_videoFrame);
            continue;
        }
        av_frame_move_ref(kept, m_videoFrame);
        picture.decoded.reset(kept, [](const AVFrame* p) {
            AVFrame* owned = const_cast<AVFrame*>(p);
            av_frame_free(&owned);
        });
        insertFrame(m_yuvFrames, m_yuvMutex, picture);
        insertFrame(m_rgbFrames, m_rgbMutex, picture);
        ++pictures;
    }
    return pictures > 0 ? 1 : 0;
}

int KFileDecoders::decodeAudio(AVPacket* packet)
{
    int rslt = avcodec_send_packet(m_audioCodec, packet);
    if (rslt < 0 && rslt != AVERROR(EAGAIN))
        return 0;
    int stored = 0;
    while (avcodec_receive_frame(m_audioCodec, m_audioFrame) >= 0) {
        AVFrame* f = m_audioFrame;
        const int channels = f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : 1;
        if (f->sample_rate != m_swrInRate || f->format != m_swrInFormat || channels != m_swrInChannels) {
            AVChannelLayout in;
            av_channel_layout_default(&in, channels);
            AVChannelLayout out = AV_CHANNEL_LAYOUT_MONO;
            av_opt_set_chlayout(m_swr, "in_chlayout", &in, 0);
            av_opt_set_sample_fmt(m_swr, "in_sample_fmt", AVSampleFormat(f->format), 0);
            av_opt_set_int(m_swr, "in_sample_rate", f->sample_rate, 0);
            av_opt_set_chlayout(m_swr, "out_chlayout", &out, 0);
            av_opt_set_sample_fmt(m_swr, "out_sample_fmt", AV_SAMPLE_FMT_S16, 0);
            av_opt_set_int(m_swr, "out_sample_rate", kOutRate, 0);
            av_channel_layout_uninit(&in);
            if (f->sample_rate > kMaxInRate || swr_init(m_swr) < 0) {
                zlog::Media.warning("audio resample failed! rslt:%d", -1);
                av_frame_unref(f);
                return -1;
            }
            m_swrInRate = f->sample_rate;
            m_swrInFormat = f->format;
            m_swrInChannels = channels;
        }
        const int outSamples = int(av_rescale_rnd(swr_get_delay(m_swr, f->sample_rate) + f->nb_samples,
                                                  kOutRate, f->sample_rate, AV_ROUND_UP));
        m_resampled.resize(outSamples * 2);
        auto* outPtr = reinterpret_cast<uint8_t*>(m_resampled.data());
        const int converted = swr_convert(m_swr, &outPtr, outSamples,
                                          const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        const int64_t pts =
            toMs(f->pts != AV_NOPTS_VALUE ? f->pts : (packet ? packet->pts : f->pkt_dts), m_audioIndex);
        av_frame_unref(f);
        if (converted <= 0) {
            zlog::Media.warning("audio resample failed! rslt:%d", converted);
            if (converted < 0)
                return converted;
            continue;
        }
        std::lock_guard<std::mutex> lock(m_audioMutex);
        m_audioBlocks.emplace(pts, m_resampled.left(converted * 2));
        m_audioBytes += converted * 2;
        ++stored;
    }
    return stored > 0 ? std::max(1, packet ? packet->size : 0) : 0;
}

int KFileDecoders::fillAudio(int ms)
{
    int queued;
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        queued = m_audioBytes;
    }
    if (queued / kBytesPerMs >= ms)
        return ms;
    int decodedBytes = 0;
    while (queued + decodedBytes < kAudioAheadBytes) {
        while (m_audioPackets.empty() && !m_endOfFile)
            readPkgFromFile(false);
        if (m_audioPackets.empty()) {
            // The end of the file: the decoder gives up what it still holds, once, and
            // the playback ends when the voice engine has taken the last of the sound.
            if (!m_audioDrained) {
                m_audioDrained = true;
                if (decodeAudio(nullptr) < 0) {
                    stopDecoderData(MediaMgr::STOP_ERROR,
                                    tr("An exception is encountered when decoding files!"));
                    return -2;
                }
            }
            std::lock_guard<std::mutex> lock(m_audioMutex);
            return m_audioBlocks.empty() ? -1 : ms;
        }
        const int rslt = decodeOnePacket(m_audioPackets);
        if (rslt < 0) {
            stopDecoderData(MediaMgr::STOP_ERROR, tr("An exception is encountered when decoding files!"));
            return -2;
        }
        decodedBytes += rslt;
    }
    return ms;
}

int KFileDecoders::fillVideo(int packets, int pictures)
{
    // Pictures the clock has passed count once: the queues drain even when nobody takes
    // pictures (no player), so decoding keeps up with the clock and reaches the end.
    size_t rgbCount;
    {
        std::lock_guard<std::mutex> lock(m_rgbMutex);
        rgbCount = pruneDue(m_rgbFrames);
    }
    {
        std::lock_guard<std::mutex> lock(m_yuvMutex);
        pruneDue(m_yuvFrames);
    }
    if (int(rgbCount) >= pictures && (int(m_videoPackets.size()) >= packets || m_endOfFile))
        return pictures;
    int counted = int(rgbCount);
    while (counted < pictures) {
        const size_t want = m_cover ? 1 : size_t(packets);
        while (m_videoPackets.size() < want && !m_endOfFile)
            readPkgFromFile(true);
        if (m_videoPackets.empty()) {
            // The end of the file: the decoder gives up the pictures it still holds, once,
            // and the playback ends when the clock has passed the last of them.
            if (m_cover)
                return -1;
            if (!m_videoDrained) {
                m_videoDrained = true;
                counted += decodeVideo(nullptr);
                continue;
            }
            // A picture stamped far past the file's own length (a damaged file) does not
            // hold the playback open: it ends at that length at the latest.
            const int64_t end = m_totalMs > 0 ? std::min(m_videoEndMs, m_totalMs + m_frameMs) : m_videoEndMs;
            return m_clock.load() >= end ? -1 : pictures;
        }
        const int rslt = decodeOnePacket(m_videoPackets);
        if (rslt < 0) {
            stopDecoderData(MediaMgr::STOP_ERROR, tr("An exception is encountered when decoding files!"));
            return -2;
        }
        counted += rslt;
    }
    return pictures;
}

void KFileDecoders::insertFrame(FrameQueue& queue, std::mutex& mutex, const QueuedFrame& frame)
{
    std::lock_guard<std::mutex> lock(mutex);
    queue[frame.frame.pts] = frame;
    pruneDue(queue);
}

size_t KFileDecoders::pruneDue(FrameQueue& queue)
{
    // Only the newest picture that is already due stays: late ones are dropped, not shown.
    const int64_t clock = m_clock.load();
    auto lastDue = queue.upper_bound(clock);
    if (lastDue != queue.begin()) {
        --lastDue;
        queue.erase(queue.begin(), lastDue);
    }
    return queue.size();
}

bool KFileDecoders::takeFrame(FrameQueue& queue, std::mutex& mutex, QueuedFrame& out,
                              std::atomic<int64_t>& lastPts, const char* name)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (m_state.load() != Conference::MEDIA_PLAYING)
        return false;
    const int64_t clock = m_clock.load();
    auto due = queue.upper_bound(clock);
    if (due == queue.begin())
        return false;
    --due;
    queue.erase(queue.begin(), due);
    out = due->second;
    lastPts.store(due->first);
    if (m_verbose)
        zlog::Media.detail("%s, pts:%d, bufSize:%d", name, int(due->first), int(queue.size()));
    out.frame.pts = int32_t(clock);
    return true;
}

bool KFileDecoders::getRGBFrame(MediaFrame& out)
{
    QueuedFrame taken;
    if (!takeFrame(m_rgbFrames, m_rgbMutex, taken, m_lastRgbPts, "getRGBFrame"))
        return false;
    out = taken.frame;
    const int width = int(out.width), height = int(out.height);
    if (taken.decoded && taken.decoded->width == width && taken.decoded->height == height) {
        // Straight from the decoded picture into 32 bits.
        out.format = AV_PIX_FMT_BGRA;
        out.data = QByteArray(getPicSize(AV_PIX_FMT_BGRA, width, height), Qt::Uninitialized);
        return !out.data.isEmpty() && getDat(taken.decoded.get(), AV_PIX_FMT_BGRA,
                                             reinterpret_cast<uint8_t*>(out.data.data()), width, height);
    }
    if (taken.decoded && !yuvOf(taken, out))
        return false;
    if (out.format == AV_PIX_FMT_BGRA)
        return true;
    QByteArray rgb(getPicSize(AV_PIX_FMT_BGRA, width, height), Qt::Uninitialized);
    if (rgb.isEmpty() ||
        !fmtCov(out.format, reinterpret_cast<const uint8_t*>(out.data.constData()), AV_PIX_FMT_BGRA,
                reinterpret_cast<uint8_t*>(rgb.data()), width, height, false))
        return false;
    out.format = AV_PIX_FMT_BGRA;
    out.data = rgb;
    return true;
}

bool KFileDecoders::getYUVFrame(MediaFrame& out)
{
    return takeYuv(out, nullptr);
}

bool KFileDecoders::getYUVPicture(MediaFrame& out, std::shared_ptr<const AVFrame>& decoded)
{
    return takeYuv(out, &decoded);
}

bool KFileDecoders::takeYuv(MediaFrame& out, std::shared_ptr<const AVFrame>* byReference)
{
    QueuedFrame taken;
    if (!takeFrame(m_yuvFrames, m_yuvMutex, taken, m_lastYuvPts, "getYUVFrame"))
        return false;
    if (byReference)
        byReference->reset();
    out = taken.frame;
    const AVFrame* f = taken.decoded.get();
    if (!f)
        return true;
    if (byReference && f->format == AV_PIX_FMT_YUV420P && f->width == int(out.width) &&
        f->height == int(out.height)) {
        out.format = 0;
        *byReference = std::move(taken.decoded);
        return true;
    }
    return yuvOf(taken, out);
}

bool KFileDecoders::yuvOf(const QueuedFrame& taken, MediaFrame& out)
{
    // The encoder's format, at the queued size (width a multiple of 4, height of 2).
    const int width = int(out.width), height = int(out.height);
    out.format = 0;
    out.data = QByteArray(getPicSize(0, width, height), Qt::Uninitialized);
    if (out.data.isEmpty() ||
        !getDat(taken.decoded.get(), 0, reinterpret_cast<uint8_t*>(out.data.data()), width, height)) {
        out.data.clear();
        return false;
    }
    return true;
}

int KFileDecoders::GetAudioData(char* buf, int len)
{
    std::lock_guard<std::mutex> lock(m_audioMutex);
    if (m_state.load() == Conference::MEDIA_IDLE || !buf || len <= 0)
        return 0;
    int copied = 0;
    while (copied < len) {
        if (m_state.load() != Conference::MEDIA_PLAYING || m_audioBlocks.empty())
            break;
        auto it = m_audioBlocks.begin();
        m_clock.store(it->first);
        QByteArray& block = it->second;
        const int n = std::min(int(block.size()), len - copied);
        std::memcpy(buf + copied, block.constData(), size_t(n));
        copied += n;
        m_audioBytes -= n;
        if (n >= block.size()) {
            m_audioBlocks.erase(it);
        } else {
            block.remove(0, n);
            // The rest of the block starts later by what was taken.
            QByteArray rest = block;
            const int64_t pts = it->first + n / kBytesPerMs;
            m_audioBlocks.erase(it);
            m_audioBlocks.emplace_hint(m_audioBlocks.begin(), pts, rest);
        }
    }
    if (m_verbose)
        zlog::Media.detail("GetAudioData=%d, pts:%d, bufSize:%d", copied, int(m_clock.load()),
                           int(m_audioBlocks.size()));
    return copied;
}

void KFileDecoders::slot_decodeMedia()
{
    if (m_state.load() != Conference::MEDIA_PLAYING)
        return;
    int v = 0;
    int a = 0;
    if (m_videoIndex >= 0) {
        v = fillVideo(5, m_cover ? 1 : 2);
        if (v < -1)
            return;
    }
    if (m_audioIndex >= 0) {
        a = fillAudio(60);
        if (a < -1)
            return;
    }
    if (!m_started && v >= 0 && a >= 0) {
        m_started = true;
        if (m_audioIndex >= 0 && m_options.attachAudio) {
            m_options.attachAudio(this);
            m_attached = true;
        }
        // The decode timer restarts with the show timer: both come due together, so the
        // thread wakes once a tick for both, not twice.
        m_showTimer->start(kTickMs);
        m_decodeTimer->start(kTickMs);
        m_lastTick = wallNow();
    } else if ((m_audioIndex < 0 && v < 0) || a < 0) {
        stopDecoderData(MediaMgr::STOP_FINISHED, QStringLiteral("MEDIA_FINI"));
    }
}

void KFileDecoders::slot_ShowMeidaPic()
{
    if (m_clock.load() < m_lastRgbPts.load())
        return;
    if (m_videoIndex >= 0 && m_audioIndex < 0) {
        const int64_t now = wallNow();
        m_clock.store(m_clock.load() + std::max<int64_t>(0, now - m_lastTick));
        m_lastTick = now;
    }
    emit s_meidaPicReady();
}

void KFileDecoders::slot_pauseMedia()
{
    if (m_state.load() == Conference::MEDIA_IDLE)
        return;
    zlog::Media.info("media play paused!");
    m_state.store(Conference::MEDIA_PAUSED);
}

void KFileDecoders::slot_resumMedia()
{
    if (m_state.load() == Conference::MEDIA_PAUSED) {
        m_state.store(Conference::MEDIA_PLAYING);
        zlog::Media.info("media play resumed!");
    } else {
        zlog::Media.warning("media resum failed! curstate:%d", m_state.load());
    }
}

void KFileDecoders::slot_setPlayPos(int seconds)
{
    if (!m_format)
        return;
    m_lastRgbPts.store(0);
    m_lastYuvPts.store(0);
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        m_audioBlocks.clear();
        m_audioBytes = 0;
    }
    // A sound picture or a cover stays for the whole playback.
    if (m_videoIndex >= 0 && !m_cover) {
        std::lock_guard<std::mutex> rgb(m_rgbMutex);
        m_rgbFrames.clear();
        std::lock_guard<std::mutex> yuv(m_yuvMutex);
        m_yuvFrames.clear();
    }
    m_videoPackets.clear();
    m_audioPackets.clear();
    m_endOfFile = m_videoDrained = m_audioDrained = false;
    m_videoEndMs = 0;
    if (m_videoCodec)
        avcodec_flush_buffers(m_videoCodec);
    if (m_audioCodec)
        avcodec_flush_buffers(m_audioCodec);
    const int64_t targetMs = int64_t(std::max(0, seconds)) * 1000;
    const int index = (m_videoIndex < 0 || m_cover) ? m_audioIndex : m_videoIndex;
    if (index < 0)
        return;
    const int64_t target = av_rescale_q(targetMs, AVRational{1, 1000}, m_format->streams[index]->time_base);
    // The target is a time stamp: AVSEEK_FLAG_FRAME would declare it a frame number, and
    // where a demuxer ignores that flag the seek lands on the first key frame at or after
    // the target, so the film would resume past the chosen time and skip what lies between
    // (without sound, no picture at all until the clock reached that key frame). Seeking
    // backward starts decoding at the key frame at or before the target: without sound the
    // clock is the target and the pictures before it are passed over, so the film resumes
    // at the chosen time; with sound it resumes at that key frame, never after the target.
    const int rslt = av_seek_frame(m_format, index, target, AVSEEK_FLAG_BACKWARD);
    if (rslt < 0)
        zlog::Media.detail(index == m_audioIndex ? "av_seek_frame m_audioindex failed! %d"
                                                 : "av_seek_frame m_videoindex failed! %d",
                           rslt);
    if (index == m_videoIndex && m_audioIndex < 0) {
        m_clock.store(targetMs);
        m_lastTick = wallNow();
    }
}

void KFileDecoders::slot_stopMedia()
{
    if (m_state.load() == Conference::MEDIA_IDLE && !m_format) {
        // Nothing opened (or already stopped): the thread still has to end.
        m_thread.quit();
        return;
    }
    zlog::Media.info("media play stop!");
    stopDecoderData(MediaMgr::STOP_NORMAL, QStringLiteral("MEDIA_STOP"));
}

void KFileDecoders::releaseFile()
{
    if (m_videoFrame)
        av_frame_free(&m_videoFrame);
    if (m_audioFrame)
        av_frame_free(&m_audioFrame);
    if (m_videoCodec)
        avcodec_free_context(&m_videoCodec);
    if (m_audioCodec)
        avcodec_free_context(&m_audioCodec);
    if (m_format)
        avformat_close_input(&m_format);
    m_videoPackets.clear();
    m_audioPackets.clear();
    {
        std::lock_guard<std::mutex> lock(m_audioMutex);
        m_audioBlocks.clear();
        m_audioBytes = 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_rgbMutex);
        m_rgbFrames.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_yuvMutex);
        m_yuvFrames.clear();
    }
}

void KFileDecoders::stopDecoderData(MediaMgr::STOP_REASON reason, const QString& desc)
{
    zlog::Media.info("stopDecoderData(%d, %s)...", int(reason), desc.toUtf8().constData());
    m_decodeTimer->stop();
    m_showTimer->stop();
    if (m_attached && m_options.attachAudio)
        m_options.attachAudio(nullptr);
    m_attached = false;
    releaseFile();
    m_state.store(Conference::MEDIA_IDLE);
    emit s_mediaClosed(reason, desc);
    m_thread.quit();
    zlog::Media.info("stopDecoderData...finished!");
}
