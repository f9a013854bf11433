// Plays a local media file on the sharer's machine, on a thread of its own: reads it with
// FFmpeg, decodes the chosen video stream into pictures (BGRA for the own player, YUV for
// the film encoder, each made from the decoded picture when taken, or for the encoder the
// decoded picture itself when it is already YUV 4:2:0) and the chosen audio
// stream into 16 kHz mono PCM for the voice engine, and paces both by the play clock: the
// time of the audio last pulled, or the wall clock for a file without sound. A file
// without pictures shows a fixed sound picture.
#pragma once

#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/KMediaEncoderH264.h"
#include "meeting/media/MediaStream.h"
#include "meeting/media/VoiceMediaSource.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class CAppDataSaveFile;
class QTimer;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

struct FileDecoderOptions {
    MediaStreamAttach attachAudio = voiceEngineAttach();
    std::function<int64_t()> wallMs; // empty: a monotonic clock
    CAppDataSaveFile* settings = nullptr;
};

class KFileDecoders : public QObject, public MediaStream, public YUVFrameSource {
    Q_OBJECT
  public:
    static constexpr int kTickMs = 30;

    // The thread starts at once and waits for a file.
    explicit KFileDecoders(FileDecoderOptions options = {});
    ~KFileDecoders() override;

    QThread* workerThread() { return &m_thread; }
    // Ends a blocked read or open at once (the stop that follows ends the thread).
    void interrupt() { m_abort.store(true); }

    // Opens the file on the decoder's thread.
    void initMediaFileInfo(const QString& file);
    bool getRGBFrame(MediaFrame& out);
    bool getYUVFrame(MediaFrame& out) override;
    // A decoded picture of the queued size in YUV420P is handed as the decoder made it.
    bool getYUVPicture(MediaFrame& out, std::shared_ptr<const AVFrame>& decoded) override;
    int GetAudioData(char* buf, int len) override;

    Conference::MEDIA_STATE playState() const { return Conference::MEDIA_STATE(m_state.load()); }
    int64_t clockMs() const { return m_clock.load(); }
    bool hasVideo() const { return m_videoIndex >= 0; }
    bool hasAudio() const { return m_audioIndex >= 0; }
    int audioStreamIndex() const { return m_audioIndex; }

  signals:
    void s_mediaOpened(long totalTime, QSize picSize);
    void s_meidaPicReady();
    void s_mediaClosed(MediaMgr::STOP_REASON reason, QString desc);
    void s_decodeMedia();
    void s_initMediaFileInfo(QString szName);
    void s_pauseMedia();
    void s_resumMedia();
    void s_stopMedia();
    void s_setPlayPos(int pts);

  public slots:
    void slot_decodeMedia();
    void slot_ShowMeidaPic();
    void slot_initMediaFileInfo(QString szName);
    void slot_pauseMedia();
    void slot_resumMedia();
    void slot_stopMedia();
    void slot_setPlayPos(int seconds);

  private:
    struct PacketFree {
        void operator()(AVPacket* p) const;
    };
    using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
    using PacketQueue = std::multimap<int64_t, PacketPtr>;
    // A queued picture: one made ready (the sound picture), or one the decoder made, kept as
    // decoded and converted only when taken.
    struct QueuedFrame {
        MediaFrame frame; // the size and time of a decoded picture, without data
        std::shared_ptr<const AVFrame> decoded;
    };
    using FrameQueue = std::map<int64_t, QueuedFrame>;

    bool openFile(const QString& path);
    void fail(const char* userText);
    int readPkgFromFile(bool video);
    int decodeOnePacket(PacketQueue& queue);
    int decodeVideo(AVPacket* packet);
    int decodeAudio(AVPacket* packet);
    int fillAudio(int ms);
    int fillVideo(int packets, int pictures);
    void insertFrame(FrameQueue& queue, std::mutex& mutex, const QueuedFrame& frame);
    // Keeps only the newest due picture of a queue (its lock held); returns the size left.
    size_t pruneDue(FrameQueue& queue);
    // The due picture for the encoder; by reference when asked and it is already in the
    // encoder's format at the queued size.
    bool takeYuv(MediaFrame& out, std::shared_ptr<const AVFrame>* byReference);
    // The picture in the encoder's format (YUV 4:2:0) made from a decoded one.
    static bool yuvOf(const QueuedFrame& taken, MediaFrame& out);
    bool takeFrame(FrameQueue& queue, std::mutex& mutex, QueuedFrame& out, std::atomic<int64_t>& lastPts,
                   const char* name);
    void queueSoundPicture();
    void stopDecoderData(MediaMgr::STOP_REASON reason, const QString& desc);
    void releaseFile();
    int64_t wallNow() const;
    int64_t toMs(int64_t value, int streamIndex) const;

    FileDecoderOptions m_options;
    QThread m_thread;
    QThread* m_homeThread;
    QTimer* m_decodeTimer;
    QTimer* m_showTimer;
    bool m_verbose = false;

    std::atomic<int> m_state{Conference::MEDIA_IDLE};
    std::atomic<int64_t> m_clock{0};
    std::atomic<int64_t> m_lastRgbPts{0};
    std::atomic<int64_t> m_lastYuvPts{0};
    std::atomic<bool> m_abort{false};
    bool m_attached = false;
    bool m_started = false;
    int64_t m_lastTick = 0;
    int64_t m_totalMs = 0;
    QString m_path;

    AVFormatContext* m_format = nullptr;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    bool m_cover = false;
    AVCodecContext* m_videoCodec = nullptr;
    AVCodecContext* m_audioCodec = nullptr;
    AVFrame* m_videoFrame = nullptr;
    AVFrame* m_audioFrame = nullptr;
    SwrContext* m_swr = nullptr;
    int m_swrInRate = 0;
    int m_swrInFormat = -1;
    int m_swrInChannels = 0;
    QByteArray m_resampled;

    PacketQueue m_videoPackets;
    PacketQueue m_audioPackets;
    int m_packetCount = 0;
    int m_audioPacketCount = 0;
    int m_videoPacketCount = 0;
    // The file has been read to its end (or a read failed): what is queued still plays.
    bool m_endOfFile = false;
    bool m_videoDrained = false;
    bool m_audioDrained = false;
    // Where the last decoded picture's time ends (its pts plus its duration), in ms.
    int64_t m_videoEndMs = 0;
    int64_t m_frameMs = 40;

    std::mutex m_rgbMutex;
    FrameQueue m_rgbFrames;
    std::mutex m_yuvMutex;
    FrameQueue m_yuvFrames;
    std::mutex m_audioMutex;
    std::multimap<int64_t, QByteArray> m_audioBlocks;
    int m_audioBytes = 0;
};
