// The sharer's side of the screen codec: turns each captured picture into a screen frame.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "meeting/screenshare/codec/AnalyzeSteps.h"
#include "meeting/screenshare/codec/RGBData.h"

struct EncodeCfg {
    std::string bmpDumpPrefix;
    uint8_t option = 0;
    bool logRects = false;
    bool logStepTime = false;
    bool h264 = false;
    // Not owned.
    std::vector<AnalyzeStepDef*> analyzeCfg;
};

struct MouseCatchCfg {
    uint8_t catchPos = 1;
    uint8_t catchShape = 1;
    bool operator==(const MouseCatchCfg& o) const
    {
        return catchPos == o.catchPos && catchShape == o.catchShape;
    }
};

struct ImgQuality {
    uint8_t bitsPerPixel = 16;
    bool operator==(const ImgQuality& o) const { return bitsPerPixel == o.bitsPerPixel; }
};

// Input of EncodeAFrame.
struct FrameData {
    uint32_t sn = 0;
    int32_t sharer = -1;
    RGBData* picture = nullptr;
    ScreenPoint mouse;
    RGBData* secondPicture = nullptr;
};

// The record of the last encoded frame. iFrame and payloadBytes are what its header
// says: whether it is a key frame, and the bytes of records behind the header (0: the
// frame carries no change).
struct LastFrame {
    uint32_t sn = 0;
    int32_t sharer = -1;
    RGBData* picture = nullptr;
    ScreenPoint mouse;
    RGBData* secondPicture = nullptr;
    bool iFrame = false;
    uint32_t payloadBytes = 0;
};

class CBuffer;

class VEncode {
  public:
    VEncode() = default;
    virtual ~VEncode() = default;
    virtual bool InitEncode(const EncodeCfg& cfg) = 0;
    virtual void reset() = 0;
    virtual const EncodeCfg& analyzeSteps() const = 0;
    virtual void setMouseCatchCfg(uint8_t catchPos, uint8_t catchShape) = 0;
    virtual const MouseCatchCfg& mouseCatchCfg() const = 0;
    virtual void setImgQuality(uint8_t bitsPerPixel) = 0;
    virtual const ImgQuality& imgQuality() const = 0;
    virtual void requestIFrame() = 0;
    virtual const LastFrame& lastFrameData() const = 0;
    virtual bool EncodeAFrame(CBuffer& output, const FrameData& frame) = 0;
    virtual bool setSourceImage(RGBData& picture, uint8_t* bits, int width, int height) = 0;
};
