// Video as the control server keeps it: each member's camera state, the focus window,
// the wall's layout and permission, polling, and who watches whom. Watching drives the
// watched member's upload and the streams on the relay.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/Video.h>

#include <set>

namespace peers {

namespace {

// The audience given here is what audience() works from in the handlers, by operation name. Some
// handlers address members directly instead: watchAs and moveFocus send to ids they choose
// themselves, and startVideoEx does so for the one member it starts.
const Rule kVideoRules[] = {
    {"setDeviceStatus", kAnyone, Audience::All, ""},
    {"allowVideoWall", kPresenter | kHost, Audience::All, "only a presenter or a host allows the video wall"},
    {"startVideo", kAnyone, Audience::All, ""},
    {"stopVideo", kAnyone, Audience::All, ""},
    {"reqOpenVideo", kAnyRole, Audience::Target, "only a member with a role asks for another's camera"},
    {"startVideoEx", kPresenter | kHost, Audience::All, "only a presenter or a host starts another's video"},
    {"stopVideoEx", kPresenter | kHost, Audience::All, "only a presenter or a host stops another's video"},
    {"enableVideo", kAnyone, Audience::All, ""},
    {"setFocusWindow", kPresenter | kHost, Audience::All, "only a presenter or a host sets the focus window"},
    // Watching tells the watched member (the target) whether to upload.
    {"batchSubscribeVideo", kAnyone, Audience::Target, ""},
    {"subscribeVideo", kAnyone, Audience::Target, ""},
    {"subscribeFocusWindow", kAnyone, Audience::Target, ""},
    {"setVLayout", kAnyRole, Audience::All, "only a member with a role sets the wall's layout"},
    {"refuseOpenVideo", kAnyone, Audience::Target, ""},
    {"getVideoDeviceList", kAnyone, Audience::Target, ""},
    {"setCamera", kPresenter | kHost, Audience::Target,
     "only a presenter or a host switches another's camera"},
    {"setCameraById", kPresenter | kHost, Audience::Target,
     "only a presenter or a host switches another's camera"},
    {"setVideoPolling", kPresenter | kHost, Audience::All, "only a presenter or a host runs video polling"},
    {"updatePollingVideo", kPresenter | kHost, Audience::All,
     "only a presenter or a host sets the polled videos"},
    {"getVideoPollingState", kAnyone, Audience::None, ""},
    {"setCameraNumberNumber", kAnyone, Audience::All, ""},
    {"setMultiCameras", kAnyone, Audience::All, ""},
};

// What is known of one member's video. Records come into being through operator[] on first use, so
// these defaults also describe a member that has reported nothing: no device, video enabled.
struct MemberVideo {
    Conference::VSTATUS status = Conference::VS_NODEVICE;
    bool enabled = true;
    short cameras = 0;
    bool multi = false;
};

// One instance serves the whole meeting, shared by its members' servants, the actor listener and
// the login hooks. The helpers below that take a VideoState expect its mutex to be held already.
struct VideoState {
    std::mutex mutex;
    // The focus window follows the presenter until a member chooses otherwise; focusTerm
    // is the member it shows in every mode.
    Conference::WINDOW_MODE focusMode = Conference::WM_PRESENTER;
    // 0 means that the window shows nobody; moveFocus and subscribeFocusWindow test for it before
    // they touch any watcher.
    short focusTerm = 0;
    // Kept apart from watchers because the subscription outlives the member shown: when the focus
    // moves, this set tells whom to switch over.
    std::set<short> focusWatchers; // members subscribed to the focus window
    // No layout chosen yet: the first wall takes one for the cameras on.
    Conference::VIDEOLAYOUTMODE layout = Conference::VLO_NONE;
    bool wallAllowed = false;
    bool polling = false;
    int interval = 0;
    Ice::StringSeq pollIds;
    std::map<short, MemberVideo> members;
    // An entry may hold an empty set once its last watcher has gone. That counts the same as no
    // entry, since watchAs looks only at whether the set is empty.
    std::map<short, std::set<short>> watchers; // watched member -> members watching it

    // Takes no lock, so the caller has to hold the mutex. The values repeat the initialisers above
    // and must be kept in step with them.
    void clear()
    {
        focusMode = Conference::WM_PRESENTER;
        focusTerm = 0;
        focusWatchers.clear();
        layout = Conference::VLO_NONE;
        wallAllowed = false;
        polling = false;
        interval = 0;
        pollIds.clear();
        members.clear();
        watchers.clear();
    }
};
typedef std::shared_ptr<VideoState> VideoStatePtr;

const char* const kVideoCallback = "VideoCallback";
using Conference::VideoCallbackPrx;

// Queues call(proxy) for the member's video call-back, when it published one.
template <class Fn> void sendTo(Outbox& out, const MeetingPtr& meeting, short termID, Fn call)
{
    // An unchecked cast makes no remote call, so it does not hold up the state's lock, and it
    // passes a null proxy through for the test below.
    const VideoCallbackPrx proxy = VideoCallbackPrx::uncheckedCast(meeting->callback(termID, kVideoCallback));
    if (!proxy)
        return;
    // The proxy and the call are copied into the queued action, because it runs after this
    // function has returned. An Ice failure ends inside the action, so one unreachable member does
    // not keep the rest of the outbox from being sent.
    out.add([proxy, call] {
        try {
            // On the connection first, so that calls leave in the order made (see RuleServant::notify).
            proxy->ice_getConnection();
            call(proxy);
        } catch (const Ice::Exception&) {
        }
    });
}

// `watcher` starts or stops watching `source`: the first watcher switches the source's
// upload on, the last one off, and each watcher has its own stream. Under the state's lock.
void watchAs(const MeetingPtr& meeting, VideoState& s, Outbox& out, short watcher, short source, bool on)
{
    // Watching oneself or an id that is not in the meeting is ignored without an error. The test
    // comes before operator[] below, so an unknown id leaves no entry behind.
    if (source == watcher || !meeting->has(source))
        return;
    std::set<short>& watchers = s.watchers[source];
    // Only a change between empty and not empty concerns the source. Say nobody watches 5: when 3
    // starts, before is false and now is true, so upload goes on; when 4 joins, both are true and
    // only 4's stream opens; when 3 leaves, only 3's stream closes; when 4 leaves, now is false
    // and upload goes off.
    const bool before = !watchers.empty();
    if (on)
        watchers.insert(watcher);
    else
        watchers.erase(watcher);
    const bool now = !watchers.empty();
    // The relay work is queued instead of done under the lock, and it carries before and now as
    // they were at this change, since the set may differ by the time it runs. The source's sending
    // stream opens ahead of the first receiving one and closes after the last.
    out.add([meeting, watcher, source, on, before, now] {
        if (on && !before)
            meeting->openStream(source, MS::ContentCamera, source, MS::IOSend);
        if (on)
            meeting->openStream(watcher, MS::ContentCamera, source, MS::IORecv);
        else
            meeting->closeStream(watcher, MS::ContentCamera, source, MS::IORecv);
        if (before && !now)
            meeting->closeStream(source, MS::ContentCamera, source, MS::IOSend);
    });
    // Queued behind the relay action above, so the order to upload follows the opening of the
    // source's stream. A repeated start leaves the set as it was and sends no second order, though
    // openStream is queued again for the watcher.
    if (before != now)
        sendTo(out, meeting, source, [now](const VideoCallbackPrx& p) { p->begin_enableUpload(now); });
}

// The focus window shows `term` in `mode` from now on: its watchers watch that member
// instead, and every member hears of it. Under the state's lock.
void moveFocus(const MeetingPtr& meeting, VideoState& s, Outbox& out, Conference::WINDOW_MODE mode,
               short term)
{
    // With an unchanged member the streams are left alone, yet the mode is still stored and
    // announced below. The loop may walk focusWatchers directly, because watchAs alters only the
    // watchers map. For a move from 5 to 8 with subscribers 2 and 8, member 2 drops 5 and starts
    // on 8, while 8 drops 5 and its watch on itself is ignored.
    if (term != s.focusTerm)
        for (short watcher : s.focusWatchers) {
            if (s.focusTerm != 0)
                watchAs(meeting, s, out, watcher, s.focusTerm, false);
            if (term != 0)
                watchAs(meeting, s, out, watcher, term, true);
        }
    // Stored only after the loop, which still needs the old focusTerm to know whom the subscribers
    // have to leave.
    s.focusMode = mode;
    s.focusTerm = term;
    // Goes through the meeting's ids and not through a servant's audience(), as a move can also
    // come from a change of presenter, where no servant is at work.
    for (short t : meeting->termIDs())
        sendTo(out, meeting, t,
               [mode, term](const VideoCallbackPrx& p) { p->begin_updateFocusWindow(mode, term); });
}

// Answers a member's camera-list request with what the asked member's client answered.
class DeviceListRelay : public IceUtil::Shared {
  public:
    DeviceListRelay(const Conference::AMD_VideoCtrl_getVideoDeviceListPtr& cb, const VideoCallbackPrx& target)
        : cb_(cb), target_(target)
    {
    }
    // Runs when the asked member's answer or failure arrives. end_getVideoDeviceList either
    // returns the list or throws what went wrong, so each way out of the try block gives the
    // waiting caller an answer.
    void finished(const Ice::AsyncResultPtr& result)
    {
        try {
            cb_->ice_response(target_->end_getVideoDeviceList(result));
        } catch (const Common::ConferenceError& ex) {
            // A refusal by the asked member's client reaches the caller unchanged. Failures
            // reported by Ice itself, such as a timeout or a lost connection, are turned into a
            // conflict below that carries the exception's id.
            cb_->ice_exception(ex);
        } catch (const Ice::Exception& ex) {
            cb_->ice_exception(conflict(std::string("the member did not answer: ") + ex.ice_id()));
        }
    }

  private:
    Conference::AMD_VideoCtrl_getVideoDeviceListPtr cb_;
    VideoCallbackPrx target_;
};

class VideoCtrlI : public Conference::VideoCtrl, public RuleServant {
  public:
    // The base class works with the mutex of the shared state, so calls from different members
    // exclude one another; s_ keeps the state, and the mutex in it, alive.
    VideoCtrlI(const MeetingPtr& meeting, short self, const VideoStatePtr& state)
        : RuleServant(meeting, self, "VideoCtrl", std::begin(kVideoRules), std::end(kVideoRules),
                      state->mutex),
          s_(state)
    {
    }

#define ZT_CB(op) const Conference::AMD_VideoCtrl_##op##Ptr& cb

    void setDeviceStatus_async(ZT_CB(setDeviceStatus), bool hasCamera, const Ice::Current&) override
    {
        serve(
            this, "setDeviceStatus", cb,
            [this, cb, hasCamera](Outbox& out) {
                // Creates the record if there is none. The reference stays good while setStatus
                // looks up the same key, since a std::map does not move its elements.
                MemberVideo& me = s_->members[self_];
                // Reporting a camera while the video is open changes nothing and notifies nobody,
                // so a repeated report does not close a running video. From VS_NODEVICE it leads
                // to VS_CLOSED, the one status from which startVideoEx can start the camera.
                if (!hasCamera)
                    setStatus(out, "setDeviceStatus", self_, Conference::VS_NODEVICE);
                else if (me.status != Conference::VS_OPENED)
                    setStatus(out, "setDeviceStatus", self_, Conference::VS_CLOSED);
                return done(cb);
            },
            hasCamera);
    }
    void allowVideoWall_async(ZT_CB(allowVideoWall), bool b, const Ice::Current&) override
    {
        serve(
            this, "allowVideoWall", cb,
            [this, cb, b](Outbox& out) {
                s_->wallAllowed = b;
                const short op = self_;
                notify<VideoCallbackPrx>(
                    out, audience("allowVideoWall", 0, 0), kVideoCallback,
                    [b, op](const VideoCallbackPrx& p) { p->begin_notifyAllowVideoWall(b, op); });
                return done(cb);
            },
            b);
    }
    void startVideo_async(ZT_CB(startVideo), const Ice::Current&) override
    {
        serve(this, "startVideo", cb, [this, cb](Outbox& out) {
            setStatus(out, "startVideo", self_, Conference::VS_OPENED);
            return done(cb);
        });
    }
    void stopVideo_async(ZT_CB(stopVideo), const Ice::Current&) override
    {
        serve(this, "stopVideo", cb, [this, cb](Outbox& out) {
            setStatus(out, "stopVideo", self_, Conference::VS_CLOSED);
            return done(cb);
        });
    }
    void reqOpenVideo_async(ZT_CB(reqOpenVideo), Ice::Short termId, const Ice::Current&) override
    {
        serve(
            this, "reqOpenVideo", cb,
            [this, cb, termId](Outbox& out) {
                // The request is only passed on: no status changes here. It changes when the asked
                // member calls startVideo.
                const short op = self_;
                notify<VideoCallbackPrx>(out, audience("reqOpenVideo", 0, termId), kVideoCallback,
                                         [op](const VideoCallbackPrx& p) { p->begin_notifyOpenVideo(op); });
                return done(cb);
            },
            termId);
    }
    void startVideoEx_async(ZT_CB(startVideoEx), Ice::Short termId, const Ice::Current&) override
    {
        serve(
            this, "startVideoEx", cb,
            [this, cb, termId](Outbox& out) {
                // The presence test comes first, so an unknown id is refused before operator[]
                // could add a record for it. A member that has reported nothing has the default
                // VS_NODEVICE and is refused, as is one whose video is already open. The throw
                // comes before anything is queued or stored.
                if (!meeting_->has(termId) || s_->members[termId].status != Conference::VS_CLOSED)
                    throw conflict("the member has no closed camera to start");
                // Addressed to the one member by id, because the rule's audience is everyone and
                // is needed for the status update that follows.
                notify<VideoCallbackPrx>(out, {termId}, kVideoCallback,
                                         [](const VideoCallbackPrx& p) { p->begin_startVideoByManager(); });
                // Marked open at once, without waiting for the member's client to confirm that the
                // camera runs.
                setStatus(out, "startVideoEx", termId, Conference::VS_OPENED);
                return done(cb);
            },
            termId);
    }
    void stopVideoEx_async(ZT_CB(stopVideoEx), Ice::Short termId, const Ice::Current&) override
    {
        serve(
            this, "stopVideoEx", cb,
            [this, cb, termId](Outbox& out) {
                // Unlike startVideoEx, a member without an open video is no error: nothing is
                // stored or sent and the caller still gets its normal answer. Using find also
                // avoids creating a record for an unknown id.
                auto it = s_->members.find(termId);
                if (it != s_->members.end() && it->second.status == Conference::VS_OPENED)
                    setStatus(out, "stopVideoEx", termId, Conference::VS_CLOSED);
                return done(cb);
            },
            termId);
    }
    void enableVideo_async(ZT_CB(enableVideo), bool b, const Ice::Current&) override
    {
        serve(
            this, "enableVideo", cb,
            [this, cb, b](Outbox& out) {
                s_->members[self_].enabled = b;
                const short op = self_;
                // The caller's id is passed twice, as the member concerned and as the one who
                // acted, since members change only their own flag here.
                notify<VideoCallbackPrx>(
                    out, audience("enableVideo", 0, 0), kVideoCallback,
                    [b, op](const VideoCallbackPrx& p) { p->begin_notifyEnableVideo(op, b, op); });
                return done(cb);
            },
            b);
    }
    void setFocusWindow_async(ZT_CB(setFocusWindow), Conference::WINDOW_MODE wm, Ice::Short termId,
                              const Ice::Current&) override
    {
        serve(
            this, "setFocusWindow", cb,
            [this, cb, wm, termId](Outbox& out) {
                // "Follow the presenter" comes with id 0: the focus shows the presenter.
                const short term =
                    wm == Conference::WM_PRESENTER ? meeting_->holderOf(Conference::DEMO_AT) : termId;
                // Sends the notifications itself, so there is no notify here. In presenter mode
                // the id passed in is not used: with member 4 presenting, a call with WM_PRESENTER
                // and 0 moves the focus to 4.
                moveFocus(meeting_, *s_, out, wm, term);
                return done(cb);
            },
            wm, termId);
    }
    void batchSubscribeVideo_async(ZT_CB(batchSubscribeVideo), const Ice::ShortSeq& termIds, bool subscribe,
                                   const Ice::Current&) override
    {
        serve(
            this, "batchSubscribeVideo", cb,
            [this, cb, termIds, subscribe](Outbox& out) {
                // The ids are handled one by one, and watchAs skips the unusable ones without
                // failing the rest. If member 2 passes 2, 5 and 99, and 99 is not in the meeting,
                // only 5 is affected. An empty list changes nothing and is answered normally.
                for (short t : termIds)
                    watch(out, "batchSubscribeVideo", t, subscribe);
                return done(cb);
            },
            termIds, subscribe);
    }
    void subscribeVideo_async(ZT_CB(subscribeVideo), Ice::Short termId, bool subscribe,
                              const Ice::Current&) override
    {
        serve(
            this, "subscribeVideo", cb,
            [this, cb, termId, subscribe](Outbox& out) {
                watch(out, "subscribeVideo", termId, subscribe);
                return done(cb);
            },
            termId, subscribe);
    }
    void subscribeFocusWindow_async(ZT_CB(subscribeFocusWindow), bool subscribe, const Ice::Current&) override
    {
        serve(
            this, "subscribeFocusWindow", cb,
            [this, cb, subscribe](Outbox& out) {
                // Recorded even while the focus shows nobody or the caller itself, so that
                // moveFocus can start the right stream once the window shows someone else.
                if (subscribe)
                    s_->focusWatchers.insert(self_);
                else
                    s_->focusWatchers.erase(self_);
                // With a member already in focus, the subscription takes effect now and does not
                // wait for the next move.
                if (s_->focusTerm != 0)
                    watch(out, "subscribeFocusWindow", s_->focusTerm, subscribe);
                return done(cb);
            },
            subscribe);
    }
    void setVLayout_async(ZT_CB(setVLayout), Conference::VIDEOLAYOUTMODE vlo, const Ice::Current&) override
    {
        serve(
            this, "setVLayout", cb,
            [this, cb, vlo](Outbox& out) {
                s_->layout = vlo;
                const short op = self_;
                notify<VideoCallbackPrx>(
                    out, audience("setVLayout", 0, 0), kVideoCallback,
                    [vlo, op](const VideoCallbackPrx& p) { p->begin_updateVLayout(vlo, op); });
                return done(cb);
            },
            vlo);
    }
    void refuseOpenVideo_async(ZT_CB(refuseOpenVideo), Ice::Short termId, const Ice::Current&) override
    {
        serve(
            this, "refuseOpenVideo", cb,
            [this, cb, termId](Outbox& out) {
                const short op = self_;
                notify<VideoCallbackPrx>(
                    out, audience("refuseOpenVideo", 0, termId), kVideoCallback,
                    [op](const VideoCallbackPrx& p) { p->begin_notifyRefuseOpenVideo(op); });
                return done(cb);
            },
            termId);
    }
    void getVideoDeviceList_async(ZT_CB(getVideoDeviceList), Ice::Short termId, const Ice::Current&) override
    {
        serve(
            this, "getVideoDeviceList", cb,
            [this, cb, termId](Outbox&) {
                const std::vector<short> to = audience("getVideoDeviceList", 0, termId);
                // An empty audience and a member without a published call-back both end as a null
                // proxy, and so in the same refusal.
                const Ice::ObjectPrx base = to.empty() ? nullptr : meeting_->callback(termId, kVideoCallback);
                if (!base)
                    throw conflict("no such member to ask for its cameras");
                const VideoCallbackPrx target = VideoCallbackPrx::uncheckedCast(base);
                // Returns its own completion in place of done(cb), because the answer has to come
                // from the other client. The remote call is made in the returned function, not in
                // this step that works on the shared data.
                return std::function<void()>([cb, target] {
                    // The Ice callback holds the relay by its reference count, so the relay lives
                    // on after this function returns and until finished() has run.
                    IceUtil::Handle<DeviceListRelay> relay = new DeviceListRelay(cb, target);
                    target->begin_getVideoDeviceList(Ice::newCallback(relay, &DeviceListRelay::finished));
                });
            },
            termId);
    }
    void setCamera_async(ZT_CB(setCamera), Ice::Short termId, const Conference::VideoDeviceInfo& dev,
                         const Ice::Current&) override
    {
        serve(
            this, "setCamera", cb,
            [this, cb, termId, dev](Outbox& out) {
                // The choice of camera is not kept in the shared state; it exists only in the call
                // to the target, so a later login does not report it.
                const short op = self_;
                notify<VideoCallbackPrx>(
                    out, audience("setCamera", 0, termId), kVideoCallback,
                    [dev, op](const VideoCallbackPrx& p) { p->begin_setCamera(dev, op); });
                return done(cb);
            },
            termId, dev.devID);
    }
    void setCameraById_async(ZT_CB(setCameraById), Ice::Short termId, Ice::Short camID,
                             const Ice::Current&) override
    {
        serve(
            this, "setCameraById", cb,
            [this, cb, termId, camID](Outbox& out) {
                const short op = self_;
                notify<VideoCallbackPrx>(out, audience("setCameraById", 0, termId), kVideoCallback,
                                         [termId, camID, op](const VideoCallbackPrx& p) {
                                             p->begin_setCameraById(termId, camID, op);
                                         });
                return done(cb);
            },
            termId, camID);
    }
    void setVideoPolling_async(ZT_CB(setVideoPolling), bool start, Ice::Int interval,
                               const Ice::Current&) override
    {
        serve(
            this, "setVideoPolling", cb,
            [this, cb, start, interval](Outbox& out) {
                // The flag and the interval are only stored and announced; no timer is started
                // here. The interval is kept as given, also when polling stops, so a stop replaces
                // the earlier value that getVideoPollingState would report.
                s_->polling = start;
                s_->interval = interval;
                const short op = self_;
                notify<VideoCallbackPrx>(out, audience("setVideoPolling", 0, 0), kVideoCallback,
                                         [op, start, interval](const VideoCallbackPrx& p) {
                                             p->begin_notifyVideoPolling(op, start, interval);
                                         });
                return done(cb);
            },
            start, interval);
    }
    void updatePollingVideo_async(ZT_CB(updatePollingVideo), const Ice::StringSeq& ids,
                                  const Ice::Current&) override
    {
        serve(
            this, "updatePollingVideo", cb,
            [this, cb, ids](Outbox& out) {
                // Replaces the whole list and merges nothing: after a list of two ids, a list of
                // one leaves one. It may be set whether or not polling is on.
                s_->pollIds = ids;
                const short op = self_;
                notify<VideoCallbackPrx>(
                    out, audience("updatePollingVideo", 0, 0), kVideoCallback,
                    [op, ids](const VideoCallbackPrx& p) { p->begin_notifyPollingVideo(op, ids); });
                return done(cb);
            },
            ids);
    }
    void getVideoPollingState_async(ZT_CB(getVideoPollingState), const Ice::Current&) override
    {
        serve(this, "getVideoPollingState", cb, [this, cb](Outbox&) {
            // Copied into locals so that the returned function answers with values that belong
            // together and does not read the shared state itself. The reply puts the ids before
            // the interval.
            const bool polling = s_->polling;
            const Ice::StringSeq ids = s_->pollIds;
            const int interval = s_->interval;
            return std::function<void()>([=] { cb->ice_response(polling, ids, interval); });
        });
    }
    void setCameraNumberNumber_async(ZT_CB(setCameraNumberNumber), Ice::Short ncount,
                                     const Ice::Current&) override
    {
        serve(
            this, "setCameraNumberNumber", cb,
            [this, cb, ncount](Outbox& out) {
                // The number is taken as reported, and a later login shows it as text among the
                // member's properties, for example 2 as "2".
                s_->members[self_].cameras = ncount;
                const short op = self_;
                notify<VideoCallbackPrx>(out, audience("setCameraNumberNumber", 0, 0), kVideoCallback,
                                         [ncount, op](const VideoCallbackPrx& p) {
                                             p->begin_notifyCameraNumberNumber(ncount, op);
                                         });
                return done(cb);
            },
            ncount);
    }
    void setMultiCameras_async(ZT_CB(setMultiCameras), bool b, Ice::Short termId,
                               const Ice::Current&) override
    {
        serve(
            this, "setMultiCameras", cb,
            [this, cb, b, termId](Outbox& out) {
                // A member reports its own mode; the id it names is not trusted.
                s_->members[self_].multi = b;
                const short op = self_;
                notify<VideoCallbackPrx>(
                    out, audience("setMultiCameras", 0, 0), kVideoCallback,
                    [b, op](const VideoCallbackPrx& p) { p->begin_notifyMultiCameras(b, op); });
                return done(cb);
            },
            b, termId);
    }

#undef ZT_CB

  private:
    // Stores the status before it queues the news. op picks the rule whose audience hears of it,
    // termId is the member concerned and the caller is named as the one who acted: if 1 stops the
    // video of 7, the call carries 7, VS_CLOSED and 1. Call it only with the state's lock held.
    void setStatus(Outbox& out, const char* op, short termId, Conference::VSTATUS vs)
    {
        s_->members[termId].status = vs;
        const short by = self_;
        notify<VideoCallbackPrx>(
            out, audience(op, 0, 0), kVideoCallback,
            [termId, vs, by](const VideoCallbackPrx& p) { p->begin_updateStatus(termId, vs, by); });
    }

    // The caller starts or stops watching `source`.
    void watch(Outbox& out, const char*, short source, bool on)
    {
        watchAs(meeting_, *s_, out, self_, source, on);
    }

    VideoStatePtr s_;
};

} // namespace

void addVideoInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    // Shared by the servants and hooks registered below, so it lasts as long as any of them does.
    VideoStatePtr state = std::make_shared<VideoState>();
    // A new presenter is the focus of a focus window that follows the presenter.
    auto followPresenter = [m, state] {
        Outbox out;
        SendOrder::Turn turn = 0;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            const short presenter = m->holderOf(Conference::DEMO_AT);
            // A focus window set to a particular member stays there when the presenter changes. An
            // unchanged presenter is passed over too, so the frequent calls from logins do not
            // send the same news again.
            if (state->focusMode == Conference::WM_PRESENTER && presenter != state->focusTerm)
                moveFocus(m, *state, out, Conference::WM_PRESENTER, presenter);
            // Taken while the lock is still held, so two changes get their turns in the order in
            // which they altered the state. The turn is taken and handed to send() even when the
            // outbox is empty.
            turn = m->sendOrder().take();
        }
        // Done after the lock is released, so slow remote calls do not block other users of the
        // state. The outbox is captured by reference, so the flush has to finish before this
        // lambda returns.
        m->sendOrder().send(turn, [&out] { out.flush(); });
    };
    // The id given to the listener is not needed, as followPresenter asks the meeting who presents
    // now.
    meeting.addActorListener([followPresenter](short) { followPresenter(); });
    meeting.addInterface(
        "VideoCtrl", [m, state](short termID) { return new VideoCtrlI(m, termID, state); },
        [state, followPresenter](Conference::LoginResponse& rsp, short) {
            // The member may enter as the presenter.
            followPresenter();
            // Must come after followPresenter, which locks the same mutex; std::mutex is not
            // recursive, so locking earlier would deadlock. It also lets the response carry the
            // focus as just updated.
            std::lock_guard<std::mutex> lock(state->mutex);
            rsp.focusMode = state->focusMode;
            rsp.focusTermID = state->focusTerm;
            rsp.videoLayout = state->layout;
            rsp.videoWallAllowed = state->wallAllowed;
            // Completes the entry of each member listed in the response, not only that of the one
            // logging in. A member without a record keeps the status and properties the response
            // already had.
            for (Conference::Member& member : rsp.members) {
                auto it = state->members.find(member.termID);
                if (it == state->members.end()) {
                    // Video is enabled until someone disables it.
                    member.enableVideo = MemberVideo().enabled;
                    continue;
                }
                member.videoStatus = it->second.status;
                member.enableVideo = it->second.enabled;
                member.properties[Conference::MINFO_CAMERACOUNT] = std::to_string(it->second.cameras);
                member.properties[Conference::MINFO_ISMULTICAMERA] = it->second.multi ? "1" : "0";
            }
        },
        [state](short termID) {
            // A member that logs in again watches nobody and nobody's stream of it is left.
            std::lock_guard<std::mutex> lock(state->mutex);
            // Removes the member from both sides. With watchers 3:{5} and 7:{3,5}, erasing 3
            // leaves 7:{5}. If 3 had been the only watcher of 7, an empty set remains, and the
            // next to watch 7 counts as the first and switches its upload on.
            state->members.erase(termID);
            state->watchers.erase(termID);
            state->focusWatchers.erase(termID);
            for (auto& w : state->watchers)
                w.second.erase(termID);
        },
        [state] {
            // clear() relies on this lock, since servants may still be working on the same state.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->clear();
        });
}

} // namespace peers
