// Owns one local camera while it is open: opens its device on a thread of its own,
// chooses the capture size, starts capturing and takes a picture at the capture rate
// into two one-frame slots: a BGRA picture for the own preview, and the device's
// picture for the encoder.
#pragma once

#include "meeting/video/NetFrameSource.h"
#include "meeting/video/VideoTypes.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>

class CAppDataSaveFile;
class KVideoInputDevice;
class QHDTimer;

struct CapTaskEnv {
    // Makes the device for an id; null: the machine's cameras (VideoDevices.h).
    std::function<KVideoInputDevice*(const QString& id)> createDevice;
    // Settings store for "LOCKVIDEOCAPSIZE" and "CAPIMGSCALETYPE"; null: the process's.
    CAppDataSaveFile* settings = nullptr;
};

class KCapTask : public QObject, public NetFrameSource {
    Q_OBJECT
  public:
    KCapTask(const QString& devId, int devNum, bool localPreviewFromEncoder, CapTaskEnv env = CapTaskEnv());
    ~KCapTask() override;

    // 0 idle, 1 starting, 2 running.
    int captureState();
    // Whether the running camera has settings of its own to show (createConfigWnd).
    bool hasConfigWnd() const { return m_hasConfigWnd.load(); }
    void stopCapture();
    bool takeLocalFrame(VideoFrameData& out);
    bool takeNetFrame(VideoFrameData& out) override;
    void setNetPictureSize(QSize size) override;

    // The capture size for a definition: "LOCKVIDEOCAPSIZE" ("<w>*<h>") when it is
    // exactly two numbers, else 1920x1080, 1280x720 or 640x480.
    static QSize chooseCaptureSize(int definition, CAppDataSaveFile* settings);

    // For diagnosis and tests.
    int frameIntervalMs() const { return m_frameIntervalMs.load(); }
    int definition();
    QSize captureSize();

  signals:
    void s_startDevRslt(bool bSuccess);
    void s_capLocalFrame(qint8 uiID);
    void s_startCap();
    void s_stopCap();
    void s_setUiID(qint8 uiid);
    void s_setLocOut(bool bOut);
    void s_setNetOut(bool bOut);
    void s_setCapSize(VDefinition_TYPE vdType, int fps);
    void s_setDeNoise(bool bDeNoise);
    void s_setDeinterlace(bool b);
    void s_createConfigWnd(void* pWnd);

  public slots:
    void slot_setUiID(qint8 uiid);
    void slot_startCap();
    void slot_stopCap();
    void slot_setLocOut(bool bOut);
    void slot_setNetOut(bool bOut);
    void slot_setCapSize(VDefinition_TYPE vdType, int fps);
    void slot_setDeNoise(bool bDeNoise);
    void slot_setDeinterlace(bool b);
    void slot_createConfigWnd(void* pWnd);
    void slot_StartFinished(bool bSuccess);
    void slot_capFrameData();

  private:
    bool startCapture();
    void innerStop();
    void startFailed();
    CAppDataSaveFile* settings() const;

    QString m_devId;
    int m_devNum;
    bool m_localFromEncoder;
    CapTaskEnv m_env;
    QThread m_thread;
    QHDTimer* m_frameTimer;
    std::atomic<int> m_frameIntervalMs{1000};
    std::atomic<int> m_uiID{0};
    KVideoInputDevice* m_device = nullptr;
    std::atomic<bool> m_hasConfigWnd{false};

    std::mutex m_mutex; // guards the state, rate, definition, size and switches
    int m_state = 0;
    int m_fps = 1;
    int m_definition = VDEF_NORMAL;          // what the camera gives: goes with the frames
    int m_requestedDefinition = VDEF_NORMAL; // what the owner asked for
    QSize m_capSize{640, 480};
    QSize m_netSize;
    bool m_deNoise = true;
    bool m_deinterlace = false;
    bool m_localOut = true;
    bool m_netOut = false;

    std::mutex m_localMutex;
    VideoFrameData m_localFrame;
    std::mutex m_netMutex;
    VideoFrameData m_netFrame;
};
