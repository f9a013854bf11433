// The bridge between the voice engine and the media transport: frames to and from the
// meeting, the microphone test, the engine options from the settings, "EngDat".
#include "AudioTestSupport.h"

#include "platform/FileHelpers.h"

#include <QFile>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Checks a CAudioProcessor placed between a FakeEngine and a transport made of two lambdas.
// Encoded frames given to the bridge end up in sent, frames that arrive from the meeting end up in
// engine.played, and raw samples go to the recorder inputs. The flags object is shared with the
// bridge, so a test changes the microphone state by writing a field and calling the bridge again.
// The tests build their bridges as local objects, so a bridge is gone before the fixture's flags
// and transport are destroyed.
class AudioBridge : public ::testing::Test {
  protected:
    void SetUp() override
    {
        log = std::make_unique<LogCapture>(programDir());
        // Settings outlive a test, and init() turns them into engine calls, so they are emptied
        // before any bridge exists.
        clearAudioSettings();
        // Both lambdas write into the fixture through this, so the transport may be used only
        // while the fixture lives. The bytes are copied because the caller's buffer, as in
        // frame(), ends with the call.
        transport.send = [this](const char* data, int len) { sent.emplace_back(data, data + len); };
        transport.setReceiver = [this](FLKAudioCallback* cb) { receiver = cb; };
    }
    void TearDown() override { log.reset(); }
    // A four-byte frame that names its number.
    void frame(CAudioProcessor& bridge, int n)
    {
        std::string bytes = std::to_string(n);
        // Pads with dots or cuts to exactly four characters: 7 becomes "7...", 49 becomes "49.."
        // and 3000 stays as it is. Numbers above 9999 would lose their last digits and no longer
        // be distinct.
        bytes.resize(4, '.');
        bridge.onEncodedFrame(bytes.data(), 4);
    }

    FakeEngine engine;
    MicFlags flags;
    AudioTransport transport;
    std::vector<std::string> sent;
    FLKAudioCallback* receiver = nullptr;
    std::unique_ptr<LogCapture> log;
};

} // namespace

TEST_F(AudioBridge, FramesGoToTheMeetingAndAreCountedInTheLog)
{
    CAudioProcessor bridge(&engine, flags, transport);
    // The constructor already registers the bridge with the engine; this is checked before init()
    // runs.
    EXPECT_EQ(engine.callback, &bridge);
    bridge.init();
    EXPECT_EQ(receiver, &bridge);
    // Stops one short of the count that is logged, so the next frame alone must produce the line.
    // This shows that the log is written at 3000 and not for every frame.
    for (int n = 1; n <= 2999; ++n)
        frame(bridge, n);
    EXPECT_EQ(log->count("send: audioCount:"), 0);
    frame(bridge, 3000);
    EXPECT_EQ(log->count("send: audioCount:3000"), 1);
    EXPECT_EQ(sent.size(), 3000u);

    // Outside the microphone test a received frame goes straight to the engine, whatever its
    // length: this one has three bytes, not four.
    bridge.onAudioFrame("abc", 3);
    EXPECT_EQ(engine.played.size(), 1u);
    EXPECT_EQ(bridge.onTransportQuery(21), 42);
}

TEST_F(AudioBridge, MicrophoneTestRecordsReplaysAndLoopsWithoutSending)
{
    CAudioProcessor bridge(&engine, flags, transport);
    bridge.init();
    bridge.setMicTestState(CAudioProcessor::TestRecord);
    // Fifty frames, "0..." to "49..", are kept by the bridge in the record state and played back
    // later.
    for (int n = 0; n < 50; ++n)
        frame(bridge, n);
    bridge.onAudioFrame("in", 2); // received frames are dropped during the test
    EXPECT_TRUE(engine.played.empty());
    // Frames dropped during the test are not counted as received either.
    EXPECT_EQ(bridge.recvCount(), 0);

    bridge.setMicTestState(CAudioProcessor::TestReplay);
    // In replay the captured frames only set the pace and their own content is thrown away. Sixty
    // arrive for fifty kept ones, so the last ten play nothing, and no "100." may appear among the
    // played frames.
    for (int n = 100; n < 160; ++n)
        frame(bridge, n);
    ASSERT_EQ(engine.played.size(), 50u) << "one kept frame per captured frame, then silence";
    EXPECT_EQ(engine.played.front(), "0...");
    EXPECT_EQ(engine.played.back(), "49..");

    engine.played.clear();
    bridge.setMicTestState(CAudioProcessor::TestLoopBack);
    frame(bridge, 7);
    EXPECT_EQ(engine.played.size(), 1u) << "looped straight back";
    // Replay after TestOff has nothing to play, so frame 8 adds nothing and the count stays at the
    // 1 left by the loopback. Going from record to replay directly, as above, keeps the recording.
    bridge.setMicTestState(CAudioProcessor::TestOff);
    bridge.setMicTestState(CAudioProcessor::TestReplay);
    frame(bridge, 8);
    EXPECT_EQ(engine.played.size(), 1u) << "leaving the test forgot the recording";
    // Covers the whole test: 50 recorded, 60 in replay, 1 looped and 1 after the restart make 112
    // captured frames, none of them sent.
    EXPECT_TRUE(sent.empty()) << "nothing reaches the meeting during the test";
}

TEST_F(AudioBridge, RecorderHearsZerosWhileTheMicrophoneIsNotLive)
{
    // init() is not called here: the sample callbacks depend only on the recorder inputs, the
    // flags and the test state.
    CAudioProcessor bridge(&engine, flags, transport);
    std::vector<short> local;
    std::vector<short> remote;
    bridge.setRecorderInputs({[&](const short* s, int n) { local.assign(s, s + n); },
                              [&](const short* s, int n) { remote.assign(s, s + n); }});
    // A constant value other than zero, so that one probed sample is enough to tell real sound
    // from silence.
    const std::vector<short> pcm(960, 1000);
    struct Case {
        bool micOn;
        bool f2Mode;
        bool f2Pressed;
        int testState;
        bool live;
    };
    // Without a test the microphone is live when it is on and push-to-talk is either off or
    // pressed. Test states 1 and 3 make it live even when it is off, state 2 does not.
    const Case cases[] = {{false, false, false, 0, false}, {true, false, false, 0, true},
                          {true, true, false, 0, false},   {true, true, true, 0, true},
                          {false, false, false, 1, true},  {false, false, false, 2, false},
                          {false, false, false, 3, true}};
    for (const Case& c : cases) {
        flags.micOn = c.micOn;
        flags.f2Mode = c.f2Mode;
        flags.f2Pressed = c.f2Pressed;
        bridge.setMicTestState(c.testState);
        bridge.onCapturePcm(pcm.data(), int(pcm.size()));
        // The first case is not live and local starts empty, so the size proves that silence is
        // delivered as 960 zeros and not left out. The recorder thus gets the same length of sound
        // either way.
        ASSERT_EQ(local.size(), pcm.size());
        EXPECT_EQ(local[100], c.live ? 1000 : 0) << c.micOn << c.f2Mode << c.f2Pressed << c.testState;
    }
    // The last case left the microphone off and test state 3 on; playback still reaches the
    // recorder unchanged, since only the capture side is silenced.
    bridge.onPlaybackPcm(pcm.data(), int(pcm.size()));
    EXPECT_EQ(remote, pcm);
}

namespace {

// A recorder that keeps what the bridge hands it.
class HeardRecorder : public MeetRecord {
  public:
    RECORD_STATE getRecordState() override { return RS_RECORDING; }
    bool initRecord(const MeetRecordParam&) override { return true; }
    void SetScreenShare(bool) override {}
    bool startRecord() override { return true; }
    void stopRecord(bool) override {}
    bool waitRecordEnd(int) override { return true; }
    void SetPause(bool) override {}
    void appendInsertedSequence(const QImage&, int) override {}
    void appendMicAudio(const short* samples, int byteCount) override
    {
        // The length is in bytes and a sample has two, so 640 bytes make 320 samples. Each call
        // replaces the previous block.
        mic.assign(samples, samples + byteCount / 2);
    }
    void appendSpeakerAudio(const short* samples, int byteCount) override
    {
        speaker.assign(samples, samples + byteCount / 2);
    }
    int64_t recordFileSize() override { return 0; }
    int recordedSeconds() override { return 0; }
    std::vector<short> mic, speaker;
};

} // namespace

TEST_F(AudioBridge, TheRecorderGetsBothSidesAtSixteenKilohertz)
{
    CAudioProcessor bridge(&engine, flags, transport);
    HeardRecorder recorder;
    bridge.setRecorderInputs(RecorderInputs::forRecorder(&recorder));
    // Without this the microphone is not live and the recorder would get zeros on its side.
    flags.micOn = true;
    std::vector<short> pcm(960);
    // Every three samples are 300+k, k and k, whose mean is 100+k. Group 0 gives 100, and group 10
    // is 310, 10, 10 and gives 110. Picking every third sample instead of averaging would give 300
    // or 0 and fail.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = short(i % 3 == 0 ? 300 : 0) + short(i / 3);
    bridge.onCapturePcm(pcm.data(), int(pcm.size()));
    bridge.onPlaybackPcm(pcm.data(), int(pcm.size()));
    // 960 samples come in and three are joined into one, which leaves 320.
    ASSERT_EQ(recorder.mic.size(), 320u) << "20 ms at 16 kHz";
    EXPECT_EQ(recorder.mic[0], 100);
    EXPECT_EQ(recorder.mic[10], 110);
    EXPECT_EQ(recorder.speaker, recorder.mic);
    EXPECT_FALSE(RecorderInputs::forRecorder(nullptr).localAudio) << "no recorder, no input";
}

TEST_F(AudioBridge, EngineOptionsComeFromTheTestSettings)
{
    struct Case {
        const char* what;
        std::map<int, const char*> settings;
        std::vector<std::string> calls;
    };
    // Voice detection is set in every case, the other options only when their setting has text. A
    // mode of -1 passes 0 as the first argument, text without a number counts as mode 0, and the
    // receive gain needs all three numbers. The expected calls are compared in order, so the order
    // in which init() applies them counts too.
    const Case cases[] = {
        {"all empty", {}, {"setVadMode 1 0 0"}},
        {"dtx off, vad mode 2", {{AppData::amrwbDTX, "0"}, {AppData::vadMode, "2"}}, {"setVadMode 1 2 1"}},
        {"negative modes disable",
         {{AppData::vadMode, "-1"}, {AppData::nsMode, "-1"}, {AppData::rxNsMode, "-1"}},
         {"setVadMode 0 -1 0", "setNsMode 0 -1", "setRxNsMode 0 -1"}},
        {"text that is no number enables mode 0",
         {{AppData::agcMode, "x"}, {AppData::ecMode, "5"}, {AppData::rxAgcMode, "1"}},
         {"setVadMode 1 0 0", "setAgcMode 1 0", "setEcMode 1 5", "setRxAgcMode 1 1"}},
        {"receive gain with two numbers only", {{AppData::rxAgcCfg, "5;12"}}, {"setVadMode 1 0 0"}},
        {"receive gain", {{AppData::rxAgcCfg, "5;12;0"}}, {"setVadMode 1 0 0", "setRxAgcConfig 5 12 0"}},
    };
    for (const Case& c : cases) {
        // Without this the settings of one case would reach the next, for example the gain mode
        // "x" of the fourth case the fifth.
        clearAudioSettings();
        for (const auto& [id, value] : c.settings)
            getAppDataSaveFile()->setString(id, value);
        // A new engine for each case keeps the call lists apart. It is declared before the bridge
        // and so outlives it.
        FakeEngine fresh;
        CAudioProcessor bridge(&fresh, flags, transport);
        bridge.init();
        EXPECT_EQ(fresh.take(), c.calls) << c.what;
    }
}

TEST_F(AudioBridge, EngineDataIsKeptAndHandedBackAtTheNextStart)
{
    // A file left by an earlier run could already hold two entries and satisfy the wait below
    // before anything was written.
    QFile::remove(programDir() + "UserCfg.ini");
    {
        CAudioProcessor bridge(&engine, flags, transport);
        // The engine calls from its own thread; the write happens on the GUI thread.
        std::thread engineThread([&] {
            bridge.onSaveData("echoDelayMs", "120");
            bridge.onSaveData("captureDevice", "mic");
        });
        // The join only ends the engine's calls; the write may still be pending on the GUI thread,
        // so the file is read again and again until both entries are there.
        engineThread.join();
        std::map<std::string, std::string> stored;
        ASSERT_TRUE(waitUntil([&] {
            readIniSection(programDir() + "UserCfg.ini", "EngDat", stored);
            return stored.size() == 2;
        }));
    }
    // The first bridge is gone by now, so this engine can get the data only from the file.
    FakeEngine next;
    startVoiceEngineInit(&next, 7);
    // The entries come back sorted by key, not in the order they were saved: echoDelayMs was saved
    // first.
    EXPECT_EQ(next.take(), std::vector<std::string>{"init captureDevice=mic echoDelayMs=120"});
}
