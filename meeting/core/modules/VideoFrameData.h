// One picture of a camera stream, as the video module hands it to the video windows.
#pragma once

#include <QByteArray>
#include <QMetaType>

// One picture. format is a libavutil AVPixelFormat value; an empty data array means the
// record holds no picture; timeMs is milliseconds since the epoch when it was stored.
struct VideoFrameData {
    int format = -1;
    QByteArray data;
    int width = 0;
    int height = 0;
    int definition = 0; // a VDefinition_TYPE of the video engine
    qint64 timeMs = 0;
};

Q_DECLARE_METATYPE(VideoFrameData)
