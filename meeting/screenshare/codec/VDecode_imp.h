#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/VDecode.h"

// Draws the records of one frame into the decoder's picture.
class RecordDecoder {
  public:
    RecordDecoder();
    ~RecordDecoder();
    RecordDecoder(const RecordDecoder&) = delete;
    RecordDecoder& operator=(const RecordDecoder&) = delete;

    void prepare(RGBData* picture, int bpp);
    // Length of the record at p (remaining bytes of the payload from p), or -1 when the
    // record fails the frame.
    int DealOneFrame(const uint8_t* p, int remaining, int zlibDepth = 0);
    const ScreenRect& touched() const { return m_touched; }
    const ScreenPoint& mouse() const { return m_mouse; }
    void closeH264();

  private:
    bool insidePicture(const ScreenRect& r, const char* record) const;
    void touch(const ScreenRect& r) { m_touched.Union(r); }
    uint32_t toPicture(const uint8_t* pixel) const;
    int DealMousePos(const uint8_t* p, int remaining);
    int DealOneColor(const uint8_t* p, int remaining);
    int DealBitColor(const uint8_t* p, int remaining);
    int DealColorIndex(const uint8_t* p, int remaining);
    int DealFullColor(const uint8_t* p, int remaining);
    int DealFullColorJpg(const uint8_t* p, int remaining);
    int DealRectCopy(const uint8_t* p, int remaining);
    int DealZlibPacket(const uint8_t* p, int remaining, int zlibDepth);
    int DealH264(const uint8_t* p, int remaining);

    RGBData* m_picture = nullptr;
    int m_bpp = 32;
    int m_bytesPerPixel = 4;
    ScreenRect m_touched;
    ScreenPoint m_mouse;
    void* m_h264 = nullptr;
    // Inflate buffers, one per Zlib nesting level, kept between frames.
    std::vector<uint8_t> m_inflate[2];
};

class VDecode_imp : public VDecode {
  public:
    static VDecode_imp* instance();

    VDecode_imp();
    ~VDecode_imp() override;

    void init() override;
    void reset() override;
    int DecodeAFrame(const uint8_t* frame, uint32_t size) override;
    uint32_t lastSN() const override { return m_lastSN.load(); }
    int32_t sharerID() const override { return m_sharer.load(); }
    int frameChanged() const override { return m_changed; }
    const RGBData& image() const override { return m_picture; }
    const ScreenRect& changedRect() const override { return m_changedRect; }
    const ScreenPoint& mouseInfo() const override { return m_mouse; }

  private:
    bool decode(const screenframe::FrameHeader& header, const uint8_t* payload);

    int m_changed = 0;
    ScreenRect m_changedRect;
    RGBData m_picture;
    // Read by the media transport's threads while the GUI thread decodes.
    std::atomic<uint32_t> m_lastSN{0};
    std::atomic<int32_t> m_sharer{-1};
    ScreenPoint m_mouse;
    RecordDecoder m_records;
};

// The process-wide screen decoder.
VDecode* getScreenDecoder();
