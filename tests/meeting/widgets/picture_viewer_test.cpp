// The chat's picture viewer and the animated tool button offscreen: the opening zoom on a
// screen, the window around the picture, the wheel's bounds, one viewer at a time.
#include "meeting/widgets/MypicsWidget.h"
#include "meeting/widgets/SaveFileAsk.h"
#include "meeting/widgets/cMoveToolBtn.h"
#include "platform/FileHelpers.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Writes a plain green PNG of exactly the given size. The file lives only as long as the temporary
// directory, so the directory must outlast every use of the path.
QString pictureFile(const QTemporaryDir& dir, const char* name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// Turns the wheel by delta in Qt's units, where 120 is one notch of a common mouse. sendEvent
// delivers at once, so the new zoom can be read straight after the call.
void wheel(QWidget* w, int delta)
{
    QWheelEvent event(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

TEST(PictureViewer, OpeningZoomFitsEightyPercentOfTheScreenInStepsOfTen)
{
    // Eighty percent of 1920 x 1080 is 1536 x 864. The tighter side decides and the result is
    // rounded down to a ten: 1536 / 3000 is 51.2 percent and gives 50, 864 / 2000 is 43.2 and
    // gives 40. Small pictures are not enlarged beyond 100, and 1536 / 200000 is under one percent
    // but is raised to 10. The badge is wanted just when the picture was scaled down.
    const struct {
        QSize picture;
        int zoom;
        bool badge;
    } cases[] = {
        {{1000, 700}, 100, false}, {{1536, 864}, 100, false}, // exactly 80 percent
        {{3000, 800}, 50, true},   {{3000, 1500}, 50, true},
        {{1000, 2000}, 40, true},  {{200000, 100}, 10, true}, // would be 0 and vanish
    };
    for (const auto& c : cases) {
        bool badge = false;
        EXPECT_EQ(MypicsWidget::fittingZoom(c.picture, QSize(1920, 1080), &badge), c.zoom)
            << c.picture.width();
        EXPECT_EQ(badge, c.badge) << c.picture.width();
    }
}

TEST(PictureViewer, WindowSurroundsThePictureAndTheWheelKeepsItsBounds)
{
    QTemporaryDir dir;
    QWidget asking;
    // A QPointer turns null when the viewer is deleted, which is how the replacement is noticed
    // further down.
    QPointer<MypicsWidget> viewer = MypicsWidget::showPicture(pictureFile(dir, "a.png", {300, 200}), &asking);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->zoomPercent(), 100);
    EXPECT_FALSE(viewer->zoomShown());
    // The window is 14 pixels larger than the 300 x 200 picture in each direction.
    EXPECT_EQ(viewer->size(), QSize(314, 214));
    // Ten percent would leave a picture of 30 x 20, far below the smallest window.
    viewer->setZoom(10, false);
    EXPECT_EQ(viewer->size(), QSize(200, 200)); // never smaller

    // One notch changes the zoom by ten points. The bounds are tested on the zoom before the step,
    // not on the result: at 300 nothing is added, but 290 with three notches at once reaches 320.
    // Half a notch, 60, changes nothing.
    const struct {
        int start;
        int delta;
        int zoom;
    } steps[] = {
        {100, 120, 110}, {100, -120, 90}, {300, 120, 300}, {10, -120, 10}, {290, 360, 320}, {100, 60, 100},
    };
    for (const auto& s : steps) {
        viewer->setZoom(s.start, false);
        wheel(viewer, s.delta);
        EXPECT_EQ(viewer->zoomPercent(), s.zoom) << s.start << " " << s.delta;
    }
    viewer->OriginalSize();
    EXPECT_EQ(viewer->zoomPercent(), 100);
    EXPECT_TRUE(viewer->zoomShown());
    // Called directly here, so the test need not wait for the percentage to disappear by itself.
    viewer->OnCoutDown();
    EXPECT_FALSE(viewer->zoomShown());

    // A second picture closes the first viewer.
    QPointer<MypicsWidget> second = MypicsWidget::showPicture(pictureFile(dir, "b.png", {50, 50}), &asking);
    // A deferred delete waits for an event loop, and none runs in this test, so it is delivered by
    // hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    ASSERT_TRUE(second);
    EXPECT_EQ(MypicsWidget::openViewer(), second.data());
    EXPECT_EQ(second->size(), QSize(200, 200));
    second->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The viewer that openViewer() reports must be forgotten once it is gone, or the next caller
    // would get a dangling pointer.
    EXPECT_EQ(MypicsWidget::openViewer(), nullptr);
}

TEST(PictureViewer, AnUnreadablePictureShowsTheDefaultPicture)
{
    QWidget asking;
    MypicsWidget* viewer = MypicsWidget::showPicture("/nonexistent/x.jpg", &asking);
    // Only the sizes are compared, which is enough to show that the image is not simply empty as
    // long as the resource loads.
    EXPECT_EQ(viewer->image().size(), QImage(":/Res/DefaultIcon.png").size());
    viewer->close();
}

TEST(PictureViewer, SaveAsWritesTheFileItselfOnlyWhenATargetIsChosen)
{
    QTemporaryDir dir;
    const QString source = pictureFile(dir, "wide.png", {3000, 100});
    QWidget asking;
    MypicsWidget* viewer = MypicsWidget::showPicture(source, &asking);
    const QString target = dir.filePath("saved.bmp");
    // The empty answer, a cancelled dialog, must come first: once the target has been written, its
    // absence could no longer be checked.
    for (const QString& answer : {QString(), target}) {
        setSaveFileAnswer([&](QWidget*, const QString&, const QString& proposed, const QString&) {
            EXPECT_EQ(proposed, getDocumentsDir() + "Unnamed.jpg")
                << "in the documents, not the program folder";
            return answer;
        });
        viewer->saveImageAs();
        EXPECT_EQ(QFile::exists(target), !answer.isEmpty());
    }
    // The answer function refers to locals of this test, so it must not stay installed after they
    // are gone.
    setSaveFileAnswer(nullptr);
    // The whole picture, not the zoomed view; in the format of the name.
    QImageReader saved(target);
    EXPECT_EQ(saved.format(), "bmp");
    EXPECT_EQ(saved.size(), QSize(3000, 100));
    viewer->close();
}

TEST(AnimatedToolButton, FramesBecomeTheIconAndAnUnreadableFileChangesNothing)
{
    cMoveToolBtn button;
    button.setIcon(QIcon(":/Res/bgmusic.png"));
    // The cache key changes when the button gets a different icon, so comparing keys shows whether
    // the icon was replaced without comparing pixels.
    const qint64 still = button.icon().cacheKey();
    button.setFileName("/nonexistent/x.gif");
    button.start();
    EXPECT_EQ(button.icon().cacheKey(), still);
    button.setFileName(":/Res/bgMusicGif.gif");
    button.start();
    EXPECT_TRUE(button.isRunning());
    // No events are processed after start(), so the first frame must already be the icon when
    // start() returns.
    EXPECT_NE(button.icon().cacheKey(), still);
    button.stop();
    EXPECT_FALSE(button.isRunning());
}

} // namespace
