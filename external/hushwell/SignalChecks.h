// Levels and spectra of 20 ms frames: the energy scale the engine reports, and the
// detectors of acoustic feedback (howling) and of a loud broadband noise floor.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace hushwell {

// 0 for digital silence and levels below -60 dBFS, then one step per 6 dB up to 10:
// a quiet room (below -54 dBFS) is at most 1, speech is 3 to 8.
int energyLevel(const int16_t* samples, int count);
double levelDbfs(const int16_t* samples, int count);

struct FrameSpectrum {
    int peakBin = 0;         // of 256 bins over 0..24 kHz
    double peakToMeanDb = 0; // how much the strongest bin stands out
    double flatness = 0;     // geometric over arithmetic mean power: ~0.5 noise, ~0 a tone
    double levelDb = -120;   // dBFS of the frame
};

// Analyses the last 512 samples of a frame.
FrameSpectrum analyseFrame(const int16_t* samples, int count);

// Fed with the spectra of what is captured (before any cleaning) and of what is
// played. Howling: the microphone carries a strong tone that the speaker plays too,
// for half a second. Noise: the microphone carries loud broadband sound for three
// seconds. Either clears after one second without.
class ProblemDetector {
  public:
    void onCapture(const FrameSpectrum& spectrum);
    void onRender(const FrameSpectrum& spectrum);
    bool howling() const { return m_howling.load(); }
    bool noisy() const { return m_noisy.load(); }
    void reset();

  private:
    std::atomic<int> m_renderPeakBin{-1};
    int m_howlFrames = 0;
    int m_quietHowlFrames = 0;
    int m_noiseFrames = 0;
    int m_quietNoiseFrames = 0;
    std::atomic<bool> m_howling{false};
    std::atomic<bool> m_noisy{false};
};

// The levels of a microphone's frames, handed out at the pace their sound was captured,
// a piece late: a microphone that comes in long pieces delivers a piece's frames at
// once, and a reader that samples the level ten times a second would otherwise see one
// frame of each piece, the same one for the piece's whole length. Holds the last 64
// frames. Any thread.
class LevelTimeline {
  public:
    LevelTimeline(int frameMs, int pieceMs) : m_frameMs(frameMs), m_pieceMs(pieceMs) {}
    // A frame's level, read at nowMs. Its sound is taken as captured a frame after the
    // previous frame's, yet never after nowMs nor more than a piece before it.
    void add(int64_t nowMs, int level);
    // The level of the newest frame captured a piece or more before nowMs; -1 when none
    // held is that old.
    int at(int64_t nowMs) const;
    void clear();

  private:
    static constexpr size_t kFrames = 64;
    mutable std::mutex m_mu;
    std::array<int64_t, kFrames> m_capturedMs{};
    std::array<int, kFrames> m_levels{};
    size_t m_count = 0;
    size_t m_next = 0;
    const int m_frameMs;
    const int m_pieceMs;
};

} // namespace hushwell
