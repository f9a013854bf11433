// Servants of the test control server.
#pragma once

#include "Meeting.h"
#include "MeetingRoom.h"
#include "PstnCalls.h"
#include "ScriptState.h"

#include <ice/Control/Conference.h>
#include <ice/Resm/resm.h>
#include <tests/peers/slice/PeerScript.h>

#include <atomic>
#include <sstream>
#include <type_traits>
#include <utility>

namespace peers {

namespace detail {
// Chosen when the expression in the specialisation below does not compile for T, which makes the
// answer false instead of an error. IsTabId works the same way.
template <class T, class = void> struct HasSize : std::false_type {
};
template <class T> struct HasSize<T, std::void_t<decltype(std::declval<T>().size())>> : std::true_type {
};
// Recognises a structure by its fields ownerID and index, not by its type, so any type that has
// both is written as a pair.
template <class T, class = void> struct IsTabId : std::false_type {
};
template <class T>
struct IsTabId<T, std::void_t<decltype(std::declval<T>().ownerID), decltype(std::declval<T>().index)>>
    : std::true_type {
};
} // namespace detail

// One argument as request-log text.
template <class T> std::string describe(const T& value)
{
    // The order of the branches matters. A string also has size() and would be logged as a length,
    // and bool counts as arithmetic and would be logged as 1 or 0, so both come before the general
    // cases.
    if constexpr (std::is_same_v<T, std::string>) {
        return describeString(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>) {
        // Enums and characters are widened to a number first, so a byte of 65 is logged as "65"
        // and not as a letter.
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_same_v<T, Conference::Contact>) {
        return "{" + std::to_string(value.id) + "," + describeString(value.name) + "," +
               describeString(value.phone) + "}";
    } else if constexpr (std::is_same_v<T, Conference::ContactIdType>) {
        return "{" + std::to_string(value.id) + "," + std::to_string(int(value.type)) + "}";
    } else if constexpr (detail::HasSize<T>::value) {
        return "{" + std::to_string(value.size()) + "}"; // sequences and dictionaries: their size
    } else if constexpr (detail::IsTabId<T>::value) {
        return "{" + std::to_string(value.ownerID) + "," + std::to_string(value.index) + "}";
    } else {
        return "{}"; // other structures: their presence
    }
}

// Text arguments of a scripted call, as one recorded argument.
inline std::string joinArgs(const Ice::StringSeq& args)
{
    // The comma depends on the text so far being non-empty: "a", "b" gives "a,b", while empty
    // arguments at the front leave no comma behind.
    std::string out;
    for (const std::string& a : args)
        out += (out.empty() ? "" : ",") + a;
    return out;
}

// Builds the line that tests compare with the request log, one space before each argument:
// operation kickout with terminal 5 gives kickout 5, and a text argument appears in quotes.
// Changing this format, or describe(), changes what those tests see.
template <class... Args> std::string requestLine(const char* op, const Args&... args)
{
    std::string line = op;
    ((line += " " + describe(args)), ...);
    return line;
}

// One member's session, with termID_ as the caller. An operation is first recorded and then handed
// to ScriptState::answer under the scope "Op." plus its name, so a request that is scripted to
// fail is still in the log. Changes to the room belong inside the success function, which a
// scripted refusal never runs.
class ConferenceSessionI : public Conference::ConferenceSession {
  public:
    ConferenceSessionI(const ScriptStatePtr& script, const MeetingRoomPtr& room, short termID)
        : script_(script), room_(room), termID_(termID)
    {
    }

// Relies on script_ and on a parameter called cb in the method that uses it. The operation name is
// turned into text for both the log and the scope, so it has to be spelled as the tests and
// scenarios spell it.
#define ZT_VOID_OP(op, ...)                                                                                  \
    script_->record(requestLine(#op, ##__VA_ARGS__));                                                        \
    script_->answer("Op." #op, cb, [cb] { cb->ice_response(); })
// The result is worked out when the request arrives, not when it is answered: with a delay the
// reply still carries the earlier value.
#define ZT_RESULT_OP(op, result, ...)                                                                        \
    script_->record(requestLine(#op, ##__VA_ARGS__));                                                        \
    script_->answer("Op." #op, cb, [cb, r = (result)] { cb->ice_response(r); })
#define ZT_CB(op) const Conference::AMD_ConferenceSession_##op##Ptr& cb
// A member request whose success changes the meeting: the answer goes first, then the
// room's call-backs.
#define ZT_ROOM_OP(op, effect, ...)                                                                          \
    script_->record(requestLine(#op, ##__VA_ARGS__));                                                        \
    script_->answer("Op." #op, cb, [=] {                                                                     \
        cb->ice_response();                                                                                  \
        effect;                                                                                              \
    })

    void keepAlive_async(ZT_CB(keepAlive), const Conference::StatusDict& s, const Ice::Current&) override
    {
        ZT_VOID_OP(keepAlive, s);
    }
    void exit_async(ZT_CB(exit), const std::string& reason, const Ice::Current&) override
    {
        // The caller's id is given twice because the member removes itself; kickout passes the
        // caller first and then the member to be removed.
        ZT_ROOM_OP(exit, room_->remove(termID_, termID_, Conference::LEFT_REASON_EXIT), reason);
    }
    void setAppStatus_async(ZT_CB(setAppStatus), bool active, const Ice::Current&) override
    {
        ZT_ROOM_OP(setAppStatus, room_->appStatus(termID_, active), active);
    }
    void changeNickname_async(ZT_CB(changeNickname), Ice::Short termID, const std::string& nickname,
                              const Ice::Current&) override
    {
        script_->record(requestLine("changeNickname", termID, nickname));
        // A scenario can have the server settle on another name than the one asked for. That name
        // is what the room tries, what the reply returns and what a refusal reports.
        const std::string result = script_->get("Op.changeNickname.Result", nickname);
        script_->answer("Op.changeNickname", cb, [=] {
            // Unlike the other room changes this one runs before the reply, because only rename()
            // tells whether the answer is success or a duplicate.
            if (room_->rename(termID_, termID, result)) {
                cb->ice_response(result);
                return;
            }
            Conference::FieldDuplicatedError taken;
            taken.name = "nickname";
            taken.value = result;
            cb->ice_exception(taken);
        });
    }
    void getActiveMembers_async(ZT_CB(getActiveMembers), const Ice::Current&) override
    {
        ZT_RESULT_OP(getActiveMembers, room_->members());
    }
    void getContacts_async(ZT_CB(getContacts), const Ice::Current&) override
    {
        // Always an empty tree, unless the scenario scripts an exception.
        ZT_RESULT_OP(getContacts, Conference::ContactTree());
    }
    void applyDemoActor_async(ZT_CB(applyDemoActor), const Ice::Current&) override
    {
        ZT_ROOM_OP(applyDemoActor, room_->applyDemo(termID_));
    }
    void getOption_async(ZT_CB(getOption), const Ice::Current&) override
    {
        ZT_RESULT_OP(getOption, script_->getInt("Op.getOption.Result", 0));
    }
    void getMyDetail_async(ZT_CB(getMyDetail), const Ice::Current&) override
    {
        // Value-initialised, so fields that are not filled below go out as zero or empty. The
        // identity is read from the most recent login in the script.
        Conference::Contact self{};
        self.id = script_->lastLogin().memberID;
        self.type = script_->lastLogin().memberType;
        self.name = script_->lastLogin().nickName;
        ZT_RESULT_OP(getMyDetail, self);
    }
    void getInfo_async(ZT_CB(getInfo), const Ice::Current&) override
    {
        Conference::StringStringMap info;
        // The prefix is cut off: the setting "Login.Property.Topic" is returned under the key
        // "Topic".
        for (const auto& [key, value] : script_->below("Login.Property."))
            info[key] = value;
        ZT_RESULT_OP(getInfo, info);
    }
    void setAgenda_async(ZT_CB(setAgenda), const std::string& agenda, const Ice::Current&) override
    {
        ZT_ROOM_OP(setAgenda, room_->setAgenda(agenda), agenda);
    }
    void getPSTNNumber_async(ZT_CB(getPSTNNumber), const Ice::Current&) override
    {
        // An empty string when the scenario sets no number.
        ZT_RESULT_OP(getPSTNNumber, script_->get("Op.getPSTNNumber.Result"));
    }
    // Calling in: a number or code binds once its request succeeded, before the answer.
    void setPSTNNumber_async(ZT_CB(setPSTNNumber), const std::string& number, bool flag,
                             const Ice::Current&) override
    {
        // Fetched before the answer and captured with the terminal id by value, so a delayed
        // answer needs nothing from this servant. The same holds for the two PIN operations below.
        auto conference = PstnCalls::of(room_);
        const short termID = termID_;
        script_->record(requestLine("setPSTNNumber", number, flag));
        script_->answer("Op.setPSTNNumber", cb, [cb, conference, termID, number] {
            conference->registerNumber(termID, number);
            cb->ice_response();
        });
    }
    void generatePIN_async(ZT_CB(generatePIN), const Ice::Current&) override
    {
        script_->record(requestLine("generatePIN"));
        auto conference = PstnCalls::of(room_);
        const short termID = termID_;
        // Empty when the scenario gives no code; newCode() is handed it either way, and its return
        // value is the reply.
        const std::string scripted = script_->get("Op.generatePIN.Result");
        script_->answer("Op.generatePIN", cb, [cb, conference, termID, scripted] {
            // The code is made inside the success function, so a refused request leaves no code
            // behind.
            cb->ice_response(conference->newCode(termID, scripted));
        });
    }
    void cancelPIN_async(ZT_CB(cancelPIN), const Ice::Current&) override
    {
        auto conference = PstnCalls::of(room_);
        const short termID = termID_;
        script_->record(requestLine("cancelPIN"));
        script_->answer("Op.cancelPIN", cb, [cb, conference, termID] {
            conference->dropCode(termID);
            cb->ice_response();
        });
    }
    void changeMemberRights_async(ZT_CB(changeMemberRights), const Conference::ChangedRightsSeq& rights,
                                  const Ice::Current&) override
    {
        ZT_ROOM_OP(changeMemberRights, room_->changeRights(rights), rights);
    }
    void getAllMemberRights_async(ZT_CB(getAllMemberRights), const Ice::Current&) override
    {
        // Always an empty result; rights changed through changeMemberRights do not show up here.
        ZT_RESULT_OP(getAllMemberRights, Conference::MemberRights());
    }
    void changeOption_async(ZT_CB(changeOption), Ice::Int option, const Ice::Current&) override
    {
        ZT_ROOM_OP(changeOption, room_->changeOption(option), option);
    }
    void setDemoActor_async(ZT_CB(setDemoActor), Ice::Short termID, const Ice::Current&) override
    {
        ZT_ROOM_OP(setDemoActor, room_->setActor(termID_, termID, Conference::DEMO_AT), termID);
    }
    void setHostActor_async(ZT_CB(setHostActor), Ice::Short termID, const std::string& password,
                            const Ice::Current&) override
    {
        // The password is a secret: the request log keeps only whether one came.
        script_->record(requestLine("setHostActor", termID, std::string(password.empty() ? "" : "***")));
        // Read when the request arrives, so a delayed answer is checked against the password that
        // was set then.
        const std::string expected = script_->get("Room.HostPassword");
        script_->answer("Op.setHostActor", cb, [=] {
            // Without a configured password any password is accepted. The check comes after the
            // scripted behaviour, so an exception from the scenario wins over AuthError.
            if (!expected.empty() && password != expected) {
                cb->ice_exception(Conference::AuthError());
                return;
            }
            cb->ice_response();
            // Runs after the reply and only when the password passed, so a refusal leaves the
            // roles as they were.
            room_->setActor(termID_, termID, Conference::HOST_AT);
        });
    }
    void setPSTNHostActor_async(ZT_CB(setPSTNHostActor), const Conference::ContactIdType& contactId,
                                const Ice::Current&) override
    {
        // A local because the macro's lambda copies the locals it names; the handle is then still
        // there for a delayed answer.
        auto conference = PstnCalls::of(room_);
        ZT_ROOM_OP(setPSTNHostActor, conference->setHost(contactId), contactId);
    }
    void getPSTNHostActor_async(ZT_CB(getPSTNHostActor), const Ice::Current&) override
    {
        ZT_RESULT_OP(getPSTNHostActor, PstnCalls::of(room_)->host());
    }
    void allowDemoActor_async(ZT_CB(allowDemoActor), Ice::Short termID, bool allow,
                              const Ice::Current&) override
    {
        // The two outcomes go to different room calls: allowing makes the member the demo actor,
        // while refusing only rejects the request.
        ZT_ROOM_OP(allowDemoActor,
                   allow ? room_->setActor(termID_, termID, Conference::DEMO_AT)
                         : room_->rejectDemo(termID_, termID),
                   termID, allow);
    }
    void setAssistantActor_async(ZT_CB(setAssistantActor), Ice::Short termID, bool assistant,
                                 const Ice::Current&) override
    {
        ZT_ROOM_OP(setAssistantActor, room_->setAssistant(termID_, termID, assistant), termID, assistant);
    }
    // The telephone side: the server's invitee lists, scripted call states, telephone
    // members entering on a connected call.
    void getInviteMembers_async(ZT_CB(getInviteMembers), const Ice::Current&) override
    {
        ZT_RESULT_OP(getInviteMembers, room_->invitees());
    }
    void getSelfInviteInfo_async(ZT_CB(getSelfInviteInfo), const Ice::Current&) override
    {
        // The answer for someone who is not on the invitee list; its state can be set by the
        // scenario and is INVITE_PREPARE otherwise.
        Conference::InvitedMember self{};
        self.flag = false;
        self.state = script_->getInt("Op.getSelfInviteInfo.Result", Conference::INVITE_PREPARE);
        Conference::ContactIdType account{};
        account.id = script_->lastLogin().memberID;
        account.type = script_->lastLogin().memberType;
        Conference::InvitedMember listed{};
        // A listed entry replaces the whole default, so the scripted state counts only for an
        // account that the room does not find.
        if (room_->findInvitee(account, listed))
            self = listed;
        ZT_RESULT_OP(getSelfInviteInfo, self);
    }
    void addPSTNInvite_async(ZT_CB(addPSTNInvite), const Conference::ContactSeq& members, bool failedSendSms,
                             const Ice::Current&) override
    {
        script_->record(requestLine("addPSTNInvite", members, failedSendSms));
        // No start function: the invitees are listed but nobody is called. Calls are placed by
        // callInvite, or by beginConference once its host is connected.
        answerInvite("Op.addPSTNInvite", cb, members, Conference::INV_TYPE_PSTN, nullptr);
    }
    void modifyPSTNInvitee_async(ZT_CB(modifyPSTNInvitee), Conference::INVITE_TYPE type,
                                 const Conference::Contact& invitee, const Ice::Current&) override
    {
        ZT_ROOM_OP(modifyPSTNInvitee, room_->renameInvitee(type, invitee), type, invitee);
    }
    void smsInvite_async(ZT_CB(smsInvite), const Conference::ContactSeq& members,
                         const Ice::Current&) override
    {
        script_->record(requestLine("smsInvite", members));
        answerInvite("Op.smsInvite", cb, members, Conference::INV_TYPE_SMS,
                     [this](const Conference::Contact& c) { sendSms(c); });
    }
    void callInvite_async(ZT_CB(callInvite), const Conference::ContactSeq& members, bool failedSendSms,
                          const Ice::Current&) override
    {
        script_->record(requestLine("callInvite", members, failedSendSms));
        // Step 0 is the first entry of the number's scripted states.
        answerInvite("Op.callInvite", cb, members, Conference::INV_TYPE_PSTN,
                     [this](const Conference::Contact& c) { placeCall(c, 0); });
    }
    void emailInvite_async(ZT_CB(emailInvite), const Conference::ContactSeq& members,
                           const Ice::Current&) override
    {
        // Returns ids only; unlike the telephone and SMS invitations it stores no invitee in the
        // room.
        ZT_RESULT_OP(emailInvite, idsFor(members), members);
    }
    void removeInvitee_async(ZT_CB(removeInvitee), Conference::INVITE_TYPE type,
                             const Conference::Contact& invitee, const Ice::Current&) override
    {
        // The entry is named by type and phone number; the contact's id is not used.
        ZT_ROOM_OP(removeInvitee, room_->removeInvitee(type, invitee.phone), type, invitee);
    }
    void cancelCall_async(ZT_CB(cancelCall), const Conference::ContactIdType& contactId,
                          const Ice::Current&) override
    {
        ZT_ROOM_OP(cancelCall, room_->hangUp(termID_, contactId), contactId);
    }
    void callCustomerService_async(ZT_CB(callCustomerService), const Ice::Current&) override
    {
        ZT_VOID_OP(callCustomerService);
    }
    void sendFeedback_async(ZT_CB(sendFeedback), const std::string& description,
                            const std::string& contactInfo, const Ice::Current&) override
    {
        ZT_VOID_OP(sendFeedback, description, contactInfo);
    }
    void kickout_async(ZT_CB(kickout), Ice::Short termID, const Ice::Current&) override
    {
        ZT_ROOM_OP(kickout, room_->remove(termID_, termID, Conference::LEFT_REASON_KICK), termID);
    }
    void lockRoom_async(ZT_CB(lockRoom), bool lock, const Ice::Current&) override
    {
        ZT_ROOM_OP(lockRoom, room_->lock(lock), lock);
    }
    void beginConference_async(ZT_CB(beginConference), const Conference::Contact& host,
                               const Ice::Current&) override
    {
        Conference::ContactIdType id{};
        id.id = host.id;
        id.type = host.type;
        // Answered first; then the server calls the host and, once the host is
        // connected, begins the conference and calls the numbers invited by telephone.
        auto conference = PstnCalls::of(room_);
        script_->record(requestLine("beginConference", host));
        // placeCall is reached through this plain pointer, while keep is the counted handle that
        // keeps the servant alive. Both are captured together because the calls may go on long
        // after the dispatch has returned.
        ConferenceSessionI* self = this;
        Ice::ObjectPtr keep(this);
        script_->answer("Op.beginConference", cb, [cb, id, conference, host, self, keep] {
            cb->ice_response(id);
            conference->beginWith(host);
            // The inner function runs only if the host's scripted states reach PSTN_CONNECTED.
            // With states that stop earlier, such as "1,2", hostConnected() is not called and the
            // other numbers are not rung.
            self->placeCall(host, 0, [conference, self, keep](short termID) {
                // These calls get no connected function, so the chain ends with them.
                for (const Conference::Contact& next : conference->hostConnected(termID))
                    self->placeCall(next, 0);
            });
        });
    }
    void endConference_async(ZT_CB(endConference), const Ice::Current&) override
    {
        ZT_VOID_OP(endConference);
    }
    void toggleRoomLock_async(ZT_CB(toggleRoomLock), const Ice::Current&) override
    {
        ZT_VOID_OP(toggleRoomLock);
    }
    void broadcastMemberCount_async(ZT_CB(broadcastMemberCount), const Ice::Current&) override
    {
        ZT_VOID_OP(broadcastMemberCount);
    }
    void getMemberCount_async(ZT_CB(getMemberCount), const Ice::Current&) override
    {
        // One member unless the scenario says otherwise; the room is not asked.
        ZT_RESULT_OP(getMemberCount, script_->getInt("Op.getMemberCount.Result", 1));
    }
    void getBalance_async(ZT_CB(getBalance), const Ice::Current&) override
    {
        ZT_VOID_OP(getBalance);
    }
    void cancelCountdown_async(ZT_CB(cancelCountdown), const Ice::Current&) override
    {
        ZT_VOID_OP(cancelCountdown);
    }
    void getHistoryMembers_async(ZT_CB(getHistoryMembers), const Ice::ShortSeq& termIDs,
                                 const Ice::Current&) override
    {
        // Always empty; only the request and its ids are of interest to the log.
        ZT_RESULT_OP(getHistoryMembers, Conference::HistoryMembers(), termIDs);
    }
    void getHistoryMemberNames_async(ZT_CB(getHistoryMemberNames), const Ice::Current&) override
    {
        Conference::HistoryMemberNames names = room_->historyNames();
        // Put in after the room's names, so it replaces an entry the room may already have for
        // this terminal.
        names[termID_] = script_->lastLogin().nickName;
        ZT_RESULT_OP(getHistoryMemberNames, names);
    }
    void cancelAutoEnd_async(ZT_CB(cancelAutoEnd), const Ice::Current&) override
    {
        ZT_VOID_OP(cancelAutoEnd);
    }
    void netDetectResults_async(ZT_CB(netDetectResults), Ice::Int nLevel, bool bWifi,
                                const Ice::Current&) override
    {
        ZT_ROOM_OP(netDetectResults, room_->netState(termID_, nLevel, bWifi), nLevel, bWifi);
    }
    void getUserStatus_async(ZT_CB(getUserStatus), Ice::Short termID, Ice::Int valueTime,
                             const Ice::Current&) override
    {
        // A scripted exception has to be looked for here because the relay does not pass through
        // answer(). For the same reason ".Never" and ".DelayMs" have no effect on a relayed
        // request.
        if (room_->hasClient(termID) && script_->get("Op.getUserStatus.Exception").empty()) {
            // Asked of the member's own client, as the real server relays it.
            script_->record(requestLine("getUserStatus", termID, valueTime));
            room_->relayStatus(termID_, termID, valueTime, [cb](const Conference::StringStringMap* status) {
                // A null pointer means that no report was obtained; the caller then gets an error
                // instead of an empty status.
                if (status)
                    cb->ice_response(*status);
                else
                    cb->ice_exception(Common::ConferenceError(0, "no status report"));
            });
            return;
        }
        Conference::StringStringMap status;
        // Without a client to ask, the reply only echoes the requested time, and the scripted
        // behaviour applies as usual.
        status["valueTime"] = std::to_string(valueTime);
        ZT_RESULT_OP(getUserStatus, status, termID, valueTime);
    }

#undef ZT_VOID_OP
#undef ZT_RESULT_OP
#undef ZT_CB
#undef ZT_ROOM_OP

  private:
    // One id per contact, in request order, as the invitation module pairs them;
    // "Op.InviteIdCount" answers with fewer or more.
    Conference::ContactIdSeq idsFor(const Conference::ContactSeq& members) const
    {
        // With contacts of ids 0, 7 and 0 and the default first id, the result is 1000, 7, 1001. A
        // count of 2 cuts it to 1000, 7, and a count of 4 adds 1002 as a CT_CLIENT. Numbering
        // starts again at "Op.InviteFirstId" on every call, so two invitations can hand out the
        // same ids.
        Conference::ContactIdSeq ids;
        int next = script_->getInt("Op.InviteFirstId", 1000);
        const int count = script_->getInt("Op.InviteIdCount", static_cast<int>(members.size()));
        for (int i = 0; i < count; ++i) {
            Conference::ContactIdType id{};
            const bool own = i < static_cast<int>(members.size());
            // A contact that has an id keeps it and uses up no number; 0 stands for a contact
            // without one.
            id.id = own && members[i].id != 0 ? members[i].id : next++;
            id.type = own ? members[i].type : Conference::CT_CLIENT;
            ids.push_back(id);
        }
        return ids;
    }

    // An invitation's answer; once it succeeded the invitees are listed in state 0 and
    // each one's calls or messages start.
    template <class Callback>
    void answerInvite(const std::string& scope, const Callback& amd, const Conference::ContactSeq& members,
                      Conference::INVITE_TYPE type,
                      const std::function<void(const Conference::Contact&)>& start)
    {
        const Conference::ContactIdSeq ids = idsFor(members);
        Conference::ContactSeq listed = members;
        // Bounded by both lengths, because the scenario may return fewer or more ids than there
        // are contacts. Contacts left without an id keep their own.
        for (size_t i = 0; i < listed.size() && i < ids.size(); ++i)
            listed[i].id = ids[i].id;
        // Local copies, so that the success function does not reach through this for the room when
        // it runs late.
        MeetingRoomPtr room = room_;
        // The order counts: the client learns the ids first, then the invitees are listed under
        // those ids, and only then do calls or messages report on them.
        script_->answer(scope, amd, [amd, ids, listed, type, room, start] {
            amd->ice_response(ids);
            room->storeInvitees(type, listed, Conference::INVITE_PREPARE);
            if (start)
                for (const Conference::Contact& c : listed)
                    start(c);
        });
    }

    // The call's states, "Invite.States.<number>" or "Invite.States" (default 1,2,3),
    // one every "Invite.StepMs"; at 3 the number enters as a telephone member.
    // connected, when given, is told the terminal id of the number once it entered.
    void placeCall(const Conference::Contact& contact, size_t step,
                   const std::function<void(short termID)>& connected = nullptr)
    {
        std::string states = script_->get("Invite.States." + contact.phone);
        // An empty setting for the number counts as none, so the general list is used.
        if (states.empty())
            states = script_->get("Invite.States", "1,2,3");
        const std::vector<std::string> list = splitList(states);
        // Ends the chain. The list is read anew for every step, so a test that changes it during a
        // call changes the steps still to come.
        if (step >= list.size())
            return;
        // Text that is not a number becomes state 0.
        const int state = std::atoi(list[step].c_str());
        ScriptStatePtr script = script_;
        MeetingRoomPtr room = room_;
        ConferenceSessionI* self = this;
        // Holds the servant until the step has run. A lambda that captures by [=] takes only the
        // variables its body names, which is why keep is mentioned there without being used.
        Ice::ObjectPtr keep(this);
        // With a step of 100 ms and states 1,2,3 they are reported after about 100, 200 and 300
        // ms. With the default of 0 later() runs the job at once, so all states are reported on
        // this thread before placeCall returns.
        script_->later(script_->getInt("Invite.StepMs", 0), [=] {
            (void)keep;
            // Reported before the number enters, so the connected state comes ahead of the new
            // telephone member.
            room->inviteState(Conference::INV_TYPE_PSTN, contact, state);
            if (state == Conference::PSTN_CONNECTED) {
                // Entering yields the terminal id that connected needs, so this must come first.
                const short termID = room->enterPhone(contact);
                if (connected)
                    connected(termID);
            }
            // Goes on after the connected state as well, so a scenario can list states that follow
            // it. The same connected function is passed along to every step.
            self->placeCall(contact, step + 1, connected);
        });
    }

    // An SMS reports 1 (sent), or "Invite.SmsState.<number>".
    void sendSms(const Conference::Contact& contact)
    {
        room_->inviteState(Conference::INV_TYPE_SMS, contact,
                           script_->getInt("Invite.SmsState." + contact.phone, 1));
    }

    ScriptStatePtr script_;
    MeetingRoomPtr room_;
    short termID_;
};

// Where a member logs in. It holds the script for the scripted behaviour, and the meeting and room
// that the member joins.
class ConferenceRoomI : public Conference::ConferenceRoom {
  public:
    ConferenceRoomI(const ScriptStatePtr& script, const MeetingPtr& meeting, const MeetingRoomPtr& room,
                    const Ice::ObjectAdapterPtr& adapter)
        : script_(script), meeting_(meeting), room_(room), adapter_(adapter)
    {
    }
    void login_async(const Conference::AMD_ConferenceRoom_loginPtr& cb,
                     const Conference::LoginRequest& request, const Ice::Current& current) override;

  private:
    ScriptStatePtr script_;
    MeetingPtr meeting_;
    MeetingRoomPtr room_;
    Ice::ObjectAdapterPtr adapter_;
    // Atomic because Ice may dispatch logins on several threads at once.
    std::atomic<int> sessions_{0};
};

// The access service's operations are synchronous: they return their result directly instead of
// through a reply call-back, so a delay can only be had by blocking the call.
class AccessMI : public Resm::AccessM {
  public:
    explicit AccessMI(const ScriptStatePtr& script) : script_(script) {}
    // The Slice operation is called register, a C++ keyword, so the generated method has the _cpp_
    // prefix.
    Resm::AccessSessionPrx _cpp_register(Ice::Int serverId, const std::string& name,
                                         const std::string& detail, const Resm::IpAddressSeq& ipList,
                                         Resm::DataDict& data, const Ice::Current&) override;
    Ice::Int locate(Ice::Int domain, Ice::Int meetId, const Resm::NetworkResult& detectResults,
                    const std::string& publicIps, const std::string& userId, const Ice::Current&) override;
    Resm::AccessAddrDict getAccessList(Ice::Int domain, const Ice::Current&) override;

  private:
    ScriptStatePtr script_;
};

// The tests' own way into the server: they set the behaviour, read back what clients sent and
// trigger call-backs. It shares the script, meeting and room with the servants that clients talk
// to, so a setting made here counts for their next request.
class ScriptI : public ZtPeers::Script {
  public:
    ScriptI(const ScriptStatePtr& script, const MeetingPtr& meeting, const MeetingRoomPtr& room)
        : script_(script), meeting_(meeting), room_(room)
    {
    }
    void configure(const Conference::StringStringMap& settings, const Ice::Current&) override
    {
        script_->configure(settings);
    }
    // Clears every holder of state, so one scenario leaves nothing for the next: first settings,
    // log and logins, then the meeting, the room and the telephone side. The room is drained last,
    // after all that could still add a call-back has been reset. Settings loaded from the scenario
    // file go too.
    void reset(const Ice::Current&) override
    {
        script_->reset();
        meeting_->reset();
        room_->reset();
        PstnCalls::of(room_)->reset();
        // Call-backs of the earlier scenario must not reach the next one's clients.
        room_->drain();
    }
    // A copy of the log, so requests that arrive afterwards do not alter what the test is looking
    // at.
    Ice::StringSeq requests(const Ice::Current&) override { return script_->requests(); }
    Ice::Int loginCount(const Ice::Current&) override { return script_->loginCount(); }
    Conference::LoginRequest lastLogin(const Ice::Current&) override { return script_->lastLogin(); }
    std::string callback(const std::string& operation, const Ice::StringSeq& args,
                         const Ice::Current&) override;
    std::string ferrylink(const std::string& operation, const Ice::StringSeq& args,
                          const Ice::Current&) override;
    std::string memberCallback(Ice::Short termID, const std::string& operation, const Ice::StringSeq& args,
                               const Ice::Current&) override;
    std::string conferenceCallback(Ice::Short termID, const std::string& operation,
                                   const Ice::StringSeq& args, const Ice::Current&) override;
    std::string roomMembers(const Ice::Current&) override { return room_->describe(); }
    Ice::Short dialIn(const std::string& phone, const std::string& code, const Ice::Current&) override
    {
        // Goes into the same log as the clients' requests, so a test can see where the call came
        // in among them.
        script_->record(requestLine("dialIn", phone, code));
        return PstnCalls::of(room_)->dialIn(phone, code);
    }

  private:
    ScriptStatePtr script_;
    MeetingPtr meeting_;
    MeetingRoomPtr room_;
};

} // namespace peers
