// The media sharing module's interface (module 9 "MEDIA"): one member plays a local
// audio or video file to the meeting; the others receive its pictures as film.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/VideoStreamStatic.h"

#include <ice/Control/Media.h>

#include <QByteArray>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <cstdint>

// One picture handed out by the media decoders. Empty data means no picture.
struct MediaFrame {
    int format = 0; // libavutil pixel format: AV_PIX_FMT_YUV420P (0) or AV_PIX_FMT_BGRA
    QByteArray data;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t large = 0; // received film wider or taller than 640
    int32_t pts = 0;   // play position in ms; received film carries none
};

class MediaMgr : public CModelBase {
    Q_OBJECT
  public:
    enum STOP_REASON { STOP_NORMAL = 0, STOP_FINISHED = 1, STOP_ERROR = 2 };
    // Levels come from the server and settings too: any int is a valid value (the users map
    // the ones outside the four to the default level).
    enum VDefinition_TYPE : int { VDEF_LD = 0, VDEF_SD = 1, VDEF_HD = 2, VDEF_UD = 3 };

    virtual void startPlayMedia(const QString& file) = 0;
    virtual void closeMedia() = 0;
    virtual void pausePlayMedia(bool bPause) = 0;
    virtual void setPlayPos(int seconds) = 0;
    virtual Conference::MediaInfo* getMediaState() = 0;
    virtual void setVDefinition(int level) = 0;
    virtual int getVDefinition() = 0;
    virtual QString getDefinitionName(int level) = 0;
    virtual bool getMediaFrame(short termID, MediaFrame& out) = 0;

  signals:
    void s_mediaOpened(long totalTime, QSize picSZ);
    void s_mediaStart(short operatorID);
    void s_mediaStop(short operatorID, MediaMgr::STOP_REASON reason, QString desc);
    void s_mediaPause(short operatorID, bool bPause);
    void s_memberMediaData(short id);
    void s_speedStatic(VideoStreamStatic info);
};

Q_DECLARE_METATYPE(MediaMgr::STOP_REASON)
Q_DECLARE_METATYPE(MediaMgr::VDefinition_TYPE)
Q_DECLARE_METATYPE(Conference::MediaInfo)
Q_DECLARE_METATYPE(Conference::MEDIA_STATE)
