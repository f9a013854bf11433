// Media file sharing as the control server keeps it: one playback per meeting and the
// members that want its film. The sharer hears whether its film is wanted; the relay
// carries the film only from the sharer, and only to members that want it.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/Media.h>

#include <set>

namespace peers {

namespace {

const Rule kMediaRules[] = {
    {"getMediaInfo", kAnyone, Audience::None, ""},
    {"startPlayMedia", kAnyone, Audience::All, ""},
    {"stopPlayMedia", kSharer | kHost, Audience::All, "only the sharer or a host stops a playback"},
    {"pausePlayMedia", kSharer | kHost, Audience::All, "only the sharer or a host pauses a playback"},
    // Whether the film is wanted goes to the sharer alone.
    {"subscribeMedia", kAnyone, Audience::Sharer, ""},
};

// The playback and the wishes to see it are kept apart: stopping resets info but leaves
// subscribers, so a member that subscribed once also receives the next playback.
struct MediaState {
    std::mutex mutex;
    Conference::MediaInfo info{0, Conference::MEDIA_IDLE, ""};
    std::set<short> subscribers;

    bool playing() const { return info.state != Conference::MEDIA_IDLE; }
    // The sharer's own subscription does not count, as it has no use for its own film. With sharer
    // 3, subscribers {3} gives false and {3, 5} gives true.
    bool wanted() const
    {
        for (short t : subscribers)
            if (t != info.operID)
                return true;
        return false;
    }
};
typedef std::shared_ptr<MediaState> MediaStatePtr;

const char* const kMediaCallback = "MediaCallback";
using Conference::MediaCallbackPrx;

class MediaCtrlI : public Conference::MediaCtrl, public RuleServant {
  public:
    MediaCtrlI(const MeetingPtr& meeting, short self, const MediaStatePtr& state)
        : RuleServant(meeting, self, "MediaCtrl", std::begin(kMediaRules), std::end(kMediaRules),
                      state->mutex),
          s_(state)
    {
    }

#define ZT_CB(op) const Conference::AMD_MediaCtrl_##op##Ptr& cb

    void getMediaInfo_async(ZT_CB(getMediaInfo), const Ice::Current&) override
    {
        serve(this, "getMediaInfo", cb, [this, cb](Outbox&) {
            const Conference::MediaInfo info = s_->info;
            return std::function<void()>([cb, info] { cb->ice_response(info); });
        });
    }
    void startPlayMedia_async(ZT_CB(startPlayMedia), const std::string& name, const Ice::Current&) override
    {
        serve(
            this, "startPlayMedia", cb,
            [this, cb, name](Outbox& out) {
                // Only one playback runs at a time, and a paused one still counts as running,
                // since playing() is true for every state but idle.
                if (s_->playing())
                    throw Conference::SameTimeStartMediaError(409, "a playback runs already");
                // Set before the calls below, because streams, wanted and wantedChanged all read
                // the sharer from info.
                s_->info = Conference::MediaInfo{self_, Conference::MEDIA_PLAYING, name};
                const Conference::MediaInfo info = s_->info;
                notify<MediaCallbackPrx>(
                    out, audience("startPlayMedia", 0, 0), kMediaCallback,
                    [info](const MediaCallbackPrx& p) { p->begin_notifyStartPlayMedia(info); });
                streams(out, true);
                // Members may have subscribed while nothing was playing. The new sharer has heard
                // nothing of that, so it is told here; if nobody wants the film, no notice is
                // sent.
                if (s_->wanted())
                    wantedChanged(out, true);
                return done(cb);
            },
            name);
    }
    void stopPlayMedia_async(ZT_CB(stopPlayMedia), const Ice::Current&) override
    {
        serve(this, "stopPlayMedia", cb, [this, cb](Outbox& out) {
            if (!s_->playing())
                throw conflict("no playback runs");
            // The streams and the notice are left to stop, which the login hook below also uses
            // when a sharer comes back.
            stop(out, self_);
            return done(cb);
        });
    }
    void pausePlayMedia_async(ZT_CB(pausePlayMedia), bool pause, const Ice::Current&) override
    {
        serve(
            this, "pausePlayMedia", cb,
            [this, cb, pause](Outbox& out) {
                s_->info.state = pause ? Conference::MEDIA_PAUSED : Conference::MEDIA_PLAYING;
                const short op = self_;
                notify<MediaCallbackPrx>(
                    out, audience("pausePlayMedia", 0, 0), kMediaCallback,
                    [op, pause](const MediaCallbackPrx& p) { p->begin_notifyPausePlayMedia(op, pause); });
                return done(cb);
            },
            pause);
    }
    void subscribeMedia_async(ZT_CB(subscribeMedia), bool sub, const Ice::Current&) override
    {
        serve(
            this, "subscribeMedia", cb,
            [this, cb, sub](Outbox& out) {
                // Remembered so that the sharer hears only of a change. When 5 subscribes as the
                // first member, wanted goes from false to true and a notice is sent; when 6
                // follows, it stays true and none is.
                const bool before = s_->wanted();
                if (sub)
                    s_->subscribers.insert(self_);
                else
                    s_->subscribers.erase(self_);
                // While nothing plays, only the subscriber set changes, and startPlayMedia opens
                // the streams later. During a playback the receiving stream is opened or closed at
                // once, except for the sharer, which does not receive its own film.
                if (s_->playing() && self_ != s_->info.operID) {
                    MeetingPtr meeting = meeting_;
                    const short self = self_, sharer = s_->info.operID;
                    // The work is queued, not done here, because openStream and closeStream make
                    // remote calls. It captures values instead of reading s_ later, when the
                    // playback may have changed.
                    out.add([meeting, self, sharer, sub] {
                        if (sub)
                            meeting->openStream(self, MS::ContentFilm, sharer, MS::IORecv);
                        else
                            meeting->closeStream(self, MS::ContentFilm, sharer, MS::IORecv);
                    });
                }
                if (s_->playing() && before != s_->wanted())
                    wantedChanged(out, s_->wanted());
                return done(cb);
            },
            sub);
    }

#undef ZT_CB

    // Ends the playback (under the lock): everybody hears who ended it.
    void stop(Outbox& out, short op)
    {
        // Has to come before info is cleared: streams takes the sharer's ID from it, and
        // afterwards would close streams for source 0.
        streams(out, false);
        s_->info = Conference::MediaInfo{0, Conference::MEDIA_IDLE, ""};
        notify<MediaCallbackPrx>(out, audience("stopPlayMedia", 0, 0), kMediaCallback,
                                 [op](const MediaCallbackPrx& p) { p->begin_notifyStopPlayMedia(op); });
    }

  private:
    // Gives the caller the kSharer fact that the stop and pause rules ask for. While nothing plays
    // nobody has it, so a member that is not a host is then refused by the rule.
    unsigned callerFacts() const override
    {
        return s_->playing() && s_->info.operID == self_ ? unsigned(kSharer) : 0u;
    }

    // Uses the subscribeMedia rule, whose audience is the sharer, whoever caused the change. info
    // must therefore still name the sharer when this is called.
    void wantedChanged(Outbox& out, bool wanted)
    {
        notify<MediaCallbackPrx>(
            out, audience("subscribeMedia", s_->info.operID, 0), kMediaCallback,
            [wanted](const MediaCallbackPrx& p) { p->begin_notifySubscribeMedia(wanted); });
    }

    // The sharer's film stream and the receiving stream of every member that wants it.
    void streams(Outbox& out, bool open) const
    {
        MeetingPtr meeting = meeting_;
        const short sharer = s_->info.operID;
        std::set<short> receivers = s_->subscribers;
        receivers.erase(sharer);
        out.add([meeting, sharer, receivers, open] {
            if (open)
                meeting->openStream(sharer, MS::ContentFilm, sharer, MS::IOSend);
            for (short t : receivers) {
                if (open)
                    meeting->openStream(t, MS::ContentFilm, sharer, MS::IORecv);
                else
                    meeting->closeStream(t, MS::ContentFilm, sharer, MS::IORecv);
            }
            if (!open)
                meeting->closeStream(sharer, MS::ContentFilm, sharer, MS::IOSend);
        });
    }

    MediaStatePtr s_;
};

} // namespace

void addMediaInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    // One state for the whole meeting: the factory hands the same pointer to each member's
    // servant, and both hooks below work on it too.
    MediaStatePtr state = std::make_shared<MediaState>();
    meeting.addInterface(
        "MediaCtrl", [m, state](short termID) { return new MediaCtrlI(m, termID, state); },
        Meeting::LoginFill(),
        [m, state](short termID) {
            // A sharer that logs in again has lost its playback; its subscription too.
            Outbox out;
            SendOrder::Turn turn = 0;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->subscribers.erase(termID);
                if (state->playing() && state->info.operID == termID) {
                    // A servant made only to reach stop and its notices; it is not added to an
                    // adapter, and the handle frees it at the end of the block. stop takes no lock
                    // itself, so calling it with the mutex held is right.
                    IceUtil::Handle<MediaCtrlI> servant = new MediaCtrlI(m, termID, state);
                    servant->stop(out, termID);
                }
                // The turn is taken while the state is still locked, so that notices leave in the
                // order in which the state changed. The sending waits until the lock is released,
                // as it involves calls to clients.
                turn = m->sendOrder().take();
            }
            m->sendOrder().send(turn, [&out] { out.flush(); });
        },
        [state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->info = Conference::MediaInfo{0, Conference::MEDIA_IDLE, ""};
            state->subscribers.clear();
        });
}

} // namespace peers
