/*
 * Measures frames and judges from the measurements whether the microphone howls or is noisy.
 * analyseFrame reduces a frame to level, strongest bin and flatness; onRender keeps the played
 * tone's bin in an atomic, and onCapture compares the microphone's with it. The flags change only
 * after a run of agreeing frames, so the timing holds only with one onCapture per 20 ms frame.
 * LevelTimeline is independent of this and spreads levels that arrive in bursts over time.
 */
#include "SignalChecks.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace hushwell {

namespace {

constexpr int kFftSize = 512;
// Real input mirrors the upper half of the spectrum, so 256 bins suffice, each 93.75 Hz wide.
constexpr int kBins = kFftSize / 2;
constexpr int kHowlOnFrames = 25;   // 0.5 s
constexpr int kNoiseOnFrames = 150; // 3 s
constexpr int kOffFrames = 50;      // 1 s

// In-place radix-2 transform; the size must be a power of two.
void fft(std::vector<std::complex<float>>& a)
{
    const size_t n = a.size();
    // Puts the input in bit-reversed order, j being i with its bits mirrored: for n = 8, i = 1, 2,
    // 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Each pass joins pairs of finished half-length transforms, from length 2 up to n.
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2.0f * static_cast<float>(M_PI) / static_cast<float>(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k];
                const std::complex<float> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Fades both ends to zero; otherwise a tone cut off in mid-period would smear over many bins and
// stand out less.
const std::vector<float>& hannWindow()
{
    static const std::vector<float> window = [] {
        std::vector<float> w(kFftSize);
        for (int i = 0; i < kFftSize; ++i)
            w[i] = 0.5f - 0.5f * std::cos(2.0f * static_cast<float>(M_PI) * i / (kFftSize - 1));
        return w;
    }();
    return window;
}

} // namespace

double levelDbfs(const int16_t* samples, int count)
{
    if (count <= 0)
        return -120.0;
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / count);
    // Keeps log10 away from zero on digital silence.
    if (rms < 1e-3)
        return -120.0;
    return 20.0 * std::log10(rms / 32768.0);
}

int energyLevel(const int16_t* samples, int count)
{
    const double db = levelDbfs(samples, count);
    if (db < -60.0)
        return 0;
    // For example, -42 dBFS gives 18 / 6 + 1 = 4; 0 dBFS would give 11 and is capped.
    return std::min(10, static_cast<int>(std::floor((db + 60.0) / 6.0)) + 1);
}

FrameSpectrum analyseFrame(const int16_t* samples, int count)
{
    FrameSpectrum result;
    result.levelDb = levelDbfs(samples, count);
    // The spectral fields keep their zeros, which pass neither detector's thresholds.
    if (count < kFftSize)
        return result;
    const int16_t* start = samples + (count - kFftSize);
    std::vector<std::complex<float>> data(kFftSize);
    const std::vector<float>& window = hannWindow();
    for (int i = 0; i < kFftSize; ++i)
        data[i] = std::complex<float>(start[i] / 32768.0f * window[i], 0.0f);
    fft(data);
    double sum = 0;
    double logSum = 0;
    double peak = 0;
    // Bin 0 (DC) tells nothing about tones or noise.
    for (int bin = 1; bin < kBins; ++bin) {
        // The tiny addend keeps the logarithm finite. Digital silence then looks perfectly flat,
        // which is why the detectors test the level as well.
        const double power = std::norm(data[bin]) + 1e-12;
        sum += power;
        logSum += std::log(power);
        if (power > peak) {
            peak = power;
            result.peakBin = bin;
        }
    }
    const int bins = kBins - 1;
    const double mean = sum / bins;
    result.peakToMeanDb = 10.0 * std::log10(peak / mean);
    // Averaging logarithms gives the geometric mean without multiplying 255 powers, which could
    // underflow.
    result.flatness = std::exp(logSum / bins) / mean;
    return result;
}

void ProblemDetector::onRender(const FrameSpectrum& spectrum)
{
    const bool tonal = spectrum.levelDb > -40.0 && spectrum.peakToMeanDb > 15.0;
    m_renderPeakBin.store(tonal ? spectrum.peakBin : -1);
}

void ProblemDetector::onCapture(const FrameSpectrum& spectrum)
{
    const int renderBin = m_renderPeakBin.load();
    const bool tonal = spectrum.levelDb > -30.0 && spectrum.peakToMeanDb > 15.0;
    // One bin of tolerance, since a tone between two bins may peak in either.
    const bool feedback = tonal && renderBin >= 0 && std::abs(renderBin - spectrum.peakBin) <= 1;
    if (feedback) {
        m_quietHowlFrames = 0;
        // The frames must be consecutive: one without feedback after 24 with it starts the count
        // again. Between the two limits the flag keeps its value.
        if (++m_howlFrames >= kHowlOnFrames)
            m_howling.store(true);
    } else {
        m_howlFrames = 0;
        if (++m_quietHowlFrames >= kOffFrames)
            m_howling.store(false);
    }

    const bool loudNoise = spectrum.levelDb > -40.0 && spectrum.flatness > 0.35;
    if (loudNoise) {
        m_quietNoiseFrames = 0;
        if (++m_noiseFrames >= kNoiseOnFrames)
            m_noisy.store(true);
    } else {
        m_noiseFrames = 0;
        if (++m_quietNoiseFrames >= kOffFrames)
            m_noisy.store(false);
    }
}

void ProblemDetector::reset()
{
    // The counters below are plain integers shared with onCapture, so the two must not run at
    // once.
    m_renderPeakBin.store(-1);
    m_howlFrames = m_quietHowlFrames = m_noiseFrames = m_quietNoiseFrames = 0;
    m_howling.store(false);
    m_noisy.store(false);
}

void LevelTimeline::add(int64_t nowMs, int level)
{
    std::lock_guard<std::mutex> lock(m_mu);
    int64_t capturedMs = nowMs - m_pieceMs;
    // With 20 ms frames and 100 ms pieces, five adds at 1000 are stamped 900, 920, 940, 960 and
    // 980, and the next piece at 1100 continues at 1000. After a gap the lower bound pulls the
    // stamps forward again.
    if (m_count > 0)
        capturedMs =
            std::clamp(m_capturedMs[(m_next + kFrames - 1) % kFrames] + m_frameMs, capturedMs, nowMs);
    m_capturedMs[m_next] = capturedMs;
    m_levels[m_next] = level;
    m_next = (m_next + 1) % kFrames;
    m_count = std::min(m_count + 1, kFrames);
}

int LevelTimeline::at(int64_t nowMs) const
{
    std::lock_guard<std::mutex> lock(m_mu);
    // Searches from the newest back, so the first match wins. In the example above, at(1000)
    // returns the frame stamped 900 and at(1020) the next one.
    for (size_t back = 1; back <= m_count; ++back) {
        const size_t i = (m_next + kFrames - back) % kFrames;
        if (m_capturedMs[i] + m_pieceMs <= nowMs)
            return m_levels[i];
    }
    return -1;
}

void LevelTimeline::clear()
{
    std::lock_guard<std::mutex> lock(m_mu);
    // Old entries stay in the arrays, but at reads no further back than m_count.
    m_count = 0;
    m_next = 0;
}

} // namespace hushwell
