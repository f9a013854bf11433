// Hushwell, the voice engine: captures the microphone, cleans the signal (echo, noise,
// gain), codes it into frames for the meeting, and decodes, mixes and plays the frames
// that arrive from the meeting. `GetVoiceEng` returns the one engine of the process.
//
// Threads: every operation may be called from any thread. The engine calls its
// CVoiceEngCallBack on its own capture and playout threads; the call-back object stays
// the caller's and must outlive its registration.
//
// Units: sample rate 48 kHz mono, one frame 20 ms; energies on a scale of 0 to 10 where
// silence is at most 1 and speech is above 2; volumes 0 to 255 (255 full); delays in ms.
// Devices are indexes into the lists the engine hands out; -1 is the system default.
#pragma once

#include <QStringList>

#include <map>
#include <string>

#if defined(HUSHWELL_BUILDING)
#define HUSHWELL_API __attribute__((visibility("default")))
#else
#define HUSHWELL_API
#endif

// The range of the echo delay the engine works with, in ms.
constexpr int kEchoDelayMinMs = 0;
constexpr int kEchoDelayMaxMs = 1000;

struct AgcConfig {
    short targetLevel = 3;     // dB below full scale the gain aims at
    short compressionGain = 9; // dB of gain at most
    bool limiterEnable = true;
};

// Operations are declared in their slot order; the destructors come last so that they
// do not shift the slots.
class HUSHWELL_API CVoiceEngCallBack {
  public:
    // One frame ready to send (our frame header, then the coded audio). Never called
    // while the microphone is muted or switched off.
    virtual void onEncodedFrame(const char* data, int len) = 0;
    // The cleaned microphone signal and the signal going to the speaker, 20 ms each.
    virtual void onCapturePcm(const short* samples, int count) = 0;
    virtual void onPlaybackPcm(const short* samples, int count) = 0;
    // Data the engine wants back at its next start (see CVoiceEng::init).
    virtual void onSaveData(const std::string& key, const std::string& value) = 0;
    virtual ~CVoiceEngCallBack() = default;
};

// A local audio source mixed into what is sent and what is played (media file sharing).
class HUSHWELL_API CVoiceMediaSource {
  public:
    virtual ~CVoiceMediaSource() = default;
    // Fills up to count samples at 48 kHz mono; returns how many it filled (the rest is
    // silence). Called on the engine's capture thread.
    virtual int readPcm(short* samples, int count) = 0;
};

class HUSHWELL_API CVoiceEng {
  public:
    // Chooses the sound backend and the devices; stored data is what the engine handed
    // out through onSaveData before. Once at start-up.
    virtual bool init(int moduleHandle, const std::map<std::string, std::string>& storedData) = 0;
    // Reads the device lists again.
    virtual void refresh() = 0;
    // The devices there are now: each call asks the sound server afresh, so a device
    // plugged in or removed during the run shows at the next call.
    virtual void getCaptureDevices(QStringList& names) = 0;
    virtual void getPlaybackDevices(QStringList& names) = 0;
    // Indexes into the lists above, -1 for the default device. A running engine
    // reopens its streams on the new devices.
    virtual void setDevices(int micIndex, int spkIndex) = 0;
    // Whether the lists last read (by the calls above or refresh) hold such a device: the
    // device check lists the devices first, and each listing costs a sound-server session.
    virtual bool hasCaptureDevice() = 0;
    virtual bool hasPlaybackDevice() = 0;
    virtual int getCaptureDevice() = 0;
    virtual int getPlaybackDevice() = 0;
    virtual void setPlayVolume(int volume) = 0;
    virtual int getPlayVolume() = 0;
    // Muted, no sound of the microphone reaches onEncodedFrame, from the moment this
    // returns; unmuted, it is coded whatever the microphone switch says.
    virtual void setMicMute(bool mute) = 0;
    virtual bool getMicMute() = 0;
    virtual int getInputEnergy() = 0;
    virtual int getOutputEnergy() = 0;
    // Voice activity detection; dtxOff keeps sending frames through silence.
    virtual void setVadMode(bool enable, int mode, bool dtxOff) = 0;
    // Noise suppression level 0 (mild) to 3 (strongest).
    virtual void setNsMode(bool enable, int mode) = 0;
    virtual int getNsMode() = 0;
    // Gain control: mode 0 or 1 adaptive, 2 and above a fixed gain.
    virtual void setAgcMode(bool enable, int mode) = 0;
    virtual void setAgcConfig(const AgcConfig* config) = 0;
    // Echo cancellation: mode 5 loudspeaker, 3 headset; others a moderate setting.
    virtual void setEcMode(bool enable, int mode) = 0;
    virtual int getEcMode() = 0;
    virtual int getVadMode() = 0;
    virtual int getAgcMode() = 0;
    // The echo path's delay, kEchoDelayMinMs to kEchoDelayMaxMs; values outside are cut.
    virtual void setEchoDelay(int delayMs) = 0;
    virtual int getEchoDelay() = 0;
    // The same processing for what is received.
    virtual void setRxNsMode(bool enable, int mode) = 0;
    virtual void setRxAgcMode(bool enable, int mode) = 0;
    virtual void setRxAgcConfig(const AgcConfig* config) = 0;
    // A question of the media transport; 0 for questions the engine does not know.
    virtual int transportQuery(int query) = 0;
    // One frame received from the meeting (or looped back): decoded, mixed, played.
    virtual void playFrame(const char* data, int len) = 0;
    virtual void setCallBack(CVoiceEngCallBack* callBack) = 0;
    virtual CVoiceEngCallBack* getCallBack() = 0;
    // Plays a WAV file on the speaker (the speaker test); repeat nonzero loops it.
    virtual bool playFile(const char* path, int repeat) = 0;
    virtual bool isFilePlaying() = 0;
    virtual void stopFile() = 0;
    virtual void setMediaSource(CVoiceMediaSource* source) = 0;
    virtual CVoiceMediaSource* getMediaSource() = 0;
    virtual void setMediaVolume(int volume) = 0;
    virtual int getMediaVolume() = 0;
    // Acoustic feedback between speaker and microphone; a loud broadband noise floor;
    // either of them, or a capture device that stopped delivering.
    virtual bool isHowling() = 0;
    virtual bool isNoisy() = 0;
    virtual bool checkProblem() = 0;
    // The microphone switch: while it is on (or the engine unmuted, or the input energy
    // kept) the microphone is captured.
    virtual void setMicState(bool on) = 0;
    // What the engine writes to the standard error: 0 nothing, 1 errors (the default),
    // 2 also warnings, 3 everything.
    virtual void setLogLevel(int level) = 0;
    virtual bool isStarted() = 0;
    // Opens the devices and starts the threads; true when already started.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The echo delay for this run only (the remote diagnostic commands): the same range as
    // setEchoDelay, but the value is not handed out to be kept for the next start.
    virtual void setEchoDelayForRun(int delayMs) = 0;
    // While on, the playout runs also when nothing arrives (playing silence), so that
    // onPlaybackPcm keeps its 20 ms pace: a local recording takes its clock from it.
    virtual void keepPlayout(bool on) = 0;
    // While on, the microphone is captured also while it is switched off and muted, for
    // getInputEnergy alone: muting still holds, so none of its sound reaches
    // onEncodedFrame (onCapturePcm has it as always). Its sound may then come in long
    // pieces, and getInputEnergy trails the microphone by up to half a second.
    virtual void keepInputEnergy(bool on) = 0;
    virtual ~CVoiceEng() = default;
};

extern "C" HUSHWELL_API CVoiceEng* GetVoiceEng();
