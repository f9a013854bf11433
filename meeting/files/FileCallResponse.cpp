#include "meeting/files/FileCallResponse.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <mutex>

std::string connFailureText(const FSConnCookie& c)
{
    return QStringLiteral("%1(svrId:%2)").arg(c.cmd).arg(c.svrId).toStdString();
}

FileCallResponse::FileCallResponse()
{
    __setNoDelete(true);
    static std::once_flag registered;
    std::call_once(registered, [] {
        qRegisterMetaType<FilesCookiePtr>("FilesCookiePtr");
        qRegisterMetaType<FileCookiePtr>("FileCookiePtr");
        qRegisterMetaType<FSConnCookiePtr>("FSConnCookiePtr");
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<FileServer::FSClientPrx>("FileServer::FSClientPrx");
        qRegisterMetaType<FileServer::ListResponse>("FileServer::ListResponse");
        qRegisterMetaType<FileServer::BeginPushResponse>("FileServer::BeginPushResponse");
        qRegisterMetaType<PulledData>("PulledData");
        qRegisterMetaType<FileServer::FileInfo>("FileServer::FileInfo");
        qRegisterMetaType<FileServer::UserFileInfoSeq>("FileServer::UserFileInfoSeq");
        qRegisterMetaType<FileServer::FSExcept>("FileServer::FSExcept");
        qRegisterMetaType<FileServer::StatResponse>("FileServer::StatResponse");
        qRegisterMetaType<DocConverter::DocConvertResponse>("DocConverter::DocConvertResponse");
        qRegisterMetaType<DocConverter::TaskState>("DocConverter::TaskState");
    });
}

void FileCallResponse::list(const FileServer::ListResponse& lr, const FSConnCookiePtr& c)
{
    emit s_list(lr, c);
}

void FileCallResponse::stat(const FileServer::StatResponse& statRs, const FSConnCookiePtr& c)
{
    emit s_stat(statRs, c);
}

void FileCallResponse::beginPush(const FileServer::BeginPushResponse& bpr, const FileCookiePtr& c)
{
    emit s_beginPushPsp(bpr, c);
}

void FileCallResponse::pushData(const FileCookiePtr& c)
{
    emit s_pushDataRsp(c);
}

void FileCallResponse::endPush(const FileCookiePtr& c)
{
    emit s_endPushRsp(c);
}

void FileCallResponse::cancelPush(const FileCookiePtr& c)
{
    emit s_cancelPushRsp(c);
}

void FileCallResponse::pullCompleted(const Ice::AsyncResultPtr& result)
{
    const FileCookiePtr c = FileCookiePtr::dynamicCast(result->getCookie());
    std::pair<const Ice::Byte*, const Ice::Byte*> bytes;
    try {
        // The steps of end_pullData, with the bytes taken where they lie in the answer
        // rather than copied into a cleared vector.
        Ice::AsyncResult::_check(result, result->getProxy().get(), "pullData");
        if (!result->_waitForResponse()) {
            try {
                result->_throwUserException();
            } catch (const FileServer::FSExcept&) {
                throw;
            } catch (const Ice::UserException& ex) {
                throw Ice::UnknownUserException(__FILE__, __LINE__, ex.ice_id());
            }
        }
        result->_startReadParams()->read(bytes);
        result->_endReadParams();
    } catch (const Ice::Exception& ex) {
        pullExcb(ex, c);
        return;
    }
    emit s_pullDataRsp(PulledData(result, bytes.first, bytes.second), c);
}

void FileCallResponse::queryFileInfoMany(const FileServer::UserFileInfoSeq& fInfo, const FilesCookiePtr& c)
{
    emit s_queryFileInfoRsp(fInfo, c);
}

void FileCallResponse::delFile(const FileCookiePtr& c)
{
    emit s_delFileRsp(c);
}

void FileCallResponse::convert(const std::string& taskId, const FileCookiePtr& c)
{
    emit s_convertRsp(taskId, c);
}

void FileCallResponse::convertTaskState(DocConverter::TaskState state,
                                        const DocConverter::DocConvertResponse& rslt, const FileCookiePtr& c)
{
    emit s_convertTaskStateRsp(state, rslt, c);
}

void FileCallResponse::commonExcb(const Ice::Exception& ex, const FSConnCookiePtr& c)
{
    if (const auto* fs = dynamic_cast<const FileServer::FSExcept*>(&ex)) {
        zlog::FileTran.error("svrId:%d, cmd:%s, errno:%d, errmsg:%s", c->svrId, c->cmd.toUtf8().constData(),
                             fs->errCode, fs->errMsg.c_str());
        return;
    }
    IceExceptionDeal::dealExceptionQuiet(ex, MODULE_FILE_TRANSFER, connFailureText(*c).c_str());
    emit s_socketErr(c->svrId);
}

void FileCallResponse::fileCommonExcb(const Ice::Exception& ex, const FileCookiePtr& c)
{
    commonExcb(ex, FSConnCookiePtr(c.get()));
}

void FileCallResponse::pushExcb(const Ice::Exception& ex, const FileCookiePtr& c)
{
    if (const auto* fs = dynamic_cast<const FileServer::FSExcept*>(&ex)) {
        emit s_pushGenericExcb(*fs, c);
        return;
    }
    commonExcb(ex, FSConnCookiePtr(c.get()));
}

void FileCallResponse::pullExcb(const Ice::Exception& ex, const FileCookiePtr& c)
{
    if (const auto* fs = dynamic_cast<const FileServer::FSExcept*>(&ex)) {
        emit s_pullDataExcb(*fs, c);
        return;
    }
    commonExcb(ex, FSConnCookiePtr(c.get()));
}

void FileCallResponse::queryExcb(const Ice::Exception& ex, const FilesCookiePtr& c)
{
    emit s_queryFileInfoExcb(c);
    commonExcb(ex, FSConnCookiePtr(c.get()));
}

void FileCallResponse::convertExcb(const Ice::Exception& ex, const FileCookiePtr& c)
{
    emit s_convertExcb(c);
    if (const auto* fs = dynamic_cast<const FileServer::FSExcept*>(&ex)) {
        zlog::FileCover.error("svrId:%d, cmd:%s, errno:%d, errmsg:%s, fileID:%s", c->svrId,
                              c->cmd.toUtf8().constData(), fs->errCode, fs->errMsg.c_str(),
                              c->fileID.toString().constData());
        return;
    }
    IceExceptionDeal::dealExceptionQuiet(ex, MODULE_FILE_SVRCOVER, connFailureText(*c).c_str());
    emit s_socketErr(c->svrId);
}

void FileCallResponse::convertTaskStateExcb(const Ice::Exception& ex, const FileCookiePtr& c)
{
    // The derived conversion error is tested first, so it is never taken for the base.
    if (const auto* dc = dynamic_cast<const FileServer::DocConversionException*>(&ex)) {
        emit s_convertTaskStateEx(0, dc->errCode, dc->errMsg, c);
        return;
    }
    if (const auto* fs = dynamic_cast<const FileServer::FSExcept*>(&ex)) {
        emit s_convertTaskStateEx(1, fs->errCode, fs->errMsg, c);
        return;
    }
    emit s_convertTaskStateEx(-1, -1, std::string(), c);
    IceExceptionDeal::dealExceptionQuiet(ex, MODULE_FILE_SVRCOVER, connFailureText(*c).c_str());
    emit s_socketErr(c->svrId);
}
