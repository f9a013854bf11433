// The whole engine on the file backend in lock step: the microphone, cleaning, coding,
// receiving and playing paths run as in the program, faster than real time.
#include "EngineTestSupport.h"
#include "FrameHeader.h"
#include "OpusCodec.h"
#include "ReceiveMixer.h"
#include "StopEngineFirst.h"
#include "VoiceEngine.h"
#include "WavFile.h"
#include "file/FileBackend.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <utility>

namespace fileengine_test {

using namespace hushwell;

// One second on the device clock. Positions and lengths are counted in samples, so kRate / 2 is
// half a second or 24000 samples, which at 960 samples (20 ms) a frame makes 25 frames.
constexpr int kRate = 48000;

// With realTime off the device clock isn't tied to the wall clock, so tests wait for a position or
// a count and don't sleep. keepRecording is needed by the tests that read recorded() afterwards.
FileBackend::Options lockStep(FileBackend::MicSignal mic, double amplitude = 0.3, double toneHz = 440)
{
    FileBackend::Options options;
    options.mic = mic;
    options.amplitude = amplitude;
    options.toneHz = toneHz;
    options.realTime = false;
    options.keepRecording = true;
    return options;
}

// An engine on its own file backend, with a steady tone not taken for noise.
struct EngineRig {
    // The callback is set before init so that nothing the engine hands out is missed. Noise
    // suppression and gain control are switched off because they would change the tones and levels
    // the tests measure; a test that needs them has to turn them on after this.
    explicit EngineRig(FileBackend::Options options)
        : backend(std::make_shared<FileBackend>(options)), engine(backend)
    {
        engine.setCallBack(&callback);
        EXPECT_TRUE(engine.init(0, {}));
        engine.setNsMode(false, -1);
        engine.setAgcMode(false, -1);
    }
    // This body runs before any member is destroyed, so the engine has stopped calling back by the
    // time the callback goes. Locals that a test declares after its rig are already gone here, so
    // a media source must be detached before the test ends.
    ~EngineRig()
    {
        engine.stop();
        engine.setCallBack(nullptr);
    }
    // Runs until the device clock passed seconds more of sound.
    bool runFor(double seconds)
    {
        // The target is relative to the clock's present position: 0.5 s asks for 24000 samples
        // more. The clock moves only while the engine has a stream open, so with both devices at
        // rest this waits out its limit and returns false.
        const int64_t until = backend->position() + int64_t(seconds * kRate);
        return waitUntil([&] { return backend->position() >= until; }, 60000);
    }
    std::string writeWav(const std::vector<short>& samples)
    {
        // Each call writes the same file in the rig's own directory, so a second sound replaces
        // the first.
        const std::string path = programDir.file("sound.wav").toStdString();
        // The qualified name is needed: inside the struct, plain writeWav finds this member and
        // not the library's function.
        EXPECT_TRUE(hushwell::writeWav(path, std::vector<int16_t>(samples.begin(), samples.end()), kRate));
        return path;
    }

    TempProgramDir programDir;
    RecordingCallback callback;
    // Must stay ahead of engine: members are initialised in the order of declaration, and the
    // engine is built from this pointer.
    std::shared_ptr<FileBackend> backend;
    VoiceEngine engine;
};

// Returns the level in dBFS of what the engine captured between second 10 and second 12. As the
// room is silent, all the sound in that span comes from the speaker by way of the echo, so two
// calls can be compared directly.
double echoLevelWithCancellation(bool cancel)
{
    // Silence in the room; the speaker's sound comes back 40 ms later at -6 dB.
    FileBackend::Options options = lockStep(FileBackend::MicSignal::Silence);
    options.echoGain = 0.5;
    options.echoDelayMs = 40;
    EngineRig rig(options);
    rig.engine.setEcMode(cancel, cancel ? 5 : -1);
    // Broadband far-end sound, as speech is, looped.
    EXPECT_TRUE(rig.engine.playFile(rig.writeWav(noiseSamples(0.2, 2 * kRate)).c_str(), 1));
    EXPECT_TRUE(rig.engine.start());
    // The canceller needs a few seconds to learn the echo path; the same two seconds
    // are measured in every run.
    EXPECT_TRUE(waitUntil([&] { return rig.callback.capturedCount() >= size_t(12 * kRate); }, 60000));
    return rmsDbfs(rig.callback.capturedRange(10 * kRate, 2 * kRate));
}

TEST(FileEngine, EchoFedBackFortyMsLaterAtMinusSixDbDropsByTwentyDb)
{
    const double uncancelled = echoLevelWithCancellation(false);
    const double cancelled = echoLevelWithCancellation(true);
    // Guards the comparison below: if the echo hardly arrived, the difference between two
    // near-silent runs would say nothing about the canceller.
    EXPECT_GT(uncancelled, -40) << "the echo reaches the microphone";
    EXPECT_GE(uncancelled - cancelled, 20.0) << "echo " << uncancelled << " dBFS, cancelled " << cancelled;
}

TEST(FileEngine, StoredDataIsWrittenAndTakenBackAtTheNextStart)
{
    std::map<std::string, std::string> saved;
    {
        EngineRig rig(lockStep(FileBackend::MicSignal::Silence));
        rig.engine.setDevices(0, 0);
        rig.engine.setEchoDelay(120);
        // Saved values are shared with the engine's calls, hence the lock. It is declared after
        // the rig and so released before the rig's destructor stops the engine.
        std::lock_guard<std::mutex> lock(rig.callback.mu);
        saved = rig.callback.saved;
    }
    // Devices were chosen by index but are kept by id, so the next start finds the same device by
    // looking its id up, and an id no longer in the list falls back to -1, the default.
    EXPECT_EQ(saved["captureDevice"], "tone");
    EXPECT_EQ(saved["playbackDevice"], "recorder");
    EXPECT_EQ(saved["echoDelayMs"], "120");

    struct Case {
        const char* what;
        std::map<std::string, std::string> stored;
        int micIndex;
        int spkIndex;
        int echoDelayMs; // -1: the streams' own latency
    };
    const Case cases[] = {
        {"what the engine saved", saved, 0, 0, 120},
        {"nothing stored", {}, -1, -1, -1},
        {"devices gone, delay not a number",
         {{"captureDevice", "usb-mic"}, {"playbackDevice", "hdmi"}, {"echoDelayMs", "12x"}},
         -1,
         -1,
         -1},
        {"delay out of range", {{"echoDelayMs", "5000"}}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        auto backend = std::make_shared<FileBackend>(lockStep(FileBackend::MicSignal::Silence));
        VoiceEngine engine(backend);
        ASSERT_TRUE(engine.init(0, c.stored)) << c.what;
        EXPECT_EQ(engine.getCaptureDevice(), c.micIndex) << c.what;
        EXPECT_EQ(engine.getPlaybackDevice(), c.spkIndex) << c.what;
        // Without a usable stored delay the value depends on the streams, so no number is
        // expected, just that the 120 of the first engine doesn't turn up.
        if (c.echoDelayMs >= 0)
            EXPECT_EQ(engine.getEchoDelay(), c.echoDelayMs) << c.what;
        else
            EXPECT_NE(engine.getEchoDelay(), 120) << c.what;
    }
}

TEST(FileEngine, DelayForThisRunIsUsedButNotHandedOutToKeep)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Silence));
    rig.engine.setEchoDelay(120);
    struct Case {
        int wantedMs;
        int inForceMs;
    };
    // Values beyond the range are moved to its nearer end: 5000 becomes the maximum and -4 the
    // minimum. 0 is an ordinary delay here and doesn't mean unset.
    for (const Case c :
         {Case{300, 300}, Case{0, 0}, Case{5000, kEchoDelayMaxMs}, Case{-4, kEchoDelayMinMs}}) {
        rig.engine.setEchoDelayForRun(c.wantedMs);
        EXPECT_EQ(rig.engine.getEchoDelay(), c.inForceMs) << c.wantedMs;
    }
    std::lock_guard<std::mutex> lock(rig.callback.mu);
    // The last delay in force was the minimum, so finding 120 here shows that none of the four run
    // values replaced the kept one.
    EXPECT_EQ(rig.callback.saved["echoDelayMs"], "120") << "the next start takes the kept value";
}

// Muting decides: the microphone test takes frames while the switch is off.
TEST(FileEngine, FramesFlowOnlyWhileNotMutedWhateverTheMicrophoneSwitch)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Tone, 0.3, 440));
    // Switch on and muted together: the switch keeps the microphone open, so its level is
    // measured, while muting holds the frames back.
    rig.engine.setMicMute(true);
    rig.engine.setMicState(true);
    ASSERT_TRUE(rig.engine.start());
    EXPECT_TRUE(rig.engine.start()) << "start again while started";
    ASSERT_TRUE(rig.runFor(0.5));
    EXPECT_EQ(rig.callback.frameCount(), 0u) << "muted";
    EXPECT_GT(rig.engine.getInputEnergy(), 2) << "the level is measured all the same";

    rig.engine.setMicMute(false);
    ASSERT_TRUE(waitUntil([&] { return rig.callback.frameCount() >= 25; }));
    rig.engine.setMicState(false);
    // Counted after the switch went off, so the next 25 frames, half a second of sound, have to
    // come with the switch off.
    const size_t switchedOff = rig.callback.frameCount();
    EXPECT_TRUE(waitUntil([&] { return rig.callback.frameCount() >= switchedOff + 25; }))
        << "unmuted with the switch off, as in the microphone test";

    // Switched on again before muting so that the microphone still has a use. With both closed the
    // engine would let the device go, and the clock that runFor waits for could stand still.
    rig.engine.setMicState(true);
    rig.engine.setMicMute(true);
    // Read straight after the call while the engine runs on: once setMicMute(true) has returned,
    // not one more frame may be handed out, not even one that was already being prepared.
    const size_t muted = rig.callback.frameCount();
    ASSERT_TRUE(rig.runFor(0.5));
    EXPECT_EQ(rig.callback.frameCount(), muted) << "nothing once muting returned";

    // The frames carry the tone: decode them as a receiver does.
    ReceiveMixer receiver;
    std::vector<short> decoded;
    std::vector<std::vector<char>> frames;
    {
        // The engine is still running, so the frames are copied under the lock and decoded without
        // it.
        std::lock_guard<std::mutex> lock(rig.callback.mu);
        frames = rig.callback.frames;
    }
    for (const auto& frame : frames) {
        ASSERT_TRUE(receiver.push(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
        std::vector<short> out(kFrameSamples);
        // One push and one mix per frame keep the receiver in step: a sender starts with a cushion
        // of one frame, so each frame is played in the tick it arrives.
        receiver.mix(out.data());
        decoded.insert(decoded.end(), out.begin(), out.end());
    }
    // The last 9600 samples, or 200 ms. At least 50 frames were waited for above, so decoded is
    // longer than that, and the start of the tone, where the codec settles, is left out.
    std::vector<short> tail(decoded.end() - kRate / 5, decoded.end());
    EXPECT_NEAR(toneFrequency(tail), 440.0, 9.0);
    EXPECT_GT(rmsDbfs(tail), -30);
}

TEST(FileEngine, CapturedFramesLoopedBackAreHeardOnTheSpeaker)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Tone, 0.3, 1000));
    // The speaker plays the very tone the microphone picks up, and a canceller could take that for
    // echo and remove it.
    rig.engine.setEcMode(false, -1);
    // playFrame is called from inside the engine's own callback, so the engine must not hold a
    // lock there that playFrame needs. The handler is in place before start, so the first frame is
    // looped back too.
    rig.callback.onFrame = [&](const char* data, int len) { rig.engine.playFrame(data, len); };
    rig.engine.setMicState(true);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(rig.runFor(1.5));
    rig.engine.stop();
    std::vector<int16_t> heard = rig.backend->recorded();
    ASSERT_GT(heard.size(), size_t(kRate / 2));
    std::vector<short> tail(heard.end() - kRate / 2, heard.end());
    EXPECT_NEAR(toneFrequency(tail), 1000.0, 20.0);
    EXPECT_GT(rmsDbfs(tail), -30);
    EXPECT_GT(rig.engine.getOutputEnergy() + 1, 0);
}

TEST(FileEngine, PlayFileReachesTheSpeakerAtThePlayVolume)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Silence));
    // A file that can't be opened and a null path are both refused with false, and neither may
    // keep the good file below from playing.
    EXPECT_FALSE(rig.engine.playFile(rig.programDir.file("missing.wav").toUtf8().constData(), 0));
    EXPECT_FALSE(rig.engine.playFile(nullptr, 0));
    const std::string path = rig.writeWav(toneSamples(500, 0.5, kRate / 2));
    ASSERT_TRUE(rig.engine.playFile(path.c_str(), 0));
    // The file counts as playing from the moment it is accepted, even before the engine is
    // started, so the wait further down can't mistake a file not yet begun for one that has ended.
    EXPECT_TRUE(rig.engine.isFilePlaying());
    // Set before start so that the whole file is heard at one volume. 64 is a quarter of the
    // scale, and 20 * log10(0.25) is about -12 dB.
    rig.engine.setPlayVolume(64);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(waitUntil([&] { return !rig.engine.isFilePlaying(); }));
    // Lets the speaker run on past the end of the file, so that the recording closes with the
    // silent frame checked last.
    ASSERT_TRUE(rig.runFor(0.2));
    rig.engine.stop();
    std::vector<int16_t> heard = rig.backend->recorded();
    std::vector<short> all(heard.begin(), heard.end());
    // A quarter of the volume is 12 dB down from the file's -9 dBFS.
    double loudest = -120;
    // The recording has silence around the sound, which would pull down a level taken over all of
    // it. The loudest whole frame lies fully inside the tone; a remainder shorter than a frame is
    // skipped.
    for (size_t at = 0; at + kFrameSamples <= all.size(); at += kFrameSamples)
        loudest = std::max(loudest,
                           rmsDbfs(std::vector<short>(all.begin() + at, all.begin() + at + kFrameSamples)));
    EXPECT_NEAR(loudest, -9.0 - 12.0, 1.5);
    EXPECT_EQ(rmsDbfs(std::vector<short>(all.end() - kFrameSamples, all.end())), -120) << "the file ended";
}

// An endless 2000 Hz tone, 24 samples a period. It fills every request completely, so it never
// reports an end and sounds until it is detached.
struct ToneSource : CVoiceMediaSource {
    int readPcm(short* samples, int count) override
    {
        for (int i = 0; i < count; ++i, ++position)
            samples[i] = short(0.3 * 32767 * std::sin(2 * M_PI * 2000.0 * position / kRate));
        return count;
    }
    // Carried over from read to read, so the tone goes on at the right phase however many samples
    // each call asks for. Starting at 0 each time would put a jump at every join and spoil the
    // frequency measurement.
    int64_t position = 0;
};

TEST(FileEngine, MediaSourceIsSentAndPlayedLocally)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Silence));
    // The source is both sent and played on the speaker. With the canceller on, the sent copy
    // could be treated as echo of the played one.
    rig.engine.setEcMode(false, -1);
    ToneSource source;
    rig.engine.setMediaSource(&source);
    EXPECT_EQ(rig.engine.getMediaSource(), &source);
    rig.engine.setMicState(true);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(rig.runFor(1.0));
    // The engine holds a bare pointer, and source is destroyed before the rig, so it is taken out
    // first.
    rig.engine.setMediaSource(nullptr);
    rig.engine.stop();
    const std::vector<short> sent = rig.callback.lastCaptured(kRate / 4);
    EXPECT_NEAR(toneFrequency(sent), 2000.0, 30.0);
    EXPECT_GT(rig.callback.frameCount(), 0u);
    std::vector<int16_t> heard = rig.backend->recorded();
    // Takes the quarter second that ends 250 ms before the end of the recording, because the last
    // stretch may already have been played after the source was taken out.
    std::vector<short> tail(heard.end() - kRate / 2, heard.end() - kRate / 4);
    EXPECT_NEAR(toneFrequency(tail), 2000.0, 30.0);
}

// With the microphone closed a played file still goes out, and only the file: the room
// (a 700 Hz tone here) must not leak into what is sent.
TEST(FileEngine, MediaSourceIsSentWithoutTheClosedMicrophone)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Tone, 0.3, 700));
    rig.engine.setEcMode(false, -1);
    rig.engine.setNsMode(false, -1);
    rig.engine.setAgcMode(false, -1);
    rig.engine.setMicMute(true); // closed, as the audio module closes it
    ToneSource source;
    rig.engine.setMediaSource(&source);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(rig.runFor(1.0));
    rig.engine.setMediaSource(nullptr);
    // Gives sound that was already taken from the source time to be sent. Counted at once, such
    // frames would look like frames sent after the file was gone.
    ASSERT_TRUE(rig.runFor(0.2));
    const size_t sentWithFile = rig.callback.frameCount();
    ASSERT_TRUE(rig.runFor(0.5));
    rig.engine.stop();
    EXPECT_EQ(rig.callback.frameCount(), sentWithFile) << "nothing goes out once the file is gone";
    ASSERT_GT(sentWithFile, 25u);

    // A single decoder takes all the frames in order, as Opus carries state from packet to packet.
    // The jitter buffer is left out, so what is measured is the sent frames alone, with no
    // concealed sound among them.
    hushwell::OpusFrameDecoder decoder;
    std::vector<short> decoded;
    std::vector<int16_t> frame(kFrameSamples);
    std::lock_guard<std::mutex> lock(rig.callback.mu);
    for (const std::vector<char>& f : rig.callback.frames) {
        hushwell::FrameHeader header;
        const uint8_t* packet = nullptr;
        size_t bytes = 0;
        ASSERT_TRUE(hushwell::parseFrame(reinterpret_cast<const uint8_t*>(f.data()), f.size(), header, packet,
                                         bytes));
        ASSERT_TRUE(decoder.decode(packet, bytes, frame.data()));
        decoded.insert(decoded.end(), frame.begin(), frame.end());
    }
    const std::vector<short> tail(decoded.end() - kRate / 4, decoded.end());
    // The room's 700 Hz mixed into the frames would pull the measured frequency away from 2000.
    EXPECT_NEAR(toneFrequency(tail), 2000.0, 30.0);
}

TEST(FileEngine, HowlingAndNoiseAreTold)
{
    struct Case {
        const char* what;
        FileBackend::MicSignal mic;
        double amplitude;
        bool playToneWithFeedback;
        bool howling;
        bool noisy;
    };
    const Case cases[] = {
        {"steady tone in the room", FileBackend::MicSignal::Tone, 0.3, false, false, false},
        {"loud broadband noise", FileBackend::MicSignal::Noise, 0.3, false, false, true},
        {"quiet noise", FileBackend::MicSignal::Noise, 0.003, false, false, false},
        {"speaker tone fed back at full level", FileBackend::MicSignal::Silence, 0, true, true, false},
    };
    for (const Case& c : cases) {
        // The room's tone is 700 Hz and the speaker's 1500 Hz. The first case and the last both
        // put a steady tone into the microphone, and only the one that comes back from the speaker
        // may be told as howling.
        FileBackend::Options options = lockStep(c.mic, c.amplitude, 700);
        if (c.playToneWithFeedback) {
            options.echoGain = 1.0;
            options.echoDelayMs = 30;
        }
        EngineRig rig(options);
        // A working canceller would take the fed back tone out of the captured sound, and there
        // would be no howling left to find.
        rig.engine.setEcMode(false, -1);
        if (c.playToneWithFeedback) {
            // One second holds exactly 1500 periods of 32 samples, so the looped file joins
            // without a jump that would break the steady tone.
            ASSERT_TRUE(rig.engine.playFile(rig.writeWav(toneSamples(1500, 0.5, kRate)).c_str(), 1));
        }
        ASSERT_TRUE(rig.engine.start());
        ASSERT_TRUE(rig.runFor(4));
        EXPECT_EQ(rig.engine.isHowling(), c.howling) << c.what;
        EXPECT_EQ(rig.engine.isNoisy(), c.noisy) << c.what;
        // Either finding alone is enough for checkProblem, and with neither it must be false while
        // the microphone runs.
        EXPECT_EQ(rig.engine.checkProblem(), c.howling || c.noisy) << c.what;
    }
}

TEST(FileEngine, DeviceListsAndSwitchingWhileRunning)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Tone));
    QStringList mics;
    QStringList spks;
    rig.engine.getCaptureDevices(mics);
    rig.engine.getPlaybackDevices(spks);
    EXPECT_EQ(mics, QStringList{"Tone microphone"});
    EXPECT_EQ(spks, QStringList{"Recording speaker"});
    EXPECT_TRUE(rig.engine.hasCaptureDevice());
    EXPECT_TRUE(rig.engine.hasPlaybackDevice());

    rig.engine.setMicState(true);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(waitUntil([&] { return rig.callback.frameCount() >= 5; }));
    rig.engine.setDevices(0, 0);
    EXPECT_TRUE(rig.engine.isStarted());
    // Counted after the switch, so frames from before it can't satisfy the wait.
    const size_t before = rig.callback.frameCount();
    ASSERT_TRUE(waitUntil([&] { return rig.callback.frameCount() >= before + 5; }))
        << "running on after the switch";
    // Both lists hold one device, so 0 is the sole valid index; 7 lies past the end and -3 before
    // the start.
    rig.engine.setDevices(7, -3);
    EXPECT_EQ(rig.engine.getCaptureDevice(), -1) << "an index off the list is the default";
    EXPECT_EQ(rig.engine.getPlaybackDevice(), -1);
    rig.engine.stop();
    EXPECT_FALSE(rig.engine.isStarted());
}

// A started engine holds a device only while it has a use for it: the microphone while it
// is switched on or unmuted (or media sound is mixed in, or its energy is kept), the
// speaker while something plays and a few seconds after.
TEST(FileEngine, DevicesAreOpenOnlyWhileInUse)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Tone));
    rig.engine.setMicMute(true);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(waitUntil([&] { return !rig.engine.captureActive() && !rig.engine.playoutActive(); }));
    EXPECT_TRUE(rig.engine.isStarted());
    EXPECT_FALSE(rig.engine.checkProblem()) << "a closed microphone is no stalled one";

    // One reason to hold a device: use begins it and end takes it back. capture tells whether the
    // microphone must open for it; the file needs the speaker alone and ends by itself, so its end
    // does nothing.
    struct Case {
        const char* what;
        std::function<void()> use;
        std::function<void()> end;
        bool capture;
    };
    ToneSource source;
    const Case cases[] = {
        {"microphone switched on", [&] { rig.engine.setMicState(true); },
         [&] { rig.engine.setMicState(false); }, true},
        {"unmuted (the microphone test)", [&] { rig.engine.setMicMute(false); },
         [&] { rig.engine.setMicMute(true); }, true},
        {"media sound", [&] { rig.engine.setMediaSource(&source); },
         [&] { rig.engine.setMediaSource(nullptr); }, true},
        {"input energy kept", [&] { rig.engine.keepInputEnergy(true); },
         [&] { rig.engine.keepInputEnergy(false); }, true},
        {"a file on the speaker",
         [&] { rig.engine.playFile(rig.writeWav(toneSamples(500, 0.3, kRate / 10)).c_str(), 0); }, [] {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both devices are closed here, at first by the wait above and later by the one that ends
        // each round, so the clock stands still until use() has a stream opened.
        const int64_t before = rig.backend->position();
        c.use();
        if (c.capture) {
            EXPECT_TRUE(waitUntil([&] { return rig.engine.captureActive(); }));
        }
        EXPECT_TRUE(waitUntil([&] { return rig.backend->position() > before + kRate / 10; }))
            << "the device clock runs while a stream is open";
        c.end();
        // The longer limit leaves room for the few seconds the speaker is held after its last
        // sound. Waiting for both devices also gives the next case a closed start.
        EXPECT_TRUE(
            waitUntil([&] { return !rig.engine.captureActive() && !rig.engine.playoutActive(); }, 20000));
    }
}

// The closed microphone (switched off and muted) kept for its energy: speech in it is
// measured, none of it is coded or sent; released, the level drops to 0 with the device.
TEST(FileEngine, ClosedMicrophoneKeptForItsEnergyIsMeasuredAndNeverSent)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Tone, 0.3, 440));
    rig.engine.setMicMute(true);
    rig.engine.setMicState(false);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(waitUntil([&] { return !rig.engine.captureActive(); }));
    EXPECT_EQ(rig.engine.getInputEnergy(), 0);

    rig.engine.keepInputEnergy(true);
    ASSERT_TRUE(waitUntil([&] { return rig.engine.getInputEnergy() > 2; }, 20000)) << "heard as speech";
    ASSERT_TRUE(rig.runFor(1.0));
    EXPECT_GT(rig.engine.getInputEnergy(), 2);
    EXPECT_EQ(rig.callback.frameCount(), 0u);
    // No frame handed out would also be true of sound that was coded and then thrown away; this
    // count shows that it never reached the encoder.
    EXPECT_EQ(rig.engine.encodedFrames(), 0);

    rig.engine.keepInputEnergy(false);
    // Both have to hold at the same time: the level must not stay at its last value once the
    // microphone is let go.
    EXPECT_TRUE(
        waitUntil([&] { return !rig.engine.captureActive() && rig.engine.getInputEnergy() == 0; }, 20000));
    EXPECT_EQ(rig.callback.frameCount(), 0u);
}

// The file backend's devices, with a log of what the engine asks of the microphone's
// pieces; at a skip it notes whether the opening it prepares is already in force.
class PieceLogBackend : public AudioBackend {
  public:
    explicit PieceLogBackend(FileBackend::Options options) : m_file(std::make_shared<FileBackend>(options)) {}
    std::string name() const override { return "file"; }
    std::vector<AudioDevice> captureDevices() override { return m_file->captureDevices(); }
    std::vector<AudioDevice> playbackDevices() override { return m_file->playbackDevices(); }
    std::unique_ptr<CaptureStream> openCapture(const std::string& id, std::string& error) override
    {
        std::unique_ptr<CaptureStream> inner = m_file->openCapture(id, error);
        // A failed opening is passed on as null, with the error text left as the file backend set
        // it. A stream that opened is wrapped and refers back to this backend, which therefore has
        // to outlive it.
        return inner ? std::make_unique<Stream>(std::move(inner), *this) : nullptr;
    }
    std::unique_ptr<PlaybackStream> openPlayback(const std::string& id, std::string& error) override
    {
        return m_file->openPlayback(id, error);
    }
    // Hands out the log and empties it in one step under the lock, so each check sees just the
    // calls made since the one before and none is lost in between.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return std::exchange(m_calls, {});
    }
    // Whether the opening under test shows in the engine (null: nothing to note).
    std::function<bool()> opened;

  private:
    struct Stream : CaptureStream {
        Stream(std::unique_ptr<CaptureStream> inner, PieceLogBackend& owner)
            : inner(std::move(inner)), owner(owner)
        {
        }
        bool read(int16_t* samples, int count) override { return inner->read(samples, count); }
        void interrupt() override { inner->interrupt(); }
        int latencyMs() const override { return inner->latencyMs(); }
        // Logged and not passed on, as is the skip below: the file stream goes on delivering as it
        // did, and the test looks at what was asked for, not at its effect.
        void setPieceMs(int ms) override { owner.add("pieces " + std::to_string(ms)); }
        void skipToNow() override
        {
            owner.add(!owner.opened    ? "skip"
                      : owner.opened() ? "skip after the opening"
                                       : "skip before the opening");
        }
        std::unique_ptr<CaptureStream> inner;
        PieceLogBackend& owner;
    };
    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_calls.push_back(call);
    }
    std::shared_ptr<FileBackend> m_file;
    std::mutex m_mu;
    std::vector<std::string> m_calls;
};

// A microphone kept for its energy alone, with the speaker at rest, comes in pieces of
// 500 ms; whatever may have its sound coded (or plays on the speaker, which the echo
// canceller pairs with it frame by frame) has frames again, and before its sound can be
// coded the stream drops what it holds from the closed microphone.
TEST(FileEngine, ClosedMicrophoneComesInLongPiecesWhileOnlyMeasured)
{
    auto backend = std::make_shared<PieceLogBackend>(lockStep(FileBackend::MicSignal::Tone));
    VoiceEngine engine(backend);
    RecordingCallback callback;
    engine.setCallBack(&callback);
    ASSERT_TRUE(engine.init(0, {}));
    // Declared after both engine and callback, so it is destroyed before either of them. The
    // callback itself goes before the engine, which is why this order matters.
    StopEngineFirst stopFirst(engine);
    engine.setMicMute(true);
    engine.setMicState(false);
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([&] { return !engine.captureActive(); }));
    engine.keepInputEnergy(true);
    ASSERT_TRUE(waitUntil([&] { return engine.captureInLongPieces(); }));
    // The log is read as soon as captureInLongPieces() turns true, so the engine must have given
    // the stream its piece length before it reports it. One entry also means that no other length
    // was asked for earlier.
    EXPECT_EQ(backend->take(), std::vector<std::string>{"pieces 500"});

    ToneSource source;
    // For the first two cases opened tells whether the new state already shows. The skip has to
    // come before that, or up to 500 ms from the closed microphone could be coded as if it were
    // meant to be sent. The last two note a plain skip.
    const struct {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
        std::function<bool()> opened;
        const char* skip;
    } cases[] = {
        {"unmuted", [&] { engine.setMicMute(false); }, [&] { engine.setMicMute(true); },
         [&] { return !engine.getMicMute(); }, "skip before the opening"},
        {"media sound", [&] { engine.setMediaSource(&source); }, [&] { engine.setMediaSource(nullptr); },
         [&] { return engine.getMediaSource() != nullptr; }, "skip before the opening"},
        {"switched on (muted by push-to-talk)", [&] { engine.setMicState(true); },
         [&] { engine.setMicState(false); }, nullptr, "skip"},
        {"the speaker kept playing", [&] { engine.keepPlayout(true); }, [&] { engine.keepPlayout(false); },
         nullptr, "skip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend->opened = c.opened;
        c.open();
        EXPECT_TRUE(waitUntil([&] { return !engine.captureInLongPieces(); }));
        // The order is part of the check: held sound is dropped first, then the stream goes back
        // to 20 ms. Both calls must be in the log by the time the engine says the long pieces are
        // over.
        EXPECT_EQ(backend->take(), (std::vector<std::string>{c.skip, "pieces 20"}));
        backend->opened = nullptr;
        c.close();
        EXPECT_TRUE(waitUntil([&] { return engine.captureInLongPieces(); }));
        // Going back to long pieces takes no skip, since sound that is merely measured can't be
        // sent by mistake.
        EXPECT_EQ(backend->take(), std::vector<std::string>{"pieces 500"});
    }

    engine.keepInputEnergy(false);
    EXPECT_TRUE(waitUntil([&] { return !engine.captureActive(); }));
    EXPECT_FALSE(engine.captureInLongPieces());
}

// A local recording takes its clock from the played sound: while the playout is kept, the
// speaker's 20 ms pieces keep coming (silence, as nothing arrives) with the microphone
// closed; released, the engine rests its speaker again.
TEST(FileEngine, KeptPlayoutHandsSilenceOnUntilReleased)
{
    EngineRig rig(lockStep(FileBackend::MicSignal::Tone));
    rig.engine.setMicMute(true);
    ASSERT_TRUE(rig.engine.start());
    ASSERT_TRUE(waitUntil([&] { return !rig.engine.captureActive() && !rig.engine.playoutActive(); }));
    // played holds samples, not pieces, so the kRate more that are waited for below are one
    // second, or 50 pieces of 20 ms.
    auto playedCount = [&] {
        std::lock_guard<std::mutex> lock(rig.callback.mu);
        return rig.callback.played.size();
    };
    const size_t before = playedCount();

    rig.engine.keepPlayout(true);
    EXPECT_TRUE(waitUntil([&] { return playedCount() >= before + size_t(kRate); }, 20000))
        << "a second of played pieces while nothing arrives";
    EXPECT_FALSE(rig.engine.captureActive()) << "the closed microphone stays closed";
    {
        // The speaker is still running and adding to played, which could move the samples while
        // they are looked through.
        std::lock_guard<std::mutex> lock(rig.callback.mu);
        EXPECT_TRUE(std::all_of(rig.callback.played.begin() + long(before), rig.callback.played.end(),
                                [](short s) { return s == 0; }));
    }

    rig.engine.keepPlayout(false);
    EXPECT_TRUE(waitUntil([&] { return !rig.engine.playoutActive(); }, 20000));
}

// Both levels start at -120, the value the tests use for silence, so an empty or silent recording
// needs no logarithm of 0.
struct Peak {
    double peakDbfs = -120;
    double rmsDbfs = -120;
    int atFullScale = 0;
};

Peak peakOf(const std::vector<int16_t>& samples)
{
    Peak p;
    int loudest = 0;
    for (int16_t s : samples) {
        loudest = std::max(loudest, std::abs(int(s)));
        // Counts both ends of the range, -32768 and -32767 alike, so a stage that clips
        // symmetrically is noticed too.
        if (s >= 32767 || s <= -32767)
            ++p.atFullScale;
    }
    if (loudest > 0)
        p.peakDbfs = 20 * std::log10(loudest / 32768.0);
    p.rmsDbfs = rmsDbfs(std::vector<short>(samples.begin(), samples.end()));
    return p;
}

// Loud talkers at -6 dBFS, sent with the program's own settings and played by another
// engine: no stage on the way (gain control, coding, mixing, volume) may push the far
// speaker into clipping, also when two of them talk at once.
TEST(FileEngine, ToneAtMinusSixDbfsReachesTheFarSpeakerBelowFullScale)
{
    struct Case {
        const char* what;
        int talkers;
        short compressionGainDb; // the microphone boost sets 20
        bool noiseSuppression;
        bool receiveGain;
    };
    const Case cases[] = {
        {"program defaults", 1, 9, true, false},     {"noise suppression off", 1, 9, false, false},
        {"microphone boost", 1, 20, false, false},   {"gain control on both sides", 1, 9, false, true},
        {"two talkers at once", 2, 9, false, false},
    };
    for (const Case& c : cases) {
        // Unlike lockStep, these options leave realTime at its default. The listener and each
        // talker have a backend and a clock of their own, and frames pass from one to the other
        // while all of them run.
        FileBackend::Options listener;
        listener.mic = FileBackend::MicSignal::Silence;
        listener.keepRecording = true;
        auto hearBackend = std::make_shared<FileBackend>(listener);
        VoiceEngine receiver(hearBackend);
        ASSERT_TRUE(receiver.init(0, {}));
        // What the audio module sets for a microphone with gain control on.
        AgcConfig agc;
        agc.targetLevel = 3;
        agc.compressionGain = c.compressionGainDb;
        agc.limiterEnable = true;
        receiver.setRxAgcMode(c.receiveGain, 0);
        if (c.receiveGain)
            receiver.setRxAgcConfig(&agc);
        // The listener's own microphone stays closed, so the test has sound going one way.
        receiver.setMicMute(true);
        ASSERT_TRUE(receiver.start()) << c.what;

        std::vector<std::shared_ptr<FileBackend>> talkerBackends;
        std::vector<std::unique_ptr<VoiceEngine>> talkers;
        std::vector<std::unique_ptr<RecordingCallback>> sent;
        for (int t = 0; t < c.talkers; ++t) {
            FileBackend::Options talker;
            talker.mic = FileBackend::MicSignal::Tone;
            talker.amplitude = 0.5;
            // 1000 Hz and 1330 Hz: with different tones the peaks keep meeting, and two of 0.5
            // each add up to full scale, which is the case the mix has to hold down.
            talker.toneHz = 1000 + 330 * t;
            talkerBackends.push_back(std::make_shared<FileBackend>(talker));
            talkers.push_back(std::make_unique<VoiceEngine>(talkerBackends.back()));
            VoiceEngine& sender = *talkers.back();
            ASSERT_TRUE(sender.init(0, {}));
            sender.setAgcConfig(&agc);
            sender.setAgcMode(true, 0);
            sender.setEcMode(true, 5);
            sender.setNsMode(c.noiseSuppression, c.noiseSuppression ? 2 : -1);
            sent.push_back(std::make_unique<RecordingCallback>());
            // Each talker calls the one receiver from its own engine, so with two talkers
            // playFrame may be entered from both at once.
            sent.back()->onFrame = [&](const char* data, int len) { receiver.playFrame(data, len); };
            sender.setCallBack(sent.back().get());
            sender.setMicState(true);
            ASSERT_TRUE(sender.start()) << c.what;
        }
        const int64_t until = talkerBackends[0]->position() + 3 * kRate;
        ASSERT_TRUE(waitUntil([&] { return talkerBackends[0]->position() >= until; }, 60000)) << c.what;
        // Talkers stop before the receiver, so no frame is handed to an engine that has been
        // stopped. The callbacks are taken out because sent is destroyed before talkers.
        for (auto& sender : talkers) {
            sender->stop();
            sender->setCallBack(nullptr);
        }
        receiver.stop();
        const std::vector<int16_t> heard = hearBackend->recorded();
        // Three seconds were sent; asking for more than two leaves room for the start and makes
        // sure that the peak below isn't taken from a nearly empty recording.
        ASSERT_GT(heard.size(), size_t(2 * kRate)) << c.what;
        const Peak p = peakOf(heard);
        EXPECT_EQ(p.atFullScale, 0) << c.what << ": peak " << p.peakDbfs << " dBFS";
        // Stricter than the count of full-scale samples: -0.5 dBFS is a peak of about 30900 out of
        // 32768.
        EXPECT_LT(p.peakDbfs, -0.5) << c.what;
        EXPECT_GT(p.rmsDbfs, -25) << c.what << ": the tone is still heard";
    }
}

} // namespace fileengine_test
