/*
 * Registers the video types by name with Qt's meta-type system, so queued connections can copy
 * them as arguments.
 */
#include "meeting/video/VideoTypes.h"

void registerVideoMetaTypes()
{
    qRegisterMetaType<VideoFrameData>("VideoFrameData");
    qRegisterMetaType<VideoStreamStatic>("VideoStreamStatic");
    qRegisterMetaType<VideoQualityDef>("VideoQualityDef");
    qRegisterMetaType<VIDEO_LV_TYPE>("VIDEO_LV_TYPE");
    qRegisterMetaType<VDefinition_TYPE>("VDefinition_TYPE");
}
