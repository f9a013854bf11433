/*
 * Hands every completion on as one signal that carries the call's cookie, so its receiver can tell
 * which connection it belongs to. No connection state is kept or changed here.
 */
#include "meeting/files/fileconnCallRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/files/FileCallResponse.h"
#include "meeting/files/FileTimings.h"

fileconnCallRsp::fileconnCallRsp()
{
    __setNoDelete(true);
    // A queued connection copies its arguments through the meta-type system, so these types must
    // be registered before an Ice thread emits the first signal.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<FSConnCookiePtr>("FSConnCookiePtr");
    qRegisterMetaType<FileServer::FSClientPrx>("FileServer::FSClientPrx");
}

void fileconnCallRsp::getChallengeStr(const std::string& chaStr, const FSConnCookiePtr& c)
{
    emit s_GetChaStr(chaStr, c);
}

void fileconnCallRsp::login4Client(const FileServer::FSClientPrx& cpx, const FSConnCookiePtr& c)
{
    emit s_Logined(cpx, c);
}

void fileconnCallRsp::refresh(const FSConnCookiePtr& c)
{
    // The tick is taken on arrival, so time the signal spends in an event queue is not counted.
    emit s_refreshRsp(c, static_cast<int>(fileTick()));
}

void fileconnCallRsp::connExcb(const Ice::Exception& ex, const FSConnCookiePtr& c)
{
    // A refusal by the server brings its own code and text; other Ice errors go to the common
    // handler.
    if (const auto* fs = dynamic_cast<const FileServer::FSExcept*>(&ex))
        zlog::FileTran.error("svrId:%d, cmd:%s, errno:%d, errmsg:%s", c->svrId, c->cmd.toUtf8().constData(),
                             fs->errCode, fs->errMsg.c_str());
    else
        IceExceptionDeal::dealExceptionQuiet(ex, MODULE_FILE_TRANSFER, connFailureText(*c).c_str());
    emit s_connErr(c);
}
