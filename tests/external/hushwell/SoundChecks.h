// Measuring and making test sounds: levels, the frequency of a tone, generated tones
// and noise, and streams on a PulseAudio server (the one PULSE_SERVER names, or the
// default one) to play into a virtual microphone or listen at a sink's monitor.
#pragma once

#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

inline double rmsDbfs(const std::vector<short>& samples)
{
    if (samples.empty())
        return -120;
    double sum = 0;
    for (short s : samples)
        sum += double(s) * s;
    const double rms = std::sqrt(sum / samples.size());
    return rms < 1e-3 ? -120 : 20 * std::log10(rms / 32768.0);
}

inline std::vector<short> toneSamples(double hz, double amplitude, int count, int rate = 48000)
{
    std::vector<short> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = short(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate));
    return out;
}

inline std::vector<short> noiseSamples(double amplitude, int count, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    std::vector<short> out(count);
    for (short& s : out)
        s = short(amplitude * 32767 * value(random));
    return out;
}

// The frequency of one tone from the spacing of its rising zero crossings. The spacing
// is taken as the median one, averaged over the periods close to it, so a short gap or
// a skipped block (a starved sound thread) does not move the figure.
inline double toneFrequency(const std::vector<short>& samples, int rate = 48000)
{
    std::vector<double> periods;
    double previous = -1;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            // Where the line between the two samples crosses zero, for a fraction of a sample.
            const double at = double(i - 1) + double(-samples[i - 1]) / (double(samples[i]) - samples[i - 1]);
            if (previous >= 0)
                periods.push_back(at - previous);
            previous = at;
        }
    if (periods.empty())
        return 0;
    std::vector<double> sorted = periods;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    double sum = 0;
    int count = 0;
    for (double period : periods)
        if (std::abs(period - median) <= median * 0.1) {
            sum += period;
            ++count;
        }
    return rate * count / sum;
}

struct PulseSimpleFree {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};
using PulseStream = std::unique_ptr<pa_simple, PulseSimpleFree>;

// A 48 kHz mono stream with 20 ms buffers (or bufferMs); null when the server refuses it.
inline PulseStream openPulseStream(pa_stream_direction_t direction, const char* device,
                                   uint32_t bufferMs = 20)
{
    const pa_sample_spec spec = {PA_SAMPLE_S16LE, 48000, 1};
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = bufferMs * 96;
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = bufferMs * 96;
    int error = 0;
    return PulseStream(
        pa_simple_new(nullptr, "sound-check", direction, device, "test", &spec, nullptr, &attr, &error));
}

// Reads the next block from a recording stream; false when the stream failed.
inline bool listen(const PulseStream& stream, std::vector<short>& block)
{
    int error = 0;
    return pa_simple_read(stream.get(), block.data(), block.size() * 2, &error) >= 0;
}

// Plays a sound into a sink (a virtual microphone's feed) for as long as it lives,
// sample n being sound(n) at 48 kHz, through a buffer of bufferMs; it also keeps that
// null sink from idling (the sink runs at the pace of its quickest stream).
class PulseFeed {
  public:
    PulseFeed(const char* sink, std::function<short(int64_t)> sound, uint32_t bufferMs)
        : m_stream(openPulseStream(PA_STREAM_PLAYBACK, sink, bufferMs))
    {
        if (!m_stream)
            return;
        m_thread = std::thread([this, sound = std::move(sound)] {
            std::vector<short> block(960);
            int64_t position = 0;
            while (!m_stop.load()) {
                for (short& s : block)
                    s = sound(position++);
                int error = 0;
                if (pa_simple_write(m_stream.get(), block.data(), block.size() * 2, &error) < 0)
                    break;
            }
        });
    }
    ~PulseFeed()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    bool ok() const { return m_stream != nullptr; }

  private:
    PulseStream m_stream;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A tone of hz into a sink. Its buffer of 100 ms keeps the tone whole on a busy machine,
// where a shorter one runs dry now and then.
class PulseTone : public PulseFeed {
  public:
    PulseTone(const char* sink, double hz)
        : PulseFeed(
              sink,
              [hz](int64_t n) { return short(0.3 * 32767 * std::sin(2 * M_PI * hz * double(n) / 48000)); },
              100)
    {
    }
};
