// Where an encoder takes its pictures: the capture task's one-frame network slot.
#pragma once

#include "meeting/video/VideoTypes.h"

class NetFrameSource {
  public:
    virtual ~NetFrameSource() = default;
    // Hands over the waiting picture and empties the slot; false when none waits.
    virtual bool takeNetFrame(VideoFrameData& out) = 0;
};
