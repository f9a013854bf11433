// The bridge between the voice engine and the media transport: frames the engine coded
// go to the meeting, frames from the meeting go to the engine. During the microphone
// test it keeps the frames to itself (records and replays, or loops them back) and
// sends nothing. It stores what the engine asks to keep in "EngDat" of "UserCfg.ini".
//
// Threads: the engine calls the CVoiceEngCallBack entries on its threads, the transport
// calls onAudioFrame on its receive thread; both only count, copy and forward. The
// microphone flags and the test state are atomics, read on those threads.
#pragma once

#include "meeting/core/modules/CModelBase.h" // std::string as a Qt meta-type
#include "meeting/core/modules/MeetRecord.h"
#include "meeting/core/transport/FlkFacade.h"

#include "VoiceEng.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>

// The module's microphone switches as the engine's threads read them.
struct MicFlags {
    std::atomic<bool> micOn{false};
    std::atomic<bool> f2Mode{false};
    std::atomic<bool> f2Pressed{false};
};

// Where the bridge sends frames and whom it registers with; the media transport unless
// a test says otherwise.
struct AudioTransport {
    std::function<void(const char* data, int len)> send;
    std::function<void(FLKAudioCallback* callback)> setReceiver;
    static AudioTransport mediaTransport();
};

// The meeting recorder's two sample inputs; unset, the samples are dropped.
struct RecorderInputs {
    std::function<void(const short* samples, int count)> localAudio;
    std::function<void(const short* samples, int count)> remoteAudio;

    // The engine's 48 kHz samples handed to the recorder at its 16 kHz; empty inputs
    // without a recorder.
    static RecorderInputs forRecorder(MeetRecord* recorder);
};

// Decimal text as the settings hold it; text that is no number counts as 0.
int settingNumber(const QString& text);

class CAudioProcessor : public QObject, public CVoiceEngCallBack, public FLKAudioCallback {
    Q_OBJECT
  public:
    enum TestState { TestOff = 0, TestRecord = 1, TestReplay = 2, TestLoopBack = 3 };

    CAudioProcessor(CVoiceEng* engine, const MicFlags& flags, AudioTransport transport);
    ~CAudioProcessor() override;

    // At every login, before the engine is started: counters, transport, engine options.
    void init();
    void setMicTestState(int state);
    int getMicTestState() const { return m_testState.load(); }
    void setRecorderInputs(RecorderInputs inputs);
    int sendCount() const { return m_sendCount.load(); }
    int recvCount() const { return m_recvCount.load(); }

    void onEncodedFrame(const char* data, int len) override;
    void onCapturePcm(const short* samples, int count) override;
    void onPlaybackPcm(const short* samples, int count) override;
    void onSaveData(const std::string& key, const std::string& value) override;
    void onAudioFrame(const char* data, int len) override;
    int onTransportQuery(int query) override;

  signals:
    void s_engSaveDat(std::string key, std::string value);

  public slots:
    void slot_engSaveDat(std::string key, std::string value);

  private:
    bool microphoneLive() const;

    CVoiceEng* m_engine;
    const MicFlags& m_flags;
    AudioTransport m_transport;
    std::atomic<int> m_sendCount{0};
    std::atomic<int> m_recvCount{0};
    std::atomic<int> m_testState{TestOff};
    std::mutex m_lock;
    std::list<QByteArray> m_recordedFrames;
    std::mutex m_recorderLock;
    RecorderInputs m_recorder;
};

// Initialises the engine once at start-up on a short-lived thread with the data it
// stored before ("EngDat" of "UserCfg.ini"); the caller waits for it.
class InitVoiceThread : public QThread {
    Q_OBJECT
  public:
    InitVoiceThread(CVoiceEng* engine, int moduleHandle) : m_engine(engine), m_moduleHandle(moduleHandle) {}

  protected:
    void run() override;

  private:
    CVoiceEng* m_engine;
    int m_moduleHandle;
};

void startVoiceEngineInit(int moduleHandle);
// The same on a given engine (tests).
void startVoiceEngineInit(CVoiceEng* engine, int moduleHandle);
