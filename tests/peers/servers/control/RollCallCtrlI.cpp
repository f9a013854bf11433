// Roll call as the control server keeps it: one at a time, started by a member with a
// role, confirmed by the others to the sponsor, stopped by the sponsor or a host. The
// elapsed time a late member learns stops at 32,767 seconds (the field's largest value).
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/rollcall.h>

#include <chrono>

namespace peers {

namespace {

// The running roll call's sponsor.
constexpr unsigned kSponsor = kCreator;

// kSponsor is not a lasting role: callerFacts grants it while the caller's own roll call runs.
// Audience::Target sends a confirmation to one member, the sponsor, instead of to all.
const Rule kRollCallRules[] = {
    {"getRollCallInfo", kAnyone, Audience::None, ""},
    {"startRollCall", kHost | kPresenter, Audience::All, "only a presenter or a host starts a roll call"},
    {"stopRollCall", kSponsor | kHost, Audience::All, "only the sponsor or a host stops a roll call"},
    {"confirmRollCall", kAnyone, Audience::Target, ""},
};

// A steady clock, so that setting the system time does not change the elapsed time.
typedef std::chrono::steady_clock Clock;

// Shared by all members' servants and guarded by mutex. sponsor and started mean something only
// while running is true; stopping leaves their old values behind.
struct RollCallState {
    std::mutex mutex;
    bool running = false;
    short sponsor = 0;
    Clock::time_point started;
};
typedef std::shared_ptr<RollCallState> RollCallStatePtr;

const char* const kRollCallCallback = "RollCallCallback";
using Conference::RollCallCallbackPrx;

// One servant per member, all working on the same RollCallState. No list of confirmations is kept:
// they are only passed on to the sponsor.
class RollCallSessionI : public Conference::RollCallSession, public RuleServant {
  public:
    RollCallSessionI(const MeetingPtr& meeting, short self, const RollCallStatePtr& state)
        : RuleServant(meeting, self, "RollCallSession", std::begin(kRollCallRules), std::end(kRollCallRules),
                      state->mutex),
          s_(state)
    {
    }

  protected:
    // Runs under the state's lock, in the same locked step as the request it decides about, so the
    // roll call cannot change hands in between. Once it has stopped, its sponsor loses this right:
    // a second stop gets the refusal from the rule table, while a host gets "no roll call is
    // running".
    unsigned callerFacts() const override { return s_->running && s_->sponsor == self_ ? kSponsor : 0u; }

  public:
#define ZT_CB(op) const Conference::AMD_RollCallSession_##op##Ptr& cb
    void getRollCallInfo_async(ZT_CB(getRollCallInfo), const Ice::Current&) override
    {
        // "RollCall.ExtraSeconds" is added to the elapsed time, so that a test sees the
        // cap without waiting nine hours.
        const long long extra = meeting_->script()->getInt("RollCall.ExtraSeconds", 0);
        serve(this, "getRollCallInfo", cb, [this, cb, extra](Outbox&) {
            // With no roll call running, the sponsor and the time are both 0.
            Conference::RollCallInfo info{s_->running, 0, 0};
            if (s_->running) {
                const long long seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - s_->started).count() +
                    extra;
                info.rollcaller = s_->sponsor;
                // Capped before the cast: with 40,000 extra and 5 real seconds the sum is 40,005,
                // which gives 32,767, where the cast alone would give -25,531.
                info.passedTime = static_cast<Ice::Short>(std::min<long long>(seconds, 32767));
            }
            return std::function<void()>([cb, info] { cb->ice_response(info); });
        });
    }
    void startRollCall_async(ZT_CB(startRollCall), const Ice::Current&) override
    {
        serve(this, "startRollCall", cb, [this, cb](Outbox& out) {
            // Refused even when the sponsor itself asks again; the exception names the running
            // roll call's sponsor.
            if (s_->running)
                throw Conference::AlreadyRollCallError(409, "a roll call is running", s_->sponsor);
            s_->running = true;
            s_->sponsor = self_;
            s_->started = Clock::now();
            const short by = self_;
            notify<RollCallCallbackPrx>(out, audience("startRollCall", 0, 0), kRollCallCallback,
                                        [by](const RollCallCallbackPrx& p) { p->begin_rollCallStarted(by); });
            return done(cb);
        });
    }
    void stopRollCall_async(ZT_CB(stopRollCall), const Ice::Current&) override
    {
        serve(this, "stopRollCall", cb, [this, cb](Outbox& out) {
            // Reached only by callers the rules let through.
            if (!s_->running)
                throw conflict("no roll call is running");
            s_->running = false;
            // The member who stopped it, which may be a host and not the sponsor.
            const short by = self_;
            notify<RollCallCallbackPrx>(out, audience("stopRollCall", 0, 0), kRollCallCallback,
                                        [by](const RollCallCallbackPrx& p) { p->begin_rollCallStoped(by); });
            return done(cb);
        });
    }
    void confirmRollCall_async(ZT_CB(confirmRollCall), const Ice::Current&) override
    {
        serve(this, "confirmRollCall", cb, [this, cb](Outbox& out) {
            // Without this check a late confirmation would go to the sponsor of a roll call that
            // is over.
            if (!s_->running)
                throw Conference::MemberDeactivedError(409, "no roll call is running");
            const short by = self_;
            // If the sponsor is no longer in the meeting, the audience is empty: nobody is
            // notified, and the caller still gets its normal reply. Confirming twice notifies the
            // sponsor twice.
            notify<RollCallCallbackPrx>(
                out, audience("confirmRollCall", 0, s_->sponsor), kRollCallCallback,
                [by](const RollCallCallbackPrx& p) { p->begin_rollCallConfirmed(by); });
            return done(cb);
        });
    }
#undef ZT_CB

  private:
    RollCallStatePtr s_;
};

} // namespace

// The factory gives each new servant the same state, so a roll call started through one servant is
// seen by all the others.
void addRollCallInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    RollCallStatePtr state = std::make_shared<RollCallState>();
    meeting.addInterface(
        "RollCallSession", [m, state](short termID) { return new RollCallSessionI(m, termID, state); },
        Meeting::LoginFill(), Meeting::MemberHook(),
        [state] {
            // Ends a running roll call without notifying anyone. started needs no reset, as it is
            // not read before the next start sets it.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->running = false;
            state->sponsor = 0;
        });
}

} // namespace peers
