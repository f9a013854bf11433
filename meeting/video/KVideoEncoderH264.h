// Encodes the pictures of one local camera to H.264 and sends them as video packets.
// Runs on a thread of its own: it takes the newest picture of the capture task at the
// configured frame rate while the transport's queue is short enough, adapts the crf to
// the frame rate that actually gets through, and demands a key frame every 8 s and
// after a refused send.
#pragma once

#include "meeting/core/base/KSpeedStatic.h"
#include "meeting/video/VideoTypes.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>

class CAppDataSaveFile;
class NetFrameSource;
class QHDTimer;
class QTimer;
class VideoSendPort;

struct VideoEncoderEnv {
    // The transport; null means the process's transport facade.
    VideoSendPort* port = nullptr;
    // Settings store for "logVideoInfo" and "VStaticDruation"; null means the process's.
    CAppDataSaveFile* settings = nullptr;
    // 32-bit millisecond tick count.
    KSpeedStatic::TickSource tick = &KSpeedStatic::systemTick;
    // Whether the own terminal is the meeting's focus window now.
    std::function<bool()> isFocus;
    short ownTermId = 0;
    // false: no thread and no timers; the caller drives the slots itself.
    bool ownThread = true;
};

class KVideoEncoderH264 : public QObject {
    Q_OBJECT
  public:
    KVideoEncoderH264(NetFrameSource* capTask, const QString& devId, int devNum, bool localPreview,
                      VideoEncoderEnv env = VideoEncoderEnv());
    ~KVideoEncoderH264() override;

    // Under the lock while started: frame rate, current row, and the measured rates.
    bool getEncodeInfo(int& fps, float& pps, int& bps, VideoQualityDef& quality);

    // For diagnosis and tests: the encode timer's current interval (ms) and the crf.
    int encodeIntervalMs() const { return m_timerIntervalMs; }
    int currentCrf();
    bool hasCodec() const { return m_handle != nullptr; }

  signals:
    void s_needDownVLevel(VIDEO_LV_TYPE curLv);
    void s_speedStatic(VideoStreamStatic info);
    void s_localEncodDat(QByteArray dat);
    void s_stopFinished();
    void s_startEncode();
    void s_stopEncode();
    void s_setUiID(qint8 uiid);
    void s_setQuality(VideoQualityDef vq, int fps);

  public slots:
    void slot_startEncode();
    void slot_stopEncode();
    void slot_setUiID(qint8 uiid);
    void slot_setQuality(VideoQualityDef vq, int fps);
    void slot_free();
    void slot_time2Encode();
    void slot_reportSpeed();

  private:
    bool mayEncode(int fps);
    void encodeFrame(const VideoFrameData& frame);
    void adapt(uint32_t now);
    void reconfigure(int crf, uint32_t now);
    void restartEncodeTimer(int ms);
    QString presetOf(const VideoQualityDef& q) const;

    NetFrameSource* m_source;
    QString m_devId;
    int m_devNum;
    bool m_localPreview;
    VideoEncoderEnv m_env;
    VideoSendPort* m_port;
    bool m_verbose = false;

    QThread m_thread;
    QHDTimer* m_encodeTimer = nullptr;
    QTimer* m_reportTimer = nullptr;
    std::atomic<int> m_timerIntervalMs{0};

    void* m_handle = nullptr;
    std::atomic<int> m_camID{0};
    uint16_t m_sn = 0;
    uint32_t m_lastKeyTick = 0;
    uint32_t m_startTick = 0;
    uint32_t m_lastConfigTick = 0;
    // encodeH264's frame type: asked of the next picture, told of the last packet.
    enum FrameType { FrameAny = 0, FrameKey = 1, FrameSent = 3 };
    int m_frameType = FrameKey;
    int m_sentCount = 0;
    QByteArray m_packet;

    std::mutex m_mutex; // guards the four below
    bool m_started = false;
    VideoQualityDef m_quality;
    int m_crf = -1;
    int m_fps = 1;

    KSpeedStatic m_adaptStat;
    KSpeedStatic m_reportStat;
};
