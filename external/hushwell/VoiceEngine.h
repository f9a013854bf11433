// The engine behind GetVoiceEng. One capture thread (microphone -> cleaning -> Opus ->
// onEncodedFrame) and one playout thread (jitter buffers -> mix -> speaker), each
// paced by its blocking device stream. Tests build their own engines on a backend of
// their choice; the program uses the one GetVoiceEng returns.
//
// A started engine keeps a device stream open only while it has a use for it: the
// microphone while it is switched on, not muted, a media source is set or its input
// energy is kept; the speaker while frames arrive (and a few seconds after the last one,
// through the pauses of speech), a file plays or media sound waits. Without a use a
// thread closes its stream and sleeps until one comes. While the microphone is kept for
// its energy alone (switched off, muted, no media source) and the speaker rests, its
// sound comes in pieces of half a second, for two wake-ups a second of the capture
// thread and of the sound server's threads: it is measured frame by frame as always,
// and getInputEnergy hands the frames' levels out at the pace they were captured, one
// piece late. As soon as its sound may be coded again (or the speaker plays, whose
// sound the echo canceller pairs with the microphone's 20 ms by 20 ms) the pieces are
// frames again, and what the stream held from before is dropped.
//
// Data kept through onSaveData and handed back to init: "captureDevice" and
// "playbackDevice" (the backend's device ids, so a choice survives the lists changing
// order; empty for the default) and "echoDelayMs".
#pragma once

#include "AudioBackend.h"
#include "OpusCodec.h"
#include "PeakLimiter.h"
#include "ReceiveMixer.h"
#include "SignalChecks.h"
#include "VoiceEng.h"
#include "VoiceProcessing.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace hushwell {

// The pieces of a microphone that is only measured, ms.
constexpr int kMeasuringPieceMs = 500;

class VoiceEngine : public CVoiceEng {
  public:
    // A null backend is chosen from the registry by init.
    explicit VoiceEngine(std::shared_ptr<AudioBackend> backend = nullptr);
    ~VoiceEngine() override;

    bool init(int moduleHandle, const std::map<std::string, std::string>& storedData) override;
    void refresh() override;
    void getCaptureDevices(QStringList& names) override;
    void getPlaybackDevices(QStringList& names) override;
    void setDevices(int micIndex, int spkIndex) override;
    bool hasCaptureDevice() override;
    bool hasPlaybackDevice() override;
    int getCaptureDevice() override;
    int getPlaybackDevice() override;
    void setPlayVolume(int volume) override;
    int getPlayVolume() override;
    void setMicMute(bool mute) override;
    bool getMicMute() override;
    int getInputEnergy() override;
    int getOutputEnergy() override;
    void setVadMode(bool enable, int mode, bool dtxOff) override;
    void setNsMode(bool enable, int mode) override;
    int getNsMode() override;
    void setAgcMode(bool enable, int mode) override;
    void setAgcConfig(const AgcConfig* config) override;
    void setEcMode(bool enable, int mode) override;
    int getEcMode() override;
    int getVadMode() override;
    int getAgcMode() override;
    void setEchoDelay(int delayMs) override;
    int getEchoDelay() override;
    void setRxNsMode(bool enable, int mode) override;
    void setRxAgcMode(bool enable, int mode) override;
    void setRxAgcConfig(const AgcConfig* config) override;
    int transportQuery(int query) override;
    void playFrame(const char* data, int len) override;
    void setCallBack(CVoiceEngCallBack* callBack) override;
    CVoiceEngCallBack* getCallBack() override;
    bool playFile(const char* path, int repeat) override;
    bool isFilePlaying() override;
    void stopFile() override;
    void setMediaSource(CVoiceMediaSource* source) override;
    CVoiceMediaSource* getMediaSource() override;
    void setMediaVolume(int volume) override;
    int getMediaVolume() override;
    bool isHowling() override;
    bool isNoisy() override;
    bool checkProblem() override;
    void setMicState(bool on) override;
    void setLogLevel(int level) override;
    bool isStarted() override;
    bool start() override;
    void stop() override;

    // Sets the echo delay for this run only: nothing is handed to onSaveData, so the
    // next start takes the stored value again.
    void setEchoDelayForRun(int delayMs) override;
    void keepPlayout(bool on) override;
    void keepInputEnergy(bool on) override;

    std::string backendName();
    // Whether a device stream is open (or being reopened after a failure) right now.
    bool captureActive() const { return m_captureActive.load(); }
    // Whether the capture stream was asked for the long pieces of a microphone that is
    // only measured.
    bool captureInLongPieces() const { return m_longPieces.load(); }
    bool playoutActive() const { return m_playoutActive.load(); }
    // Frames handed to onEncodedFrame since construction.
    int64_t encodedFrames() const { return m_encodedFrames.load(); }

  private:
    void captureLoop(std::unique_ptr<CaptureStream> stream);
    void playoutLoop(std::unique_ptr<PlaybackStream> stream);
    // One frame each; false when the stream failed.
    bool captureFrame(CaptureStream& stream, OpusFrameEncoder& encoder);
    bool playoutFrame(PlaybackStream& stream);
    bool captureWanted() const;
    bool playoutWanted() const;
    // The microphone is captured for its energy alone and the speaker rests.
    bool measuringOnly() const;
    // Has the capture stream send long pieces while measuring is all, frames otherwise;
    // back to frames, it skips what the stream holds from before.
    void followCaptureUse(bool measuring);
    // Wakes a sleeping capture or playout thread to look at its use again.
    void wakeThreads();
    // Sleeps until the thread has a use for its stream, for at most waitMs (< 0: no
    // limit); false when the engine stops.
    bool waitForUse(bool capture, int waitMs);
    // quiet: a device that failed before is not reported again.
    std::unique_ptr<CaptureStream> openCaptureStream(bool quiet);
    std::unique_ptr<PlaybackStream> openPlaybackStream(bool quiet);
    void keepCapture(CaptureStream* stream);
    void keepPlayback(PlaybackStream* stream);
    void saveData(const std::string& key, const std::string& value);
    void log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void stopLocked();
    bool startLocked();
    void mapWantedDevices();
    // Reads the backend's capture and/or playback list again, so that a device plugged in
    // or removed since shows at once.
    void readDevices(bool capture, bool playback);

    // Devices and backend.
    std::mutex m_mu;
    std::shared_ptr<AudioBackend> m_backend;
    std::vector<AudioDevice> m_mics;
    std::vector<AudioDevice> m_spks;
    std::string m_wantedMicId;
    std::string m_wantedSpkId;
    int m_micIndex = -1;
    int m_spkIndex = -1;

    // The call-back is held locked while it runs, so withdrawing it waits for a call.
    std::mutex m_callbackMu;
    CVoiceEngCallBack* m_callback = nullptr;

    std::atomic<bool> m_micMute{false};
    std::atomic<bool> m_micOn{false};
    std::atomic<bool> m_dtx{true};
    std::atomic<int> m_playVolume{255};
    std::atomic<int> m_mediaVolume{255};
    std::atomic<int> m_inputEnergy{0};
    std::atomic<int> m_outputEnergy{0};
    std::atomic<int> m_echoDelayMs{-1}; // -1: from the streams' latencies
    std::atomic<int> m_nsMode{2};
    std::atomic<int> m_agcMode{0};
    std::atomic<int> m_ecMode{5};
    std::atomic<int> m_vadMode{-1};
    std::atomic<bool> m_rxActive{false};
    std::atomic<bool> m_rxNs{false};
    std::atomic<bool> m_rxAgc{false};
    std::atomic<int> m_logLevel{1};
    std::atomic<int64_t> m_encodedFrames{0};
    std::atomic<int64_t> m_lastCaptureMs{0};
    std::atomic<int> m_streamLatencyMs{60};

    VoiceProcessing m_tx;
    VoiceProcessing m_rx;
    ReceiveMixer m_mixer;
    // The microphone with media sound mixed in (capture thread), and everything the
    // speaker plays (playout thread).
    PeakLimiter m_sendLimiter;
    PeakLimiter m_playLimiter;
    ProblemDetector m_problems;

    std::mutex m_fileMu;
    std::vector<int16_t> m_file;
    size_t m_filePos = 0;
    bool m_fileRepeat = false;

    std::mutex m_mediaMu;
    CVoiceMediaSource* m_media = nullptr;
    std::deque<int16_t> m_mediaLocal;

    std::atomic<bool> m_mediaSet{false};
    std::atomic<bool> m_fileActive{false};
    std::atomic<bool> m_keepPlayout{false};
    std::atomic<bool> m_keepInputEnergy{false};
    // When the speaker last had something to play, ms on the steady clock.
    std::atomic<int64_t> m_playDemandMs{0};

    std::mutex m_runMu;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_captureActive{false};
    std::atomic<bool> m_playoutActive{false};
    // The threads sleep on m_useCv while they have no use for their streams.
    std::mutex m_useMu;
    std::condition_variable m_useCv;
    std::atomic<int> m_sleepers{0};
    // The streams the threads hold, so that stop can interrupt a blocked call.
    std::mutex m_streamMu;
    CaptureStream* m_capture = nullptr;
    // Whether m_capture was asked for long pieces; written under m_streamMu.
    std::atomic<bool> m_longPieces{false};
    // The levels of the frames that came in long pieces, read one piece late.
    LevelTimeline m_pieceLevels{kFrameSamples * 1000 / kSampleRateHz, kMeasuringPieceMs};
    PlaybackStream* m_playback = nullptr;
    std::shared_ptr<AudioBackend> m_runBackend;
    std::string m_micId;
    std::string m_spkId;
    std::thread m_captureThread;
    std::thread m_playoutThread;
    uint32_t m_streamId = 0;
    uint16_t m_sequence = 0;
    uint32_t m_timestamp = 0;
    std::vector<uint8_t> m_encodedOut;
};

} // namespace hushwell
