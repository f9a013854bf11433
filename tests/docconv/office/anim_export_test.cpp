// Slides with their animations: decks made through the office instance the library
// starts, exported slide by slide, and the whole road through the service to the page
// display manager.
#include "docconv/office/CPPtCtrl.h"
#include "docconv/office/OfficeInstance.h"
#include "docconv/pages/DocDisplayMgr.h"
#include "docconv/pptanim/PPTAnimExport.h"
#include "docconv/service/CMonitorThread.h"
#include "docconv/service/PagemillCtrl.h"
#include "docconv/support/ConversionEnv.h"
#include "docconv/support/OfficeDocuments.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Writes small decks to disk, has the office open them, and compares what comes out with positions
// worked out by hand from the deck. The fixture's tests go straight through a `CPPtCtrl` and a
// `PPTAnimExport` and read records from memory. The last two tests instead queue a request with
// the service, wait for its finished signal and use the page files it names. Deck positions are in
// points and pictures in pixels, so each probe is scaled by dpi / 72.
const ConversionEnv& g_env = ConversionEnv::instance();

using officedocs::DeckEffect;
using officedocs::DeckShape;
using officedocs::DeckSlide;

const QString kFlyIn = "ooo-entrance-fly-in";

// Six shapes side by side, each its own colour; index k at x = 20 + 110 k.
DeckSlide sixShapes()
{
    DeckSlide slide;
    const char* colors[] = {"#c00000", "#00a000", "#0000c0", "#c0c000", "#00c0c0", "#c000c0"};
    // Each shape is 100 pt wide with a 10 pt gap, so shape k covers 20 + 110 k to 120 + 110 k and
    // its centre lies at 70 + 110 k. The pixel probes in the tests rely on this.
    for (int k = 0; k < 6; ++k)
        slide.shapes.append(DeckShape{20 + 110 * k, 200, 100, 100, colors[k]});
    return slide;
}

class AnimExportTest : public ::testing::Test {
  protected:
    // Exports slide 0 of a deck made from slides, stored with filter under name.
    const PPT_fileDat* exportFirst(const QList<DeckSlide>& slides, const QString& name, const QString& filter)
    {
        const QString path = ConversionEnv::inputFolder() + name;
        QString error;
        // These checks are EXPECT because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a pointer. A failure that leaves nothing to read comes
        // back as null, which callers must test first.
        EXPECT_TRUE(officedocs::store(officedocs::deckXml(slides), "fodp", path, filter, QString(), &error))
            << error.toStdString();
        EXPECT_TRUE(ppt.startApp());
        if (!ppt.openDoc(path))
            return nullptr;
        EXPECT_TRUE(exporter.init(ppt.document(), ConversionEnv::programPath(), 96));
        if (!exporter.ExportSlide(0))
            return nullptr;
        // The data stays with the exporter; the caller neither owns nor frees it.
        return &exporter.fileData();
    }

    // Keeps the order of the records, so comparing the result checks their sequence as well as
    // which shapes are there.
    static QList<int> shapeIds(const PPT_Page* page)
    {
        QList<int> ids;
        for (const PPT_Shape* shape : page->shapes)
            ids << shape->id;
        return ids;
    }

    // Declared before the exporter and therefore destroyed after it, since the exporter is given
    // this controller's document.
    CPPtCtrl ppt;
    PPTAnimExport exporter;
};

TEST_F(AnimExportTest, AnimatedShapesAndStaticRunsGetTheirOwnPictures)
{
    struct Case {
        QList<int> animated;
        // Expected ids, from the first animated shape upwards: each animated shape, and each
        // static run under its first shape. With {1, 2} animated, shape 0 goes to the background
        // and 3, 4 and 5 share record 3. With {2, 4}, shapes 3 and 5 are runs of one.
        QList<int> records;
    };
    const Case cases[] = {
        {{2, 4}, {2, 3, 4, 5}},
        {{1, 2}, {1, 2, 3}},
    };
    for (const char* filter : {"Impress MS PowerPoint 2007 XML", "impress8"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(filter);
            DeckSlide slide = sixShapes();
            for (int shape : c.animated)
                slide.effects.append(DeckEffect{shape, "on-click", "entrance", kFlyIn});
            // The file suffix has to go with the filter, since the office opens the stored file
            // again.
            const PPT_fileDat* data = exportFirst(
                {slide}, QString(filter).startsWith("impress8") ? "runs.odp" : "runs.pptx", filter);
            ASSERT_NE(data, nullptr);
            // The head is the slide in pixels at 96 dpi.
            EXPECT_NEAR(data->head.width, ppt.slideSizeF(96).width(), 0.01);
            EXPECT_NEAR(data->head.height, ppt.slideSizeF(96).height(), 0.01);
            // 900 px at 96 dpi is 675 pt, just beyond the right edge of shape 5 at 670 pt.
            EXPECT_GT(data->head.width, 900);
            const PPT_Page* page = data->findPage(0);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(shapeIds(page), c.records);
            ASSERT_EQ(page->effects.size(), c.animated.size());
            for (int k = 0; k < c.animated.size(); ++k)
                EXPECT_EQ(page->effects.at(k)->shape, c.animated.at(k));
            // The rectangle of the first animated shape, in pixels at 96 dpi.
            const PPT_Shape* first = page->shapes.first();
            // Nothing is grouped here, so the deck index is also the id on the slide. For k = 2
            // the left edge is 240 pt, or 320 px.
            const int k = c.animated.first();
            EXPECT_NEAR(first->left, (20 + 110 * k) * 96 / 72.0, 3);
            EXPECT_NEAR(first->top, 200 * 96 / 72.0, 3);
            EXPECT_NEAR(first->width, 100 * 96 / 72.0, 4);
            // The background holds the shapes below the first animated one, not the others.
            QImage background;
            ASSERT_TRUE(background.loadFromData(page->background));
            // 250 pt is half the height of the row of shapes (200 to 300 pt), which gives y = 333.
            const int y = int(250 * 96 / 72.0);
            auto at = [&](int shape) {
                return background.pixelColor(int((70 + 110 * shape) * 96 / 72.0), y);
            };
            // Shape 0 is #c00000. White would pass the red check too; the green one tells them
            // apart.
            EXPECT_GT(at(0).red(), 150);
            EXPECT_LT(at(0).green(), 80);
            EXPECT_GT(at(k).lightness(), 230) << "animated shape drawn into the background";
            // Shape 5 is static, but in both cases it lies above an animated shape, so it belongs
            // to a run's picture and must be missing here.
            EXPECT_GT(at(5).lightness(), 230);
            QImage picture;
            ASSERT_TRUE(picture.loadFromData(first->picture));
            EXPECT_NEAR(picture.width(), first->width, 3);
            // Ends this round before the next one starts the application again on the same
            // controller.
            ppt.quit();
        }
    }
}

TEST_F(AnimExportTest, TriggersExitsAndGroupMembers)
{
    DeckSlide slide = sixShapes();
    slide.groupFirstTwo = true; // shapes 0 and 1 become one group: the slide then has five shapes
    slide.effects = {
        {1, "on-click", "entrance", kFlyIn}, // inside the group: dropped
        {2, "on-click", "entrance", kFlyIn},
        {3, "with-previous", "entrance", "ooo-entrance-appear"},
        {4, "after-previous", "exit", "ooo-exit-disappear"},
    };
    const PPT_fileDat* data = exportFirst({slide}, "triggers.pptx", "Impress MS PowerPoint 2007 XML");
    ASSERT_NE(data, nullptr);
    const PPT_Page* page = data->findPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->effects.size(), 3);
    // After grouping, shape k of the deck is shape k - 1 on the slide.
    const struct {
        int shape;
        // 1 is on click, 2 with the previous effect, 3 after the previous one.
        int trigger;
        // 0 for an entrance, -1 for an exit.
        int exit;
    } expected[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, -1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page->effects.at(i)->shape, expected[i].shape);
        EXPECT_EQ(page->effects.at(i)->timing.triggerType, expected[i].trigger);
        EXPECT_EQ(page->effects.at(i)->exit, expected[i].exit);
        EXPECT_GT(page->effects.at(i)->timing.duration, 0);
    }
    // The same -1 seen as an unsigned byte.
    EXPECT_EQ(quint8(page->effects.at(2)->exit), 0xFF);
    // The group is shape 0 and goes to the background. 1 to 3 are the animated shapes, and 4 is
    // the deck's shape 5, a static run above them.
    EXPECT_EQ(shapeIds(page), (QList<int>{1, 2, 3, 4}));
}

// With no animated shape there is nothing to split off, so the whole slide is drawn into the
// background at the size given in the head, rounded to whole pixels.
TEST_F(AnimExportTest, SlideWithoutEffectsIsOnlyABackground)
{
    const PPT_fileDat* data = exportFirst({sixShapes()}, "still.pptx", "Impress MS PowerPoint 2007 XML");
    ASSERT_NE(data, nullptr);
    const PPT_Page* page = data->findPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->shapes.isEmpty());
    EXPECT_TRUE(page->effects.isEmpty());
    QImage background;
    ASSERT_TRUE(background.loadFromData(page->background));
    EXPECT_EQ(background.size(), QSize(int(data->head.width + 0.5), int(data->head.height + 0.5)));
    EXPECT_GT(background.pixelColor(int(570 * 96 / 72.0), int(250 * 96 / 72.0)).blue(), 150);
    EXPECT_FALSE(exporter.ExportSlide(-1));
}

TEST_F(AnimExportTest, TheServiceGivesAnimatedPagesThatShowTheShapeArrive)
{
    DeckSlide slide = sixShapes();
    slide.effects = {{3, "on-click", "entrance", kFlyIn}};
    const QString path = ConversionEnv::inputFolder() + "flyin.pptx";
    ASSERT_TRUE(officedocs::store(officedocs::deckXml({slide, sixShapes()}), "fodp", path,
                                  "Impress MS PowerPoint 2007 XML"));
    PagemillCtrl* service = GetPagemillCtrl();
    PagemillRslt result;
    bool done = false;
    // Context of the connection: the lambda runs in this thread and is disconnected when the
    // receiver goes. It is declared after `result` and `done`, so it is destroyed before the
    // variables the lambda writes to.
    QObject receiver;
    QObject::connect(service, &PagemillCtrl::s_covDoc2Finished, &receiver,
                     [&](const PagemillItem&, const PagemillRslt& rslt) {
                         result = rslt;
                         done = true;
                     });
    PagemillItem item;
    item.filePath = path;
    item.params.insert("PPTANIM", "1");
    service->addItem(item);
    ASSERT_TRUE(waitUntil([&] { return done; }, 120000));
    ASSERT_EQ(result.err, PagemillRslt::ERR_OK);
    EXPECT_EQ(result.pptAnim, 1);
    ASSERT_EQ(result.pageFiles.size(), 2);

    DocDisplayMgr* manager = CreateDisplayMgr();
    manager->init(DocDisplayMgr::AnimPages, 2, Qt::white);
    manager->setPageFile(0, result.pageFiles.at(0));
    manager->setPageFile(1, result.pageFiles.at(1));
    const QSize size(result.pageWidth, result.pageHeight);
    // Paints page 0 at the given step onto a fresh white image, so whatever the manager leaves out
    // reads as white.
    auto render = [&](int step) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        manager->renderPage(&painter, size, 0, step, -1);
        return image;
    };
    // Has to be drawn before `gotoPos` moves the manager on to step 1.
    const QImage before = render(0);
    manager->gotoPos(DisplayPos{0, 1, -1});
    const QImage after = render(1);
    // Where shape 3 ends up (x 350..450 pt, y 200..300 pt): empty before, yellow after.
    const QPoint centre(int(400 * 120 / 72.0), int(250 * 120 / 72.0));
    // At 120 dpi the centre is pixel (666, 416). Shape 3 is #c0c000, so its blue is near 0 where
    // white has 255.
    EXPECT_GT(before.pixelColor(centre).lightness(), 230);
    EXPECT_LT(after.pixelColor(centre).blue(), 80);
    EXPECT_GT(after.pixelColor(centre).red(), 150);
    // The manager holds the paths of the page files, so it is released before the service is told
    // to delete the result.
    manager->release();
    service->deleteResult(result.pageFiles.first());
}

TEST_F(AnimExportTest, EverySlideExportIsGuarded)
{
    // A slide export that outlasts its step ends the instance: the request fails instead of
    // waiting for good, and the next one gets a new instance.
    QList<DeckSlide> slides;
    for (int i = 0; i < 10; ++i) {
        DeckSlide slide = sixShapes();
        slide.effects = {{1, "on-click", "entrance", kFlyIn}, {3, "on-click", "entrance", kFlyIn}};
        slides.append(slide);
    }
    const QString path = ConversionEnv::inputFolder() + "guarded.pptx";
    ASSERT_TRUE(
        officedocs::store(officedocs::deckXml(slides), "fodp", path, "Impress MS PowerPoint 2007 XML"));
    PagemillCtrl* service = GetPagemillCtrl();
    PagemillRslt result;
    // A counter and not a flag, because one connection reports both requests.
    int done = 0;
    QObject receiver;
    QObject::connect(service, &PagemillCtrl::s_covDoc2Finished, &receiver,
                     [&](const PagemillItem&, const PagemillRslt& rslt) {
                         result = rslt;
                         ++done;
                     });
    PagemillItem item;
    item.filePath = path;
    item.params.insert("PPTANIM", "1");
    // Taken before the first request, to be compared with the id after the second.
    const pid_t before = OfficeInstance::instance().processId();
    CMonitorThread::setStepTimeoutMs("MSPPTExport", 5, 5);
    service->addItem(item);
    ASSERT_TRUE(waitUntil([&] { return done == 1; }, 120000));
    // Changed only once the first result is in, so that the whole first request ran under the 5 ms
    // limit. The setting is static and would otherwise hold for the second request too.
    CMonitorThread::setStepTimeoutMs("MSPPTExport", 10000, 10000);
    // The watchdog ended the slide's export: a time-out.
    EXPECT_EQ(result.err, PagemillRslt::ERR_TIMEOUT);
    // The same file and parameters again: success now shows that the limit, not the deck, made the
    // first request fail.
    service->addItem(item);
    ASSERT_TRUE(waitUntil([&] { return done == 2; }, 120000));
    EXPECT_EQ(result.err, PagemillRslt::ERR_OK);
    EXPECT_EQ(result.pageFiles.size(), 10);
    EXPECT_NE(OfficeInstance::instance().processId(), before);
    // `value(0)` gives an empty string if there are no pages; the size above is only an EXPECT, so
    // the list may be empty here.
    service->deleteResult(result.pageFiles.value(0));
}

} // namespace
