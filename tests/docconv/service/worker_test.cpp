// The conversion worker on its own thread: job names, working copies and the pages a
// failed route leaves (none).
#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/support/ConversionEnv.h"
#include "docconv/support/DocconvFixtures.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const ConversionEnv& g_workerEnv = ConversionEnv::instance();

class WorkerTest : public ::testing::Test {
  protected:
    WorkerTest()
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
    ~WorkerTest() override
    {
        worker.quit();
        worker.wait();
    }

    int run(const QString& path)
    {
        const int before = ends;
        PagemillItem item;
        item.filePath = path;
        worker.startItem(item);
        EXPECT_TRUE(waitUntil([&] { return ends > before; }, 60000));
        return lastCode;
    }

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

TEST_F(WorkerTest, JobNamesCountRequestsInHexadecimal)
{
    const QString path = pdf("names.pdf", 1);
    QStringList names;
    for (int i = 0; i < 17; ++i) {
        ASSERT_EQ(run(path), 0);
        ASSERT_EQ(lastRslt.pageFiles.size(), 1);
        names << QFileInfo(lastRslt.pageFiles.first()).fileName();
        QFile::remove(lastRslt.pageFiles.first());
    }
    const QRegularExpression pattern("^\\{([0-9a-f]+)-([0-9a-f]+)\\}_1\\.jpg$");
    QString thread;
    bool ok = false;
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
    // Working copies are gone once each request has ended.
    EXPECT_TRUE(ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty());
}

TEST_F(WorkerTest, FailedRouteDeletesThePagesItWrote)
{
    const QString path = pdf("rollback.pdf", 3);
    ASSERT_EQ(run(path), 0);
    const QString firstPage = lastRslt.pageFiles.first();
    for (const QString& page : lastRslt.pageFiles)
        QFile::remove(page);
    // The next job's second page cannot be written: a folder stands in its place.
    const QRegularExpressionMatch match =
        QRegularExpression("\\{([0-9a-f]+)-([0-9a-f]+)\\}").match(firstPage);
    ASSERT_TRUE(match.hasMatch());
    const QString nextJob =
        QString("{%1-%2}").arg(match.captured(1)).arg(match.captured(2).toUInt(nullptr, 16) + 1, 0, 16);
    const QString blocker = ConversionEnv::printFolder() + nextJob + "_2.jpg";
    ASSERT_TRUE(QDir().mkpath(blocker));
    progress.clear();
    EXPECT_EQ(run(path), PagemillRslt::ERR_CONVERT);
    EXPECT_EQ(progress, QStringList{"Converting document ... (Converted:1/3)"});
    QDir().rmdir(blocker);
    EXPECT_TRUE(waitUntil([] { return ConversionEnv::filesIn(ConversionEnv::printFolder()).isEmpty(); }));
}

TEST_F(WorkerTest, SweepForgetsFilesThatAreAlreadyGone)
{
    // The working copy of a missing source never comes to exist.
    EXPECT_EQ(run(ConversionEnv::inputFolder() + "missing.txt"), PagemillRslt::ERR_PREPARE);
    EXPECT_EQ(worker.pendingTmpFileCount(), 0);
    ASSERT_EQ(run(pdf("swept.pdf", 1)), 0);
    QFile::remove(lastRslt.pageFiles.first());
    EXPECT_EQ(worker.pendingTmpFileCount(), 0);
}

} // namespace
