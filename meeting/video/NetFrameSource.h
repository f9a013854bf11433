// Where an encoder takes its pictures: the capture task's one-frame network slot.
#pragma once

#include "meeting/video/VideoTypes.h"

#include <QSize>

class NetFrameSource {
  public:
    virtual ~NetFrameSource() = default;
    // Hands over the waiting picture and empties the slot; false when none waits.
    virtual bool takeNetFrame(VideoFrameData& out) = 0;
    // The size the encoder sends (empty: not known). A source that scales its network
    // pictures down to it before denoising them spares the denoiser the pixels the encoder
    // would drop. Called from the encoder's thread.
    virtual void setNetPictureSize(QSize size) { (void)size; }
};
