// Decodes one received camera stream (one sender terminal and device number) on a
// thread of its own: checks the packet header, waits for a key frame after a loss,
// decodes to BGRA and keeps only the newest picture.
#pragma once

#include "meeting/core/base/FrameBacklog.h"
#include "meeting/core/base/KSpeedStatic.h"
#include "meeting/video/VideoTypes.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>

class CAppDataSaveFile;
class QTimer;

class KVideoDecoderH264 : public QObject {
    Q_OBJECT
  public:
    // Largest picture a camera stream may carry; larger ones are refused.
    static constexpr int kMaxWidth = 1920;
    static constexpr int kMaxHeight = 1080;

    // settings: the store for "logVideoInfo" and "VStaticDruation" (null: the process's).
    KVideoDecoderH264(short termId, int devId, CAppDataSaveFile* settings = nullptr);
    ~KVideoDecoderH264() override;

    // Starts the decoder's thread, which opens the codec.
    void start();
    // Asks the thread to end without waiting for it.
    void requestQuit() { m_thread.quit(); }
    // Ends the thread and waits for it; the codec is closed.
    void quitAndWait();
    // Without a thread: opens the codec on the caller's thread, which then calls the
    // slots itself.
    bool openCodec();

    // Queues one packet for the decoder's thread; any thread. While the thread lags more
    // than a few packets behind, packets are dropped until the next key frame. Whether the
    // packet was queued.
    bool receive(const QByteArray& packet, bool keyFrame);
    // Called on the decoder's thread once each queued packet has been handled (decoded or
    // not); set before the thread starts.
    void setAfterPacket(std::function<void()> afterPacket) { m_afterPacket = std::move(afterPacket); }
    // Packets queued by receive() that the thread has not handled.
    int unhandled() const { return m_unhandled.load(); }
    const FrameBacklog& backlog() const { return m_backlog; }

    bool takeDecodedFrame(VideoFrameData& out);
    qint64 lastReceiveTime();

    short termId() const { return m_termId; }
    int devId() const { return m_devId; }
    qint8 camId() const { return static_cast<qint8>(m_camID.load()); }
    uint16_t lastSn() const { return m_lastSn; }

  signals:
    void s_camIDChanged(short termID, qint8 devID, qint8 oldCamID, qint8 newCamID);
    void s_decoded(short termID, qint8 camID);
    void s_speedStatic(VideoStreamStatic info);
    void s_recvData(QByteArray vdata);
    void s_clearCamID();

  public slots:
    void slot_recvData(QByteArray vdata);
    void slot_reportSpeed();
    void slot_clearCamID();

  private:
    void closeCodec();
    void decodePicture(const QByteArray& vdata, uint16_t sn);
    // On the thread, after a packet: reports the statistics once they are nearly a second
    // old and starts the report timer again, so that a stream's packets carry the reports
    // and the timer wakes the thread only when they stop coming.
    void reportIfDue();

    short m_termId;
    int m_devId;
    QThread m_thread;
    QTimer* m_reportTimer;
    void* m_handle = nullptr;
    bool m_verbose = false;

    std::atomic<int> m_camID{0};
    int m_definition = 0;
    int m_crf = 0;
    uint16_t m_lastSn = 0;
    int m_decodedCount = 0;

    std::mutex m_mutex; // guards the frame slot and the last receive time
    VideoFrameData m_frame;
    // The two pictures handed out last, kept by the decoding thread. A window holds the
    // picture it shows until the next one comes, so by then it has let go of the one
    // before: the next picture of the same size is converted into whichever of the two
    // no taker holds (the newer first, its memory is the warmer), not into a new one.
    QByteArray m_spares[2];
    int m_newerSpare = 0;
    qint64 m_lastReceiveMs;

    KSpeedStatic m_stat;
    // When the last report was made (the timer's or a packet's), steady milliseconds.
    qint64 m_lastReportMs = 0;
    FrameBacklog m_backlog;
    std::function<void()> m_afterPacket;
    std::atomic<int> m_unhandled{0};
};
