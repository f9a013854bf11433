// The conversion worker on its own thread: job names, working copies, the pages a
// failed route leaves (none), the print folder's privacy and what ended programs left
// in it.
#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/support/ConversionEnv.h"
#include "docconv/support/DocconvFixtures.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs real conversions on a worker thread and checks the codes, page files and folder state they
// leave. A WorkerRun starts the thread, hands it one request at a time and blocks until a success
// or failure signal arrives. The tests share one print folder, so each deletes the pages it
// received; a later check for an empty folder would fail otherwise. This reference is set during
// static initialisation, which registers the environment with the test framework before any test
// runs.
const ConversionEnv& g_workerEnv = ConversionEnv::instance();

// A worker started for one test, with its outcomes recorded.
struct WorkerRun {
    // The receiver object is the context of the three connections and lives in the test's thread.
    // Signals emitted on the worker thread are therefore queued to that thread, and the recorded
    // fields are touched there alone, without a lock.
    WorkerRun()
    {
        QObject::connect(&worker, &CovDoc2EmfThread::s_covSuccess, &receiver,
                         [this](const QString& path, const CovDoc2EmfThread::CovRslt& rslt) {
                             ++ends;
                             lastCode = 0;
                             lastRslt = rslt;
                             lastPath = path;
                         });
        QObject::connect(&worker, &CovDoc2EmfThread::s_covFails, &receiver,
                         [this](const QString& path, PagemillRslt::COVER_ERR_DEF err) {
                             ++ends;
                             lastCode = err;
                             lastPath = path;
                         });
        QObject::connect(&worker, &CovDoc2EmfThread::s_covProgress, &receiver,
                         [this](const QString&, const QString& info) { progress << info; });
        worker.start();
    }
    // The thread must have finished before the members go, because destroying a QThread that still
    // runs aborts the program.
    ~WorkerRun()
    {
        worker.quit();
        worker.wait();
    }

    // Returns 0 for success or the error code of the failure. After a timeout the expectation
    // fails and the code of the previous request is returned, or -1 if there was none.
    int run(const QString& path)
    {
        // Taken before the request is handed over, so that the wait looks for an end newer than
        // this one and not for an earlier request's.
        const int before = ends;
        PagemillItem item;
        item.filePath = path;
        worker.startItem(item);
        EXPECT_TRUE(waitUntil([&] { return ends > before; }, 60000));
        return lastCode;
    }

    // Pages are 72 by 72 points, one inch square, which keeps conversions small.
    QString pdf(const QString& name, int pages)
    {
        const QString path = ConversionEnv::inputFolder() + name;
        EXPECT_TRUE(fixtures::writePdf(path, std::vector<QSizeF>(size_t(pages), QSizeF(72, 72))));
        return path;
    }

    QObject receiver;
    CovDoc2EmfThread worker;
    int ends = 0;
    int lastCode = -1;
    QString lastPath;
    CovDoc2EmfThread::CovRslt lastRslt;
    QStringList progress;
};

// Being a WorkerRun itself, the fixture gives each test a new worker thread and empty records.
class WorkerTest : public ::testing::Test, public WorkerRun {};

TEST_F(WorkerTest, JobNamesCountRequestsInHexadecimal)
{
    const QString path = pdf("names.pdf", 1);
    QStringList names;
    // Seventeen numbers in a row pass through every last hexadecimal digit and carry at least
    // once, so a decimal count could not match. Starting at 1, the names would run from 1 through
    // a and f to 10 and 11.
    for (int i = 0; i < 17; ++i) {
        ASSERT_EQ(run(path), 0);
        ASSERT_EQ(lastRslt.pageFiles.size(), 1);
        names << QFileInfo(lastRslt.pageFiles.first()).fileName();
        QFile::remove(lastRslt.pageFiles.first());
    }
    const QRegularExpression pattern("^\\{([0-9a-f]+)-([0-9a-f]+)\\}_1\\.jpg$");
    QString thread;
    bool ok = false;
    // The start is read from the first name and not assumed, since only the steps between names
    // matter here.
    const uint first = pattern.match(names.first()).captured(2).toUInt(&ok, 16);
    ASSERT_TRUE(ok);
    for (int i = 0; i < names.size(); ++i) {
        const QRegularExpressionMatch match = pattern.match(names[i]);
        ASSERT_TRUE(match.hasMatch()) << names[i].toStdString();
        if (i == 0)
            thread = match.captured(1);
        EXPECT_EQ(match.captured(1), thread);
        EXPECT_EQ(match.captured(2), QString::number(first + uint(i), 16));
    }
    EXPECT_EQ(lastRslt.docKind, DocPdf);
    EXPECT_EQ(lastRslt.pageFormat, CovDoc2EmfThread::PagePicture);
    EXPECT_EQ(lastPath, path);
    // Working copies go once each request has ended (the worker removes the last one just
    // after it told its result).
    EXPECT_TRUE(waitUntil([] { return ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty(); }))
        << ConversionEnv::filesIn(ConversionEnv::printFolder()).join(" ").toStdString();
}

TEST_F(WorkerTest, FailedRouteDeletesThePagesItWrote)
{
    // The first run succeeds and reveals the thread part and number of the job names, from which
    // the next name can be predicted.
    const QString path = pdf("rollback.pdf", 3);
    ASSERT_EQ(run(path), 0);
    const QString firstPage = lastRslt.pageFiles.first();
    for (const QString& page : lastRslt.pageFiles)
        QFile::remove(page);
    // The next job's second page cannot be written: a folder stands in its place.
    const QRegularExpressionMatch match =
        QRegularExpression("\\{([0-9a-f]+)-([0-9a-f]+)\\}").match(firstPage);
    ASSERT_TRUE(match.hasMatch());
    // The number is parsed and printed in base 16: after {1a-f} comes {1a-10}, and the folder is
    // then named {1a-10}_2.jpg.
    const QString nextJob =
        QString("{%1-%2}").arg(match.captured(1)).arg(match.captured(2).toUInt(nullptr, 16) + 1, 0, 16);
    const QString blocker = ConversionEnv::printFolder() + nextJob + "_2.jpg";
    ASSERT_TRUE(QDir().mkpath(blocker));
    progress.clear();
    EXPECT_EQ(run(path), PagemillRslt::ERR_CONVERT);
    // Exactly one progress line shows that page 1 was written before page 2 failed, so there was a
    // page to take back.
    EXPECT_EQ(progress, QStringList{"Converting document ... (Converted:1/3)"});
    // The listing below counts folders too, so the blocker has to go before the print folder can
    // be seen as empty.
    QDir().rmdir(blocker);
    EXPECT_TRUE(waitUntil([] { return ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty(); }));
}

TEST_F(WorkerTest, SweepForgetsFilesThatAreAlreadyGone)
{
    // The working copy of a missing source never comes to exist.
    EXPECT_EQ(run(ConversionEnv::inputFolder() + "missing.txt"), PagemillRslt::ERR_PREPARE);
    EXPECT_EQ(worker.pendingTmpFileCount(), 0);
    ASSERT_EQ(run(pdf("swept.pdf", 1)), 0);
    // Deleted behind the worker's back: the count must still come down to 0.
    QFile::remove(lastRslt.pageFiles.first());
    EXPECT_EQ(worker.pendingTmpFileCount(), 0);
}

// Gives the permission bits without the file type. A failed stat gives 0, which equals neither of
// the modes expected below.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("left") == 4;
}

// What conversions of ended programs left, and files that are not theirs.
const char* const kLeftovers[] = {"{1f2e-3}.pptx", "{1f2e-3}_0.pdf", "{1f2e-3}_1.jpg",
                                  ".~lock.{1f2e-3}.pptx#", "lu12345abcd.tmp"};
// The first resembles a page file but lacks the braces of a job name, so the removal must not go
// by the page number ending alone.
const char* const kNotLeftovers[] = {"7_1.png", "notes.txt"};

// Runs in two phases over the same leftovers: with a lock held by someone else they must stay, and
// once it is released a new worker must remove them.
TEST(PrintFolderOfWorker, LeftoversOfEndedProgramsGoAndEverythingIsPrivate)
{
    const QString folder = ConversionEnv::printFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : kLeftovers)
        ASSERT_TRUE(touch(folder + name)) << name;
    for (const char* name : kNotLeftovers)
        ASSERT_TRUE(touch(folder + name)) << name;
    // A folder with a folder inside, which can only be removed recursively.
    ASSERT_TRUE(QDir().mkpath(folder + "lu999xyz.tmp/inner"));
    // Folders made by another program with the usual umask.
    for (const QString& level : {folder, folder + "..", folder + "../.."})
        ASSERT_EQ(chmod(QFile::encodeName(level).constData(), 0755), 0);

    {
        // Another program converts meanwhile: its files are not touched.
        const int other = ::open(QFile::encodeName(folder + ".pagemill.lock").constData(),
                                 O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        // A flock belongs to the open file and not to the process, so this descriptor can play
        // another program although it lives in this one.
        ASSERT_EQ(flock(other, LOCK_SH), 0);
        WorkerRun busy;
        ASSERT_EQ(busy.run(busy.pdf("busy.pdf", 1)), 0);
        for (const char* name : kLeftovers)
            EXPECT_TRUE(QFile::exists(folder + name)) << name;
        for (const QString& page : busy.lastRslt.pageFiles)
            QFile::remove(page);
        ::close(other);
    }

    // By now the lock is closed and the busy worker has ended, so this worker is the only one left
    // using the folder.
    WorkerRun alone;
    ASSERT_EQ(alone.run(alone.pdf("private.pdf", 2)), 0);
    for (const char* name : kLeftovers)
        EXPECT_FALSE(QFile::exists(folder + name)) << name;
    EXPECT_FALSE(QFileInfo::exists(folder + "lu999xyz.tmp"));
    for (const char* name : kNotLeftovers)
        EXPECT_TRUE(QFile::exists(folder + name)) << name;
    // The print folder and the two levels above it were set to 0755 earlier, so 0700 here proves
    // that existing folders are tightened and not just new ones.
    for (const QString& level : {folder, folder + "..", folder + "../.."})
        EXPECT_EQ(modeOf(level), mode_t(0700)) << level.toStdString();
    ASSERT_EQ(alone.lastRslt.pageFiles.size(), 2);
    for (const QString& page : alone.lastRslt.pageFiles) {
        EXPECT_EQ(modeOf(page), mode_t(0600)) << page.toStdString();
        QFile::remove(page);
    }
    for (const char* name : kNotLeftovers)
        QFile::remove(folder + name);
}

TEST(PrintFolderOfWorker, FolderThatCannotBeMadeEndsWithCode11)
{
    // Cleaning turns a path ending in Tmp/Prt/.. into one ending in Tmp, a plain name that can be
    // renamed and replaced by a file.
    const QString tmp = QDir::cleanPath(ConversionEnv::printFolder() + "..");
    const QString aside = tmp + ".aside";
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_TRUE(QDir().rename(tmp, aside));
    ASSERT_TRUE(touch(tmp)); // a file where the folder belongs
    WorkerRun worker;
    EXPECT_EQ(worker.run(worker.pdf("nofolder.pdf", 1)), PagemillRslt::ERR_PRINT_FOLDER);
    QFile::remove(tmp);
    ASSERT_TRUE(QDir().rename(aside, tmp));
    // The same worker is asked again once the folder is back: the failure must not stick to it.
    EXPECT_EQ(worker.run(worker.pdf("nofolder.pdf", 1)), 0);
    for (const QString& page : worker.lastRslt.pageFiles)
        QFile::remove(page);
}

} // namespace
