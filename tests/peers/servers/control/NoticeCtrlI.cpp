// The meeting notice as the control server keeps it: the notice in force, numbered by
// the server from 1, published and withdrawn by hosts to every member.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/Notice.h>

namespace peers {

namespace {

// The names are the keys by which the methods below refer to their rule, in serve() and again in
// audience(), so a renamed operation must change in all these places.
const Rule kNoticeRules[] = {
    {"getNoticeMsg", kAnyone, Audience::None, ""},
    {"startNoticeMsg", kHost, Audience::All, "only a host publishes a notice"},
    {"stopNoticeMsg", kHost, Audience::All, "only a host withdraws a notice"},
};

// One instance is shared by the sessions of all members. Index 0 marks that no notice is in force;
// lastIndex is kept apart from it so that withdrawing a notice does not free its number.
struct NoticeState {
    std::mutex mutex;
    Conference::NoticeInfo current{0, Conference::FONT_NORMAL, true, 1, 0, ""};
    int lastIndex = 0;
};
typedef std::shared_ptr<NoticeState> NoticeStatePtr;

const char* const kNoticeCallback = "NoticeCallback";
using Conference::NoticeCallbackPrx;

class NoticeSessionI : public Conference::NoticeSession, public RuleServant {
  public:
    // The base class is constructed before s_, so it has to take the mutex from the parameter. The
    // lambdas below touch the state without locking it themselves.
    NoticeSessionI(const MeetingPtr& meeting, short self, const NoticeStatePtr& state)
        : RuleServant(meeting, self, "NoticeSession", std::begin(kNoticeRules), std::end(kNoticeRules),
                      state->mutex),
          s_(state)
    {
    }

#define ZT_CB(op) const Conference::AMD_NoticeSession_##op##Ptr& cb
    void getNoticeMsg_async(ZT_CB(getNoticeMsg), const Ice::Current&) override
    {
        serve(this, "getNoticeMsg", cb, [this, cb](Outbox&) {
            // The reply gets its own copy, so a later change of the notice cannot alter it.
            const Conference::NoticeInfo n = s_->current;
            return std::function<void()>([cb, n] { cb->ice_response(n); });
        });
    }
    void startNoticeMsg_async(ZT_CB(startNoticeMsg), const Conference::NoticeInfo& info,
                              const Ice::Current&) override
    {
        serve(
            this, "startNoticeMsg", cb,
            [this, cb, info](Outbox& out) {
                s_->current = info;
                // Whatever index the host sent is overwritten. Publish, withdraw, publish gives
                // the indexes 1, 0, 2.
                s_->current.index = ++s_->lastIndex;
                const Conference::NoticeInfo n = s_->current;
                notify<NoticeCallbackPrx>(out, audience("startNoticeMsg", 0, 0), kNoticeCallback,
                                          [n](const NoticeCallbackPrx& p) { p->begin_noticeReceived(n); });
                return done(cb);
            },
            info.content);
    }
    void stopNoticeMsg_async(ZT_CB(stopNoticeMsg), const Ice::Current&) override
    {
        serve(this, "stopNoticeMsg", cb, [this, cb](Outbox& out) {
            // Only the index and the text are cleared; the other fields keep the values of the
            // withdrawn notice.
            s_->current.index = 0;
            s_->current.content.clear();
            notify<NoticeCallbackPrx>(out, audience("stopNoticeMsg", 0, 0), kNoticeCallback,
                                      [](const NoticeCallbackPrx& p) { p->begin_noticeStoped(); });
            return done(cb);
        });
    }
#undef ZT_CB

  private:
    NoticeStatePtr s_;
};

} // namespace

void addNoticeInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    NoticeStatePtr state = std::make_shared<NoticeState>();
    meeting.addInterface(
        "NoticeSession", [m, state](short termID) { return new NoticeSessionI(m, termID, state); },
        Meeting::LoginFill(), Meeting::MemberHook(),
        [state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Resetting lastIndex too makes the next notice number 1 again.
            state->current = Conference::NoticeInfo{0, Conference::FONT_NORMAL, true, 1, 0, ""};
            state->lastIndex = 0;
        });
}

} // namespace peers
