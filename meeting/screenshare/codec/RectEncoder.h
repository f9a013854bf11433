// Writes the picture records of a frame: one record per analysed rectangle, chosen by its
// colours and size, or one h264 record of the whole picture.
#pragma once

#include <vector>

#include "meeting/screenshare/codec/RectAnalyzer.h"

class RectEncoder {
  public:
    RectEncoder() = default;
    RectEncoder(const RectEncoder&) = delete;
    RectEncoder& operator=(const RectEncoder&) = delete;
    ~RectEncoder() { closeH264(); }

    void setup(const RGBData* picture, int bpp, bool logRects);
    // Bytes written at out, or -1 when the rectangle adds nothing.
    int EncodeRect(const RectInfo& rect, uint8_t* out, int room);
    // The h264 record of the whole picture; iFrame on entry asks for a key picture and on
    // return tells whether the picture is one.
    int EncodeH264(uint8_t* out, int room, bool& iFrame);
    void closeH264();

    // A Zlib record of data at out; -1 when it does not fit or compression fails.
    static int Encode_Data2Zip(const uint8_t* data, int length, uint8_t* out, int room, int level);

  private:
    int oneColor(const RectInfo& r, uint32_t color, uint8_t* out);
    int bitColor(const RectInfo& r, const uint32_t* palette, int n, uint8_t* out, int room);
    int indexRecord(const RectInfo& r, const uint32_t* palette, int n, uint8_t* out, int room);
    int jpgRecord(const RectInfo& r, uint8_t* out, int room);
    int rawRecord(const RectInfo& r, uint8_t* out, int room);
    void writePixel(uint32_t color, uint8_t* out) const;
    void logRect(const RectInfo& r, int length, const uint8_t* record);

    const RGBData* m_picture = nullptr;
    int m_bpp = 16;
    int m_bytesPerPixel = 2;
    bool m_logRects = false;
    int m_rectId = 0;
    void* m_h264 = nullptr;
    std::vector<uint8_t> m_candidates[4];
    std::vector<uint8_t> m_yuv;
};
