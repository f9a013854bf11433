#include "FileBackend.h"
#include "FrameHeader.h"
#include "WavFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

namespace hushwell {

namespace {

constexpr int kStep = kChunkSamples;                  // 10 ms
constexpr size_t kHistorySamples = kSampleRateHz;     // echo delays up to 1 s
constexpr size_t kPlayQueueLimit = 3 * kFrameSamples; // speaker buffer, 60 ms
// In lock step the speaker holds one frame and the clock steps only once the reader
// took everything, so both threads go round once per frame, in the order a sound card
// imposes; looser queues let one thread run ahead in bursts, and an echo canceller
// sees that as a wandering delay.
constexpr size_t kLockStepPlayQueueLimit = kFrameSamples;
// In lock step a written sample is heard this much later, as the speaker's latencyMs()
// says (50 ms): the speaker starts with as much silence and keeps that much queued.
constexpr size_t kLockStepPlayDelay = 5 * kStep;
constexpr size_t kCaptureDropLimit = 20 * kStep;        // real time: older samples are lost
constexpr size_t kRecordingLimit = 600 * kSampleRateHz; // ten minutes

} // namespace

class FileDevice {
  public:
    explicit FileDevice(FileBackend::Options options)
        : m_options(std::move(options)), m_history(kHistorySamples, 0)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~FileDevice()
    {
        {
            std::lock_guard<std::mutex> lock(m_mu);
            m_stopping = true;
        }
        m_cv.notify_all();
        m_thread.join();
        if (!m_options.recordPath.empty())
            writeWav(m_options.recordPath, m_recording, kSampleRateHz);
    }

    void openStream(bool capture)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        (capture ? m_captureOpen : m_playbackOpen) = true;
        (capture ? m_captureInterrupted : m_playbackInterrupted) = false;
        if (capture)
            m_captureQueue.clear();
        else
            m_playQueue.assign(m_options.realTime ? 0 : kLockStepPlayDelay, 0);
        m_clockStart = std::chrono::steady_clock::now();
        m_clockBase = m_position;
        m_cv.notify_all();
    }
    void closeStream(bool capture)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        (capture ? m_captureOpen : m_playbackOpen) = false;
        m_cv.notify_all();
    }
    void interrupt(bool capture)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        (capture ? m_captureInterrupted : m_playbackInterrupted) = true;
        m_cv.notify_all();
    }

    bool read(int16_t* samples, int count)
    {
        std::unique_lock<std::mutex> lock(m_mu);
        for (int done = 0; done < count;) {
            if (m_captureQueue.empty()) {
                m_readerWaiting = true;
                m_cv.notify_all();
                m_cv.wait(lock,
                          [&] { return m_captureInterrupted || m_stopping || !m_captureQueue.empty(); });
                m_readerWaiting = false;
            }
            if (m_captureInterrupted || m_stopping)
                return false;
            while (done < count && !m_captureQueue.empty()) {
                samples[done++] = m_captureQueue.front();
                m_captureQueue.pop_front();
            }
            m_cv.notify_all();
        }
        return true;
    }

    // The speaker asks for its next samples only once they fit; in lock step also only
    // once the microphone's reader is back for more, so the engine hands the echo
    // canceller each played frame after the frame it heard before, however its threads
    // are scheduled.
    bool waitForRoom(int count)
    {
        std::unique_lock<std::mutex> lock(m_mu);
        m_cv.wait(lock, [&] { return m_playbackInterrupted || m_stopping || hasRoom(count); });
        return !m_playbackInterrupted && !m_stopping;
    }

    bool write(const int16_t* samples, int count)
    {
        std::unique_lock<std::mutex> lock(m_mu);
        m_cv.wait(lock, [&] { return m_playbackInterrupted || m_stopping || hasRoom(count); });
        if (m_playbackInterrupted || m_stopping)
            return false;
        m_playQueue.insert(m_playQueue.end(), samples, samples + count);
        m_cv.notify_all();
        return true;
    }

    void setMic(FileBackend::MicSignal signal, double toneHz, double amplitude)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_options.mic = signal;
        m_options.toneHz = toneHz;
        m_options.amplitude = amplitude;
    }
    void setEcho(double gain, int delayMs)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_options.echoGain = gain;
        m_options.echoDelayMs = std::clamp(delayMs, 0, 900);
    }
    std::vector<int16_t> recorded() const
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_recording;
    }
    int64_t position() const
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_position;
    }
    bool realTime() const { return m_options.realTime; }

  private:
    // The reader is back for more and nothing waits for it: it took what was heard
    // (the flag stays up until its thread runs again after a step).
    bool readerWaiting() const { return m_readerWaiting && m_captureQueue.empty(); }
    bool hasRoom(int count) const
    {
        if (m_options.realTime)
            return m_playQueue.size() + count <= kPlayQueueLimit;
        return m_playQueue.size() + count <= kLockStepPlayDelay + kLockStepPlayQueueLimit &&
               (!m_captureOpen || readerWaiting());
    }
    // In lock step the clock steps once the speaker has its samples and the reader is
    // back for more: it took what the microphone heard and did what it does with it.
    bool stepReady() const
    {
        if (!m_captureOpen && !m_playbackOpen)
            return false;
        if (m_options.realTime)
            return true;
        return (!m_playbackOpen || m_playQueue.size() >= kLockStepPlayDelay + kStep) &&
               (!m_captureOpen || readerWaiting());
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mu);
        while (!m_stopping) {
            if (m_options.realTime && (m_captureOpen || m_playbackOpen)) {
                const auto due = m_clockStart + std::chrono::microseconds((m_position - m_clockBase + kStep) *
                                                                          1000000 / kSampleRateHz);
                m_cv.wait_until(lock, due, [&] { return m_stopping; });
                if (m_stopping)
                    break;
                if (!m_captureOpen && !m_playbackOpen)
                    continue;
            } else {
                m_cv.wait(lock, [&] { return m_stopping || stepReady(); });
                if (m_stopping)
                    break;
            }
            step();
            m_cv.notify_all();
        }
    }

    // One 10 ms step of the clock: the speaker plays, the microphone hears.
    void step()
    {
        for (int i = 0; i < kStep; ++i) {
            int16_t played = 0;
            if (!m_playQueue.empty()) {
                played = m_playQueue.front();
                m_playQueue.pop_front();
            }
            m_history[m_position % kHistorySamples] = played;
            if (m_options.keepRecording && m_recording.size() < kRecordingLimit)
                m_recording.push_back(played);

            double value = 0;
            const double t = static_cast<double>(m_position) / kSampleRateHz;
            switch (m_options.mic) {
            case FileBackend::MicSignal::Tone:
                value = m_options.amplitude * 32767.0 * std::sin(2.0 * M_PI * m_options.toneHz * t);
                break;
            case FileBackend::MicSignal::Noise:
                value = m_options.amplitude * 32767.0 * m_noise(m_random);
                break;
            case FileBackend::MicSignal::Silence:
                break;
            }
            const int64_t delay = static_cast<int64_t>(m_options.echoDelayMs) * kSampleRateHz / 1000;
            if (m_options.echoGain != 0 && m_position >= delay)
                value += m_options.echoGain * m_history[(m_position - delay) % kHistorySamples];
            if (m_captureOpen)
                m_captureQueue.push_back(static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)));
            ++m_position;
        }
        while (m_captureQueue.size() > kCaptureDropLimit)
            m_captureQueue.pop_front();
    }

    FileBackend::Options m_options;
    mutable std::mutex m_mu;
    std::condition_variable m_cv;
    std::thread m_thread;
    bool m_stopping = false;
    bool m_captureOpen = false;
    bool m_playbackOpen = false;
    bool m_captureInterrupted = false;
    bool m_playbackInterrupted = false;
    bool m_readerWaiting = false; // a read waits for samples
    std::deque<int16_t> m_playQueue;
    std::deque<int16_t> m_captureQueue;
    std::vector<int16_t> m_history;
    std::vector<int16_t> m_recording;
    int64_t m_position = 0;
    int64_t m_clockBase = 0;
    std::chrono::steady_clock::time_point m_clockStart = std::chrono::steady_clock::now();
    std::mt19937 m_random{12345};
    std::uniform_real_distribution<double> m_noise{-1.0, 1.0};
};

namespace {

class FileCapture : public CaptureStream {
  public:
    explicit FileCapture(std::shared_ptr<FileDevice> device) : m_device(std::move(device))
    {
        m_device->openStream(true);
    }
    ~FileCapture() override { m_device->closeStream(true); }
    bool read(int16_t* samples, int count) override { return m_device->read(samples, count); }
    void interrupt() override { m_device->interrupt(true); }
    int latencyMs() const override { return 10; }

  private:
    std::shared_ptr<FileDevice> m_device;
};

class FilePlayback : public PlaybackStream {
  public:
    explicit FilePlayback(std::shared_ptr<FileDevice> device) : m_device(std::move(device))
    {
        m_device->openStream(false);
    }
    ~FilePlayback() override { m_device->closeStream(false); }
    bool waitForRoom(int count) override { return m_device->waitForRoom(count); }
    bool write(const int16_t* samples, int count) override { return m_device->write(samples, count); }
    void interrupt() override { m_device->interrupt(false); }
    int latencyMs() const override { return 50; }

  private:
    std::shared_ptr<FileDevice> m_device;
};

} // namespace

FileBackend::FileBackend(Options options) : m_device(std::make_shared<FileDevice>(std::move(options))) {}

FileBackend::~FileBackend() = default;

std::vector<AudioDevice> FileBackend::captureDevices()
{
    return {{"tone", "Tone microphone"}};
}

std::vector<AudioDevice> FileBackend::playbackDevices()
{
    return {{"recorder", "Recording speaker"}};
}

std::unique_ptr<CaptureStream> FileBackend::openCapture(const std::string& id, std::string& error)
{
    if (!id.empty() && id != "tone") {
        error = "no such device: " + id;
        return nullptr;
    }
    return std::make_unique<FileCapture>(m_device);
}

std::unique_ptr<PlaybackStream> FileBackend::openPlayback(const std::string& id, std::string& error)
{
    if (!id.empty() && id != "recorder") {
        error = "no such device: " + id;
        return nullptr;
    }
    return std::make_unique<FilePlayback>(m_device);
}

void FileBackend::setMic(MicSignal signal, double toneHz, double amplitude)
{
    m_device->setMic(signal, toneHz, amplitude);
}

void FileBackend::setEcho(double gain, int delayMs)
{
    m_device->setEcho(gain, delayMs);
}

std::vector<int16_t> FileBackend::recorded() const
{
    return m_device->recorded();
}

int64_t FileBackend::position() const
{
    return m_device->position();
}

} // namespace hushwell
