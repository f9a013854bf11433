#include "meeting/video/KVideoInputDevice.h"

#include "meeting/core/base/ModuleLog.h"

void KVideoInputDevice::release()
{
    if (isCapturing())
        StopCap();
    Close();
    deleteLater();
}

std::optional<FrameInfo> KVideoInputDevice::getVideoFrameByDstSize(int width, int height, int fps)
{
    return chooseCaptureFormat(capabilities(), width, height, fps);
}

void KVideoInputDevice::SetImgScaleType(int type)
{
    zlog::Video.info("SetImgScaleType:%d", type);
    m_scaleType = type;
}

void KVideoInputDevice::createConfigWnd(void* parent)
{
    (void)parent;
    zlog::Video.info("camera has no property window");
}
