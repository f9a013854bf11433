// The viewers' side of the screen codec: applies received screen frames to a kept picture.
#pragma once

#include <stdint.h>

#include "meeting/screenshare/codec/RGBData.h"

class VDecode {
  public:
    // DecodeAFrame results.
    enum Result { MissingFrames = 0, OtherSharer = 1, Decoded = 2, Unreadable = 3 };
    // frameChanged bits.
    enum Change { ImageChanged = 1, MouseMoved = 2 };

    VDecode() = default;
    virtual ~VDecode() = default;
    virtual void init() = 0;
    virtual void reset() = 0;
    virtual int DecodeAFrame(const uint8_t* frame, uint32_t size) = 0;
    virtual uint32_t lastSN() const = 0;
    virtual int32_t sharerID() const = 0;
    virtual int frameChanged() const = 0;
    virtual const RGBData& image() const = 0;
    virtual const ScreenRect& changedRect() const = 0;
    virtual const ScreenPoint& mouseInfo() const = 0;
    virtual int reserved() const { return 0; }
};
