/*
 * Stands in for a camera by drawing test pictures with libavfilter and handing them out as YUYV
 * bytes or JPEGs. streamStart launches a thread running produce, which pulls frames from a filter
 * graph, converts them and fills a loop of kLoopFrames samples. After that first pass it just
 * moves an index over the finished samples. streamNewest reads the current sample under m_mutex,
 * which the thread also holds whenever it touches the loop. A failure in the thread shows up
 * later, as -1 from streamNewest, because streamStart has already returned true. streamStop must
 * join the thread before the state is reset or destroyed.
 */
#include "meeting/video/KVideoInputDeviceSynthetic.h"

#include "meeting/core/base/ModuleLog.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <libyuv/planar_functions.h>
#include <linux/videodev2.h>
#include <memory>
#include <pthread.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace {

// FFmpeg's free functions take the address of a pointer and null it. Here that is the deleter's
// own copy, which is enough because unique_ptr forgets its pointer itself.
struct GraphDeleter {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct InOutDeleter {
    void operator()(AVFilterInOut* io) const { avfilter_inout_free(&io); }
};

// A test pattern at one size and pixel format, pulled through a buffersink.
class TestSource {
  public:
    // Must succeed before next is called, since m_sink is null until then. The graph owns the
    // sink, so m_sink is never freed separately and dies with m_graph.
    bool open(const char* pattern, int width, int height, const char* pixFmt)
    {
        m_graph.reset(avfilter_graph_alloc());
        if (!m_graph)
            return false;
        if (avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                         m_graph.get()) < 0)
            return false;
        std::unique_ptr<AVFilterInOut, InOutDeleter> inputs(avfilter_inout_alloc());
        if (!inputs)
            return false;
        // The parser gives the last filter's unlabelled output the name "out", so this entry must
        // carry that name for the chain to be joined to the sink. The string comes from av_strdup
        // because avfilter_inout_free releases it with FFmpeg's allocator.
        inputs->name = av_strdup("out");
        inputs->filter_ctx = m_sink;
        inputs->pad_idx = 0;
        inputs->next = nullptr;
        // The still patterns get a small box sliding across their middle, so that every
        // synthetic camera shows a moving picture.
        const bool moves = !std::strcmp(pattern, "testsrc2") || !std::strcmp(pattern, "testsrc");
        char desc[320];
        // Both forms end in a format filter, which fixes the pixel layout that the consumer relies
        // on. In the overlay form n is the frame number and W-w the free width: on a 640 wide
        // picture that is 616, so the 24 pixel box stands at x=60 in frame 10 and wraps to x=2 in
        // frame 103.
        if (moves)
            std::snprintf(desc, sizeof desc, "%s=size=%dx%d:rate=%d,format=%s", pattern, width, height,
                          KVideoInputDeviceSynthetic::kFps, pixFmt);
        else
            std::snprintf(desc, sizeof desc,
                          "%s=size=%dx%d:rate=%d[bg];color=c=white:size=24x24:rate=%d[box];"
                          "[bg][box]overlay=x='mod(n*6,W-w)':y='(H-h)/2',format=%s",
                          pattern, width, height, KVideoInputDeviceSynthetic::kFps,
                          KVideoInputDeviceSynthetic::kFps, pixFmt);
        // The parse call may replace both list heads, so ownership moves to plain pointers, and
        // whatever remains is freed whether parsing worked or not.
        AVFilterInOut* in = inputs.release();
        AVFilterInOut* out = nullptr;
        int rc = avfilter_graph_parse_ptr(m_graph.get(), desc, &in, &out, nullptr);
        avfilter_inout_free(&in);
        avfilter_inout_free(&out);
        // Configuring links the filters and settles their formats; no frame can be pulled before
        // it.
        return rc >= 0 && avfilter_graph_config(m_graph.get(), nullptr) >= 0;
    }
    bool next(AVFrame* frame)
    {
        av_frame_unref(frame);
        return av_buffersink_get_frame(m_sink, frame) >= 0;
    }

  private:
    std::unique_ptr<AVFilterGraph, GraphDeleter> m_graph;
    AVFilterContext* m_sink = nullptr;
};

// The source's frames as a camera sends them: YUYV bytes, or one JPEG per frame.
class SampleMaker {
  public:
    bool open(const char* pattern, const FrameInfo& f)
    {
        // This flag picks the path in make as well. A format counts as MJPEG when its pixelFormat
        // is YUVJ420P, yet the pictures are drawn and encoded as full-range 4:2:2.
        m_mjpeg = f.pixelFormat == AV_PIX_FMT_YUVJ420P;
        // testsrc2 draws planar formats itself; YUYV is packed from them by libyuv.
        if (!m_source.open(pattern, f.width, f.height, m_mjpeg ? "yuvj422p" : "yuv422p"))
            return false;
        if (!m_mjpeg)
            return true;
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        m_codec.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        if (!m_codec)
            return false;
        m_codec->width = f.width;
        m_codec->height = f.height;
        m_codec->pix_fmt = AV_PIX_FMT_YUVJ422P;
        m_codec->time_base = AVRational{1, KVideoInputDeviceSynthetic::kFps};
        // With this flag the encoder works at a fixed quantiser, here 4 expressed in lambda units,
        // instead of aiming at a bit rate.
        m_codec->flags |= AV_CODEC_FLAG_QSCALE;
        m_codec->global_quality = FF_QP2LAMBDA * 4;
        return avcodec_open2(m_codec.get(), codec, nullptr) >= 0;
    }
    // Replaces the contents of out with one sample; on false, out may already have been resized
    // and must not be used.
    bool make(std::vector<uint8_t>& out)
    {
        if (!m_source.next(m_frame.get()))
            return false;
        AVFrame* f = m_frame.get();
        if (!m_mjpeg) {
            if (f->format != AV_PIX_FMT_YUV422P)
                return false;
            // YUYV takes two bytes per pixel with no row padding: 640x480 gives 614400 bytes in
            // rows of 1280.
            out.resize(static_cast<size_t>(f->width) * f->height * 2);
            return libyuv::I422ToYUY2(f->data[0], f->linesize[0], f->data[1], f->linesize[1], f->data[2],
                                      f->linesize[2], out.data(), f->width * 2, f->width, f->height) == 0;
        }
        // The encoder takes the quantiser from each frame, so the context's value is copied over.
        // Clearing the picture type leaves that choice to the encoder.
        f->quality = m_codec->global_quality;
        f->pict_type = AV_PICTURE_TYPE_NONE;
        // One packet is expected straight after each frame, which holds because MJPEG codes every
        // picture on its own. An encoder that delayed its output would make this fail.
        if (avcodec_send_frame(m_codec.get(), f) < 0 ||
            avcodec_receive_packet(m_codec.get(), m_packet.get()) < 0)
            return false;
        out.assign(m_packet->data, m_packet->data + m_packet->size);
        av_packet_unref(m_packet.get());
        return true;
    }

  private:
    TestSource m_source;
    bool m_mjpeg = false;
    std::unique_ptr<AVCodecContext, CodecDeleter> m_codec;
    std::unique_ptr<AVFrame, FrameDeleter> m_frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketDeleter> m_packet{av_packet_alloc()};
};

} // namespace

// Gives eight entries, the four sizes for YUYV and then for MJPG. capIndex is the position at the
// time of adding, so MJPG at 1280x720 gets 6. Both fourccs must be in the cameraPixelFormats
// table, as the index is used without a check.
Capabilities KVideoInputDeviceSynthetic::syntheticCapabilities()
{
    Capabilities caps;
    const int sizes[][2] = {{640, 480}, {960, 540}, {1280, 720}, {1920, 1080}};
    for (int table :
         {cameraPixelFormatIndex(V4L2_PIX_FMT_YUYV), cameraPixelFormatIndex(V4L2_PIX_FMT_MJPEG)}) {
        const CameraPixelFormat& entry = cameraPixelFormats()[static_cast<size_t>(table)];
        for (const auto& s : sizes) {
            FrameInfo f;
            f.capIndex = caps.formats.size();
            f.tableIndex = table;
            f.width = s[0];
            f.height = s[1];
            f.fps = kFps;
            f.pixelFormat = entry.pixelFormat;
            f.name = QString::fromLatin1(entry.name) + "{" + fourccText(entry.fourcc) + "}";
            caps.formats.append(f);
        }
    }
    caps.finish();
    return caps;
}

QString KVideoInputDeviceSynthetic::deviceName(int n)
{
    return n <= 1 ? QStringLiteral("Synthetic camera") : QStringLiteral("Synthetic camera %1").arg(n);
}

QString KVideoInputDeviceSynthetic::devicePath(int n)
{
    return n <= 1 ? QStringLiteral("synthetic:camera") : QStringLiteral("synthetic:camera%1").arg(n);
}

// Accepts just the spellings that deviceName and devicePath produce. "synthetic:camera3" gives 3
// and the bare name gives 1, while "synthetic:camera1" and "synthetic:camera02" give 0, because
// the first camera has no number and the digits must read back unchanged.
int KVideoInputDeviceSynthetic::numberOf(const QString& id)
{
    static const QString kName = QStringLiteral("Synthetic camera");
    static const QString kPath = QStringLiteral("synthetic:camera");
    QString rest;
    if (id.startsWith(kPath))
        rest = id.mid(kPath.size());
    else if (id.startsWith(kName))
        rest = id.mid(kName.size()).trimmed();
    else
        return 0;
    if (rest.isEmpty())
        return 1;
    bool ok = false;
    const int n = rest.toInt(&ok);
    return ok && n >= 2 && QString::number(n) == rest ? n : 0;
}

const char* KVideoInputDeviceSynthetic::patternOf(int n)
{
    static const char* const kPatterns[] = {"testsrc2",  "smptehdbars", "rgbtestsrc", "testsrc",
                                            "smptebars", "pal100bars",  "yuvtestsrc", "pal75bars"};
    const int count = static_cast<int>(sizeof kPatterns / sizeof kPatterns[0]);
    // Patterns repeat after the eighth camera: number 9 gives index 8 % 8 = 0, testsrc2 again.
    return kPatterns[(n < 1 ? 0 : n - 1) % count];
}

KVideoInputDeviceSynthetic::KVideoInputDeviceSynthetic(CAppDataSaveFile* settings, int number)
    : KCaptureDeviceBase(settings), m_number(number < 1 ? 1 : number)
{
    m_caps = syntheticCapabilities();
}

KVideoInputDeviceSynthetic::~KVideoInputDeviceSynthetic()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the process.
    streamStop();
}

CameraControls KVideoInputDeviceSynthetic::controls()
{
    CameraControl group;
    group.id = V4L2_CID_USER_CLASS;
    group.type = CameraControl::Type::Group;
    group.name = QStringLiteral("User Controls");
    CameraControl flip;
    flip.id = V4L2_CID_VFLIP;
    flip.type = CameraControl::Type::Boolean;
    flip.name = QStringLiteral("Vertical Flip");
    flip.maximum = 1;
    flip.value = isFlipInvert() ? 1 : 0;
    return {group, flip};
}

// Only the base class's flip flag changes; the samples in m_loop stay as they were drawn. controls
// reads the same flag back.
bool KVideoInputDeviceSynthetic::setControl(quint32 id, qint32 value)
{
    if (id != V4L2_CID_VFLIP || value < 0 || value > 1)
        return false;
    setFlipInvert(value != 0);
    return true;
}

void KVideoInputDeviceSynthetic::Close()
{
    streamStop();
}

bool KVideoInputDeviceSynthetic::streamStart(const FrameInfo& format)
{
    // Any earlier thread has to be joined first, because assigning to a joinable std::thread ends
    // the process. Clearing m_loop below also invalidates pointers that streamNewest gave out for
    // the previous stream.
    streamStop();
    m_format = format;
    m_failed = false;
    m_produced = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
        m_loop.clear();
        m_loop.reserve(kLoopFrames);
        m_newest = 0;
    }
    m_thread = std::thread([this, format] { produce(format); });
    return true;
}

void KVideoInputDeviceSynthetic::produce(FrameInfo format)
{
    // Named, so that its cost can be told apart from the capture path's.
    pthread_setname_np(pthread_self(), kThreadName);
    SampleMaker maker;
    if (!maker.open(patternOf(m_number), format)) {
        zlog::Video.warning("synthetic camera cannot make %s", format.text().toUtf8().constData());
        std::lock_guard<std::mutex> lock(m_mutex);
        // streamRunning still reports true after this, since the ended thread remains joinable
        // until streamStop.
        m_failed = true;
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / kFps);
    auto next = Clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (uint64_t n = 0; !m_stop; ++n) {
        size_t index = static_cast<size_t>(n % kLoopFrames);
        if (m_loop.size() <= index) {
            // First pass: the picture is made now and kept for the loop.
            std::vector<uint8_t> sample;
            // Drawing and encoding run without the lock, so streamNewest can go on serving the
            // previous sample meanwhile.
            lock.unlock();
            bool ok = maker.make(sample);
            lock.lock();
            if (!ok) {
                m_failed = true;
                return;
            }
            m_loop.push_back(std::move(sample));
        }
        m_newest = index;
        ++m_produced;
        // The camera's own clock: one picture every 1/30 s, whoever reads.
        next += period;
        // Deadlines advance from the previous deadline, not from the present time, so a slow first
        // pass is caught up with shorter waits. The wait gives up the lock, and streamStop can end
        // it early.
        m_wake.wait_until(lock, next, [this] { return m_stop; });
    }
}

bool KVideoInputDeviceSynthetic::streamRetry(QString& reason)
{
    reason = QStringLiteral("the synthetic stream is not running");
    return false;
}

bool KVideoInputDeviceSynthetic::streamHasBuffer()
{
    return m_produced.load() > 0;
}

// Returns -1 after a failure, 0 before the first picture, otherwise the size in bytes. The serial
// counts ticks, not distinct pictures: on the second pass sample 0 comes back with serial 31, so a
// reader still sees it as new. The pointer stays usable until the next streamStart.
int KVideoInputDeviceSynthetic::streamNewest(const uint8_t*& raw, uint64_t& serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failed)
        return -1;
    if (m_produced.load() == 0 || m_newest >= m_loop.size())
        return 0;
    // Loop pictures never change once made, so the reader may use them in place.
    raw = m_loop[m_newest].data();
    serial = m_produced.load();
    return static_cast<int>(m_loop[m_newest].size());
}

bool KVideoInputDeviceSynthetic::streamRestart()
{
    if (!m_format)
        return false;
    // streamStart assigns m_format from its argument, so it is given a copy and not a reference
    // into m_format itself.
    FrameInfo f = *m_format;
    return streamStart(f);
}

void KVideoInputDeviceSynthetic::streamStop()
{
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // check and its wait. The join comes after the lock is released, because the thread needs
        // the mutex to finish.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

QString KVideoInputDeviceSynthetic::streamDescription()
{
    return QStringLiteral("%1 frames:%2").arg(devicePath(m_number)).arg(m_produced.load());
}
