#include "meeting/login/LoginCallRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "platform/TextHelpers.h"

namespace {

constexpr int kBothTextGroups = IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors;

// Refusals the user can act on: an information line, not an error.
const char* const kExpectedLoginErrors[] = {
    "Conference::RoomLockedError",     "Conference::InviteeNotFoundError",
    "Conference::BalanceLessError",    "Conference::OnlyInviteeCanLogin",
    "Conference::AuthError",           "Conference::MemberAlreadyInMeet",
    "Conference::MemberOverflowError",
};

QString userText(const Ice::Exception& e)
{
    QString text;
    IceExceptionDeal::getExceptionText(text, e, kBothTextGroups);
    return text;
}

} // namespace

LoginCallRsp::LoginCallRsp()
{
    // A member of the login module: the counts the Ice callbacks hold never free it.
    __setNoDelete(true);
    qRegisterMetaType<Conference::LoginResponse>("Conference::LoginResponse");
}

QString LoginCallRsp::exceptionName(const Ice::Exception& e)
{
    std::string id = e.ice_id();
    if (id.rfind("::", 0) == 0)
        id = id.substr(2);
    return QString::fromStdString(id);
}

void LoginCallRsp::loginRsp(const Conference::LoginResponse& rsp, const BaseCallBackCookiePtr& cookie)
{
    emit s_LoginSuccess(rsp, cookie ? cookie->value : 0);
}

void LoginCallRsp::loginExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    const int generation = cookie ? cookie->value : 0;
    if (dynamic_cast<const Conference::ConferencePrepareError*>(&e)) {
        zlog::Login.info("Service is starting, try later...(%s)", e.what());
        emit s_retryLoginLater(generation);
        return;
    }
    if (auto* visitor = dynamic_cast<const Conference::MemberAlreadyInCanTryVisitor*>(&e)) {
        const QString auth = QString::fromStdString(visitor->description);
        // The authorisation text becomes the run's account, the access key: a secret.
        zlog::Login.info("ChangeMemberType to CT_CLIENT(%s)", redactSecret(auth.toUtf8()).constData());
        emit s_changeMemberType(0, 6, auth, generation);
        return;
    }
    if (auto* mismatch = dynamic_cast<const Conference::MismatchClientVersion*>(&e)) {
        zlog::Login.info("Mismatch Client Version(newVer:%s)", mismatch->newVer.c_str());
        emit s_needUpdateVer(QString::fromStdString(mismatch->newVer));
    }
    const QString errName = exceptionName(e);
    bool expected = false;
    for (const char* name : kExpectedLoginErrors)
        expected = expected || errName == QLatin1String(name);
    zlog::Login.write(expected ? LogInfo : LogError, "login failed! (%s)", e.what());
    emit s_LoginFailed(userText(e), errName, generation);
}

void LoginCallRsp::keepAliveRsp(const BaseCallBackCookiePtr&)
{
    emit s_KeepAliveResult(QString());
}

void LoginCallRsp::keepAliveExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, cookie ? cookie->tag.c_str() : "");
    emit s_KeepAliveResult(QString("handShake2Ctl failed! (%1)").arg(QString::fromUtf8(e.what())));
}

void LoginCallRsp::exitExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, cookie ? cookie->tag.c_str() : "");
}

void LoginCallRsp::endConferenceRsp(const BaseCallBackCookiePtr&)
{
    emit s_endMeetResult(true, QString());
}

void LoginCallRsp::endConferenceExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, cookie ? cookie->tag.c_str() : "");
    emit s_endMeetResult(false, userText(e));
}

void LoginCallRsp::cancelAutoEndRsp(const BaseCallBackCookiePtr&)
{
    zlog::Login.detail("cancelAutoEndRsp!");
}

void LoginCallRsp::cancelAutoEndExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, cookie ? cookie->tag.c_str() : "");
    emit s_cancelAutoEndEx(userText(e));
}

void LoginCallRsp::locateRsp(Ice::Int accessId, const BaseCallBackCookiePtr&)
{
    emit s_AccessMLocateRsp(accessId);
}

void LoginCallRsp::locateExcb(const Ice::Exception& e, const BaseCallBackCookiePtr&)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, "AccessMlocate");
    emit s_AccessMLocateRsp(-1);
}
