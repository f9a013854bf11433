/*
 * Checks how logRWTF gathers log texts, user reports and crash dumps in a store file and passes
 * them to an uploader one at a time. FakeUploader keeps what it is given and can hold the answer
 * back, so a test decides when an upload succeeds or fails and looks at the state in between.
 * Apart from the test of the last report, a store runs on the test's own thread, where a good
 * answer starts the next upload before it returns. Clock and log texts come from the fixture
 * through hooks. A store file of 20 bytes has nothing left to send.
 */
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/report/LogUploader.h"
#include "tests/meeting/core/FakeLogTexts.h"

#include "external/logging/ztlog.h"
#include "support/TempProgramDir.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 kNow = 1'800'000'000;
constexpr qint64 kDay = 86400;

// The payload is a plain zlib stream with no length in front, so the output gets a fixed 4 MiB;
// len goes in as the room and comes back as the bytes written. Damaged data or a longer text gives
// the marker, which then shows in the failed comparison.
QByteArray inflate(const QByteArray& z)
{
    QByteArray out(4 * 1024 * 1024, '\0');
    uLongf len = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(z.constData()),
                   static_cast<uLong>(z.size())) != Z_OK)
        return "<bad zlib>";
    out.resize(static_cast<qsizetype>(len));
    return out;
}

// Records each upload; answers only when the test says so.
class FakeUploader : public LogUploader {
  public:
    struct Call {
        QString op;
        QByteArray text;
    };
    QList<Call> calls;
    QByteArray server;
    bool serverKnown = true;
    // Answers every upload before it returns, on the store's thread: with a failure as the
    // uploader does without a proxy, or with a success.
    std::optional<bool> answerAtOnce;
    void setServer(const QByteArray& s) override
    {
        server = s;
        serverKnown = true;
    }
    bool hasServer() const override { return serverKnown; }
    // The call is recorded before it is answered, because an answer given here runs the store's
    // handler inside this call. Only this upload looks at answerAtOnce; a detail, user or dump
    // upload stays outstanding until the test calls answer().
    void reportLog(const QByteArray& data) override
    {
        calls.append({"log", inflate(data)});
        if (answerAtOnce)
            answer(*answerAtOnce);
    }
    void reportDetail(const logRsp::detailLogInfo& info) override
    {
        calls.append({"detail", info.fileName.toUtf8() + "|" + inflate(info.data)});
    }
    void usrReport(const logRsp::userReport& r) override { calls.append({"user", r.description.toUtf8()}); }
    void reportDumps(const logRsp::FatalLogInfo& info) override
    {
        calls.append({"dump", info.meetVer.toUtf8()});
    }
    void answer(bool ok) { emit s_reportRslt(ok); }
};

class LogRWTFTest : public ProgramDirTest {
  protected:
    // With ownThread off, collecting, sending and answering stay on the test's thread, so an
    // expectation can directly follow a slot call. The clock hook reads the now member at each
    // call, so a test can change the time after building its store. Id and nickname form the
    // detail log's file name, 42_Ann.log.
    logRWTF::Hooks hooks()
    {
        logRWTF::Hooks h;
        h.ownThread = false;
        h.uploader = &uploader;
        h.nowSecs = [this] { return now; };
        logTexts.install(h);
        h.clientInfoText = [] { return QString("version:6.1;client:42;"); };
        h.meetId = [] { return 900; };
        h.nickName = [] { return QString("Ann"); };
        h.usrId = [] { return QString("42"); };
        return h;
    }
    QString storePath() const { return programDir.file("log/ZTMeeting.rpt"); }
    qint64 storeSize() const { return QFileInfo(storePath()).size(); }

    FakeUploader uploader;
    qint64 now = kNow;
    FakeLogTexts logTexts;
    QByteArray& errText = logTexts.errText;
    QByteArray& detailText = logTexts.detailText;
};

// A cut falls behind the first newline at offset 61440 or later, so a chunk can be longer than
// that but no line is split. With 100-byte lines that newline sits at offset 61499: 150000 bytes
// give chunks of 61500, 61500 and 27000. Without a further newline the text stays whole, and a
// newline at the very end leaves no empty chunk.
TEST(LogRWTFChunks, DetailTextIsCutAtNewlinesAfter61440Bytes)
{
    EXPECT_TRUE(logRWTF::splitDetailChunks(QByteArray()).isEmpty());
    EXPECT_EQ(logRWTF::splitDetailChunks(QByteArray(61440, 'a') + "\n").size(), 1);
    EXPECT_EQ(logRWTF::splitDetailChunks(QByteArray(100000, 'a') + "\n" + QByteArray(10, 'b')).size(), 2);
    EXPECT_EQ(logRWTF::splitDetailChunks(QByteArray(61440, 'a') + "x" + QByteArray(9000, 'a')).size(), 1);

    QByteArray text;
    while (text.size() < 150000)
        text += QByteArray(99, 'x') + "\n";
    const QList<QByteArray> chunks = logRWTF::splitDetailChunks(text);
    ASSERT_EQ(chunks.size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(chunks[i].size(), 61441);
        EXPECT_LT(chunks[i].size(), 61441 + 100);
        EXPECT_TRUE(chunks[i].endsWith('\n'));
    }
    EXPECT_EQ(chunks.join(), text);
}

// Only the value is replaced: the key keeps its spelling and its separator, and in these samples
// the value ends at a space or a semicolon.
TEST(LogRWTFSecrets, KnownSecretValuesAreRedacted)
{
    EXPECT_EQ(logRWTF::scrubSecrets("login password=hunter2 ok"), "login password=<redacted> ok");
    EXPECT_EQ(logRWTF::scrubSecrets("MeetKey: 12ab; next"), "MeetKey: <redacted>; next");
    EXPECT_EQ(logRWTF::scrubSecrets("plain line\n"), "plain line\n");
}

// The wait doubles from 10 seconds with each failure in a row and stays at 320 seconds from the
// sixth on: 10000 * 2^5 = 320000. The first failure counts as 1.
TEST(LogRWTFRetry, FailedUploadsBackOff)
{
    const int expected[] = {10000, 20000, 40000, 80000, 160000, 320000, 320000, 320000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(logRWTF::retryDelayMs(i + 1), expected[i]) << "failure " << i + 1;
}

TEST_F(LogRWTFTest, CollectionAppendsOnlyWhatTheLogsHandOut)
{
    logRWTF store(hooks());
    store.collectErrLog();
    store.collectDetailLog();
    EXPECT_EQ(store.store().header().segCount, 0);

    errText = "E1 password=topsecret\n";
    detailText = "D1\n";
    store.slot_enable(false);
    store.slot_lastErrRep();
    EXPECT_EQ(store.store().header().segCount, 2);
    EXPECT_TRUE(uploader.calls.isEmpty()) << "a disabled store appends but does not send";

    store.slot_enable(true);
    store.slot_runReport();
    ASSERT_EQ(uploader.calls.size(), 1);
    EXPECT_EQ(uploader.calls[0].op, "log");
    EXPECT_EQ(uploader.calls[0].text,
              "--------------------\nversion:6.1;client:42;\nE1 password=<redacted>\n");
    // The answer takes the first segment off the store and sends the second from within the
    // signal, so no further run is needed.
    uploader.answer(true);
    ASSERT_EQ(uploader.calls.size(), 2);
    EXPECT_EQ(uploader.calls[1].text, "42_Ann.log|D1\n");
    uploader.answer(true);
    EXPECT_EQ(storeSize(), 20);
}

TEST_F(LogRWTFTest, RealLoggingLibraryHandsEachPieceOutOnce)
{
    ZtLogOpenRecord rec{};
    const QByteArray mainLog = programDir.file("log/ZTMeeting.log").toUtf8();
    const QByteArray errLog = programDir.file("log/errlogs").toUtf8();
    QDir().mkpath(programDir.file("log"));
    qstrncpy(rec.mainLogPath, mainLog.constData(), sizeof rec.mainLogPath);
    qstrncpy(rec.errorLogPath, errLog.constData(), sizeof rec.errorLogPath);
    ASSERT_TRUE(ztLogOpen(&rec));
    logRWTF::Hooks h = hooks();
    h.readErrorLog = nullptr;
    h.readDetailLog = nullptr;
    logRWTF store(h);
    ztLogWrite(ZTLOG_ERROR, "Test", "something failed");
    ztLogWrite(ZTLOG_DETAIL, "Test", "a detail");
    store.slot_enable(false);
    store.slot_lastErrRep();
    const int afterFirst = store.store().header().segCount;
    // At least two, not exactly two: the store writes detail lines of its own to the same log.
    EXPECT_GE(afterFirst, 2);
    store.slot_sWErrDetail();
    store.slot_sWErrDetail();
    ztLogClose();
    // Only the store's own detail lines can be new; no error-log text comes twice.
    store.slot_enable(true);
    store.slot_runReport();
    int errUploads = 0;
    while (uploader.calls.size() > 0 && store.isSending()) {
        if (uploader.calls.last().op == "log")
            ++errUploads;
        uploader.answer(true);
    }
    EXPECT_EQ(errUploads, 1);
}

TEST_F(LogRWTFTest, SegmentsAppendedWhileSendingFollowInFileOrder)
{
    logRWTF store(hooks());
    auto report = [](const char* text) {
        auto* r = new logRsp::userReport;
        r->description = text;
        return r;
    };
    store.slot_userRsp(report("first"));
    ASSERT_EQ(uploader.calls.size(), 1);
    store.slot_userRsp(report("second"));
    store.slot_userRsp(report(""));
    store.slot_userRsp(report("third"));
    EXPECT_EQ(uploader.calls.size(), 1) << "one upload outstanding at a time";

    // A failure leaves the segment at the front and starts no upload at once, so the next run
    // sends "first" again before "second" gets its turn.
    uploader.answer(false);
    EXPECT_EQ(store.failedUploads(), 1);
    store.slot_runReport(); // the retry
    ASSERT_EQ(uploader.calls.size(), 2);
    EXPECT_EQ(uploader.calls[1].text, "first");
    // This answer sends "second"; the one after it passes over the empty report and sends "third".
    uploader.answer(true);
    uploader.answer(true);
    EXPECT_EQ(store.failedUploads(), 0);
    QStringList order;
    for (const auto& c : uploader.calls)
        order << QString::fromUtf8(c.text);
    EXPECT_EQ(order, QStringList({"first", "first", "second", "third"}))
        << "the report without a description is dropped, not left waiting";
    uploader.answer(true);
    EXPECT_EQ(storeSize(), 20);
    EXPECT_FALSE(store.isSending());
}

// Looks at every timer below the store, not just the retry timer, so a second one would be found
// too.
QList<QTimer*> activeTimers(const QObject& store)
{
    QList<QTimer*> out;
    for (QTimer* t : store.findChildren<QTimer*>())
        if (t->isActive())
            out << t;
    return out;
}

TEST_F(LogRWTFTest, NothingIsSentWhileNoLogServerIsSet)
{
    uploader.serverKnown = false;
    logRWTF store(hooks());
    for (int minute = 0; minute < 60; ++minute) {
        errText = "E" + QByteArray::number(minute) + "\n";
        store.slot_sWErrDetail();
    }
    EXPECT_TRUE(uploader.calls.isEmpty());
    EXPECT_TRUE(activeTimers(store).isEmpty()) << "no retry waits for a server that is not set";
    EXPECT_EQ(store.store().header().segCount, 60) << "the records wait in the store";

    // Once a server is given, the waiting records go, in order.
    store.setLogServer("logs.example:12005");
    // Runs what setLogServer has queued on the event loop. The upload is then left unanswered, so
    // just the oldest record is out.
    QCoreApplication::processEvents();
    ASSERT_EQ(uploader.calls.size(), 1);
    EXPECT_TRUE(uploader.calls[0].text.endsWith("E0\n"));
}

TEST_F(LogRWTFTest, FailedUploadsKeepOneRetryWhateverStartsTheSending)
{
    uploader.answerAtOnce = false;
    logRWTF store(hooks());
    QTimer* retry = store.findChild<QTimer*>("retryTimer");
    ASSERT_NE(retry, nullptr);
    // An hour of periodic collections, each starting a sending run that fails at once,
    // and every retry that comes due in between.
    for (int minute = 1; minute <= 60; ++minute) {
        errText = "E\n";
        store.slot_sWErrDetail();
        EXPECT_EQ(activeTimers(store), QList<QTimer*>{retry}) << "minute " << minute;
        // The interval follows the failures in a row, whatever started the upload. Minute 3 brings
        // the third failure and 40000 ms; its retry is the fourth, so minute 4 shows the fifth and
        // 160000 ms.
        EXPECT_EQ(retry->interval(), logRWTF::retryDelayMs(store.failedUploads()));
        // Emits the timer's signal by hand, since no event loop runs here to fire it. timeout is a
        // private signal, hence the call by name.
        if (minute % 3 == 0)
            QMetaObject::invokeMethod(retry, "timeout", Qt::DirectConnection);
    }
    // One attempt per trigger: 60 collections and 20 retries, no chain started twice.
    EXPECT_EQ(uploader.calls.size(), 80);
    // All 80 attempts were for the first segment: a failed one is not passed over, so the other 59
    // still wait behind it.
    EXPECT_EQ(store.failedUploads(), 80);

    // A success ends the retries.
    uploader.answerAtOnce.reset();
    QMetaObject::invokeMethod(retry, "timeout", Qt::DirectConnection);
    uploader.answer(true);
    EXPECT_FALSE(retry->isActive());
    EXPECT_EQ(store.failedUploads(), 0);
}

// The store runs on a thread of its own here, and sendLastReport blocks the caller until the
// sending has ended or the limit in milliseconds is over; its result tells which. A failed upload
// counts as an end: the call does not wait for the retry.
TEST_F(LogRWTFTest, TheLastReportWaitsOnlyWhileItsSendingRuns)
{
    struct Case {
        const char* what;
        bool serverKnown;
        std::optional<bool> answer; // none: the upload stays outstanding
        bool endsInTime;
        int uploads;
    };
    const Case cases[] = {
        {"no log server: nothing to wait for", false, true, true, 0},
        {"sent and answered", true, true, true, 1},
        {"an upload that fails ends the wait too", true, false, true, 1},
        {"an upload without an answer waits to the limit", true, std::nullopt, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uploader.calls.clear();
        uploader.serverKnown = c.serverKnown;
        uploader.answerAtOnce = c.answer;
        // Each case needs an empty store. Otherwise the segment left behind by the case without a
        // server would go out in the next one, which expects exactly one upload.
        QFile::remove(storePath());
        logRWTF::Hooks h = hooks();
        h.ownThread = true;
        logRWTF store(h);
        errText = "last words\n";
        // The limit is reached only when the sending does not end.
        EXPECT_EQ(store.sendLastReport(c.endsInTime ? 60000 : 300), c.endsInTime);
        EXPECT_EQ(uploader.calls.size(), c.uploads);
        if (c.uploads) {
            EXPECT_TRUE(uploader.calls.last().text.endsWith("last words\n"));
        }
    }
}

TEST_F(LogRWTFTest, OldSegmentsAreSkippedAtSendTime)
{
    logRWTF store(hooks());
    store.slot_enable(false);
    detailText = "old detail\n";
    // The records appended next get this time. The detail chunk goes in first and lies in front of
    // the error log, so an upload of the error log shows that the chunk was passed over.
    now = kNow - 8 * kDay;
    store.collectDetailLog();
    errText = "old error\n";
    store.collectErrLog();
    now = kNow;
    store.slot_enable(true);
    store.slot_runReport();
    ASSERT_EQ(uploader.calls.size(), 1);
    EXPECT_EQ(uploader.calls[0].op, "log")
        << "an 8-day-old detail chunk is out of date, the error log is not";
}

// ---- crash-dump import ----

QByteArray dumpFile(const QByteArray& body, const QByteArray& text)
{
    // The last four bytes hold, little-endian, the length of the text plus these four bytes, so a
    // reader steps back from the end of the file: 100 bytes of text are stored as 104.
    QByteArray trailer(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(text.size() + 4), trailer.data());
    return body + text + trailer;
}

QByteArray fullText(const QByteArray& clientValue = "AA-BB-CC-DD-EE-FF")
{
    return "\nException code:0xB\nFault address:0x7F001234\nModule:libmeeting.so\nMeetVer:6.1.2\n"
           "ExeLastModied:2026-12-01\nDumpTime:2026-12-14 10:11:12\nMeetID:12345abc\nMemberID:77\n"
           "TermID:5\nPCID:pc\nIP:127.0.0.1\nClient:" +
           clientValue + "\nLastLogData:some log\n";
}

class DumpImportTest : public LogRWTFTest {
  protected:
    QString dumpPath(const QString& name) const { return programDir.file("log/" + name); }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(programDir.file("log"));
        QFile f(dumpPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(DumpImportTest, ReadsTheAppendedValues)
{
    logRWTF store(hooks());
    const QByteArray bytes = dumpFile(QByteArray(1000, '\x7f'), fullText());
    writeFile("a.dmp", bytes);
    logRsp::FatalLogInfo info;
    ASSERT_TRUE(store.readDumpFile(dumpPath("a.dmp"), info));
    EXPECT_EQ(info.meetVer, "6.1.2");
    EXPECT_EQ(info.meetId, 12345);
    EXPECT_EQ(info.memberId, 77);
    EXPECT_EQ(info.client, "AA-BB-CC-DD-EE-FF");
    EXPECT_EQ(info.ip, "127.0.0.1");
    EXPECT_EQ(info.dumpTime, "2026-12-14");
    EXPECT_EQ(info.exceptInfo, "Exception code:0xB\nFault address:0x7F001234\nModule:libmeeting.so\n");
    // The whole file is sent, with text and trailer, not just the dump body.
    EXPECT_EQ(inflate(info.dumpData), bytes);

    // A value of 128 bytes or more is left empty; the rest still come through.
    writeFile("b.dmp", dumpFile("body", fullText(QByteArray(128, 'c'))));
    logRsp::FatalLogInfo longInfo;
    ASSERT_TRUE(store.readDumpFile(dumpPath("b.dmp"), longInfo));
    EXPECT_TRUE(longInfo.client.isEmpty());
    EXPECT_EQ(longInfo.ip, "127.0.0.1");
    writeFile("c.dmp", dumpFile("body", fullText(QByteArray(127, 'c'))));
    ASSERT_TRUE(store.readDumpFile(dumpPath("c.dmp"), longInfo));
    EXPECT_EQ(longInfo.client.size(), 127);
}

TEST_F(DumpImportTest, ImportRenamesGoodDumpsAndLeavesBadOnes)
{
    // Twelve bytes whose trailer claims 5000, which would place the text before the start of the
    // file.
    QByteArray tooLong(12, 'x');
    qToLittleEndian<quint32>(5000, tooLong.data() + 8);
    writeFile("good.dmp", dumpFile("body", fullText()));
    writeFile("empty.dmp", QByteArray());
    writeFile("short.dmp", "abc");
    writeFile("trailer.dmp", tooLong);
    writeFile("good.dmp.bak", "an older import of the same name");

    logRWTF store(hooks());
    store.slot_enable(false);
    store.importDumps();
    const QStringList names = QDir(programDir.file("log")).entryList({"*.dmp*"}, QDir::Files, QDir::Name);
    // A file shorter than a trailer or with an impossible length keeps its name, while an empty
    // one is still imported. Renaming good.dmp replaces the .bak that was there.
    EXPECT_EQ(names, QStringList({"empty.dmp.bak", "good.dmp.bak", "short.dmp", "trailer.dmp"}));
    EXPECT_NE(QFileInfo(dumpPath("good.dmp.bak")).size(), 32) << "the older import was replaced";
    EXPECT_EQ(store.store().header().segCount, 2);

    store.slot_enable(true);
    store.slot_runReport();
    QStringList sent;
    while (store.isSending()) {
        sent << uploader.calls.last().op + ":" + QString::fromUtf8(uploader.calls.last().text);
        uploader.answer(true);
    }
    EXPECT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.contains("dump:6.1.2"));
    EXPECT_TRUE(sent.contains("dump:")) << "an empty dump is reported with empty fields";
}

TEST_F(DumpImportTest, ImportedDumpsAreDeletedAfterSevenDays)
{
    writeFile("old.dmp.bak", "x");
    writeFile("recent.dmp.bak", "y");
    // Ages are counted back from kNow, the clock the store is given, not from the real time.
    // setFileTime needs an open file, and ReadWrite keeps its content.
    auto age = [&](const char* name, qint64 secs) {
        QFile f(dumpPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::fromSecsSinceEpoch(kNow - secs), QFileDevice::FileModificationTime));
    };
    age("old.dmp.bak", 8 * kDay);
    age("recent.dmp.bak", 6 * kDay);
    logRWTF store(hooks());
    store.importDumps();
    EXPECT_FALSE(QFile::exists(dumpPath("old.dmp.bak")));
    EXPECT_TRUE(QFile::exists(dumpPath("recent.dmp.bak")));
}

TEST_F(DumpImportTest, TwoProcessesImportEachDumpOnce)
{
    for (int i = 0; i < 20; ++i)
        writeFile(QString("d%1.dmp").arg(i), dumpFile(QByteArray(2000, 'b'), fullText()));
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FakeUploader local;
            logRWTF::Hooks h = hooks();
            h.uploader = &local;
            logRWTF store(h);
            store.importDumps();
            // _exit leaves without running the destructors and the test runner's shutdown that the
            // child inherited from the parent.
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ReportStoreFile file(storePath());
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.header().segCount, 20);
    EXPECT_EQ(QDir(programDir.file("log")).entryList({"*.dmp"}, QDir::Files).size(), 0);
}

} // namespace
