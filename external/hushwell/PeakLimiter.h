// Keeps a sum of sounds below full scale: where the mix of several talkers, a played file
// or the gain control would pass its ceiling (-1 dBFS), the gain drops at once to just
// what fits and recovers within about 50 ms, instead of the samples being cut flat (a
// harsh crackle). Sound below the ceiling with no reduction pending passes unchanged.
// One per stream of sound; not thread-safe.
#pragma once

#include <cstdint>

namespace hushwell {

class PeakLimiter {
  public:
    static constexpr float kCeiling = 0.891f * 32768.0f; // -1 dBFS

    // Limits count samples (full scale is 32768) into out.
    void process(const int32_t* in, int16_t* out, int count);
    void process(const float* in, int16_t* out, int count);
    // The gain in force after the last sample, 1 when nothing is reduced.
    float gain() const { return m_gain; }

  private:
    template <class T> void run(const T* in, int16_t* out, int count);
    float m_gain = 1.0f;
};

} // namespace hushwell
