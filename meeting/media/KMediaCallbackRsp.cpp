#include "meeting/media/KMediaCallbackRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

KMediaCallbackRsp::KMediaCallbackRsp()
{
    // A member of the module: the last Ice handle going away must not delete it.
    __setNoDelete(true);
    qRegisterMetaType<Conference::MediaInfo>("Conference::MediaInfo");
}

void KMediaCallbackRsp::getMediaInfoResp(const Conference::MediaInfo& info, const KMediaCookiePtr&)
{
    zlog::Media.info("getMediaInfoResp, operID:%d", info.operID);
    emit s_getMediaInfo(info);
}

void KMediaCallbackRsp::startPlayMediaResp(const KMediaCookiePtr&)
{
    zlog::Media.info("startPlayMedia Resp");
}

void KMediaCallbackRsp::stopPlayMediaResp(const KMediaCookiePtr&)
{
    zlog::Media.info("stopPlayMedia Resp");
    emit s_stopAnswered();
}

void KMediaCallbackRsp::pausePlayMediaResp(const KMediaCookiePtr&)
{
    zlog::Media.info("pausePlayMedia Resp");
}

void KMediaCallbackRsp::exceptionResp(const Ice::Exception& ex, const KMediaCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_MEDIA, cookie ? cookie->operation.c_str() : "");
    if (cookie && cookie->operation == "stopPlayMedia")
        emit s_stopAnswered();
}
