// Questions and answers as the control server keeps them: questions numbered from 1,
// each change announced to every member, the requester included. A question taken by
// one member cannot be taken or answered by another; deleted questions stay in the
// list. Only hosts delete all questions or change the type list.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/Question.h>

#include <ctime>
#include <set>

namespace peers {

namespace {

// The names must match the strings given to serve and announce: without a row the caller's role is
// not checked and nobody is notified. The rows know only roles; whether a question is free, taken
// or answered is checked in the methods.
const Rule kQuestionRules[] = {
    {"askQues", kAnyone, Audience::All, ""},
    {"lockQues", kAnyone, Audience::All, ""},
    {"replyQues", kAnyone, Audience::All, ""},
    {"publicQues", kAnyone, Audience::All, ""},
    {"modifyQues", kAnyone, Audience::All, ""},
    {"delQues", kAnyone, Audience::All, ""},
    {"delAllQues", kHost, Audience::All, "only a host deletes all questions"},
    {"quesTypeChange", kAnyone, Audience::All, ""},
    {"getQuesList", kAnyone, Audience::None, ""},
    {"getQuesType", kAnyone, Audience::None, ""},
    {"modifyQuesType", kHost, Audience::All, "only a host changes the question types"},
};

// One object shared by the servants of all members. RuleServant holds its mutex while a request's
// lambda runs, so the lambdas use the fields without locking, and must not lock the mutex again.
struct QuestionState {
    std::mutex mutex;
    Conference::QuesList questions;
    Conference::QuesTypeList types;
    // The last number given out. Deleting questions does not lower it, so an id is not used twice
    // until the whole state is reset.
    int lastID = 0;
};
typedef std::shared_ptr<QuestionState> QuestionStatePtr;

// The identity under which notify looks for a member's call-back object; a member without one is
// skipped.
const char* const kAnsQueCallback = "AnsQueCallback";
using Conference::AnsQueCallbackPrx;

// Wall-clock seconds, used for the deal, publish and delete times.
Ice::Int now()
{
    return static_cast<Ice::Int>(std::time(nullptr));
}

// One servant per member, so self_ tells who calls. A changing request works on the shared state
// in its lambda, queues a notification with copies of the new values and returns the reply; serve
// sends both after the lock is released. An exception thrown in the lambda becomes the answer, so
// checks come before the first change.
class AnsQuesCtrlI : public Conference::AnsQuesCtrl, public RuleServant {
  public:
    // The base keeps only a reference to the mutex; s_ keeps the state, and so the mutex, alive as
    // long as the servant.
    AnsQuesCtrlI(const MeetingPtr& meeting, short self, const QuestionStatePtr& state)
        : RuleServant(meeting, self, "AnsQuesCtrl", std::begin(kQuestionRules), std::end(kQuestionRules),
                      state->mutex),
          s_(state)
    {
    }

// Declares the reply parameter of an operation: ZT_CB(askQues) becomes "const
// Conference::AMD_AnsQuesCtrl_askQuesPtr& cb".
#define ZT_CB(op) const Conference::AMD_AnsQuesCtrl_##op##Ptr& cb
    void askQues_async(ZT_CB(askQues), const Conference::QuesAsk& ask, const Ice::Current&) override
    {
        serve(
            this, "askQues", cb,
            [this, cb, ask](Outbox& out) {
                // The lambda captures ask by value, because a scripted delay can run it after this
                // call has returned.
                Conference::QuesInf q{};
                q.id = ++s_->lastID;
                q.ask = ask;
                q.ask.asker = self_; // the asker is the caller, whatever it claims
                // A new question is unanswered, with no dealer, publisher or deleter and with zero
                // times.
                q.deal = Conference::QuesDeal{Conference::QS_NOT_REPLIED, "", 0, 0, 0, 0, 0, 0};
                s_->questions.push_back(q);
                // Copied out of q, since the notification and the reply run when the lock is no
                // longer held.
                const Ice::Int id = q.id;
                const Conference::QuesAsk a = q.ask;
                announce(out, "askQues",
                         [id, a](const AnsQueCallbackPrx& p) { p->begin_askQuesNotify(id, a); });
                return std::function<void()>([cb, id] { cb->ice_response(id); });
            },
            ask.typeID, ask.content);
    }
    void lockQues_async(ZT_CB(lockQues), Ice::Int id, bool bLock, const Ice::Current&) override
    {
        serve(
            this, "lockQues", cb,
            [this, cb, id, bLock](Outbox& out) {
                Conference::QuesInf& q = live(id);
                // Locking goes from QS_NOT_REPLIED to QS_REPLYING and unlocking goes back. If
                // members 3 and 5 both try to lock, the second finds QS_REPLYING and gets the 409.
                const Conference::QuesState want =
                    bLock ? Conference::QS_REPLYING : Conference::QS_NOT_REPLIED;
                const Conference::QuesState from =
                    bLock ? Conference::QS_NOT_REPLIED : Conference::QS_REPLYING;
                // Only the member who took the question can release it; a host has no special
                // right here.
                if (q.deal.state != from || (!bLock && q.deal.dealer != self_))
                    throw Conference::lockQuesError(409, "the question's state has changed");
                q.deal.state = want;
                // Terminal id 0 stands for no dealer, so a released question can be taken by the
                // next member.
                q.deal.dealer = bLock ? self_ : 0;
                q.deal.dealTime = now();
                const Conference::QuesDeal d = q.deal;
                announce(out, "lockQues",
                         [id, d](const AnsQueCallbackPrx& p) { p->begin_lockQuesNotify(id, d); });
                return done(cb);
            },
            id, bLock);
    }
    void replyQues_async(ZT_CB(replyQues), Ice::Int id, const Conference::QuesDeal& deal,
                         const Ice::Current&) override
    {
        serve(
            this, "replyQues", cb,
            [this, cb, id, deal](Outbox& out) {
                Conference::QuesInf& q = live(id);
                // An answer needs no lock first: a free question can be answered directly, a taken
                // one only by its taker. An answered question is refused here and goes through
                // modifyQues.
                const bool mine = q.deal.state == Conference::QS_REPLYING && q.deal.dealer == self_;
                if (!mine && q.deal.state != Conference::QS_NOT_REPLIED)
                    throw Conference::lockQuesError(409, "the question is taken or answered");
                // The answer is not public until publicQues says so. Of the deal the client sent,
                // only replyContent is used; state, dealer and time are set by the server.
                q.deal.state = Conference::QS_NOT_PUBLIC;
                q.deal.replyContent = deal.replyContent;
                q.deal.dealer = self_;
                q.deal.dealTime = now();
                const Conference::QuesDeal d = q.deal;
                announce(out, "replyQues",
                         [id, d](const AnsQueCallbackPrx& p) { p->begin_replyQuesNotify(id, d); });
                return done(cb);
            },
            id, deal.replyContent);
    }
    void publicQues_async(ZT_CB(publicQues), Ice::Int id, bool bPublic, const Ice::Current&) override
    {
        serve(
            this, "publicQues", cb,
            [this, cb, id, bPublic](Outbox& out) {
                Conference::QuesInf& q = live(id);
                // Only an answered question can be published or withdrawn. Repeating the present
                // setting is allowed and announced again.
                if (q.deal.state != Conference::QS_NOT_PUBLIC && q.deal.state != Conference::QS_PUBLISHED)
                    throw Conference::lockQuesError(409, "the question has no answer");
                q.deal.state = bPublic ? Conference::QS_PUBLISHED : Conference::QS_NOT_PUBLIC;
                // Set on withdrawal too, so the publisher is the last member who changed the
                // setting.
                q.deal.publisher = self_;
                q.deal.publishTime = now();
                const short by = self_;
                announce(out, "publicQues", [id, bPublic, by](const AnsQueCallbackPrx& p) {
                    p->begin_publicQuesNotify(id, bPublic, by);
                });
                return done(cb);
            },
            id, bPublic);
    }
    void modifyQues_async(ZT_CB(modifyQues), Ice::Int id, const Conference::QuesDeal& deal,
                          const Ice::Current&) override
    {
        serve(
            this, "modifyQues", cb,
            [this, cb, id, deal](Outbox& out) {
                Conference::QuesInf& q = live(id);
                if (q.deal.state != Conference::QS_NOT_PUBLIC && q.deal.state != Conference::QS_PUBLISHED)
                    throw Conference::lockQuesError(409, "the question has no answer to change");
                // The state is left alone, so a published answer stays published with its new
                // text. The dealer becomes the member who made the change.
                q.deal.replyContent = deal.replyContent;
                q.deal.dealer = self_;
                q.deal.dealTime = now();
                const Conference::QuesDeal d = q.deal;
                announce(out, "modifyQues",
                         [id, d](const AnsQueCallbackPrx& p) { p->begin_modifyQuesNotify(id, d); });
                return done(cb);
            },
            id, deal.replyContent);
    }
    void delQues_async(ZT_CB(delQues), Ice::Int id, const Ice::Current&) override
    {
        serve(
            this, "delQues", cb,
            [this, cb, id](Outbox& out) {
                Conference::QuesInf& q = live(id);
                // A question being answered can be deleted only by the member answering it; in the
                // other live states anyone may delete it.
                if (q.deal.state == Conference::QS_REPLYING && q.deal.dealer != self_)
                    throw Conference::delQuesError(409, "another member is answering the question");
                // The entry stays and is only marked: getQuesList still returns it, while live()
                // refuses further requests for it.
                q.deal.state = Conference::QS_DELETED;
                q.deal.deleter = self_;
                q.deal.delTime = now();
                const short by = self_;
                announce(out, "delQues",
                         [id, by](const AnsQueCallbackPrx& p) { p->begin_delQuesNotify(id, by); });
                return done(cb);
            },
            id);
    }
    void delAllQues_async(ZT_CB(delAllQues), const Ice::Current&) override
    {
        serve(this, "delAllQues", cb, [this, cb](Outbox& out) {
            // Unlike delQues, this removes the entries themselves. lastID stays, so after
            // questions 1 to 4 the next one is number 5.
            s_->questions.clear();
            const short by = self_;
            announce(out, "delAllQues", [by](const AnsQueCallbackPrx& p) { p->begin_delAllQuesNotify(by); });
            return done(cb);
        });
    }
    void quesTypeChange_async(ZT_CB(quesTypeChange), Ice::Int id, const std::string& typeID,
                              const Ice::Current&) override
    {
        serve(
            this, "quesTypeChange", cb,
            [this, cb, id, typeID](Outbox& out) {
                Conference::QuesInf& q = live(id);
                // An empty key is accepted and leaves the question without a type; any other key
                // must name a type that is not removed.
                if (!typeID.empty() && !knownType(typeID))
                    throw Conference::modifyQuesTypeError(409, "no such question type");
                q.ask.typeID = typeID;
                announce(out, "quesTypeChange", [id, typeID](const AnsQueCallbackPrx& p) {
                    p->begin_quesTypeChangeNotify(id, typeID);
                });
                return done(cb);
            },
            id, typeID);
    }
    void getQuesList_async(ZT_CB(getQuesList), const Ice::Current&) override
    {
        serve(this, "getQuesList", cb, [this, cb](Outbox&) {
            // Copied under the lock, because the reply is sent after its release, when another
            // request may be changing the list.
            const Conference::QuesList list = s_->questions;
            return std::function<void()>([cb, list] { cb->ice_response(list); });
        });
    }
    void getQuesType_async(ZT_CB(getQuesType), const Ice::Current&) override
    {
        serve(this, "getQuesType", cb, [this, cb](Outbox&) {
            const Conference::QuesTypeList types = s_->types;
            return std::function<void()>([cb, types] { cb->ice_response(types); });
        });
    }
    void modifyQuesType_async(ZT_CB(modifyQuesType), const Conference::QuesTypeList& types,
                              const Ice::Current&) override
    {
        serve(
            this, "modifyQuesType", cb,
            [this, cb, types](Outbox& out) {
                std::set<std::string> keys;
                // insert reports false in second for a key already in the set, so the keys "a",
                // "b", "a" are refused at the third, before the stored list is touched.
                for (const Conference::QuesType& t : types)
                    if (t.typeID.empty() || !keys.insert(t.typeID).second)
                        throw Conference::modifyQuesTypeError(409, "type keys are unique and not empty");
                // A type that was known stays in the list, as removed when it is left out.
                Conference::QuesTypeList merged = types;
                // With "a" and "b" stored and "b" and "c" sent, the result is "b" and "c" as sent,
                // then "a" marked as removed. A removed type can come back by being sent again.
                for (const Conference::QuesType& old : s_->types) {
                    bool kept = false;
                    for (const Conference::QuesType& t : types)
                        kept = kept || t.typeID == old.typeID;
                    if (!kept)
                        merged.push_back(Conference::QuesType{old.typeID, old.typeName, true});
                }
                s_->types = merged;
                const short by = self_;
                // Members get the merged list, with the removed types, and not just what the
                // caller sent.
                announce(out, "modifyQuesType", [by, merged](const AnsQueCallbackPrx& p) {
                    p->begin_modifyQuesTypeNotify(by, merged);
                });
                return done(cb);
            },
            types);
    }
#undef ZT_CB

  private:
    // A question that exists and is not deleted.
    Conference::QuesInf& live(Ice::Int id)
    {
        // The result refers into s_->questions, so use it only inside the lambda and before the
        // list itself is changed. An unknown id and a deleted question end in the same exception.
        for (Conference::QuesInf& q : s_->questions)
            if (q.id == id) {
                if (q.deal.state == Conference::QS_DELETED)
                    break;
                return q;
            }
        throw Conference::quesNotExistError(404, "the question has been deleted");
    }
    bool knownType(const std::string& typeID) const
    {
        // Removed types stay in the list but do not count as known.
        for (const Conference::QuesType& t : s_->types)
            if (t.typeID == typeID && !t.bDeleted)
                return true;
        return false;
    }
    // Queues the call for the audience that op's rule names. The zeros are the sharer and the
    // target, which no rule in this table uses.
    template <class Fn> void announce(Outbox& out, const char* op, Fn call)
    {
        notify<AnsQueCallbackPrx>(out, audience(op, 0, 0), kAnsQueCallback, call);
    }

    QuestionStatePtr s_;
};

} // namespace

// Registers the interface with a factory that makes one servant per terminal id. The factory and
// the clean-up function capture the same state, which is how the members come to share one
// question list.
void addQuestionInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    QuestionStatePtr state = std::make_shared<QuestionState>();
    meeting.addInterface(
        "AnsQuesCtrl", [m, state](short termID) { return new AnsQuesCtrlI(m, termID, state); },
        Meeting::LoginFill(), Meeting::MemberHook(),
        [state] {
            // Clears the state in place under the requests' own lock, so servants that already
            // exist see the empty lists, and the next question is number 1 again.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->questions.clear();
            state->types.clear();
            state->lastID = 0;
        });
}

} // namespace peers
