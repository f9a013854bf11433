// The page display manager over result files: static and animated pages, positions,
// flags and rendering of other pages.
#include "docconv/pages/DocDisplay_Imp.h"
#include "docconv/pages/EmfDealRsltFile.h"
#include "docconv/support/DocconvFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives a display manager through real result files written into a temporary folder, and checks
// what it paints and which position it reports. The fixture replaces the clock by a number, so an
// animation advances in time just as far as a test sets it. A test calls init with the page mode
// and count, then assigns page files, then moves or paints. Positions consist of page, step and
// time in the step, where -1 for step and time stands for the end of the page.
const QColor kBackground(238, 244, 246);

// Lets unique_ptr give the manager up through its release() instead of deleting it directly.
struct Releaser {
    void operator()(DocDisplayMgr* manager) const { manager->release(); }
};

class DisplayMgrTest : public ::testing::Test {
  protected:
    // The clock is read through the fixture at each call, so a later change of clockMs takes
    // effect without telling the manager.
    DisplayMgrTest() : manager(new DocDisplay_Imp([this] { return clockMs; })) {}

    QString resultFile(const QByteArray& data, int format)
    {
        // The counter gives each file a new name, so pages of one test never overwrite each other.
        const QString path = dir.filePath(QString("{page}_%1").arg(counter++));
        EXPECT_TRUE(WrtEmfDealRsltFile(path, data, format));
        return path;
    }

    QString picturePage(const QColor& color)
    {
        return resultFile(fixtures::pictureBytes(fixtures::filledImage(QSize(100, 50), color), "PNG"),
                          EmfDealRsltFile::FormatPicture);
    }

    // An animation page with `clicks` click steps of one 1-second entrance each.
    QString animPage(quint16 index, int clicks)
    {
        fixtures::PtaBuilder builder(200, 100, index);
        builder.page->background =
            fixtures::pictureBytes(fixtures::filledImage(QSize(20, 10), Qt::blue), "PNG");
        for (int i = 0; i < clicks; ++i) {
            // Shapes are 30 wide and start 40 apart: the first covers x 10 to 40, the second 50 to
            // 80. Pixels (20, 20) and (60, 20) therefore tell whether step 1 and step 2 have been
            // shown, red for a shape and blue for the background.
            builder.shape(quint16(i), QRectF(10 + 40 * i, 10, 30, 30),
                          fixtures::pictureBytes(fixtures::filledImage(QSize(3, 3), Qt::red), "PNG"));
            builder.effect(quint16(i), 1, 1.0f);
        }
        return resultFile(builder.bytes(), EmfDealRsltFile::FormatAnimPage);
    }

    QImage painted(const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        // Black is neither a page colour nor the background, so an area the manager leaves
        // unpainted is noticed.
        image.fill(Qt::black);
        QPainter painter(&image);
        manager->paint(&painter);
        return image;
    }

    DisplayPos pos()
    {
        DisplayPos out;
        manager->getPos(out);
        return out;
    }

    qint64 clockMs = 5000;
    QTemporaryDir dir;
    int counter = 0;
    // Declared last and so destroyed first, while the clock it reads and the folder with its files
    // still exist.
    std::unique_ptr<DocDisplay_Imp, Releaser> manager;
};

bool samePos(const DisplayPos& a, const DisplayPos& b)
{
    return a.page == b.page && a.step == b.step && a.timeMs == b.timeMs;
}

TEST_F(DisplayMgrTest, PageFilesAfterInitOnly)
{
    EXPECT_FALSE(manager->setPageFile(0, "x"));
    manager->init(DocDisplayMgr::StaticPages, 3, kBackground);
    EXPECT_TRUE(manager->setPageFile(0, "a"));
    EXPECT_TRUE(manager->setPageFile(2, "c"));
    // With three pages the valid indexes are 0 to 2.
    EXPECT_FALSE(manager->setPageFile(3, "d"));
    EXPECT_TRUE(manager->hasPageFile(2));
    EXPECT_FALSE(manager->hasPageFile(1));
    manager->init(DocDisplayMgr::StaticPages, 2, kBackground); // keeps the paths that still exist
    EXPECT_TRUE(manager->hasPageFile(0));
    EXPECT_EQ(manager->pageCount(), 2);
}

TEST_F(DisplayMgrTest, StaticPagesPaintTheirPictureOrTheBackground)
{
    manager->init(DocDisplayMgr::StaticPages, 3, kBackground);
    manager->setPageFile(0, picturePage(Qt::red));
    // Page 2 has a file that is no picture and page 1 has no file; both have to end in the plain
    // background instead of a failure.
    manager->setPageFile(2, resultFile("not a picture", EmfDealRsltFile::FormatPicture));
    manager->setViewSize(QSize(60, 40));
    EXPECT_EQ(painted(QSize(60, 40)).pixelColor(30, 20), QColor(Qt::red));
    for (int page : {1, 2}) {
        ASSERT_TRUE(manager->gotoPage(page));
        EXPECT_EQ(painted(QSize(60, 40)).pixelColor(30, 20), kBackground) << page;
    }
    EXPECT_EQ(manager->posFlags(), DocDisplayMgr::LastPage);
}

TEST_F(DisplayMgrTest, FlagsAndMovesOfStaticPages)
{
    manager->init(DocDisplayMgr::StaticPages, 1, kBackground);
    EXPECT_EQ(manager->posFlags(), 9);
    EXPECT_FALSE(manager->next());
    EXPECT_FALSE(manager->previous());
    EXPECT_TRUE(samePos(pos(), DisplayPos{0, 0, 0}));

    manager->init(DocDisplayMgr::StaticPages, 3, kBackground);
    EXPECT_TRUE(manager->next());
    EXPECT_EQ(manager->currentPage(), 1);
    // The middle page of three is neither first nor last, so no flag is set.
    EXPECT_EQ(manager->posFlags(), 0);
    // Positions from other participants: a negative or too large page is refused.
    for (int page : {-1, 3, INT_MIN}) {
        EXPECT_FALSE(manager->gotoPos(DisplayPos{page, 0, 0})) << page;
        EXPECT_EQ(manager->currentPage(), 1);
    }
}

TEST_F(DisplayMgrTest, AnimatedPagesStepAndCrossPages)
{
    manager->init(DocDisplayMgr::AnimPages, 3, kBackground);
    manager->setPageFile(0, animPage(0, 1));
    manager->setPageFile(1, animPage(1, 2));
    manager->setPageFile(2, animPage(2, 1));
    manager->setViewSize(QSize(200, 100));
    ASSERT_TRUE(manager->gotoPos(DisplayPos{0, 0, 0}));
    EXPECT_EQ(manager->posFlags(), DocDisplayMgr::FirstPage | DocDisplayMgr::AnimAtStart);
    EXPECT_FALSE(manager->previous());

    EXPECT_TRUE(manager->next());                     // into the click step, playing
    EXPECT_TRUE(samePos(pos(), DisplayPos{0, 1, 1})); // play() starts at 1 ms
    EXPECT_TRUE(manager->player().isPlaying());
    EXPECT_TRUE(manager->next()); // shows it finished
    // The clock has not moved: the second next() jumps from 1 ms to the end of the one-second step
    // instead of waiting for it.
    EXPECT_TRUE(samePos(pos(), DisplayPos{0, 1, 1000}));
    EXPECT_TRUE(manager->posFlags() & DocDisplayMgr::AnimAtEnd);
    EXPECT_EQ(painted(QSize(200, 100)).pixelColor(20, 20), QColor(Qt::red));

    EXPECT_TRUE(manager->next()); // next page, from its start
    EXPECT_TRUE(samePos(pos(), DisplayPos{1, 0, 1}));
    EXPECT_EQ(manager->player().page(), 1);
    // At step 0 the shape has not entered yet, so its place shows the blue background.
    EXPECT_EQ(painted(QSize(200, 100)).pixelColor(20, 20), QColor(Qt::blue));

    ASSERT_TRUE(manager->gotoPos(DisplayPos{2, 0, 0}));
    EXPECT_TRUE(manager->previous()); // page 2 at step 0: back to page 1 after its last step
    // The manager reports the position as it was requested, with -1 for the end, while the player
    // has resolved it to step 2 at 1000 ms.
    EXPECT_TRUE(samePos(pos(), DisplayPos{1, -1, -1}));
    EXPECT_EQ(manager->player().currentStep(), 2);
    EXPECT_EQ(manager->player().stepTime(), 1000u);
    const QImage frame = painted(QSize(200, 100));
    EXPECT_EQ(frame.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(60, 20), QColor(Qt::red));
}

TEST_F(DisplayMgrTest, PositionsFromElsewhereAreClampedByThePlayer)
{
    manager->init(DocDisplayMgr::AnimPages, 1, kBackground);
    manager->setPageFile(0, animPage(0, 2));
    // A step above the last is held to the last, and a negative time means the end of that step:
    // step 2 at 1000 ms.
    ASSERT_TRUE(manager->gotoPos(DisplayPos{0, INT_MAX, INT_MIN}));
    EXPECT_EQ(manager->player().currentStep(), 2);
    EXPECT_EQ(manager->player().stepTime(), 1000u);
    // A negative step also means the last one, but 500 ms lies inside the step and is kept, so
    // playing goes on from there.
    ASSERT_TRUE(manager->gotoPos(DisplayPos{0, -7, 500}));
    EXPECT_EQ(manager->player().currentStep(), 2);
    EXPECT_EQ(manager->player().stepTime(), 500u);
    EXPECT_TRUE(manager->player().isPlaying());
    // The same page is not loaded again.
    const PPTAnimDisplay* before = &manager->player();
    ASSERT_TRUE(manager->gotoPos(DisplayPos{0, 1, 0}));
    EXPECT_EQ(&manager->player(), before);
    EXPECT_EQ(manager->player().currentStep(), 1);
}

TEST_F(DisplayMgrTest, PlayingReachesTheBoardThroughSignals)
{
    manager->init(DocDisplayMgr::AnimPages, 1, kBackground);
    manager->setPageFile(0, animPage(0, 1));
    int updates = 0;
    int finished = 0;
    QObject::connect(manager.get(), &DocDisplayMgr::s_PptAnimUpdate, [&] { ++updates; });
    QObject::connect(manager.get(), &DocDisplayMgr::s_PptAnimFnished, [&] { ++finished; });
    ASSERT_TRUE(manager->gotoPos(DisplayPos{0, 1, 1}));
    // Two seconds are more than the one-second step lasts, so the first tick already finds it
    // over.
    clockMs += 2000;
    // Calls the timer's slot directly, so the test depends on no real time passing.
    QMetaObject::invokeMethod(&manager->player(), "slot_AnimTimeout", Qt::DirectConnection);
    clockMs += 40;
    QMetaObject::invokeMethod(&manager->player(), "slot_AnimTimeout", Qt::DirectConnection);
    EXPECT_EQ(updates, 2);
    // The second tick comes after the end and must not report the end again.
    EXPECT_EQ(finished, 1);
}

TEST_F(DisplayMgrTest, RenderingAnotherPageLeavesThePositionAlone)
{
    manager->init(DocDisplayMgr::AnimPages, 2, kBackground);
    manager->setPageFile(0, animPage(0, 1));
    manager->setPageFile(1, animPage(1, 1));
    ASSERT_TRUE(manager->gotoPos(DisplayPos{0, 1, 200}));
    int updates = 0;
    QObject::connect(manager.get(), &DocDisplayMgr::s_PptAnimUpdate, [&] { ++updates; });
    QImage other(100, 50, QImage::Format_RGB32);
    // Black again marks anything left unpainted.
    other.fill(Qt::black);
    {
        QPainter painter(&other);
        // Renders page 1 in its final state while page 0 is playing. The checks below require that
        // the current page, step, time and playing state stay as they were and that no update
        // signal reaches the board.
        manager->renderPage(&painter, QSize(100, 50), 1, -1, -1);
    }
    // The 200 x 100 page is drawn at 100 x 50, so the shape covers 5 to 20 in both directions and
    // (12, 12) lies inside it.
    EXPECT_EQ(other.pixelColor(12, 12), QColor(Qt::red)); // after its last step, at half size
    EXPECT_EQ(other.pixelColor(90, 40), QColor(Qt::blue));
    EXPECT_TRUE(samePos(pos(), DisplayPos{0, 1, 200}));
    EXPECT_EQ(manager->player().page(), 0);
    EXPECT_TRUE(manager->player().isPlaying());
    EXPECT_EQ(updates, 0);

    // A page without data fills with the background.
    manager->init(DocDisplayMgr::AnimPages, 2, kBackground);
    // The file is a valid green picture, but a picture is no page of an animated document, so it
    // counts as no data.
    manager->setPageFile(1, picturePage(Qt::green));
    QPainter painter(&other);
    manager->renderPage(&painter, QSize(100, 50), 1, -1, -1);
    EXPECT_EQ(other.pixelColor(50, 25), kBackground);
}

TEST_F(DisplayMgrTest, StaticRenderingAtAnySize)
{
    manager->init(DocDisplayMgr::StaticPages, 2, kBackground);
    manager->setPageFile(0, picturePage(Qt::red));
    manager->setPageFile(1, picturePage(Qt::green));
    manager->setViewSize(QSize(30, 30));
    // Page 0 is painted once before page 1 is rendered at another size, so the last check shows
    // that neither the page nor its size was disturbed.
    painted(QSize(30, 30));
    QImage image(300, 200, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        manager->renderPage(&painter, QSize(300, 200), 1, -1, -1);
    }
    // The picture is 100 x 50 and the target 300 x 200. Keeping the shape would give 300 x 150 and
    // leave strips free; green this close to the corner shows that the page is stretched to the
    // full size.
    EXPECT_EQ(image.pixelColor(290, 190), QColor(Qt::green));
    EXPECT_EQ(painted(QSize(30, 30)).pixelColor(15, 15), QColor(Qt::red));
}

TEST_F(DisplayMgrTest, WmfPagesFromOthersAreDrawn)
{
    // A page another participant's program wrote as a placeable WMF: a red square over
    // the middle ninth of the page.
    fixtures::WmfBuilder wmf;
    wmf.width = 900;
    wmf.height = 900;
    // The square runs from 300 to 600 of 900 units, a third of each side.
    wmf.rectangle(300, 300, 600, 600, qRgb(255, 0, 0));
    manager->init(DocDisplayMgr::StaticPages, 1, kBackground);
    // The bytes are a WMF stored under the EMF format number, so drawing has to tell the two apart
    // by their content.
    manager->setPageFile(0, resultFile(wmf.placeable(300), EmfDealRsltFile::FormatEmf));
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        manager->renderPage(&painter, QSize(300, 300), 0, -1, -1);
    }
    int red = 0;
    // Counts clearly red pixels instead of testing one, which would miss a square of the wrong
    // size.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60 ? 1 : 0;
    // A ninth of 300 x 300 is 10000 pixels; the limits of 7500 and 15000 leave room for soft edges
    // but not for a wrong scale.
    EXPECT_GT(red, 300 * 300 / 12);
    EXPECT_LT(red, 300 * 300 / 6);
    // Drawn on white paper, as the program that made it showed it.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
}

} // namespace
