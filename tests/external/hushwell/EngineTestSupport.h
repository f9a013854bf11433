// A call-back that keeps what the engine hands out, and helpers for test signals.
#pragma once

#include "VoiceEng.h"
#include "support/WaitUntil.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

struct RecordingCallback : CVoiceEngCallBack {
    void onEncodedFrame(const char* data, int len) override
    {
        std::function<void(const char*, int)> forward;
        {
            std::lock_guard<std::mutex> lock(mu);
            frames.emplace_back(data, data + len);
            forward = onFrame;
        }
        if (forward)
            forward(data, len);
    }
    void onCapturePcm(const short* samples, int count) override
    {
        std::lock_guard<std::mutex> lock(mu);
        captured.insert(captured.end(), samples, samples + count);
    }
    void onPlaybackPcm(const short* samples, int count) override
    {
        std::lock_guard<std::mutex> lock(mu);
        played.insert(played.end(), samples, samples + count);
    }
    void onSaveData(const std::string& key, const std::string& value) override
    {
        std::lock_guard<std::mutex> lock(mu);
        saved[key] = value;
    }
    size_t frameCount()
    {
        std::lock_guard<std::mutex> lock(mu);
        return frames.size();
    }
    size_t capturedCount()
    {
        std::lock_guard<std::mutex> lock(mu);
        return captured.size();
    }
    // The last count captured samples.
    std::vector<short> lastCaptured(size_t count)
    {
        std::lock_guard<std::mutex> lock(mu);
        count = std::min(count, captured.size());
        return std::vector<short>(captured.end() - count, captured.end());
    }

    std::mutex mu;
    std::vector<std::vector<char>> frames;
    std::vector<short> captured;
    std::vector<short> played;
    std::map<std::string, std::string> saved;
    std::function<void(const char*, int)> onFrame;
};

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

// The strongest frequency by counting rising zero crossings; good enough for one tone.
inline double toneFrequency(const std::vector<short>& samples, int rate = 48000)
{
    int crossings = 0;
    int first = -1;
    int last = -1;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (first < 0)
                first = int(i);
            last = int(i);
            ++crossings;
        }
    if (crossings < 2)
        return 0;
    return double(crossings - 1) * rate / (last - first);
}
