// A deterministic 1920x1080 desktop for the screen benchmarks: a gradient, a text window
// whose lines scroll, a noisy photo and a task bar.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <vector>

namespace bench {

inline constexpr int W = 1920, H = 1080;
inline constexpr int kLine = 16; // text line height

struct Desktop {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(W) * H);
    // Text-window area: [tx0, tx1) x [ty0, ty1).
    int tx0 = 60, tx1 = 900, ty0 = 80, ty1 = 1000;

    void fill(int scrollLines)
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t c = 0xFF2B5797 + uint32_t((y * 40) / H); // desktop gradient
                px[size_t(y) * W + x] = c;
            }
        // Text window: white page, black glyph-like strokes, one line every 16 rows.
        for (int y = ty0; y < ty1; ++y)
            for (int x = tx0; x < tx1; ++x) {
                int line = (y - ty0) / kLine + scrollLines, row = (y - ty0) % kLine;
                uint32_t seed = uint32_t(line) * 2654435761u ^ uint32_t((x - tx0) / 7) * 40503u;
                bool ink = row >= 3 && row < 13 && ((seed >> 7) % 3 == 0) && ((x + row) % 3 != 0);
                px[size_t(y) * W + x] = ink ? 0xFF101010 : 0xFFFFFFFF;
            }
        // Title bar.
        for (int y = ty0 - 24; y < ty0; ++y)
            for (int x = tx0; x < tx1; ++x)
                px[size_t(y) * W + x] = 0xFF3C3C3C;
        // Photo: smooth colour field with fine noise.
        uint32_t rnd = 12345;
        for (int y = 120; y < 720; ++y)
            for (int x = 1000; x < 1800; ++x) {
                rnd = rnd * 1103515245 + 12345;
                int n = int((rnd >> 16) & 15) - 8;
                int r = std::min(255, std::max(0, (x - 1000) * 255 / 800 + n));
                int g = std::min(255, std::max(0, (y - 120) * 255 / 600 + n));
                int b = std::min(255, std::max(0, 128 + int(60 * ((x + y) % 97) / 97) + n));
                px[size_t(y) * W + x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
            }
        // Task bar.
        for (int y = H - 40; y < H; ++y)
            for (int x = 0; x < W; ++x)
                px[size_t(y) * W + x] = 0xFF202020;
    }
};

} // namespace bench
