#include "meeting/audio/VoiceCtlLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <vector>

namespace {

const char* stateName(int state)
{
    static const char* const names[] = {"DeviceUnknow", "NoDevice", "Closed", "Open", "Opening", "Accepting"};
    return state >= 0 && state <= 5 ? names[state] : "Undef";
}

AudioPeers& programPeers()
{
    static AudioPeers peers;
    return peers;
}

} // namespace

VoiceCtlLib::VoiceCtlLib(CVoiceEng* engine, AudioPeers peers, AudioTransport transport)
    : m_engine(engine), m_peers(std::move(peers)), m_processor(engine, m_flags, std::move(transport)),
      m_rsp(new VoiceCallRsp()), m_servant(new VoiceCallbackI())
{
    qRegisterMetaType<Conference::ASTATUS>("Conference::ASTATUS");
    qRegisterMetaType<Conference::TerminalEnergy>("Conference::TerminalEnergy");
    qRegisterMetaType<Conference::MusicList>("Conference::MusicList");
    qRegisterMetaType<Conference::remoteAudioInf>("Conference::remoteAudioInf");
    qRegisterMetaType<Conference::remoteAudio>("Conference::remoteAudio");
    qRegisterMetaType<Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr>(
        "Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr");
    qRegisterMetaType<std::string>("std::string");

    m_micEnergyTimer.setInterval(kEnergyPollMs);
    m_deviceCheckTimer.setInterval(2000);
    m_speakerTimer.setInterval(1000);
    shareSecondWakeups(m_speakerTimer);
    connect(&m_micEnergyTimer, &QTimer::timeout, this, &VoiceCtlLib::OnTimeGetSelfMicEnergy);
    connect(&m_deviceCheckTimer, &QTimer::timeout, this, &VoiceCtlLib::OnTimeCheckDeviceState);
    connect(&m_speakerTimer, &QTimer::timeout, this, &VoiceCtlLib::OnTimeMakeSpeaker);

    const auto unique = static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection);
    VoiceCallRsp* rsp = m_rsp.get();
    connect(rsp, &VoiceCallRsp::s_openMicErr, this, &VoiceCtlLib::On_OpenMicErr, unique);
    connect(rsp, &VoiceCallRsp::s_getMusicLstFinished, this, &VoiceCtlLib::On_getPlayMusicLst, unique);
    connect(rsp, &VoiceCallRsp::s_getPlayMusicVolumn, this, &AudioMgr::s_getPlayMusicVolumn, unique);
    connect(rsp, &VoiceCallRsp::s_getPlayMusicFinished, this, &AudioMgr::s_getPlayMusicFinish, unique);
    connect(rsp, &VoiceCallRsp::s_getRAudioInfFinished, this, &AudioMgr::s_getRAudioInfFinished, unique);
    connect(rsp, &VoiceCallRsp::s_getRAudioInfExcep, this, &AudioMgr::s_getRAudioInfExcep, unique);
    VoiceCallbackI* servant = m_servant.get();
    connect(servant, &VoiceCallbackI::s_statusUpdate, this, &VoiceCtlLib::On_StatusUpdate, unique);
    connect(servant, &VoiceCallbackI::s_updateSpeaker, this, &VoiceCtlLib::On_UpdateSpeaker, unique);
    connect(servant, &VoiceCallbackI::s_updateVoiceEnergy, this, &VoiceCtlLib::On_UpdateVoiceEnergy, unique);
    connect(servant, &VoiceCallbackI::s_closeAll, this, &VoiceCtlLib::On_closeAll, unique);
    connect(servant, &VoiceCallbackI::s_playBackgroundMusic, this, &VoiceCtlLib::On_playBackgroundMusic,
            unique);
    connect(servant, &VoiceCallbackI::s_notifyVoiceHowling, this, &AudioMgr::s_notifyVoiceHowling, unique);
    connect(servant, &VoiceCallbackI::s_notifyVoiceNoise, this, &AudioMgr::s_notifyVoiceNoise, unique);
    connect(servant, &VoiceCallbackI::s_notifyLanLessMicOpen, this, &AudioMgr::s_notifyLanLessMicOpen,
            unique);
    connect(servant, &VoiceCallbackI::s_setAudioNotify, this, &VoiceCtlLib::on_setAudioNotify);
    connect(servant, &VoiceCallbackI::s_getRemoteAudioInfNotify, this,
            &VoiceCtlLib::slot_getRemoteAudioInfNotify);

    for (const QString& name : getAppDataSaveFile()->getString(AppData::firstUseAudioDev).split(';'))
        if (!name.isEmpty())
            m_preferredNames << name;
}

VoiceCtlLib::~VoiceCtlLib()
{
    releaseKeptIceObjects(this, m_rsp, m_servant);
}

void VoiceCtlLib::setProgramPeers(AudioPeers peers)
{
    programPeers() = std::move(peers);
}

CModelBase* VoiceCtlLib::instance()
{
    // Lives until the process ends: the engine and the transport call into it.
    static VoiceCtlLib* module = [] {
        auto* created = new VoiceCtlLib(GetVoiceEng(), programPeers(), AudioTransport::mediaTransport());
        MeetRecord* recorder = meetRecordInstance();
        created->processor().setRecorderInputs(RecorderInputs::forRecorder(recorder));
        // The recorder writes pictures only as far as its audio reaches; the engine rests
        // its playout when nobody speaks, so it keeps it running while a recording is on.
        if (recorder) {
            CVoiceEng* engine = GetVoiceEng();
            QObject::connect(recorder, &MeetRecord::s_recordStateChanged, created,
                             [engine](MeetRecord::RECORD_STATE state) {
                                 engine->keepPlayout(state != MeetRecord::RS_IDLE);
                             });
        }
        return created;
    }();
    return module;
}

short VoiceCtlLib::myTermId()
{
    CMemberMgr* table = members();
    return table ? table->getMyTermID() : 0;
}

bool VoiceCtlLib::reInit(const Conference::LoginResponse&)
{
    m_engine->getCaptureDevices(m_micNames);
    m_engine->getPlaybackDevices(m_spkNames);
    m_engine->refresh();
    m_processor.init();
    // Muted, the engine sends nothing of the microphone: tell it before the devices
    // start, so a meeting entered with the microphone off sends none of its sound.
    updateMicMute();
    m_cfg = UserAudioCfg();
    setUserAudioCfg(loadUserAudioCfg());
    m_energies.clear();
    m_micEnergyTimer.start();
    startVoiceEng(true);
    m_micPresent = -1;
    m_spkPresent = -1;
    watchDevices(true);
    OnTimeCheckDeviceState();
    m_speakerTimer.start();
    getMusicLst();
    if (m_peers.isOEM && (m_peers.isOEM(5) || m_peers.isOEM(6)))
        openMic(myTermId());
    return true;
}

void VoiceCtlLib::lineOff(int)
{
    watchDevices(false);
    m_micEnergyTimer.stop();
    m_speakerTimer.stop();
    startVoiceEng(false);
}

void VoiceCtlLib::startVoiceEng(bool start)
{
    if (start) {
        if (!m_engine->isStarted()) {
            zlog::Audio.detail("start voice eng...");
            if (!m_engine->start())
                zlog::Audio.error("voice eng start failed!");
        }
    } else if (m_engine->isStarted()) {
        zlog::Audio.detail("stop voice eng...");
        m_engine->stop();
    }
}

Conference::AudioCtrlPrx VoiceCtlLib::audioCtrlProxy()
{
    const Ice::ObjectPrx proxy = m_peers.audioProxy ? m_peers.audioProxy() : Ice::ObjectPrx();
    return Conference::AudioCtrlPrx::uncheckedCast(proxy);
}

CMemberMgr* VoiceCtlLib::members()
{
    return m_peers.members ? m_peers.members() : nullptr;
}

Conference::Member* VoiceCtlLib::voiceRecord(short termId)
{
    CMemberMgr* table = members();
    MemberInfo* record = table ? table->getVoiceMember(termId) : nullptr;
    return record ? &record->member : nullptr;
}

void VoiceCtlLib::openMic(short termId)
{
    Conference::Member* record = voiceRecord(termId);
    if (!record)
        return;
    CMemberMgr* members = this->members();
    const int state = members->getAudioStatus(record->termID);
    if (members->isNormalActor())
        askForMic(record->termID, state);
    else
        openMicEx(record->termID, state);
}

void VoiceCtlLib::openMicEx(short termId, int state)
{
    if (state != 4 && state != 2) {
        zlog::Audio.info("openMicEx(termid=%d), but curstate=%d", termId, state);
        return;
    }
    zlog::Audio.info("openMicEx(id=%d)", termId);
    m_stateBeforeOpen[termId] = state;
    members()->setAudioStatus(myTermId(), termId, static_cast<Conference::ASTATUS>(5));
    Conference::AudioCtrlPrx proxy = audioCtrlProxy();
    if (!proxy) {
        zlog::Audio.info("openMicEx failed, no proxy!");
        return;
    }
    proxy->begin_openMicEx(termId,
                           Conference::newCallback_AudioCtrl_openMicEx(m_rsp, &VoiceCallRsp::doneResp,
                                                                       &VoiceCallRsp::openMicExceptionResp),
                           new BaseCallBackCookie(termId, "openMic", 0));
}

void VoiceCtlLib::askForMic(short termId, int state)
{
    if (state != 2) {
        zlog::Audio.info("askForMic(termid=%d), but curstate=%d", termId, state);
        return;
    }
    zlog::Audio.info("askForMic(termid=%d, state:%d->%d)", termId, state, 4);
    members()->setAudioStatus(myTermId(), termId, Conference::AS_APPLYING);
    Conference::AudioCtrlPrx proxy = audioCtrlProxy();
    if (!proxy) {
        zlog::Audio.info("askForMic failed, no proxy!");
        return;
    }
    proxy->begin_askForMic(Conference::newCallback_AudioCtrl_askForMic(m_rsp, &VoiceCallRsp::doneResp,
                                                                       &VoiceCallRsp::exceptionResp),
                           new BaseCallBackCookie(termId, "askForMic", 0));
}

void VoiceCtlLib::closeMicEx(short termId)
{
    Conference::Member* record = voiceRecord(termId);
    if (!record)
        return;
    const short id = record->termID;
    const int state = members()->getAudioStatus(id);
    if (state == 1 || state == 2) {
        zlog::Audio.info("closeMIC(termid=%d), but curstate=%d", id, state);
        return;
    }
    zlog::Audio.info("closeMicEx(termid=%d, state:%d->%d)", id, state, 2);
    updateMemberEnergy(id, 0);
    statusUpdate(myTermId(), id, 2);
    Conference::AudioCtrlPrx proxy = audioCtrlProxy();
    if (!proxy) {
        zlog::Audio.info("closeMicEx failed, no proxy!");
        return;
    }
    proxy->begin_closeMicEx(id,
                            Conference::newCallback_AudioCtrl_closeMicEx(m_rsp, &VoiceCallRsp::doneResp,
                                                                         &VoiceCallRsp::exceptionResp),
                            new BaseCallBackCookie(id, "closeMicEx", 0));
}

void VoiceCtlLib::closeAllMic()
{
    zlog::Audio.info("closeAllMic");
    Conference::AudioCtrlPrx proxy = audioCtrlProxy();
    if (!proxy) {
        zlog::Audio.info("closeAllMic failed, no proxy!");
        return;
    }
    proxy->begin_closeAll(Conference::newCallback_AudioCtrl_closeAll(m_rsp, &VoiceCallRsp::doneResp,
                                                                     &VoiceCallRsp::exceptionResp),
                          new BaseCallBackCookie(myTermId(), "closeMic", 0));
}

void VoiceCtlLib::setDeviceStatus(bool hasDevice)
{
    zlog::Audio.info("setMicDeviceStatus: %d", hasDevice);
    const short self = myTermId();
    statusUpdate(self, self, hasDevice ? 2 : 1);
    Conference::AudioCtrlPrx proxy = audioCtrlProxy();
    if (!proxy) {
        zlog::Audio.info("setDeviceStatus failed, no proxy!");
        return;
    }
    proxy->begin_setDeviceStatus(hasDevice,
                                 Conference::newCallback_AudioCtrl_setDeviceStatus(
                                     m_rsp, &VoiceCallRsp::doneResp, &VoiceCallRsp::exceptionResp),
                                 new BaseCallBackCookie(self, "setDeviceStatus", 0));
}

void VoiceCtlLib::On_StatusUpdate(short operId, short id, Conference::ASTATUS status)
{
    statusUpdate(operId, id, static_cast<int>(status));
}

void VoiceCtlLib::statusUpdate(short operId, short id, int status)
{
    CMemberMgr* members = this->members();
    const int old = members ? members->getAudioStatus(id) : 1;
    zlog::Audio.info("Mic On_StatusUpdate(id=%d, state:%d(%s)->%d(%s))", id, old, stateName(old), status,
                     stateName(status));
    if (members)
        members->setAudioStatus(operId, id, static_cast<Conference::ASTATUS>(status));
    if (status <= 2)
        updateMemberEnergy(id, 0);
    if (id == myTermId())
        SetMicState(status == 3);
}

void VoiceCtlLib::On_closeAll(short operatorID)
{
    if (!m_peers.loginState || m_peers.loginState() != 2)
        return;
    CMemberMgr* members = this->members();
    if (!members)
        return;
    if ((members->getMyActor() & 3) == 0)
        SetMicState(false);
    members->closeAllMemberAudio(operatorID);
}

void VoiceCtlLib::SetMicState(bool on)
{
    if (on == m_flags.micOn.load()) {
        zlog::Audio.info("local voiceEng nochange");
        return;
    }
    m_engine->setMicState(on);
    m_flags.micOn.store(on);
    zlog::Audio.info("SetMicState(%d)", on);
    updateMicMute();
    if (on && m_micEnergyTimer.isActive())
        startOnSeconds(m_micEnergyTimer, kEnergyPollMs);
}

bool VoiceCtlLib::microphoneOpen() const
{
    return m_flags.micOn.load() && (!m_flags.f2Mode.load() || m_flags.f2Pressed.load());
}

void VoiceCtlLib::updateMicMute()
{
    bool mute = true;
    if (microphoneOpen())
        mute = false;
    if (m_processor.getMicTestState() != 0)
        mute = false;
    zlog::Audio.info("SetMicMute(%d)", mute);
    m_engine->setMicMute(mute);
    // The microphone's sound is live while it is on or the engine unmuted; its energy
    // alone may be measured besides (keepInputEnergy).
    const bool live = m_flags.micOn.load() || !mute;
    if (live != m_micLive) {
        m_micLive = live;
        emit s_micLiveChanged(live);
    }
}

void VoiceCtlLib::keepInputEnergy(bool on)
{
    zlog::Audio.info("keepInputEnergy(%d)", on);
    m_engine->keepInputEnergy(on);
}

void VoiceCtlLib::setF2Model(bool on)
{
    zlog::Audio.info("setF2Model(%d)!", on);
    m_flags.f2Mode.store(on);
    updateMicMute();
}

void VoiceCtlLib::setF2Press(bool pressed)
{
    zlog::Audio.info("setF2Press(%d)!", pressed);
    m_flags.f2Pressed.store(pressed);
    updateMicMute();
}

void VoiceCtlLib::setMicTestState(int state)
{
    zlog::Audio.detail("setMicTestState: %d", state);
    // The test takes the microphone also while it is closed. Ending it then, the engine
    // is muted before the bridge sends again, so nothing said during the test reaches the
    // meeting.
    if (state == 0 && m_processor.getMicTestState() != 0 && !microphoneOpen())
        m_engine->setMicMute(true);
    m_processor.setMicTestState(state);
    updateMicMute();
}

void VoiceCtlLib::On_OpenMicErr(short id, QString errReason)
{
    // A refused opening leaves the member at 5; put back what it was when nothing
    // else changed it meanwhile, so the user can ask again.
    CMemberMgr* members = this->members();
    if (members && members->getAudioStatus(id) == 5) {
        auto it = m_stateBeforeOpen.find(id);
        const int previous = it == m_stateBeforeOpen.end() ? 2 : it->second;
        members->setAudioStatus(myTermId(), id, static_cast<Conference::ASTATUS>(previous));
    }
    m_stateBeforeOpen.erase(id);
    emit s_openMicErr(id, errReason);
}
