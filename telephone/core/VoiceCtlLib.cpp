/*
 * Sends audio commands to the conference server and mirrors what comes back. Each command fetches
 * a proxy through the login module, starts an asynchronous Ice call and returns; the outcome
 * arrives later as a signal of m_rsp. Calls made by the server itself arrive as signals of
 * m_servant. Both sets of signals end in the On_ slots or go straight on as AudioMgr signals.
 * Microphone states live in the member module, while the energy table, the recording flag and the
 * music list are kept here. The servant's signals are connected in reInit and cut in lineOff,
 * those of m_rsp stay connected from the constructor on.
 */
#include "telephone/core/VoiceCtlLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace telcon {

namespace {

// Callers check for null and then fall back to a default or do nothing.
CMemberMgr* memberModule()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

// Carries no delivery type, so Qt's automatic choice applies: direct within the receiver's thread,
// queued from another one. A second connect of the same signal and slot is refused, so no event is
// handled twice.
constexpr auto kUnique = Qt::UniqueConnection;

} // namespace

// Made on the first call and never deleted, so the servant and the reply object inside it last
// until the process ends.
CModelBase* VoiceCtlLib::instance()
{
    static VoiceCtlLib* module = new VoiceCtlLib();
    return module;
}

VoiceCtlLib::VoiceCtlLib()
{
    // A queued signal stores copies of its arguments, for which Qt has to know their types.
    // Without the registration, calls emitted on an Ice thread could not be delivered to the slots
    // here.
    qRegisterMetaType<Conference::ASTATUS>("Conference::ASTATUS");
    qRegisterMetaType<Conference::TerminalEnergy>("Conference::TerminalEnergy");
    qRegisterMetaType<Conference::MusicList>("Conference::MusicList");
    qRegisterMetaType<std::string>("std::string");
    connect(&m_rsp, &VoiceCallRsp::s_openMicErr, this, &VoiceCtlLib::On_OpenMicErr, kUnique);
    connect(&m_rsp, &VoiceCallRsp::s_recordStateChange, this, &VoiceCtlLib::On_recordStateChange, kUnique);
    connect(&m_rsp, &VoiceCallRsp::s_getRecordState, this, &VoiceCtlLib::On_getRecordStet, kUnique);
    // Signal to signal: these results are passed on unchanged and leave no trace in this class.
    connect(&m_rsp, &VoiceCallRsp::s_startRecordFailed, this, &AudioMgr::s_startRecordFailed, kUnique);
    connect(&m_rsp, &VoiceCallRsp::s_stopRecordFailed, this, &AudioMgr::s_stopRecordFailed, kUnique);
    connect(&m_rsp, &VoiceCallRsp::s_getMusicLstFinished, this, &VoiceCtlLib::On_getPlayMusicLst, kUnique);
    connect(&m_rsp, &VoiceCallRsp::s_getPlayMusicFinished, this, &AudioMgr::s_getPlayMusicFinish, kUnique);
    connect(&m_rsp, &VoiceCallRsp::s_getPlayMusicVolumn, this, &AudioMgr::s_getPlayMusicVolumn, kUnique);
    connect(&m_rsp, &VoiceCallRsp::s_closeMicRefused, this, &VoiceCtlLib::On_closeMicRefused, kUnique);
}

// Undoes lineOff for a new session. It may also run twice without a lineOff between, since kUnique
// prevents doubled connections. The energies of the old session are dropped without
// s_inputEnergyUpdate, so listeners are not told that they fell to 0. The music list stays the old
// one until the new reply arrives.
bool VoiceCtlLib::reInit(const Conference::LoginResponse&)
{
    connect(&m_servant, &VoiceCallbackI::s_statusUpdate, this, &VoiceCtlLib::On_StatusUpdate, kUnique);
    connect(&m_servant, &VoiceCallbackI::s_updateSpeaker, this, &VoiceCtlLib::On_UpdateSpeaker, kUnique);
    connect(&m_servant, &VoiceCallbackI::s_updateVoiceEnergy, this, &VoiceCtlLib::On_UpdateVoiceEnergy,
            kUnique);
    connect(&m_servant, &VoiceCallbackI::s_closeAll, this, &VoiceCtlLib::On_closeAll, kUnique);
    connect(&m_servant, &VoiceCallbackI::s_playBackgroundMusic, this, &VoiceCtlLib::On_playBackgroundMusic,
            kUnique);
    m_energies.clear();
    getMusicLst();
    return true;
}

void VoiceCtlLib::lineOff(int)
{
    // Cuts all signals from the servant to this object but leaves m_rsp alone, because reInit
    // would not connect that one again. Slot calls already queued are still delivered, which is
    // one reason for the loggedIn checks in the slots.
    m_servant.disconnect(this);
}

bool VoiceCtlLib::loggedIn()
{
    auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    return login && login->getLoginState() == CLoginMgr::LoggedIn;
}

// Gives 0 when there is no member module; the value then goes on as terminal id into cookies and
// status updates.
short VoiceCtlLib::myTermID()
{
    CMemberMgr* m = memberModule();
    return m ? m->getMyTermID() : 0;
}

// Asked for anew on each command and not stored, so a command uses the proxy the login module
// holds at that moment. The unchecked cast makes no call to the server, and a null proxy stays
// null, which the callers test for.
Conference::AudioCtrlPrx VoiceCtlLib::getAudioCtrlProxy()
{
    auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    return Conference::AudioCtrlPrx::uncheckedCast(login ? login->getModuleProxy(8) : Ice::ObjectPrx());
}

void VoiceCtlLib::setDeviceStatus(bool hasDevice)
{
    zlog::Audio.info("setMicDeviceStatus: %d", hasDevice ? 1 : 0);
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("setDeviceStatus failed, no proxy!");
        return;
    }
    // The pattern of the commands below: a reply method and a failure method of m_rsp, plus a
    // cookie that hands them the terminal id, the command's name and a value.
    audio->begin_setDeviceStatus(
        hasDevice,
        Conference::newCallback_AudioCtrl_setDeviceStatus(VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::doneRsp,
                                                          &VoiceCallRsp::genericExcb),
        new BaseCallBackCookie(myTermID(), "setDeviceStatus", 0));
}

// Asks the server only when the member's state is 2 or 4. With state 3, for example, it logs and
// returns, and so it does without a member module, which counts as state 1. The local state is not
// touched; it changes when On_StatusUpdate runs.
void VoiceCtlLib::openMic(short termId)
{
    CMemberMgr* m = memberModule();
    const Conference::ASTATUS state = m ? m->getAudioStatus(termId) : Conference::ASTATUS(1);
    if (state != Conference::ASTATUS(2) && state != Conference::ASTATUS(4)) {
        zlog::Audio.info("openMicEx(id=%d), but curstate=%d", termId, static_cast<int>(state));
        return;
    }
    zlog::Audio.info("openMicEx(id=%d)", termId);
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("adminOpenMic failed, no proxy!");
        return;
    }
    audio->begin_openMicEx(termId,
                           Conference::newCallback_AudioCtrl_openMicEx(
                               VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::doneRsp, &VoiceCallRsp::genericExcb),
                           new BaseCallBackCookie(termId, "openMic", 0));
}

// Unlike openMic, shows the result before the server has answered. Example: with state 3 the
// cookie keeps 3, the energy goes to 0 and the state to 2; if the server refuses,
// On_closeMicRefused gets the 3 and puts it back. States 1 and 2 send nothing, and a missing
// member module counts as 1.
void VoiceCtlLib::closeMicEx(short termId)
{
    CMemberMgr* m = memberModule();
    const Conference::ASTATUS state = m ? m->getAudioStatus(termId) : Conference::ASTATUS(1);
    if (state == Conference::ASTATUS(1) || state == Conference::ASTATUS(2)) {
        zlog::Audio.info("closeMIC(id=%d), but curstate=%d", termId, static_cast<int>(state));
        return;
    }
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("closeMic failed, no proxy!");
        return;
    }
    // The cookie's value keeps the state before, for a refusal to put back.
    audio->begin_closeMicEx(termId,
                            Conference::newCallback_AudioCtrl_closeMicEx(
                                VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::doneRsp, &VoiceCallRsp::closeMicExcb),
                            new BaseCallBackCookie(termId, "closeMic", static_cast<int>(state)));
    zlog::Audio.info("closeMicEx(id=%d, state:%d->%d)", termId, static_cast<int>(state), 2);
    // The closed member falls silent at once, as the server will report.
    setMemberEnergy(termId, 0);
    // Takes the same path as a status reported by the server, with the own terminal as operator,
    // so it has no effect while not logged in. The old state had to be read before this line, as
    // it is overwritten here.
    On_StatusUpdate(myTermID(), termId, Conference::ASTATUS(2));
}

// Changes no state or energy locally; the members change once On_closeAll or On_StatusUpdate runs.
void VoiceCtlLib::closeAllMic()
{
    zlog::Audio.info("closeAllMic");
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("closeAllMic failed, no proxy!");
        return;
    }
    audio->begin_closeAll(Conference::newCallback_AudioCtrl_closeAll(
                              VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::doneRsp, &VoiceCallRsp::genericExcb),
                          new BaseCallBackCookie(myTermID(), "closeMic", 0));
}

// Returns no state: isRecording gives the old value until On_getRecordStet has stored the answer.
void VoiceCtlLib::GetRecordState()
{
    zlog::Audio.info("GetRecordState...");
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("GetRecordState failed, no proxy!");
        return;
    }
    audio->begin_isRecording(Conference::newCallback_AudioCtrl_isRecording(VoiceCallRspPtr(&m_rsp),
                                                                           &VoiceCallRsp::isRecordingRsp,
                                                                           &VoiceCallRsp::genericExcb),
                             new BaseCallBackCookie(0, "GetRecordState", 0));
}

// Leaves m_recording as it is, since a started call is not yet a running recording;
// On_recordStateChange sets the flag.
void VoiceCtlLib::startRecord()
{
    zlog::Audio.info("startRecord...");
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("startRecord failed, no proxy!");
        // Emitted on m_rsp so that a missing connection reaches listeners by the same forwarded
        // signal as any failure reported there.
        emit m_rsp.s_startRecordFailed(tr("Network exception"));
        return;
    }
    audio->begin_startRecord(Conference::newCallback_AudioCtrl_startRecord(VoiceCallRspPtr(&m_rsp),
                                                                           &VoiceCallRsp::startRecordRsp,
                                                                           &VoiceCallRsp::startRecordExcb),
                             new BaseCallBackCookie(0, "startRecord", 0));
}

void VoiceCtlLib::stopRecord()
{
    zlog::Audio.info("stopRecord...");
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("stopRecord failed, no proxy!");
        emit m_rsp.s_stopRecordFailed(tr("Network exception"));
        return;
    }
    audio->begin_stopRecord(Conference::newCallback_AudioCtrl_stopRecord(VoiceCallRspPtr(&m_rsp),
                                                                         &VoiceCallRsp::stopRecordRsp,
                                                                         &VoiceCallRsp::stopRecordExcb),
                            new BaseCallBackCookie(0, "stopRecord", 0));
}

// The reply replaces m_musicList through On_getPlayMusicLst. Without a proxy the list stays as it
// was and only the log tells.
void VoiceCtlLib::getMusicLst()
{
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("getMusicLst failed, no proxy!");
        return;
    }
    audio->begin_getMusicList(Conference::newCallback_AudioCtrl_getMusicList(VoiceCallRspPtr(&m_rsp),
                                                                             &VoiceCallRsp::getMusicListRsp,
                                                                             &VoiceCallRsp::getMusicListExcb),
                              new BaseCallBackCookie(myTermID(), "getMusicLst", 0));
}

void VoiceCtlLib::getPlayBGMusic()
{
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("getPlayMusic failed, no proxy!");
        return;
    }
    audio->begin_getPlayBGMusic(
        Conference::newCallback_AudioCtrl_getPlayBGMusic(
            VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::getPlayBGMusicRsp, &VoiceCallRsp::getPlayBGMusicExcb),
        new BaseCallBackCookie(myTermID(), "getMusicLst", 0));
}

void VoiceCtlLib::startPlayMusic(const QString& name, int volume)
{
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio) {
        zlog::Audio.info("startPlayMusic failed, no proxy!");
        return;
    }
    // The name travels as UTF-8 bytes, so names outside ASCII survive. The volume is passed as
    // given, with no range check here.
    audio->begin_startBGMusic(name.toUtf8().toStdString(), volume,
                              Conference::newCallback_AudioCtrl_startBGMusic(VoiceCallRspPtr(&m_rsp),
                                                                             &VoiceCallRsp::doneRsp,
                                                                             &VoiceCallRsp::genericExcb),
                              new BaseCallBackCookie(myTermID(), "startPlayMusic", 0));
}

void VoiceCtlLib::stopPlayMusic()
{
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio)
        return;
    audio->begin_stopPlayBGMusic(
        Conference::newCallback_AudioCtrl_stopPlayBGMusic(VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::doneRsp,
                                                          &VoiceCallRsp::genericExcb),
        new BaseCallBackCookie(myTermID(), "stopPlayMusic", 0));
}

// The volume comes back through the s_getPlayMusicVolumn signal and is not stored. Without a proxy
// no signal follows, so a caller must not wait for one.
void VoiceCtlLib::getPlayMusicVolumn()
{
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio)
        return;
    audio->begin_getPlayBGMusicVolumn(Conference::newCallback_AudioCtrl_getPlayBGMusicVolumn(
                                          VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::getPlayBGMusicVolumnRsp,
                                          &VoiceCallRsp::getPlayBGMusicVolumnExcb),
                                      new BaseCallBackCookie(myTermID(), "getPlayMusicVolumn", 0));
}

void VoiceCtlLib::setPlayMusicVolumn(int volume)
{
    Conference::AudioCtrlPrx audio = getAudioCtrlProxy();
    if (!audio)
        return;
    audio->begin_setPlayBGMusicVolumn(
        volume,
        Conference::newCallback_AudioCtrl_setPlayBGMusicVolumn(
            VoiceCallRspPtr(&m_rsp), &VoiceCallRsp::doneRsp, &VoiceCallRsp::genericExcb),
        new BaseCallBackCookie(myTermID(), "setPlayMusicVolumn", 0));
}

int VoiceCtlLib::getMemberEnergy(short termId)
{
    // Looked up with find, because operator[] would add an entry for each terminal asked about.
    auto it = m_energies.find(termId);
    return it == m_energies.end() ? 0 : it->second;
}

// Gives the terminal with the highest energy above 2, or 0 if none is that loud. Ids are walked in
// ascending order and only a higher value replaces the best, so the lowest id wins a tie: with 5
// at 2, 7 at 6 and 9 at 6 the result is 7.
short VoiceCtlLib::getMaxEnergyMember()
{
    int best = 2;
    short result = 0;
    for (const auto& [id, energy] : m_energies) {
        if (energy > best) {
            best = energy;
            result = id;
        }
    }
    return result;
}

void VoiceCtlLib::setSelfEnergy(int level)
{
    setMemberEnergy(myTermID(), level);
}

void VoiceCtlLib::setMemberEnergy(short self, int level)
{
    auto it = m_energies.find(self);
    if (it == m_energies.end()) {
        // Told before it is stored: a directly connected listener that calls getMemberEnergy still
        // gets 0 and should use the signal's values.
        emit s_inputEnergyUpdate(self, 0, level);
        m_energies[self] = level;
        return;
    }
    if (it->second != level) {
        // The old level is saved because the entry is overwritten before the signal. The iterator
        // is not used after the emit, so a listener may change the table.
        const int old = it->second;
        it->second = level;
        emit s_inputEnergyUpdate(self, old, level);
    }
}

void VoiceCtlLib::On_closeMicRefused(short id, int oldState)
{
    CMemberMgr* m = memberModule();
    // Only a member still at 2 is put back. If another status has arrived since the close, that
    // one is newer and stays.
    if (!m || m->getAudioStatus(id) != Conference::ASTATUS(2))
        return;
    zlog::Audio.info("closeMicEx(id=%d) refused, state back to %d", id, oldState);
    On_StatusUpdate(myTermID(), id, static_cast<Conference::ASTATUS>(oldState));
}

// Needs no rollback, as openMic changed nothing locally.
void VoiceCtlLib::On_OpenMicErr(short id, QString errReason)
{
    emit s_openMicErr(id, errReason);
}

void VoiceCtlLib::On_StatusUpdate(short operId, short id, Conference::ASTATUS status)
{
    if (!loggedIn())
        return;
    CMemberMgr* m = memberModule();
    if (!m)
        return;
    // The log reads the old state from the member module, so it has to come before setAudioStatus.
    zlog::Audio.info("Mic On_StatusUpdate(id=%d, state:%d->%d)", id, static_cast<int>(m->getAudioStatus(id)),
                     static_cast<int>(status));
    m->setAudioStatus(operId, id, status);
}

void VoiceCtlLib::On_UpdateSpeaker(short id)
{
    if (loggedIn())
        emit s_speakerChanged(id);
}

// Merges a report into the table and signals only real changes; terminals the report does not name
// keep their entry. Example: the table holds 7 at 5 and the report says 7 at 0, 8 at 3 and 9 at 0.
// Then 7 is signalled from 5 to 0 and erased, 8 is signalled from 0 to 3 and added, and 9 is
// skipped, since an absent entry already means 0.
void VoiceCtlLib::On_UpdateVoiceEnergy(Conference::TerminalEnergy energys)
{
    if (!loggedIn())
        return;
    for (const auto& [id, e] : energys) {
        zlog::Audio.detail("On_UpdateVoiceEnergy: id:%d, value:%d", id, e);
        auto it = m_energies.find(id);
        if (it == m_energies.end()) {
            if (e > 0) {
                emit s_inputEnergyUpdate(id, 0, e);
                m_energies[id] = e;
            }
            continue;
        }
        const int old = it->second;
        if (old == e)
            continue;
        // Signalled before the table changes. The iterator is left alone afterwards and the entry
        // is reached by its id, which holds even if a listener has altered the table.
        emit s_inputEnergyUpdate(id, old, e);
        if (e > 0)
            m_energies[id] = e;
        else
            m_energies.erase(id);
    }
}

void VoiceCtlLib::On_closeAll(short operId)
{
    if (!loggedIn())
        return;
    if (CMemberMgr* m = memberModule())
        m->closeAllMemberAudio(operId);
}

// Stores the same flag as On_getRecordStet but emits another signal, so listeners can tell a
// change from the answer to GetRecordState.
void VoiceCtlLib::On_recordStateChange(bool bRecording)
{
    m_recording = bRecording;
    emit s_recordStateChange(bRecording);
}

void VoiceCtlLib::On_getRecordStet(bool bRecording)
{
    m_recording = bRecording;
    emit s_getRecordSuccess(bRecording);
}

// Replaces the whole list and emits nothing; readers get it from getMusicList.
void VoiceCtlLib::On_getPlayMusicLst(Conference::MusicList musicLst)
{
    m_musicList = musicLst;
}

void VoiceCtlLib::On_playBackgroundMusic(short id, bool bPlay)
{
    emit s_playBackgroundMusic(id, bPlay);
}

} // namespace telcon
