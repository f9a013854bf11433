// Test pictures and a picture distance for the codec tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace pictest {

// A smooth BGRA picture with a few sharp edges, different for every `phase`, so coders
// see motion and detail at once.
inline std::vector<uint8_t> bgraPicture(int w, int h, int phase = 0)
{
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p[(static_cast<size_t>(y) * w + x) * 4];
            int bx = (x + phase * w / 80) % w;
            px[0] = static_cast<uint8_t>(bx * 255 / w);
            px[1] = static_cast<uint8_t>(y * 255 / h);
            px[2] = static_cast<uint8_t>(((bx * 16 / w + y * 12 / h) & 1) ? 200 : 60);
            px[3] = 255;
        }
    return p;
}

// Peak signal-to-noise ratio over the first three bytes of each BGRA pixel.
inline double psnrBgra(const uint8_t* a, const uint8_t* b, int w, int h)
{
    double sum = 0;
    size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            double d = double(a[i * 4 + c]) - double(b[i * 4 + c]);
            sum += d * d;
        }
    double mse = sum / (n * 3.0);
    return mse <= 1e-9 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace pictest
