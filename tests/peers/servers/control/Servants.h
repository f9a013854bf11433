// Servants of the test control server.
#pragma once

#include "Meeting.h"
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
template <class T, class = void> struct HasSize : std::false_type {
};
template <class T> struct HasSize<T, std::void_t<decltype(std::declval<T>().size())>> : std::true_type {
};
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
    if constexpr (std::is_same_v<T, std::string>) {
        return describeString(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>) {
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
    std::string out;
    for (const std::string& a : args)
        out += (out.empty() ? "" : ",") + a;
    return out;
}

template <class... Args> std::string requestLine(const char* op, const Args&... args)
{
    std::string line = op;
    ((line += " " + describe(args)), ...);
    return line;
}

class ConferenceSessionI : public Conference::ConferenceSession {
  public:
    ConferenceSessionI(const ScriptStatePtr& script, short termID) : script_(script), termID_(termID) {}

#define ZT_VOID_OP(op, ...)                                                                                  \
    script_->record(requestLine(#op, ##__VA_ARGS__));                                                        \
    script_->answer("Op." #op, cb, [cb] { cb->ice_response(); })
#define ZT_RESULT_OP(op, result, ...)                                                                        \
    script_->record(requestLine(#op, ##__VA_ARGS__));                                                        \
    script_->answer("Op." #op, cb, [cb, r = (result)] { cb->ice_response(r); })
#define ZT_CB(op) const Conference::AMD_ConferenceSession_##op##Ptr& cb

    void keepAlive_async(ZT_CB(keepAlive), const Conference::StatusDict& s, const Ice::Current&) override
    {
        ZT_VOID_OP(keepAlive, s);
    }
    void exit_async(ZT_CB(exit), const std::string& reason, const Ice::Current&) override
    {
        ZT_VOID_OP(exit, reason);
    }
    void setAppStatus_async(ZT_CB(setAppStatus), bool active, const Ice::Current&) override
    {
        ZT_VOID_OP(setAppStatus, active);
    }
    void changeNickname_async(ZT_CB(changeNickname), Ice::Short termID, const std::string& nickname,
                              const Ice::Current&) override
    {
        ZT_RESULT_OP(changeNickname, script_->get("Op.changeNickname.Result", nickname), termID, nickname);
    }
    void getActiveMembers_async(ZT_CB(getActiveMembers), const Ice::Current&) override
    {
        ZT_RESULT_OP(getActiveMembers, Conference::MemberSeq());
    }
    void getContacts_async(ZT_CB(getContacts), const Ice::Current&) override
    {
        ZT_RESULT_OP(getContacts, Conference::ContactTree());
    }
    void applyDemoActor_async(ZT_CB(applyDemoActor), const Ice::Current&) override
    {
        ZT_VOID_OP(applyDemoActor);
    }
    void getOption_async(ZT_CB(getOption), const Ice::Current&) override
    {
        ZT_RESULT_OP(getOption, script_->getInt("Op.getOption.Result", 0));
    }
    void getMyDetail_async(ZT_CB(getMyDetail), const Ice::Current&) override
    {
        Conference::Contact self;
        self.id = script_->lastLogin().memberID;
        self.type = script_->lastLogin().memberType;
        self.name = script_->lastLogin().nickName;
        ZT_RESULT_OP(getMyDetail, self);
    }
    void getInfo_async(ZT_CB(getInfo), const Ice::Current&) override
    {
        Conference::StringStringMap info;
        for (const auto& [key, value] : script_->below("Login.Property."))
            info[key] = value;
        ZT_RESULT_OP(getInfo, info);
    }
    void setAgenda_async(ZT_CB(setAgenda), const std::string& agenda, const Ice::Current&) override
    {
        ZT_VOID_OP(setAgenda, agenda);
    }
    void getPSTNNumber_async(ZT_CB(getPSTNNumber), const Ice::Current&) override
    {
        ZT_RESULT_OP(getPSTNNumber, script_->get("Op.getPSTNNumber.Result"));
    }
    void setPSTNNumber_async(ZT_CB(setPSTNNumber), const std::string& number, bool flag,
                             const Ice::Current&) override
    {
        ZT_VOID_OP(setPSTNNumber, number, flag);
    }
    void generatePIN_async(ZT_CB(generatePIN), const Ice::Current&) override
    {
        ZT_RESULT_OP(generatePIN, script_->get("Op.generatePIN.Result", "123456"));
    }
    void cancelPIN_async(ZT_CB(cancelPIN), const Ice::Current&) override
    {
        ZT_VOID_OP(cancelPIN);
    }
    void changeMemberRights_async(ZT_CB(changeMemberRights), const Conference::ChangedRightsSeq& rights,
                                  const Ice::Current&) override
    {
        ZT_VOID_OP(changeMemberRights, rights);
    }
    void getAllMemberRights_async(ZT_CB(getAllMemberRights), const Ice::Current&) override
    {
        ZT_RESULT_OP(getAllMemberRights, Conference::MemberRights());
    }
    void changeOption_async(ZT_CB(changeOption), Ice::Int option, const Ice::Current&) override
    {
        ZT_VOID_OP(changeOption, option);
    }
    void setDemoActor_async(ZT_CB(setDemoActor), Ice::Short termID, const Ice::Current&) override
    {
        ZT_VOID_OP(setDemoActor, termID);
    }
    void setHostActor_async(ZT_CB(setHostActor), Ice::Short termID, const std::string& password,
                            const Ice::Current&) override
    {
        // The password is a secret: the request log keeps only whether one came.
        ZT_VOID_OP(setHostActor, termID, std::string(password.empty() ? "" : "***"));
    }
    void setPSTNHostActor_async(ZT_CB(setPSTNHostActor), const Conference::ContactIdType& contactId,
                                const Ice::Current&) override
    {
        ZT_VOID_OP(setPSTNHostActor, contactId);
    }
    void getPSTNHostActor_async(ZT_CB(getPSTNHostActor), const Ice::Current&) override
    {
        ZT_RESULT_OP(getPSTNHostActor, Conference::ContactIdType());
    }
    void allowDemoActor_async(ZT_CB(allowDemoActor), Ice::Short termID, bool allow,
                              const Ice::Current&) override
    {
        ZT_VOID_OP(allowDemoActor, termID, allow);
    }
    void setAssistantActor_async(ZT_CB(setAssistantActor), Ice::Short termID, bool assistant,
                                 const Ice::Current&) override
    {
        ZT_VOID_OP(setAssistantActor, termID, assistant);
    }
    void getInviteMembers_async(ZT_CB(getInviteMembers), const Ice::Current&) override
    {
        ZT_RESULT_OP(getInviteMembers, Conference::InvitedMembersDict());
    }
    void getSelfInviteInfo_async(ZT_CB(getSelfInviteInfo), const Ice::Current&) override
    {
        Conference::InvitedMember self;
        self.flag = false;
        self.state = script_->getInt("Op.getSelfInviteInfo.Result", Conference::INVITE_PREPARE);
        ZT_RESULT_OP(getSelfInviteInfo, self);
    }
    void addPSTNInvite_async(ZT_CB(addPSTNInvite), const Conference::ContactSeq& members, bool failedSendSms,
                             const Ice::Current&) override
    {
        ZT_RESULT_OP(addPSTNInvite, idsFor(members), members, failedSendSms);
    }
    void modifyPSTNInvitee_async(ZT_CB(modifyPSTNInvitee), Conference::INVITE_TYPE type,
                                 const Conference::Contact& invitee, const Ice::Current&) override
    {
        ZT_VOID_OP(modifyPSTNInvitee, type, invitee);
    }
    void smsInvite_async(ZT_CB(smsInvite), const Conference::ContactSeq& members,
                         const Ice::Current&) override
    {
        ZT_RESULT_OP(smsInvite, idsFor(members), members);
    }
    void callInvite_async(ZT_CB(callInvite), const Conference::ContactSeq& members, bool failedSendSms,
                          const Ice::Current&) override
    {
        ZT_RESULT_OP(callInvite, idsFor(members), members, failedSendSms);
    }
    void emailInvite_async(ZT_CB(emailInvite), const Conference::ContactSeq& members,
                           const Ice::Current&) override
    {
        ZT_RESULT_OP(emailInvite, idsFor(members), members);
    }
    void removeInvitee_async(ZT_CB(removeInvitee), Conference::INVITE_TYPE type,
                             const Conference::Contact& invitee, const Ice::Current&) override
    {
        ZT_VOID_OP(removeInvitee, type, invitee);
    }
    void cancelCall_async(ZT_CB(cancelCall), const Conference::ContactIdType& contactId,
                          const Ice::Current&) override
    {
        ZT_VOID_OP(cancelCall, contactId);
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
        ZT_VOID_OP(kickout, termID);
    }
    void lockRoom_async(ZT_CB(lockRoom), bool lock, const Ice::Current&) override
    {
        ZT_VOID_OP(lockRoom, lock);
    }
    void beginConference_async(ZT_CB(beginConference), const Conference::Contact& host,
                               const Ice::Current&) override
    {
        Conference::ContactIdType id;
        id.id = host.id;
        id.type = host.type;
        ZT_RESULT_OP(beginConference, id, host);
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
        ZT_RESULT_OP(getHistoryMembers, Conference::HistoryMembers(), termIDs);
    }
    void getHistoryMemberNames_async(ZT_CB(getHistoryMemberNames), const Ice::Current&) override
    {
        Conference::HistoryMemberNames names;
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
        ZT_VOID_OP(netDetectResults, nLevel, bWifi);
    }
    void getUserStatus_async(ZT_CB(getUserStatus), Ice::Short termID, Ice::Int valueTime,
                             const Ice::Current&) override
    {
        Conference::StringStringMap status;
        status["valueTime"] = std::to_string(valueTime);
        ZT_RESULT_OP(getUserStatus, status, termID, valueTime);
    }

#undef ZT_VOID_OP
#undef ZT_RESULT_OP
#undef ZT_CB

  private:
    // One id per contact, in request order, as the invitation module pairs them.
    Conference::ContactIdSeq idsFor(const Conference::ContactSeq& members) const
    {
        Conference::ContactIdSeq ids;
        int next = script_->getInt("Op.InviteFirstId", 1000);
        for (const auto& m : members) {
            Conference::ContactIdType id;
            id.id = m.id != 0 ? m.id : next++;
            id.type = m.type;
            ids.push_back(id);
        }
        return ids;
    }

    ScriptStatePtr script_;
    short termID_;
};

class ConferenceRoomI : public Conference::ConferenceRoom {
  public:
    ConferenceRoomI(const ScriptStatePtr& script, const MeetingPtr& meeting,
                    const Ice::ObjectAdapterPtr& adapter)
        : script_(script), meeting_(meeting), adapter_(adapter)
    {
    }
    void login_async(const Conference::AMD_ConferenceRoom_loginPtr& cb,
                     const Conference::LoginRequest& request, const Ice::Current& current) override;

  private:
    ScriptStatePtr script_;
    MeetingPtr meeting_;
    Ice::ObjectAdapterPtr adapter_;
    std::atomic<int> sessions_{0};
};

class AccessMI : public Resm::AccessM {
  public:
    explicit AccessMI(const ScriptStatePtr& script) : script_(script) {}
    Resm::AccessSessionPrx _cpp_register(Ice::Int serverId, const std::string& name,
                                         const std::string& detail, const Resm::IpAddressSeq& ipList,
                                         Resm::DataDict& data, const Ice::Current&) override;
    Ice::Int locate(Ice::Int domain, Ice::Int meetId, const Resm::NetworkResult& detectResults,
                    const std::string& publicIps, const std::string& userId, const Ice::Current&) override;
    Resm::AccessAddrDict getAccessList(Ice::Int domain, const Ice::Current&) override;

  private:
    ScriptStatePtr script_;
};

class ScriptI : public ZtPeers::Script {
  public:
    ScriptI(const ScriptStatePtr& script, const MeetingPtr& meeting) : script_(script), meeting_(meeting) {}
    void configure(const Conference::StringStringMap& settings, const Ice::Current&) override
    {
        script_->configure(settings);
    }
    void reset(const Ice::Current&) override
    {
        script_->reset();
        meeting_->reset();
    }
    Ice::StringSeq requests(const Ice::Current&) override { return script_->requests(); }
    Ice::Int loginCount(const Ice::Current&) override { return script_->loginCount(); }
    Conference::LoginRequest lastLogin(const Ice::Current&) override { return script_->lastLogin(); }
    std::string callback(const std::string& operation, const Ice::StringSeq& args,
                         const Ice::Current&) override;
    std::string ferrylink(const std::string& operation, const Ice::StringSeq& args,
                          const Ice::Current&) override;
    std::string memberCallback(Ice::Short termID, const std::string& operation, const Ice::StringSeq& args,
                               const Ice::Current&) override;

  private:
    ScriptStatePtr script_;
    MeetingPtr meeting_;
};

} // namespace peers
