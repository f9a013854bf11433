// Turns the pictures of the file the sharer plays into film: at the level's frame rate it
// takes the due YUV picture, scales it to the level's width, encodes it to H.264, puts the
// film header in front and hands it to the media transport. It encodes only while the film
// is wanted, paces itself by the transport's film buffer, moves the crf with the rate that
// gets through, and forces key frames every 8 s and after a refused send.
#pragma once

#include "meeting/core/base/KSpeedStatic.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/MediaLevels.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CAppDataSaveFile;
class QTimer;
struct AVFrame;

// Where the encoder takes its pictures from (the file decoder).
class YUVFrameSource {
  public:
    virtual ~YUVFrameSource() = default;
    virtual bool getYUVFrame(MediaFrame& out) = 0;
    // The due picture by reference to a decoded YUV420P AVFrame of out's size, out without
    // data, when the source keeps its pictures so; otherwise decoded is empty and out is
    // filled as getYUVFrame fills it.
    virtual bool getYUVPicture(MediaFrame& out, std::shared_ptr<const AVFrame>& decoded)
    {
        decoded.reset();
        return getYUVFrame(out);
    }
};

// The media transport's film channel as the encoder uses it.
struct FilmSendPort {
    std::function<bool()> isReady;
    std::function<unsigned()> sendingSize;
    std::function<unsigned()> delayMs;
    std::function<unsigned()> confirmMs;
    std::function<bool(unsigned char*, unsigned, bool)> send;

    // The process's transport.
    static FilmSendPort transport();
};

struct MediaEncoderOptions {
    FilmSendPort port = FilmSendPort::transport();
    std::function<uint32_t()> nowMs; // wall-clock tick; empty: the system tick
    int processorCount = 1;
    short ownTermId = 0;
    CAppDataSaveFile* settings = nullptr; // null: the process's
};

class KMediaEncoderH264 : public QObject {
    Q_OBJECT
  public:
    static constexpr int kKeyFrameEveryMs = 8000;
    static constexpr int kAdjustEveryMs = 4000;

    KMediaEncoderH264(YUVFrameSource* source, MediaEncoderOptions options);
    ~KMediaEncoderH264() override;

    // Starts the encoder's thread; without it the slots run on the caller's thread.
    void start();
    bool isRunning() const { return m_thread.isRunning(); }
    QThread* workerThread() { return &m_thread; }
    // False when the thread did not end within timeoutMs (negative: no limit).
    bool wait(int timeoutMs = -1);

    // One encode tick; returns the delay in ms until the next one, which keeps the ticks a
    // period apart however long the encode took.
    int time2Encode();

    // Read-outs for the module and for checks.
    int crfInUse();
    bool isStarted();
    uint32_t sequence() const { return m_sequence; }
    bool encoderOpen() const { return m_handle != nullptr; }
    int encodedWidth() const { return m_row.width; }
    int encodedHeight() const { return m_row.height; }
    int fps() const { return m_fps; }

  signals:
    void s_speedStatic(VideoStreamStatic Info);
    void s_localEncodDat(QByteArray dat);
    void s_stopFinished();
    void s_SetNetOut(bool bNetout);
    void s_needDownVLevel(MediaMgr::VDefinition_TYPE curLv);
    void s_startEncode();
    void s_stopEncode();
    void s_setQuality(MediaMgr::VDefinition_TYPE vt, int fps);

  public slots:
    void slot_SetNetOut(bool bNetout);
    void slot_startEncode();
    void slot_stopEncode();
    void slot_setQuality(MediaMgr::VDefinition_TYPE vt, int fps);
    void slot_time2Encode();
    void slot_reportSpeed();

  private:
    int nextTickIn(uint32_t due, int stepMs);
    bool checkSendBuffer();
    // decoded: the picture by reference (frame then has its size, no data), or null.
    void encodeAndSend(const MediaFrame& frame, const AVFrame* decoded);
    bool openEncode(const MediaLevelInfo& row);
    void closeEncode();
    void adjustCrf(uint32_t now);
    void recfgEncode(int crf);
    const char* presetOf(const MediaLevelInfo& row) const;
    uint32_t now() const;

    YUVFrameSource* m_source;
    MediaEncoderOptions m_options;
    QThread m_thread;
    QThread* m_homeThread;
    QTimer* m_encodeTimer;
    QTimer* m_reportTimer;

    int m_level = 0;
    int m_fps = 1;
    MediaLevelInfo m_row;
    void* m_handle = nullptr;
    bool m_netOut = false;
    bool m_started = false;
    int m_frameType = 1;
    uint32_t m_sequence = 0;
    uint32_t m_startTick = 0;
    uint32_t m_tickDue = 0; // when the next encode tick is due
    uint32_t m_lastKeyTick = 0;
    uint32_t m_lastConfigTick = 0;
    bool m_verbose = false;
    QByteArray m_scaled;
    QByteArray m_packet;

    std::mutex m_mutex; // guards the started flag and the crf in use
    KSpeedStatic m_decisionStat;
    KSpeedStatic m_reportStat;
};
