/*
 * Lists V4L2 capture nodes, reads their formats and streams from one of them through memory-mapped
 * buffers. open picks a node and fills m_caps and m_raw, which are tied together by capIndex;
 * streamStart uses that index to set the format, map the buffers, queue them and switch the stream
 * on. While streaming, drain keeps the newest filled buffer out of the driver's queue as m_held,
 * and streamNewest lends its memory to the caller without a copy. The file descriptor must outlive
 * the buffers, so Close stops the stream before closing the node.
 */
#include "meeting/video/KVideoInputDeviceV4l2.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/video/V4l2Controls.h"
#include "platform/V4l2Io.h"

#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>

namespace {

// The capabilities field covers the whole device, device_caps just the opened node. A webcam's
// metadata node can therefore show video capture in the first field though it cannot capture, so
// the second is preferred when the driver fills it.
uint32_t nodeCaps(const v4l2_capability& cap)
{
    return (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
}

// The length is bounded by the array, so a card name that fills it without a terminating zero is
// still read correctly.
QString cardName(const v4l2_capability& cap)
{
    return QString::fromUtf8(
        reinterpret_cast<const char*>(cap.card),
        static_cast<int>(strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card)));
}

// Both flags are required because frames are taken through streaming buffers, not read(). A node
// offering only multi-planar capture has a different flag and is left out.
bool isCaptureNode(platform::V4l2Io& io, int fd, v4l2_capability& cap)
{
    std::memset(&cap, 0, sizeof cap);
    if (io.ioctl(fd, VIDIOC_QUERYCAP, &cap) < 0)
        return false;
    uint32_t caps = nodeCaps(cap);
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

} // namespace

std::vector<V4l2Node> listV4l2Cameras(platform::V4l2Io& io)
{
    std::vector<V4l2Node> out;
    for (const std::string& path : io.listNodes()) {
        int fd = io.openNode(path);
        // A node that cannot be opened is skipped, so one inaccessible device does not hide the
        // others.
        if (fd < 0)
            continue;
        v4l2_capability cap;
        if (isCaptureNode(io, fd, cap)) {
            QString name = cardName(cap);
            out.push_back(
                {name.isEmpty() ? QString::fromStdString(path) : name, QString::fromStdString(path)});
        }
        io.closeNode(fd);
    }
    return out;
}

// Walks formats, then sizes, then frame intervals, adding one entry per combination. Each level
// counts its index up until the driver refuses it, which is how V4L2 marks the end of a list. Two
// sizes with three discrete intervals each give six entries. A format whose sizes cannot be
// enumerated adds nothing.
bool readV4l2Capabilities(platform::V4l2Io& io, int fd, Capabilities& caps, std::vector<V4l2FormatDesc>& raw)
{
    caps = Capabilities();
    raw.clear();
    for (uint32_t fi = 0;; ++fi) {
        v4l2_fmtdesc desc{};
        desc.index = fi;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (io.ioctl(fd, VIDIOC_ENUM_FMT, &desc) < 0)
            break;
        int table = cameraPixelFormatIndex(desc.pixelformat);
        if (table < 0) {
            zlog::Video.warning("not support camera format: %s",
                                fourccText(desc.pixelformat).toUtf8().constData());
            continue;
        }
        const CameraPixelFormat& entry = cameraPixelFormats()[static_cast<size_t>(table)];
        for (uint32_t si = 0;; ++si) {
            v4l2_frmsizeenum size{};
            size.index = si;
            size.pixel_format = desc.pixelformat;
            if (io.ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) < 0)
                break;
            std::vector<std::pair<uint32_t, uint32_t>> sizes;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                sizes.emplace_back(size.discrete.width, size.discrete.height);
            } else {
                // A range: its smallest and largest sizes stand for it.
                sizes.emplace_back(size.stepwise.min_width, size.stepwise.min_height);
                sizes.emplace_back(size.stepwise.max_width, size.stepwise.max_height);
            }
            for (const auto& wh : sizes) {
                // Leaves out empty sizes and sides above 8192, which also keeps the later
                // conversion to int within range.
                if (wh.first == 0 || wh.second == 0 || wh.first > 8192 || wh.second > 8192)
                    continue;
                std::vector<std::pair<uint32_t, uint32_t>> intervals;
                for (uint32_t ii = 0;; ++ii) {
                    v4l2_frmivalenum iv{};
                    iv.index = ii;
                    iv.pixel_format = desc.pixelformat;
                    iv.width = wh.first;
                    iv.height = wh.second;
                    if (io.ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &iv) < 0)
                        break;
                    if (iv.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
                        intervals.emplace_back(iv.discrete.numerator, iv.discrete.denominator);
                    } else {
                        // For a range of intervals the shortest one, meaning the highest frame
                        // rate, stands for all, so there is nothing further to enumerate.
                        intervals.emplace_back(iv.stepwise.min.numerator, iv.stepwise.min.denominator);
                        break;
                    }
                }
                // A size without reported intervals stays usable. The zero pair makes streamStart
                // skip the rate request, and the camera keeps its own rate.
                if (intervals.empty())
                    intervals.emplace_back(0, 0);
                for (const auto& iv : intervals) {
                    FrameInfo f;
                    // capIndex is the position this entry is about to take in raw. The two appends
                    // below must stay paired, since streamStart finds the driver's values through
                    // this index.
                    f.capIndex = static_cast<int>(raw.size());
                    f.tableIndex = table;
                    f.width = static_cast<int>(wh.first);
                    f.height = static_cast<int>(wh.second);
                    f.fps = fpsOfInterval(iv.first, iv.second);
                    f.pixelFormat = entry.pixelFormat;
                    f.name = QString::fromLatin1(entry.name) + "{" + fourccText(desc.pixelformat) + "}";
                    caps.formats.append(f);
                    raw.push_back({desc.pixelformat, wh.first, wh.second, iv.first, iv.second});
                }
            }
        }
    }
    caps.finish();
    if (caps.formats.isEmpty())
        zlog::Video.warning("not find support camera format");
    return !caps.formats.isEmpty();
}

KVideoInputDeviceV4l2::KVideoInputDeviceV4l2(platform::V4l2Io& io, CAppDataSaveFile* settings)
    : KCaptureDeviceBase(settings), m_io(io)
{
}

// The caller owns the returned object. The first node whose name or path matches decides the
// result, even if it then fails; of two cameras with the same card name, the second can be reached
// only by its path.
KVideoInputDeviceV4l2* KVideoInputDeviceV4l2::open(const QString& id, platform::V4l2Io& io,
                                                   CAppDataSaveFile* settings)
{
    for (const V4l2Node& node : listV4l2Cameras(io)) {
        if (node.name != id && node.path != id)
            continue;
        int fd = io.openNode(node.path.toStdString());
        if (fd < 0) {
            zlog::Video.warning("bind %s---%s failed-%d", node.name.toUtf8().constData(),
                                id.toUtf8().constData(), errno);
            return nullptr;
        }
        auto* dev = new KVideoInputDeviceV4l2(io, settings);
        // Stored before the capabilities are read, so that deleting the object on failure also
        // closes the descriptor.
        dev->m_fd = fd;
        dev->m_id = id;
        dev->m_name = node.name;
        if (!readV4l2Capabilities(io, fd, dev->m_caps, dev->m_raw)) {
            delete dev;
            return nullptr;
        }
        return dev;
    }
    return nullptr;
}

KVideoInputDeviceV4l2::~KVideoInputDeviceV4l2()
{
    // Capturing ends while the descriptor and the mapped buffers still exist.
    if (isCapturing())
        StopCap();
    Close();
}

// Can be called repeatedly: m_fd becomes -1 at the end and later calls return at once. The stream
// stops first because switching it off and releasing its buffers need the open descriptor.
void KVideoInputDeviceV4l2::Close()
{
    if (m_fd < 0)
        return;
    zlog::Video.info("KVideoInputDeviceV4l2 close...");
    streamStop();
    m_io.closeNode(m_fd);
    m_fd = -1;
    zlog::Video.info("KVideoInputDeviceV4l2 closed!");
}

CameraControls KVideoInputDeviceV4l2::controls()
{
    return readV4l2Controls(m_io, m_fd);
}

bool KVideoInputDeviceV4l2::setControl(quint32 id, qint32 value)
{
    return m_fd >= 0 && setV4l2Control(m_io, m_fd, id, value);
}

bool KVideoInputDeviceV4l2::xioctl(unsigned long request, void* arg, const char* name, bool quietOnAgain)
{
    if (m_io.ioctl(m_fd, request, arg) >= 0)
        return true;
    // errno is saved at once, before logging can overwrite it.
    m_lastErrno = errno;
    if (!(quietOnAgain && m_lastErrno == EAGAIN))
        zlog::Video.warning("VidV4L2 Function '%s' failed:%d(%s)", name, m_lastErrno,
                            std::strerror(m_lastErrno));
    return false;
}

// The order follows V4L2: format, rate, buffer request, mapping, queueing, stream on. The format
// comes before the buffers because their size depends on it.
bool KVideoInputDeviceV4l2::streamStart(const FrameInfo& format)
{
    if (m_fd < 0 || format.capIndex < 0 || format.capIndex >= static_cast<int>(m_raw.size()))
        return false;
    const V4l2FormatDesc& want = m_raw[static_cast<size_t>(format.capIndex)];
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = want.width;
    fmt.fmt.pix.height = want.height;
    fmt.fmt.pix.pixelformat = want.fourcc;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    if (!xioctl(VIDIOC_S_FMT, &fmt, "ioctl(VIDIOC_S_FMT)"))
        return false;
    // S_FMT may succeed with values the driver prefers. If 1280x720 was asked for and 640x480 came
    // back, the stream is refused, since the pictures would not match the chosen FrameInfo.
    if (fmt.fmt.pix.pixelformat != want.fourcc || fmt.fmt.pix.width != want.width ||
        fmt.fmt.pix.height != want.height) {
        zlog::Video.error("SetCaptureFrameInfo failed! (driver chose %s %ux%u)",
                          fourccText(fmt.fmt.pix.pixelformat).toUtf8().constData(), fmt.fmt.pix.width,
                          fmt.fmt.pix.height);
        return false;
    }
    if (want.intervalNum && want.intervalDen) {
        v4l2_streamparm parm{};
        parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        parm.parm.capture.timeperframe.numerator = want.intervalNum;
        parm.parm.capture.timeperframe.denominator = want.intervalDen;
        xioctl(VIDIOC_S_PARM, &parm, "ioctl(VIDIOC_S_PARM)"); // a camera without rate control runs as it can
    }
    v4l2_requestbuffers req{};
    req.count = kBufferCount;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different number than kBufferCount and writes it back to req.count,
    // which rules from here on. Two is the minimum because drain keeps one buffer out, and the
    // driver needs another to fill.
    if (!xioctl(VIDIOC_REQBUFS, &req, "ioctl(VIDIOC_REQBUFS)") || req.count < 2)
        return false;
    m_buffers.assign(req.count, Buffer());
    for (uint32_t i = 0; i < req.count; ++i) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = i;
        if (!xioctl(VIDIOC_QUERYBUF, &b, "ioctl(VIDIOC_QUERYBUF)"))
            return false;
        void* p = m_io.map(m_fd, b.length, static_cast<off_t>(b.m.offset));
        if (!p) {
            zlog::Video.error("VidV4L2 Function 'mmap' failed:%d(%s)", errno, std::strerror(errno));
            return false;
        }
        m_buffers[i].start = p;
        m_buffers[i].length = b.length;
    }
    if (!queueAll())
        return false;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // A failed stream on still returns true: the buffers are mapped and queued, m_streaming stays
    // false, and streamRetry can repeat this one step.
    m_streaming = xioctl(VIDIOC_STREAMON, &type, "ioctl(VIDIOC_STREAMON)");
    return true;
}

// Every buffer must be out of the driver's queue when this runs, as before the first stream on or
// after a stream off. Nothing is held afterwards, hence the reset of m_held.
bool KVideoInputDeviceV4l2::queueAll()
{
    m_held = -1;
    for (size_t i = 0; i < m_buffers.size(); ++i) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = static_cast<uint32_t>(i);
        if (!xioctl(VIDIOC_QBUF, &b, "ioctl(VIDIOC_QBUF)"))
            return false;
    }
    return true;
}

bool KVideoInputDeviceV4l2::streamRetry(QString& reason)
{
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Calls the layer directly instead of xioctl, so repeated attempts do not each log a warning;
    // the caller gets the error text in reason.
    if (m_io.ioctl(m_fd, VIDIOC_STREAMON, &type) >= 0) {
        m_streaming = true;
        return true;
    }
    m_lastErrno = errno;
    reason = QStringLiteral("%1(%2)").arg(m_lastErrno).arg(QString::fromUtf8(std::strerror(m_lastErrno)));
    return false;
}

int KVideoInputDeviceV4l2::drain()
{
    int got = 0;
    // With four buffers there are at most five rounds, so a camera that refills buffers quickly
    // cannot keep the caller here. Example: 0 is held, 1 and 2 are ready. Round one takes 1 and
    // returns 0, round two takes 2 and returns 1, round three meets EAGAIN, and 2 stays held.
    for (size_t round = 0; round <= m_buffers.size(); ++round) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        if (m_io.ioctl(m_fd, VIDIOC_DQBUF, &b) < 0) {
            m_lastErrno = errno;
            // EAGAIN means that no filled buffer is waiting, the normal end of the loop.
            if (m_lastErrno == EAGAIN)
                return got;
            zlog::Video.warning("VidV4L2 Function '%s' failed:%d(%s)", "ioctl(VIDIOC_DQBUF)", m_lastErrno,
                                std::strerror(m_lastErrno));
            return -1;
        }
        // The index selects an entry of m_buffers below, so one outside the array counts as a
        // failure.
        if (b.index >= m_buffers.size())
            return -1;
        if (m_held >= 0) {
            v4l2_buffer back{};
            back.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            back.memory = V4L2_MEMORY_MMAP;
            back.index = static_cast<uint32_t>(m_held);
            if (!xioctl(VIDIOC_QBUF, &back, "ioctl(VIDIOC_QBUF)"))
                return -1;
        }
        m_held = static_cast<int>(b.index);
        ++m_dequeued;
        // A byte count larger than the mapping is stored as 0, so a reader is never told to go
        // past the mapped memory.
        m_buffers[b.index].used = b.bytesused <= m_buffers[b.index].length ? b.bytesused : 0;
        got = 1;
    }
    return got;
}

// Has the side effect of draining: the held buffer may change and the former one go back to the
// driver, so a pointer from an earlier streamNewest must not be used after this call.
bool KVideoInputDeviceV4l2::streamHasBuffer()
{
    return drain() > 0 || m_held >= 0;
}

// Returns -1 on failure, 0 when there is no usable picture, otherwise the number of bytes. If
// nothing new arrived, the held picture is returned again with the same serial. The memory belongs
// to the mapping and may be refilled after the next drain or restart.
int KVideoInputDeviceV4l2::streamNewest(const uint8_t*& raw, uint64_t& serial)
{
    if (drain() < 0)
        return -1;
    if (m_held < 0)
        return 0;
    const Buffer& b = m_buffers[static_cast<size_t>(m_held)];
    raw = static_cast<const uint8_t*>(b.start);
    serial = m_dequeued;
    return static_cast<int>(b.used);
}

// Keeps the format and the mappings and only cycles the queue. m_dequeued goes on counting, so
// serials do not repeat after a restart.
bool KVideoInputDeviceV4l2::streamRestart()
{
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    zlog::Video.info("RestartStream::Stop...");
    xioctl(VIDIOC_STREAMOFF, &type, "ioctl(VIDIOC_STREAMOFF)");
    m_streaming = false;
    // Stream off returned every buffer to us.
    if (!queueAll())
        return false;
    zlog::Video.info("RestartStream::Run...");
    m_streaming = xioctl(VIDIOC_STREAMON, &type, "ioctl(VIDIOC_STREAMON)");
    return m_streaming;
}

void KVideoInputDeviceV4l2::streamStop()
{
    if (m_fd < 0)
        return;
    if (m_streaming) {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        xioctl(VIDIOC_STREAMOFF, &type, "ioctl(VIDIOC_STREAMOFF)");
        m_streaming = false;
    }
    // Buffers are unmapped before the request with count 0, which asks the driver to free them; a
    // driver may refuse that with EBUSY while mappings exist.
    if (!m_buffers.empty()) {
        for (Buffer& b : m_buffers)
            m_io.unmap(b.start, b.length);
        m_buffers.clear();
        v4l2_requestbuffers req{};
        req.count = 0;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        xioctl(VIDIOC_REQBUFS, &req, "ioctl(VIDIOC_REQBUFS)");
    }
    // m_buffers is empty now, so an old index here would make streamNewest read outside it.
    m_held = -1;
}

QString KVideoInputDeviceV4l2::streamDescription()
{
    // The error number is the last one recorded, including drain's ordinary EAGAIN, so a nonzero
    // value does not by itself mean trouble.
    return QStringLiteral("%1 streaming:%2 errno:%3").arg(m_id).arg(m_streaming ? 1 : 0).arg(m_lastErrno);
}
