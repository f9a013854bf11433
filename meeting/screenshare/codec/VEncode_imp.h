#pragma once

#include "meeting/screenshare/codec/RectAnalyzer.h"
#include "meeting/screenshare/codec/RectEncoder.h"
#include "meeting/screenshare/codec/VEncode.h"

// One encoder per capture thread: it keeps the last picture of its own share.
class VEncode_imp : public VEncode {
  public:
    VEncode_imp();
    ~VEncode_imp() override;

    bool InitEncode(const EncodeCfg& cfg) override;
    void reset() override;
    const EncodeCfg& analyzeSteps() const override { return m_cfg; }
    void setMouseCatchCfg(uint8_t catchPos, uint8_t catchShape) override;
    const MouseCatchCfg& mouseCatchCfg() const override { return m_mouseCfg; }
    void setImgQuality(uint8_t bitsPerPixel) override;
    const ImgQuality& imgQuality() const override { return m_quality; }
    void requestIFrame() override { m_iFrameRequest = true; }
    const LastFrame& lastFrameData() const override { return m_last; }
    bool EncodeAFrame(CBuffer& output, const FrameData& frame) override;
    bool setSourceImage(RGBData& picture, uint8_t* bits, int width, int height) override;

    // Bits per pixel of the frames for the current quality.
    int frameBpp() const;

  private:
    int runPipeline(const RGBData& picture, CodecStopwatch& watch);
    void dumpBmp(const RGBData& picture, int number, const char* name);
    // The new picture becomes the last one (`m_previous`), after the analysis of a frame.
    bool keepPicture(const RGBData& picture);
    bool assemble(CBuffer& output, const FrameData& frame, CodecStopwatch& watch);

    EncodeCfg m_cfg;
    MouseCatchCfg m_mouseCfg;
    ImgQuality m_quality;
    bool m_iFrameRequest = true;
    LastFrame m_last;
    RGBData m_previous;
    RectAnalyzer m_analyzer;
    RectEncoder m_records;
};
