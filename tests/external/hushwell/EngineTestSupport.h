// A call-back that keeps what the engine hands out, and helpers for test signals.
#pragma once

#include "SoundChecks.h"
#include "VoiceEng.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// Copies encoded frames, PCM blocks and saved values under one mutex, so a test thread can count
// or copy them while the engine is still delivering more. Encoded frames also go on to an optional
// handler, through which a test can feed one engine's output to another.
struct RecordingCallback : CVoiceEngCallBack {
    void onEncodedFrame(const char* data, int len) override
    {
        std::function<void(const char*, int)> forward;
        {
            std::lock_guard<std::mutex> lock(mu);
            frames.emplace_back(data, data + len);
            // Copied under the lock, so the call below needs no lock of its own.
            forward = onFrame;
        }
        // Runs with mu released: the mutex is not recursive, so a handler calling frameCount()
        // would otherwise deadlock.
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
        // With 300 samples held, asking for 480 returns 300; unclamped, the start would fall
        // before begin().
        count = std::min(count, captured.size());
        return std::vector<short>(captured.end() - count, captured.end());
    }

    // count captured samples from the from-th on, fewer when not captured yet.
    std::vector<short> capturedRange(size_t from, size_t count)
    {
        std::lock_guard<std::mutex> lock(mu);
        from = std::min(from, captured.size());
        // Relies on from being clamped first, or the unsigned subtraction would wrap: 1000 held
        // and from 1200 gives from 1000, count 0.
        count = std::min(count, captured.size() - from);
        return std::vector<short>(captured.begin() + from, captured.begin() + from + count);
    }

    // Hold this when touching the fields below directly while an engine may still call in.
    std::mutex mu;
    std::vector<std::vector<char>> frames;
    std::vector<short> captured;
    std::vector<short> played;
    std::map<std::string, std::string> saved;
    std::function<void(const char*, int)> onFrame;
};
