// The worker's copies and restores: which sources are compressed, that a stream is kept
// only when smaller, exact inflation, that a failed restore leaves nothing behind, and
// that an upload takes only the copy of the job it asked for last.
#include "meeting/files/ComThread.h"
#include "meeting/files/Md5Stream.h"
#include "meeting/files/ShareFile.h"

#include "FileEngineHarness.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WaitUntil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <zlib.h>

#include <cstring>
#include <utility>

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

// A plain copy is made by the kernel and hashed on the pages it wrote: the bytes and the
// digest handed on are the source's, for a copy of one byte, of exactly one piece and of
// several pieces and a rest, over a longer copy left from before.
TEST_F(WorkerTest, PlainCopyHasTheSourcesBytesAndDigest)
{
    const qint64 piece = 4LL * ComThread::kPieceBytes;
    for (const qint64 size : {qint64(1), piece, 2 * piece + 12345}) {
        SCOPED_TRACE(size);
        QByteArray noise(static_cast<int>(size), '\0');
        QRandomGenerator gen(static_cast<quint32>(size));
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>(gen.generate());
        const QString src = write("noise.bin", noise);
        const QString dst = write("noise.bin.cld", QByteArray(static_cast<int>(size) + 4096, 'x'));
        QString md5;
        ASSERT_TRUE(ComThread::makeTransferCopy(src, dst, nullptr, &md5));
        EXPECT_TRUE(read(dst) == noise);
        EXPECT_EQ(md5, QString::fromLatin1(QCryptographicHash::hash(noise, QCryptographicHash::Md5).toHex()));
    }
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
    // A copy given up is deleted on the worker in order with its jobs: the same job
    // posted after the removal makes its copy again and keeps it.
    worker.removeLater(copy);
    worker.startCompress({id, m_dir.file("job.txt")});
    ASSERT_TRUE(waitUntil([&] { return done.count() == 2; }));
    EXPECT_EQ(done[1][1].toString(), copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
    worker.removeLater(copy);
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(copy); }));
    // Once the worker has stopped, at once.
    worker.stop();
    const QString late = write("late.cld", "bytes");
    worker.removeLater(late);
    EXPECT_FALSE(QFileInfo::exists(late));
}

// An upload given up while the worker makes its copy and sent again under the same id:
// the new upload is ready only from its own job's result, with a whole copy that no
// job rewrites afterwards; the job given up leaves no copy behind and fails nothing.
TEST_F(WorkerTest, UploadSentAgainTakesOnlyItsOwnCopyJob)
{
    // Large enough that its job still runs when the small one's result arrives.
    const QByteArray sent = randomBytes(6 * 1024 * 1024);
    const QString source = write("sent.bin", sent);
    const QString expectedMd5 =
        QString::fromLatin1(QCryptographicHash::hash(sent, QCryptographicHash::Md5).toHex());
    const struct {
        const char* name;
        QString givenUp; // the source of the upload given up
    } cases[] = {
        {"the same source again", source},
        {"another source first", write("small.bin", randomBytes(20000))},
        {"the first copy fails", m_dir.file("missing.bin")},
    };
    const auto copies = [&] { return QDir(m_dir.file("Tmp/Share")).entryList(QDir::Files); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_dir.file("Tmp/Share")).removeRecursively();
        TransferRecorder rec;
        ShareFile engine{FilePeers{}};
        const TransFileID id(5, "up.bin", 0, 0);
        engine.sendFile(&rec, id, c.givenUp, 0);
        engine.cancelFile(&rec, id);
        engine.sendFile(&rec, id, source, 0);
        const UpTask* task = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            task = engine.upQueue(0).value(0);
            return !task || task->ready;
        }));
        ASSERT_NE(task, nullptr);
        // Ready means the copy is made: whole and hashed.
        EXPECT_EQ(task->md5, expectedMd5.toStdString());
        EXPECT_EQ(task->fileSize, sent.size());
        EXPECT_EQ(ComThread::md5OfFile(task->srcFile).toStdString(), task->md5);
        const QString copy = task->srcFile;
        EXPECT_TRUE(waitUntil([&] { return copies() == QStringList{QFileInfo(copy).fileName()}; }))
            << copies().join(' ').toStdString();
        EXPECT_TRUE(read(copy) == sent);
        EXPECT_EQ(engine.upQueue(0).value(0), task);
        EXPECT_TRUE(rec.failures.empty());
    }
}

TEST_F(WorkerTest, DigestIsMd5AtEveryLengthAndSplit)
{
    const std::pair<const char*, const char*> known[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    Md5Stream md5;
    for (const auto& [text, digest] : known) {
        md5.add(nullptr, 0); // nothing, from nowhere
        md5.add(text, std::strlen(text));
        EXPECT_EQ(md5.hexDigest(), QLatin1String(digest)) << text; // and starts again
    }
    // Every length around the block and padding edges, given whole and in two pieces
    // split everywhere.
    const QByteArray bytes = randomBytes(200);
    for (int length = 0; length <= 200; ++length) {
        const QByteArray part = bytes.left(length);
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(part, QCryptographicHash::Md5).toHex());
        for (int split = 0; split <= length; ++split) {
            md5.add(part.constData(), static_cast<size_t>(split));
            md5.add(part.constData() + split, static_cast<size_t>(length - split));
            ASSERT_EQ(md5.hexDigest(), expected) << length << " split at " << split;
        }
    }
    // A large input in uneven pieces.
    const QByteArray large = randomBytes(3 * 1024 * 1024 + 13);
    for (qsizetype at = 0, step = 1; at < large.size(); at += step, step = step * 3 + 1)
        md5.add(large.constData() + at, static_cast<size_t>(std::min<qsizetype>(step, large.size() - at)));
    EXPECT_EQ(md5.hexDigest(),
              QString::fromLatin1(QCryptographicHash::hash(large, QCryptographicHash::Md5).toHex()));
}

TEST_F(WorkerTest, HashBesideTheCallerEqualsTheStreamsHash)
{
    const QByteArray bytes = randomBytes(3 * 1024 * 1024 + 17);
    Md5Stream whole;
    whole.add(bytes.constData(), static_cast<size_t>(bytes.size()));
    const QString expected = whole.hexDigest();
    for (const int pieceBytes : {1, 4096, 1024 * 1024, 2 * 1024 * 1024 + 5}) {
        SCOPED_TRACE(pieceBytes);
        Md5Behind behind;
        for (qsizetype at = 0; at < bytes.size(); at += pieceBytes) {
            // An empty piece is allowed and changes nothing.
            behind.add(bytes.constData() + at, 0);
            behind.add(bytes.constData() + at,
                       static_cast<size_t>(std::min<qsizetype>(pieceBytes, bytes.size() - at)));
        }
        EXPECT_EQ(behind.hexDigest(), expected);
    }
}

TEST_F(WorkerTest, BytesReadFromAFileHashAsTheBytesInMemory)
{
    // Slices cross the read buffer's size.
    const QByteArray bytes = randomBytes(3 * 256 * 1024 + 100);
    QFile file(write("pieces.bin", bytes));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Md5Stream whole;
    whole.add(bytes.constData(), static_cast<size_t>(bytes.size()));
    const QString expected = whole.hexDigest();
    Md5Stream direct;
    const qsizetype split = 256 * 1024 - 1;
    direct.add(bytes.constData(), static_cast<size_t>(split));
    ASSERT_TRUE(direct.addFromFile(file.handle(), split, bytes.size() - split));
    EXPECT_EQ(direct.hexDigest(), expected);
    // Asking beyond the file's end, or of no file, is a failure.
    EXPECT_FALSE(direct.addFromFile(file.handle(), 0, bytes.size() + 1));
    EXPECT_FALSE(direct.addFromFile(-1, 0, 10));
}

TEST_F(WorkerTest, DownloadHashedAheadIsCheckedFromWhereTheHashStopped)
{
    const QByteArray bytes = randomBytes(5 * 1024 * 1024 + 3);
    QByteArray changedTail = bytes;
    changedTail[changedTail.size() - 1] = static_cast<char>(changedTail[changedTail.size() - 1] ^ 0x5a);
    const auto md5Of = [](const QByteArray& b) {
        Md5Stream md5;
        md5.add(b.constData(), static_cast<size_t>(b.size()));
        return md5.hexDigest();
    };
    const struct {
        const char* name;
        quint64 postedSerial; // 0: nothing hashed ahead
        qint64 upTo;
        quint64 jobSerial;
        bool tailChanged; // the bytes past the hashed part change before the check
        bool digestOfFile;
        bool restored;
    } cases[] = {
        {"hashed ahead, rest read at the check", 7, 3 * 1024 * 1024, 7, false, true, true},
        {"hashed ahead, later bytes changed and counted", 8, 3 * 1024 * 1024, 8, true, true, true},
        {"hashed ahead, wrong digest", 9, 3 * 1024 * 1024, 9, false, false, false},
        {"hash of an earlier download of the file is not used", 10, 3 * 1024 * 1024, 11, false, true, true},
        {"hashed ahead past the end", 12, bytes.size() + 1, 12, false, true, true},
        {"nothing hashed ahead", 0, 0, 0, false, true, true},
    };
    ComThread worker;
    worker.start();
    QSignalSpy restored(&worker, &ComThread::s_uncompressSuccess);
    QSignalSpy failed(&worker, &ComThread::s_uncompressFailed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString td = write("ahead.td", bytes);
        const QString dst = m_dir.file("ahead.bin");
        QFile::remove(dst);
        if (c.jobSerial != c.postedSerial) {
            // The earlier download hashed other bytes under the same name.
            write("ahead.td", randomBytes(bytes.size()));
            worker.hashAhead({c.postedSerial, td, c.upTo});
            QMetaObject::invokeMethod(
                &worker, [] {}, Qt::BlockingQueuedConnection);
            write("ahead.td", bytes);
        } else if (c.postedSerial) {
            worker.hashAhead({c.postedSerial, td, c.upTo});
        }
        const QByteArray final = c.tailChanged ? changedTail : bytes;
        if (c.tailChanged) {
            // The hash ahead is done before the tail changes, as a download's later blocks
            // arrive after it: the worker has run every job posted before this call.
            QMetaObject::invokeMethod(
                &worker, [] {}, Qt::BlockingQueuedConnection);
            write("ahead.td", final);
        }
        ComThread::UncmpressData job;
        job.fileID = TransFileID(4, "ahead.bin", 0, 1);
        job.kind = 2;
        job.fileSize = job.origSize = final.size();
        job.md5 = c.digestOfFile ? md5Of(final) : md5Of(QByteArray("other"));
        job.srcFile = td;
        job.dstFile = dst;
        job.hashSerial = c.jobSerial;
        const qsizetype before = restored.count() + failed.count();
        const qsizetype restoredBefore = restored.count();
        worker.startUncompress(job);
        ASSERT_TRUE(waitUntil([&] { return restored.count() + failed.count() == before + 1; }));
        EXPECT_EQ(restored.count() - restoredBefore, c.restored ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(dst), c.restored);
        if (c.restored) {
            EXPECT_EQ(read(dst), final);
        }
    }
    worker.stop();
}

} // namespace
