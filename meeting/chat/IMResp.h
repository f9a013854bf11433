// The chat module's response object, request cookie and call-back servant. The response
// object and the servant run on Ice threads, read only their arguments and the cookie,
// log and emit; the module receives their signals queued on the GUI thread.
#pragma once

#include <ice/Control/IM.h>

#include <Ice/LocalObject.h>
#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

#include <string>

// The cookie of every IMSession request.
class IMCookie : public Ice::LocalObject {
  public:
    IMCookie(int termID, const char* tag, const Conference::InIMMsgInfo& msgInfo)
        : termID(termID), tag(tag), msgInfo(msgInfo)
    {
    }

    // The terminal the request concerns: the own one, the recipient or the member banned.
    int termID;
    std::string tag;
    // sendIMMsg: the message; setIMForbidStatus: targetTermID holds bForbid.
    Conference::InIMMsgInfo msgInfo;
};
typedef IceUtil::Handle<IMCookie> IMCookiePtr;

class IMResp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    IMResp();

    void getLastMsgResp(const Conference::outMsgList& list, const IMCookiePtr& cookie);
    void getIMForbidListResp(const Conference::termIDList& ids, const IMCookiePtr& cookie);
    // getLastMsg and getIMForbidList failures are only reported.
    void reportExcb(const Ice::Exception& e, const IMCookiePtr& cookie);
    void sendIMMsgResp(const IMCookiePtr& cookie);
    void sendIMMsgExcb(const Ice::Exception& e, const IMCookiePtr& cookie);
    void setIMForbidStatusResp(const IMCookiePtr& cookie);
    void setIMForbidStatusExcb(const Ice::Exception& e, const IMCookiePtr& cookie);

  signals:
    void s_getLastMsgFinished(Conference::outMsgList lastMsgs);
    void s_getIMForbidListFinished(Conference::termIDList ids);
    void s_sendMsgFail(short termID, Conference::InIMMsgInfo msgInfo);
    void s_setIMForbidRslt(short termID, bool bForbid, QString reason);
};
typedef IceUtil::Handle<IMResp> IMRespPtr;

class IMCallBackI : public QObject, public Conference::IMCallback {
    Q_OBJECT
  public:
    IMCallBackI();

    void receiveIMMsg(const Conference::OutIMMsgInfo& msg, const Ice::Current&) override;
    void notifyIMForbidStatus(Ice::Short oprID, Ice::Short dstID, bool bForbid, const Ice::Current&) override;

  signals:
    void s_receiveSyncMsg(Conference::OutIMMsgInfo msg);
    void s_notifyIMForbidStatus(short operId, short dstId, bool bForbid);
};
