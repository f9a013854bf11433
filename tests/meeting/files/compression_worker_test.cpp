// The worker's copies and restores: which sources are compressed, that a stream is kept
// only when smaller, exact inflation, and that a failed restore leaves nothing behind.
#include "meeting/files/ComThread.h"
#include "meeting/files/Md5Stream.h"

#include "tests/support/TempProgramDir.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

class WorkerTest : public ::testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.file(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray randomBytes(int size)
    {
        QByteArray b(size, '\0');
        for (int i = 0; i < size; ++i)
            b[i] = static_cast<char>(QRandomGenerator::global()->generate());
        return b;
    }
    static QByteArray zlibOf(const QByteArray& in)
    {
        uLongf size = compressBound(static_cast<uLong>(in.size()));
        QByteArray out(static_cast<int>(size), '\0');
        compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.constData()),
                 static_cast<uLong>(in.size()));
        out.resize(static_cast<int>(size));
        return out;
    }
    TempProgramDir m_dir;
};

TEST_F(WorkerTest, CopyIsCompressedOnlyWhenThatIsSmaller)
{
    const QByteArray text = QByteArray("meeting notes ").repeated(20000);
    const QByteArray noise = randomBytes(100000);
    const struct {
        const char* name;
        QByteArray bytes;
        bool compressed;
    } cases[] = {
        {"notes.txt", text, true},          {"Photo.ZIP", text, false},  // archives by their suffix, any case
        {"backup.tar.gz", text, true},      {"noise.bin", noise, false}, // a stream would be larger
        {"empty.txt", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString src = write(c.name, c.bytes);
        const QString dst = m_dir.file(QString(c.name) + ".cld");
        ASSERT_TRUE(ComThread::makeTransferCopy(src, dst));
        const QByteArray copy = read(dst);
        if (c.compressed) {
            EXPECT_LT(copy.size(), c.bytes.size());
            EXPECT_TRUE(ComThread::restoreTransferCopy(1, dst, m_dir.file("back"), c.bytes.size()));
            EXPECT_EQ(read(m_dir.file("back")), c.bytes);
        } else {
            EXPECT_EQ(copy, c.bytes);
        }
    }
    EXPECT_FALSE(ComThread::makeTransferCopy(m_dir.file("missing"), m_dir.file("missing.cld")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.file("missing.cld")));
}

TEST_F(WorkerTest, LargeSourcesAreProbed)
{
    // Compressible slices say compress; noise says copy.
    EXPECT_TRUE(
        ComThread::probeCompressible(write("zeros", QByteArray(ComThread::kProbeThresholdBytes, 'a'))));
    EXPECT_FALSE(ComThread::probeCompressible(write("noise", randomBytes(ComThread::kProbeThresholdBytes))));
    QByteArray mixed = randomBytes(ComThread::kProbeThresholdBytes);
    const QString path = write("mixed.bin", mixed);
    ASSERT_TRUE(ComThread::makeTransferCopy(path, m_dir.file("mixed.cld")));
    EXPECT_EQ(read(m_dir.file("mixed.cld")), mixed);
}

TEST_F(WorkerTest, RestoreInflatesExactlyTheReportedSize)
{
    const QByteArray plain = QByteArray("abcdefgh").repeated(10000);
    const QString stream = write("s.cld", zlibOf(plain));
    const QString dst = m_dir.file("out.txt");
    write("out.txt", "old");
    const struct {
        const char* name;
        int kind;
        qint64 origSize;
        bool ok;
    } cases[] = {
        {"larger than reported", 1, plain.size() - 1, false},
        {"smaller than reported", 1, plain.size() + 1, false},
        {"unknown kind", 3, plain.size(), false},
        {"exact", 1, plain.size(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComThread::restoreTransferCopy(c.kind, stream, dst, c.origSize), c.ok);
        EXPECT_EQ(read(dst), c.ok ? plain : QByteArray("old")); // a failure keeps the old file
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << "no temporary is left";
    }
    const QString moved = write("m.td", "new bytes");
    EXPECT_TRUE(ComThread::restoreTransferCopy(2, moved, dst, 9));
    EXPECT_EQ(read(dst), QByteArray("new bytes"));
    EXPECT_FALSE(QFileInfo::exists(moved));
}

TEST_F(WorkerTest, CheckComparesSizeAndDigestExactly)
{
    const QByteArray bytes("check me");
    const QString path = write("c.td", bytes);
    Md5Stream md5;
    md5.add(bytes.constData(), static_cast<size_t>(bytes.size()));
    const QString digest = md5.hexDigest();
    EXPECT_TRUE(ComThread::CmpFile(path, bytes.size(), digest));
    EXPECT_FALSE(ComThread::CmpFile(path, bytes.size(), digest.toUpper()));
    EXPECT_FALSE(ComThread::CmpFile(path, bytes.size() + 1, digest));
}

TEST_F(WorkerTest, JobsRunOnTheWorkerAndAnswerQueued)
{
    ComThread worker;
    worker.start();
    QSignalSpy done(&worker, &ComThread::s_compressSuccess);
    const QByteArray bytes = QByteArray("x").repeated(5000);
    const TransFileID id(3, "job.txt", 1, 0);
    worker.startCompress({id, write("job.txt", bytes)});
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    const QString copy = done[0][1].toString();
    EXPECT_TRUE(copy.startsWith(m_dir.file("Tmp/Share/job.txt.")));
    EXPECT_TRUE(copy.endsWith(".cld"));
    EXPECT_EQ(done[0][2].toString(), ComThread::md5OfFile(copy));
    worker.stop();
}

} // namespace
