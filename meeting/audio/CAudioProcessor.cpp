#include "meeting/audio/CAudioProcessor.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "platform/FileHelpers.h"

#include <QStringList>

#include <vector>

namespace {

constexpr int kCountLogEvery = 3000;

} // namespace

int settingNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

namespace {

// The engine's 48 kHz to the recorder's 16 kHz: the mean of every three samples.
std::vector<short> toRecorderRate(const short* samples, int count)
{
    std::vector<short> out(static_cast<size_t>(count / 3));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<short>((samples[3 * i] + samples[3 * i + 1] + samples[3 * i + 2]) / 3);
    return out;
}

} // namespace

RecorderInputs RecorderInputs::forRecorder(MeetRecord* recorder)
{
    RecorderInputs inputs;
    if (!recorder)
        return inputs;
    inputs.localAudio = [recorder](const short* samples, int count) {
        const std::vector<short> pcm = toRecorderRate(samples, count);
        recorder->appendMicAudio(pcm.data(), static_cast<int>(pcm.size() * 2));
    };
    inputs.remoteAudio = [recorder](const short* samples, int count) {
        const std::vector<short> pcm = toRecorderRate(samples, count);
        recorder->appendSpeakerAudio(pcm.data(), static_cast<int>(pcm.size() * 2));
    };
    return inputs;
}

AudioTransport AudioTransport::mediaTransport()
{
    AudioTransport transport;
    transport.send = [](const char* data, int len) { ::FLKSendAudio(data, len); };
    transport.setReceiver = [](FLKAudioCallback* callback) { ::FLKSetAudioCallback(callback); };
    return transport;
}

CAudioProcessor::CAudioProcessor(CVoiceEng* engine, const MicFlags& flags, AudioTransport transport)
    : QObject(nullptr), m_engine(engine), m_flags(flags), m_transport(std::move(transport))
{
    connect(this, &CAudioProcessor::s_engSaveDat, this, &CAudioProcessor::slot_engSaveDat);
    if (m_engine)
        m_engine->setCallBack(this);
}

CAudioProcessor::~CAudioProcessor()
{
    if (m_engine && m_engine->getCallBack() == this)
        m_engine->setCallBack(nullptr);
}

void CAudioProcessor::init()
{
    m_sendCount.store(0);
    m_recvCount.store(0);
    if (m_transport.setReceiver)
        m_transport.setReceiver(this);
    if (!m_engine)
        return;
    CAppDataSaveFile* settings = getAppDataSaveFile();
    const QString dtxText = settings->getString(AppData::amrwbDTX);
    const bool dtx = dtxText.isEmpty() || settingNumber(dtxText) != 0;
    const QString vadText = settings->getString(AppData::vadMode);
    const int vadMode = vadText.isEmpty() ? 0 : settingNumber(vadText);
    m_engine->setVadMode(vadMode >= 0, vadMode, !dtx);

    struct Option {
        int id;
        void (CVoiceEng::*apply)(bool, int);
    };
    const Option options[] = {{AppData::agcMode, &CVoiceEng::setAgcMode},
                              {AppData::ecMode, &CVoiceEng::setEcMode},
                              {AppData::nsMode, &CVoiceEng::setNsMode},
                              {AppData::rxAgcMode, &CVoiceEng::setRxAgcMode},
                              {AppData::rxNsMode, &CVoiceEng::setRxNsMode}};
    for (const Option& option : options) {
        const QString text = settings->getString(option.id);
        if (text.isEmpty())
            continue;
        const int mode = settingNumber(text);
        (m_engine->*option.apply)(mode >= 0, mode);
    }

    const QStringList rxAgc = settings->getString(AppData::rxAgcCfg).split(';');
    if (rxAgc.size() >= 3) {
        AgcConfig config;
        config.targetLevel = static_cast<short>(settingNumber(rxAgc[0]));
        config.compressionGain = static_cast<short>(settingNumber(rxAgc[1]));
        config.limiterEnable = settingNumber(rxAgc[2]) != 0;
        m_engine->setRxAgcConfig(&config);
    }
}

void CAudioProcessor::setMicTestState(int state)
{
    zlog::Audio.detail("setMicTestState: %d", state);
    m_testState.store(state);
    if (state == TestOff) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_recordedFrames.clear();
    }
}

void CAudioProcessor::setRecorderInputs(RecorderInputs inputs)
{
    std::lock_guard<std::mutex> lock(m_recorderLock);
    m_recorder = std::move(inputs);
}

void CAudioProcessor::onEncodedFrame(const char* data, int len)
{
    const int state = m_testState.load();
    if (state == TestOff) {
        const int sent = ++m_sendCount;
        if (m_transport.send)
            m_transport.send(data, len);
        if (sent % kCountLogEvery == 0)
            zlog::Audio.detail("send: audioCount:%d", sent);
        return;
    }
    if (state == TestLoopBack) {
        m_engine->playFrame(data, len);
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (state & TestRecord)
        m_recordedFrames.emplace_back(data, len);
    if ((state & TestReplay) && !m_recordedFrames.empty()) {
        const QByteArray frame = m_recordedFrames.front();
        m_recordedFrames.pop_front();
        m_engine->playFrame(frame.constData(), static_cast<int>(frame.size()));
    }
}

bool CAudioProcessor::microphoneLive() const
{
    const int state = m_testState.load();
    if (state == TestRecord || state == TestLoopBack)
        return true;
    return m_flags.micOn.load() && (!m_flags.f2Mode.load() || m_flags.f2Pressed.load());
}

void CAudioProcessor::onCapturePcm(const short* samples, int count)
{
    std::lock_guard<std::mutex> lock(m_recorderLock);
    if (!m_recorder.localAudio || count <= 0)
        return;
    if (microphoneLive()) {
        m_recorder.localAudio(samples, count);
    } else {
        const std::vector<short> silence(static_cast<size_t>(count), 0);
        m_recorder.localAudio(silence.data(), count);
    }
}

void CAudioProcessor::onPlaybackPcm(const short* samples, int count)
{
    std::lock_guard<std::mutex> lock(m_recorderLock);
    if (m_recorder.remoteAudio && count > 0)
        m_recorder.remoteAudio(samples, count);
}

void CAudioProcessor::onSaveData(const std::string& key, const std::string& value)
{
    emit s_engSaveDat(key, value);
}

void CAudioProcessor::slot_engSaveDat(std::string key, std::string value)
{
    writeIniString("EngDat", QString::fromStdString(key), QString::fromStdString(value),
                   getExeDir() + "UserCfg.ini");
}

void CAudioProcessor::onAudioFrame(const char* data, int len)
{
    if (m_testState.load() != TestOff)
        return;
    const int received = ++m_recvCount;
    m_engine->playFrame(data, len);
    if (received % kCountLogEvery == 0)
        zlog::Audio.detail("recv: audioCount:%d", received);
}

int CAudioProcessor::onTransportQuery(int query)
{
    return m_engine ? m_engine->transportQuery(query) : 0;
}

void InitVoiceThread::run()
{
    std::map<std::string, std::string> stored;
    readIniSection(getExeDir() + "UserCfg.ini", "EngDat", stored);
    if (!m_engine->init(m_moduleHandle, stored))
        zlog::Audio.error("initVoice Err!");
}

void startVoiceEngineInit(CVoiceEng* engine, int moduleHandle)
{
    auto* thread = new InitVoiceThread(engine, moduleHandle);
    thread->start(QThread::InheritPriority);
    thread->wait();
    thread->deleteLater();
}

void startVoiceEngineInit(int moduleHandle)
{
    startVoiceEngineInit(GetVoiceEng(), moduleHandle);
}
