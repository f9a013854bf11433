// The invitation module without a server: records what it is asked to send and answers
// from tables the test fills.
#pragma once

#include "meeting/core/modules/CInvite.h"

#include <utility>
#include <vector>

class RecordingInvite : public CInvite {
  public:
    int getModuleId() override { return 3; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void getInviteMembers() override { ++inviteeQueries; }
    void getSelfInviteInfo() override { ++selfQueries; }
    void addPSTNInvite(const Conference::ContactSeq&, bool) override {}
    void callInvite(const Conference::ContactSeq& contacts, bool failedSendSms) override
    {
        calls.push_back(contacts);
        smsWhenFailed.push_back(failedSendSms);
    }
    void smsInvite(const Conference::ContactSeq& contacts) override { smsSent.push_back(contacts); }
    void removeInvitee(Conference::INVITE_TYPE type, const Conference::Contact& contact) override
    {
        removed.push_back({type, contact});
    }
    void cancelCall(const Conference::ContactIdType& id) override { cancels.push_back(id); }
    void callCustomerService() override {}
    void modifyPSTNInviteeSync(Conference::INVITE_TYPE, const Conference::Contact&) override {}
    bool isPstnCallOption() override { return callOption; }
    QString getInviteeStateText(const QString& name, int state) override
    {
        return QStringLiteral("state %1 of %2").arg(state).arg(name);
    }
    QString getCallStateText(int state) override { return QStringLiteral("call state %1").arg(state); }
    const InviteeMap& getInvitees() override { return invitees; }
    Conference::InvitedMember* findInvitee(const QString&) override { return nullptr; }
    bool isInvitee(const QString&) override { return false; }
    const InviteeMap& getSmsInvitees() override { return sms; }
    bool hasCallInvitee(const QString&) override { return false; }
    void updateInvitee(Conference::INVITE_TYPE, Conference::InvitedMember) override {}

    bool callOption = false;
    InviteeMap invitees;
    InviteeMap sms;
    std::vector<Conference::ContactSeq> calls;
    std::vector<bool> smsWhenFailed;
    std::vector<Conference::ContactSeq> smsSent;
    std::vector<std::pair<Conference::INVITE_TYPE, Conference::Contact>> removed;
    std::vector<Conference::ContactIdType> cancels;
    int inviteeQueries = 0;
    int selfQueries = 0;
};
