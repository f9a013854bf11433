#include "meeting/video/V4l2Controls.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/V4l2Io.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <linux/videodev2.h>

namespace {

constexpr uint32_t kListingFlags = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;

QString fixedText(const __u8* text, size_t size)
{
    const char* chars = reinterpret_cast<const char*>(text);
    return QString::fromUtf8(chars, static_cast<int>(strnlen(chars, size)));
}

bool typeOf(uint32_t v4l2Type, CameraControl::Type& type)
{
    switch (v4l2Type) {
    case V4L2_CTRL_TYPE_INTEGER:
        type = CameraControl::Type::Integer;
        return true;
    case V4L2_CTRL_TYPE_BOOLEAN:
        type = CameraControl::Type::Boolean;
        return true;
    case V4L2_CTRL_TYPE_MENU:
        type = CameraControl::Type::Menu;
        return true;
    case V4L2_CTRL_TYPE_INTEGER_MENU:
        type = CameraControl::Type::IntegerMenu;
        return true;
    case V4L2_CTRL_TYPE_BUTTON:
        type = CameraControl::Type::Button;
        return true;
    case V4L2_CTRL_TYPE_CTRL_CLASS:
        type = CameraControl::Type::Group;
        return true;
    default:
        return false;
    }
}

// A menu's entries: the driver may leave holes between its minimum and maximum. Only the
// first indexes of a wider range are asked for (the range is the driver's word, and each
// index is a call on the capture thread).
void readMenu(platform::V4l2Io& io, int fd, CameraControl& control)
{
    const qint64 first = std::max<qint64>(control.minimum, 0);
    qint64 last = control.maximum;
    if (last - first >= kMaxCameraMenuIndexes) {
        zlog::Video.warning("camera control 0x%x: menu of indexes %lld to %lld, the first %d asked for",
                            control.id, static_cast<long long>(first), static_cast<long long>(last),
                            kMaxCameraMenuIndexes);
        last = first + kMaxCameraMenuIndexes - 1;
    }
    for (qint64 index = first; index <= last; ++index) {
        v4l2_querymenu item{};
        item.id = control.id;
        item.index = static_cast<uint32_t>(index);
        if (io.ioctl(fd, VIDIOC_QUERYMENU, &item) < 0)
            continue;
        const QString text = control.type == CameraControl::Type::IntegerMenu
                                 ? QString::number(static_cast<qlonglong>(item.value))
                                 : fixedText(item.name, sizeof item.name);
        control.menu.append({static_cast<qint32>(index), text});
    }
}

// Appends the control the driver described; false when the window cannot show it.
bool addControl(platform::V4l2Io& io, int fd, const v4l2_queryctrl& query, CameraControls& out)
{
    CameraControl control;
    if ((query.flags & V4L2_CTRL_FLAG_DISABLED) || !typeOf(query.type, control.type))
        return false;
    control.id = query.id;
    control.name = fixedText(query.name, sizeof query.name);
    control.minimum = query.minimum;
    control.maximum = query.maximum;
    control.step = query.step > 0 && query.step <= INT32_MAX ? static_cast<qint32>(query.step) : 1;
    control.defaultValue = query.default_value;
    control.value = query.default_value;
    // A grabbed control cannot change while the camera streams.
    control.readOnly = query.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED);
    control.inactive = query.flags & V4L2_CTRL_FLAG_INACTIVE;
    if (control.type == CameraControl::Type::Menu || control.type == CameraControl::Type::IntegerMenu) {
        readMenu(io, fd, control);
        if (control.menu.isEmpty())
            return false;
    }
    const bool hasValue = control.type != CameraControl::Type::Group &&
                          control.type != CameraControl::Type::Button &&
                          !(query.flags & V4L2_CTRL_FLAG_WRITE_ONLY);
    if (hasValue) {
        v4l2_control current{};
        current.id = control.id;
        if (io.ioctl(fd, VIDIOC_G_CTRL, &current) >= 0)
            control.value = current.value;
    }
    out.append(control);
    return true;
}

// Drivers without the control framework answer only for the ids they have.
void readByNumber(platform::V4l2Io& io, int fd, CameraControls& out)
{
    for (uint32_t id = V4L2_CID_BASE; id < V4L2_CID_LASTP1; ++id) {
        v4l2_queryctrl query{};
        query.id = id;
        if (io.ioctl(fd, VIDIOC_QUERYCTRL, &query) >= 0)
            addControl(io, fd, query, out);
    }
    // The private ids run on until the first refusal, within a bound.
    for (int asked = 0;; ++asked) {
        if (asked == kMaxCameraPrivateControls) {
            zlog::Video.warning("camera answers for %d private controls, the rest not asked for",
                                kMaxCameraPrivateControls);
            break;
        }
        const uint32_t id = V4L2_CID_PRIVATE_BASE + static_cast<uint32_t>(asked);
        v4l2_queryctrl query{};
        query.id = id;
        if (io.ioctl(fd, VIDIOC_QUERYCTRL, &query) < 0)
            break;
        addControl(io, fd, query, out);
    }
}

// The controls one after the other, for as long as each answer names a higher id than the
// one before and the list is within its bound. False when the driver cannot list them.
bool readListed(platform::V4l2Io& io, int fd, CameraControls& out)
{
    uint32_t last = 0;
    for (int listed = 0;; ++listed) {
        v4l2_queryctrl query{};
        query.id = last | V4L2_CTRL_FLAG_NEXT_CTRL;
        if (io.ioctl(fd, VIDIOC_QUERYCTRL, &query) < 0)
            return listed > 0;
        if ((query.id & kListingFlags) != 0 || query.id <= last) {
            zlog::Video.warning("camera lists control 0x%x after 0x%x: the list ends there", query.id, last);
            return true;
        }
        if (listed == kMaxCameraControls) {
            zlog::Video.warning("camera lists more than %d controls: the rest not asked for",
                                kMaxCameraControls);
            return true;
        }
        last = query.id;
        addControl(io, fd, query, out);
    }
}

// Drops the titles with no control under them.
void dropEmptyGroups(CameraControls& controls)
{
    CameraControls kept;
    for (int i = 0; i < controls.size(); ++i) {
        const bool group = controls[i].type == CameraControl::Type::Group;
        const bool nextIsControl =
            i + 1 < controls.size() && controls[i + 1].type != CameraControl::Type::Group;
        if (!group || nextIsControl)
            kept.append(controls[i]);
    }
    controls = kept;
}

} // namespace

CameraControls readV4l2Controls(platform::V4l2Io& io, int fd)
{
    CameraControls out;
    if (fd < 0)
        return out;
    if (!readListed(io, fd, out))
        readByNumber(io, fd, out);
    dropEmptyGroups(out);
    return out;
}

bool setV4l2Control(platform::V4l2Io& io, int fd, quint32 id, qint32 value)
{
    v4l2_control control{};
    control.id = id;
    control.value = value;
    if (io.ioctl(fd, VIDIOC_S_CTRL, &control) >= 0)
        return true;
    const int error = errno;
    zlog::Video.warning("VidV4L2 Function 'ioctl(VIDIOC_S_CTRL)' failed:%d(%s) (control:0x%x, value:%d)",
                        error, std::strerror(error), id, value);
    return false;
}
