// Module 12: converts a document on a file server. The upload runs in the transfer
// module, which posts its events here; the conversion request and the state polls go
// to the server that stored the upload, through the transfer module's connections, and
// come back through the module's own response object. One conversion at a time: the
// stage timers, the poll state and the options are shared by all entries.
#pragma once

#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileSvrCover.h"
#include "meeting/files/CoverClock.h"
#include "meeting/files/FileCallResponse.h"
#include "meeting/files/FileCookies.h"

#include <QEvent>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// What the module takes from the rest of the run; the program's own through program().
struct FileSvrCoverPeers {
    // Module 11.
    std::function<CFileTransfer*()> transfer;
    std::function<int()> meetId;
    // Send the request to the FSClient of connection svrId, answered on rsp; false when
    // the connection manager does not list the server or it has no proxy.
    std::function<bool(int svrId, const DocConverter::DocConvertRequest& request, const FileCookiePtr& c,
                       FileCallResponse& rsp)>
        sendConvert;
    std::function<bool(int svrId, const std::string& taskId, const FileCookiePtr& c, FileCallResponse& rsp)>
        sendTaskState;
    CoverClock* clock = nullptr;

    static FileSvrCoverPeers program();
    // The two senders over the connections of a transfer module.
    static FileSvrCoverPeers over(std::function<CFileTransfer*()> transfer, std::function<int()> meetId);
};

class FileSvrCoverLib : public FileSvrCover {
    Q_OBJECT
  public:
    static constexpr int kUploadStallMs = 30000;
    static constexpr int kStageMs = 120000;
    static constexpr int kConvertingMs = 180000;
    static constexpr int kPollMs = 2000;
    static constexpr int kMaxQueryFailures = 3;

    // The program's one instance (module 12's factory).
    static CModelBase* instance();

    explicit FileSvrCoverLib(FileSvrCoverPeers peers);
    ~FileSvrCoverLib() override;

    int getModuleId() override { return 12; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}

    void coverFile(const TransFileID& fileID, const QString& srcFile,
                   const DocConverter::ParamDict& params) override;
    void cancelCoverFile(const TransFileID& fileID) override;
    void queryTaskState(const TransFileID& fileID) override;

    // Read-only views for tests.
    bool isFollowing(const TransFileID& fileID) const { return taskMap.count(fileID) != 0; }
    std::string taskIdOf(const TransFileID& fileID) const;
    FileCallResponse& callResponse() { return response; }

  public slots:
    void slot_convertRsp(std::string taskId, FileCookiePtr c);
    void slot_convertExcb(FileCookiePtr c);
    void slot_convertTaskStateRsp(DocConverter::TaskState taskState, DocConverter::DocConvertResponse rslt,
                                  FileCookiePtr c);
    void slot_convertTaskStateEx(int errType, int errNo, std::string errMsg, FileCookiePtr c);
    void slot_overTime();
    void slot_TaskMonitor();

  protected:
    void customEvent(QEvent* e) override;

  private:
    void onUploadProgress(const TransFileID& fileID, int percent);
    void onUploadFailed(const TransFileID& fileID, const QString& errInfo);
    void onUploadFinished(const TransFileID& fileID, const std::string& md5, qint64 srcSize, qint64 size,
                          int finishSvrId);
    // One state query of an entry; entries still waiting for their task id are skipped.
    void sendQuery(const TransFileID& fileID, const std::string& taskId);
    void rearmPoll();
    void endAll();
    QByteArray taskIdText(const FileCookiePtr& c) const;

    FileSvrCoverPeers m_peers;
    FileCallResponse response;
    std::map<TransFileID, std::string> taskMap;
    DocConverter::ParamDict convertParams;
    int svrId = 0;
    int lastTaskState = 0;
    int16_t failCount = 0;
    bool queryPending = false;
    uint32_t lastQueryTick = 0;
    std::unique_ptr<CoverTimer> overTimer;
    std::unique_ptr<CoverTimer> monitorTimer;
};
