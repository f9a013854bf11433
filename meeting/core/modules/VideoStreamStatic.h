// Send or receive statistics of one picture stream (camera or shared media film), as the
// modules report them to the windows.
#pragma once

#include <QMetaType>

struct VideoStreamStatic {
    short termID = 0;
    qint8 camID = 0;
    float pps = 0;
    int bps = 0;
    short crf = 0;
};

Q_DECLARE_METATYPE(VideoStreamStatic)
