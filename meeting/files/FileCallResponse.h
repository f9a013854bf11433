// Receives the completions of the FSClient calls on Ice threads, logs refusals and
// connection failures, and hands each outcome on as a signal (queued to the owner on
// the GUI thread). A member of its owner: pending calls never delete it.
#pragma once

#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileSvrCover.h"
#include "meeting/files/FileCookies.h"

#include <ice/FileServer/FSClient.h>

#include <IceUtil/Shared.h>
#include <QObject>

#include <memory>
#include <string>

// The bytes of one pullData answer, handed to the GUI thread where Ice read them from
// the connection: held with the call's result, which owns them, so the range is neither
// copied nor cleared on its way to the partial file.
class PulledData {
  public:
    PulledData() = default;
    PulledData(Ice::AsyncResultPtr owner, const Ice::Byte* begin, const Ice::Byte* end)
        : m_owner(std::move(owner)), m_begin(begin), m_end(end)
    {
    }
    const Ice::Byte* data() const { return m_begin; }
    qint64 size() const { return static_cast<qint64>(m_end - m_begin); }

  private:
    Ice::AsyncResultPtr m_owner;
    const Ice::Byte* m_begin = nullptr;
    const Ice::Byte* m_end = nullptr;
};

Q_DECLARE_METATYPE(FileServer::FSClientPrx)
Q_DECLARE_METATYPE(FileServer::ListResponse)
Q_DECLARE_METATYPE(FileServer::BeginPushResponse)
Q_DECLARE_METATYPE(PulledData)
Q_DECLARE_METATYPE(FileServer::FileInfo)
Q_DECLARE_METATYPE(FileServer::UserFileInfoSeq)
Q_DECLARE_METATYPE(FileServer::FSExcept)

class FileCallResponse : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    FileCallResponse();

    // Answer handlers.
    void list(const FileServer::ListResponse& lr, const FSConnCookiePtr& c);
    void stat(const FileServer::StatResponse& statRs, const FSConnCookiePtr& c);
    void beginPush(const FileServer::BeginPushResponse& bpr, const FileCookiePtr& c);
    void pushData(const FileCookiePtr& c);
    void endPush(const FileCookiePtr& c);
    void cancelPush(const FileCookiePtr& c);
    // The completion of a pullData sent with this as its generic callback and a
    // FileCookie: the answer goes on with s_pullDataRsp, a failure to pullExcb.
    void pullCompleted(const Ice::AsyncResultPtr& result);
    void queryFileInfoMany(const FileServer::UserFileInfoSeq& fInfo, const FilesCookiePtr& c);
    void delFile(const FileCookiePtr& c);
    void convert(const std::string& taskId, const FileCookiePtr& c);
    void convertTaskState(DocConverter::TaskState state, const DocConverter::DocConvertResponse& rslt,
                          const FileCookiePtr& c);

    // Failure handlers.
    void commonExcb(const Ice::Exception& ex, const FSConnCookiePtr& c);
    void fileCommonExcb(const Ice::Exception& ex, const FileCookiePtr& c);
    void pushExcb(const Ice::Exception& ex, const FileCookiePtr& c);
    void pullExcb(const Ice::Exception& ex, const FileCookiePtr& c);
    void queryExcb(const Ice::Exception& ex, const FilesCookiePtr& c);
    void convertExcb(const Ice::Exception& ex, const FileCookiePtr& c);
    void convertTaskStateExcb(const Ice::Exception& ex, const FileCookiePtr& c);

  signals:
    void s_socketErr(int connID);
    void s_list(FileServer::ListResponse lr, FSConnCookiePtr c);
    void s_stat(FileServer::StatResponse statRs, FSConnCookiePtr c);
    void s_beginPushPsp(FileServer::BeginPushResponse bpr, FileCookiePtr c);
    void s_pushDataRsp(FileCookiePtr c);
    void s_endPushRsp(FileCookiePtr c);
    void s_pushGenericExcb(FileServer::FSExcept fsE, FileCookiePtr c);
    void s_cancelPushRsp(FileCookiePtr c);
    void s_pullDataRsp(PulledData DataS, FileCookiePtr c);
    void s_pullDataExcb(FileServer::FSExcept fsE, FileCookiePtr c);
    void s_queryFileInfoRsp(FileServer::UserFileInfoSeq fInfo, FilesCookiePtr c);
    void s_queryFileInfoExcb(FilesCookiePtr c);
    void s_delFileRsp(FileCookiePtr c);
    void s_convertRsp(std::string taskId, FileCookiePtr c);
    void s_convertExcb(FileCookiePtr c);
    void s_convertTaskStateRsp(DocConverter::TaskState taskState, DocConverter::DocConvertResponse rslt,
                               FileCookiePtr c);
    void s_convertTaskStateEx(int errType, int errNo, std::string errMsg, FileCookiePtr c);
};

// "%1(svrId:%2)": the text a failed call is logged under.
std::string connFailureText(const FSConnCookie& c);
