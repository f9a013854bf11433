// The audio module's energies and active speaker, and its requests beyond the
// microphone: music, applause, howling and noise reports, remote audio settings.
#include "meeting/audio/VoiceCtlLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/CMemberMgr.h"

namespace {

// Shortest time, in milliseconds, between two changes of the active speaker made by
// OnTimeMakeSpeaker.
constexpr uint32_t kSpeakerHoldMs = 6000;

} // namespace

// Stores a level and returns the one before it. A member seen for the first time is announced even
// at level 0 and returns 0; after that the signal goes out only when the level differs.
int VoiceCtlLib::updateMemberEnergy(short termId, int level)
{
    auto it = m_energies.find(termId);
    if (it == m_energies.end()) {
        m_energies[termId] = level;
        emit s_inputEnergyUpdate(termId, 0, level);
        return 0;
    }
    const int old = it->second;
    if (old != level) {
        it->second = level;
        emit s_inputEnergyUpdate(termId, old, level);
    }
    return old;
}

int VoiceCtlLib::getInputEnergy()
{
    return m_engine->getInputEnergy();
}

int VoiceCtlLib::getMemberEnergy(short termId)
{
    auto it = m_energies.find(termId);
    return it == m_energies.end() ? 0 : it->second;
}

// The own level as others would hear it. It is 0 during a microphone test, with the microphone
// closed, in push-to-talk without the key held, and when the own record is missing or has a bindID
// other than 0.
int VoiceCtlLib::getMyMicLevel()
{
    int level = m_processor.getMicTestState() != 0 ? 0 : m_engine->getInputEnergy();
    // A level of 1 is treated as silence, so background hiss at that level does not show as
    // speech.
    if (level <= 1)
        level = 0;
    if (!m_flags.micOn.load() || (m_flags.f2Mode.load() && !m_flags.f2Pressed.load()))
        return 0;
    CMemberMgr* members = this->members();
    MemberInfo* record = members ? members->getMemberInfo(members->getMyTermID()) : nullptr;
    const Conference::Member* self = record ? &record->member : nullptr;
    if (!self || self->bindID != 0)
        return 0;
    return level;
}

short VoiceCtlLib::getLoudestMember()
{
    // Only levels of 3 and more count; 0 means nobody is loud enough. On a tie the lowest id wins,
    // since the map runs in ascending order and the comparison is strict: levels 4 for member 5
    // and 4 for member 9 give 5.
    int best = 2;
    short id = 0;
    for (const auto& [termId, level] : m_energies)
        if (level > best) {
            best = level;
            id = termId;
        }
    return id;
}

void VoiceCtlLib::OnTimeGetSelfMicEnergy()
{
    const int output = m_engine->getOutputEnergy();
    emit s_outputEnergyUpdate(output);
    // The own level goes into the same map as the levels from the server, so the own member
    // competes for active speaker like the others.
    updateMemberEnergy(myTermId(), getMyMicLevel());
    // With the microphone closed and the speaker silent the levels stay 0: look once a
    // second only, so an idle meeting does not wake five times a second. Opening the
    // microphone brings the quick pace back at once, sound within a second.
    const bool quiet = !m_flags.micOn.load() && output == 0;
    const int intervalMs = quiet ? kQuietEnergyPollMs : kEnergyPollMs;
    m_micEnergyTimer.setTimerType(secondTimerType(intervalMs));
    m_micEnergyTimer.setInterval(intervalMs);
}

void VoiceCtlLib::On_UpdateVoiceEnergy(Conference::TerminalEnergy energys)
{
    // Reports are dropped unless logged in. A missing loginState function counts as not logged in.
    if (!m_peers.loginState || m_peers.loginState() != 2)
        return;
    QString text;
    for (const auto& [termId, energy] : energys) {
        const int old = updateMemberEnergy(termId, energy);
        text += QString("%1:%2->%3;").arg(termId).arg(old).arg(energy);
    }
    zlog::Audio.detail("On_UpdateVoiceEnergy: %s", text.toUtf8().constData());
}

void VoiceCtlLib::OnTimeMakeSpeaker()
{
    const uint32_t now = m_peers.tickMs ? m_peers.tickMs() : 0;
    // Unsigned subtraction stays right when the tick counter wraps. With a last change at
    // 4294966296 and now at 1000 the difference is 2000, so the speaker is still held.
    if (static_cast<uint32_t>(now - m_lastSpeakerChange) < kSpeakerHoldMs)
        return;
    const short id = getLoudestMember();
    // In silence the last speaker stays current, and the time of the last change is not moved.
    // Someone who speaks up after a long pause therefore takes over at the next tick without a new
    // wait.
    if (id == 0 || id == m_currentSpeaker)
        return;
    m_currentSpeaker = id;
    m_lastSpeakerChange = now;
    emit s_speakerChanged(id);
}

// The id sent by the server is ignored; OnTimeMakeSpeaker picks the speaker from the energies.
void VoiceCtlLib::On_UpdateSpeaker(short) {}

// Requests of this group are dropped without a log line when there is no proxy.
// args: the operation's arguments in parentheses, each followed by a comma.
#define ZT_UNPACK(...) __VA_ARGS__
// The `return` leaves the calling method, so nothing placed after the macro runs without a proxy.
// For startPlayMusic the call becomes begin_startBGMusic(utf8, volume, callback, cookie):
// ZT_UNPACK strips the parentheses, and the comma after the last argument joins it to the
// callback. The answer comes later to m_rsp, with the id and tag in the cookie.
#define ZT_AUDIO_REQUEST(op, tag, id, onDone, onFail, args)                                                  \
    do {                                                                                                     \
        Conference::AudioCtrlPrx proxy = audioCtrlProxy();                                                   \
        if (!proxy)                                                                                          \
            return;                                                                                          \
        proxy->begin_##op(ZT_UNPACK args Conference::newCallback_AudioCtrl_##op(                             \
                              m_rsp, &VoiceCallRsp::onDone, &VoiceCallRsp::onFail),                          \
                          new BaseCallBackCookie(id, tag, 0));                                               \
    } while (0)

void VoiceCtlLib::playApplause()
{
    ZT_AUDIO_REQUEST(playApplause, "playApplause", myTermId(), doneResp, exceptionResp, ());
}

void VoiceCtlLib::stopPlayMusic()
{
    ZT_AUDIO_REQUEST(stopPlayBGMusic, "stopPlayMusic", myTermId(), doneResp, exceptionResp, ());
}

void VoiceCtlLib::getMusicLst()
{
    ZT_AUDIO_REQUEST(getMusicList, "getMusicLst", myTermId(), getMusicListResp, getMusicListExceptionResp,
                     ());
}

void VoiceCtlLib::getPlayBGMusic()
{
    ZT_AUDIO_REQUEST(getPlayBGMusic, "getMusicLst", myTermId(), getPlayBGMusicResp,
                     getPlayBGMusicExceptionResp, ());
}

void VoiceCtlLib::startPlayMusic(const QString& name, int volume)
{
    // A local string is enough here, because Ice writes the arguments into the request before the
    // begin_ call returns.
    const std::string utf8 = name.toUtf8().toStdString();
    ZT_AUDIO_REQUEST(startBGMusic, "startPlayMusic", myTermId(), doneResp, exceptionResp, (utf8, volume, ));
}

void VoiceCtlLib::getPlayMusicVolumn()
{
    ZT_AUDIO_REQUEST(getPlayBGMusicVolumn, "getPlayMusicVolumn", myTermId(), getPlayBGMusicVolumnResp,
                     getPlayBGMusicVolumnExceptionResp, ());
}

void VoiceCtlLib::setPlayMusicVolumn(int volume)
{
    ZT_AUDIO_REQUEST(setPlayBGMusicVolumn, "setPlayMusicVolumn", myTermId(), doneResp, exceptionResp,
                     (volume, ));
}

void VoiceCtlLib::voiceHowling(bool howling)
{
    ZT_AUDIO_REQUEST(voiceHowling, "voiceHowling", myTermId(), doneResp, exceptionResp, (howling, ));
}

void VoiceCtlLib::voiceNoise(bool noise)
{
    ZT_AUDIO_REQUEST(voiceNoise, "voiceNoise", myTermId(), doneResp, exceptionResp, (noise, ));
}

void VoiceCtlLib::getRAudioInf(short termId)
{
    // The cookie carries the asked member's id instead of the own one, so the answer can be
    // matched to that member.
    ZT_AUDIO_REQUEST(getRemoteAudioInf, "getRAudioInf", termId, getRemoteAudioInfResp,
                     getRemoteAudioInfExceptionResp, (termId, ));
}

void VoiceCtlLib::RAudioInfSetting(short termId, const Conference::remoteAudio& rAudio)
{
    ZT_AUDIO_REQUEST(remoteAudioSet, "RAudioInfSetting", myTermId(), doneResp, exceptionResp,
                     (termId, rAudio, ));
}

#undef ZT_AUDIO_REQUEST
#undef ZT_UNPACK

// Keeps the list for getMusicList, which hands out this copy without asking the server. Each new
// list replaces the old one whole.
void VoiceCtlLib::On_getPlayMusicLst(Conference::MusicList musicLst)
{
    m_musicList = musicLst;
}

void VoiceCtlLib::On_playBackgroundMusic(short id, bool bPlay)
{
    emit s_playBackgroundMusic(id, bPlay);
    if (bPlay)
        emit s_startPlayMusic();
    else
        emit s_stopPlayMusic();
}

// Answers a request for this terminal's audio devices and settings. The call is an asynchronous
// Ice dispatch: the requester gets its result only through cb, so every path must end in a
// response.
void VoiceCtlLib::slot_getRemoteAudioInfNotify(Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr cb,
                                               short)
{
    Conference::remoteAudioInf info = Conference::remoteAudioInf();
    QStringList mics;
    QStringList spks;
    getAudioDevices(mics, spks);
    for (const QString& name : mics)
        info.inputDevices.push_back(name.toUtf8().toStdString());
    for (const QString& name : spks)
        info.outputDevices.push_back(name.toUtf8().toStdString());
    UserAudioCfg cfg;
    getUserAudioCfg(cfg);
    const QString defaultName = m_peers.defaultDeviceName ? m_peers.defaultDeviceName() : QString();
    // The default device goes out as an empty name, since its display text means nothing on
    // another machine. An empty name coming back through on_setAudioNotify gives index -1 in
    // resetEngDevice.
    const QString mic = cfg.micName == defaultName ? QString() : cfg.micName;
    const QString spk = cfg.spkName == defaultName ? QString() : cfg.spkName;
    info.setting.inputDevice = mic.toUtf8().toStdString();
    info.setting.outputDevice = spk.toUtf8().toStdString();
    info.setting.bMicBoost = cfg.micBoost;
    info.setting.echoCancel = cfg.extroverted ? 1 : 0;
    info.setting.outputDType = m_engine->getEcMode();
    info.setting.echoDelay = m_engine->getEchoDelay();
    // Stays 0 in the answer when no volume function is set.
    int volume = 0;
    if (m_peers.getAudioDevVolume)
        m_peers.getAudioDevVolume(&volume, cfg.spkName);
    info.setting.volume = volume;
    info.setting.reserved = 0;
    cb->ice_response(info);
}
