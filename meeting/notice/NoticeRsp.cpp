#include "meeting/notice/NoticeRsp.h"

#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace {

// The user text of a failed request; the exception's type when no table knows it.
QString failureText(const Ice::Exception& e)
{
    QString text;
    IceExceptionDeal::getExceptionText(text, e, IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors);
    if (text.isEmpty())
        text = QString::fromStdString(e.ice_id());
    return text;
}

} // namespace

NoticeRsp::NoticeRsp()
{
    // Held by the module: a request's last reference must never free it.
    __setNoDelete(true);
}

void NoticeRsp::onGetNoticeMsg(const Conference::NoticeInfo& noticeInfo)
{
    emit s_noticeReceived(noticeInfo);
}

void NoticeRsp::onException(const Ice::Exception& e)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_NOTICE, nullptr);
}

void NoticeRsp::onStartException(const Ice::Exception& e)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_NOTICE, nullptr);
    emit s_startFailed(failureText(e));
}

void NoticeRsp::onStopException(const Ice::Exception& e)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_NOTICE, nullptr);
    emit s_stopFailed(failureText(e));
}

NoticeCallbackI::NoticeCallbackI()
{
    // Held by value in the module: the adapter's handle must never free it.
    __setNoDelete(true);
}

void NoticeCallbackI::noticeReceived(const Conference::NoticeInfo& noticeInfo, const Ice::Current&)
{
    emit s_noticeReceived(noticeInfo);
}

void NoticeCallbackI::noticeStoped(const Ice::Current&)
{
    emit s_noticeStoped();
}
