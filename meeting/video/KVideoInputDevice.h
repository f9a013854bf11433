// One camera as the capture task sees it. The task creates a device per start of
// capture, on its own thread, and makes every call from that thread.
#pragma once

#include "meeting/core/modules/CameraSettings.h"
#include "meeting/video/CameraFormats.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <memory>
#include <optional>

class KVideoInputDevice : public QObject {
    Q_OBJECT
  public:
    ~KVideoInputDevice() override;

    virtual const Capabilities& capabilities() const = 0;
    // Stops if capturing, closes, and deletes the device later.
    virtual void release();
    virtual void setDeNoise(bool on) { m_deNoise = on; }
    bool isDeNoise() const { return m_deNoise; }
    // The size pictures are sent at (empty: none sent): a larger picture is scaled down to
    // it before it is denoised.
    void setNetSize(QSize size) { m_netSize = size; }
    QSize netSize() const { return m_netSize; }
    virtual void setDeinterlace(bool on) { m_deinterlace = on; }
    bool isDeinterlace() const { return m_deinterlace; }
    // Turns every picture upside down (for a camera mounted the other way round).
    virtual void setFlipInvert(bool on) { m_flipInvert = on; }
    bool isFlipInvert() const { return m_flipInvert; }
    // The best capture format for the wanted size and rate.
    virtual std::optional<FrameInfo> getVideoFrameByDstSize(int width, int height, int fps);
    virtual bool StartCap(const FrameInfo& format) = 0;
    virtual void StopCap() = 0;
    virtual bool isCapturing() const = 0;
    // 0 crop, 1 scale, 2 pad to 16:9.
    virtual void SetImgScaleType(int type);
    int imgScaleType() const { return m_scaleType; }
    // The newest picture: > 0 a picture, 0 none, < 0 failure.
    virtual int GetFrameDataNoDelay(int& format, QByteArray& data, QSize& size) = 0;
    // The camera's name as its settings window shows it.
    virtual QString cameraName() const { return QString(); }
    // The camera's own settings (its driver's controls); none by default.
    virtual CameraControls controls() { return {}; }
    // Sets one of them; false when the camera refuses the value.
    virtual bool setControl(quint32 id, qint32 value);
    // Opens the registered camera settings window with the controls over the window of
    // native handle `parent` and returns at once: the window applies each change through
    // this device's thread while the capture runs on. Nothing when there are no controls.
    void createConfigWnd(void* parent);
    virtual void Close() = 0;

  signals:
    void s_StartFinished(bool bSuccess);

  protected:
    bool m_deNoise = true;
    bool m_deinterlace = false;
    bool m_flipInvert = false;
    int m_scaleType = 0;
    QSize m_netSize;

  private:
    class ControlLink;
    // Shared with every settings window opened for the device; cut when the device goes.
    std::shared_ptr<ControlLink> m_controlLink;
};
