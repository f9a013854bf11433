// Answers of the bridge module's requests and the servant the server tells bridge
// changes to. Both run on Ice threads, read only their arguments and the cookie, log
// and emit; the module receives their signals queued on the GUI thread.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
#include "meeting/core/modules/VMeetingBridge.h"

#include <IceUtil/Shared.h>
#include <QObject>

// Shared by the module and the requests under way: each Ice callback holds it through a handle, so
// an answer still finds a living object. IceUtil::Shared deletes it with the last handle, so it is
// created with new and given no QObject parent.
class MeetingBridgeRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    MeetingBridgeRsp() = default;

    // The Resp and Excb methods of a request are handed to Ice as a pair, and one of them runs per
    // request. Their signatures must match what the generated newCallback functions expect.
    void setOutPutTypeResp(const BaseCallBackCookiePtr& cookie);
    void setOutPutTypeExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void hideFloatMainVideoResp(const BaseCallBackCookiePtr& cookie);
    void hideFloatMainVideoExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void InviteResp(const BaseCallBackCookiePtr& cookie);
    void InviteExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void getBridgeStatusResp(const Conference::BridgeInfoMap& info, const BaseCallBackCookiePtr& cookie);
    void getOnlineBridgeResp(const Conference::OnlineBridgeSeq& bridges, const BaseCallBackCookiePtr& cookie);
    void getOnlineBridgeExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void GetInviteListResp(const Ice::IntSeq& bridges, const BaseCallBackCookiePtr& cookie);
    // getBridgeStatus and GetInviteList failures are only reported.
    void reportExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);

  signals:
    // Also raised by MeetingBridgeLib itself when there is no proxy, so a receiver cannot assume
    // that a request was sent. errInfo is empty on success and may be empty on failure.
    void s_setOutPutTypeRslt(short termID, bool bSuccess, QString errInfo);
    void s_hideFloatMainVideoRslt(short termID, bool bSuccess, QString errInfo);
    void s_InviteRslt(int bridgeID, bool bSuccess, QString errInfo);
    void s_getBridgeStatus(Conference::BridgeInfoMap info);
    void s_getOnlineBridgeSuccess(Conference::OnlineBridgeSeq bridges);
    void s_getOnlineBridgefailed(QString errInfo);
    // The containers here cross threads by value and need the registrations made in the module's
    // constructor.
    void s_getInvitedBridges(Ice::IntSeq bridges);
};
typedef IceUtil::Handle<MeetingBridgeRsp> MeetingBridgeRspPtr;

// Implements the Ice interface of the same name in Conference and adds signals. Unlike
// MeetingBridgeRsp it is not owned by handles: it lives and dies as a member of the module, so
// handles given out must not outlast that.
class MeetBridgeCallback : public QObject, public Conference::MeetBridgeCallback {
    Q_OBJECT
  public:
    MeetBridgeCallback();

    void notifySetOutPutType(Ice::Short termId, Ice::Int outType, Ice::Short oprId,
                             const Ice::Current&) override;
    void notifyHideFloatMainVideo(Ice::Short termId, bool bHide, Ice::Short oprId,
                                  const Ice::Current&) override;

  signals:
    // operId is the oprId that the server sent, passed on unchanged.
    void s_notifySetOutPutType(short termId, int brigeOutType, short operId);
    void s_notifyHideFloatMainVideo(short termId, bool bHide, short operId);
};
