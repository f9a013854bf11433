// A camera through V4L2 (memory-mapped streaming), every system call through the
// injectable layer of platform/V4l2Io.h.
#pragma once

#include "meeting/video/KCaptureDeviceBase.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {
class V4l2Io;
}

// A capture node: its card name and device path.
struct V4l2Node {
    QString name;
    QString path;
};

// Capture nodes that can stream (output, metadata and codec nodes are left out).
std::vector<V4l2Node> listV4l2Cameras(platform::V4l2Io& io);
// Reads every usable format of an open node; true when at least one was found. The
// device's own description of each format (fourcc, size, interval) goes to `raw` by
// capability index.
struct V4l2FormatDesc {
    uint32_t fourcc = 0;
    uint32_t width = 0, height = 0;
    uint32_t intervalNum = 0, intervalDen = 0;
};
bool readV4l2Capabilities(platform::V4l2Io& io, int fd, Capabilities& caps, std::vector<V4l2FormatDesc>& raw);

class KVideoInputDeviceV4l2 : public KCaptureDeviceBase {
    Q_OBJECT
  public:
    static constexpr int kBufferCount = 4;

    // Opens the camera whose name or path is `id`; null when there is none or it offers
    // no usable format.
    static KVideoInputDeviceV4l2* open(const QString& id, platform::V4l2Io& io, CAppDataSaveFile* settings);
    ~KVideoInputDeviceV4l2() override;

    void Close() override;
    QString deviceId() const { return m_id; }
    QString cameraName() const override { return m_name; }
    // The driver's user controls (V4l2Controls.h).
    CameraControls controls() override;
    bool setControl(quint32 id, qint32 value) override;

  protected:
    bool streamStart(const FrameInfo& format) override;
    bool streamRunning() override { return m_streaming; }
    bool streamRetry(QString& reason) override;
    bool streamHasBuffer() override;
    int streamNewest(const uint8_t*& raw, uint64_t& serial) override;
    bool streamRestart() override;
    void streamStop() override;
    QString streamDescription() override;

  private:
    KVideoInputDeviceV4l2(platform::V4l2Io& io, CAppDataSaveFile* settings);
    bool xioctl(unsigned long request, void* arg, const char* name, bool quietOnAgain = false);
    bool queueAll();
    // Dequeues everything ready; the newest buffer stays out, older ones go back.
    // 1 a newer buffer, 0 nothing new, -1 failure.
    int drain();

    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
        uint32_t used = 0;
    };

    platform::V4l2Io& m_io;
    int m_fd = -1;
    QString m_id;
    QString m_name;
    std::vector<V4l2FormatDesc> m_raw;
    std::vector<Buffer> m_buffers;
    int m_held = -1;         // the newest buffer, kept out of the driver's queue
    uint64_t m_dequeued = 0; // buffers taken from the driver so far
    bool m_streaming = false;
    int m_lastErrno = 0;
};
