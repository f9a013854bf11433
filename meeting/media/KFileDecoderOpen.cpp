// The file decoder's opening and closing of a file and its demuxing into packet queues.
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

constexpr const char* kSoundPicture = ":/Res/bk_sound.png";

// FFmpeg polls this during blocking calls and gives up once it returns 1. The destructor sets
// m_abort before waiting for the thread, so a stalled read does not hold up the deletion.
int interruptCallback(void* opaque)
{
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

} // namespace

// Only emits: called from another thread, the slot is queued to the decoder's thread and this
// returns before the file is opened.
void KFileDecoders::initMediaFileInfo(const QString& file)
{
    emit s_initMediaFileInfo(file);
}

void KFileDecoders::slot_initMediaFileInfo(QString szName)
{
    zlog::Media.info("start media file: %s", szName.toUtf8().constData());
    // A request while a file is open is dropped without a signal; the running playback is not
    // replaced.
    if (m_state.load() != Conference::MEDIA_IDLE || m_format)
        return;
    if (!openFile(szName))
        return;
    m_path = szName;
    m_clock.store(0);
    m_lastRgbPts.store(0);
    m_lastYuvPts.store(0);
    m_started = false;
    // Set before s_decodeMedia goes out, because slot_decodeMedia does nothing in any other state.
    m_state.store(Conference::MEDIA_PLAYING);
    m_packetCount = m_audioPacketCount = m_videoPacketCount = 0;
    m_endOfFile = m_videoDrained = m_audioDrained = false;
    m_videoEndMs = 0;
    if (m_videoIndex >= 0) {
        const AVRational rate = m_format->streams[m_videoIndex]->avg_frame_rate;
        // How long a picture lasts when it carries no duration: 25/1 gives 40 ms, 30000/1001 gives
        // 33. An unknown rate such as 0/0 leaves m_frameMs as it was.
        if (rate.num > 0 && rate.den > 0)
            m_frameMs = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));
    }
    // FFmpeg gives the length in microseconds: 12345678 becomes 12345 ms. An unknown length
    // becomes 0, which fillVideo takes as no upper limit on the end.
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
    // Has to be in place before avformat_open_input, which may already block on the file; hence
    // the context allocated beforehand.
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
        // Here the context still exists after the failure; fail closes it through releaseFile.
        fail(QT_TRANSLATE_NOOP("KFileDecoders", "File format is incorrect!"));
        return false;
    }
    // The last stream of a type wins: with video 0, audio 1 and audio 2, m_audioIndex ends as 2.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVMediaType type = m_format->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO)
            m_audioIndex = int(i);
        else if (type == AVMEDIA_TYPE_VIDEO)
            m_videoIndex = int(i);
    }
    // The context and frame are references to members, so releaseFile frees whatever was allocated
    // before a failing step. The first log text is given the codec id, the second the FFmpeg error
    // code.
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
        // A failed allocation is turned into an error code so that the one branch below reports it
        // too.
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
        // A cover is a single attached picture, not a film: fillVideo then asks for one packet
        // only, and seeking follows the sound instead.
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

// Gives a file without video one picture in both queues. One insertion is enough, since pruneDue
// and takeFrame erase only pictures older than the newest due one, so a lone picture stays.
void KFileDecoders::queueSoundPicture()
{
    // ARGB32 lies in memory as B, G, R, A on little-endian machines, matching AV_PIX_FMT_BGRA. At
    // four bytes a pixel the rows have no padding, and fmtCov is given no stride.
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
    // If the conversion fails, only the YUV queue goes without; the RGB picture is already queued.
    if (fmtCov(AV_PIX_FMT_BGRA, reinterpret_cast<const uint8_t*>(rgb.data.constData()), 0,
               reinterpret_cast<uint8_t*>(yuv.data.data()), width, height, false))
        insertFrame(m_yuvFrames, m_yuvMutex, QueuedFrame{yuv, nullptr});
}

// Reads one packet of whichever stream comes next and queues it. The result is the length of the
// queue asked for, or 0 if the packet belonged elsewhere: with video true, an audio packet is kept
// but returns 0.
int KFileDecoders::readPkgFromFile(bool video)
{
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return -1;
    const int rslt = av_read_frame(m_format, packet.get());
    if (rslt < 0) {
        // A read error counts as the end too, so fillVideo stops reading and plays out what it
        // has.
        m_endOfFile = true;
        return rslt;
    }
    ++m_packetCount;
    int result = 0;
    // Index and time stamp are copied out first, because the packet is moved into a queue below.
    const int index = packet->stream_index;
    // Decoders need packets in decoding order, which differs from display order when pictures
    // refer to later ones; pts serves only where dts is absent.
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

// Returns 0 for an empty queue, -1 after an exception, otherwise the decoder's result. The packet
// leaves the queue before decoding, so one that throws is not tried again.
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

// May run twice, from stopDecoderData and then the destructor: FFmpeg's free functions reset the
// pointers, so the second pass finds nothing to free.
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
        // Blocks and pictures are cleared under their own mutexes, as takeFrame may be reading
        // pictures on another thread. The byte count is reset under the same lock to keep matching
        // the blocks.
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
