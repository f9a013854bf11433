// View synchronisation as the control server keeps it: the meeting's view (page,
// sub-page, full screen, mode) and each member's stored tab counter. Every change goes
// to every member's SyncCtrlCallback, the caller's too, naming the caller; a login hands
// the member the view and its stored counter.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/Sync.h>

#include <map>

namespace peers {

namespace {

// A row ties an operation's name to the roles that may call it, the audience of its notification
// and the reason given on refusal. The handlers below pass the same names to serve() and, where
// they notify, to audience(), so a name changed here has to change there too.
const Rule kSyncRules[] = {
    {"setCurrentTab", kPresenter, Audience::All, "only the presenter leads the page"},
    {"setFullScreen", kPresenter, Audience::All, "only the presenter leads full screen"},
    {"setSyncMode", kPresenter | kHost, Audience::All, "only the presenter or a host sets the mode"},
    {"saveLastTabValue", kAnyone, Audience::None, ""},
};

// One instance serves the whole meeting, shared by the members' servants and by the hooks in
// addSyncInterface, which is why the mutex lives beside the data it guards.
struct SyncState {
    std::mutex mutex;
    Conference::TabID mainTab{-1, 1};
    Conference::TabID subTab{0, 0};
    bool fullScreen = false;
    Conference::SYNCMODE mode = Conference::SYNC_MODE_SYNC;
    // By terminal id; a member logging in again keeps its id and its counter.
    std::map<short, short> lastTabValues;

    // Takes no lock, so the caller has to hold the mutex. The values repeat the initialisers above
    // and must change together with them, or a cleared meeting would start from a different view
    // than a new one.
    void clear()
    {
        mainTab = {-1, 1};
        subTab = {0, 0};
        fullScreen = false;
        mode = Conference::SYNC_MODE_SYNC;
        lastTabValues.clear();
    }
};
typedef std::shared_ptr<SyncState> SyncStatePtr;

const char* const kSyncCtrlCallback = "SyncCtrlCallback";
using Conference::SyncCtrlCallbackPrx;

class SyncCtrlI : public Conference::SyncCtrl, public RuleServant {
  public:
    // The base class gets the mutex inside the shared state, so the servants of different members
    // exclude one another; s_ keeps that state alive while the servant uses it.
    SyncCtrlI(const MeetingPtr& meeting, short self, const SyncStatePtr& state)
        : RuleServant(meeting, self, "SyncCtrl", std::begin(kSyncRules), std::end(kSyncRules), state->mutex),
          s_(state)
    {
    }

#define ZT_CB(op) const Conference::AMD_SyncCtrl_##op##Ptr& cb

    void setCurrentTab_async(ZT_CB(setCurrentTab), const Conference::TabID& mainId,
                             const Conference::TabID& subId, const Ice::Current&) override
    {
        serve(
            this, "setCurrentTab", cb,
            [this, cb, mainId, subId](Outbox& out) {
                s_->mainTab = mainId;
                s_->subTab = subId;
                // A copy, so that the queued call carries the caller's id by value and does not
                // reach back into the servant when it runs.
                const short op = self_;
                notify<SyncCtrlCallbackPrx>(out, audience("setCurrentTab", 0, 0), kSyncCtrlCallback,
                                            [mainId, subId, op](const SyncCtrlCallbackPrx& p) {
                                                p->begin_notifySetCurrentTab(mainId, subId, op);
                                            });
                return done(cb);
            },
            mainId, subId);
    }
    void setFullScreen_async(ZT_CB(setFullScreen), bool full, const Ice::Current&) override
    {
        serve(
            this, "setFullScreen", cb,
            [this, cb, full](Outbox& out) {
                s_->fullScreen = full;
                const short op = self_;
                notify<SyncCtrlCallbackPrx>(
                    out, audience("setFullScreen", 0, 0), kSyncCtrlCallback,
                    [full, op](const SyncCtrlCallbackPrx& p) { p->begin_notifySetFullScreen(full, op); });
                return done(cb);
            },
            full);
    }
    void setSyncMode_async(ZT_CB(setSyncMode), Conference::SYNCMODE mode, const Ice::Current&) override
    {
        serve(
            this, "setSyncMode", cb,
            [this, cb, mode](Outbox& out) {
                s_->mode = mode;
                const short op = self_;
                notify<SyncCtrlCallbackPrx>(
                    out, audience("setSyncMode", 0, 0), kSyncCtrlCallback,
                    [mode, op](const SyncCtrlCallbackPrx& p) { p->begin_notifySetSyncMode(mode, op); });
                return done(cb);
            },
            mode);
    }
    void saveLastTabValue_async(ZT_CB(saveLastTabValue), Ice::Short value, const Ice::Current&) override
    {
        serve(
            this, "saveLastTabValue", cb,
            [this, cb, value](Outbox&) {
                // Filed under the caller's own id, so a member can write no counter but its own. A
                // new value replaces the old one: saving 3 and then 7 leaves 7 for the next login.
                s_->lastTabValues[self_] = value;
                return done(cb);
            },
            value);
    }

#undef ZT_CB

  private:
    SyncStatePtr s_;
};

} // namespace

void addSyncInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    SyncStatePtr state = std::make_shared<SyncState>();
    meeting.addInterface(
        "SyncCtrl", [m, state](short termID) { return new SyncCtrlI(m, termID, state); },
        [state](Conference::LoginResponse& rsp, short termID) {
            // One lock covers all the reads, so the member gets a page and sub-page from the same
            // setCurrentTab call, not half of an older one.
            std::lock_guard<std::mutex> lock(state->mutex);
            rsp.currentTab = state->mainTab;
            rsp.currentSubTab = state->subTab;
            rsp.fullScreen = state->fullScreen;
            rsp.syncMode = state->mode;
            auto it = state->lastTabValues.find(termID);
            // Looked up with find, so a login adds no entry; a member that has saved nothing gets
            // 0.
            rsp.lastTabValue = it == state->lastTabValues.end() ? 0 : it->second;
        },
        Meeting::MemberHook(),
        [state] {
            // clear() relies on this lock. The state object itself stays in use, because the
            // servants point to it as well.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->clear();
        });
}

} // namespace peers
