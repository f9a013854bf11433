// A transfer engine for tests, tools and the benchmark: a real ShareFile logged in to
// the local test file servers under a chosen meeting and terminal, with the login,
// member and notice modules replaced by plain values and recorders.
#pragma once

#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/files/ShareFile.h"

#include <Ice/Ice.h>
#include <QEvent>
#include <QObject>

#include <functional>

#include <memory>
#include <string>
#include <vector>

// Collects the events a transfer posts to its requester.
class TransferRecorder : public QObject {
  public:
    bool event(QEvent* e) override;

    std::vector<int> progress;
    // Called at every progress event, after it is recorded.
    std::function<void()> onProgress;
    // Called after a finish or failure is recorded.
    std::function<void()> onSettled;
    std::vector<QString> failures;
    int finishes = 0;
    std::string finishMd5;
    qint64 finishSize = -1;
    int finishSvrId = -2;
};

// Module 10 as the engine sees it: records the notices instead of sending them.
class RecordingNotifier : public FileTransNotify {
  public:
    int getModuleId() override { return 10; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void fileTransferFinishedCast(short ownerId, const QString& fileName, FileServer::FileType) override
    {
        finished.push_back({ownerId, fileName});
    }
    void delFileNotify(short ownerId, const QString& fileName, FileServer::FileType) override
    {
        deleted.push_back({ownerId, fileName});
    }
    std::vector<std::pair<short, QString>> finished;
    std::vector<std::pair<short, QString>> deleted;
};

struct FileEngineOptions {
    long long meetId = 4242;
    short termId = 7;
    bool host = false;
    // Free bytes the engine sees in its transfer folder; -1 for the real figure.
    qint64 freeBytes = -1;
};

class FileEngineHarness {
  public:
    // The servers: FSWorker proxy texts; key: the file servers' shared key.
    FileEngineHarness(const Ice::CommunicatorPtr& communicator, const std::vector<std::string>& servers,
                      const std::string& key, const FileEngineOptions& options);
    ~FileEngineHarness();

    ShareFile& engine() { return *m_engine; }
    RecordingNotifier& notifier() { return m_notifier; }
    // Logs in to every server (true when all are logged in within the limit).
    bool start(int limitMs = 30000);
    int loggedInCount() const;
    void setLoginState(int state) { *m_loginState = state; }
    // The server list the engine was given, each entry with this member's loginInfo.
    const Conference::FileServerSeq& servers() const { return m_servers; }

    // Shortens the engine's waits so that failure paths run in test time.
    static void useShortTimings();

  private:
    RecordingNotifier m_notifier;
    std::shared_ptr<int> m_loginState = std::make_shared<int>(2);
    std::unique_ptr<ShareFile> m_engine;
    Conference::FileServerSeq m_servers;
};

// The peers' env file's file servers ("FILE_SERVER<n>_PROXY") and key.
std::vector<std::string> fileServerProxies(const std::string& peersDir);
std::string fileServerKey(const std::string& peersDir);
// Ice properties of a client communicator that speaks to the test servers.
Ice::CommunicatorPtr makeClientCommunicator();
std::string md5OfBytes(const QByteArray& bytes);
