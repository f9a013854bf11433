// PDF pages into pictures: the resolution chosen by the first page, the per-page pixel
// limit and the failure texts.
#include "docconv/pages/MetafilePicture.h"
#include "docconv/pdf/CPdfCtrl.h"
#include "docconv/support/DocconvFixtures.h"

#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PdfCtrlTest : public ::testing::Test {
  protected:
    QString pdf(const std::vector<QSizeF>& pages)
    {
        const QString path = dir.filePath(QString("doc%1.pdf").arg(counter++));
        EXPECT_TRUE(fixtures::writePdf(path, pages));
        return path;
    }
    QSize rendered(CPdfCtrl& ctrl, int page)
    {
        QSize size;
        const QString out = dir.filePath(QString("page%1.jpg").arg(counter++));
        EXPECT_TRUE(ctrl.renderPage(page, out, &size)) << ctrl.lastError().toStdString();
        EXPECT_EQ(QImageReader(out).size(), size);
        return size;
    }
    QTemporaryDir dir;
    int counter = 0;
};

TEST(PdfResolution, ChosenFromTheFirstPage)
{
    struct Case {
        double w;
        double h;
        double dpi;
    };
    const Case cases[] = {
        {595.28, 841.89, 120},           {841.89, 1190.55, 120},
        {1190.55, 841.89, 120},          {1000, 1500, 120 * 595.28 / 1000},
        {842, 1191, 120 * 595.28 / 842}, {100, 5000, 120},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CPdfCtrl::resolutionForFirstPage(c.w, c.h), c.dpi, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(CPdfCtrl::resolutionForFirstPage(1000, 1500), 71.43, 0.01);
}

TEST_F(PdfCtrlTest, PageSizesFollowTheFirstPagesResolution)
{
    struct Case {
        std::vector<QSizeF> pages;
        int page;
        QSize size;
    };
    const Case cases[] = {
        {{QSizeF(595.28, 841.89)}, 1, QSize(992, 1403)},
        // The writer stores A3 as 842 x 1191 points: just above the limit, so the
        // shorter side comes out as wide as A4's.
        {{QSizeF(841.89, 1190.55)}, 1, QSize(992, 1403)},
        {{QSizeF(700, 800)}, 1, QSize(1167, 1333)},
        {{QSizeF(1000, 1500)}, 1, QSize(992, 1488)},
        // A small first page keeps 120 dpi for a larger second page.
        {{QSizeF(72, 72), QSizeF(1000, 1500)}, 2, QSize(1667, 2500)},
        // A large first page shrinks a small second page too.
        {{QSizeF(1000, 1500), QSizeF(72, 72)}, 2, QSize(71, 71)},
    };
    for (const Case& c : cases) {
        CPdfCtrl ctrl;
        ASSERT_TRUE(ctrl.open(pdf(c.pages)));
        const QSize size = rendered(ctrl, c.page);
        EXPECT_NEAR(size.width(), c.size.width(), 1) << c.pages.back().width();
        EXPECT_NEAR(size.height(), c.size.height(), 1) << c.pages.back().width();
    }
}

TEST_F(PdfCtrlTest, AVeryLargeLaterPageIsHeldToThePixelLimit)
{
    CPdfCtrl ctrl;
    ASSERT_TRUE(ctrl.open(pdf({QSizeF(72, 72), QSizeF(14000, 7000)})));
    const QSize size = rendered(ctrl, 2); // 23334 x 11667 at 120 dpi
    EXPECT_LE(size.width(), kMaxPageSidePx);
    EXPECT_NEAR(double(size.width()) / size.height(), 2.0, 0.01);
}

TEST_F(PdfCtrlTest, FailureTexts)
{
    CPdfCtrl ctrl;
    EXPECT_EQ(ctrl.pageCount(), 0);
    EXPECT_FALSE(ctrl.renderPage(1, dir.filePath("x.jpg"), nullptr));
    EXPECT_EQ(ctrl.lastError(), "The file is not opened!");
    EXPECT_FALSE(ctrl.open(dir.filePath("missing.pdf")));
    EXPECT_EQ(ctrl.lastError(), "Open file failed!");
    EXPECT_EQ(ctrl.pageCount(), 0);

    ASSERT_TRUE(ctrl.open(pdf({QSizeF(72, 72), QSizeF(72, 72)})));
    EXPECT_EQ(ctrl.pageCount(), 2);
    EXPECT_FALSE(ctrl.renderPage(0, dir.filePath("x.jpg"), nullptr));
    EXPECT_EQ(ctrl.lastError(), "Err pageid:0");
    EXPECT_FALSE(ctrl.renderPage(3, dir.filePath("x.jpg"), nullptr));
    EXPECT_EQ(ctrl.lastError(), "Err pageid:3");
    EXPECT_FALSE(ctrl.renderPage(1, dir.filePath("no/folder/x.jpg"), nullptr));
    EXPECT_EQ(ctrl.lastError(), "Convert pdf page 1 fails!");
    // The renderer stays open after a failed page.
    EXPECT_TRUE(ctrl.renderPage(2, dir.filePath("ok.jpg"), nullptr));

    // A second open replaces the first document.
    ASSERT_TRUE(ctrl.open(pdf({QSizeF(72, 72)})));
    EXPECT_EQ(ctrl.pageCount(), 1);
    ctrl.close();
    EXPECT_EQ(ctrl.pageCount(), 0);
}

TEST_F(PdfCtrlTest, PasswordLockedFilesDoNotOpen)
{
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    const QString plain = pdf({QSizeF(72, 72)});
    const QString locked = dir.filePath("locked.pdf");
    ASSERT_EQ(QProcess::execute(qpdf, {"--encrypt", "user", "owner", "256", "--", plain, locked}), 0);
    CPdfCtrl ctrl;
    EXPECT_FALSE(ctrl.open(locked));
    EXPECT_EQ(ctrl.lastError(), "Open file failed!");
    // An owner password alone (no user password) does not stop reading.
    const QString ownerOnly = dir.filePath("owner-only.pdf");
    ASSERT_EQ(QProcess::execute(qpdf, {"--encrypt", "", "owner", "256", "--", plain, ownerOnly}), 0);
    EXPECT_TRUE(ctrl.open(ownerOnly));
}

} // namespace
