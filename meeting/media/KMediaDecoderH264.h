// Decodes the shared media film of whoever shares, on a thread of its own for the whole
// run: checks the packet sequence, waits for a key frame after a gap, decodes to BGRA and
// keeps only the newest picture, which is handed out once.
#pragma once

#include "meeting/core/base/FrameBacklog.h"
#include "meeting/core/base/KSpeedStatic.h"
#include "meeting/core/modules/MediaMgr.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <atomic>
#include <mutex>
#include <set>

class CAppDataSaveFile;
class KFLKMediaCallbackImpl;
class QTimer;

class KMediaDecoderH264 : public QObject {
    Q_OBJECT
  public:
    // Largest film picture accepted; portrait files are taller than they are wide.
    static constexpr int kMaxWidth = 1280;
    static constexpr int kMaxHeight = 2560;
    // A picture not followed by another within this time is withdrawn.
    static constexpr int kRemoveAfterMs = 3000;

    // settings: the store for "logVideoInfo" and "VStaticDruation" (null: the process's).
    explicit KMediaDecoderH264(CAppDataSaveFile* settings = nullptr);
    ~KMediaDecoderH264() override;

    // Starts the thread, which opens the codec; quitAndWait ends it and closes the codec.
    void start();
    // False when the thread did not end within timeoutMs (negative: no limit).
    bool quitAndWait(int timeoutMs = -1);
    QThread* workerThread() { return &m_thread; }

    // Without a thread: opens the codec on the caller's thread, which then calls the
    // slots itself.
    bool openCodec();

    // The member whose film is taken (the playback record's sharer); 0 takes nobody's.
    void setSharer(short termId);
    short sharer() const { return m_sharer.load(); }

    // Queues one received film packet for the decoder's thread; any thread. While the
    // thread lags more than a few packets behind, packets are dropped until the next key
    // frame.
    void receive(short termID, const QByteArray& vdata);
    const FrameBacklog& backlog() const { return m_backlog; }
    // Receives the packets of the transport's film receiver (counted on its thread).
    void listenTo(KFLKMediaCallbackImpl* receiver);

    bool takeFrame(MediaFrame& out);
    // Whether a picture waits, without taking it.
    bool hasFrame();
    int decodedCount() const { return m_decodedCount.load(); }

  signals:
    void s_decoded(short termID);
    // A received packet on its way to the decoder's thread.
    void s_packet(short termID, QByteArray vdata);
    void s_speedStatic(VideoStreamStatic info);

  public slots:
    void slot_recvData(short termID, QByteArray vdata);
    void slot_reportSpeed();
    void slot_removeFrameData();

  private:
    void closeCodec();
    void decodePacket(short termID, const QByteArray& vdata, uint16_t sn);

    QThread m_thread;
    QTimer* m_reportTimer;
    QTimer* m_removeTimer;
    void* m_handle = nullptr;
    bool m_verbose = false;

    std::atomic<short> m_sharer{0};
    std::set<short> m_refusedSenders; // senders already logged as refused
    short m_senderId = 0;
    int m_lastCrf = 0;
    bool m_haveLastSn = false;
    uint16_t m_lastSn = 0;
    std::atomic<int> m_decodedCount{0};

    std::mutex m_mutex; // guards the current picture
    MediaFrame m_frame;

    KSpeedStatic m_stat;
    int m_samplesSinceReport = 0;
    FrameBacklog m_backlog;
};
