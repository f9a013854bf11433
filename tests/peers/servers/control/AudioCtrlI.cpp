#include "AudioCtrlI.h"
#include "Servants.h"

#include <ice/MS/MS.h>

#include <IceUtil/Timer.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>

namespace peers {

namespace {

// Everyone's audio state, and the call-backs to reach them.
class AudioRoom : public IceUtil::TimerTask {
  public:
    struct Seat {
        Conference::AudioCallbackPrx callback;
        Ice::ObjectPrx ferrylink;
        Conference::ASTATUS status = Conference::AS_NOMIC;
    };

    void seat(short termID, const Conference::LoginRequest& request)
    {
        Seat seat;
        auto it = request.servants.find("AudioCallback");
        if (it != request.servants.end() && it->second)
            seat.callback = Conference::AudioCallbackPrx::uncheckedCast(it->second);
        it = request.servants.find("MS.Ferrylink");
        if (it != request.servants.end() && it->second)
            seat.ferrylink = it->second;
        std::lock_guard<std::mutex> lock(mutex_);
        seats_[termID] = seat;
    }

    Conference::AudioCallbackPrx callbackOf(short termID)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = seats_.find(termID);
        return it == seats_.end() ? Conference::AudioCallbackPrx() : it->second.callback;
    }

    Ice::ObjectPrx ferrylinkOf(short termID)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = seats_.find(termID);
        return it == seats_.end() ? Ice::ObjectPrx() : it->second.ferrylink;
    }

    int openCount()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int open = 0;
        for (const auto& entry : seats_)
            open += entry.second.status == Conference::AS_OPENED;
        return open;
    }

    // Stores the state and tells every terminal.
    void setStatus(short operID, short termID, Conference::ASTATUS status)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seats_[termID].status = status;
        }
        forEach(
            [=](const Conference::AudioCallbackPrx& cb) { cb->begin_updateStatus(operID, termID, status); });
    }

    // Closes every open or asking microphone without telling each change.
    void closeAll()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& entry : seats_)
            if (entry.second.status == Conference::AS_OPENED ||
                entry.second.status == Conference::AS_APPLYING)
                entry.second.status = Conference::AS_CLOSED;
    }

    // Calls every seated terminal's call-back; answers are not waited for.
    template <class F> void forEach(F call)
    {
        std::vector<Conference::AudioCallbackPrx> callbacks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const auto& entry : seats_)
                if (entry.second.callback)
                    callbacks.push_back(entry.second.callback);
        }
        for (const auto& cb : callbacks) {
            try {
                call(cb);
            } catch (const Ice::Exception&) {
                // A terminal that went away misses the news, as on a real server.
            }
        }
    }

    // Sends the scripted energies while Audio.Energies is set.
    void startEnergies(const ScriptStatePtr& script)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (timer_)
            return;
        script_ = script;
        timer_ = new IceUtil::Timer();
        const int periodMs = script->getInt("Audio.EnergyPeriodMs", 500);
        timer_->scheduleRepeated(this, IceUtil::Time::milliSeconds(periodMs > 0 ? periodMs : 500));
    }

    void runTimerTask() override
    {
        ScriptStatePtr script;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            script = script_;
        }
        Conference::TerminalEnergy energies;
        for (const std::string& pair : splitList(script->get("Audio.Energies"))) {
            const auto colon = pair.find(':');
            if (colon == std::string::npos)
                continue;
            try {
                energies[static_cast<short>(std::stoi(pair.substr(0, colon)))] =
                    std::stoi(pair.substr(colon + 1));
            } catch (const std::exception&) {
            }
        }
        if (!energies.empty())
            forEach([&](const Conference::AudioCallbackPrx& cb) { cb->begin_updateVoiceEnergy(energies); });
    }

  private:
    std::mutex mutex_;
    std::map<short, Seat> seats_;
    IceUtil::TimerPtr timer_;
    ScriptStatePtr script_;
};
typedef IceUtil::Handle<AudioRoom> AudioRoomPtr;

AudioRoomPtr room()
{
    static AudioRoomPtr theRoom = new AudioRoom();
    return theRoom;
}

// Hands a relayed call's outcome back to the terminal that asked.
template <class Amd> class Relay : public IceUtil::Shared {
  public:
    explicit Relay(const Amd& cb) : cb_(cb) {}
    void done() { cb_->ice_response(); }
    void doneWith(const Conference::remoteAudioInf& info) { cb_->ice_response(info); }
    void failed(const Ice::Exception& ex)
    {
        if (auto* refusal = dynamic_cast<const Common::ConferenceError*>(&ex))
            cb_->ice_exception(*refusal);
        else
            cb_->ice_exception(Common::ConferenceError(503, "the terminal did not answer"));
    }

  private:
    Amd cb_;
};

class AudioCtrlI : public Conference::AudioCtrl {
  public:
    AudioCtrlI(const ScriptStatePtr& script, short termID) : script_(script), termID_(termID) {}

#define ZT_CB(op) const Conference::AMD_AudioCtrl_##op##Ptr& cb
#define ZT_ANSWER(op, action, ...)                                                                           \
    script_->record(requestLine(#op, ##__VA_ARGS__));                                                        \
    script_->answer("Audio." #op, cb, action)

    void setDeviceStatus_async(ZT_CB(setDeviceStatus), bool hasDevice, const Ice::Current&) override
    {
        ZT_ANSWER(setDeviceStatus, ([this, cb, hasDevice] {
                      cb->ice_response();
                      room()->setStatus(termID_, termID_,
                                        hasDevice ? Conference::AS_CLOSED : Conference::AS_NOMIC);
                  }),
                  hasDevice);
    }
    void askForMic_async(ZT_CB(askForMic), const Ice::Current&) override
    {
        ZT_ANSWER(askForMic, ([this, cb] {
                      cb->ice_response();
                      const bool grant = script_->getInt("Audio.AutoGrant", 0) != 0;
                      room()->setStatus(termID_, termID_,
                                        grant ? Conference::AS_OPENED : Conference::AS_APPLYING);
                  }));
    }
    void openMicEx_async(ZT_CB(openMicEx), Ice::Short termID, const Ice::Current&) override
    {
        ZT_ANSWER(openMicEx, ([this, cb, termID] {
                      if (room()->openCount() >= script_->getInt("Audio.MaxOpenMics", 8)) {
                          cb->ice_exception(Conference::NoResourceForMIC(1, "no microphone left"));
                          return;
                      }
                      cb->ice_response();
                      room()->setStatus(termID_, termID, Conference::AS_OPENED);
                  }),
                  termID);
    }
    void closeMicEx_async(ZT_CB(closeMicEx), Ice::Short termID, const Ice::Current&) override
    {
        ZT_ANSWER(closeMicEx, ([this, cb, termID] {
                      cb->ice_response();
                      room()->setStatus(termID_, termID, Conference::AS_CLOSED);
                  }),
                  termID);
    }
    void closeAll_async(ZT_CB(closeAll), const Ice::Current&) override
    {
        ZT_ANSWER(closeAll, ([this, cb] {
                      cb->ice_response();
                      room()->closeAll();
                      const short operID = termID_;
                      room()->forEach(
                          [operID](const Conference::AudioCallbackPrx& c) { c->begin_closeAll(operID); });
                  }));
    }
    void setVoiceEnergy_async(ZT_CB(setVoiceEnergy), Ice::Int energy, const Ice::Current&) override
    {
        ZT_ANSWER(
            setVoiceEnergy, [cb] { cb->ice_response(); }, energy);
    }
    void pstnSwitchMicStatus_async(ZT_CB(pstnSwitchMicStatus), const Ice::Current&) override
    {
        ZT_ANSWER(pstnSwitchMicStatus, [cb] { cb->ice_response(); });
    }
    void startRecord_async(ZT_CB(startRecord), const Ice::Current&) override
    {
        ZT_ANSWER(startRecord, ([this, cb] {
                      recording_ = true;
                      cb->ice_response();
                  }));
    }
    void isRecording_async(ZT_CB(isRecording), const Ice::Current&) override
    {
        ZT_ANSWER(isRecording, ([this, cb] { cb->ice_response(recording_.load()); }));
    }
    void stopRecord_async(ZT_CB(stopRecord), const Ice::Current&) override
    {
        ZT_ANSWER(stopRecord, ([this, cb] {
                      recording_ = false;
                      cb->ice_response();
                  }));
    }
    void playApplause_async(ZT_CB(playApplause), const Ice::Current&) override
    {
        ZT_ANSWER(playApplause, [cb] { cb->ice_response(); });
    }
    void getMusicList_async(ZT_CB(getMusicList), const Ice::Current&) override
    {
        ZT_ANSWER(getMusicList, ([this, cb] { cb->ice_response(musicList()); }));
    }
    void getPlayBGMusic_async(ZT_CB(getPlayBGMusic), const Ice::Current&) override
    {
        ZT_ANSWER(getPlayBGMusic, ([this, cb] { cb->ice_response(script_->get("Audio.Playing")); }));
    }
    void startBGMusic_async(ZT_CB(startBGMusic), const std::string& musicName, Ice::Int volume,
                            const Ice::Current&) override
    {
        ZT_ANSWER(
            startBGMusic, ([this, cb, musicName, volume] {
                const Conference::MusicList list = musicList();
                if (std::find(list.begin(), list.end(), musicName) == list.end()) {
                    cb->ice_exception(Conference::PlayBackGroundMusicFail(2, "no such music"));
                    return;
                }
                script_->configure({{"Audio.Playing", musicName}, {"Audio.Volume", std::to_string(volume)}});
                cb->ice_response();
                const short operID = termID_;
                room()->forEach([operID](const Conference::AudioCallbackPrx& c) {
                    c->begin_playBackgroundMusic(operID, true);
                });
            }),
            musicName, volume);
    }
    void stopPlayBGMusic_async(ZT_CB(stopPlayBGMusic), const Ice::Current&) override
    {
        ZT_ANSWER(stopPlayBGMusic, ([this, cb] {
                      script_->configure({{"Audio.Playing", ""}});
                      cb->ice_response();
                      const short operID = termID_;
                      room()->forEach([operID](const Conference::AudioCallbackPrx& c) {
                          c->begin_playBackgroundMusic(operID, false);
                      });
                  }));
    }
    void setPlayBGMusicVolumn_async(ZT_CB(setPlayBGMusicVolumn), Ice::Int volume,
                                    const Ice::Current&) override
    {
        ZT_ANSWER(setPlayBGMusicVolumn, ([this, cb, volume] {
                      script_->configure({{"Audio.Volume", std::to_string(volume)}});
                      cb->ice_response();
                  }),
                  volume);
    }
    void getPlayBGMusicVolumn_async(ZT_CB(getPlayBGMusicVolumn), const Ice::Current&) override
    {
        ZT_ANSWER(getPlayBGMusicVolumn,
                  ([this, cb] { cb->ice_response(script_->getInt("Audio.Volume", 0)); }));
    }
    void voiceHowling_async(ZT_CB(voiceHowling), bool howling, const Ice::Current&) override
    {
        ZT_ANSWER(voiceHowling, ([this, cb, howling] {
                      cb->ice_response();
                      if (!howling)
                          return;
                      room()->setStatus(termID_, termID_, Conference::AS_CLOSED);
                      const short termID = termID_;
                      room()->forEach([termID](const Conference::AudioCallbackPrx& c) {
                          c->begin_notifyVoiceHowling(termID, true);
                      });
                  }),
                  howling);
    }
    void voiceNoise_async(ZT_CB(voiceNoise), bool noise, const Ice::Current&) override
    {
        ZT_ANSWER(voiceNoise, ([this, cb, noise] {
                      cb->ice_response();
                      if (!noise)
                          return;
                      room()->setStatus(termID_, termID_, Conference::AS_CLOSED);
                      const short termID = termID_;
                      room()->forEach([termID](const Conference::AudioCallbackPrx& c) {
                          c->begin_notifyVoiceNoise(termID, true);
                      });
                  }),
                  noise);
    }
    void remoteAudioSet_async(ZT_CB(remoteAudioSet), Ice::Short termID, const Conference::remoteAudio& rAudio,
                              const Ice::Current&) override
    {
        ZT_ANSWER(
            remoteAudioSet, ([this, cb, termID, rAudio] {
                Conference::AudioCallbackPrx target = targetOf(termID);
                if (!target) {
                    cb->ice_exception(Common::ConferenceError(404, "no such terminal"));
                    return;
                }
                typedef Relay<Conference::AMD_AudioCtrl_remoteAudioSetPtr> R;
                IceUtil::Handle<R> relay = new R(cb);
                target->begin_remoteAudioSetNotify(
                    termID_, rAudio,
                    Conference::newCallback_AudioCallback_remoteAudioSetNotify(relay, &R::done, &R::failed));
            }),
            termID, rAudio.inputDevice, rAudio.outputDevice, rAudio.outputDType, rAudio.volume);
    }
    void getRemoteAudioInf_async(ZT_CB(getRemoteAudioInf), Ice::Short termID, const Ice::Current&) override
    {
        ZT_ANSWER(getRemoteAudioInf, ([this, cb, termID] {
                      Conference::AudioCallbackPrx target = targetOf(termID);
                      if (!target) {
                          cb->ice_exception(Common::ConferenceError(404, "no such terminal"));
                          return;
                      }
                      typedef Relay<Conference::AMD_AudioCtrl_getRemoteAudioInfPtr> R;
                      IceUtil::Handle<R> relay = new R(cb);
                      target->begin_getRemoteAudioInfNotify(
                          termID, Conference::newCallback_AudioCallback_getRemoteAudioInfNotify(
                                      relay, &R::doneWith, &R::failed));
                  }),
                  termID);
    }

#undef ZT_ANSWER
#undef ZT_CB

  private:
    Conference::MusicList musicList() const
    {
        return splitList(script_->get("Audio.MusicList"));
    }

    Conference::AudioCallbackPrx targetOf(short termID) const
    {
        Conference::AudioCallbackPrx target = room()->callbackOf(termID);
        if (!target)
            return target;
        return Conference::AudioCallbackPrx::uncheckedCast(
            target->ice_invocationTimeout(script_->getInt("Callback.TimeoutMs", 5000)));
    }

    ScriptStatePtr script_;
    short termID_;
    std::atomic<bool> recording_{false};
};

} // namespace

std::function<void()> addAudioSession(const ScriptStatePtr& script, const Ice::ObjectAdapterPtr& adapter,
                                      short termID, const Conference::LoginRequest& request,
                                      Conference::ModuleDict& sessions)
{
    static std::atomic<int> sessionCount{0};
    Ice::Identity id;
    id.category = "audio" + std::to_string(++sessionCount);
    id.name = "AudioCtrl";
    adapter->add(new AudioCtrlI(script, termID), id);
    sessions["AudioCtrl"] = adapter->createDirectProxy(id);
    room()->seat(termID, request);
    room()->startEnergies(script);

    const Ice::ObjectPrx ferrylink = room()->ferrylinkOf(termID);
    if (script->getInt("Audio.AllocStream", 0) == 0 || !ferrylink)
        return [] {};
    return [script, ferrylink, termID] {
        MS::AudioStreamParam param;
        param.codecType = static_cast<MS::AudioCodecType>(script->getInt("Audio.AllocStream.Codec", 0));
        param.transType = MS::TransMode0;
        param.ioMode = MS::IOSendRecv;
        param.value = 0;
        param.flag = false;
        MS::FerrylinkPrx::uncheckedCast(ferrylink)->begin_AudioAllocRaw(param);
        script->record(requestLine("allocAudio", static_cast<int>(termID)));
    };
}

} // namespace peers
