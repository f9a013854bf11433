// The part of a camera device that both backends share: the start check (the stream
// must run within 6 s and deliver a first buffer within 30 s, checked every 20 ms), the
// restart after a failed read, and the picture pipeline. A backend supplies the stream.
#pragma once

#include "meeting/video/CapturePipeline.h"
#include "meeting/video/KVideoInputDevice.h"

#include <QTimer>

class CAppDataSaveFile;

class KCaptureDeviceBase : public KVideoInputDevice {
    Q_OBJECT
  public:
    static constexpr int kCheckIntervalMs = 20;
    static constexpr int kRunTimeoutMs = 6000;
    static constexpr int kFirstBufferTimeoutMs = 30000;

    explicit KCaptureDeviceBase(CAppDataSaveFile* settings);
    ~KCaptureDeviceBase() override;

    const Capabilities& capabilities() const override { return m_caps; }
    bool StartCap(const FrameInfo& format) override;
    void StopCap() override;
    bool isCapturing() const override { return m_state != 0; }
    int GetFrameDataNoDelay(int& format, QByteArray& data, QSize& size) override;

    // 0 stopped, 1 started (waiting for the stream to run), 2 running (waiting for the
    // first buffer), 3 delivering.
    int captureState() const { return m_state; }
    const CapturePipeline& pipeline() const { return m_pipeline; }

  public slots:
    void OnTime2CheckStartState();

  protected:
    // Sets the format, prepares the buffers and switches the stream on; false when the
    // device cannot capture the format. A stream that does not start yet is no failure:
    // the start check asks again.
    virtual bool streamStart(const FrameInfo& format) = 0;
    virtual bool streamRunning() = 0;
    // One more attempt to switch the stream on; false with a reason when it fails.
    virtual bool streamRetry(QString& reason) = 0;
    // Whether a buffer has arrived (it becomes the newest one).
    virtual bool streamHasBuffer() = 0;
    // The newest raw sample: > 0 its byte count (raw points at it until the next
    // call) and serial a number that changes with every new sample, 0 none yet, < 0 the
    // stream failed.
    virtual int streamNewest(const uint8_t*& raw, uint64_t& serial) = 0;
    // Stream off and on again; false when it does not come back.
    virtual bool streamRestart() = 0;
    virtual void streamStop() = 0;
    // A text for the log about the stream's state.
    virtual QString streamDescription() = 0;

    Capabilities m_caps;

  private:
    void finishStart(bool ok);

    CapturePipeline m_pipeline;
    QTimer m_checkTimer;
    int m_checkCount = 0;
    int m_state = 0;
    // The sample the last picture was made of: the same one is not made again.
    std::optional<uint64_t> m_taken;
    std::optional<FrameInfo> m_current;
};
