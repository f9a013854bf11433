// A synthetic camera: a real picture source (a libavfilter test pattern, its own for each
// camera number) on its own
// 30 fps clock, offering YUYV and MJPG from 640x480 to 1920x1080, for tests, benchmarks
// and machines without a camera. The first second's pictures are made as they are due
// and then replayed in a loop, so that, like a real camera, the source costs the
// capturing process next to nothing. Listed only when "TestCfg.ini" asks for it (section
// "CFG", key "syntheticCamera" = the number of synthetic cameras).
#pragma once

#include "meeting/video/KCaptureDeviceBase.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class KVideoInputDeviceSynthetic : public KCaptureDeviceBase {
    Q_OBJECT
  public:
    static constexpr int kFps = 30;
    static constexpr size_t kLoopFrames = kFps;
    // The name of the thread that makes the pictures.
    static constexpr const char* kThreadName = "zt-synthcam";
    // Camera n (from 1) of the synthetic cameras "TestCfg.ini" asks for: the first is
    // "Synthetic camera" at "synthetic:camera", the others carry their number.
    static QString deviceName(int n = 1);
    static QString devicePath(int n = 1);
    // The camera number of a synthetic camera's name or path; 0 for any other text.
    static int numberOf(const QString& id);
    // The libavfilter source that draws camera n: each camera has its own pattern.
    static const char* patternOf(int n);
    static Capabilities syntheticCapabilities();

    explicit KVideoInputDeviceSynthetic(CAppDataSaveFile* settings = nullptr, int number = 1);
    ~KVideoInputDeviceSynthetic() override;

    void Close() override;
    QString cameraName() const override { return deviceName(m_number); }
    // One control, as a camera's driver would offer it: "Vertical Flip" turns the
    // pictures upside down.
    CameraControls controls() override;
    bool setControl(quint32 id, qint32 value) override;
    // Pictures made so far by the current stream.
    uint64_t producedFrames() const { return m_produced.load(); }

  protected:
    bool streamStart(const FrameInfo& format) override;
    bool streamRunning() override { return m_thread.joinable(); }
    bool streamRetry(QString& reason) override;
    bool streamHasBuffer() override;
    int streamNewest(const uint8_t*& raw, uint64_t& serial) override;
    bool streamRestart() override;
    void streamStop() override;
    QString streamDescription() override;

  private:
    void produce(FrameInfo format);

    std::optional<FrameInfo> m_format;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::vector<std::vector<uint8_t>> m_loop; // guarded by m_mutex; entries never change
    size_t m_newest = 0;                      // guarded by m_mutex
    std::atomic<uint64_t> m_produced{0};
    bool m_failed = false;
    int m_number = 1;
};
