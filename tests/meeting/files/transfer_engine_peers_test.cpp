// The transfer engine against three local test file servers that share one store:
// logins, uploads with refusals and stored copies, downloads from all servers with
// scripted short, long and silent answers, listing and deletion, and a full disk.
#include "FileServerPeers.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>

namespace transferenginepeers_test {

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator gen(seed);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(gen.generate() & 0xFF);
    return bytes;
}

class TransferEngineTest : public FileServerPeersTest<3, true> {
  protected:
    void SetUp() override
    {
        for (int n = 1; n <= 3; ++n) {
            script(n, "");
            m_logStart[n - 1] = QFileInfo(serverLog(n)).size();
        }
    }
    // No server had more block requests of a member outstanding than a window holds.
    void TearDown() override
    {
        for (int n = 1; n <= 3; ++n) {
            QFile log(serverLog(n));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            log.seek(m_logStart[n - 1]);
            EXPECT_FALSE(log.readAll().contains("pullData beyond the window")) << "server " << n;
        }
    }
    static QString serverLog(int n)
    {
        return QString::fromStdString(s_peers->dir()) + QStringLiteral("/fileserver%1.log").arg(n);
    }

    std::unique_ptr<FileEngineHarness> member(short termId, qint64 freeBytes = -1)
    {
        FileEngineOptions options;
        options.termId = termId;
        options.meetId = s_meetId;
        options.freeBytes = freeBytes;
        auto harness = s_peers->member(options);
        EXPECT_TRUE(harness->start());
        return harness;
    }
    // Scripted faults of server n (1 to 3); an empty text clears them.
    static void script(int n, const std::string& lines)
    {
        std::ofstream(s_peers->dir() + "/fileserver" + std::to_string(n) + ".faults", std::ios::trunc)
            << lines;
    }
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool upload(FileEngineHarness& who, const TransFileID& id, const QString& path, TransferRecorder& rec)
    {
        who.engine().sendFile(&rec, id, path, 0);
        return waitUntil([&] { return rec.finishes > 0 || !rec.failures.empty(); }, 60000) &&
               rec.finishes == 1;
    }
    // Random bytes uploaded by member 7, ready for the others to fetch.
    QByteArray uploaded(FileEngineHarness& alice, const QString& name, int size, quint32 seed)
    {
        const QByteArray bytes = randomBytes(size, seed);
        TransferRecorder up;
        EXPECT_TRUE(upload(alice, TransFileID(7, name, 0, 0), writeFileIn(m_dir, name, bytes), up));
        return bytes;
    }
    bool download(FileEngineHarness& who, const TransFileID& id, const QString& dst, TransferRecorder& rec)
    {
        who.engine().getFile(&rec, id, dst, 0);
        return waitUntil([&] { return rec.finishes > 0 || !rec.failures.empty(); }, 60000) &&
               rec.finishes == 1;
    }

    struct FaultCase {
        const char* name;
        const char* faults;
    };
    // Member 8 downloads member 7's `name` once per case, the case's faults scripted on
    // server 1, each time into a file of its own: the same bytes every time, and `check`
    // looks at what the download told.
    template <class Check>
    void downloadThroughFaults(const QString& name, const QByteArray& bytes,
                               std::initializer_list<FaultCase> cases, Check check)
    {
        int n = 0;
        for (const FaultCase& c : cases) {
            SCOPED_TRACE(c.name);
            script(1, c.faults);
            auto bob = member(8);
            TransferRecorder down;
            const QString dst = m_dir.file(name + QStringLiteral(".case%1").arg(n++));
            ASSERT_TRUE(download(*bob, TransFileID(7, name, 0, 1), dst, down));
            EXPECT_EQ(readAll(dst), bytes);
            check(down);
            script(1, "");
        }
    }

    static long long s_meetId;
    TempProgramDir m_dir;
    qint64 m_logStart[3] = {};
};

long long TransferEngineTest::s_meetId = 4242;

TEST_F(TransferEngineTest, UploadedFileIsFetchedFromEveryServerByteForByte)
{
    LogCapture log(m_dir.path());
    auto alice = member(7);
    auto bob = member(8);
    EXPECT_EQ(alice->loggedInCount(), 3);

    const QByteArray bytes = randomBytes(300000, 1);
    TransferRecorder up;
    const TransFileID upId(7, "report.bin", 0, 0);
    ASSERT_TRUE(upload(*alice, upId, writeFileIn(m_dir, "report.bin", bytes), up));
    EXPECT_EQ(up.finishSize, 300000); // random bytes do not compress: a plain copy
    EXPECT_EQ(up.finishMd5, md5OfBytes(bytes));
    EXPECT_EQ(up.progress.back(), 100);
    ASSERT_EQ(alice->notifier().finished.size(), 1u);
    EXPECT_EQ(alice->notifier().finished[0].second, QStringLiteral("report.bin"));
    EXPECT_TRUE(QFileInfo::exists(m_dir.file("report.bin"))); // the source stays

    TransferRecorder down;
    const QString dst = m_dir.file("got/report.bin");
    QDir().mkpath(m_dir.file("got"));
    ASSERT_TRUE(download(*bob, TransFileID(7, "report.bin", 0, 1), dst, down));
    EXPECT_EQ(readAll(dst), bytes);
    EXPECT_EQ(down.progress.size(), 8u); // one event per block of at most 40960 bytes
    EXPECT_EQ(down.progress.back(), 100);

    // Every logged-in server served blocks.
    std::set<QString> servers;
    for (const QString& line : log.lines())
        if (line.contains("slot_pullDataRsp...") && line.contains("report.bin"))
            servers.insert(line.section("fs(", 1).section(')', 0, 0));
    EXPECT_EQ(servers.size(), 3u);
    // Nothing is left in the transfer folder.
    EXPECT_TRUE(QDir(m_dir.file("Tmp/Share")).entryList(QDir::Files).isEmpty());
}

// A download paused at its first block: once the ranges in flight are answered, every
// range is written or back with the task, and resumed it ends with the same bytes.
TEST_F(TransferEngineTest, PausedDownloadGivesBackItsRangesAndResumes)
{
    auto alice = member(7);
    auto bob = member(8);
    const QByteArray bytes = uploaded(*alice, "paused.bin", 2000000, 9);

    const TransFileID id(7, "paused.bin", 0, 1);
    TransferRecorder down;
    down.onProgress = [&] {
        if (down.progress.size() == 1)
            bob->engine().setFileTranPause(id, true);
    };
    const QString dst = m_dir.file("paused-got.bin");
    bob->engine().getFile(&down, id, dst, 0);
    const DownTask* task = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& queue = bob->engine().downQueue(2);
            task = queue.isEmpty() ? nullptr : queue.first();
            return task && task->paused && bob->engine().outstandingBlocks() == 0;
        },
        30000));
    EXPECT_TRUE(task->pendingBlocks.isEmpty());
    qint64 left = 0;
    for (const DownBlock& block : task->leftBlocks)
        left += block.len;
    EXPECT_EQ(task->downSize + left, task->fileSize);
    EXPECT_LT(task->downSize, task->fileSize);
    EXPECT_EQ(down.finishes, 0);

    bob->engine().setFileTranPause(id, false);
    ASSERT_TRUE(waitUntil([&] { return down.finishes > 0 || !down.failures.empty(); }, 60000));
    EXPECT_EQ(down.finishes, 1);
    EXPECT_EQ(readAll(dst), bytes);
}

// Scripted faults on one server of three; the download still ends with the same bytes.
TEST_F(TransferEngineTest, DownloadSurvivesFaultyAnswers)
{
    auto alice = member(7);
    const QByteArray bytes = randomBytes(200000, 2);
    TransferRecorder up;
    ASSERT_TRUE(
        upload(*alice, TransFileID(7, "faults.bin", 0, 0), writeFileIn(m_dir, "faults.bin", bytes), up));

    downloadThroughFaults(
        "faults.bin", bytes,
        {
            {"short answers settle what came", "pullData short 1000 3\n"},
            {"a longer answer is a server failure", "pullData long 0 2\n"},
            {"a refusal puts the range back", "pullData error 19 2\n"},
            {"a silent server is left", "pullData silence 0 1\n"},
            {"a file not yet finished is asked again", "queryFileInfoMany unfinished 0 3\n"},
        },
        [](const TransferRecorder& down) { EXPECT_EQ(down.progress.back(), 100); });
}

// A file of several pieces: the worker hashes each finished piece ahead while the
// download goes on, also when short answers and refusals put ranges back inside a
// piece; a piece hashed before all of it was written would fail the check at the end.
TEST_F(TransferEngineTest, DownloadOfSeveralPiecesPassesItsCheckAfterFaults)
{
    auto alice = member(7);
    const QByteArray bytes = uploaded(*alice, "pieces.bin", 5 * 1024 * 1024 + 12345, 12);
    downloadThroughFaults("pieces.bin", bytes,
                          {
                              {"every answer whole", ""},
                              {"short answers in the first piece", "pullData short 1000 3\n"},
                              {"refusals in the first piece", "pullData error 19 2\n"},
                          },
                          [](const TransferRecorder& down) { EXPECT_TRUE(down.failures.empty()); });
}

// A server that falls silent while it holds a window of ranges: after the no-answer
// time it is dropped, every range it held goes back to the task, and the other servers
// fetch them; the file comes whole.
TEST_F(TransferEngineTest, ServerFallingSilentMidWindowGivesItsRangesBack)
{
    auto alice = member(7);
    auto bob = member(8);
    const QByteArray bytes = uploaded(*alice, "window.bin", 6000000, 12);

    const TransFileID id(7, "window.bin", 0, 1);
    TransferRecorder down;
    int mostInFlight = 0;
    down.onProgress = [&] {
        mostInFlight = std::max(mostInFlight, bob->engine().outstandingBlocks());
        if (down.progress.size() == 10)
            script(1, "pullData silence\n");
    };
    const QString dst = m_dir.file("window-got.bin");
    ASSERT_TRUE(download(*bob, id, dst, down));
    script(1, "");
    EXPECT_EQ(readAll(dst), bytes);
    EXPECT_EQ(down.progress.back(), 100);
    // Progress is told when its whole percent changes, not for every range.
    for (size_t i = 1; i < down.progress.size(); ++i)
        EXPECT_GT(down.progress[i], down.progress[i - 1]) << "event " << i;
    // More than one range per server was on its way at some point.
    EXPECT_GT(mostInFlight, 3);
    EXPECT_LE(mostInFlight, 3 * TransferWindow::kMaxRequests);
}

TEST_F(TransferEngineTest, UploadRefusalsAreRetriedThenFail)
{
    auto alice = member(7);
    const QByteArray bytes = randomBytes(30000, 3);
    {
        SCOPED_TRACE("two refusals, then the upload goes on from the server's copy");
        for (int n = 1; n <= 3; ++n)
            script(n, "pushData error 17 2\n");
        TransferRecorder rec;
        ASSERT_TRUE(
            upload(*alice, TransFileID(7, "retry.bin", 0, 0), writeFileIn(m_dir, "retry.bin", bytes), rec));
        EXPECT_EQ(rec.finishMd5, md5OfBytes(bytes));
    }
    {
        SCOPED_TRACE("the sixth refusal in a row fails the upload");
        for (int n = 1; n <= 3; ++n)
            script(n, "beginPush error 16\n");
        TransferRecorder rec;
        const QString path = writeFileIn(m_dir, "refused.bin", bytes);
        alice->engine().sendFile(&rec, TransFileID(7, "refused.bin", 0, 0), path, 0);
        ASSERT_TRUE(waitUntil([&] { return !rec.failures.empty(); }, 60000));
        EXPECT_EQ(rec.failures[0], QStringLiteral("Failed to upload! (FSErr:16,scripted refusal)"));
        EXPECT_EQ(rec.finishes, 0);
        EXPECT_TRUE(alice->engine().upQueue(0).isEmpty());
        EXPECT_EQ(readAll(path), bytes); // the source is never touched
    }
}

// An upload whose closing the server does not take (a refusal, no answer, or "already
// stored" for a stored file that turns out not to be this one) is opened again and
// ends stored, told once.
TEST_F(TransferEngineTest, UploadWhoseCloseIsNotTakenOpensAgainAndEndsStored)
{
    const struct {
        const char* name;
        const char* faults; // on every server, once each
        const char* logged; // the engine's line that shows the fault was met
    } cases[] = {
        {"endPush refused", "endPush error 23 1\n", "OnUploadFailed: fileID:"},
        {"endPush unanswered", "endPush silence 0 1\n", "TaskMonitor, too long no send"},
        {"endPush says stored, the stored file is another", "endPush error 10 1\n",
         "stored file differs, replacing it"},
    };
    auto alice = member(7);
    auto bob = member(8);
    quint32 seed = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(m_dir.path());
        for (int n = 1; n <= 3; ++n)
            script(n, c.faults);
        const QString name = QStringLiteral("close%1.bin").arg(seed);
        const QByteArray bytes = randomBytes(300000, ++seed);
        const size_t told = alice->notifier().finished.size();
        TransferRecorder up;
        const bool stored = upload(*alice, TransFileID(7, name, 0, 0), writeFileIn(m_dir, name, bytes), up);
        for (int n = 1; n <= 3; ++n)
            script(n, "");
        ASSERT_TRUE(stored);
        EXPECT_EQ(up.finishMd5, md5OfBytes(bytes));
        EXPECT_TRUE(up.failures.empty());
        EXPECT_EQ(alice->notifier().finished.size(), told + 1);
        EXPECT_TRUE(alice->engine().upQueue(0).isEmpty());
        EXPECT_FALSE(log.lines().filter(c.logged).filter(name).isEmpty());
        TransferRecorder down;
        const QString dst = m_dir.file("got-" + name);
        ASSERT_TRUE(download(*bob, TransFileID(7, name, 0, 1), dst, down));
        EXPECT_EQ(readAll(dst), bytes);
    }
}

TEST_F(TransferEngineTest, StoredFileOfTheSameNameIsCheckedBeforeItCounts)
{
    auto alice = member(7);
    auto bob = member(8);
    const QByteArray first = randomBytes(50000, 4);
    TransferRecorder a;
    ASSERT_TRUE(upload(*alice, TransFileID(7, "same.bin", 0, 0), writeFileIn(m_dir, "same.bin", first), a));

    {
        SCOPED_TRACE("the same bytes again: the stored file is this upload");
        TransferRecorder again;
        ASSERT_TRUE(upload(*alice, TransFileID(7, "same.bin", 0, 0), m_dir.file("same.bin"), again));
        EXPECT_EQ(again.finishMd5, md5OfBytes(first));
    }
    {
        SCOPED_TRACE("other bytes under that name replace the stored file");
        const QByteArray second = randomBytes(60000, 5);
        TransferRecorder other;
        ASSERT_TRUE(
            upload(*alice, TransFileID(7, "same.bin", 0, 0), writeFileIn(m_dir, "same.bin", second), other));
        EXPECT_EQ(other.finishMd5, md5OfBytes(second));
        TransferRecorder down;
        ASSERT_TRUE(download(*bob, TransFileID(7, "same.bin", 0, 1), m_dir.file("same-got.bin"), down));
        EXPECT_EQ(readAll(m_dir.file("same-got.bin")), second);
    }
}

TEST_F(TransferEngineTest, CancelledUploadLeavesTheSourceAndNoCopy)
{
    auto alice = member(7);
    for (int n = 1; n <= 3; ++n)
        script(n, "pushData silence\n");
    const QByteArray bytes = randomBytes(100000, 6);
    const QString path = writeFileIn(m_dir, "cancel.bin", bytes);
    TransferRecorder rec;
    const TransFileID id(7, "cancel.bin", 0, 0);
    alice->engine().sendFile(&rec, id, path, 1);
    ASSERT_TRUE(waitUntil([&] {
        const auto& q = alice->engine().upQueue(1);
        return !q.isEmpty() && q.first()->ready;
    }));
    const QString copy = alice->engine().upQueue(1).first()->srcFile;
    EXPECT_TRUE(QFileInfo::exists(copy));
    alice->engine().cancelFile(&rec, id);
    EXPECT_TRUE(alice->engine().upQueue(1).isEmpty());
    // The worker deletes the copy.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(copy); }));
    EXPECT_EQ(readAll(path), bytes);
}

// A resumed download whose partial file does not hold what its state file says (the
// state reached the disk, a block did not) fails its check; fetching it again starts
// from the beginning instead of resuming the same bytes and failing once more.
TEST_F(TransferEngineTest, DownloadThatFailedItsCheckIsFetchedAfreshNextTime)
{
    auto alice = member(7);
    const QByteArray bytes = uploaded(*alice, "torn.bin", 100000, 21);
    const TransFileID id(7, "torn.bin", 0, 1);
    const QString dst = m_dir.file("torn-got.bin");
    {
        DownTask earlier(id, dst);
        QByteArray torn = bytes;
        torn[60000] = static_cast<char>(~torn[60000]);
        QFile partial(earlier.tdFile);
        ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
        partial.write(torn);
        earlier.fileSize = bytes.size();
        earlier.downSize = bytes.size();
        earlier.md5 = QString::fromStdString(md5OfBytes(bytes));
        ASSERT_TRUE(earlier.writeStateFile());
    }
    auto bob = member(8);
    TransferRecorder first;
    EXPECT_FALSE(download(*bob, id, dst, first));
    ASSERT_EQ(first.failures.size(), 1u);
    EXPECT_EQ(first.failures[0], QStringLiteral("Failed to extract the file!"));

    TransferRecorder again;
    ASSERT_TRUE(download(*bob, id, dst, again))
        << (again.failures.empty() ? "" : qPrintable(again.failures[0]));
    EXPECT_EQ(readAll(dst), bytes);
}

// A download cancelled while the worker checks and restores it, and asked for again at
// once, before the worker answers: the worker's answer settles the new download only
// where it tells the truth about it. A copy restored into the same place finishes it; a
// copy restored elsewhere, or one that failed its check, leaves it to fetch the file
// itself, into its own place.
TEST_F(TransferEngineTest, DownloadAskedAgainWhileItsCancelledCopyIsRestoredSettlesByItsOwnFile)
{
    auto alice = member(7);
    const QByteArray bytes = uploaded(*alice, "again.bin", 100000, 31);
    const TransFileID id(7, "again.bin", 0, 1);
    const struct {
        const char* name;
        bool torn;
        bool samePlace;
    } cases[] = {
        {"restored, asked again for another place", false, false},
        {"restored, asked again for the same place", false, true},
        {"failed its check, asked again for another place", true, false},
        {"failed its check, asked again for the same place", true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = m_dir.file(QStringLiteral("again-%1-a.bin").arg(n));
        const QString second = c.samePlace ? first : m_dir.file(QStringLiteral("again-%1-b.bin").arg(n));
        ++n;
        if (c.torn) {
            // A partial file that its state says is whole: one byte is fetched again, then
            // the check fails.
            DownTask earlier(id, first);
            QByteArray torn = bytes;
            torn[60000] = static_cast<char>(~torn[60000]);
            QFile partial(earlier.tdFile);
            ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
            partial.write(torn);
            earlier.fileSize = bytes.size();
            earlier.downSize = bytes.size();
            earlier.md5 = QString::fromStdString(md5OfBytes(bytes));
            ASSERT_TRUE(earlier.writeStateFile());
        }
        auto bob = member(8);
        TransferRecorder cancelled, later;
        bool askedAgain = false;
        // The last block's progress comes before the worker's answer to its check.
        cancelled.onProgress = [&] {
            if (askedAgain || cancelled.progress.back() != 100)
                return;
            askedAgain = true;
            const DownTask* task = bob->engine().downQueue(2).value(0);
            EXPECT_TRUE(task && task->downState == DownTask::Restoring);
            bob->engine().cancelFile(&cancelled, id);
            bob->engine().getFile(&later, id, second, 0);
        };
        bob->engine().getFile(&cancelled, id, first, 0);
        ASSERT_TRUE(waitUntil([&] { return later.finishes > 0 || !later.failures.empty(); }, 60000));
        EXPECT_EQ(later.finishes, 1);
        EXPECT_TRUE(later.failures.empty()) << (later.failures.empty() ? "" : qPrintable(later.failures[0]));
        EXPECT_EQ(readAll(second), bytes);
        EXPECT_EQ(cancelled.finishes, 0);
        EXPECT_TRUE(cancelled.failures.empty());
        EXPECT_TRUE(bob->engine().downQueue(2).isEmpty());
    }
}

TEST_F(TransferEngineTest, DownloadLargerThanTheFreeRoomFails)
{
    auto alice = member(7);
    TransferRecorder up;
    ASSERT_TRUE(upload(*alice, TransFileID(7, "big.bin", 0, 0),
                       writeFileIn(m_dir, "big.bin", randomBytes(80000, 7)), up));
    auto bob = member(8, 1000);
    QSignalSpy full(&bob->engine(), &CFileTransfer::s_diskFull);
    TransferRecorder down;
    EXPECT_FALSE(download(*bob, TransFileID(7, "big.bin", 0, 1), m_dir.file("big-got.bin"), down));
    ASSERT_EQ(down.failures.size(), 1u);
    EXPECT_EQ(full.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(m_dir.file("big-got.bin")));
}

TEST_F(TransferEngineTest, ListsMergeAndDeletionIsNoticedOnce)
{
    auto alice = member(7);
    TransferRecorder up;
    ASSERT_TRUE(upload(*alice, TransFileID(7, "listed.bin", 0, 0),
                       writeFileIn(m_dir, "listed.bin", randomBytes(1000, 8)), up));
    QSignalSpy lists(&alice->engine(), &CFileTransfer::s_listFileUpdate);
    QSignalSpy stats(&alice->engine(), &CFileTransfer::s_statFileServer);
    alice->engine().listFile();
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 3; }));
    const auto files = lists.last().at(0).value<FileServer::UserFileSeq>();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].ownerId, 7);
    int listed = 0;
    for (const auto& f : files[0].files)
        listed += f.fileName == "listed.bin" ? 1 : 0;
    EXPECT_EQ(listed, 1); // three servers list it, the merged list holds it once
    EXPECT_GT(stats.last().at(0).value<FileServer::StatResponse>().totalSpace, 0);

    alice->engine().delFile(TransFileID(7, "listed.bin", 0, 0));
    ASSERT_TRUE(waitUntil([&] { return alice->notifier().deleted.size() == 1; }));
    EXPECT_EQ(alice->notifier().deleted[0].second, QStringLiteral("listed.bin"));
}

TEST_F(TransferEngineTest, LoginWithoutSessionIsAConnectionError)
{
    script(1, "login4Client null 0 1\n");
    LogCapture log(m_dir.path());
    auto carol = member(9); // logs in to all three in the end: the retry follows the failure
    EXPECT_EQ(carol->loggedInCount(), 3);
    EXPECT_FALSE(log.lines().filter("login answered no proxy!").isEmpty());
}

TEST_F(TransferEngineTest, NewServerListReplacesEveryConnection)
{
    auto alice = member(7);
    QSignalSpy closed(alice->engine().connectMgr(), &FileConnectMgr::s_disConnected);
    alice->engine().slot_endpointChanged({alice->servers().at(2)});
    EXPECT_EQ(closed.count(), 3); // ids 0, 1 and 2
    ASSERT_TRUE(waitUntil([&] { return alice->loggedInCount() == 1; }));
    EXPECT_EQ(alice->engine().connectMgr()->connections().begin()->first, 3);
    const QByteArray bytes = randomBytes(90000, 10);
    TransferRecorder up;
    ASSERT_TRUE(
        upload(*alice, TransFileID(7, "moved.bin", 0, 0), writeFileIn(m_dir, "moved.bin", bytes), up));
    EXPECT_EQ(up.finishSvrId, 3);
}

TEST_F(TransferEngineTest, StalledUploadMovesToAnotherServer)
{
    auto alice = member(7);
    const QByteArray bytes = randomBytes(4000000, 11);
    TransferRecorder rec;
    alice->engine().sendFile(&rec, TransFileID(7, "stall.bin", 0, 0), writeFileIn(m_dir, "stall.bin", bytes),
                             0);
    ASSERT_TRUE(waitUntil([&] {
        const auto& q = alice->engine().upQueue(0);
        return !q.isEmpty() && !q.first()->pushId.empty();
    }));
    const int bound = alice->engine().upQueue(0).first()->svrId;
    // The bound server falls silent and refuses every new login.
    script(bound + 1, "pushData silence\nlogin4Client error 3\n");
    ASSERT_TRUE(waitUntil([&] { return rec.finishes > 0 || !rec.failures.empty(); }, 60000));
    ASSERT_EQ(rec.finishes, 1);
    EXPECT_NE(rec.finishSvrId, bound);
    EXPECT_EQ(rec.finishMd5, md5OfBytes(bytes));
}

// Uploads send runs of blocks, one request of at least 64 KiB each (but for the file's
// last), several runs in flight. The server takes runs only in order: a clean upload
// shows no refusal, and a run refused or a server falling silent in the middle of the
// window ends in a whole stored file all the same.
TEST_F(TransferEngineTest, PipelinedUploadKeepsOrderAndRecoversMidWindow)
{
    struct Case {
        const char* name;
        const char* fault; // scripted at the bound server after the first progress event
        bool refusalExpected;
        bool movesServer;
    };
    const Case cases[] = {
        {"clean", "", false, false},
        {"a block refused inside a run", "pushData error 17 1\n", true, false},
        {"the server falls silent mid-window", "pushData silence\nlogin4Client error 3\n", false, true},
    };
    auto alice = member(7);
    auto bob = member(8);
    quint32 seed = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(m_dir.path());
        const QString name = QStringLiteral("run%1.bin").arg(seed);
        const QByteArray bytes = randomBytes(3000000, ++seed);
        TransferRecorder up;
        int bound = -1;
        up.onProgress = [&] {
            if (bound != -1 || !*c.fault)
                return;
            bound = alice->engine().upQueue(0).first()->svrId;
            script(bound + 1, c.fault);
        };
        const bool stored = upload(*alice, TransFileID(7, name, 0, 0), writeFileIn(m_dir, name, bytes), up);
        if (bound != -1)
            script(bound + 1, "");
        ASSERT_TRUE(stored);
        EXPECT_EQ(up.finishMd5, md5OfBytes(bytes));
        EXPECT_EQ(up.progress.back(), 100);
        if (c.movesServer) {
            EXPECT_NE(up.finishSvrId, bound);
        }
        bool refused = false;
        int requests = 0;
        for (const QString& line : log.lines()) {
            refused = refused || (line.contains("OnUploadFailed") && line.contains(name));
            if (!line.contains("pushData... offset:") || !line.contains(name))
                continue;
            ++requests;
            const qint64 offset = line.section("offset:", 1).section(',', 0, 0).toLongLong();
            const qint64 size = line.section("size:", 1).section(',', 0, 0).toLongLong();
            if (offset + size < bytes.size()) {
                EXPECT_GE(size, 64 * 1024) << line.toStdString();
            }
        }
        EXPECT_EQ(refused, c.refusalExpected);
        EXPECT_GT(requests, 0);

        TransferRecorder down;
        const QString dst = m_dir.file("got-" + name);
        ASSERT_TRUE(download(*bob, TransFileID(7, name, 0, 1), dst, down));
        EXPECT_EQ(readAll(dst), bytes);
    }
}

TEST_F(TransferEngineTest, EmptyFileTravelsAndFinishesAtOnce)
{
    auto alice = member(7);
    auto bob = member(8);
    TransferRecorder up;
    ASSERT_TRUE(
        upload(*alice, TransFileID(7, "empty.txt", 0, 0), writeFileIn(m_dir, "empty.txt", QByteArray()), up));
    EXPECT_EQ(up.finishSize, 0);
    TransferRecorder down;
    ASSERT_TRUE(download(*bob, TransFileID(7, "empty.txt", 0, 1), m_dir.file("empty-got.txt"), down));
    EXPECT_TRUE(QFileInfo::exists(m_dir.file("empty-got.txt")));
    EXPECT_EQ(QFileInfo(m_dir.file("empty-got.txt")).size(), 0);
}

// An idle engine's monitors rest; a queued upload or download wakes its own monitor at
// once, and it rests again once the transfer is done.
TEST_F(TransferEngineTest, MonitorsRunOnlyWhileATransferWaits)
{
    auto alice = member(7);
    auto bob = member(8);
    ASSERT_TRUE(waitUntil([&] {
        return !alice->engine().uploadMonitorRunning() && !alice->engine().downloadMonitorRunning();
    }));

    TransferRecorder up;
    alice->engine().sendFile(&up, TransFileID(7, "watched.bin", 0, 0),
                             writeFileIn(m_dir, "watched.bin", randomBytes(100000, 5)), 0);
    EXPECT_TRUE(alice->engine().uploadMonitorRunning());
    EXPECT_FALSE(alice->engine().downloadMonitorRunning());
    ASSERT_TRUE(waitUntil([&] { return up.finishes > 0 || !up.failures.empty(); }, 60000));
    ASSERT_EQ(up.finishes, 1);
    EXPECT_TRUE(waitUntil([&] { return !alice->engine().uploadMonitorRunning(); }));

    ASSERT_TRUE(waitUntil([&] { return !bob->engine().downloadMonitorRunning(); }));
    TransferRecorder down;
    bob->engine().getFile(&down, TransFileID(7, "watched.bin", 0, 1), m_dir.file("watched-got.bin"), 0);
    EXPECT_TRUE(bob->engine().downloadMonitorRunning());
    ASSERT_TRUE(waitUntil([&] { return down.finishes > 0 || !down.failures.empty(); }, 60000));
    ASSERT_EQ(down.finishes, 1);
    EXPECT_TRUE(waitUntil([&] { return !bob->engine().downloadMonitorRunning(); }));
}

TEST_F(TransferEngineTest, RefusedNamesFailAtOnce)
{
    auto alice = member(7);
    for (const char* name : {"", ".", "..", "a/b", "a\\b"}) {
        SCOPED_TRACE(name);
        TransferRecorder rec;
        alice->engine().getFile(&rec, TransFileID(7, QString::fromUtf8(name), 0, 1), m_dir.file("x"), 0);
        alice->engine().sendFile(&rec, TransFileID(7, QString::fromUtf8(name), 0, 0), m_dir.file("x"), 0);
        ASSERT_TRUE(waitUntil([&] { return rec.failures.size() == 2; }));
        EXPECT_TRUE(alice->engine().downQueue(2).isEmpty());
        EXPECT_TRUE(alice->engine().upQueue(0).isEmpty());
    }
}

} // namespace transferenginepeers_test
