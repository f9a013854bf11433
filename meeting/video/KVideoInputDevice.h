// One camera as the capture task sees it. The task creates a device per start of
// capture, on its own thread, and makes every call from that thread.
#pragma once

#include "meeting/video/CameraFormats.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <optional>

class KVideoInputDevice : public QObject {
    Q_OBJECT
  public:
    ~KVideoInputDevice() override = default;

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
    // The camera's own settings window; none of our backends has one.
    virtual void createConfigWnd(void* parent);
    virtual void Close() = 0;

  signals:
    void s_StartFinished(bool bSuccess);

  protected:
    bool m_deNoise = true;
    bool m_deinterlace = false;
    bool m_flipInvert = false;
    int m_scaleType = 0;
    QSize m_netSize;
};
