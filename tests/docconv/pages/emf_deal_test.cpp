// Post-processing on its own thread: result files per page, formats, and the rollback
// when a page fails.
#include "docconv/pages/EmfDeal.h"
#include "docconv/pages/EmfDealRsltFile.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the post-processing thread on small source files and records its signals as text lines, so
// a test can compare the whole course of a job with a list. The signals reach the test's thread
// through a receiver object that lives there, so events and result are changed on that thread
// alone. A job starts with a signal carrying the page files and the output prefix, and ends with
// one finished or failed line.
class EmfDealTest : public ::testing::Test {
  protected:
    EmfDealTest()
    {
        QObject::connect(
            &deal, &EmfDeal::s_EmfEncodeProcess, &receiver,
            [this](const QString& id, const QString& info) { events << "progress " + id + " " + info; });
        QObject::connect(&deal, &EmfDeal::s_EmfEncodeFinished, &receiver,
                         [this](const QString& id, const CovDoc2EmfThread::CovRslt& rslt) {
                             events << "finished " + id;
                             result = rslt;
                         });
        QObject::connect(&deal, &EmfDeal::s_EmfEncodeFailed, &receiver,
                         [this](const QString& id, PagemillRslt::COVER_ERR_DEF err) {
                             events << QString("failed %1 %2").arg(id).arg(err);
                         });
        deal.start();
        // The slash belongs to the prefix, as result names are appended to it directly.
        out = dir.filePath("out") + "/";
        QDir().mkpath(out);
    }
    ~EmfDealTest() override
    {
        // The thread has to be ended and waited for before the members go, since destroying a
        // running QThread aborts the program.
        deal.quit();
        deal.wait();
    }

    QString source(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    }

    bool runJob(const CovDoc2EmfThread::CovRslt& files)
    {
        // The count is taken before the job starts, so the closing line of an earlier job is not
        // mistaken for this one's. Progress lines do not end the wait.
        const int before = events.size();
        emit deal.s_startEmfEncode("doc.pdf", files, out);
        return waitUntil([&] { return events.size() > before && !events.last().startsWith("progress"); });
    }

    QTemporaryDir dir;
    QString out;
    QObject receiver;
    EmfDeal deal;
    QStringList events;
    CovDoc2EmfThread::CovRslt result;
};

TEST_F(EmfDealTest, PagesAreStoredUnchangedWithTheirFormat)
{
    struct Case {
        int pageFormat;
        int stored;
    };
    // The number stored in the result file differs from the page format of the job, so each case
    // names both: 2 for pictures and 3 for animation pages.
    for (const Case& c : {Case{CovDoc2EmfThread::PagePicture, 2}, Case{CovDoc2EmfThread::PageAnim, 3}}) {
        CovDoc2EmfThread::CovRslt files;
        files.docKind = 5;
        files.pageFormat = c.pageFormat;
        files.pageSize = QSize(10, 20);
        files.pageFiles = QStringList{source("a", "first"), source("b", "second")};
        events.clear();
        ASSERT_TRUE(runJob(files));
        // Progress carries the index of the page, counted from 0, so two pages report 0/2 and 1/2
        // and never 2/2.
        EXPECT_EQ(events, QStringList({"progress doc.pdf Dealing the converted result...(dealed:0/2)",
                                       "progress doc.pdf Dealing the converted result...(dealed:1/2)",
                                       "finished doc.pdf"}));
        EXPECT_EQ(result.docKind, 5);
        EXPECT_EQ(result.pageSize, QSize(10, 20));
        ASSERT_EQ(result.pageFiles.size(), 2);
        QByteArray data;
        EXPECT_EQ(getPicDataFromFile(result.pageFiles[1], data), c.stored);
        EXPECT_EQ(data, QByteArray("second"));
        // The source files are used up: after a successful job just the result files remain.
        EXPECT_FALSE(QFile::exists(files.pageFiles[0]));
        EXPECT_FALSE(QFile::exists(files.pageFiles[1]));
    }
    // A job without pages is a success with no progress line and an empty list.
    CovDoc2EmfThread::CovRslt none;
    none.pageFormat = CovDoc2EmfThread::PagePicture;
    events.clear();
    ASSERT_TRUE(runJob(none));
    EXPECT_EQ(events, QStringList{"finished doc.pdf"});
    EXPECT_TRUE(result.pageFiles.isEmpty());
}

TEST_F(EmfDealTest, SecondOfThreePagesFailing)
{
    CovDoc2EmfThread::CovRslt files;
    files.pageFormat = CovDoc2EmfThread::PagePicture;
    // The first page is stored before the missing second one ends the job, so there is a result to
    // roll back.
    files.pageFiles = QStringList{source("p1", "one"), dir.filePath("p2-missing"), source("p3", "three")};
    ASSERT_TRUE(runJob(files));
    // The failing page gets no progress line, so 0/3 is followed by the failure at once.
    EXPECT_EQ(events, QStringList({"progress doc.pdf Dealing the converted result...(dealed:0/3)",
                                   "failed doc.pdf 9"}));
    // The sources go as well, including the third, whose turn never came.
    for (const QString& file : files.pageFiles)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

TEST_F(EmfDealTest, UnknownPageFormatsAreRefused)
{
    // Three different reasons to refuse: a page format that is not known, a source that does not
    // exist, and text where the default format expects a metafile. In each case no result file may
    // be left behind.
    EXPECT_FALSE(EmfDeal::encodeEmf(source("x", "x"), out + "r_0", 3));
    EXPECT_FALSE(EmfDeal::encodeEmf(dir.filePath("missing"), out + "r_0", 1));
    EXPECT_FALSE(EmfDeal::encodeEmf(source("y", "not a metafile at all, just text"), out + "r_0"));
    EXPECT_FALSE(QFile::exists(out + "r_0"));
}

} // namespace
