// Answers of the invitation requests. The handlers run on Ice client threads, read only
// the cookie, log and emit; the invitation module receives the signals queued on the
// GUI thread.
#pragma once

#include "meeting/core/modules/CInvite.h"
#include "meeting/invite/InviteCooks.h"

#include <IceUtil/Shared.h>
#include <QObject>

// Carries Ice's asynchronous answers over to Qt: QObject gives it signals, and IceUtil::Shared
// gives it the reference count through which a request under way can hold it. It has to live on
// the heap under InviteRspPtr handles and take no QObject parent, because the last handle deletes
// it.
class InviteRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    InviteRsp();

    void getInviteMembersResp(const Conference::InvitedMembersDict& members, const InviteCooksPtr& cookie);
    void getSelfInviteInfoResp(const Conference::InvitedMember& member, const InviteCooksPtr& cookie);
    void rspInviteResp(const Conference::ContactIdSeq& ids, const InviteCooksPtr& cookie);
    void removeInviteeResp(const InviteCooksPtr& cookie);
    void cancelCallResp(const InviteCooksPtr& cookie);
    void callCustomerServiceResp(const InviteCooksPtr& cookie);
    void modifyPSTNInviteeResp(const InviteCooksPtr& cookie);

    void onInviteException(const Ice::Exception& e, const InviteCooksPtr& cookie);
    void getInviteMembersExcb(const Ice::Exception& e, const InviteCooksPtr& cookie);
    void getSelfInviteInfoExcb(const Ice::Exception& e, const InviteCooksPtr& cookie);
    void rspInviteExcb(const Ice::Exception& e, const InviteCooksPtr& cookie);
    void removeInviteeExcb(const Ice::Exception& e, const InviteCooksPtr& cookie);
    void modifyPSTNInviteeExcb(const Ice::Exception& e, const InviteCooksPtr& cookie);

  signals:
    // Signal arguments are passed by value, so a queued delivery owns its copy after the Ice call
    // has ended. The Conference types must be registered with Qt's metatype system for that.
    void s_getInviteMembers(Conference::InvitedMembersDict members);
    void s_getInviteMembersEx();
    // Only an int goes on to the receiver, not the InvitedMember that the answer brings.
    void s_getSelfInviteInfo(int state);
    void s_getSelfInviteInfoEx();
    void s_rspInviteID(Conference::INVITE_TYPE t, Conference::ContactSeq idList);
    void s_invitedFail(Conference::INVITE_TYPE t, Conference::ContactSeq members, QString errStr);
    void s_removeInvitee(Conference::INVITE_TYPE t, Conference::Contact member);
    void s_removeInviteeFail(Conference::INVITE_TYPE t, Conference::Contact member);
    // Success and failure share this signal, told apart by bSucess, whereas removal has a signal
    // for each.
    void s_modifyPSTNInvitee(bool bSucess, Conference::INVITE_TYPE itype, Conference::Contact iMember);
    // Declared for the module to forward; no answer raises them.
    void s_hungupSuccessful(Conference::Contact member);
    void s_hungupFailed(Conference::Contact member);
};
// Hold the object through this handle; a raw pointer does not keep it alive.
typedef IceUtil::Handle<InviteRsp> InviteRspPtr;
