// Screen sharing as the control server keeps it: one share per meeting, its remote
// control and its marks. The rule table says who may make each request and who hears
// of it; requests that only concern the sharer go to the sharer alone.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/ScreenShare.h>

namespace peers {

namespace {

using Conference::SSST_MARKING;
using Conference::SSST_PAUSECTRL;
using Conference::SSST_SHARING;

// Each name is repeated as a plain string in the request's serve() call and, where members are
// notified, in its audience() call, so a rename must reach all of them; the compiler does not
// compare them. The share-related facts come from callerFacts() below, which grants none of them
// while no share runs.
const Rule kShareRules[] = {
    {"getScreenShareInfo", kAnyone, Audience::None, ""},
    {"startScreenShare", kAnyone, Audience::All, ""},
    {"stopScreenShare", kSharer | kHost, Audience::All, "only the sharer or a host stops a share"},
    {"setCtrlReqState", kSharer, Audience::All, "only the sharer allows control requests"},
    {"requestCtrlRight", kOthers, Audience::Sharer, "only a member watching a share asks for control"},
    {"cancelCtrlReq", kOthers, Audience::Sharer, "only a member watching a share withdraws a request"},
    {"rejectCtrlReq", kSharer, Audience::Target, "only the sharer rejects a control request"},
    {"giveCtrlRight", kSharer, Audience::All, "only the sharer gives control"},
    {"releaseCtrlRight", kSharer | kController | kHost, Audience::All,
     "only the sharer, the controller or a host ends remote control"},
    {"ctrlMsg", kController, Audience::Sharer, "only the controller's messages reach the sharer"},
    {"tmpSetRemoteCtrlState", kSharer, Audience::All, "only the sharer pauses remote control"},
    {"requestMarked", kOthers, Audience::Sharer, "only a member watching a share asks to mark"},
    {"cancelMarkedReq", kOthers, Audience::Sharer, "only a member watching a share withdraws a request"},
    {"startMarked", kMarker, Audience::All, "only the sharer, or others while allowed, mark"},
    {"stopMarked", kMarker | kHost, Audience::All,
     "only the sharer, others while allowed, or a host end marking"},
    {"enableOtherMarked", kSharer, Audience::All, "only the sharer lets others mark"},
    {"askForNewIFrame", kOthers, Audience::Sharer, "only a member watching a share asks for a key frame"},
    {"getAllMarkData", kAnyone, Audience::None, ""},
    {"sendMarkData", kMarker, Audience::All, "only the sharer, or others while allowed, mark"},
    {"clearAllMarks", kSharer | kHost, Audience::All, "only the sharer or a host clears the marks"},
};

// One instance serves the whole meeting: every member's servant and the call-backs of
// addScreenShareInterface hold the same pointer. Its methods take no lock themselves, so callers
// hold the mutex around them.
struct ShareState {
    std::mutex mutex;
    // The initial values are positional and follow the member order of the generated struct, so a
    // change of that struct must be matched here. The zeros stand for no share, no sharer and no
    // controller.
    Conference::ScreenShareInfo info{"", "", true, 0, 0, 0, false};
    Conference::MarkDataSeq marks;

    // A bit test rather than a comparison, because the same byte also carries the pause and
    // marking flags.
    bool sharing() const { return (info.state & SSST_SHARING) != 0; }
    // Returns to "no share" and drops everything that belonged to the last one, marks included.
    // ctrlReqState is left as it was and so carries over into the next share; only setCtrlReqState
    // and the meeting's reset change it.
    void end()
    {
        info.state = 0;
        info.sharer = 0;
        info.controller = 0;
        info.otherMarkEnabled = false;
        marks.clear();
    }
};
typedef std::shared_ptr<ShareState> ShareStatePtr;

const char* const kClient = "ScreenShareClient";
typedef Conference::ScreenShareClientPrx ClientPrx;

// One servant per member, with self_ as the caller's terminal id. Each request hands serve() a
// handler that checks and changes the shared state, queues the notifications in the Outbox and
// returns the function that sends the reply. Queued jobs and replies run after the handler, so
// they carry copies of what they need instead of reading s_ again.
class ScreenShareCtrlI : public Conference::ScreenShareCtrl, public RuleServant {
  public:
    // The base is built before s_, so the mutex has to come from the parameter. It is the mutex
    // inside the shared state, which makes all members' servants exclude one another; s_ keeps
    // that state alive for the servant.
    ScreenShareCtrlI(const MeetingPtr& meeting, short self, const ShareStatePtr& state)
        : RuleServant(meeting, self, "ScreenShareCtrl", std::begin(kShareRules), std::end(kShareRules),
                      state->mutex),
          s_(state)
    {
    }

// Declares the reply call-back parameter of one operation. The name given must be the operation's
// own, since it is pasted into the generated AMD type name.
#define ZT_CB(op) const Conference::AMD_ScreenShareCtrl_##op##Ptr& cb

    void getScreenShareInfo_async(ZT_CB(getScreenShareInfo), const Ice::Current&) override
    {
        serve(this, "getScreenShareInfo", cb, [this, cb](Outbox&) {
            // Copied here so that the reply shows one consistent moment, even if another member
            // changes the share before it is sent.
            const Conference::ScreenShareInfo info = s_->info;
            return std::function<void()>([cb, info] { cb->ice_response(info); });
        });
    }
    void startScreenShare_async(ZT_CB(startScreenShare), const Ice::Current&) override
    {
        serve(this, "startScreenShare", cb, [this, cb](Outbox& out) {
            // A second start is refused for everybody, the present sharer included, and the
            // exception carries that sharer's id. The check and the change below must stay in one
            // handler, or two members could both find the meeting free.
            if (s_->sharing())
                throw Conference::AlreadySharedException(409, "a share runs already", s_->info.sharer);
            // Clears controller, marks and marking rights first, so that a new share inherits none
            // of them.
            s_->end();
            s_->info.state = SSST_SHARING;
            s_->info.sharer = self_;
            // Taken after the fields above are set, so that members are told of the new sharer and
            // not of the state before it.
            const Conference::ScreenShareInfo info = s_->info;
            notify<ClientPrx>(out, audience("startScreenShare", 0, 0), kClient,
                              [info](const ClientPrx& p) { p->begin_notifyStartScreenShare(info); });
            streams(out, self_, true);
            return done(cb);
        });
    }
    void stopScreenShare_async(ZT_CB(stopScreenShare), const Ice::Current&) override
    {
        serve(this, "stopScreenShare", cb, [this, cb](Outbox& out) {
            // Needed besides the rule: the host fact is not set by callerFacts(), so its "no
            // share" answer does not cover a host.
            if (!s_->sharing())
                throw conflict("no share runs");
            // self_ is whoever asked, possibly a host; stop() looks up the sharer itself.
            stop(out, self_);
            return done(cb);
        });
    }
    void setCtrlReqState_async(ZT_CB(setCtrlReqState), bool allow, const Ice::Current&) override
    {
        serve(
            this, "setCtrlReqState", cb,
            [this, cb, allow](Outbox& out) {
                // Affects later requests only. A member who already has control keeps it, since
                // the controller field is not touched.
                s_->info.ctrlReqState = allow;
                const short op = self_;
                notify<ClientPrx>(
                    out, audience("setCtrlReqState", 0, 0), kClient,
                    [op, allow](const ClientPrx& p) { p->begin_notifyCtrlReqState(op, allow); });
                return done(cb);
            },
            allow);
    }
    void requestCtrlRight_async(ZT_CB(requestCtrlRight), const Ice::Current&) override
    {
        serve(this, "requestCtrlRight", cb, [this, cb](Outbox& out) {
            // Nothing about the request is stored; the sharer answers it with giveCtrlRight or
            // rejectCtrlReq.
            if (!s_->info.ctrlReqState)
                throw conflict("the sharer takes no control requests");
            const short op = self_;
            notify<ClientPrx>(out, audience("requestCtrlRight", s_->info.sharer, 0), kClient,
                              [op](const ClientPrx& p) { p->begin_notifyRequestCtrlRight(op); });
            return done(cb);
        });
    }
    void cancelCtrlReq_async(ZT_CB(cancelCtrlReq), const Ice::Current&) override
    {
        // Requests are not kept, so there is none to look up: the withdrawal is passed to the
        // sharer whether or not a request came before it.
        serve(this, "cancelCtrlReq", cb, [this, cb](Outbox& out) {
            const short op = self_;
            notify<ClientPrx>(out, audience("cancelCtrlReq", s_->info.sharer, 0), kClient,
                              [op](const ClientPrx& p) { p->begin_notifyCancelCtrlReq(op); });
            return done(cb);
        });
    }
    void rejectCtrlReq_async(ZT_CB(rejectCtrlReq), Ice::Short target, Ice::Byte reason,
                             const Ice::Current&) override
    {
        serve(
            this, "rejectCtrlReq", cb,
            [this, cb, target, reason](Outbox& out) {
                // Only passes the refusal on. The controller field stays as it is, so rejecting
                // one member does not take control from another.
                const short op = self_;
                notify<ClientPrx>(out, audience("rejectCtrlReq", s_->info.sharer, target), kClient,
                                  [op, target, reason](const ClientPrx& p) {
                                      p->begin_notifyRejectCtrlReq(op, target, reason);
                                  });
                return done(cb);
            },
            target, int(reason));
    }
    void giveCtrlRight_async(ZT_CB(giveCtrlRight), Ice::Short target, const Ice::Current&) override
    {
        serve(
            this, "giveCtrlRight", cb,
            [this, cb, target](Outbox& out) {
                // Control of one's own screen is not a grant, and a terminal id that is not in the
                // meeting could never use it. With sharer 3 and members 3 and 5, a target of 5
                // passes while 3 and 9 are refused.
                if (target == self_ || !meeting_->has(target))
                    throw conflict("control goes to another member of the meeting");
                // There is a single controller: giving control to member 7 while member 5 has it
                // takes it from 5, with no release in between.
                s_->info.controller = target;
                const short op = self_;
                notify<ClientPrx>(
                    out, audience("giveCtrlRight", 0, 0), kClient,
                    [op, target](const ClientPrx& p) { p->begin_notifyGiveCtrlRight(op, target); });
                return done(cb);
            },
            target);
    }
    void releaseCtrlRight_async(ZT_CB(releaseCtrlRight), const Ice::Current&) override
    {
        serve(this, "releaseCtrlRight", cb, [this, cb](Outbox& out) {
            // Cleared whether or not anybody held control. The notification names who ended it,
            // which may be the sharer, the controller or a host.
            s_->info.controller = 0;
            const short op = self_;
            notify<ClientPrx>(out, audience("releaseCtrlRight", 0, 0), kClient,
                              [op](const ClientPrx& p) { p->begin_notifyReleaseCtrlRight(op); });
            return done(cb);
        });
    }
    void ctrlMsg_async(ZT_CB(ctrlMsg), const Conference::ByteList& data, const Ice::Current&) override
    {
        // The bytes are passed on unread. They are copied into the handler and again into the
        // queued send, which must not depend on the request's own parameter still being there.
        serve(
            this, "ctrlMsg", cb,
            [this, cb, data](Outbox& out) {
                const short op = self_;
                notify<ClientPrx>(out, audience("ctrlMsg", s_->info.sharer, 0), kClient,
                                  [op, data](const ClientPrx& p) { p->begin_notifyCtrlMsg(op, data); });
                return done(cb);
            },
            data);
    }
    void tmpSetRemoteCtrlState_async(ZT_CB(tmpSetRemoteCtrlState), bool stop, const Ice::Current&) override
    {
        serve(
            this, "tmpSetRemoteCtrlState", cb,
            [this, cb, stop](Outbox& out) {
                // Moves only the pause bit, so sharing and marking go on and the controller stays
                // named: lifting the pause resumes control without giving it again. The cast is
                // needed because the bit operators widen a byte to int.
                s_->info.state = static_cast<Ice::Byte>(stop ? (s_->info.state | SSST_PAUSECTRL)
                                                             : (s_->info.state & ~SSST_PAUSECTRL));
                const short op = self_;
                notify<ClientPrx>(
                    out, audience("tmpSetRemoteCtrlState", 0, 0), kClient,
                    [op, stop](const ClientPrx& p) { p->begin_notifyTmpSetRemoteCtrlState(op, stop); });
                return done(cb);
            },
            stop);
    }
    void requestMarked_async(ZT_CB(requestMarked), const Ice::Current&) override
    {
        // Changes no right by itself. The sharer grants it with enableOtherMarked, which opens
        // marking to all members and not just to the one who asked.
        serve(this, "requestMarked", cb, [this, cb](Outbox& out) {
            const short op = self_;
            notify<ClientPrx>(out, audience("requestMarked", s_->info.sharer, 0), kClient,
                              [op](const ClientPrx& p) { p->begin_notifyRequestMarked(op); });
            return done(cb);
        });
    }
    void cancelMarkedReq_async(ZT_CB(cancelMarkedReq), const Ice::Current&) override
    {
        serve(this, "cancelMarkedReq", cb, [this, cb](Outbox& out) {
            const short op = self_;
            notify<ClientPrx>(out, audience("cancelMarkedReq", s_->info.sharer, 0), kClient,
                              [op](const ClientPrx& p) { p->begin_notifyCancelMarkedReq(op); });
            return done(cb);
        });
    }
    void startMarked_async(ZT_CB(startMarked), const Ice::Current&) override
    {
        serve(this, "startMarked", cb, [this, cb](Outbox& out) {
            // One flag for the whole meeting, not a count of those marking: if members 3 and 5
            // both start and 5 stops, the flag is off. It grants nothing, since the right to mark
            // comes from callerFacts().
            s_->info.state = static_cast<Ice::Byte>(s_->info.state | SSST_MARKING);
            const short op = self_;
            notify<ClientPrx>(out, audience("startMarked", 0, 0), kClient,
                              [op](const ClientPrx& p) { p->begin_notifyStartMarked(op); });
            return done(cb);
        });
    }
    void stopMarked_async(ZT_CB(stopMarked), const Ice::Current&) override
    {
        serve(this, "stopMarked", cb, [this, cb](Outbox& out) {
            // The marks already made stay; clearAllMarks or the end of the share removes them.
            s_->info.state = static_cast<Ice::Byte>(s_->info.state & ~SSST_MARKING);
            const short op = self_;
            notify<ClientPrx>(out, audience("stopMarked", 0, 0), kClient,
                              [op](const ClientPrx& p) { p->begin_notifyStopMarked(op); });
            return done(cb);
        });
    }
    void enableOtherMarked_async(ZT_CB(enableOtherMarked), bool enable, const Ice::Current&) override
    {
        serve(
            this, "enableOtherMarked", cb,
            [this, cb, enable](Outbox& out) {
                // callerFacts() reads this for every request, so the change counts from the next
                // one. Switching it off leaves the marks others have made and does not clear the
                // marking flag.
                s_->info.otherMarkEnabled = enable;
                const short op = self_;
                notify<ClientPrx>(
                    out, audience("enableOtherMarked", 0, 0), kClient,
                    [op, enable](const ClientPrx& p) { p->begin_notifyEnableOtherMarked(op, enable); });
                return done(cb);
            },
            enable);
    }
    void askForNewIFrame_async(ZT_CB(askForNewIFrame), Ice::Int lastValidSN, const Ice::Current&) override
    {
        serve(
            this, "askForNewIFrame", cb,
            [this, cb, lastValidSN](Outbox& out) {
                // The sharer is told the last valid sequence number but not who asked. The number
                // is neither checked nor stored here.
                notify<ClientPrx>(
                    out, audience("askForNewIFrame", s_->info.sharer, 0), kClient,
                    [lastValidSN](const ClientPrx& p) { p->begin_notifyMakeIFrame(lastValidSN); });
                return done(cb);
            },
            lastValidSN);
    }
    void getAllMarkData_async(ZT_CB(getAllMarkData), const Ice::Current&) override
    {
        serve(this, "getAllMarkData", cb, [this, cb](Outbox&) {
            // The whole list is copied, since the reply is sent later and sendMarkData may be
            // appending by then.
            const Conference::MarkDataSeq marks = s_->marks;
            return std::function<void()>([cb, marks] { cb->ice_response(marks); });
        });
    }
    void sendMarkData_async(ZT_CB(sendMarkData), const Conference::MarkData& mark,
                            const Ice::Current&) override
    {
        serve(
            this, "sendMarkData", cb,
            [this, cb, mark](Outbox& out) {
                // A mark is the sender's own, whatever id it claims.
                Conference::MarkData kept = mark;
                kept.termID = self_;
                // Kept as well as sent, so that a member who was not there to hear the
                // notification can fetch it with getAllMarkData. Members are sent this corrected
                // copy, which makes both routes agree on the owner.
                s_->marks.push_back(kept);
                notify<ClientPrx>(out, audience("sendMarkData", 0, 0), kClient,
                                  [kept](const ClientPrx& p) { p->begin_notifyMarkData(kept); });
                return done(cb);
            },
            mark.termID, mark.color, mark.data);
    }
    void clearAllMarks_async(ZT_CB(clearAllMarks), const Ice::Current&) override
    {
        serve(this, "clearAllMarks", cb, [this, cb](Outbox& out) {
            s_->marks.clear();
            notify<ClientPrx>(out, audience("clearAllMarks", 0, 0), kClient,
                              [](const ClientPrx& p) { p->begin_notifyClearAllMarks(); });
            return done(cb);
        });
    }

#undef ZT_CB

    // Ends the share (under the lock): everybody hears who ended it.
    void stop(Outbox& out, short op)
    {
        // Read before end(), which sets the sharer to 0; the streams closed below are addressed by
        // this id.
        const short sharer = s_->info.sharer;
        s_->end();
        notify<ClientPrx>(out, audience("stopScreenShare", 0, 0), kClient,
                          [op](const ClientPrx& p) { p->begin_notifyStopScreenShare(op); });
        streams(out, sharer, false);
    }

  private:
    // Works out the caller's standing in the running share afresh from the state, so it must be
    // read under the lock. With sharer 3, controller 5 and marking closed to others, member 3 gets
    // kSharer and kMarker, member 5 gets kOthers and kController, and member 7 gets kOthers alone.
    unsigned callerFacts() const override
    {
        unsigned facts = 0;
        // Without a share nobody is sharer, watcher, controller or marker.
        if (!s_->sharing())
            return facts;
        const bool sharer = s_->info.sharer == self_;
        if (sharer)
            facts |= kSharer | kMarker;
        else
            facts |= kOthers;
        // 0 means that nobody has control, so it must not match a terminal id.
        if (s_->info.controller != 0 && s_->info.controller == self_)
            facts |= kController;
        // Adds the right for everyone; the sharer has it already.
        if (s_->info.otherMarkEnabled)
            facts |= kMarker;
        return facts;
    }

    // The sharer's screen stream and every other member's receiving stream of it.
    void streams(Outbox& out, short sharer, bool open) const
    {
        // The job holds the meeting and plain values, not this servant: in the repeated login
        // below the servant that queues it is gone before the Outbox is flushed.
        MeetingPtr meeting = meeting_;
        // The members are listed now, under the lock, and not when the job runs. Someone who logs
        // in later is given a stream by the last call-back of addScreenShareInterface.
        const std::vector<short> members = meeting_->termIDs();
        out.add([meeting, members, sharer, open] {
            for (short t : members) {
                // All of these streams name the sharer as their source. With members 2, 3 and 5
                // and sharer 3, member 3 gets IOSend, 2 and 5 get IORecv.
                const MS::MediaStreamIOMode mode = t == sharer ? MS::IOSend : MS::IORecv;
                if (open)
                    meeting->openStream(t, MS::ContentScreen, sharer, mode);
                else
                    meeting->closeStream(t, MS::ContentScreen, sharer, mode);
            }
        });
    }

    ShareStatePtr s_;
};

} // namespace

// Creates the meeting's one share state and registers the interface with the call-backs that keep
// it right as members log in and the meeting is reset. The lambdas own the state together, so it
// lives as long as any of them or any servant.
void addScreenShareInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    ShareStatePtr state = std::make_shared<ShareState>();
    meeting.addInterface(
        "ScreenShareCtrl", [m, state](short termID) { return new ScreenShareCtrlI(m, termID, state); },
        Meeting::LoginFill(),
        [m, state](short termID) {
            // A sharer that logs in again has lost its share.
            Outbox out;
            SendOrder::Turn turn = 0;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                // Only one branch can be needed: giveCtrlRight refuses the sharer as target, so
                // the sharer is never the controller too.
                if (state->sharing() && state->info.sharer == termID) {
                    // A short-lived servant, made only to reuse stop(). That works with the lock
                    // held because stop() does not take it; std::mutex must not be locked twice by
                    // one thread.
                    IceUtil::Handle<ScreenShareCtrlI> servant = new ScreenShareCtrlI(m, termID, state);
                    servant->stop(out, termID);
                } else if (state->info.controller == termID) {
                    // Control is taken back without a notification; the share itself goes on.
                    state->info.controller = 0;
                }
                // Taken in every case, even with nothing queued, and always followed by the send
                // below. A turn taken but never sent would hold up all later ones.
                turn = m->sendOrder().take();
            }
            // Waits for earlier turns, so it must run after the lock is released. The Outbox can
            // be captured by reference because send() runs the job before it returns.
            m->sendOrder().send(turn, [&out] { out.flush(); });
        },
        [state] {
            // Resets the data only: no member is notified and no stream is closed here.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->end();
            state->info.ctrlReqState = true;
        },
        [m, state](short termID) {
            // A member who logs in while another shares receives the share from now on,
            // as those present when it started do; the sharer's frames reach it once the
            // relay has asked the sharer for a key frame.
            short sharer = 0;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                // The sharer itself is left out because it sends this stream and does not receive
                // it.
                if (!state->sharing() || state->info.sharer == termID)
                    return;
                sharer = state->info.sharer;
            }
            m->openStream(termID, MS::ContentScreen, sharer, MS::IORecv);
            // Opened outside the lock: a stop that came meanwhile closed the member's
            // streams before this one was there, so it is closed here.
            bool still = false;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                // The sharer is compared too: if the share seen above has ended and another member
                // has started one, the stream just opened points at the wrong source and has to
                // go.
                still = state->sharing() && state->info.sharer == sharer;
            }
            if (!still)
                m->closeStream(termID, MS::ContentScreen, sharer, MS::IORecv);
        });
}

} // namespace peers
