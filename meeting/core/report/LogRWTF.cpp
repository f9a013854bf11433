/*
 * Log text is gathered, stripped of secret values, compressed and appended to the store file, from
 * which it is uploaded record by record. The collecting slots all end in slot_runReport, which
 * takes the sender role, hands one record to the uploader and returns. The uploader's answer
 * arrives in slot_repRsp, which steps past the record and runs again, or keeps it and arms the
 * retry timer. While m_sending is set, further triggers return at once. The sending state has no
 * lock, so other threads reach it through queued calls; the mutex covers just the last-report
 * counters.
 */
#include "meeting/core/report/LogRWTF.h"

#include "external/logging/ztlog.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/report/LogUploader.h"
#include "platform/FileHelpers.h"
#include "platform/ProgramDir.h"

#include <QDataStream>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <vector>

namespace {

constexpr int kErrLogReadBytes = 20480;
constexpr int kDetailChunkMin = 61440;
constexpr int kZlibLevel = 6;
constexpr int kTimerMs = 60000;
constexpr int kFirstRetryMs = 10000;
constexpr int kMaxRetryMs = 320000;

// A function-local static is built on first use, so hooks can be set before any other static of
// this unit is needed.
logRWTF::Hooks& instanceHooks()
{
    static logRWTF::Hooks hooks;
    return hooks;
}

// Fills in what the caller left empty, so the rest of the class calls every hook without testing
// it. The uploader is not filled here; the constructor makes one if it is null.
void fillDefaults(logRWTF::Hooks& h)
{
    if (!h.readErrorLog)
        h.readErrorLog = [](char* buffer, int size, int consume) {
            return ztLogReadErrorLog(buffer, size, consume);
        };
    if (!h.readDetailLog)
        h.readDetailLog = [](int* size) { return ztLogReadDetail(size); };
    if (!h.clientInfoText)
        h.clientInfoText = [] { return QString(); };
    if (!h.meetId)
        h.meetId = [] { return 0; };
    if (!h.nickName)
        h.nickName = [] { return QString(); };
    if (!h.usrId)
        h.usrId = [] { return QString(); };
    if (!h.skipPeriodicCollection)
        h.skipPeriodicCollection = [] { return false; };
    if (!h.nowSecs)
        h.nowSecs = [] { return QDateTime::currentSecsSinceEpoch(); };
    if (h.logDir.isEmpty())
        h.logDir = QString::fromStdString(platform::programDir()) + "log";
}

QString dayText(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs).toString("dd.MM.yyyy");
}

} // namespace

// The hooks are copied on the first call, so setting them later does not change this store.
// Nothing here deletes it, so its destructor does not run at exit.
logRsp* logRWTF::instance()
{
    static logRWTF* store = new logRWTF(instanceHooks());
    return store;
}

void logRWTF::setInstanceHooks(const Hooks& hooks)
{
    instanceHooks() = hooks;
}

logRWTF::logRWTF() : logRWTF(Hooks{}) {}

// The comma expression completes the hooks before they are copied into m_hooks. m_hooks must stay
// declared ahead of m_store, whose path is built from the completed logDir.
logRWTF::logRWTF(Hooks hooks)
    : m_hooks((fillDefaults(hooks), hooks)), m_store(m_hooks.logDir + "/ZTMeeting.rpt", m_hooks.maxStoreBytes)
{
    // The report pointer travels in a queued signal, which needs its type registered.
    qRegisterMetaType<logRsp::userReport*>();
    // Both timers are children of the store, so moveToThread takes them along. The uploader is no
    // child and stays on the constructing thread.
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMs);
    m_retryTimer = new QTimer(this);
    m_retryTimer->setObjectName("retryTimer");
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &logRWTF::slot_runReport);
    if (m_hooks.uploader) {
        m_uploader = m_hooks.uploader;
    } else {
        m_ownedUploader.reset(createDefaultLogUploader());
        m_uploader = m_ownedUploader.get();
    }
    // Opening checks the header under the store lock and resets a mismatched store.
    m_store.open();

    // These connections choose direct or queued delivery at each emit, so they still hold after
    // the move to the store's thread below.
    connect(m_timer, &QTimer::timeout, this, &logRWTF::slot_sWErrDetail, Qt::UniqueConnection);
    connect(this, &logRsp::s_userRsp, this, &logRWTF::slot_userRsp, Qt::UniqueConnection);
    connect(this, &logRsp::s_enable, this, &logRWTF::slot_enable, Qt::UniqueConnection);
    connect(m_uploader, &LogUploader::s_reportRslt, this, &logRWTF::slot_repRsp, Qt::UniqueConnection);
    connect(this, &logRsp::s_lastErrRep, this, &logRWTF::slot_lastErrRep, Qt::UniqueConnection);

    if (m_hooks.ownThread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName("logRWTF");
        m_thread->start(QThread::InheritPriority);
        moveToThread(m_thread.get());
        // A timer must be started on the thread it lives in, so the start is queued until the new
        // thread's event loop runs. The first collection comes 100 ms later, the periodic ones
        // every minute.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_timer->start();
                QTimer::singleShot(100, this, &logRWTF::slot_startErrDump);
            },
            Qt::QueuedConnection);
    }
}

// Must run on a thread other than the store's own: the blocking call and the wait below would
// otherwise wait for themselves.
logRWTF::~logRWTF()
{
    if (m_thread) {
        // The timers belong to the store's thread: they stop there.
        if (m_thread->isRunning())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_timer->stop();
                    m_retryTimer->stop();
                },
                Qt::BlockingQueuedConnection);
        // Once the wait returns no slot can still be running, so the members can go.
        m_thread->quit();
        m_thread->wait();
    }
    // The uploader belongs to the thread that built the store.
    if (m_ownedUploader && m_ownedUploader->thread() != QThread::currentThread())
        m_ownedUploader.release()->deleteLater();
}

void logRWTF::setLogServer(const QByteArray& server)
{
    m_uploader->setServer(server);
    // What waited for a server goes now, not at the next collection.
    QMetaObject::invokeMethod(this, &logRWTF::slot_runReport, Qt::QueuedConnection);
}

// Each request takes a ticket, and the caller waits until m_lastReportDone reaches it. With ticket
// 1, the store's thread collects, sets taken to 1, and noteSendingEnded sets done to 1 once
// nothing is outstanding. True means that the sending has ended, which includes a failed upload or
// no server; false means that the wait timed out.
bool logRWTF::sendLastReport(int maxWaitMs)
{
    if (thread() == QThread::currentThread()) {
        // Nobody else runs the store: start the sending and report where it stands.
        slot_lastErrRep();
        // Waiting here would block the very event loop that has to deliver the uploader's answer.
        return !m_sending;
    }
    int ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_lastReportMutex);
        ticket = ++m_lastReportAsked;
    }
    QMetaObject::invokeMethod(
        this,
        [this, ticket] {
            // Runs without the mutex: an uploader that fails at once calls slot_repRsp from inside
            // this call, and that locks the same mutex in noteSendingEnded.
            slot_lastErrRep();
            {
                std::lock_guard<std::mutex> lock(m_lastReportMutex);
                m_lastReportTaken = ticket;
            }
            noteSendingEnded();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_lastReportMutex);
    return m_lastReportEnded.wait_for(lock, std::chrono::milliseconds(maxWaitMs),
                                      [this, ticket] { return m_lastReportDone >= ticket; });
}

// Runs on the store's thread whenever an upload may have been the last. Equal counters mean that
// no request is waiting; one notification serves all tickets up to the one taken.
void logRWTF::noteSendingEnded()
{
    if (m_sending)
        return;
    std::lock_guard<std::mutex> lock(m_lastReportMutex);
    if (m_lastReportDone == m_lastReportTaken)
        return;
    m_lastReportDone = m_lastReportTaken;
    m_lastReportEnded.notify_all();
}

qint64 logRWTF::now() const
{
    return m_hooks.nowSecs();
}

QString logRWTF::dumpFolder() const
{
    return m_hooks.logDir;
}

// Cuts after the first newline at least 61440 bytes into a chunk, so no line is split and the
// chunks joined give the text again. With 100000 bytes and a newline at 61500, the chunks are
// 61501 and 38499 bytes. Without a further newline the rest is one chunk, whatever its length;
// empty text gives none.
QList<QByteArray> logRWTF::splitDetailChunks(const QByteArray& text)
{
    QList<QByteArray> chunks;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype newline = text.indexOf('\n', pos + kDetailChunkMin);
        if (newline < 0) {
            chunks.append(text.mid(pos));
            break;
        }
        chunks.append(text.mid(pos, newline - pos + 1));
        pos = newline + 1;
    }
    return chunks;
}

// Keeps the key and its separator and replaces the value up to a blank, semicolon, ampersand,
// comma or quote: "token=abc;x" becomes "token=<redacted>;x". Without a match the original bytes
// are returned, so text that is not valid UTF-8 is not altered by the conversion.
QByteArray logRWTF::scrubSecrets(const QByteArray& text)
{
    // Log writers redact secrets themselves; this catches a key=value that slipped
    // through before the text leaves the machine.
    static const QRegularExpression secret(
        R"((\b(?:password|passwd|pwd|meetkey|meetingkey|accesskey|access_key|digest|secret|token)\s*[=:]\s*)[^\s;&,"']+)",
        QRegularExpression::CaseInsensitiveOption);
    QString s = QString::fromUtf8(text);
    const QString scrubbed = QString(s).replace(secret, QStringLiteral("\\1<redacted>"));
    return scrubbed == s ? text : scrubbed.toUtf8();
}

// Doubles from 10 s: failures 1, 2 and 3 give 10000, 20000 and 40000 ms, and from the sixth on it
// stays at 320000. Capping the shift at 5 keeps a long run of failures from overflowing the int.
int logRWTF::retryDelayMs(int failures)
{
    if (failures <= 1)
        return kFirstRetryMs;
    const int shift = failures - 1 > 5 ? 5 : failures - 1;
    const int delay = kFirstRetryMs << shift;
    return delay > kMaxRetryMs ? kMaxRetryMs : delay;
}

void logRWTF::collectErrLog()
{
    std::vector<char> buffer(kErrLogReadBytes + 1, '\0');
    // The last argument asks the reader to consume what it returns, so the next collection does
    // not store it again. Zero or less adds no record.
    int n = m_hooks.readErrorLog(buffer.data(), kErrLogReadBytes, 1);
    if (n <= 0)
        return;
    if (n > kErrLogReadBytes)
        n = kErrLogReadBytes;
    const QByteArray errText = scrubSecrets(QByteArray(buffer.data(), n));
    const QByteArray text = "--------------------\n" + m_hooks.clientInfoText().toUtf8() + "\n" + errText;
    logRsp::errLogInfo info;
    const int rc = zlibCompress(text, info.data, kZlibLevel);
    if (rc != 0) {
        zlog::LogReport.error("compress errLog dat failled! err:%d", rc);
        return;
    }
    m_store.append(ErrLog, info, now());
}

void logRWTF::collectDetailLog()
{
    int size = 0;
    char* raw = m_hooks.readDetailLog(&size);
    if (!raw) {
        zlog::LogReport.warning("Open detailfile failed! size:%d", size);
        return;
    }
    const QByteArray text(raw, size > 0 ? size : 0);
    // The hook hands over the buffer, so a replacement must allocate it with new[].
    delete[] raw;
    for (const QByteArray& chunk : splitDetailChunks(text))
        saveDetailChunk(chunk);
}

// Each chunk becomes a segment of its own, uploaded and retried separately. Meeting and user are
// those at the time of saving; "u7" and "guest" give the name "u7_guest.log", shared by all chunks
// of one collection.
void logRWTF::saveDetailChunk(const QByteArray& chunk)
{
    if (chunk.isEmpty())
        return;
    logRsp::detailLogInfo info;
    info.meetId = m_hooks.meetId();
    info.fileName = m_hooks.usrId() + "_" + m_hooks.nickName() + ".log";
    const int rc = zlibCompress(scrubSecrets(chunk), info.data, kZlibLevel);
    if (rc != 0) {
        zlog::LogReport.error("compress detail dat failled! err:%d", rc);
        return;
    }
    m_store.append(DetailLog, info, now());
}

void logRWTF::slot_startErrDump()
{
    // Appended first, so that crashes of earlier runs go out ahead of the logs collected now.
    importDumps();
    collectErrLog();
    collectDetailLog();
    slot_runReport();
}

void logRWTF::slot_sWErrDetail()
{
    // Skips the upload attempt as well as the collection.
    if (m_hooks.skipPeriodicCollection())
        return;
    collectErrLog();
    collectDetailLog();
    slot_runReport();
}

void logRWTF::slot_lastErrRep()
{
    collectErrLog();
    collectDetailLog();
    slot_runReport();
}

// Takes ownership: the report must come from new, and the sender must not use it after emitting.
void logRWTF::slot_userRsp(logRsp::userReport* pUseRep)
{
    if (!pUseRep)
        return;
    m_store.append(UserReport, *pUseRep, now());
    delete pUseRep;
    slot_runReport();
}

// Stops new uploads only. Collection goes on, an upload under way is still answered, and enabling
// again takes effect at the next trigger.
void logRWTF::slot_enable(bool enable)
{
    m_enabled = enable;
}

// True means that the uploader has the record and an answer will come through slot_repRsp; false
// tells the caller to step over it.
bool logRWTF::dispatch(const ReportStoreFile::Pending& pending)
{
    QDataStream in(pending.record);
    reportstream::pinVersion(in);
    const logHeader h = m_store.header();
    const int pos = static_cast<int>(pending.pos);
    switch (pending.segment.type) {
    case ErrLog: {
        errLogInfo info;
        info.read(in);
        if (in.status() != QDataStream::Ok)
            break;
        // Set before the uploader is called, here and in the other cases: it may answer inside the
        // call, and slot_repRsp ignores answers while this is false.
        m_sending = true;
        zlog::LogReport.detail("slot_runReport: reportErrlog(index=%d, total=%d, pos=%d)", h.sentCount,
                               h.segCount, pos);
        m_uploader->reportLog(info.data);
        return true;
    }
    case DetailLog: {
        detailLogInfo info;
        info.read(in);
        if (in.status() != QDataStream::Ok)
            break;
        m_sending = true;
        zlog::LogReport.detail("slot_runReport: reportDetail(index=%d, total=%d, pos=%d)", h.sentCount,
                               h.segCount, pos);
        m_uploader->reportDetail(info);
        return true;
    }
    case UserReport: {
        userReport info;
        info.read(in);
        if (in.status() != QDataStream::Ok)
            break;
        // The uploader neither sends nor answers a report without a description; the
        // store would wait for its answer forever.
        if (info.description.isEmpty()) {
            zlog::LogReport.warning("slot_runReport: user report without description dropped (index=%d)",
                                    pending.segment.index);
            return false;
        }
        m_sending = true;
        zlog::LogReport.detail("slot_runReport: repportUserRep(index=%d, total=%d, pos=%d)", h.sentCount,
                               h.segCount, pos);
        m_uploader->usrReport(info);
        return true;
    }
    case FatalLog: {
        FatalLogInfo info;
        info.read(in);
        if (in.status() != QDataStream::Ok)
            break;
        m_sending = true;
        zlog::LogReport.detail("slot_runReport: reportDumplog(index=%d, total=%d, pos=%d)", h.sentCount,
                               h.segCount, pos);
        m_uploader->reportDumps(info);
        return true;
    }
    default:
        break;
    }
    zlog::LogReport.error("slot_runReport: record unreadable, type: %d, pos: %d", pending.segment.type, pos);
    return false;
}

// Ends either with a record handed over, keeping the sender role until its answer, or with nothing
// left, giving the role back. After a success the role is still held when this runs again, so
// tryAcquireSender has to accept its holder.
void logRWTF::slot_runReport()
{
    if (!m_enabled || m_sending)
        return;
    // Without a log server every upload would fail at once; the records wait in the store.
    if (!m_uploader->hasServer())
        return;
    // Another process of the program is uploading from this store; the periodic timer
    // brings this one back later.
    if (!m_store.tryAcquireSender())
        return;
    const qint64 nowSecs = now();
    auto outOfDate = [nowSecs](const logSegment& seg) {
        zlog::LogReport.warning(
            "slot_runReport: segment out of date, type %d:  write time: %s, report time: %s", seg.type,
            qPrintable(dayText(seg.time)), qPrintable(dayText(nowSecs)));
    };
    for (;;) {
        ReportStoreFile::Pending pending;
        if (m_store.next(nowSecs, pending, outOfDate) != ReportStoreFile::NextStatus::Segment)
            break;
        // Kept as a member because slot_repRsp steps past this record after the answer.
        m_pending = pending;
        // This run is the retry, whichever trigger started it.
        m_retryTimer->stop();
        if (dispatch(m_pending))
            return;
        // Unreadable or unsendable: step over it so the rest still goes out.
        m_store.advance(m_pending);
    }
    m_store.releaseSender();
}

void logRWTF::slot_repRsp(bool bsucc)
{
    zlog::LogReport.detail("slot_repRsp(%d)", bsucc ? 1 : 0);
    // An answer with nothing outstanding must not advance the store past a record twice.
    if (!m_sending)
        return;
    // Cleared first, since slot_runReport returns at once while it is set.
    m_sending = false;
    if (bsucc) {
        m_failures = 0;
        // The store moves on only after a success, so a failed record is the next one tried.
        m_store.advance(m_pending);
        slot_runReport();
        // Comes after the run, which may have sent another record; a waiter is told only when the
        // queue has stopped.
        noteSendingEnded();
        return;
    }
    ++m_failures;
    // The role is given up during the delay, so another process can send meanwhile.
    m_store.releaseSender();
    m_retryTimer->start(retryDelayMs(m_failures));
    noteSendingEnded();
}
