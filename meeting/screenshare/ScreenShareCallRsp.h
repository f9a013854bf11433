// The response object of the module's ScreenShareCtrl requests. Its handlers run on Ice
// client threads: they log, hand failures to the program's Ice exception handling, and
// emit signals that reach the module queued on the GUI thread.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
#include "meeting/core/modules/VScreenShare.h"

#include <QObject>
#include <QString>

#include <stdint.h>

class ScreenShareCallRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    ScreenShareCallRsp();

    void callRsp(const BaseCallBackCookiePtr& cookie);
    void callException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    // A control message's answer, either way: the next one may go.
    void ctrlMsgRsp(const BaseCallBackCookiePtr& cookie);
    void ctrlMsgException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void getScreenShareInfoRsp(const Conference::ScreenShareInfo& info, const BaseCallBackCookiePtr& cookie);
    void getScreenShareInfoException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void getAllMarkDataRsp(const Conference::MarkDataSeq& seq, const BaseCallBackCookiePtr& cookie);
    void getAllMarkDataException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);
    void sendMarkDataRsp(const BaseCallBackCookiePtr&) {}
    void sendMarkDataException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie);

  signals:
    void s_getScreenShareInfo(Conference::ScreenShareInfo rsp);
    void s_callRspEx(uint32_t cmd, QString strErr);
    void s_ctrlMsgDone();
    void s_getAllMarkData(Conference::MarkDataSeq rsp);
};
typedef IceUtil::Handle<ScreenShareCallRsp> ScreenShareCallRspPtr;
