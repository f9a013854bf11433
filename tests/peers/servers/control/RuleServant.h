// Base of the per-member servants of the control interfaces: records each request,
// applies the script ("Op.<Interface>.<op>": answer, exception, delay, silence), checks
// the caller against the interface's rule table and runs the request's effect under the
// interface's lock, sending its notifications after the lock is released, in the order
// the requests were decided, and before the reply.
#pragma once

#include "Meeting.h"
#include "Servants.h"

#include <memory>
#include <mutex>

namespace peers {

// The refusal of a request the rules do not let the caller make.
std::unique_ptr<Ice::UserException> notPermitted(const Rule& rule);

class RuleServant {
  protected:
    RuleServant(const MeetingPtr& meeting, short self, const char* interfaceName, const Rule* rulesBegin,
                const Rule* rulesEnd, std::mutex& stateMutex)
        : meeting_(meeting), self_(self), interface_(interfaceName), rulesBegin_(rulesBegin),
          rulesEnd_(rulesEnd), mutex_(stateMutex)
    {
    }
    virtual ~RuleServant() = default;

    // Facts about the caller beyond its role (kSharer, kController ...); runs under the
    // interface's lock.
    virtual unsigned callerFacts() const { return 0; }

    // decide(Outbox&) runs under the lock once the script and the rules let the request
    // through; it changes the state, queues notifications and returns the reply to send.
    // A user exception it throws is the answer instead.
    template <class Cb, class Decide, class... Args>
    void serve(const Ice::ObjectPtr& keep, const char* op, const Cb& cb, Decide decide, const Args&... args)
    {
        serveAbout(
            keep, op, cb, [this] { return callerFacts(); }, decide, args...);
    }

    // As serve, with the caller's facts about the request's subject (a board ...).
    template <class Cb, class Facts, class Decide, class... Args>
    void serveAbout(const Ice::ObjectPtr& keep, const char* op, const Cb& cb, Facts facts, Decide decide,
                    const Args&... args)
    {
        const std::string name = std::string(interface_) + "." + op;
        meeting_->script()->record(requestLine(name.c_str(), self_, args...));
        const Rule* rule = findRule(rulesBegin_, rulesEnd_, op);
        meeting_->script()->answer("Op." + name, cb, [this, keep, cb, rule, facts, decide] {
            Outbox out;
            std::function<void()> reply;
            std::unique_ptr<Ice::UserException> refused;
            SendOrder::Turn turn = 0;
            {
                const unsigned roles = meeting_->roleFacts(self_);
                std::lock_guard<std::mutex> lock(mutex_);
                if (rule && !(rule->who & (roles | facts()))) {
                    refused = notPermitted(*rule);
                } else {
                    try {
                        reply = decide(out);
                        turn = meeting_->sendOrder().take();
                    } catch (const Ice::UserException& ex) {
                        refused.reset(ex.ice_clone());
                    }
                }
            }
            // Notifications leave before the reply, so a member's next request cannot
            // overtake them, and in the order the requests were decided, so every member
            // hears of the changes in the order the state took them.
            if (refused) {
                cb->ice_exception(*refused);
            } else {
                meeting_->sendOrder().send(turn, [&out] { out.flush(); });
                reply();
            }
        });
    }

    // Queues call(proxy) for each member of `to` that published a call-back object
    // under `identity`; a member that cannot be reached is skipped.
    template <class Prx, class Fn>
    void notify(Outbox& out, const std::vector<short>& to, const char* identity, Fn call) const
    {
        for (short t : to) {
            const Ice::ObjectPrx base = meeting_->callback(t, identity);
            if (!base)
                continue;
            const Prx proxy = Prx::uncheckedCast(base);
            out.add([proxy, call] {
                try {
                    // An asynchronous call on a proxy whose connection is still being
                    // made waits in that proxy's own queue, and such queues are emptied
                    // in no particular order once the connection is up: a notification
                    // made later could then overtake this one. Having the connection
                    // first puts the call straight onto it, in the order made.
                    proxy->ice_getConnection();
                    call(proxy);
                } catch (const Ice::Exception&) {
                }
            });
        }
    }

    // Members a rule's audience names, given the current sharer and the request's target.
    std::vector<short> audience(const char* op, short sharer, short target) const;

    MeetingPtr meeting_;
    const short self_;
    const char* const interface_;
    const Rule* const rulesBegin_;
    const Rule* const rulesEnd_;
    std::mutex& mutex_;
};

// The reply of a request without a result.
template <class Cb> std::function<void()> done(const Cb& cb)
{
    return [cb] { cb->ice_response(); };
}

// A refusal for a state conflict (nothing shared, no such board ...).
Common::ConferenceError conflict(const std::string& description);

} // namespace peers
