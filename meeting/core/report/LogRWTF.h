// The process-wide log and report store: collects the error log, the detail log, user
// problem reports and crash dumps into "log/ZTMeeting.rpt" and hands the segments to
// the uploader one at a time, in file order, on a thread of its own.
#pragma once

#include "meeting/core/report/LogRsp.h"
#include "meeting/core/report/LogUploader.h"
#include "meeting/core/report/ReportStoreFile.h"

#include <QString>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QTimer;

class logRWTF : public logRsp {
    Q_OBJECT
  public:
    // What the store reads from the rest of the program; each has a default that works
    // alone, and tests replace them.
    struct Hooks {
        std::function<int(char*, int, int)> readErrorLog; // logging ordinal 9
        std::function<char*(int*)> readDetailLog;         // logging ordinal 11
        std::function<QString()> clientInfoText;
        std::function<int()> meetId;
        std::function<QString()> nickName;
        std::function<QString()> usrId;
        // True in the manager run while a meeting instance runs: the periodic
        // collection then waits for the meeting run to do it.
        std::function<bool()> skipPeriodicCollection;
        std::function<qint64()> nowSecs;
        QString logDir; // default: "log" under the program directory
        qint64 maxStoreBytes = ReportStoreFile::kDefaultMaxBytes;
        LogUploader* uploader = nullptr; // default: createDefaultLogUploader()
        bool ownThread = true;           // false: stays on the creating thread, no timers
    };

    static logRsp* instance();
    // The hooks the process-wide store is built with; call before the first instance().
    static void setInstanceHooks(const Hooks& hooks);

    logRWTF();
    explicit logRWTF(Hooks hooks);
    ~logRWTF() override;

    void setLogServer(const QByteArray& server) override;
    bool sendLastReport(int maxWaitMs) override;

    static QList<QByteArray> splitDetailChunks(const QByteArray& text);
    // Values of known secret keys in log text become "<redacted>".
    static QByteArray scrubSecrets(const QByteArray& text);
    // Delay before the next attempt after consecutive failed uploads.
    static int retryDelayMs(int failures);

    bool readDumpFile(const QString& path, logRsp::FatalLogInfo& info);
    void importDumps();
    void collectErrLog();
    void collectDetailLog();

    ReportStoreFile& store() { return m_store; }
    bool isSending() const { return m_sending; }
    int failedUploads() const { return m_failures; }

  public slots:
    void slot_startErrDump();
    void slot_sWErrDetail();
    void slot_lastErrRep();
    void slot_userRsp(logRsp::userReport* pUseRep);
    void slot_enable(bool enable);
    void slot_runReport();
    void slot_repRsp(bool bsucc);

  private:
    qint64 now() const;
    QString dumpFolder() const;
    void saveDetailChunk(const QByteArray& chunk);
    bool dispatch(const ReportStoreFile::Pending& pending);
    // After a last report was asked for: tells its waiter once no upload is outstanding.
    void noteSendingEnded();

    Hooks m_hooks;
    ReportStoreFile m_store;
    ReportStoreFile::Pending m_pending;
    bool m_enabled = true;
    bool m_sending = false;
    int m_failures = 0;
    QTimer* m_timer = nullptr;
    // The one retry after a failed upload, restarted by each failure.
    QTimer* m_retryTimer = nullptr;
    LogUploader* m_uploader = nullptr;
    std::unique_ptr<LogUploader> m_ownedUploader; // the default one, made by the store
    std::unique_ptr<QThread> m_thread;
    // The last-report requests: asked by a waiting caller, taken by the store's thread,
    // ended once their sending is over.
    std::mutex m_lastReportMutex;
    std::condition_variable m_lastReportEnded;
    int m_lastReportAsked = 0;
    int m_lastReportTaken = 0;
    int m_lastReportDone = 0;
};
