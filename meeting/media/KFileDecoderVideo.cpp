// The file decoder's pictures: decoding, the queues of decoded pictures and the RGB and
// YUV pictures the local view and the film encoder take.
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
