/*
 * Carries file notices both ways between the control server and the meeting's modules. Outgoing
 * notices of both kinds go through send(), which asks for the session proxy anew, starts an
 * asynchronous call and lets only failures come back, as a log line. Incoming notices reach the
 * servant, become Qt signals with QString names and arrive at the module's res_ slots, which emit
 * the public signals. No notice is stored, so a later login or a lost line leaves nothing to
 * repair here.
 */
#include "meeting/files/FileCtlLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"

#include <mutex>

namespace {
constexpr int kFileTransferSessionType = 3; // "FileTransferSession" among the login's proxies
}

FileCtlI::FileCtlI()
{
    // A queued connection can copy these types into an event only once they are registered;
    // call_once keeps this to one registration however many servants are made.
    static std::once_flag registered;
    std::call_once(registered, [] {
        qRegisterMetaType<FileServer::FileType>("FileServer::FileType");
        qRegisterMetaType<Conference::FileServerSeq>("Conference::FileServerSeq");
    });
}

void FileCtlI::OnFileTransferFinished(Ice::Int ownerId, const std::string& fileName,
                                      FileServer::FileType fileType, const Ice::Current&)
{
    emit s_transFinished(ownerId, QString::fromStdString(fileName), fileType);
}

void FileCtlI::OnDelFileNotify(Ice::Short operatorID, Ice::Int ownerId, const std::string& fileName,
                               FileServer::FileType fileType, const Ice::Current&)
{
    emit s_delFile(operatorID, ownerId, QString::fromStdString(fileName), fileType);
}

void FileCtlI::onEndpointChanged(const Conference::FileServerSeq& fileServers, const Ice::Current&)
{
    emit s_endpointChanged(fileServers);
}

void FileCtlCallRsp::callExcb(const Ice::Exception& ex, const FileCtlCallCookiePtr& c)
{
    // The file name goes in last because arg() fills the lowest marker left: a name such as
    // "a%3.txt" put in earlier would itself be filled by a later value.
    const QString text = QStringLiteral("%1(termId:%2 name:%3)")
                             .arg(c->opName)
                             .arg(static_cast<unsigned short>(c->ownerId))
                             .arg(c->fileName);
    IceExceptionDeal::dealExceptionQuiet(ex, MODULE_FILE_TRANSFER, text.toUtf8().constData());
}

CModelBase* FileCtlLib::instance()
{
    // Built on the first call and never deleted, so the returned pointer stays valid until the
    // program ends.
    static FileCtlLib* module = new FileCtlLib(sessionProxyLookup(kFileTransferSessionType));
    return module;
}

FileCtlLib::FileCtlLib(std::function<Ice::ObjectPrx()> sessionProxy)
    : m_sessionProxy(std::move(sessionProxy)), m_servant(new FileCtlI), m_rsp(new FileCtlCallRsp)
{
    // These are automatic connections: a signal emitted on an Ice thread is queued, and the slot
    // runs on the thread the module lives in.
    connect(m_servant.get(), &FileCtlI::s_transFinished, this, &FileCtlLib::res_transFinished);
    connect(m_servant.get(), &FileCtlI::s_delFile, this, &FileCtlLib::res_delFile);
    connect(m_servant.get(), &FileCtlI::s_endpointChanged, this, &FileCtlLib::res_endpointChanged);
}

void FileCtlLib::fileTransferFinishedCast(short ownerId, const QString& fileName,
                                          FileServer::FileType fileType)
{
    send(true, ownerId, fileName, fileType);
}

void FileCtlLib::delFileNotify(short ownerId, const QString& fileName, FileServer::FileType fileType)
{
    send(false, ownerId, fileName, fileType);
}

void FileCtlLib::send(bool finished, short ownerId, const QString& fileName, FileServer::FileType fileType)
{
    const char* op = finished ? "fileTransferFinishedCast" : "delFileNotify";
    zlog::FileTran.detail("%s(owner:%d, file:%s, type:%d)", op, ownerId, fileName.toUtf8().constData(),
                          int(fileType));
    // uncheckedCast asks nothing of the server, so it cannot block here; a null proxy stays null
    // and ends at the test below.
    Conference::FileTransferSessionPrx session = Conference::FileTransferSessionPrx::uncheckedCast(
        m_sessionProxy ? m_sessionProxy() : Ice::ObjectPrx());
    if (!session) {
        zlog::FileTran.detail("%s failed, no proxy!", op);
        return;
    }
    FileCtlCallCookiePtr cookie =
        new FileCtlCallCookie(fileName, QString::fromLatin1(op), static_cast<unsigned short>(ownerId));
    try {
        // Only an exception callback is given, so a successful call reports nothing.
        if (finished)
            session->begin_fileTransferFinished(
                ownerId, fileName.toStdString(), fileType,
                Conference::newCallback_FileTransferSession_fileTransferFinished(m_rsp,
                                                                                 &FileCtlCallRsp::callExcb),
                cookie);
        else
            session->begin_delFileNotify(
                ownerId, fileName.toStdString(), fileType,
                Conference::newCallback_FileTransferSession_delFileNotify(m_rsp, &FileCtlCallRsp::callExcb),
                cookie);
    } catch (const Ice::Exception& ex) {
        // begin_ can also throw at once, for example when the communicator is already destroyed;
        // the same handler then logs the same text as for a late failure.
        m_rsp->callExcb(ex, cookie);
    }
}

void FileCtlLib::res_transFinished(int ownerId, QString fileName, FileServer::FileType fileType)
{
    // The notice carries an int while the modules use 16-bit ids: the cast keeps the low 16 bits,
    // so 40000 becomes -25536.
    emit s_fileTransferFinished(static_cast<short>(ownerId), fileName, fileType);
}

void FileCtlLib::res_delFile(short operatorID, int ownerId, QString fileName, FileServer::FileType fileType)
{
    emit s_delFileNotify(operatorID, static_cast<short>(ownerId), fileName, fileType);
}

void FileCtlLib::res_endpointChanged(Conference::FileServerSeq fileServers)
{
    emit s_endpointChanged(fileServers);
}
