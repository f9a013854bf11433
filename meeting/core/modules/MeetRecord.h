// The local meeting recorder's interface: the recording page drives it, the screen-share
// module tells it when the local member shares, the voice bridge hands it audio and the
// crash handling may stop it. One process-wide object; the recorder's library registers
// it before the run starts, so the callers include no feature.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <QString>

#include <stdint.h>

struct MeetRecordParam {
    QString path; // the file path without extension
    int frameRate = 0;
    int bitRate = 0;
    int screenIndex = -1;
    QSize resolution;
    int64_t processId = 0; // 0: the whole monitor, else only this process's windows
};

class MeetRecord : public QObject {
    Q_OBJECT
  public:
    enum RECORD_STATE { RS_IDLE = 0, RS_INIT = 1, RS_RECORDING = 2, RS_PAUSED = 3, RS_STOPPING = 4 };
    Q_ENUM(RECORD_STATE)

    ~MeetRecord() override = default;

    virtual RECORD_STATE getRecordState() = 0;
    virtual bool initRecord(const MeetRecordParam& param) = 0;
    virtual void SetScreenShare(bool screenShare) = 0;
    virtual bool startRecord() = 0;
    virtual void stopRecord(bool urgent) = 0;
    virtual bool waitRecordEnd(int milliseconds) = 0;
    virtual void SetPause(bool pause) = 0;
    virtual void appendInsertedSequence(const QImage& image, int seconds) = 0;
    // Voice-engine threads: 16-bit mono samples at 16 kHz, byteCount bytes.
    virtual void appendMicAudio(const short* samples, int byteCount) = 0;
    virtual void appendSpeakerAudio(const short* samples, int byteCount) = 0;
    virtual int64_t recordFileSize() = 0;
    virtual int recordedSeconds() = 0;

  signals:
    void s_err(QString err);
    void s_recordStateChanged(MeetRecord::RECORD_STATE state);
};

Q_DECLARE_METATYPE(MeetRecord::RECORD_STATE)

using MeetRecordFactory = MeetRecord* (*)();
// Registered once before the run starts; the recorder is created on the first call of
// meetRecordInstance, which gives null while none is registered.
void setMeetRecordFactory(MeetRecordFactory factory);
MeetRecord* meetRecordInstance();
