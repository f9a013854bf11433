// The engine's value types and the download task's bookkeeping: transfer ids, percent,
// reconnect delays and server choice, ranges, and the resume state file.
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/files/DownTask.h"
#include "meeting/files/FileConnectMgr.h"
#include "meeting/files/ShareFile.h"
#include "meeting/files/TransferWindow.h"

#include "tests/support/TempProgramDir.h"

#include <Ice/Ice.h>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Compares expected figures worked out by hand with what the transfer types return, mostly as
// tables of cases run in a loop. The first tests need no files: ids, percent, list merging,
// request window and server choice are computed in memory. The DownTaskTest cases share a
// temporary program directory and one task, and follow a download's path: adoptFileInfo sets the
// size, nextBlock hands out ranges, writeBlock stores bytes, blockDone settles a range and
// writeStateFile saves what is left. A second DownTask with the same id and path then finds those
// files through restoreState, which has to run before adoptFileInfo decides whether they still
// fit.
TEST(TransFileIDTest, TextFormAndOrder)
{
    // The third argument picks the first tag: 0 gives SH, 1 and 2 give AP. The fourth gives DN for
    // 1 and UP for 0 and 2. A negative number keeps its sign, hence the double dash in "SH-UP--3".
    // The name "%1%2" has to come out as it went in, which chained QString::arg calls would not
    // ensure, since a later call would fill markers brought in by the name.
    const struct {
        TransFileID id;
        const char* text;
    } texts[] = {
        {TransFileID(-3, "a-b.txt", 0, 0), "SH-UP--3-a-b.txt"},
        {TransFileID(12, "report.doc", 0, 1), "SH-DN-12-report.doc"},
        {TransFileID(7, "p1.jpg", 1, 0), "AP-UP-7-p1.jpg"},
        {TransFileID(7, "x", 2, 2), "AP-UP-7-x"},
        {TransFileID(12, "", 0, 1), "SH-DN-12-"},
        {TransFileID(1, "%1%2", 0, 1), "SH-DN-1-%1%2"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(t.id.toString(), QByteArray(t.text));
    TransFileID reset(5, "y", 1, 0);
    // A reset id does not go back to all zeros: its direction becomes 1, so it reads as a download
    // with number 0 and no name.
    reset.reset();
    EXPECT_EQ(reset.toString(), QByteArray("SH-DN-0-"));

    // Equality looks at the direction but the order does not. An ordered map compares by order
    // alone, so it would take the upload and the download of one file as the same key.
    const TransFileID up(2, "a", 0, 0), down(2, "a", 0, 1);
    EXPECT_FALSE(up == down);
    EXPECT_FALSE(up < down || down < up);
    // The number is compared before the name: 1 with "b" sorts before 2 with "a", and names decide
    // only between equal numbers.
    EXPECT_TRUE(TransFileID(1, "b", 0, 1) < TransFileID(2, "a", 0, 1));
    EXPECT_TRUE(TransFileID(2, "a", 0, 1) < TransFileID(2, "b", 0, 1));
    EXPECT_FALSE(TransFileID(2, "Report.doc", 0, 1) == TransFileID(2, "report.doc", 0, 1));
}

TEST(TransferPercentTest, DivisionComesFirst)
{
    // 290 / 1000 in floating point, times 100, is just under 29 and truncates to 28; multiplying
    // first would give 29. A total of 0 gives 0 percent instead of a division by zero, and the
    // last case needs 64-bit sizes.
    const struct {
        qint64 done, total;
        int percent;
    } cases[] = {{290, 1000, 28},   {300, 1000, 30}, {600, 1000, 60}, {900, 1000, 90},
                 {1000, 1000, 100}, {0, 1000, 0},    {5, 0, 0},       {1LL << 40, 1LL << 41, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(transferPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

// Listings of several servers join by owner; a name comes once per owner, also where one
// server's group (or two groups of one owner) names it twice.
TEST(ListMergeTest, OwnersJoinAndEveryNameOfAGroupComesOnce)
{
    const auto file = [](const std::string& name, long long size) {
        FileServer::FileInfo f{};
        f.fileName = name;
        f.srcSize = size;
        return f;
    };
    const auto group = [](short owner, FileServer::FileInfoSeq files) {
        FileServer::UserFiles g{};
        g.ownerId = owner;
        g.files = std::move(files);
        return g;
    };
    using Listed = std::vector<std::pair<short, std::vector<std::pair<std::string, long long>>>>;
    // The first record of a name wins: B stays at size 2 though the second server reports 3, and
    // only C is added from there. Names are compared within one owner, so A of owner 5 stands
    // beside A of owner 7. Owners keep the order in which they first appear, and one without files
    // still gets its group.
    const struct {
        const char* what;
        std::vector<FileServer::UserFileSeq> servers;
        Listed merged;
    } cases[] = {
        {"two servers share a name",
         {{group(7, {file("A", 1), file("B", 2)})}, {group(7, {file("B", 3), file("C", 4)})}},
         {{7, {{"A", 1}, {"B", 2}, {"C", 4}}}}},
        {"one group names a file twice",
         {{group(7, {file("A", 1), file("A", 2), file("B", 3)}), group(5, {file("A", 4)})}},
         {{7, {{"A", 1}, {"B", 3}}}, {5, {{"A", 4}}}}},
        {"two groups of one owner in one listing",
         {{group(7, {file("A", 1)}), group(5, {}), group(7, {file("A", 2), file("B", 3)})}},
         {{7, {{"A", 1}, {"B", 3}}}, {5, {}}}},
    };
    for (const auto& c : cases) {
        FileServer::UserFileSeq merged;
        // Each listing is merged into the result of those before it, so the order of the servers
        // decides which record of a repeated name is kept.
        for (const FileServer::UserFileSeq& listing : c.servers)
            ShareFile::mergeUserFiles(listing, merged);
        Listed got;
        for (const FileServer::UserFiles& g : merged) {
            got.push_back({g.ownerId, {}});
            for (const FileServer::FileInfo& f : g.files)
                got.back().second.push_back({f.fileName, f.srcSize});
        }
        EXPECT_EQ(got, c.merged) << c.what;
    }
}

// Answers arriving at a steady rate after a steady round trip: the window covers the
// bandwidth-delay product in blocks, plus its spare requests, within its bounds.
TEST(TransferWindowTest, WindowCoversTheLinkWithinItsBounds)
{
    // Expected counts are rate times round trip in blocks, rounded up, plus the spare. At 1e6 B/s
    // and 50 ms, 50000 bytes are on the way: 2 ranges of 40960 or 10 blocks of 5120. 64 KiB of
    // spare is 13 such blocks. At 5e8 B/s, 2 ms of answers is 1000000 bytes, or 25 ranges, on top
    // of the 3 that cover the 100000 bytes of the round trip.
    const struct {
        const char* link;
        double bytesPerSecond;
        int64_t roundTripUs;
        qint64 blockBytes;
        int requests;
        // Rows that leave this out use the shorter spare time; the download rows name their own,
        // which doubles the answers kept in reserve.
        int64_t spareTimeUs = TransferWindow::kSpareTimeUs;
    } cases[] = {
        {"slow distant link, large ranges", 1e6, 50000, 40960, 2 + TransferWindow::kSpareRequests},
        {"slow distant link, small blocks: 64 KiB spare", 1e6, 50000, 5120, 10 + 13},
        {"fast local link, small blocks: the request bound", 5e8, 200, 5120, TransferWindow::kMaxRequests},
        {"fast local link, large ranges: 2 ms of answers spare", 5e8, 200, 40960, 3 + 25},
        {"gigabit link, large ranges: 2 ms of answers spare", 1.25e8, 300, 40960, 1 + 7},
        {"download ranges, fast local link: the request bound", 5e8, 200, 40960, TransferWindow::kMaxRequests,
         TransferWindow::kPullSpareTimeUs},
        {"download ranges, local link: 4 ms of answers spare", 2.5e8, 200, 40960, 2 + 25,
         TransferWindow::kPullSpareTimeUs},
        {"download ranges, gigabit link: 4 ms of answers spare", 1.25e8, 300, 40960, 1 + 13,
         TransferWindow::kPullSpareTimeUs},
        {"very fast link, small blocks", 4e9, 1000, 5120, TransferWindow::kMaxRequests},
        {"very fast link, large ranges: the byte bound", 4e9, 1000, 65536,
         int(TransferWindow::kMaxBytes / 65536)},
        {"crawling link: one range and the spares", 1e3, 1000, 40960, 1 + TransferWindow::kSpareRequests},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TransferWindow window(c.spareTimeUs);
        EXPECT_EQ(window.limit(c.blockBytes), TransferWindow::kMinRequests) << "before any answer";
        // The time between two answers at the given rate, in microseconds: a 40960-byte range at
        // 1e6 B/s takes 40960 of them.
        const double gapUs = double(c.blockBytes) / c.bytesPerSecond * 1e6;
        // The clock starts well above the longest round trip, 50000 us, so no send time is
        // negative. It is kept as a double because gaps can be as small as 1.28 us, and cutting
        // each one to whole microseconds would make the link look faster than it is.
        double now = 1e6;
        for (int i = 0; i < 2000; ++i, now += gapUs)
            window.onAnswer(c.blockBytes, int64_t(now) - c.roundTripUs, int64_t(now));
        EXPECT_EQ(window.limit(c.blockBytes), c.requests)
            << window.bytesPerSecond() << " B/s, " << window.minRoundTripUs() << " us";
    }
}

TEST(FileConnectMgrTest, DelayGrowsWithFailuresAndFastestServerWins)
{
    // The two counts are added. Sums of 1 and 5 wait one second for each failure, a sum of 6 goes
    // straight to 30 seconds, and 20 waits no longer than that. A negative sum means no wait.
    const struct {
        int errors, failures, delayMs;
    } delays[] = {{0, 0, 0}, {1, 0, 1000}, {3, 2, 5000}, {6, 0, 30000}, {10, 10, 30000}, {-1, 0, 0}};
    for (const auto& d : delays) {
        FSConnInfo info;
        info.errCount = d.errors;
        info.failCount = d.failures;
        EXPECT_EQ(FileConnectMgr::reconnectDelay(info), d.delayMs) << d.errors << "+" << d.failures;
    }

    // Proxies can only be made from text by a communicator. The holder destroys it at the end of
    // the test, after the manager declared below it has gone along with its proxies.
    Ice::CommunicatorHolder ice(Ice::initialize());
    FileConnectMgr mgr(FilePeers{});
    Conference::FileServerSeq servers(3);
    for (int i = 0; i < 3; ++i)
        servers[static_cast<size_t>(i)].proxy = "FSWorker:tcp -h 127.0.0.1 -p " + std::to_string(1000 + i);
    mgr.setServers(servers);
    mgr.setServers(servers); // ids continue: 3, 4, 5
    // The second call replaced the first three entries and did not reuse their ids, so the lowest
    // id left is 3.
    ASSERT_EQ(mgr.connections().begin()->first, 3);
    // Nothing can be chosen before a connection has a client proxy and a measured time.
    EXPECT_EQ(mgr.chooseConn(), nullptr);

    // The shortest time wins, and a tie goes to the lower id: 120 at ids 4 and 5 gives 4. A server
    // has to stay below 60000 to count at all, so 59999 is chosen, while 60000 and more leave no
    // choice.
    const struct {
        uint32_t times[3];
        int chosen;
    } choices[] = {{{300, 120, 120}, 4}, {{60000, 70000, UINT32_MAX}, -1}, {{59999, 60000, 60000}, 3}};
    for (const auto& c : choices) {
        for (int i = 0; i < 3; ++i) {
            FSConnInfo* info = mgr.getConn(3 + i);
            // uncheckedCast makes no remote call, so nothing has to listen on these ports.
            info->clientPrx = FileServer::FSClientPrx::uncheckedCast(ice->stringToProxy(info->proxy));
            info->usedTime = c.times[i];
        }
        FSConnInfo* chosen = mgr.chooseConn();
        EXPECT_EQ(chosen ? chosen->svrId : -1, c.chosen);
    }
}

class DownTaskTest : public ::testing::Test {
  protected:
    // Members are built in the order they are declared, so the temporary directory has to stand
    // before the task, whose file paths lie inside it.
    TempProgramDir m_dir;
    DownTask task{TransFileID(7, "report.docx", 0, 1), QStringLiteral("/in/report.docx")};
    const std::vector<unsigned char> block = std::vector<unsigned char>(40960, 1);
    // Puts a state file with the given text beside an empty data file, so a case depends on the
    // text alone. Both files close when the function returns, which flushes the text before
    // restoreState reads it.
    void writeState(const QByteArray& text)
    {
        QFile td(task.tdFile);
        td.open(QIODevice::WriteOnly);
        QFile cfg(task.cfgFile);
        cfg.open(QIODevice::WriteOnly);
        cfg.write(text);
    }
};

TEST_F(DownTaskTest, NamesAreUniquePerTransferAndStable)
{
    EXPECT_TRUE(task.tdFile.startsWith(m_dir.file("Tmp/Share/report.docx.")));
    EXPECT_TRUE(task.tdFile.endsWith(".td"));
    EXPECT_EQ(task.cfgFile, task.tdFile + ".cfg");
    // An equal id and path must lead to the same file, or a later task would not find the state it
    // should resume.
    EXPECT_EQ(DownTask(TransFileID(7, "report.docx", 0, 1), "/in/report.docx").tdFile, task.tdFile);
    // Two downloads of one name must not write into the same data file, so the destination path
    // and the number both enter the name.
    EXPECT_NE(DownTask(TransFileID(7, "report.docx", 0, 1), "/other/report.docx").tdFile, task.tdFile);
    EXPECT_NE(DownTask(TransFileID(8, "report.docx", 0, 1), "/in/report.docx").tdFile, task.tdFile);
}

TEST_F(DownTaskTest, RangesAreHandedOutAndSettled)
{
    task.adoptFileInfo(100000, 100000, 2, "00112233445566778899aabbccddeeff");
    // The last range is what remains of the size: 100000 - 81920 = 18080. After that a length of
    // -1 says there is nothing to hand out, and this answer is not counted among the pending
    // ranges.
    const DownBlock expected[] = {{0, 40960}, {40960, 40960}, {81920, 18080}, {0, -1}};
    for (const DownBlock& e : expected) {
        const DownBlock b = task.nextBlock(40960);
        EXPECT_EQ(b.startPos, e.startPos);
        EXPECT_EQ(b.len, e.len);
    }
    EXPECT_EQ(task.pendingBlocks.size(), 3);
    task.blockDone({40960, 40960}, 0);     // failed: back to the front
    task.blockDone({0, 40960}, 1000);      // short answer: the rest goes back
    task.blockDone({81920, 18080}, 18080); // whole
    ASSERT_EQ(task.leftBlocks.size(), 2);
    // The range moves up by the 1000 bytes that arrived and keeps its end at 40960. It touches the
    // next one, yet the two stay separate entries here.
    EXPECT_EQ(task.leftBlocks[0], (DownBlock{1000, 39960}));
    EXPECT_EQ(task.leftBlocks[1], (DownBlock{40960, 40960}));
    // 1000 bytes of the short answer and 18080 of the whole one; the failed range adds nothing.
    EXPECT_EQ(task.downSize, 19080);
    EXPECT_TRUE(task.pendingBlocks.isEmpty());
}

// A window of ranges handed out, then some answered and the rest given back in any order
// (a dropped server, a refusal): what is left is fetched from the front in rising order,
// and the state file lists it so too.
TEST_F(DownTaskTest, RangesOfAWindowComeBackInOrder)
{
    task.adoptFileInfo(400000, 400000, 2, "00112233445566778899aabbccddeeff");
    std::vector<DownBlock> window;
    for (int i = 0; i < 6; ++i)
        window.push_back(task.nextBlock(40960));
    task.blockDone(window[1], window[1].len);
    task.blockDone(window[4], 0);
    task.blockDone(window[0], 0);
    task.blockDone(window[3], 100);
    // Range 3 began at 122880 and got 100 bytes, so it resumes at 122980 with 40860 left. Ranges 2
    // and 5 are still pending and do not come back; the last entry is the part that was never
    // handed out, from 6 * 40960 = 245760 on.
    const DownBlock expected[] = {{0, 40960}, {122980, 40860}, {163840, 40960}, {245760, 40960}};
    for (const DownBlock& e : expected) {
        const DownBlock b = task.nextBlock(40960);
        EXPECT_EQ(b.startPos, e.startPos);
        EXPECT_EQ(b.len, e.len);
    }
    ASSERT_TRUE(task.writeStateFile());
    DownState state;
    ASSERT_TRUE(readDownStateFile(task.cfgFile, state));
    // Only answered bytes count as done. The ranges just handed out again are in flight, so the
    // file lists them as still to fetch.
    EXPECT_EQ(state.downSize, 40960 + 100);
    for (int i = 1; i < state.blocks.size(); ++i)
        EXPECT_LT(state.blocks[i - 1].startPos, state.blocks[i].startPos) << i;
    EXPECT_EQ(state.blocks.first().startPos, 0);
}

TEST_F(DownTaskTest, StateFileIsReadOnlyWhenItAddsUp)
{
    // A state is usable when the bytes done and the ranges left add up to the size: 40960 + 59040
    // = 100000, while 59039 is one short. QSettings quotes a value that holds a comma and reads an
    // unquoted one as a list, so both forms must give the same range. A state with nothing left
    // comes back one byte short, 4999 of 5000, with one range to fetch.
    const struct {
        const char* name;
        const char* text;
        bool usable;
        qint64 downSize;
        int ranges;
    } cases[] = {
        {"written as Qt writes it",
         "[HEAD]\nfver=1.1\nfsize=100000\nfckva=abc\ndownsize=40960\nleftblk=1\n"
         "[BLKS]\nblk0=\"40960,59040\"\n",
         true, 40960, 1},
        {"without quotes",
         "[HEAD]\nfver=1.1\nfsize=100000\nfckva=abc\ndownsize=40960\nleftblk=1\n"
         "[BLKS]\nblk0=40960,59040\n",
         true, 40960, 1},
        {"a range short",
         "[HEAD]\nfver=1.1\nfsize=100000\nfckva=abc\ndownsize=40960\nleftblk=1\n"
         "[BLKS]\nblk0=40960,59039\n",
         false, 0, 0},
        {"another version", "[HEAD]\nfver=1.0\nfsize=100000\ndownsize=0\nleftblk=1\n[BLKS]\nblk0=0,100000\n",
         false, 0, 0},
        {"no size", "[HEAD]\nfver=1.1\nfsize=0\ndownsize=0\nleftblk=1\n[BLKS]\nblk0=0,0\n", false, 0, 0},
        {"no comma", "[HEAD]\nfver=1.1\nfsize=10\ndownsize=0\nleftblk=1\n[BLKS]\nblk0=10\n", false, 0, 0},
        {"a range outside the file",
         "[HEAD]\nfver=1.1\nfsize=10\ndownsize=0\nleftblk=2\n[BLKS]\nblk0=-5,5\n"
         "blk1=5,10\n",
         false, 0, 0},
        {"written after the last range",
         "[HEAD]\nfver=1.1\nfsize=5000\nfckva=abc\ndownsize=5000\nleftblk=0\n", true, 4999, 1},
        {"beyond 4 GiB",
         "[HEAD]\nfver=1.1\nfsize=6000000000\nfckva=abc\ndownsize=5999959040\nleftblk=1\n"
         "[BLKS]\nblk0=\"5999959040,40960\"\n",
         true, 5999959040LL, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeState(c.text);
        // The same task serves every case, so a refused state must also clear what the case before
        // it restored. The refused state file is deleted, which the next line checks.
        task.restoreState();
        EXPECT_EQ(QFileInfo::exists(task.cfgFile), c.usable);
        EXPECT_EQ(task.downSize, c.downSize);
        EXPECT_EQ(task.leftBlocks.size(), c.ranges);
    }
}

TEST_F(DownTaskTest, StateListsRangesApartOnlyAcrossAWrittenGap)
{
    task.adoptFileInfo(200000, 200000, 2, "00112233445566778899aabbccddeeff");
    const DownBlock first = task.nextBlock(40960);
    // The bytes are written before blockDone counts them. In the other order, a state saved in
    // between would claim data that the file does not hold.
    task.writeBlock(block.data(), 40960, 0);
    task.blockDone(first, first.len);
    task.nextBlock(40960); // 40960 in flight
    const DownBlock third = task.nextBlock(40960);
    task.writeBlock(block.data(), 40960, third.startPos);
    task.blockDone(third, third.len);
    task.nextBlock(40960); // 122880 in flight, joining the rest
    task.writeStateFile();

    DownTask again(TransFileID(7, "report.docx", 0, 1), "/in/report.docx");
    again.restoreState();
    EXPECT_EQ(again.downSize, 81920);
    ASSERT_EQ(again.leftBlocks.size(), 2);
    EXPECT_EQ(again.leftBlocks[0], (DownBlock{40960, 40960}));
    // The range in flight at 122880 and the untouched rest from 163840 are joined: 40960 + 36160 =
    // 77120. The finished third block keeps this apart from the range at 40960.
    EXPECT_EQ(again.leftBlocks[1], (DownBlock{122880, 77120}));
    // A range restored longer than a block is still fetched a block at a time.
    EXPECT_EQ(again.nextBlock(40960), (DownBlock{40960, 40960}));
    // The first range was exactly one block and is used up, so the next request is cut from the
    // front of the second.
    EXPECT_EQ(again.nextBlock(40960), (DownBlock{122880, 40960}));
}

TEST_F(DownTaskTest, ResumeIsJudgedBySizeAndDigest)
{
    const QString md5 = "00112233445566778899aabbccddeeff";
    task.adoptFileInfo(100000, 300000, 1, md5);
    const DownBlock first = task.nextBlock(40960);
    task.writeBlock(block.data(), 40960, 0);
    task.blockDone(first, first.len);
    const DownBlock inFlight = task.nextBlock(40960);
    task.writeStateFile();
    const QByteArray cfg = [&] {
        QFile f(task.cfgFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The range in flight and the rest after it are one range to fetch, quoted.
    EXPECT_TRUE(cfg.contains("blk0=\"40960,59040\""));
    EXPECT_TRUE(cfg.contains("leftblk=1"));
    (void)inFlight;

    // The size and the digest must both match exactly, letter case included. The source figures
    // passed with them differ from nothing that was saved, and do not decide here.
    const struct {
        const char* name;
        qint64 size;
        QString md5;
        bool kept;
    } cases[] = {
        {"same size and digest, other source figures", 100000, md5, true},
        {"digest in other letter case", 100000, md5.toUpper(), false},
        {"other size", 100001, md5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DownTask again(TransFileID(7, "report.docx", 0, 1), "/in/report.docx");
        again.restoreState();
        // Without a restored state the check below would prove nothing, since a size of 0 is also
        // what a refusal leaves.
        ASSERT_EQ(again.downSize, 40960);
        again.adoptFileInfo(c.size, 300000, 1, c.md5);
        EXPECT_EQ(again.downSize, c.kept ? 40960 : 0);
        // A refusal removes the partial data as well as the count, so old bytes cannot end up in a
        // changed file.
        EXPECT_EQ(QFileInfo::exists(again.tdFile), c.kept);
        if (!c.kept) {
            task.writeBlock(block.data(), 40960, 0); // put the state back for the next case
            // This task still holds its own counts, so it saves the same 40960 bytes done as
            // before.
            task.writeStateFile();
        }
    }
}

} // namespace
