// A scripted table of V4L2 nodes behind the camera's system-call layer: capabilities,
// formats, sizes and intervals to enumerate, and a driver that fills queued buffers
// when the test says so.
#pragma once

#include "platform/V4l2Io.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <linux/videodev2.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace videotest {

struct FakeFormat {
    uint32_t fourcc;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    std::vector<std::pair<uint32_t, uint32_t>> intervals; // per size, the same list
};

struct FakeNode {
    std::string path;
    std::string card;
    uint32_t caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    bool openFails = false;
    std::vector<FakeFormat> formats;
};

class FakeV4l2Io : public platform::V4l2Io {
  public:
    std::vector<FakeNode> nodes;
    // Driver behaviour.
    int streamOnFailures = 0; // the next n STREAMON calls fail
    int dqbufError = 0;       // errno of the next DQBUF, once
    std::vector<std::string> calls;

    // The driver fills the oldest queued buffer with `bytes`; false when none is queued.
    bool deliver(const std::vector<uint8_t>& bytes)
    {
        if (queued.empty() || !streaming)
            return false;
        uint32_t i = queued.front();
        queued.pop_front();
        std::memcpy(buffers[i].data(), bytes.data(), std::min(bytes.size(), buffers[i].size()));
        used[i] = static_cast<uint32_t>(std::min(bytes.size(), buffers[i].size()));
        done.push_back(i);
        return true;
    }
    size_t queuedCount() const { return queued.size(); }
    bool isStreaming() const { return streaming; }
    int openCount = 0;

    std::vector<std::string> listNodes() override
    {
        std::vector<std::string> out;
        for (const auto& n : nodes)
            out.push_back(n.path);
        return out;
    }
    int openNode(const std::string& path) override
    {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].path == path) {
                if (nodes[i].openFails) {
                    errno = EBUSY;
                    return -1;
                }
                ++openCount;
                return static_cast<int>(100 + i);
            }
        errno = ENOENT;
        return -1;
    }
    void closeNode(int) override { --openCount; }
    void* map(int, size_t length, off_t offset) override
    {
        size_t i = static_cast<size_t>(offset) / kOffsetStep;
        if (i >= buffers.size() || length != buffers[i].size())
            return nullptr;
        return buffers[i].data();
    }
    void unmap(void*, size_t) override {}

    int ioctl(int fd, unsigned long request, void* arg) override
    {
        const FakeNode& node = nodes[static_cast<size_t>(fd - 100)];
        switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* c = static_cast<v4l2_capability*>(arg);
            std::strncpy(reinterpret_cast<char*>(c->card), node.card.c_str(), sizeof c->card - 1);
            c->capabilities = node.caps | V4L2_CAP_DEVICE_CAPS;
            c->device_caps = node.caps;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto* d = static_cast<v4l2_fmtdesc*>(arg);
            if (d->index >= node.formats.size())
                return fail(EINVAL);
            d->pixelformat = node.formats[d->index].fourcc;
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: {
            auto* s = static_cast<v4l2_frmsizeenum*>(arg);
            const FakeFormat* f = find(node, s->pixel_format);
            if (!f || s->index >= f->sizes.size())
                return fail(EINVAL);
            s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            s->discrete.width = f->sizes[s->index].first;
            s->discrete.height = f->sizes[s->index].second;
            return 0;
        }
        case VIDIOC_ENUM_FRAMEINTERVALS: {
            auto* iv = static_cast<v4l2_frmivalenum*>(arg);
            const FakeFormat* f = find(node, iv->pixel_format);
            if (!f || iv->index >= f->intervals.size())
                return fail(EINVAL);
            iv->type = V4L2_FRMIVAL_TYPE_DISCRETE;
            iv->discrete.numerator = f->intervals[iv->index].first;
            iv->discrete.denominator = f->intervals[iv->index].second;
            return 0;
        }
        case VIDIOC_S_FMT: {
            auto* f = static_cast<v4l2_format*>(arg);
            calls.push_back("S_FMT");
            format = f->fmt.pix;
            return 0;
        }
        case VIDIOC_S_PARM:
            calls.push_back("S_PARM");
            return 0;
        case VIDIOC_REQBUFS: {
            auto* r = static_cast<v4l2_requestbuffers*>(arg);
            calls.push_back("REQBUFS " + std::to_string(r->count));
            buffers.assign(r->count, std::vector<uint8_t>(frameBytes()));
            used.assign(r->count, 0);
            queued.clear();
            done.clear();
            return 0;
        }
        case VIDIOC_QUERYBUF: {
            auto* b = static_cast<v4l2_buffer*>(arg);
            if (b->index >= buffers.size())
                return fail(EINVAL);
            b->length = static_cast<uint32_t>(buffers[b->index].size());
            b->m.offset = b->index * kOffsetStep;
            return 0;
        }
        case VIDIOC_QBUF: {
            auto* b = static_cast<v4l2_buffer*>(arg);
            if (b->index >= buffers.size())
                return fail(EINVAL);
            queued.push_back(b->index);
            return 0;
        }
        case VIDIOC_DQBUF: {
            auto* b = static_cast<v4l2_buffer*>(arg);
            if (dqbufError) {
                int e = dqbufError;
                dqbufError = 0;
                return fail(e);
            }
            if (done.empty())
                return fail(EAGAIN);
            b->index = done.front();
            b->bytesused = used[b->index];
            done.pop_front();
            return 0;
        }
        case VIDIOC_STREAMON:
            calls.push_back("STREAMON");
            if (streamOnFailures > 0) {
                --streamOnFailures;
                return fail(EIO);
            }
            streaming = true;
            return 0;
        case VIDIOC_STREAMOFF:
            calls.push_back("STREAMOFF");
            streaming = false;
            queued.clear();
            done.clear();
            return 0;
        default:
            return fail(ENOTTY);
        }
    }

  private:
    static constexpr uint32_t kOffsetStep = 1u << 26;
    static int fail(int e)
    {
        errno = e;
        return -1;
    }
    static const FakeFormat* find(const FakeNode& node, uint32_t fourcc)
    {
        for (const auto& f : node.formats)
            if (f.fourcc == fourcc)
                return &f;
        return nullptr;
    }
    size_t frameBytes() const
    {
        size_t n = static_cast<size_t>(format.width) * format.height;
        return format.pixelformat == V4L2_PIX_FMT_BGR24 ? n * 3 : n * 2;
    }

    v4l2_pix_format format{};
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<uint32_t> used;
    std::deque<uint32_t> queued;
    std::deque<uint32_t> done;
    bool streaming = false;
};

} // namespace videotest
