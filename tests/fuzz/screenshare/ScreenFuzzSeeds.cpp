/*
 * Runs small synthetic pictures through the screen encoder and the JPEG compressor, so a harness
 * starts from input its decoder can get deep into. Both seed builders draw on one picture
 * generator, whose bands hold few, some or many colours. The Copy frame is put together by hand
 * from the header writer and little-endian stores.
 */
#include "ScreenFuzzSeeds.h"

#include <string.h>

#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/StandardJpeg.h"
#include "meeting/screenshare/codec/VEncode_imp.h"

namespace {
// The seed shifts the left pattern and restarts the random run on the right, so the frames of a
// series differ there while the middle band stays the same. At width 96 the bands start at x 0, 32
// and 64.
std::vector<uint8_t> picture(int w, int h, int seed)
{
    std::vector<uint8_t> px(size_t(w) * h * 4);
    uint32_t rnd = uint32_t(seed) * 7 + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0xFF204080;
            if (x < w / 3 && y > 4)
                c = ((x + y + seed) % 4 == 0) ? 0xFF000000 : 0xFFFFFFFF; // two colours
            if (x >= w / 3 && x < 2 * w / 3)
                c = 0xFF000000 | uint32_t(((x / 2 + y) % 20) * 12); // twenty
            if (x >= 2 * w / 3) {
                rnd = rnd * 1103515245 + 12345;
                c = 0xFF000000 | (rnd >> 8); // many: JPEG
            }
            memcpy(&px[(size_t(y) * w + x) * 4], &c, 4);
        }
    return px;
}

void encodeSeries(std::vector<std::vector<uint8_t>>& out, bool h264, int bits, int w, int h)
{
    std::vector<AnalyzeStepDef*> steps = makeScreenAnalysisPipeline();
    VEncode_imp enc;
    EncodeCfg cfg;
    cfg.analyzeCfg = steps;
    cfg.h264 = h264;
    enc.InitEncode(cfg);
    enc.setImgQuality(uint8_t(bits));
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> px = picture(w, h, i);
        RGBData source;
        enc.setSourceImage(source, px.data(), w, h);
        FrameData fd;
        fd.sn = uint32_t(i + 1);
        fd.sharer = 1;
        fd.picture = &source;
        fd.mouse = {i * 3, i * 2};
        CBuffer frame;
        if (enc.EncodeAFrame(frame, fd))
            out.emplace_back(frame.data(), frame.data() + frame.length());
    }
    // The steps are owned here: the encoder is reset while they still exist, and only then are
    // they deleted.
    enc.reset();
    for (auto* s : steps)
        delete s;
}
} // namespace

std::vector<std::vector<uint8_t>> screenFrameSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    encodeSeries(seeds, false, 16, 96, 64);
    encodeSeries(seeds, false, 8, 64, 40);
    encodeSeries(seeds, false, 32, 48, 32);
    encodeSeries(seeds, true, 32, 64, 48);
    // A Copy record and a mouse position, which the encoder does not write together.
    std::vector<uint8_t> copy(screenframe::kHeaderBytes + 13 + 4);
    screenframe::FrameHeader h;
    h.sn = 1;
    h.width = 32;
    h.height = 32;
    h.bpp = 16;
    // One kind byte, six 16-bit fields and the 4-byte mouse position: 1 + 12 + 4 = 17.
    h.payloadBytes = 17;
    screenframe::writeHeader(copy.data(), h);
    uint8_t* p = copy.data() + screenframe::kHeaderBytes;
    p[0] = screenframe::Copy;
    const uint16_t fields[6] = {0, 0, 16, 16, 8, 8};
    for (int i = 0; i < 6; ++i)
        writeLe16(p + 1 + 2 * i, fields[i]);
    writeLe32(p + 13, 5u << 8 | 6u << 19);
    seeds.push_back(copy);
    return seeds;
}

std::vector<std::vector<uint8_t>> jpegSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    for (int size : {8, 17, 40}) {
        std::vector<uint8_t> px = picture(size, size, size);
        std::vector<uint8_t> out(64 * 1024);
        StandardJpegCompressor c;
        // The stream goes in behind four bytes kept free for the two sizes, so the room passed is
        // four less.
        int n = c.Compress(px.data(), size * 4, 32, size, size, 70, out.data() + 4, int(out.size()) - 4);
        // A failed size gives no seed; fuzz_seeds_test.cpp asks for at least three, so it shows
        // there.
        if (n <= 0)
            continue;
        writeLe16(out.data(), uint16_t(size));
        writeLe16(out.data() + 2, uint16_t(size));
        out.resize(size_t(n) + 4);
        seeds.push_back(out);
    }
    return seeds;
}
