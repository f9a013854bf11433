// Chat as the control server keeps it: messages numbered from 1 in the meeting, each
// delivered to its sender and its recipients (32767: everybody), the catch-up after a
// login, and the members a host has forbidden to chat.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/IM.h>

#include <set>

namespace peers {

namespace {

// A target value rather than a terminal, and the largest a 16-bit short can hold. Code that
// compares targets has to test for it separately, as concerns and sendIMMsg_async do.
constexpr short kEverybody = 32767;

const Rule kIMRules[] = {
    {"getLastMsg", kAnyone, Audience::None, ""},
    {"sendIMMsg", kAnyone, Audience::Target, ""},
    {"getIMForbidList", kAnyone, Audience::None, ""},
    {"setIMForbidStatus", kHost, Audience::All, "only a host forbids a member to chat"},
};

// Everything here is kept by terminal ID and outlives a single login: the interface registers no
// hook for a member that logs in again, so only the meeting's reset empties it.
struct IMState {
    std::mutex mutex;
    std::vector<Conference::OutIMMsgInfo> messages;
    std::set<short> forbidden;
};
typedef std::shared_ptr<IMState> IMStatePtr;

const char* const kIMCallback = "IMCallback";
using Conference::IMCallbackPrx;

// Decides what the catch-up may show a member. The sender test gives members back their own
// private messages; a private message between two others stays hidden.
bool concerns(const Conference::OutIMMsgInfo& m, short member)
{
    return m.msg.targetTermID == kEverybody || m.msg.targetTermID == member || m.senderTermID == member;
}

class IMSessionI : public Conference::IMSession, public RuleServant {
  public:
    IMSessionI(const MeetingPtr& meeting, short self, const IMStatePtr& state)
        : RuleServant(meeting, self, "IMSession", std::begin(kIMRules), std::end(kIMRules), state->mutex),
          s_(state)
    {
    }

#define ZT_CB(op) const Conference::AMD_IMSession_##op##Ptr& cb
    void getLastMsg_async(ZT_CB(getLastMsg), Ice::Int index, const Ice::Current&) override
    {
        // The index is the last one the caller has seen, so 0 asks for everything. With messages 1
        // to 3 stored and index 1, the caller gets 2 and 3, less those that do not concern it, so
        // gaps in the numbers are normal for a client.
        serve(
            this, "getLastMsg", cb,
            [this, cb, index](Outbox&) {
                Conference::outMsgList after;
                for (const auto& m : s_->messages)
                    if (m.msgIndex > index && concerns(m, self_))
                        after.push_back(m);
                // The answer carries its own copy of the list, so sending it does not touch the
                // shared messages.
                return std::function<void()>([cb, after] { cb->ice_response(after); });
            },
            index);
    }
    void sendIMMsg_async(ZT_CB(sendIMMsg), const Conference::InIMMsgInfo& msg, const Ice::Current&) override
    {
        serve(
            this, "sendIMMsg", cb,
            [this, cb, msg](Outbox& out) {
                // Checked before anything is stored, so a refused message uses up no number and
                // never shows in a catch-up.
                if (s_->forbidden.count(self_))
                    throw Conference::MemberDeactivedError(403, "the member is forbidden to chat");
                Conference::OutIMMsgInfo m{};
                // The number follows from the list's size: with two messages stored, the next is
                // 3. This holds only while messages are appended and never removed one by one.
                m.msgIndex = static_cast<Ice::Int>(s_->messages.size()) + 1;
                m.senderTermID = self_;
                m.senderName = meeting_->member(self_).nickname;
                m.msg = msg;
                s_->messages.push_back(m);
                std::vector<short> to;
                if (msg.targetTermID == kEverybody)
                    to = meeting_->termIDs();
                else
                    to = audience("sendIMMsg", 0, msg.targetTermID);
                // termIDs already includes the sender, and so does a message to oneself; the
                // search keeps such a sender from getting it twice. For a message from 2 to 5, an
                // audience of {5} becomes {5, 2}.
                if (std::find(to.begin(), to.end(), self_) == to.end())
                    to.push_back(self_);
                notify<IMCallbackPrx>(out, to, kIMCallback,
                                      [m](const IMCallbackPrx& p) { p->begin_receiveIMMsg(m); });
                return done(cb);
            },
            msg.targetTermID, msg.content);
    }
    void getIMForbidList_async(ZT_CB(getIMForbidList), const Ice::Current&) override
    {
        serve(this, "getIMForbidList", cb, [this, cb](Outbox&) {
            // Copied from a set, so the list is in ascending order and without duplicates.
            const Conference::termIDList list(s_->forbidden.begin(), s_->forbidden.end());
            return std::function<void()>([cb, list] { cb->ice_response(list); });
        });
    }
    void setIMForbidStatus_async(ZT_CB(setIMForbidStatus), Ice::Short termID, bool bForbid,
                                 const Ice::Current&) override
    {
        serve(
            this, "setIMForbidStatus", cb,
            [this, cb, termID, bForbid](Outbox& out) {
                // Keeps IDs of terminals that never entered out of the forbidden set. Setting a
                // status the member already has changes nothing in the set, but the notice still
                // goes out.
                if (!meeting_->has(termID))
                    throw conflict("no such member");
                if (bForbid)
                    s_->forbidden.insert(termID);
                else
                    s_->forbidden.erase(termID);
                const short by = self_;
                notify<IMCallbackPrx>(out, audience("setIMForbidStatus", 0, 0), kIMCallback,
                                      [by, termID, bForbid](const IMCallbackPrx& p) {
                                          p->begin_notifyIMForbidStatus(by, termID, bForbid);
                                      });
                return done(cb);
            },
            termID, bForbid);
    }
#undef ZT_CB

  private:
    IMStatePtr s_;
};

} // namespace

void addIMInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    IMStatePtr state = std::make_shared<IMState>();
    meeting.addInterface(
        "IMSession", [m, state](short termID) { return new IMSessionI(m, termID, state); },
        Meeting::LoginFill(), Meeting::MemberHook(),
        [state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->messages.clear();
            state->forbidden.clear();
        });
}

} // namespace peers
