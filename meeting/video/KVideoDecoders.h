// Every camera stream that reaches this participant: one decoder thread per sender and
// camera number, made on the stream's first packet, fed by the media transport's receive
// thread under a read lock, and ended when its sender goes or it falls silent for 5 s.
// Only the own terminal and the members the module announced get decoders, so the network
// cannot start threads without bound.
#pragma once

#include "meeting/core/modules/VideoFrameData.h"
#include "meeting/core/modules/VideoStreamStatic.h"
#include "meeting/core/transport/FlkFacade.h"

#include <QHash>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class CAppDataSaveFile;
class KVideoDecoderH264;

struct VideoDecodersEnv {
    // Milliseconds since the epoch, the clock of the decoders' last-packet times.
    std::function<qint64()> nowMs;
    // Registers the receiver with the media transport (null: the program's transport).
    std::function<void(FLKVideoCallback*)> setReceiver;
    // The decoders' settings store; null: the process's.
    CAppDataSaveFile* settings = nullptr;
    // Any sender gets decoders (benchmarks and tests of the routing alone).
    bool acceptAnySender = false;
    // How long a decoded picture may wait for the packets on their way through the other
    // decoders, so that their pictures reach the windows' thread with one wake-up.
    int holdForOthersMs = 5;
};

class KVideoDecoders : public QObject, public FLKVideoCallback {
    Q_OBJECT
  public:
    static constexpr int kIdleCheckMs = 2000;
    static constexpr qint64 kIdleLimitMs = 5000;
    // Pictures waiting to be announced on this object's thread; past this many, a stream
    // that already waits adds no further notice.
    static constexpr size_t kMaxNotices = 1024;

    explicit KVideoDecoders(VideoDecodersEnv env = VideoDecodersEnv());
    ~KVideoDecoders() override;

    // The transport's receive thread.
    void OnRecvData(unsigned short termId, const unsigned char* data, unsigned len) override;
    void OnPauseSend() override {}
    void OnResumeSend() override {}
    void OnKeyFrameRequest() override {}
    void OnLinkDown() override {}
    void OnLinkUp() override {}
    void OnSendDrained() override {}

    // Routes one packet to its decoder; any thread.
    void recvData(short termId, const QByteArray& packet);
    bool getVideoFrame(short termId, qint8 camId, VideoFrameData& frame);
    void DeleteDecoder(short termId);
    void DeleteAllDecoder();

    // Who may send: the module names the own terminal and each member it knows, with the
    // nickname its log lines show.
    void setSender(short termId, const QString& nickname);
    void removeSender(short termId);
    void clearSenders();

    // For diagnosis and tests.
    int decoderCount();
    QList<int> decoderNumbers(short termId);
    KVideoDecoderH264* decoderOf(short termId, int camNumber);

  signals:
    void s_decoded(short termID, qint8 camID);
    void s_speedStatic(VideoStreamStatic info);

  public slots:
    void ss_camIDChanged(short termID, qint8 devID, qint8 oldCamID, qint8 newCamID);
    void ss_rmUnusedDecoder();

  private:
    struct Notice {
        short termId;
        qint8 camId;
        bool operator==(const Notice& o) const { return termId == o.termId && camId == o.camId; }
    };
    using CameraMap = std::map<int, KVideoDecoderH264*>;
    bool admit(short termId, QString& nickname);
    QString nicknameOf(short termId);
    // A decoder's thread: a picture is ready. This object's thread: announce the waiting ones.
    void noteDecoded(short termId, qint8 camId);
    void announceDecoded();
    // A packet is handed to a decoder, or is done with (handled, refused by the decoder's
    // queue, or left in a stopped decoder's).
    void packetQueued();
    void packetsDone(int count);
    // With m_noticesMutex held in `lock`: posts the announcement when it is due; unlocks.
    void postIfDue(std::unique_lock<std::mutex>& lock);
    void stopAll(std::vector<KVideoDecoderH264*>& decoders);

    VideoDecodersEnv m_env;
    std::map<short, CameraMap> m_table;
    QReadWriteLock m_lock;
    QTimer m_idleTimer;

    std::mutex m_sendersMutex; // guards the two below
    QHash<short, QString> m_senders;
    QSet<short> m_refused;

    std::mutex m_noticesMutex; // guards the four below
    std::vector<Notice> m_notices;
    // Packets handed to decoders and not yet done with.
    int m_inFlight = 0;
    bool m_announcePosted = false;
    std::chrono::steady_clock::time_point m_firstWaiting;
};
