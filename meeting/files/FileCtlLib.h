// Module 10: sends the control server the notices of finished uploads and deletions and
// republishes its file notices (and new file-server lists) on the GUI thread.
#pragma once

#include "meeting/core/modules/FileTransNotify.h"

#include <ice/Control/FileTransferNotify.h>

#include <Ice/LocalObject.h>
#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

#include <functional>

// The servant of the control server's call-backs: converts and re-emits, nothing more.
class FileCtlI : public QObject, public Conference::FileTransferCallback {
    Q_OBJECT
  public:
    FileCtlI();
    void OnFileTransferFinished(Ice::Int ownerId, const std::string& fileName, FileServer::FileType fileType,
                                const Ice::Current&) override;
    void OnDelFileNotify(Ice::Short operatorID, Ice::Int ownerId, const std::string& fileName,
                         FileServer::FileType fileType, const Ice::Current&) override;
    void onEndpointChanged(const Conference::FileServerSeq& fileServers, const Ice::Current&) override;

  signals:
    // Arguments are passed by value, so a queued delivery owns its copies after the server's call
    // has returned.
    void s_transFinished(int ownerId, QString fileName, FileServer::FileType fileType);
    void s_delFile(short operatorID, int ownerId, QString fileName, FileServer::FileType fileType);
    void s_endpointChanged(Conference::FileServerSeq fileServers);
};
typedef IceUtil::Handle<FileCtlI> FileCtlIPtr;

// Keeps what the failure text needs, because the answer can arrive long after send() has returned.
class FileCtlCallCookie : public Ice::LocalObject {
  public:
    // The caller must widen the id without its sign: send() turns the short -2 into 65534 before
    // passing it.
    FileCtlCallCookie(const QString& fileName, const QString& opName, int ownerId)
        : fileName(fileName), opName(opName), ownerId(ownerId)
    {
    }
    const QString fileName;
    const QString opName;
    const int ownerId; // the 16-bit owner id, zero-extended
};
typedef IceUtil::Handle<FileCtlCallCookie> FileCtlCallCookiePtr;

// Counted by IceUtil::Shared and given no QObject parent: the last handle deletes it, and a parent
// would delete it a second time.
class FileCtlCallRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    // Runs either on an Ice thread, for a call that failed later, or inside send(), for one that
    // could not start; it therefore works from its arguments alone.
    void callExcb(const Ice::Exception& ex, const FileCtlCallCookiePtr& c);
};
typedef IceUtil::Handle<FileCtlCallRsp> FileCtlCallRspPtr;

class FileCtlLib : public FileTransNotify {
    Q_OBJECT
  public:
    // The session proxy source: the login's "FileTransferSession" entry.
    explicit FileCtlLib(std::function<Ice::ObjectPrx()> sessionProxy);
    static CModelBase* instance();

    int getModuleId() override { return 10; }
    // Login, line loss and shutdown need no work, since the proxy is fetched for each notice and
    // the servant lasts as long as the module.
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    // The same servant is handed out each time; it is made once, in the constructor.
    Ice::ObjectPtr getCallbackServant() override { return m_servant; }

    void fileTransferFinishedCast(short ownerId, const QString& fileName,
                                  FileServer::FileType fileType) override;
    void delFileNotify(short ownerId, const QString& fileName, FileServer::FileType fileType) override;

  public slots:
    void res_transFinished(int ownerId, QString fileName, FileServer::FileType fileType);
    void res_delFile(short operatorID, int ownerId, QString fileName, FileServer::FileType fileType);
    void res_endpointChanged(Conference::FileServerSeq fileServers);

  private:
    // finished picks the remote operation: true calls fileTransferFinished, false calls
    // delFileNotify.
    void send(bool finished, short ownerId, const QString& fileName, FileServer::FileType fileType);

    // May be empty or return null; send() then logs the notice and drops it without a retry.
    std::function<Ice::ObjectPrx()> m_sessionProxy;
    FileCtlIPtr m_servant;
    // One object serves all calls, as the data of each call travels in its cookie.
    FileCtlCallRspPtr m_rsp;
};
