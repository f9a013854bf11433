#include "PeakLimiter.h"
#include "FrameHeader.h"

#include <algorithm>
#include <cmath>

namespace hushwell {

namespace {

// Per sample: a reduction shrinks to a third of itself in 15 ms.
const float kRelease = 1.0f - std::exp(-1.0f / (0.015f * kSampleRateHz));
// Closer to 1 than this is 1: a recovered gain leaves samples exactly as they were.
constexpr float kUnity = 0.99995f;

} // namespace

template <class T> void PeakLimiter::run(const T* in, int16_t* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(in[i]);
        if (m_gain < 1.0f) {
            m_gain += (1.0f - m_gain) * kRelease;
            if (m_gain > kUnity)
                m_gain = 1.0f;
        }
        const float size = std::fabs(x) * m_gain;
        if (size > kCeiling)
            m_gain = kCeiling / std::fabs(x);
        const float y = x * m_gain;
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(y, -kCeiling, kCeiling)));
    }
}

void PeakLimiter::process(const int32_t* in, int16_t* out, int count)
{
    run(in, out, count);
}

void PeakLimiter::process(const float* in, int16_t* out, int count)
{
    run(in, out, count);
}

} // namespace hushwell
