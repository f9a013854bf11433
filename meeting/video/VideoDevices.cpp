/*
 * Puts V4L2 nodes and synthetic cameras behind one listing and one open call. A context without a
 * store or I/O layer falls back to the process-wide one. The id decides which kind is opened, and
 * the capability query opens the camera the same way just to read its formats.
 */
#include "meeting/video/VideoDevices.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/KVideoInputDeviceSynthetic.h"
#include "meeting/video/KVideoInputDeviceV4l2.h"
#include "platform/V4l2Io.h"

#include <memory>

namespace {

CAppDataSaveFile* storeOf(const VideoDeviceContext& ctx)
{
    return ctx.settings ? ctx.settings : getAppDataSaveFile();
}

platform::V4l2Io& ioOf(const VideoDeviceContext& ctx)
{
    return ctx.io ? *ctx.io : platform::systemV4l2Io();
}

// How many synthetic cameras the test settings ask for.
int syntheticCount(const VideoDeviceContext& ctx)
{
    const int n = storeOf(ctx)->getInt(AppData::syntheticCamera, 0);
    return n < 0 ? 0 : (n > kMaxSyntheticCameras ? kMaxSyntheticCameras : n);
}

} // namespace

bool listVideoDevices(QList<QPair<QString, QString>>& out, const VideoDeviceContext& ctx)
{
    // The caller's list may already hold entries, so only growth counts as having found a camera.
    int before = out.size();
    for (const V4l2Node& node : listV4l2Cameras(ioOf(ctx)))
        out.append({node.name, node.path});
    const int synthetic = syntheticCount(ctx);
    for (int n = 1; n <= synthetic; ++n)
        out.append({KVideoInputDeviceSynthetic::deviceName(n), KVideoInputDeviceSynthetic::devicePath(n)});
    return out.size() > before;
}

KVideoInputDevice* createVideoInputDevice(const QString& id, const VideoDeviceContext& ctx)
{
    // Synthetic numbers start at 1, so 0 sends the id on to V4L2. A number above the configured
    // count gives null without trying a node.
    if (const int n = KVideoInputDeviceSynthetic::numberOf(id))
        return n <= syntheticCount(ctx) ? new KVideoInputDeviceSynthetic(ctx.settings, n) : nullptr;
    return KVideoInputDeviceV4l2::open(id, ioOf(ctx), ctx.settings);
}

bool queryDeviceCapabilities(const QString& id, Capabilities& caps, const VideoDeviceContext& ctx)
{
    // When the camera cannot be opened, caps keeps what the caller had in it.
    std::unique_ptr<KVideoInputDevice> dev(createVideoInputDevice(id, ctx));
    if (!dev)
        return false;
    caps = dev->capabilities();
    dev->Close();
    return !caps.formats.isEmpty();
}
