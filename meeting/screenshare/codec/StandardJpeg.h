// JPEG compression into and decompression from caller memory through libjpeg. The
// library's errors jump back to the caller (setjmp/longjmp) instead of ending the process,
// and the compressor never writes past the buffer it is given.
#pragma once

#include <stdint.h>

struct StandardJpegCompressorState;
struct StandardJpegDecompressorState;

class StandardJpegCompressor {
  public:
    StandardJpegCompressor();
    StandardJpegCompressor(const StandardJpegCompressor&) = delete;
    StandardJpegCompressor& operator=(const StandardJpegCompressor&) = delete;
    ~StandardJpegCompressor();

    // Compresses width x height pixels of depth 16, 24 or 32 (rows stride bytes apart)
    // into out. Each pixel goes to the library as the bytes blue, green, red declared as
    // RGB. Returns the JPEG length, or -1 when it fails or does not fit.
    int Compress(const uint8_t* pixels, int stride, int depth, int width, int height, int quality,
                 uint8_t* out, int outSize);

    // Called by the destination manager.
    void initDestination();
    bool emptyOutputBuffer();
    void termDestination();

  private:
    StandardJpegCompressorState* m_state;
    uint8_t* m_out = nullptr;
    int m_outSize = 0;
    int m_status = 0;
    int m_lastQuality = -1;
};

class StandardJpegDecompressor {
  public:
    StandardJpegDecompressor();
    StandardJpegDecompressor(const StandardJpegDecompressor&) = delete;
    StandardJpegDecompressor& operator=(const StandardJpegDecompressor&) = delete;
    ~StandardJpegDecompressor();

    // Decodes into width x height x 3 bytes (the three components as stored: blue, green,
    // red for the codec's pictures). False unless the stream is whole, of exactly that
    // size and of three components.
    bool Decompress(const uint8_t* data, int size, int width, int height, uint8_t* out);

  private:
    StandardJpegDecompressorState* m_state;
};
