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

bool syntheticEnabled(const VideoDeviceContext& ctx)
{
    return storeOf(ctx)->getInt(AppData::syntheticCamera, 0) == 1;
}

bool isSynthetic(const QString& id)
{
    return id == KVideoInputDeviceSynthetic::deviceName() || id == KVideoInputDeviceSynthetic::devicePath();
}

} // namespace

bool listVideoDevices(QList<QPair<QString, QString>>& out, const VideoDeviceContext& ctx)
{
    int before = out.size();
    for (const V4l2Node& node : listV4l2Cameras(ioOf(ctx)))
        out.append({node.name, node.path});
    if (syntheticEnabled(ctx))
        out.append({KVideoInputDeviceSynthetic::deviceName(), KVideoInputDeviceSynthetic::devicePath()});
    return out.size() > before;
}

KVideoInputDevice* createVideoInputDevice(const QString& id, const VideoDeviceContext& ctx)
{
    if (isSynthetic(id))
        return syntheticEnabled(ctx) ? new KVideoInputDeviceSynthetic(ctx.settings) : nullptr;
    return KVideoInputDeviceV4l2::open(id, ioOf(ctx), ctx.settings);
}

bool queryDeviceCapabilities(const QString& id, Capabilities& caps, const VideoDeviceContext& ctx)
{
    std::unique_ptr<KVideoInputDevice> dev(createVideoInputDevice(id, ctx));
    if (!dev)
        return false;
    caps = dev->capabilities();
    dev->Close();
    return !caps.formats.isEmpty();
}
