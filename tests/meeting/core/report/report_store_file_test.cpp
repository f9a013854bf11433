/*
 * Checks the store file itself: its bytes on disk, the walk through its segments and what happens
 * when two writers share it. A 20-byte header is followed by segments, each made of a 16-byte
 * header and a record. append adds one at the end, next hands out the first one still to be sent
 * and passes over those out of date, and advance moves past it once it is delivered. When next
 * finds nothing left, the file shrinks back to its header. Damaged and torn files are built by
 * hand and then read through a fresh ReportStoreFile.
 */
#include "meeting/core/report/ReportStoreFile.h"

#include "support/TempProgramDir.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fits into a signed 32-bit number, so the stored time can be compared as one.
constexpr qint64 kStoreNow = 1'800'000'000;
constexpr qint64 kStoreDay = 86400;

// Reads through a handle of its own, so the tests see what is on disk and not what the store holds
// in memory.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Numbers are stored big-endian, whatever the machine uses.
int32_t beAt(const QByteArray& bytes, int offset)
{
    return qFromBigEndian<qint32>(bytes.constData() + offset);
}

logRsp::errLogInfo errLog(const QByteArray& data)
{
    logRsp::errLogInfo info;
    info.data = data;
    return info;
}

class ReportStoreFileTest : public ProgramDirTest {
  protected:
    QString storePath() const { return programDir.file("log/ZTMeeting.rpt"); }
};

TEST_F(ReportStoreFileTest, NewStoreGetsBareHeader)
{
    ReportStoreFile store(storePath());
    ASSERT_TRUE(store.open());
    const QByteArray bytes = fileBytes(storePath());
    ASSERT_EQ(bytes.size(), 20);
    // Five 32-bit numbers: the version at 0, the number of segments at 4 and, at 16, the end of
    // the used part, which in a new file is the header's own 20 bytes.
    EXPECT_EQ(beAt(bytes, 0), 4097);
    EXPECT_EQ(beAt(bytes, 4), 0);
    EXPECT_EQ(beAt(bytes, 8), 0);
    EXPECT_EQ(beAt(bytes, 12), 0);
    EXPECT_EQ(beAt(bytes, 16), 20);
}

TEST_F(ReportStoreFileTest, MismatchedHeaderResetsAtOpen)
{
    struct Case {
        const char* name;
        int32_t version;
        int32_t endPos;
        int extraBytes;
    };
    // One mismatch per case: 36 is the true size, 20 + 16, so only the version is off; 400 lies
    // far behind the end of a 36-byte file whose version is right.
    const Case cases[] = {{"wrong version", 4096, 36, 16}, {"end beyond size", 4097, 400, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storePath());
        QDir().mkpath(programDir.file("log"));
        QByteArray raw(20 + c.extraBytes, 'x');
        qToBigEndian<qint32>(c.version, raw.data());
        qToBigEndian<qint32>(1, raw.data() + 4);
        qToBigEndian<qint32>(0, raw.data() + 8);
        qToBigEndian<qint32>(0, raw.data() + 12);
        qToBigEndian<qint32>(c.endPos, raw.data() + 16);
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(raw);
        f.close();
        ReportStoreFile store(storePath());
        ASSERT_TRUE(store.open());
        EXPECT_EQ(fileBytes(storePath()).size(), 20);
        EXPECT_EQ(store.header().segCount, 0);
    }
}

TEST_F(ReportStoreFileTest, SegmentLayoutAndRecordsRoundTrip)
{
    ReportStoreFile store(storePath());
    ASSERT_TRUE(store.open());

    logRsp::detailLogInfo detail;
    detail.meetId = 77;
    detail.fileName = QStringLiteral("client_Nick.log");
    detail.data = "zzz";
    logRsp::userReport report;
    report.version = "6.1";
    report.meetId = 5;
    report.termId = 9;
    report.client = "AA-BB-CC-DD-EE-FF";
    report.ip = "127.0.0.1";
    report.time = "2027-01-01 10:00:00";
    report.contact = QString::fromUtf8("Zoë");
    report.description = "no sound";
    report.pics = {{"a.jpg", "JPG", "abc"}, {"b.jpg", "JPG", QByteArray()}};
    logRsp::FatalLogInfo fatal;
    fatal.meetVer = "6.1";
    fatal.meetId = 1;
    fatal.memberId = 2;
    fatal.dumpTime = "2027-01-01";
    fatal.exceptInfo = "Exception code:0xB\n";
    fatal.dumpData = QByteArray(300, '\x01');

    // append returns the offset of the new segment; the first one lies right behind the header.
    EXPECT_EQ(store.append(logRsp::ErrLog, errLog("abc"), kStoreNow), 20);
    store.append(logRsp::DetailLog, detail, kStoreNow);
    store.append(logRsp::UserReport, report, kStoreNow);
    store.append(logRsp::FatalLog, fatal, kStoreNow);

    const QByteArray bytes = fileBytes(storePath());
    EXPECT_EQ(beAt(bytes, 4), 4);
    EXPECT_EQ(beAt(bytes, 16), bytes.size());
    // First segment: 16-byte header, then QByteArray "abc" as count + bytes.
    EXPECT_EQ(beAt(bytes, 20), 16 + 4 + 3);
    EXPECT_EQ(beAt(bytes, 24), 0);
    EXPECT_EQ(beAt(bytes, 28), logRsp::ErrLog);
    EXPECT_EQ(beAt(bytes, 32), static_cast<int32_t>(kStoreNow));
    EXPECT_EQ(bytes.mid(36, 7), QByteArray("\0\0\0\3abc", 7));

    ReportStoreFile::Pending p;
    // The stream version must be the one the records were written with. atEnd() catches a reader
    // that takes fewer bytes than the writer put in.
    auto parse = [&](streamObj& rec) {
        QDataStream in(p.record);
        reportstream::pinVersion(in);
        rec.read(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
    };
    ASSERT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Segment);
    logRsp::errLogInfo e;
    parse(e);
    EXPECT_EQ(e.data, "abc");
    ASSERT_TRUE(store.advance(p));

    ASSERT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Segment);
    EXPECT_EQ(p.segment.index, 1);
    logRsp::detailLogInfo d;
    parse(d);
    EXPECT_EQ(d.meetId, 77);
    EXPECT_EQ(d.fileName, detail.fileName);
    EXPECT_EQ(d.data, "zzz");
    ASSERT_TRUE(store.advance(p));

    ASSERT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Segment);
    logRsp::userReport u;
    parse(u);
    EXPECT_EQ(u.contact, report.contact);
    EXPECT_EQ(u.termId, 9);
    ASSERT_EQ(u.pics.size(), 2);
    EXPECT_EQ(u.pics[0].data, "abc");
    // A null QByteArray is written with the count 0xFFFFFFFF and not 0, so it comes back null and
    // not merely empty.
    EXPECT_TRUE(u.pics[1].data.isNull());
    ASSERT_TRUE(store.advance(p));

    ASSERT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Segment);
    logRsp::FatalLogInfo f;
    parse(f);
    EXPECT_EQ(f.dumpData, fatal.dumpData);
    EXPECT_EQ(f.exceptInfo, fatal.exceptInfo);
    ASSERT_TRUE(store.advance(p));

    EXPECT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Drained);
    const QByteArray after = fileBytes(storePath());
    ASSERT_EQ(after.size(), 20);
    EXPECT_EQ(beAt(after, 4), 0);
    EXPECT_EQ(beAt(after, 12), 0);
}

TEST_F(ReportStoreFileTest, AgeLimitsPerType)
{
    struct Case {
        int32_t type;
        qint64 age; // seconds before now; negative is in the future
        bool sent;
    };
    // The limits are inclusive: a detail log is sent at exactly 7 days and skipped one second
    // later, while an error log or user report is still sent at 30 days. A time in the future is
    // accepted up to one day ahead and skipped beyond that.
    const Case cases[] = {
        {logRsp::ErrLog, 30 * kStoreDay, true},
        {logRsp::ErrLog, 31 * kStoreDay, false},
        {logRsp::UserReport, 30 * kStoreDay, true},
        {logRsp::FatalLog, 31 * kStoreDay, false},
        {logRsp::DetailLog, 7 * kStoreDay, true},
        {logRsp::DetailLog, 7 * kStoreDay + 1, false},
        {logRsp::ErrLog, -3600, true},
        {logRsp::ErrLog, -2 * kStoreDay, false},
        {logRsp::DetailLog, -kStoreDay, true},
        {logRsp::DetailLog, -kStoreDay - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " age " << c.age);
        ReportStoreFile store(storePath());
        ASSERT_TRUE(store.open());
        // The cases share one file, so the segment of the case before has to go first.
        store.reset();
        logRsp::detailLogInfo detail;
        if (c.type == logRsp::DetailLog)
            store.append(c.type, detail, kStoreNow - c.age);
        else if (c.type == logRsp::UserReport)
            store.append(c.type, logRsp::userReport(), kStoreNow - c.age);
        else if (c.type == logRsp::FatalLog)
            store.append(c.type, logRsp::FatalLogInfo(), kStoreNow - c.age);
        else
            store.append(c.type, errLog("x"), kStoreNow - c.age);
        int skipped = 0;
        ReportStoreFile::Pending p;
        const auto status = store.next(kStoreNow, p, [&](const logRsp::logSegment&) { ++skipped; });
        EXPECT_EQ(status == ReportStoreFile::NextStatus::Segment, c.sent);
        EXPECT_EQ(skipped, c.sent ? 0 : 1);
    }
}

TEST_F(ReportStoreFileTest, TimesPast2038StayCurrent)
{
    // The stored time is 32 bits; read as signed, every record from 2038 on would be
    // judged decades old.
    constexpr qint64 k2038 = qint64(1) << 31;
    // 2^31 is 2147483648. The first two records are written before it and read after it; in the
    // third case both times lie beyond it. 4000000000 less ten days is 3999136000, which fits an
    // unsigned number but read as signed would be -295831296, a date in 1960.
    const struct {
        qint64 now;
        qint64 written;
    } cases[] = {
        {k2038 + 1000, k2038 + 1000 - 3600},
        {k2038 + 100, k2038 - 100},
        {qint64(4000000000), qint64(4000000000) - 10 * kStoreDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "now " << c.now);
        ReportStoreFile store(storePath());
        ASSERT_TRUE(store.open());
        store.reset();
        store.append(logRsp::ErrLog, errLog("x"), c.written);
        ReportStoreFile::Pending p;
        EXPECT_EQ(store.next(c.now, p), ReportStoreFile::NextStatus::Segment);
        EXPECT_EQ(p.segment.time, static_cast<uint32_t>(c.written));
    }
}

TEST_F(ReportStoreFileTest, StoreFileIsTheOwnersAlone)
{
    QDir().mkpath(programDir.file("log"));
    for (const bool existed : {false, true}) {
        QFile::remove(storePath());
        if (existed) {
            QFile old(storePath());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.close();
            // An existing file that others may read: opening it has to narrow the mode to 0600.
            ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
        // With the mask cleared, nothing but the store's own code limits the mode. The mask
        // belongs to the whole process, so it is put back before the assertion, which could leave
        // the test early.
        const mode_t oldMask = ::umask(0);
        ReportStoreFile store(storePath());
        const bool opened = store.open();
        ::umask(oldMask);
        ASSERT_TRUE(opened);
        store.append(logRsp::ErrLog, errLog("x"), kStoreNow);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(storePath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << (existed ? "existing file" : "new file");
    }
}

TEST_F(ReportStoreFileTest, UnknownTypeResetsTheStore)
{
    ReportStoreFile store(storePath());
    ASSERT_TRUE(store.open());
    store.append(logRsp::ErrLog, errLog("a"), kStoreNow);
    // append takes the unknown type 7, and only next refuses it. The reset drops "c" as well,
    // although that segment is sound.
    store.append(7, errLog("b"), kStoreNow);
    store.append(logRsp::ErrLog, errLog("c"), kStoreNow);
    ReportStoreFile::Pending p;
    ASSERT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Segment);
    ASSERT_TRUE(store.advance(p));
    EXPECT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Corrupt);
    EXPECT_EQ(fileBytes(storePath()).size(), 20);
}

TEST_F(ReportStoreFileTest, SizeCapRefusesAppends)
{
    // The first record makes the file 20 + 16 + 4 + 100 = 140 bytes; another 120 would make 260,
    // above the limit of 200. A refused append returns -1 and does not change the segment count.
    ReportStoreFile store(storePath(), 200);
    ASSERT_TRUE(store.open());
    EXPECT_GE(store.append(logRsp::ErrLog, errLog(QByteArray(100, 'a')), kStoreNow), 0);
    EXPECT_EQ(store.append(logRsp::ErrLog, errLog(QByteArray(100, 'b')), kStoreNow), -1);
    EXPECT_EQ(store.header().segCount, 1);
    EXPECT_LE(fileBytes(storePath()).size(), 200);
}

// Without a log server nothing is sent: the reports waiting are capped by number too,
// and sending one makes room for the next.
TEST_F(ReportStoreFileTest, PendingCapRefusesAppendsUntilOneIsSent)
{
    // The third argument limits the segments waiting, not those ever written: once advance has
    // passed one, a fourth fits although the file has not been drained.
    ReportStoreFile store(storePath(), ReportStoreFile::kDefaultMaxBytes, 3);
    ASSERT_TRUE(store.open());
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(store.append(logRsp::ErrLog, errLog("e"), kNow), 0) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store.append(logRsp::ErrLog, errLog("more"), kNow), -1) << i;
    EXPECT_EQ(store.header().segCount, 3);
    ReportStoreFile::Pending pending;
    ASSERT_EQ(store.next(kNow, pending), ReportStoreFile::NextStatus::Segment);
    ASSERT_TRUE(store.advance(pending));
    EXPECT_GE(store.append(logRsp::ErrLog, errLog("after"), kNow), 0);
    EXPECT_EQ(store.append(logRsp::ErrLog, errLog("full"), kNow), -1);
}

TEST_F(ReportStoreFileTest, AdvanceRefusesWhenAnotherStoreMovedOn)
{
    ReportStoreFile a(storePath());
    ReportStoreFile b(storePath());
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    a.append(logRsp::ErrLog, errLog("one"), kStoreNow);
    ReportStoreFile::Pending p;
    ASSERT_EQ(a.next(kStoreNow, p), ReportStoreFile::NextStatus::Segment);
    // The other process drains and resets, then appends a new segment at the same spot.
    ReportStoreFile::Pending q;
    ASSERT_EQ(b.next(kStoreNow, q), ReportStoreFile::NextStatus::Segment);
    ASSERT_TRUE(b.advance(q));
    ASSERT_EQ(b.next(kStoreNow, q), ReportStoreFile::NextStatus::Drained);
    b.append(logRsp::ErrLog, errLog("two"), kStoreNow);
    // p describes a segment at an offset where another one now lies. Accepting it would pass over
    // "two" without sending it.
    EXPECT_FALSE(a.advance(p));
    ASSERT_EQ(a.next(kStoreNow, q), ReportStoreFile::NextStatus::Segment);
    EXPECT_EQ(q.record.mid(4), "two");
}

TEST_F(ReportStoreFileTest, SenderRoleIsHeldByOneStoreAtATime)
{
    ReportStoreFile a(storePath());
    ReportStoreFile b(storePath());
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    EXPECT_TRUE(a.tryAcquireSender());
    // Refused although both stores live in one process, so the role belongs to a store and not to
    // the process.
    EXPECT_FALSE(b.tryAcquireSender());
    a.releaseSender();
    EXPECT_TRUE(b.tryAcquireSender());
}

TEST_F(ReportStoreFileTest, TornTailIsCutBackToTheLastWholeSegment)
{
    {
        ReportStoreFile store(storePath());
        ASSERT_TRUE(store.open());
        store.append(logRsp::ErrLog, errLog("kept"), kStoreNow);
    }
    QFile f(storePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    // A length of 0x40 = 64 with just 7 bytes behind it, as a writer stopped halfway would leave
    // it. The header was not updated, so its end position still marks the last whole segment.
    f.write("\0\0\0\x40partial", 11);
    f.close();
    ReportStoreFile store(storePath());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.header().segCount, 1);
    ReportStoreFile::Pending p;
    ASSERT_EQ(store.next(kStoreNow, p), ReportStoreFile::NextStatus::Segment);
    EXPECT_EQ(p.record.mid(4), "kept");
}

TEST_F(ReportStoreFileTest, TwoProcessesAppendingLeaveWholeRecords)
{
    constexpr int kPerProcess = 1000;
    {
        // Creates the file before the fork, so both children append to a store that is already
        // there.
        ReportStoreFile store(storePath());
        ASSERT_TRUE(store.open());
    }
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // The limit on waiting segments is set to 2000, the number both children write
            // together, so neither is refused.
            ReportStoreFile store(storePath(), ReportStoreFile::kDefaultMaxBytes, 2 * kPerProcess);
            // The exit codes tell the parent what failed: 2 for open, 3 for a refused append.
            // _exit skips the destructors and the test runner's shutdown inherited from the
            // parent.
            if (!store.open())
                _exit(2);
            for (int i = 0; i < kPerProcess; ++i) {
                const QByteArray text = QByteArray::number(c) + ":" + QByteArray::number(i);
                if (store.append(logRsp::ErrLog, errLog(text), kStoreNow) < 0)
                    _exit(3);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    ReportStoreFile store(storePath());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.header().segCount, 2 * kPerProcess);
    std::set<QByteArray> seen;
    std::set<int32_t> indices;
    // Starts at -1 so that the first number expected from each child is 0.
    int lastFromChild[2] = {-1, -1};
    ReportStoreFile::Pending p;
    while (store.next(kStoreNow, p) == ReportStoreFile::NextStatus::Segment) {
        QDataStream in(p.record);
        reportstream::pinVersion(in);
        logRsp::errLogInfo e;
        e.read(in);
        ASSERT_EQ(in.status(), QDataStream::Ok);
        seen.insert(e.data);
        indices.insert(p.segment.index);
        const QList<QByteArray> parts = e.data.split(':');
        ASSERT_EQ(parts.size(), 2);
        const int child = parts[0].toInt();
        const int n = parts[1].toInt();
        EXPECT_EQ(n, lastFromChild[child] + 1) << "each writer's records stay in order";
        lastFromChild[child] = n;
        ASSERT_TRUE(store.advance(p));
    }
    // 2000 different texts mean that no record was lost. 2000 different indices with 1999 as the
    // highest mean that the numbering ran on across both processes without a gap.
    EXPECT_EQ(seen.size(), 2u * kPerProcess);
    EXPECT_EQ(indices.size(), 2u * kPerProcess);
    EXPECT_EQ(*indices.rbegin(), 2 * kPerProcess - 1);
}

// Truncated and randomly damaged store files: opening and walking them must neither
// crash nor allocate what the bytes merely claim.
TEST_F(ReportStoreFileTest, DamagedStoreNeverCrashesTheReader)
{
    QByteArray good;
    {
        ReportStoreFile store(storePath());
        ASSERT_TRUE(store.open());
        logRsp::userReport report;
        report.description = "something broke";
        report.pics = {{"a.jpg", "JPG", QByteArray(50, 'p')}};
        store.append(logRsp::UserReport, report, kStoreNow);
        logRsp::FatalLogInfo fatal;
        fatal.dumpData = QByteArray(80, 'd');
        store.append(logRsp::FatalLog, fatal, kStoreNow);
        logRsp::detailLogInfo detail;
        detail.fileName = "x.log";
        store.append(logRsp::DetailLog, detail, kStoreNow);
        good = fileBytes(storePath());
    }
    // A fixed seed makes a failing round repeatable.
    QRandomGenerator rng(12345);
    for (int round = 0; round < 600; ++round) {
        QByteArray bad = good;
        // A third of the rounds cut the file at a random length, which can be 0. The others
        // overwrite 1 to 8 bytes, and of these the even rounds get a valid version and end
        // position again.
        if (round % 3 == 0) {
            bad.truncate(rng.bounded(static_cast<int>(good.size())));
        } else {
            const int flips = 1 + rng.bounded(8);
            for (int i = 0; i < flips; ++i)
                bad[rng.bounded(static_cast<int>(bad.size()))] = static_cast<char>(rng.bounded(256));
            // Keep the header consistent in half the rounds so the walk reaches records.
            if (round % 2 == 0) {
                qToBigEndian<qint32>(4097, bad.data());
                qToBigEndian<qint32>(static_cast<qint32>(bad.size()), bad.data() + 16);
            }
        }
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();

        ReportStoreFile store(storePath());
        // Damage must not make open fail: a header that does not fit leads to a reset, not to an
        // error.
        ASSERT_TRUE(store.open());
        ReportStoreFile::Pending p;
        // Limited to 10 steps because the result of advance is ignored: if it refuses, next could
        // hand out the same segment again.
        for (int step = 0; step < 10 && store.next(kStoreNow, p) == ReportStoreFile::NextStatus::Segment;
             ++step) {
            // A damaged length must not yield a record larger than the undamaged file.
            ASSERT_LE(p.record.size(), good.size());
            QDataStream in(p.record);
            reportstream::pinVersion(in);
            switch (p.segment.type) {
            case logRsp::ErrLog:
                logRsp::errLogInfo().read(in);
                break;
            case logRsp::DetailLog:
                logRsp::detailLogInfo().read(in);
                break;
            case logRsp::UserReport:
                logRsp::userReport().read(in);
                break;
            default:
                logRsp::FatalLogInfo().read(in);
                break;
            }
            store.advance(p);
        }
    }
}

TEST(ReportRecordTest, HugeCountsFailWithoutAllocating)
{
    // A user report whose picture count and string length claim gigabytes.
    QByteArray raw;
    {
        QDataStream out(&raw, QIODevice::WriteOnly);
        reportstream::pinVersion(out);
        // Follows the order in which userReport is read: version, two numbers, five texts, then
        // the pictures.
        out << QString("v") << qint32(1) << qint32(2);
        for (int i = 0; i < 5; ++i)
            out << QString("t");
        // Claims 4294967280 pictures and then a name of 2147483632 bytes, with the data ending
        // right there. The read has to stop at the missing bytes; reserving memory by the count
        // would ask for gigabytes.
        out << quint32(0xFFFFFFF0u); // pictures
        out << quint32(0x7FFFFFF0u); // name length
    }
    QDataStream in(raw);
    reportstream::pinVersion(in);
    logRsp::userReport report;
    report.read(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(report.pics.isEmpty());
}

} // namespace
