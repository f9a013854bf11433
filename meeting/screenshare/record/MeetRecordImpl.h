// The local meeting recorder: one monitor (or only this program's windows) and the mixed
// meeting audio into an MP4 file named ".recording" while it grows and ".mp4" once
// finished, at most 8 hours. Encoding and writing run on the recorder's own thread; the
// public operations post to it, except initRecord (which opens the file first) and the
// audio intake (voice-engine threads, mixer only).
#pragma once

#include "meeting/core/modules/MeetRecord.h"
#include "meeting/screenshare/record/RecordAudioMixer.h"
#include "meeting/screenshare/record/RecordMuxer.h"

#include <QEvent>
#include <QImage>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

class CScreenInfo;

class MeetRecordImpl : public MeetRecord {
    Q_OBJECT
  public:
    static constexpr int kStopEvent = QEvent::User; // 1000

    MeetRecordImpl();
    ~MeetRecordImpl() override;

    static MeetRecord* instance();

    RECORD_STATE getRecordState() override;
    bool initRecord(const MeetRecordParam& param) override;
    void SetScreenShare(bool screenShare) override;
    bool startRecord() override;
    void stopRecord(bool urgent) override;
    bool waitRecordEnd(int milliseconds) override;
    void SetPause(bool pause) override;
    void appendInsertedSequence(const QImage& image, int seconds) override;
    void appendMicAudio(const short* samples, int byteCount) override;
    void appendSpeakerAudio(const short* samples, int byteCount) override;
    int64_t recordFileSize() override { return m_fileSize.load(); }
    int recordedSeconds() override { return int(m_audioSeconds.load()); }

  signals:
    void s_StartRecording();
    void s_SetPause(bool bPause);
    void s_SetScreenShare(bool bScreenShare);
    void s_AppendInsertedSequence(QImage img, int nSeconds);
    void s_AppendAudioData(QByteArray mixData);

  private slots:
    void slot_StartRecording();
    void slot_SetPause(bool bPause);
    void slot_SetScreenShare(bool bScreenShare);
    void slot_AppendInsertedSequence(QImage img, int nSeconds);
    void slot_AppendAudioData(QByteArray mixData);
    void slot_time2CatchScren();

  protected:
    void customEvent(QEvent* event) override;

  private:
    void setState(RECORD_STATE state);
    void appendAudio(const short* samples, int byteCount, int stream);
    void retarget();
    bool writeCanvas();
    bool writeAudioData(const QByteArray& data);
    void writeFailed();
    void stopOnThread();

    QMutex m_stateLock;
    RECORD_STATE m_state = RS_IDLE;
    MeetRecordParam m_param;
    bool m_screenShare = false;
    std::unique_ptr<CScreenInfo> m_grabber;
    double m_frameDuration = 0;
    QImage m_canvas;
    RecordAudioMixer m_mixer;
    QTimer m_captureTimer;
    QThread m_thread;
    RecordMuxer m_muxer;
    std::atomic<int64_t> m_fileSize{0};
    std::atomic<double> m_audioSeconds{0};
    bool m_maxLengthReached = false;
};
