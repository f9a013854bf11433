// The MJPEG and H.264 coders over libavcodec.
#include "PixelOps.h"
#include "Tessel.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace tessel {
namespace {

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
struct BufferDeleter {
    void operator()(AVBufferRef* b) const { av_buffer_unref(&b); }
};
struct PoolDeleter {
    void operator()(AVBufferPool* p) const { av_buffer_pool_uninit(&p); }
};
using BufferPtr = std::unique_ptr<AVBufferRef, BufferDeleter>;
using PoolPtr = std::unique_ptr<AVBufferPool, PoolDeleter>;

// A decoder of outside bytes: one thread, no frame delay, and pictures no larger than
// this library handles.
CodecPtr openDecoder(AVCodecID id)
{
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec)
        return nullptr;
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return nullptr;
    ctx->thread_count = 1;
    ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    ctx->max_pixels = kMaxPixels;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return nullptr;
    return ctx;
}

// Sends one packet and takes the newest picture it completes into `frame`; `spare` is
// the frame each picture is received into. A packet's buffer is written again for the
// next packet once the decoder has let go of it (a stream's packets come one after
// another, and a new buffer a packet cost a trip through the shared heap's lock), and
// the spare frame is kept likewise.
bool decodeOne(AVCodecContext* ctx, AVPacket* pkt, AVFrame* frame, AVFrame* spare, const uint8_t* data,
               int size)
{
    if (!data || size <= 0 || !spare)
        return false;
    // The decoder reads up to AV_INPUT_BUFFER_PADDING_SIZE bytes past the end, which must be 0.
    const size_t padded = static_cast<size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE;
    AVBufferRef* kept = pkt->buf;
    if (kept && av_buffer_is_writable(kept) && kept->size >= padded) {
        pkt->buf = nullptr;
        av_packet_unref(pkt); // the last packet's fields and side data, not its buffer
        pkt->buf = kept;
        pkt->data = kept->data;
        pkt->size = size;
        std::memset(pkt->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    } else {
        av_packet_unref(pkt);
        if (av_new_packet(pkt, size) < 0)
            return false;
    }
    std::memcpy(pkt->data, data, static_cast<size_t>(size));
    if (avcodec_send_packet(ctx, pkt) < 0)
        return false;
    bool got = false;
    while (avcodec_receive_frame(ctx, spare) == 0) {
        av_frame_unref(frame);
        av_frame_move_ref(frame, spare);
        got = true;
    }
    return got && frame->width > 0 && frame->height > 0 && validSize(frame->width, frame->height);
}

Planes framePlanes(const AVFrame* f)
{
    Planes p;
    for (int i = 0; i < 4; ++i) {
        p.data[i] = f->data[i];
        p.linesize[i] = f->linesize[i];
    }
    return p;
}

struct MjpegDecoder {
    CodecPtr ctx;
    PacketPtr pkt{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};
    FramePtr spare{av_frame_alloc()};
    std::vector<uint8_t> picture;
};

struct H264Decoder {
    CodecPtr ctx;
    PacketPtr pkt{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};
    FramePtr spare{av_frame_alloc()};
    bool ready = false;
};

struct H264Encoder {
    CodecPtr ctx;
    FramePtr frame{av_frame_alloc()};
    PacketPtr pkt{av_packet_alloc()};
    // Input pictures in reference-counted buffers, which libavcodec takes without a copy;
    // a buffer returns to the pool once the codec has read it.
    PoolPtr pool;
    // The picture handed out by encoderPictureH264, not yet encoded.
    BufferPtr next;
    int64_t pts = 0;
    bool flushing = false;

    BufferPtr picture()
    {
        const int bytes = getPicSize(AV_PIX_FMT_YUV420P, ctx->width, ctx->height);
        if (!pool)
            pool.reset(
                av_buffer_pool_init(static_cast<size_t>(bytes) + AV_INPUT_BUFFER_PADDING_SIZE, nullptr));
        return BufferPtr(pool ? av_buffer_pool_get(pool.get()) : nullptr);
    }
};

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing builds only. Under the address sanitizer a new H.264 decoder costs 10-20 ms (its
// context is one large zeroed block, mapped afresh every time), which held the harnesses that
// open one per input to a few dozen inputs a second. A closed decoder is kept, flushed, and
// handed to a later opening instead; it still holds the parameter sets it has seen.
std::mutex& parkedH264Lock()
{
    static std::mutex lock;
    return lock;
}

// A few, for the receivers that keep a decoder per sender. A plain array: no destructor at exit
// drops them before the leak check.
constexpr size_t kParked = 8;
H264Decoder* parkedH264[kParked];
size_t parkedH264Count = 0;

bool parkH264(H264Decoder* d)
{
    if (!d || !d->ctx)
        return false;
    std::lock_guard<std::mutex> hold(parkedH264Lock());
    if (parkedH264Count >= kParked)
        return false;
    avcodec_flush_buffers(d->ctx.get());
    av_frame_unref(d->frame.get());
    av_packet_unref(d->pkt.get());
    d->ready = false;
    parkedH264[parkedH264Count++] = d;
    return true;
}

H264Decoder* takeParkedH264()
{
    std::lock_guard<std::mutex> hold(parkedH264Lock());
    return parkedH264Count ? parkedH264[--parkedH264Count] : nullptr;
}
#endif

void setVbv(AVCodecContext* ctx, int bitrate)
{
    ctx->rc_max_rate = bitrate > 0 ? bitrate : 0;
    ctx->rc_buffer_size = bitrate > 0 ? bitrate : 0;
}

} // namespace
} // namespace tessel

using namespace tessel;

extern "C" {

void* openDecMjpg()
{
    auto d = std::make_unique<MjpegDecoder>();
    d->ctx = openDecoder(AV_CODEC_ID_MJPEG);
    if (!d->ctx || !d->pkt || !d->frame || !d->spare)
        return nullptr;
    return d.release();
}

void closeDecMjpg(void* handle)
{
    delete static_cast<MjpegDecoder*>(handle);
}

const uint8_t* decodeMjpg(void* handle, int inFormat, const uint8_t* data, int size, int* length, int* width,
                          int* height, int* outFormat)
{
    (void)inFormat;
    if (length)
        *length = 0;
    auto* d = static_cast<MjpegDecoder*>(handle);
    if (!d || !length || !width || !height || !outFormat)
        return nullptr;
    if (!decodeOne(d->ctx.get(), d->pkt.get(), d->frame.get(), d->spare.get(), data, size))
        return nullptr;
    AVFrame* f = d->frame.get();
    auto fmt = static_cast<AVPixelFormat>(f->format);
    int n = av_image_get_buffer_size(fmt, f->width, f->height, 1);
    if (n <= 0)
        return nullptr;
    d->picture.resize(static_cast<size_t>(n));
    if (av_image_copy_to_buffer(d->picture.data(), n, f->data, f->linesize, fmt, f->width, f->height, 1) < 0)
        return nullptr;
    *length = n;
    *width = f->width;
    *height = f->height;
    *outFormat = fmt;
    return d->picture.data();
}

void* openEncH264(int width, int height, int threads, float crf, int bitrate, int fps, int keyIntMax,
                  const char* preset, const char* tune, const char* profile)
{
    if (width <= 0 || height <= 0 || (width | height) & 1 || !validSize(width, height) || fps <= 0)
        return nullptr;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return nullptr;
    auto e = std::make_unique<H264Encoder>();
    e->ctx.reset(avcodec_alloc_context3(codec));
    if (!e->ctx || !e->frame || !e->pkt)
        return nullptr;
    AVCodecContext* c = e->ctx.get();
    c->width = width;
    c->height = height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, fps};
    c->framerate = AVRational{fps, 1};
    c->gop_size = keyIntMax > 0 ? keyIntMax : 250;
    c->max_b_frames = 0;
    c->thread_count = threads > 0 ? threads : 1;
    setVbv(c, bitrate);
    if (preset && *preset)
        av_opt_set(c->priv_data, "preset", preset, 0);
    if (tune && *tune)
        av_opt_set(c->priv_data, "tune", tune, 0);
    if (profile && *profile)
        av_opt_set(c->priv_data, "profile", profile, 0);
    av_opt_set_double(c->priv_data, "crf", crf, 0);
    // A demanded key frame is an IDR frame, so a receiver can start from it.
    av_opt_set_int(c->priv_data, "forced-idr", 1, 0);
    if (avcodec_open2(c, codec, nullptr) < 0)
        return nullptr;
    e->frame->format = AV_PIX_FMT_YUV420P;
    e->frame->width = width;
    e->frame->height = height;
    return e.release();
}

bool reconfigEncH264(void* handle, int width, int height, int threads, float crf, int bitrate, int fps,
                     int keyIntMax, const char* preset, const char* tune, const char* profile)
{
    (void)threads;
    (void)keyIntMax;
    (void)preset;
    (void)tune;
    (void)profile;
    auto* e = static_cast<H264Encoder*>(handle);
    if (!e || e->flushing)
        return false;
    AVCodecContext* c = e->ctx.get();
    if (c->width != width || c->height != height || c->time_base.den != fps)
        return false;
    // The libx264 wrapper compares its "crf" option and the VBV figures with the running
    // encoder's before each frame and reconfigures it in place.
    if (av_opt_set_double(c->priv_data, "crf", crf, 0) < 0)
        return false;
    setVbv(c, bitrate);
    return true;
}

uint8_t* encoderPictureH264(void* handle)
{
    auto* e = static_cast<H264Encoder*>(handle);
    if (!e || e->flushing)
        return nullptr;
    if (!e->next)
        e->next = e->picture();
    return e->next ? e->next->data : nullptr;
}

} // extern "C"

namespace {

// Sends the encoder's frame (its planes set, their buffers referenced) with the demanded
// type and copies the packet that comes back into out.
int sendEncoderFrame(H264Encoder* e, int* frameType, uint8_t* out, int capacity)
{
    AVCodecContext* c = e->ctx.get();
    AVFrame* f = e->frame.get();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = c->width;
    f->height = c->height;
    f->pts = e->pts++;
    f->pict_type = *frameType == 1 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    f->key_frame = *frameType == 1;
    int rc = avcodec_send_frame(c, f);
    av_frame_unref(f);
    if (rc < 0)
        return -1;
    AVPacket* pkt = e->pkt.get();
    rc = avcodec_receive_packet(c, pkt);
    if (rc == AVERROR(EAGAIN))
        return 0;
    if (rc < 0)
        return -1;
    int n = pkt->size;
    bool key = pkt->flags & AV_PKT_FLAG_KEY;
    if (n > capacity) {
        av_packet_unref(pkt);
        return -2;
    }
    std::memcpy(out, pkt->data, static_cast<size_t>(n));
    av_packet_unref(pkt);
    *frameType = key ? 1 : 0;
    return n;
}

} // namespace

extern "C" {

int encodeH264(void* handle, int format, const uint8_t* src, int width, int height, int* frameType,
               uint8_t* out, int capacity)
{
    auto* e = static_cast<H264Encoder*>(handle);
    if (!e || !src || !out || !frameType || e->flushing)
        return -1;
    AVCodecContext* c = e->ctx.get();
    if (width != c->width || height != c->height)
        return -1;
    BufferPtr buffer;
    if (e->next && src == e->next->data && format == AV_PIX_FMT_YUV420P) {
        // Filled in place by the caller: no copy.
        buffer = std::move(e->next);
    } else if (format == AV_PIX_FMT_YUV420P) {
        // Read where it is: libx264 copies the picture into a frame of its own within
        // this call, after which libavcodec lets the reference go.
        buffer.reset(av_buffer_create(
            const_cast<uint8_t*>(src), static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, width, height)),
            [](void*, uint8_t*) {}, nullptr, AV_BUFFER_FLAG_READONLY));
        if (!buffer)
            return -1;
    } else {
        buffer = e->picture();
        if (!buffer || !fmtCov(format, src, AV_PIX_FMT_YUV420P, buffer->data, width, height, false))
            return -1;
    }
    AVFrame* f = e->frame.get();
    Planes p;
    if (!fillPlanes(p, AV_PIX_FMT_YUV420P, buffer->data, width, height))
        return -1;
    for (int i = 0; i < 3; ++i) {
        f->data[i] = p.data[i];
        f->linesize[i] = p.linesize[i];
    }
    f->buf[0] = buffer.release();
    return sendEncoderFrame(e, frameType, out, capacity);
}

int encodeFrameH264(void* handle, const void* avFrame, int* frameType, uint8_t* out, int capacity)
{
    auto* e = static_cast<H264Encoder*>(handle);
    const auto* src = static_cast<const AVFrame*>(avFrame);
    if (!e || !src || !out || !frameType || e->flushing)
        return -1;
    AVCodecContext* c = e->ctx.get();
    if (src->format != AV_PIX_FMT_YUV420P || src->width != c->width || src->height != c->height ||
        !src->data[0] || !src->data[1] || !src->data[2])
        return -1;
    // Only the planes and their buffers: the decoder's other properties (times, colour
    // description) stay out of the film.
    AVFrame* f = e->frame.get();
    for (int i = 0; i < 3; ++i) {
        f->data[i] = src->data[i];
        f->linesize[i] = src->linesize[i];
    }
    for (int i = 0; i < AV_NUM_DATA_POINTERS && src->buf[i]; ++i) {
        f->buf[i] = av_buffer_ref(src->buf[i]);
        if (!f->buf[i]) {
            av_frame_unref(f);
            return -1;
        }
    }
    return sendEncoderFrame(e, frameType, out, capacity);
}

int encodeFlushH264(void* handle, int* done, int* size)
{
    auto* e = static_cast<H264Encoder*>(handle);
    int dummyDone = 0, dummySize = 0;
    if (!done)
        done = &dummyDone;
    if (!size)
        size = &dummySize;
    *size = 0;
    *done = 1;
    if (!e)
        return 0;
    if (!e->flushing) {
        e->flushing = true;
        if (avcodec_send_frame(e->ctx.get(), nullptr) < 0)
            return 0;
    }
    if (avcodec_receive_packet(e->ctx.get(), e->pkt.get()) == 0) {
        *size = e->pkt->size;
        *done = 0;
        av_packet_unref(e->pkt.get());
    }
    return *size;
}

void closeEncH264(void* handle)
{
    delete static_cast<H264Encoder*>(handle);
}

int getEncWidth(void* handle)
{
    auto* e = static_cast<H264Encoder*>(handle);
    return e ? e->ctx->width : 0;
}

int getEncHeight(void* handle)
{
    auto* e = static_cast<H264Encoder*>(handle);
    return e ? e->ctx->height : 0;
}

void* openDecH264()
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (H264Decoder* parked = takeParkedH264())
        return parked;
#endif
    auto d = std::make_unique<H264Decoder>();
    d->ctx = openDecoder(AV_CODEC_ID_H264);
    if (!d->ctx || !d->pkt || !d->frame || !d->spare)
        return nullptr;
    return d.release();
}

void closeDecH264(void* handle)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (parkH264(static_cast<H264Decoder*>(handle)))
        return;
#endif
    delete static_cast<H264Decoder*>(handle);
}

bool decodeH264(void* handle, const uint8_t* data, int size, int* width, int* height)
{
    auto* d = static_cast<H264Decoder*>(handle);
    if (!d || !width || !height)
        return false;
    if (!decodeOne(d->ctx.get(), d->pkt.get(), d->frame.get(), d->spare.get(), data, size))
        return false;
    d->ready = true;
    *width = d->frame->width;
    *height = d->frame->height;
    return true;
}

bool getDecodeDat(void* handle, int format, uint8_t* buffer)
{
    auto* d = static_cast<H264Decoder*>(handle);
    if (!d || !d->ready || !buffer)
        return false;
    const AVFrame* f = d->frame.get();
    Planes dst;
    if (!fillPlanes(dst, format, buffer, f->width, f->height))
        return false;
    return convertPlanes(static_cast<AVPixelFormat>(f->format), framePlanes(f), f->width, f->height,
                         static_cast<AVPixelFormat>(format), dst, f->width, f->height, false);
}

bool getDat(const void* avFrame, int format, uint8_t* dst, int width, int height)
{
    const auto* f = static_cast<const AVFrame*>(avFrame);
    if (!f || !dst || f->width <= 0 || f->height <= 0 || f->format < 0 || !f->data[0])
        return false;
    Planes out;
    if (!fillPlanes(out, format, dst, width, height))
        return false;
    return convertPlanes(static_cast<AVPixelFormat>(f->format), framePlanes(f), f->width, f->height,
                         static_cast<AVPixelFormat>(format), out, width, height, false);
}

} // extern "C"
