// The invitation module's interface (module 3 "PSTNCTL"): telephone calls and SMS
// invitations placed by the control server, the client's picture of the invitees and
// the user texts of their call states. GUI thread only: requests return at once and
// report through the signals below.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"

#include <ice/Control/Conference.h>

#include <QMap>
#include <QMetaType>
#include <QString>

// Invitees of one kind by their telephone number, ascending.
using InviteeMap = QMap<QString, Conference::InvitedMember>;

// The Conference value types travel in queued signals as CMemberMgr.h declares them;
// their sequences and dictionaries are containers Qt knows by itself.
class CInvite : public CModelBase {
    Q_OBJECT
  public:
    // Call states of an invitee; the negative ones are set by pages on their own rows.
    enum CallState : int {
        StateHangingUp = -3,
        StateSubmitFailed = -2,
        StateSubmitting = -1,
        StatePrepared = 0,
        StateCalling = 1,
        StateRinging = 2,
        StateConnected = 3,
        StateHungUp = 4,
        StateNoAnswer = 5,
        StateRejected = 6,
        StateConnectError = 7,
        StateBusy = 8,
        StateNoBillingAccount = 100,
        StateNotPermitted = 101,
        StateNoBalance = 102,
    };

    virtual void getInviteMembers() = 0;
    virtual void getSelfInviteInfo() = 0;
    virtual void addPSTNInvite(const Conference::ContactSeq& contacts, bool failedSendSms) = 0;
    virtual void callInvite(const Conference::ContactSeq& contacts, bool failedSendSms) = 0;
    virtual void smsInvite(const Conference::ContactSeq& contacts) = 0;
    virtual void removeInvitee(Conference::INVITE_TYPE type, const Conference::Contact& contact) = 0;
    virtual void cancelCall(const Conference::ContactIdType& id) = 0;
    virtual void callCustomerService() = 0;
    virtual void modifyPSTNInviteeSync(Conference::INVITE_TYPE type, const Conference::Contact& contact) = 0;
    virtual bool isPstnCallOption() = 0;
    virtual QString getInviteeStateText(const QString& name, int state) = 0;
    virtual QString getCallStateText(int state) = 0;
    virtual const InviteeMap& getInvitees() = 0;
    // The telephone invitee of a number; callers may change it in place.
    virtual Conference::InvitedMember* findInvitee(const QString& phone) = 0;
    virtual bool isInvitee(const QString& phone) = 0;
    virtual const InviteeMap& getSmsInvitees() = 0;
    virtual bool hasCallInvitee(const QString& phone) = 0;
    // Adds the record to the table of its type unless the number is a telephone invitee.
    virtual void updateInvitee(Conference::INVITE_TYPE type, Conference::InvitedMember member) = 0;

  signals:
    void s_getInviteMembers(bool bSuccess);
    void s_getSelfInviteInfo(int state);
    void s_getSelfInviteInfoEx();
    void s_invitedFail(Conference::INVITE_TYPE t, Conference::ContactSeq members, QString errStr);
    void s_rspInviteID(Conference::INVITE_TYPE t, Conference::ContactSeq idList);
    void s_inviteStateChanged(Conference::INVITE_TYPE type, Conference::InvitedMember member);
    void s_removeInvitee(Conference::INVITE_TYPE t, Conference::Contact member);
    void s_removeInviteeFail(Conference::INVITE_TYPE t, Conference::Contact member);
    void s_modifyPSTNInvitee(Conference::INVITE_TYPE itype, Conference::Contact oldMember,
                             Conference::Contact newMember);
    void s_modifyPSTNInviteeFail(Conference::INVITE_TYPE itype, Conference::Contact iMember);
    void s_hungupSuccess(Conference::Contact mem);
    void s_hungupFailed(Conference::Contact member);
};

// The key of a contact in the invitee tables: its telephone number (fourth text, UTF-8).
inline QString inviteeKey(const Conference::Contact& contact)
{
    return QString::fromStdString(contact.phone);
}
