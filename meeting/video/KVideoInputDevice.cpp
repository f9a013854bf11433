/*
 * Holds what camera devices share: orderly release, the choice of a capture format and the route
 * to a settings window. The window lives on the application's thread and the device on its own, so
 * they exchange queued calls and copies of the control list, joined by a link that the device cuts
 * in its destructor.
 */
#include "meeting/video/KVideoInputDevice.h"

#include "meeting/core/base/ModuleLog.h"

#include <QCoreApplication>
#include <mutex>

void KVideoInputDevice::release()
{
    if (isCapturing())
        StopCap();
    Close();
    // Deletion waits for the event loop, but the caller must treat the pointer as gone.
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

// The window's way to the device: it may outlive the device, so the device cuts the link
// when it goes, and a change reaches the device as an event on its own thread, which the
// device's end discards.
class KVideoInputDevice::ControlLink : public CameraControlTarget {
  public:
    explicit ControlLink(KVideoInputDevice* device) : m_device(device) {}

    void cut()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_device = nullptr;
    }

    void setControl(quint32 id, qint32 value, std::function<void(const CameraControls&)> readBack) override
    {
        // Held while the event is posted, so cut() in the destructor waits and the device cannot
        // vanish between check and post.
        std::lock_guard<std::mutex> lock(m_mutex);
        KVideoInputDevice* device = m_device;
        if (!device)
            return;
        QMetaObject::invokeMethod(
            device,
            [device, id, value, readBack = std::move(readBack)] {
                device->setControl(id, value);
                if (!readBack || !QCoreApplication::instance())
                    return;
                // The controls are read again after the change, so the window shows what the
                // camera really holds, even if it refused the value.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [readBack, now = device->controls()] { readBack(now); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

  private:
    std::mutex m_mutex;
    KVideoInputDevice* m_device;
};

KVideoInputDevice::~KVideoInputDevice()
{
    if (m_controlLink)
        m_controlLink->cut();
}

bool KVideoInputDevice::setControl(quint32, qint32)
{
    // A device without controls refuses every value.
    return false;
}

void KVideoInputDevice::createConfigWnd(void* parent)
{
    const CameraControls list = controls();
    QCoreApplication* app = QCoreApplication::instance();
    if (list.isEmpty() || !app) {
        zlog::Video.info("camera has no settings window");
        return;
    }
    zlog::Video.info("camera settings window: %d controls", static_cast<int>(list.size()));
    // One link serves all windows of this device, so a single cut reaches them all.
    if (!m_controlLink)
        m_controlLink = std::make_shared<ControlLink>(this);
    std::shared_ptr<CameraControlTarget> target = m_controlLink;
    const quintptr window = reinterpret_cast<quintptr>(parent);
    // The call carries copies and the shared link but not the device itself, which may be gone by
    // the time it runs.
    QMetaObject::invokeMethod(
        app,
        [window, name = cameraName(), list, target] {
            if (CameraSettingsWindow* settings = CameraSettingsWindow::instance())
                settings->showCameraSettings(window, name, list, target);
            else
                zlog::Video.warning("no camera settings window registered");
        },
        Qt::QueuedConnection);
}
