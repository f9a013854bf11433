// Module 11: the transfer engine. An upload runs against one file server at a time;
// downloads fetch ranges from every logged-in server at once. Each server is kept busy
// with a window of requests sized to its link (TransferWindow): blocks of an upload
// in rising order, ranges of a download from the front of its list. A worker thread
// prepares upload copies and restores finished downloads; FileConnectMgr keeps the
// server logins. Requesters hear of their transfers only through posted events.
// Everything here runs on the GUI thread.
#pragma once

#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/files/ComThread.h"
#include "meeting/files/DownTask.h"
#include "meeting/files/FileCallResponse.h"
#include "meeting/files/FileConnectMgr.h"
#include "meeting/files/FilePeers.h"
#include "meeting/files/FileTimings.h"
#include "meeting/files/TransferWindow.h"
#include "meeting/files/UpTask.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include <array>
#include <deque>
#include <map>

class ShareFile : public CFileTransfer {
    Q_OBJECT
  public:
    static constexpr qint64 kMaxBlockBytes = 40960;
    static constexpr int kDefaultUpperLimit = 15360;
    static constexpr int kDefaultLowerLimit = 5120;
    static constexpr int kDefaultGrowRate = 5120;
    static constexpr int kMaxRefusals = 6;
    static constexpr qint64 kDiskLowBytes = 10 * 1024 * 1024;

    struct BlockRequest {
        TransFileID fileID;
        qint64 startPos = 0;
        qint64 len = 0;
        uint32_t sentTick = 0;
        QString md5;
        int64_t sentUs = 0;
    };
    // The ranges a server is fetching, in the order they were asked for.
    struct ServerPulls {
        std::deque<BlockRequest> inFlight;
        TransferWindow window{TransferWindow::kPullSpareTimeUs};
    };
    struct UpRequest {
        int svrId = -1;
        TransFileID fileID;
        uint32_t sentTick = 0;
        void clear()
        {
            svrId = -1;
            fileID.fileName.clear();
            sentTick = 0;
        }
    };

    // The program's one instance (module 11's factory).
    static CModelBase* instance();

    // Joins one server's listing into the merged one: one group per owner, each name of a
    // group once (the first record of it), in the order they came.
    static void mergeUserFiles(const FileServer::UserFileSeq& from, FileServer::UserFileSeq& into);

    explicit ShareFile(FilePeers peers);
    ~ShareFile() override;

    int getModuleId() override { return 11; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override;

    bool hasTasks() override { return false; }
    void sendFile(QObject* receiver, const TransFileID& fileID, const QString& srcFile, int level) override;
    void getFile(QObject* receiver, const TransFileID& fileID, const QString& dstFile, int level) override;
    void cancelFile(QObject* receiver, const TransFileID& fileID) override;
    void delFile(const TransFileID& fileID) override;
    void setFileTranPause(const TransFileID& fileID, bool pause) override;
    void listFile() override;
    void statFileServer() override;
    void setFileLevel(const TransFileID& fileID, int level) override;
    FileConnectMgr* connectMgr() override { return &connMgr; }

    // Read-only views for tests and the benchmark.
    int blockSizeBytes() const { return blockSize; }
    bool blockGrowing() const { return speedTimer.isActive(); }
    // The upload and download monitors run only while a transfer of their kind waits.
    bool uploadMonitorRunning() const { return upMonitorTimer.isActive(); }
    bool downloadMonitorRunning() const { return downMonitorTimer.isActive(); }
    const QList<UpTask*>& upQueue(int level) const { return upQueues[static_cast<size_t>(level)]; }
    const QList<DownTask*>& downQueue(int level) const { return downQueues[static_cast<size_t>(level)]; }
    int outstandingBlocks() const;
    int outstandingBlocks(int svrId) const;
    int uploadBlocksInFlight() const;

  public slots:
    void slot_connErr(int id);
    void slot_connected(int id);
    void slot_disconnected(int id);
    void slot_compressSuccess(TransFileID fileID, QString dstFile, QString md5, quint64 job);
    void slot_compressFailed(TransFileID fileID, quint64 job);
    void slot_uncompressSuccess(TransFileID fileID, quint64 job);
    void slot_uncompressFailed(TransFileID fileID, quint64 job);
    void slot_requsetFileInfo();
    void slot_cycRequsetFileInfo();
    void slot_queryFileInfoRsp(FileServer::UserFileInfoSeq fInfo, FilesCookiePtr c);
    void slot_queryFileInfoExcb(FilesCookiePtr c);
    void slot_list(FileServer::ListResponse lr, FSConnCookiePtr c);
    void slot_stat(FileServer::StatResponse statRs, FSConnCookiePtr c);
    void slot_beginPushPsp(FileServer::BeginPushResponse bpr, FileCookiePtr c);
    void slot_pushDataRsp(FileCookiePtr c);
    void slot_endPushRsp(FileCookiePtr c);
    void slot_pushGenericExcb(FileServer::FSExcept fsE, FileCookiePtr c);
    void slot_cancelPushRsp(FileCookiePtr c) {}
    void slot_pullDataRsp(PulledData data, FileCookiePtr c);
    void slot_pullDataExcb(FileServer::FSExcept fsE, FileCookiePtr c);
    void slot_delFileRsp(FileCookiePtr c);
    void slot_fileTransferFinished(short ownerId, QString fileName, FileServer::FileType fileType);
    void slot_endpointChanged(Conference::FileServerSeq servers);
    void slot_netState(int level);
    void slot_loginSuccess();
    void slot_updateSpeed();
    void slot_UpTaskMonitor();
    void slot_DownTaskMonitor();

  private:
    template <class Task> struct Found {
        Task* task = nullptr;
        QList<Task*>* queue = nullptr;
    };
    Found<UpTask> findUpTask(const TransFileID& fileID);
    Found<DownTask> findDownTask(const TransFileID& fileID);
    DownTask* findDownTaskByName(short ownerId, const QString& fileName);
    bool loggedIn() const;
    // Each receiver gets an event of its own, owned by Qt once posted.
    template <class Event, class... Args> void postToAll(const std::set<QObject*>& receivers, Args&&... args)
    {
        for (QObject* receiver : receivers)
            QCoreApplication::postEvent(receiver, new Event(args...));
    }
    void refuseName(QObject* receiver, const TransFileID& fileID);

    // Upload.
    UpTask* pickUpTask();
    void doUpLoadData();
    // Sends blocks of the bound upload until its window is full; endPush once every
    // block is answered.
    void pushBlocks(UpTask& task, FSConnInfo& info);
    // Drops the blocks of the upload's window: their answers no longer count.
    void dropPushWindow(UpTask& task);
    // Gives up the upload's push session (its window, its push id and an endPush on its
    // way): the monitor opens the upload again with beginPush.
    void reopenUpload(UpTask& task);
    void OnUploadFailed(const TransFileID& fileID, const QString& errInfo);
    void onUploadFinished(const TransFileID& fileID);
    void removeUpTask(const TransFileID& fileID, bool deleteCopy);
    void verifyStoredUpload(UpTask& task, int svrId);
    void settleStoredUpload(const FileServer::UserFileInfoSeq& fInfo, const FilesCookie& c);

    // Download.
    QList<DownTask*> collectDownTasks(bool onlyNew);
    void askServer(const QList<DownTask*>& tasks, int svrId);
    void askAllServers(const QList<DownTask*>& tasks);
    void askFirstWaiting();
    void QueryFileFailed(const QList<TransFileID>& remaining, int svrId);
    bool chooseBlock(BlockRequest& out);
    void requestBlock(const BlockRequest& request, int svrId);
    // Tops every logged-in server's window up, one range per server in turn.
    void fillPullWindows();
    // Takes the answered range out of its server's window; false when it is not there
    // (the server was dropped and its ranges given back meanwhile).
    bool takeAnswered(const FileCookie& c, qint64 bytes);
    bool checkDiskFull(const QString& folder);
    bool notifyGetFileSuccess(DownTask& task);
    void deliverHeldDownloads();
    void startRestore(DownTask& task);
    // The task that a restore job's result settles: the task of that job, or a newer
    // download of the same file to the same destination; none for any other.
    DownTask* restoredTask(const TransFileID& fileID, quint64 job, bool& ownJob);
    void failDownload(DownTask* task, const QString& errInfo);
    void pullFailed(const FileCookie& c, bool countFailure);
    // A range that will not be fetched as planned goes back to its task.
    void giveBack(const BlockRequest& request);

    // Listing.
    void emitListUpdate();
    void emitStat();
    void forgetListedFile(const TransFileID& fileID);

    FilePeers m_peers;
    std::array<QList<UpTask*>, 3> upQueues;
    std::array<QList<DownTask*>, 3> downQueues;
    std::map<int, ServerPulls> pulls;
    TransferWindow upWindow;
    // The bytes of the push request being made, kept from request to request: a run is
    // marshalled before its call returns, and a fresh buffer of each run's size would be
    // allocated, zeroed and faulted in for every request.
    FileServer::DataSeq pushBytes;
    std::map<int, FileServer::ListResponse> listings;
    UpRequest upRequest;
    // The number of the last copy job asked of the worker.
    quint64 lastCopyJob = 0;
    // The number of the last restore job, and the destination of each job not answered
    // yet: a download cancelled while the worker restores it may be asked for again
    // before the worker answers.
    quint64 lastRestoreJob = 0;
    std::map<quint64, QString> restoreDestinations;
    QList<TransFileID> pendingDeletes;
    bool hasUpWork() const;
    bool hasDownWork() const;
    // Starts the monitor of a newly queued transfer unless it already runs.
    void wakeUpMonitor();
    void wakeDownMonitor();
    QTimer upMonitorTimer;
    QTimer downMonitorTimer;
    QTimer infoTimer;
    QTimer cycInfoTimer;
    QTimer speedTimer;
    int blockSize = kDefaultLowerLimit;
    int upperLimit = kDefaultUpperLimit;
    int lowerLimit = kDefaultLowerLimit;
    int growRate = kDefaultGrowRate;
    uint32_t lastDiskWarn = 0;
    bool diskWarned = false;
    FileCallResponse response;
    ComThread comThread;
    FileConnectMgr connMgr;
};
