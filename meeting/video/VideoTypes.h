// Records passed between the camera capture, the encoders, the decoders and the video
// module.
#pragma once

#include "meeting/core/modules/VideoFrameData.h"
#include "meeting/core/modules/VideoStreamStatic.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>

// Capture definition: 0 normal, 1 HD (1280x720 capture), 2 full HD (1920x1080).
enum VDefinition_TYPE { VDEF_NORMAL = 0, VDEF_HD = 1, VDEF_FULLHD = 2 };

// Row of a quality table, 0 (smallest) to 6; 7 marks "none yet".
enum VIDEO_LV_TYPE { VLV_0 = 0, VLV_1, VLV_2, VLV_3, VLV_4, VLV_5, VLV_6, VLV_NONE };

// One row of the quality table. preset serves a machine with one processor, preset2 one
// with more.
struct VideoQualityDef {
    int level = VLV_NONE;
    int width = 0;
    int height = 0;
    int crfMin = 0;
    int crfMax = 0;
    int crf = -1;
    int bitrate = 0;
    QString preset;
    QString preset2;
};

Q_DECLARE_METATYPE(VideoQualityDef)
Q_DECLARE_METATYPE(VIDEO_LV_TYPE)
Q_DECLARE_METATYPE(VDefinition_TYPE)

// Registers the records above for queued signals (idempotent).
void registerVideoMetaTypes();
