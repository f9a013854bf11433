// The audio side of the test control server: every member's microphone state, the
// background music and recording of the meeting, scripted voice energies, and the
// remote audio settings it relays between members.
//
// A request that is let through also acts as a meeting server would:
//   setDeviceStatus   the caller's state becomes 2 (closed) or 1 (no device)
//   askForMic         4 (asking); with Audio.AutoGrant=1 at once 3 (open)
//   openMicEx         3; refused with Conference::NoResourceForMIC when Audio.MaxOpenMics
//                     (default 8) microphones are open already
//   closeMicEx        2
//   closeAll          every open or asking member becomes 2; closeAll to everyone
//   voiceHowling/Noise(true)  the caller's microphone closes; notifyVoiceHowling/Noise
//   startBGMusic      a name from Audio.MusicList ("a,b") plays; playBackgroundMusic to
//                     everyone; another name is refused with PlayBackGroundMusicFail
//   remoteAudioSet, getRemoteAudioInf  relayed to the target member's call-back; its
//                     answer (or refusal) is the answer
// A state change goes to every member as updateStatus, and a login answer carries every
// member's state. With Audio.Energies ("1:5,2:0")
// everyone gets updateVoiceEnergy every Audio.EnergyPeriodMs (default 500). With
// Audio.AllocStream=1 a member that logs in gets an audio stream (AudioAllocRaw, send
// and receive) through its MS.Ferrylink servant once its login answer has left
// (Audio.AllocStream.DelayMs, default 100).
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/Audio.h>

#include <IceUtil/Timer.h>

#include <algorithm>
#include <map>

namespace peers {

namespace {

// Who may ask is the meeting server's business; the test server lets everyone and
// names only who hears of it.
const Rule kAudioRules[] = {
    {"setDeviceStatus", kAnyone, Audience::All, ""},
    {"askForMic", kAnyone, Audience::All, ""},
    {"openMicEx", kAnyone, Audience::All, ""},
    {"closeMicEx", kAnyone, Audience::All, ""},
    {"closeAll", kAnyone, Audience::All, ""},
    {"startBGMusic", kAnyone, Audience::All, ""},
    {"stopPlayBGMusic", kAnyone, Audience::All, ""},
    {"voiceHowling", kAnyone, Audience::All, ""},
    {"voiceNoise", kAnyone, Audience::All, ""},
    {"remoteAudioSet", kAnyone, Audience::Target, ""},
    {"getRemoteAudioInf", kAnyone, Audience::Target, ""},
};

// Name under which a member's audio call-back is looked up, both for broadcasts and for relayed
// calls.
const char* const kAudioCallback = "AudioCallback";
using Conference::AudioCallbackPrx;

// Audio state of one meeting, shared by the servants of all its members and by the login, removal
// and reset hooks set up in addAudioInterface. Access to the fields other than the timer belongs
// under the mutex, which the servants also hand to RuleServant.
struct AudioState {
    std::mutex mutex;
    // Keyed by terminal id. Login sets the entry to AS_NOMIC and the removal hook erases it, so
    // the count of open microphones in openMicEx follows who is present.
    std::map<short, Conference::ASTATUS> status;
    bool recording = false;
    // Empty while no music plays.
    std::string playing;
    int volume = 0;
    // One thread runs both the repeated energy tick and the delayed stream allocations, so a task
    // that blocks holds up the others.
    IceUtil::TimerPtr timer = new IceUtil::Timer();
};
typedef std::shared_ptr<AudioState> AudioStatePtr;

// Hands a relayed call's outcome back to the member that asked.
template <class Amd> class Relay : public IceUtil::Shared {
  public:
    explicit Relay(const Amd& cb) : cb_(cb) {}
    // Members of a class template are compiled only when used. That lets one Relay serve both
    // operations, although one reply takes no argument and the other takes an info: each
    // instantiation uses just the method that fits.
    void done() { cb_->ice_response(); }
    void doneWith(const Conference::remoteAudioInf& info) { cb_->ice_response(info); }
    void failed(const Ice::Exception& ex)
    {
        // A ConferenceError from the target reaches the asker as it was raised. Everything else,
        // such as a timeout or a lost connection, becomes code 503, so the asker gets an answer in
        // either case.
        if (auto* refusal = dynamic_cast<const Common::ConferenceError*>(&ex))
            cb_->ice_exception(*refusal);
        else
            cb_->ice_exception(Common::ConferenceError(503, "the member did not answer"));
    }

  private:
    Amd cb_;
};

// Servant of one member, whose id is self_. An operation gives serve its name, the reply handle
// and a lambda; the lambda checks and changes the shared state, queues notifications in the Outbox
// and returns the function that sends the reply. It refuses a request by throwing, so checks
// belong before the first state change.
class AudioCtrlI : public Conference::AudioCtrl, public RuleServant {
  public:
    // The base is initialised before s_, so the mutex has to be taken from the parameter and not
    // from the member.
    AudioCtrlI(const MeetingPtr& meeting, short self, const AudioStatePtr& state)
        : RuleServant(meeting, self, "AudioCtrl", std::begin(kAudioRules), std::end(kAudioRules),
                      state->mutex),
          s_(state)
    {
    }

// Spells the reply parameter of an operation: ZT_CB(askForMic) becomes const
// Conference::AMD_AudioCtrl_askForMicPtr& cb. The lambdas capture cb by value, because the reply
// may be sent after the method has returned.
#define ZT_CB(op) const Conference::AMD_AudioCtrl_##op##Ptr& cb

    void setDeviceStatus_async(ZT_CB(setDeviceStatus), bool hasDevice, const Ice::Current&) override
    {
        serve(
            this, "setDeviceStatus", cb,
            [this, cb, hasDevice](Outbox& out) {
                // Having a device leads to closed, not open; opening takes a separate request. The
                // same call also closes a microphone that was open.
                setStatus(out, "setDeviceStatus", self_,
                          hasDevice ? Conference::AS_CLOSED : Conference::AS_NOMIC);
                return done(cb);
            },
            hasDevice);
    }
    void askForMic_async(ZT_CB(askForMic), const Ice::Current&) override
    {
        serve(this, "askForMic", cb, [this, cb](Outbox& out) {
            // The setting is read on each request, so it is not fixed at login.
            const bool grant = meeting_->script()->getInt("Audio.AutoGrant", 0) != 0;
            setStatus(out, "askForMic", self_, grant ? Conference::AS_OPENED : Conference::AS_APPLYING);
            return done(cb);
        });
    }
    void openMicEx_async(ZT_CB(openMicEx), Ice::Short termID, const Ice::Current&) override
    {
        serve(
            this, "openMicEx", cb,
            [this, cb, termID](Outbox& out) {
                // Counts over the whole meeting, not just the caller; members who are still asking
                // do not count.
                const long open = std::count_if(s_->status.begin(), s_->status.end(), [](const auto& e) {
                    return e.second == Conference::AS_OPENED;
                });
                // Compared before the new microphone is added: with a limit of 8, seven open ones
                // let the eighth through, and eight open ones refuse the next. The throw comes
                // ahead of setStatus, so a refusal changes no state and queues no notification.
                if (open >= meeting_->script()->getInt("Audio.MaxOpenMics", 8))
                    throw Conference::NoResourceForMIC(1, "no microphone left");
                // The microphone is that of termID, which may be another member than the caller.
                // The update then names both: self_ as the one who acted and termID as the one
                // affected.
                setStatus(out, "openMicEx", termID, Conference::AS_OPENED);
                return done(cb);
            },
            termID);
    }
    void closeMicEx_async(ZT_CB(closeMicEx), Ice::Short termID, const Ice::Current&) override
    {
        serve(
            this, "closeMicEx", cb,
            [this, cb, termID](Outbox& out) {
                setStatus(out, "closeMicEx", termID, Conference::AS_CLOSED);
                return done(cb);
            },
            termID);
    }
    void closeAll_async(ZT_CB(closeAll), const Ice::Current&) override
    {
        serve(this, "closeAll", cb, [this, cb](Outbox& out) {
            // The entries are changed directly and not through setStatus, so members hear one
            // closeAll instead of an updateStatus for each microphone. Members without a device
            // keep that state: 1 open, 2 asking, 3 no device turns into 1 closed, 2 closed, 3 no
            // device.
            for (auto& entry : s_->status)
                if (entry.second == Conference::AS_OPENED || entry.second == Conference::AS_APPLYING)
                    entry.second = Conference::AS_CLOSED;
            // A local copy lets the queued lambda carry a plain value and not the servant.
            const short op = self_;
            notify<AudioCallbackPrx>(out, audience("closeAll", 0, 0), kAudioCallback,
                                     [op](const AudioCallbackPrx& p) { p->begin_closeAll(op); });
            return done(cb);
        });
    }
    void setVoiceEnergy_async(ZT_CB(setVoiceEnergy), Ice::Int energy, const Ice::Current&) override
    {
        // The energy is answered but not stored. The values members receive through
        // updateVoiceEnergy come from the script, by way of EnergyTicker.
        serve(
            this, "setVoiceEnergy", cb, [cb](Outbox&) { return done(cb); }, energy);
    }
    void pstnSwitchMicStatus_async(ZT_CB(pstnSwitchMicStatus), const Ice::Current&) override
    {
        serve(this, "pstnSwitchMicStatus", cb, [cb](Outbox&) { return done(cb); });
    }
    void startRecord_async(ZT_CB(startRecord), const Ice::Current&) override
    {
        serve(this, "startRecord", cb, [this, cb](Outbox&) {
            // Only a flag that isRecording reports; no member is notified.
            s_->recording = true;
            return done(cb);
        });
    }
    void isRecording_async(ZT_CB(isRecording), const Ice::Current&) override
    {
        serve(this, "isRecording", cb, [this, cb](Outbox&) {
            // Copied while the request is being served, so the reply function, which runs later,
            // does not touch the shared state again. The other getters do the same.
            const bool recording = s_->recording;
            return std::function<void()>([cb, recording] { cb->ice_response(recording); });
        });
    }
    void stopRecord_async(ZT_CB(stopRecord), const Ice::Current&) override
    {
        serve(this, "stopRecord", cb, [this, cb](Outbox&) {
            s_->recording = false;
            return done(cb);
        });
    }
    void playApplause_async(ZT_CB(playApplause), const Ice::Current&) override
    {
        serve(this, "playApplause", cb, [cb](Outbox&) { return done(cb); });
    }
    void getMusicList_async(ZT_CB(getMusicList), const Ice::Current&) override
    {
        serve(this, "getMusicList", cb, [this, cb](Outbox&) {
            const Conference::MusicList list = musicList();
            return std::function<void()>([cb, list] { cb->ice_response(list); });
        });
    }
    void getPlayBGMusic_async(ZT_CB(getPlayBGMusic), const Ice::Current&) override
    {
        serve(this, "getPlayBGMusic", cb, [this, cb](Outbox&) {
            const std::string name = s_->playing;
            return std::function<void()>([cb, name] { cb->ice_response(name); });
        });
    }
    void startBGMusic_async(ZT_CB(startBGMusic), const std::string& musicName, Ice::Int volume,
                            const Ice::Current&) override
    {
        serve(
            this, "startBGMusic", cb,
            [this, cb, musicName, volume](Outbox& out) {
                const Conference::MusicList list = musicList();
                // The name must match an entry exactly: with "a,b" the name "b" plays and "B" is
                // refused. A refusal leaves the music that is playing, and its volume, untouched.
                if (std::find(list.begin(), list.end(), musicName) == list.end())
                    throw Conference::PlayBackGroundMusicFail(2, "no such music");
                s_->playing = musicName;
                s_->volume = volume;
                // Members learn who acted and that music started. The name and the volume are not
                // part of the call; getPlayBGMusic and getPlayBGMusicVolumn return them.
                music(out, "startBGMusic", true);
                return done(cb);
            },
            musicName, volume);
    }
    void stopPlayBGMusic_async(ZT_CB(stopPlayBGMusic), const Ice::Current&) override
    {
        serve(this, "stopPlayBGMusic", cb, [this, cb](Outbox& out) {
            // The volume is kept, so it can still be queried after the music has stopped.
            s_->playing.clear();
            music(out, "stopPlayBGMusic", false);
            return done(cb);
        });
    }
    void setPlayBGMusicVolumn_async(ZT_CB(setPlayBGMusicVolumn), Ice::Int volume,
                                    const Ice::Current&) override
    {
        serve(
            this, "setPlayBGMusicVolumn", cb,
            [this, cb, volume](Outbox&) {
                s_->volume = volume;
                return done(cb);
            },
            volume);
    }
    void getPlayBGMusicVolumn_async(ZT_CB(getPlayBGMusicVolumn), const Ice::Current&) override
    {
        serve(this, "getPlayBGMusicVolumn", cb, [this, cb](Outbox&) {
            const int volume = s_->volume;
            return std::function<void()>([cb, volume] { cb->ice_response(volume); });
        });
    }
    void voiceHowling_async(ZT_CB(voiceHowling), bool howling, const Ice::Current&) override
    {
        serve(
            this, "voiceHowling", cb,
            [this, cb, howling](Outbox& out) {
                // Only a report of true has an effect; false is just answered and does not reopen
                // the microphone. The state change is queued ahead of the howling notice.
                if (howling) {
                    setStatus(out, "voiceHowling", self_, Conference::AS_CLOSED);
                    const short t = self_;
                    notify<AudioCallbackPrx>(
                        out, audience("voiceHowling", 0, 0), kAudioCallback,
                        [t](const AudioCallbackPrx& p) { p->begin_notifyVoiceHowling(t, true); });
                }
                return done(cb);
            },
            howling);
    }
    void voiceNoise_async(ZT_CB(voiceNoise), bool noise, const Ice::Current&) override
    {
        serve(
            this, "voiceNoise", cb,
            [this, cb, noise](Outbox& out) {
                // Handled like howling: true closes the caller's microphone and then sends the
                // notice, false changes nothing.
                if (noise) {
                    setStatus(out, "voiceNoise", self_, Conference::AS_CLOSED);
                    const short t = self_;
                    notify<AudioCallbackPrx>(
                        out, audience("voiceNoise", 0, 0), kAudioCallback,
                        [t](const AudioCallbackPrx& p) { p->begin_notifyVoiceNoise(t, true); });
                }
                return done(cb);
            },
            noise);
    }
    void remoteAudioSet_async(ZT_CB(remoteAudioSet), Ice::Short termID, const Conference::remoteAudio& rAudio,
                              const Ice::Current&) override
    {
        serve(
            this, "remoteAudioSet", cb,
            [this, cb, termID, rAudio](Outbox&) {
                // Looked up before the reply function is built, so a missing member is refused by
                // the exception and no call goes out.
                const AudioCallbackPrx target = targetOf("remoteAudioSet", termID);
                const short from = self_;
                // The reply is the target's own answer, so it is sent from its completion.
                return std::function<void()>([cb, target, from, rAudio] {
                    typedef Relay<Conference::AMD_AudioCtrl_remoteAudioSetPtr> R;
                    // The Ice callback object holds this handle, which keeps the relay, and with
                    // it the pending reply, alive until the target answers or the call fails.
                    // Exactly one of done and failed then completes the request.
                    IceUtil::Handle<R> relay = new R(cb);
                    // Sent asynchronously, so no thread waits for the target. The target is told
                    // who asked.
                    target->begin_remoteAudioSetNotify(
                        from, rAudio,
                        Conference::newCallback_AudioCallback_remoteAudioSetNotify(relay, &R::done,
                                                                                   &R::failed));
                });
            },
            termID, rAudio.inputDevice, rAudio.outputDevice, rAudio.outputDType, rAudio.volume);
    }
    void getRemoteAudioInf_async(ZT_CB(getRemoteAudioInf), Ice::Short termID, const Ice::Current&) override
    {
        serve(
            this, "getRemoteAudioInf", cb,
            [this, cb, termID](Outbox&) {
                const AudioCallbackPrx target = targetOf("getRemoteAudioInf", termID);
                return std::function<void()>([cb, target, termID] {
                    typedef Relay<Conference::AMD_AudioCtrl_getRemoteAudioInfPtr> R;
                    IceUtil::Handle<R> relay = new R(cb);
                    // Takes the same path as remoteAudioSet, but the answer carries data, so
                    // doneWith passes it on. The id sent along is the target's, not the asker's.
                    target->begin_getRemoteAudioInfNotify(
                        termID, Conference::newCallback_AudioCallback_getRemoteAudioInfNotify(
                                    relay, &R::doneWith, &R::failed));
                });
            },
            termID);
    }

#undef ZT_CB

  private:
    Conference::MusicList musicList() const
    {
        return splitList(meeting_->script()->get("Audio.MusicList"));
    }

    // Stores a member's state (under the lock) and tells the rule's audience.
    void setStatus(Outbox& out, const char* op, short termID, Conference::ASTATUS status)
    {
        // Stored before the audience is told, so a login answer built afterwards agrees with the
        // update. The parameter op selects the row of kAudioRules that decides who hears of it.
        s_->status[termID] = status;
        const short oper = self_;
        notify<AudioCallbackPrx>(out, audience(op, 0, 0), kAudioCallback,
                                 [oper, termID, status](const AudioCallbackPrx& p) {
                                     p->begin_updateStatus(oper, termID, status);
                                 });
    }

    // Broadcasts the start or stop of the music; the caller updates s_->playing itself beforehand.
    void music(Outbox& out, const char* op, bool play)
    {
        const short oper = self_;
        notify<AudioCallbackPrx>(
            out, audience(op, 0, 0), kAudioCallback,
            [oper, play](const AudioCallbackPrx& p) { p->begin_playBackgroundMusic(oper, play); });
    }

    // The target member's call-back; a member without one is no target.
    AudioCallbackPrx targetOf(const char* op, short termID) const
    {
        const std::vector<short> to = audience(op, 0, termID);
        // An empty audience and a member without a call-back both end in a null proxy, so a single
        // check below covers the two cases.
        const Ice::ObjectPrx base =
            to.empty() ? Ice::ObjectPrx() : meeting_->callback(termID, kAudioCallback);
        if (!base)
            throw Common::ConferenceError(404, "no such member");
        // uncheckedCast makes no remote call, whereas checkedCast would wait for the target. The
        // timeout makes a silent target end in Relay::failed, which answers with 503; by default
        // that takes 5 seconds.
        return AudioCallbackPrx::uncheckedCast(
            base->ice_invocationTimeout(meeting_->script()->getInt("Callback.TimeoutMs", 5000)));
    }

    AudioStatePtr s_;
};

// Sends the scripted energies to every member while Audio.Energies is set.
class EnergyTicker : public IceUtil::TimerTask {
  public:
    explicit EnergyTicker(const MeetingPtr& meeting) : meeting_(meeting) {}
    void runTimerTask() override
    {
        // Built anew on every tick, so the setting can be changed or cleared while the timer runs.
        // "1:5,2:0" gives 5 for terminal 1 and 0 for terminal 2; when an id is repeated, the last
        // pair counts.
        Conference::TerminalEnergy energies;
        for (const std::string& pair : splitList(meeting_->script()->get("Audio.Energies"))) {
            const auto colon = pair.find(':');
            // Without a colon there is no id to split off, so the entry is skipped and the rest
            // still count.
            if (colon == std::string::npos)
                continue;
            try {
                energies[static_cast<short>(std::stoi(pair.substr(0, colon)))] =
                    std::stoi(pair.substr(colon + 1));
            } catch (const std::exception&) {
                // A malformed pair is left out.
            }
        }
        // With no usable pair the tick sends nothing, but the timer keeps running.
        if (energies.empty())
            return;
        for (short t : meeting_->termIDs()) {
            const Ice::ObjectPrx base = meeting_->callback(t, kAudioCallback);
            if (!base)
                continue;
            // The try stands inside the loop, so a call that cannot be started for one member does
            // not keep the others from getting theirs. The results of the calls are not collected.
            try {
                AudioCallbackPrx::uncheckedCast(base)->begin_updateVoiceEnergy(energies);
            } catch (const Ice::Exception&) {
            }
        }
    }

  private:
    MeetingPtr meeting_;
};

// Gives a member that has just logged in its audio stream on the relay.
class StreamAllocation : public IceUtil::TimerTask {
  public:
    StreamAllocation(const MeetingPtr& meeting, short termID) : meeting_(meeting), termID_(termID) {}
    void runTimerTask() override
    {
        // Looked up when the timer fires and not when the task is created, so the task sees the
        // member's call-backs as they are after the delay. Without this one there is nothing to
        // do.
        const Ice::ObjectPrx ferrylink = meeting_->callback(termID_, "MS.Ferrylink");
        if (!ferrylink)
            return;
        MS::AudioStreamParam param{};
        // The setting is the number of the codec in the MS::AudioCodecType enumeration, not its
        // name.
        param.codecType =
            static_cast<MS::AudioCodecType>(meeting_->script()->getInt("Audio.AllocStream.Codec", 0));
        param.transType = MS::TransMode0;
        param.ioMode = MS::IOSendRecv;
        param.value = 0;
        param.flag = false;
        try {
            MS::FerrylinkPrx::uncheckedCast(ferrylink)->begin_AudioAllocRaw(param);
            // Recorded once the call has been started without an exception. The line shows that
            // the stream was offered, not that the member accepted it.
            meeting_->script()->record(requestLine("AudioCtrl.allocStream", termID_));
        } catch (const Ice::Exception&) {
        }
    }

  private:
    MeetingPtr meeting_;
    short termID_;
};

} // namespace

// Connects the audio side to a meeting. One AudioState is created here and captured by all the
// lambdas below, which is how the servants, the timer and the hooks come to work on the same data.
void addAudioInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    AudioStatePtr state = std::make_shared<AudioState>();
    // Read once, so a later change of the setting does not alter the running timer. Zero or a
    // negative value falls back to 500, while 200 is used as it is.
    const int periodMs = meeting.script()->getInt("Audio.EnergyPeriodMs", 500);
    state->timer->scheduleRepeated(new EnergyTicker(m),
                                   IceUtil::Time::milliSeconds(periodMs > 0 ? periodMs : 500));
    // The four lambdas build a member's servant, complete its login answer, remove one member, and
    // reset the audio state of the whole meeting.
    meeting.addInterface(
        "AudioCtrl", [m, state](short termID) { return new AudioCtrlI(m, termID, state); },
        [m, state](Conference::LoginResponse& rsp, short termID) {
            {
                // Whoever logs in sees the others' microphones as they are, not as they
                // were when they entered.
                std::lock_guard<std::mutex> lock(state->mutex);
                // Set before the loop, so the newcomer's own entry in the answer is right as well.
                // If terminal 1 is open and terminal 2 logs in, the answer shows 1 as open and 2
                // without a device, until 2 sends setDeviceStatus.
                state->status[termID] = Conference::AS_NOMIC;
                for (Conference::Member& member : rsp.members) {
                    // A member with no stored state keeps the value the answer already had.
                    auto it = state->status.find(member.termID);
                    if (it != state->status.end())
                        member.audioStatus = it->second;
                }
            }
            // Runs after the lock is released. The login answer is still being filled at this
            // point, so the allocation is put off by time alone; the delay has to be long enough
            // for the answer to leave first.
            if (m->script()->getInt("Audio.AllocStream", 0) != 0)
                state->timer->schedule(
                    new StreamAllocation(m, termID),
                    IceUtil::Time::milliSeconds(m->script()->getInt("Audio.AllocStream.DelayMs", 100)));
        },
        [state](short termID) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Frees the member's place under Audio.MaxOpenMics if its microphone was open.
            state->status.erase(termID);
        },
        [state] {
            // All fields are reset under one lock, so no request sees a mix of old and new state.
            // The timer is not cancelled here.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->status.clear();
            state->recording = false;
            state->playing.clear();
            state->volume = 0;
        });
}

} // namespace peers
