// Completions of the media module's control requests, on Ice client threads: they log,
// hand failures to the program's Ice exception handling and emit signals.
#pragma once

#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/KMediaCookie.h"

#include <ice/Control/Media.h>

#include <QObject>

class KMediaCallbackRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    KMediaCallbackRsp();

    void getMediaInfoResp(const Conference::MediaInfo& info, const KMediaCookiePtr& cookie);
    void startPlayMediaResp(const KMediaCookiePtr& cookie);
    void stopPlayMediaResp(const KMediaCookiePtr& cookie);
    void pausePlayMediaResp(const KMediaCookiePtr& cookie);
    void exceptionResp(const Ice::Exception& ex, const KMediaCookiePtr& cookie);

  signals:
    void s_getMediaInfo(Conference::MediaInfo rsp);
    // The server answered a stop request, or the request failed.
    void s_stopAnswered();
};
typedef IceUtil::Handle<KMediaCallbackRsp> KMediaCallbackRspPtr;
