// A scripted table of V4L2 nodes behind the camera's system-call layer: capabilities,
// formats, sizes and intervals to enumerate, and a driver that fills queued buffers
// when the test says so.
#pragma once

#include "platform/V4l2Io.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <linux/videodev2.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace videotest {

// The table's ENUM_* answers use the first entry whose fourcc matches, so a second entry with the
// same fourcc would be listed but its sizes and intervals never reached. Sizes are width, then
// height.
struct FakeFormat {
    uint32_t fourcc;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    // A pair is numerator, then denominator, in seconds: {1, 30} is 30 frames a second.
    std::vector<std::pair<uint32_t, uint32_t>> intervals; // per size, the same list
};

// A driver control: what QUERYCTRL describes, the entries QUERYMENU gives by index (a
// missing index is a hole) and the value G_CTRL and S_CTRL read and write.
struct FakeControl {
    uint32_t id = 0;
    uint32_t type = V4L2_CTRL_TYPE_INTEGER;
    std::string name;
    int32_t minimum = 0, maximum = 0, step = 1, defaultValue = 0;
    uint32_t flags = 0;
    int32_t value = 0;
    std::map<uint32_t, std::string> menu;    // a menu's texts
    std::map<uint32_t, int64_t> integerMenu; // an integer menu's numbers
};

// A node is known by its position in `nodes`, since openNode() makes the descriptor from it.
// Erasing or reordering entries while one is open would point its descriptor at another node.
struct FakeNode {
    std::string path;
    std::string card;
    uint32_t caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    bool openFails = false;
    std::vector<FakeFormat> formats;
    std::vector<FakeControl> controls; // listed in id order, as drivers do
    // When false, a query with the flag fails with EINVAL, so a caller has to ask for control ids
    // one by one; plain queries still work.
    bool listsControls = true;         // understands V4L2_CTRL_FLAG_NEXT_CTRL
};

// A buffer index goes from QBUF into `queued`, through deliver() into `done`, and out again with
// DQBUF. Nothing here is locked, so the test must not call deliver() or edit the table while
// another thread is inside ioctl().
class FakeV4l2Io : public platform::V4l2Io {
  public:
    std::vector<FakeNode> nodes;
    // Driver behaviour.
    int streamOnFailures = 0; // the next n STREAMON calls fail
    // Checked before the filled buffers, so a buffer that is ready stays for the DQBUF after the
    // failing one.
    int dqbufError = 0;       // errno of the next DQBUF, once
    // Holds the requests that change the device, such as "REQBUFS 4" or "STREAMON", in order of
    // arrival. They are added before the outcome is known, so failed ones are listed too; those
    // that `answer` settles are not.
    std::vector<std::string> calls;
    // How many times the driver got each request.
    std::map<unsigned long, int> requests;
    // A driver's own answer to a request (0, or -1 with errno); -2 leaves it to the table.
    std::function<int(unsigned long request, void* arg)> answer;

    // The driver fills the oldest queued buffer with `bytes`; false when none is queued.
    bool deliver(const std::vector<uint8_t>& bytes)
    {
        // Also false before STREAMON, even with buffers queued.
        if (queued.empty() || !streaming)
            return false;
        uint32_t i = queued.front();
        queued.pop_front();
        // Bytes beyond the buffer's size are cut off. A shorter frame leaves the rest of the
        // buffer as it was, and `used` tells DQBUF how much is new.
        std::memcpy(buffers[i].data(), bytes.data(), std::min(bytes.size(), buffers[i].size()));
        used[i] = static_cast<uint32_t>(std::min(bytes.size(), buffers[i].size()));
        // The index does not return to `queued` by itself: the camera has to queue it again before
        // it can be filled once more.
        done.push_back(i);
        return true;
    }
    size_t queuedCount() const { return queued.size(); }
    bool isStreaming() const { return streaming; }
    // Opens less closes, so 0 at the end of a test means that as many nodes were closed as opened.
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
                // nodes[2] is opened as descriptor 102, and ioctl() takes the 100 off again.
                return static_cast<int>(100 + i);
            }
        errno = ENOENT;
        return -1;
    }
    void closeNode(int) override { --openCount; }
    void* map(int, size_t length, off_t offset) override
    {
        // Undoes the offset that QUERYBUF gave: 134217728 / 67108864 is buffer 2.
        size_t i = static_cast<size_t>(offset) / kOffsetStep;
        if (i >= buffers.size() || length != buffers[i].size())
            return nullptr;
        // The memory belongs to `buffers`, which is why unmap() frees nothing. The next REQBUFS
        // replaces it, so earlier pointers must not be used after that.
        return buffers[i].data();
    }
    void unmap(void*, size_t) override {}

    int ioctl(int fd, unsigned long request, void* arg) override
    {
        FakeNode& node = nodes[static_cast<size_t>(fd - 100)];
        // Counted before anything can answer, so failed requests and those taken by `answer` count
        // as well.
        ++requests[request];
        if (answer)
            if (const int r = answer(request, arg); r != -2)
                return r;
        switch (request) {
        case VIDIOC_QUERYCTRL:
            return queryControl(node, *static_cast<v4l2_queryctrl*>(arg));
        case VIDIOC_QUERYMENU: {
            auto* m = static_cast<v4l2_querymenu*>(arg);
            const FakeControl* c = control(node, m->id);
            if (!c)
                return fail(EINVAL);
            // The number and the text share a union in v4l2_querymenu, so the control's type
            // decides which one may be written.
            if (c->type == V4L2_CTRL_TYPE_INTEGER_MENU) {
                auto it = c->integerMenu.find(m->index);
                if (it == c->integerMenu.end())
                    return fail(EINVAL);
                m->value = it->second;
                return 0;
            }
            auto it = c->menu.find(m->index);
            if (it == c->menu.end())
                return fail(EINVAL);
            // A short text is padded with zeros, but one that fills the field leaves its last byte
            // as the caller passed it. Callers therefore pass a zeroed struct to get a terminated
            // string; the names and the card below work alike.
            std::strncpy(reinterpret_cast<char*>(m->name), it->second.c_str(), sizeof m->name - 1);
            return 0;
        }
        case VIDIOC_G_CTRL: {
            auto* v = static_cast<v4l2_control*>(arg);
            const FakeControl* c = control(node, v->id);
            if (!c)
                return fail(EINVAL);
            if (c->flags & V4L2_CTRL_FLAG_WRITE_ONLY)
                return fail(EACCES);
            v->value = c->value;
            return 0;
        }
        case VIDIOC_S_CTRL: {
            auto* v = static_cast<v4l2_control*>(arg);
            calls.push_back("S_CTRL " + std::to_string(v->id) + " " + std::to_string(v->value));
            FakeControl* c = control(node, v->id);
            if (!c)
                return fail(EINVAL);
            if (c->flags & V4L2_CTRL_FLAG_READ_ONLY)
                return fail(EACCES);
            // Comes before the range check, so a button needs no minimum or maximum, and its
            // stored value stays as it was.
            if (c->type == V4L2_CTRL_TYPE_BUTTON) // pressed; the value means nothing
                return 0;
            // Out of range is refused, not clamped. Within it, with minimum 0 and step 10, a value
            // of 14 is stored as (14 + 5) / 10 * 10 = 10 and 15 as 20.
            if (v->value < c->minimum || v->value > c->maximum)
                return fail(ERANGE);
            // As the control framework: a value between steps goes to the nearest one.
            c->value = c->minimum + (v->value - c->minimum + c->step / 2) / c->step * c->step;
            return 0;
        }
        case VIDIOC_QUERYCAP: {
            auto* c = static_cast<v4l2_capability*>(arg);
            std::strncpy(reinterpret_cast<char*>(c->card), node.card.c_str(), sizeof c->card - 1);
            c->capabilities = node.caps | V4L2_CAP_DEVICE_CAPS;
            c->device_caps = node.caps;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto* d = static_cast<v4l2_fmtdesc*>(arg);
            // EINVAL past the last entry is how V4L2 ends an enumeration; callers count the index
            // up until they get it.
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
            // The width and height asked for are not looked at, as the intervals hold for every
            // size of the format.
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
            // Kept exactly as asked, with no size adjusted. REQBUFS takes the buffer size from it,
            // so S_FMT has to come first.
            format = f->fmt.pix;
            return 0;
        }
        case VIDIOC_S_PARM:
            calls.push_back("S_PARM");
            return 0;
        case VIDIOC_REQBUFS: {
            auto* r = static_cast<v4l2_requestbuffers*>(arg);
            calls.push_back("REQBUFS " + std::to_string(r->count));
            // A count of 0 releases all buffers. Both queues are emptied below because their
            // indexes refer to the old set.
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
            // EAGAIN is what a non-blocking V4L2 device gives when no frame is ready.
            if (done.empty())
                return fail(EAGAIN);
            b->index = done.front();
            b->bytesused = used[b->index];
            done.pop_front();
            return 0;
        }
        case VIDIOC_STREAMON:
            calls.push_back("STREAMON");
            // With 2 here, two STREAMON calls fail with EIO and leave streaming off, and the third
            // succeeds.
            if (streamOnFailures > 0) {
                --streamOnFailures;
                return fail(EIO);
            }
            streaming = true;
            return 0;
        case VIDIOC_STREAMOFF:
            calls.push_back("STREAMOFF");
            // Stopping gives all buffers back to the camera, filled or not, as in V4L2. They must
            // be queued again before deliver() works after a restart.
            streaming = false;
            queued.clear();
            done.clear();
            return 0;
        default:
            return fail(ENOTTY);
        }
    }

  private:
    // 64 MiB between buffers, so that map() can tell the index from the offset alone. The product
    // is 32 bits wide: indexes 0 to 63 give distinct offsets, and 64 would wrap to 0.
    static constexpr uint32_t kOffsetStep = 1u << 26;
    static FakeControl* control(FakeNode& node, uint32_t id)
    {
        for (auto& c : node.controls)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    int queryControl(FakeNode& node, v4l2_queryctrl& q)
    {
        const FakeControl* found = nullptr;
        if (q.id & V4L2_CTRL_FLAG_NEXT_CTRL) {
            if (!node.listsControls)
                return fail(EINVAL);
            // The id without its flags is the control the caller had last; 0 starts from the
            // lowest.
            const uint32_t after = q.id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
            // Takes the smallest id above that one, whatever the list order: with ids 10, 30 and
            // 20, the one after 10 is 20.
            for (const auto& c : node.controls)
                if (c.id > after && (!found || c.id < found->id))
                    found = &c;
        } else {
            found = control(node, q.id);
        }
        if (!found)
            return fail(EINVAL);
        // Clears the flags that came in with the id. The id found replaces it, and the caller
        // continues the walk from there.
        q = v4l2_queryctrl{};
        q.id = found->id;
        q.type = found->type;
        std::strncpy(reinterpret_cast<char*>(q.name), found->name.c_str(), sizeof q.name - 1);
        q.minimum = found->minimum;
        q.maximum = found->maximum;
        q.step = found->step;
        q.default_value = found->defaultValue;
        q.flags = found->flags;
        return 0;
    }
    // Sets errno and gives -1, so a case can return it directly as a failed system call.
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
    // Three bytes a pixel for BGR24 and two for any other format: 640x480 gives 921600 or 614400.
    // It is 0 until S_FMT has set a size.
    size_t frameBytes() const
    {
        size_t n = static_cast<size_t>(format.width) * format.height;
        return format.pixelformat == V4L2_PIX_FMT_BGR24 ? n * 3 : n * 2;
    }

    v4l2_pix_format format{};
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<uint32_t> used;
    // An index in neither `queued` nor `done` is in the camera's hands.
    std::deque<uint32_t> queued;
    std::deque<uint32_t> done;
    bool streaming = false;
};

} // namespace videotest
