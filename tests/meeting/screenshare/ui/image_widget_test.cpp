// The remote picture: fitting and partial updates, the labelled pointer, the edge arrow,
// the input it forwards while the own member controls the screen, and edge pinning.
#include "ViewTestSupport.h"
#include "meeting/screenshare/ui/ImageWidget.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <functional>

namespace {

class ImageWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.login());
        viewer = std::make_unique<screenViewer>(nullptr, world.services());
        viewer->resize(800, 600);
        viewer->show();
        image = viewer->imageWidget();
    }
    void share(const QSize& size, int showMode)
    {
        image->setShowMode(showMode);
        world.share.started(2);
        image->resetForShareStart();
        world.share.frame(size);
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
               QPoint global = QPoint(-1, -1))
    {
        if (global == QPoint(-1, -1))
            global = image->mapToGlobal(pos);
        QMouseEvent e(type, pos, global, button, type == QEvent::MouseMove ? Qt::NoButton : button,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(image, &e);
    }
    bool key(QEvent::Type type, quint32 keysym, quint32 keycode = 0, bool autoRepeat = false)
    {
        QKeyEvent e(type, Qt::Key_unknown, Qt::NoModifier, keycode, keysym, 0, QString(), autoRepeat);
        return static_cast<QObject*>(image)->event(&e);
    }
    QStringList sent() const { return world.share.calls.filter(QRegularExpression("^(mouse|key) ")); }

    ViewWorld world;
    std::unique_ptr<screenViewer> viewer;
    ImageWidget* image = nullptr;
};

TEST(ImageWidgetFitTest, FittedSizeKeepsTheAspect)
{
    struct Case {
        QSize picture, area, fitted;
    } cases[] = {
        {{1920, 1080}, {800, 600}, {800, 450}},
        {{1080, 1920}, {800, 600}, {337, 600}},
        {{1280, 720}, {1280, 720}, {1280, 720}},
        {{640, 480}, {1280, 720}, {960, 720}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageWidget::fittedSize(c.picture, c.area), c.fitted)
            << c.picture.width() << "x" << c.picture.height();
}

TEST_F(ImageWidgetTest, FullDisplayFitsThePictureAndOriginalSizeDoesNot)
{
    share({1920, 1080}, ImageWidget::FullDisplay);
    EXPECT_TRUE(image->isFitted());
    EXPECT_EQ(image->size(), QSize(800, 450));
    EXPECT_EQ(image->fittedImage().size(), QSize(800, 450));
    EXPECT_EQ(image->widgetToScreen(QPoint(400, 225)), QPoint(960, 540));
    EXPECT_EQ(image->screenToWidget(QPoint(960, 540)), QPoint(400, 225));

    image->setShowMode(ImageWidget::OriginalSize);
    image->slot_sizeChanged();
    EXPECT_FALSE(image->isFitted());
    EXPECT_EQ(image->size(), QSize(1920, 1080));
    EXPECT_EQ(image->widgetToScreen(QPoint(400, 225)), QPoint(400, 225));
}

TEST_F(ImageWidgetTest, MappingLeavesPointsAloneWithoutASize)
{
    image->setShowMode(ImageWidget::FullDisplay);
    image->resetForShareStart();
    EXPECT_EQ(image->widgetToScreen(QPoint(7, 9)), QPoint(7, 9)) << "a widget of 0 by 0";
    EXPECT_EQ(image->screenToWidget(QPoint(7, 9)), QPoint(7, 9)) << "a picture of 0 by 0";
}

// Only the changed part is scaled into the kept copy; it must look like scaling it all.
TEST_F(ImageWidgetTest, AGrownPartialUpdateMatchesAFullRescale)
{
    const QSize size(1920, 1080);
    world.share.started(2);
    image->setShowMode(ImageWidget::FullDisplay);
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 90));
    world.share.picture = picture;
    QRect all(QPoint(0, 0), size);
    emit world.share.s_notifyFameData(2, all);
    ASSERT_EQ(image->fittedImage().size(), QSize(800, 450));

    QRect changed(600, 300, 333, 211);
    {
        QPainter p(&world.share.picture);
        p.fillRect(changed, Qt::white);
        p.setPen(Qt::black);
        for (int y = changed.top(); y < changed.bottom(); y += 6)
            p.drawLine(changed.left(), y, changed.right(), y);
    }
    emit world.share.s_notifyFameData(2, changed);
    const QImage full =
        world.share.picture.scaled(QSize(800, 450), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const QImage part = image->fittedImage().convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 800; ++x) {
            const QRgb a = full.pixel(x, y), b = part.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 64) << "the partial update drifts from a full rescale";
}

TEST(ImageWidgetLabelTest, TheLabelIsCutAfterAWidthOfEight)
{
    struct Case {
        QString name, label;
    } cases[] = {
        {"abcdefghij", "abcdefgh..."},
        {"abcdefgh", "abcdefgh"},
        {QString::fromUtf8("王小明李四"), QString::fromUtf8("王小明李...")},
        {QString::fromUtf8("ab王小明c"), QString::fromUtf8("ab王小明...")},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageWidget::cursorLabel(c.name), c.label) << c.name.toStdString();
}

TEST_F(ImageWidgetTest, ThePointerCarriesTheControllersNameOnlyWhileSomebodyControls)
{
    share({1920, 1080}, ImageWidget::OriginalSize);
    const QPixmap bare(":/Res/remoteCursor.png");
    ASSERT_FALSE(bare.isNull());
    EXPECT_EQ(image->cursorPixmap().size(), bare.size());
    world.share.info.controller = 2;
    image->setCtrlMode(ImageWidget::ControlPaused);
    EXPECT_GT(image->cursorPixmap().width(), bare.width() + 4);
    EXPECT_GT(image->cursorPixmap().height(), bare.height() + 4);
    // The name box hangs from the lower right corner in the label's colour.
    EXPECT_EQ(image->cursorPixmap().toImage().pixelColor(bare.width() + 1, bare.height() + 1),
              QColor(255, 192, 0));
}

TEST_F(ImageWidgetTest, AnArrowPointsToAPointerScrolledOutOfView)
{
    share({1920, 1080}, ImageWidget::OriginalSize);
    QAbstractScrollArea* area = viewer->scrollArea();
    const QRect v = area->viewport()->rect();
    struct Case {
        QPoint at;
        int code;
    } cases[] = {
        {{1800, 300}, 5},
        {{1800, 1000}, 6},
        {{300, 1000}, 7},
        {{300, 300}, 8},
    };
    for (const Case& c : cases) {
        emit world.share.s_notifyMousePos(2, c.at.x(), c.at.y());
        EXPECT_EQ(image->indicatorCode(), c.code) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(image->indicator()->isVisible(), c.code != 8);
    }
    world.help.clear();
    world.sync.mainTab = world.sync.getFixedTabId(6); // the shared screen's page is shown
    emit world.share.s_notifyMousePos(2, 300, 300);
    emit world.share.s_notifyMousePos(2, 1800, 300);
    EXPECT_EQ(image->indicator()->pos().x(), v.right() - 24) << "24 pixels in from the right";
    // Strokes out of view move the arrow; its help came once, as it appeared.
    emit world.share.s_notifyMousePos(2, 1810, 320);
    emit world.share.s_notifyMousePos(2, 1820, 900);
    emit world.share.s_notifyMousePos(2, 1800, 300);
    EXPECT_EQ(world.help, QStringList{"pop 29 0s"});
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    EXPECT_EQ(image->indicatorCode(), 8) << "scrolled into view";
    EXPECT_FALSE(image->indicator()->isVisible());
}

TEST_F(ImageWidgetTest, MovesGoOutAtMostOncePerTickAndOnlyWhenChanged)
{
    share({1920, 1080}, ImageWidget::FullDisplay);
    image->setCtrlMode(ImageWidget::Controlling);
    image->res_sendMousePosTimeout();
    EXPECT_EQ(sent(), QStringList({"mouse 0 0 0,0"})) << "the first tick sends a move";
    mouse(QEvent::MouseMove, {100, 50});
    mouse(QEvent::MouseMove, {200, 100});
    image->res_sendMousePosTimeout();
    image->res_sendMousePosTimeout();
    EXPECT_EQ(sent(), QStringList({"mouse 0 0 0,0", "mouse 0 0 480,240"}));

    image->setCtrlMode(ImageWidget::ControlPaused);
    mouse(QEvent::MouseMove, {300, 100});
    image->res_sendMousePosTimeout();
    EXPECT_EQ(sent().size(), 2) << "nothing while paused";
    image->setCtrlMode(ImageWidget::Controlling);
    image->res_sendMousePosTimeout();
    EXPECT_EQ(sent().size(), 3) << "resuming sends a move on the first tick";
}

TEST_F(ImageWidgetTest, ClicksGoOutInTheirOrderAndOnlyWhileControlling)
{
    share({1920, 1080}, ImageWidget::OriginalSize);
    QSignalSpy doubleClicks(image, &ImageWidget::s_mouseDoubleClick);
    image->setCtrlMode(ImageWidget::Controlling);
    mouse(QEvent::MouseButtonPress, {10, 20});
    mouse(QEvent::MouseButtonRelease, {10, 20});
    mouse(QEvent::MouseButtonDblClick, {10, 20});
    mouse(QEvent::MouseButtonRelease, {10, 20});
    mouse(QEvent::MouseButtonPress, {10, 20}, Qt::RightButton);
    mouse(QEvent::MouseButtonPress, {10, 20}, Qt::XButton1);
    mouse(QEvent::MouseButtonPress, {10, 20}, Qt::XButton2);
    EXPECT_EQ(sent(), QStringList({"mouse 1 1 10,20", "mouse 2 1 10,20", "mouse 3 1 10,20", "mouse 2 1 10,20",
                                   "mouse 1 3 10,20", "mouse 1 5 10,20"}));
    EXPECT_EQ(doubleClicks.count(), 0);

    image->setCtrlMode(ImageWidget::ViewOnly);
    mouse(QEvent::MouseButtonDblClick, {10, 20});
    EXPECT_EQ(sent().mid(6), QStringList({"mouse 2 3 10,20", "mouse 2 5 10,20"}))
        << "control ends: the buttons still held are let go";
    EXPECT_EQ(doubleClicks.count(), 1) << "view only: the double click toggles full screen";
}

TEST_F(ImageWidgetTest, KeysAreDeclinedUnlessControlling)
{
    share({1920, 1080}, ImageWidget::OriginalSize);
    for (int mode : {int(ImageWidget::ViewOnly), int(ImageWidget::ControlPaused)}) {
        image->setCtrlMode(mode);
        EXPECT_FALSE(key(QEvent::KeyPress, XK_a)) << "mode " << mode;
    }
    EXPECT_TRUE(sent().isEmpty());
    image->setCtrlMode(ImageWidget::Controlling);
    EXPECT_TRUE(key(QEvent::KeyPress, XK_a));
    key(QEvent::KeyRelease, XK_a);
    key(QEvent::KeyPress, XK_Right);
    key(QEvent::KeyPress, XK_KP_Right);
    EXPECT_EQ(sent(), QStringList({"key down 65 0", "key up 65 0", "key down 39 1", "key down 39 0"}));
}

TEST_F(ImageWidgetTest, ShiftedKeysReachTheSharerAndAKeyReleasedUnderShiftIsReleased)
{
    share({1920, 1080}, ImageWidget::OriginalSize);
    image->setCtrlMode(ImageWidget::Controlling);
    // '1' pressed, then Shift, then '1' let go: X names the release '!'.
    key(QEvent::KeyPress, XK_1, 10);
    key(QEvent::KeyPress, XK_Shift_L, 50);
    key(QEvent::KeyRelease, XK_exclam, 10);
    // Shift+Tab and Shift+'/' as X names them.
    key(QEvent::KeyPress, XK_ISO_Left_Tab, 23);
    key(QEvent::KeyRelease, XK_ISO_Left_Tab, 23);
    key(QEvent::KeyPress, XK_question, 61);
    key(QEvent::KeyRelease, XK_question, 61);
    key(QEvent::KeyRelease, XK_Shift_L, 50);
    EXPECT_EQ(sent(), QStringList({"key down 49 0", "key down 16 0", "key up 49 0", "key down 9 0",
                                   "key up 9 0", "key down 191 0", "key up 191 0", "key up 16 0"}));
}

// The view sees no release once it lost the focus (another window, a menu) or control
// ended: whatever it pressed on the sharer and did not let go is let go there then, once.
TEST_F(ImageWidgetTest, WhatIsHeldIsLetGoWhenTheViewLosesTheFocusOrControlEnds)
{
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"focus out",
         [&] {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(image, &out);
         }},
        {"control ends", [&] { image->setCtrlMode(ImageWidget::ViewOnly); }},
        {"control paused", [&] { image->setCtrlMode(ImageWidget::ControlPaused); }},
    };
    share({1920, 1080}, ImageWidget::OriginalSize);
    for (const Case& c : cases) {
        image->setCtrlMode(ImageWidget::Controlling);
        world.share.calls.clear();
        key(QEvent::KeyPress, XK_a, 38);
        // X repeats a held key as a release and a press: the release is not passed on.
        key(QEvent::KeyRelease, XK_a, 38, true);
        key(QEvent::KeyPress, XK_a, 38, true);
        key(QEvent::KeyPress, XK_Right, 114);
        key(QEvent::KeyPress, XK_b, 56);
        key(QEvent::KeyRelease, XK_b, 56);
        mouse(QEvent::MouseButtonPress, {30, 40});
        c.end();
        const QStringList released = sent().mid(6);
        EXPECT_EQ(released.size(), 3) << c.what << ": " << released.join("; ").toStdString();
        EXPECT_TRUE(released.contains("key up 65 0")) << c.what;
        EXPECT_TRUE(released.contains("key up 39 1")) << c.what;
        EXPECT_TRUE(released.contains("mouse 2 1 30,40")) << c.what;
        c.end();
        EXPECT_EQ(sent().size(), 9) << c.what << ": let go once";
    }
}

TEST_F(ImageWidgetTest, APointerPushedAgainstTheEdgeScrollsThePicture)
{
    share({1920, 1080}, ImageWidget::OriginalSize);
    image->setCtrlMode(ImageWidget::Controlling);
    QScrollBar* h = viewer->scrollArea()->horizontalScrollBar();
    h->setValue(100);
    auto visible = [&] { return viewer->scrollArea()->viewport()->rect().translated(h->value(), 0); };
    const QPoint g(1000, 500);
    world.pointerMoves.clear();
    // From the middle to the right edge: the picture scrolls, the pointer stays.
    mouse(QEvent::MouseMove, visible().center(), Qt::NoButton, g);
    EXPECT_TRUE(world.pointerMoves.isEmpty()) << "in the middle the pointer moves freely";
    mouse(QEvent::MouseMove, QPoint(visible().right() - 40, 300), Qt::NoButton, g + QPoint(15, 0));
    EXPECT_EQ(h->value(), 115) << "the picture scrolled by the movement";
    ASSERT_EQ(world.pointerMoves.size(), 1);
    EXPECT_EQ(world.pointerMoves[0], g) << "the pointer stayed where it was";

    // At the end of the picture the pointer is let through.
    h->setValue(h->maximum());
    world.pointerMoves.clear();
    mouse(QEvent::MouseMove, visible().center(), Qt::NoButton, g);
    mouse(QEvent::MouseMove, QPoint(visible().right() - 30, 300), Qt::NoButton, g + QPoint(10, 0));
    EXPECT_EQ(h->value(), h->maximum());
    ASSERT_EQ(world.pointerMoves.size(), 1);
    EXPECT_EQ(world.pointerMoves[0], g + QPoint(10, 0));
}

TEST_F(ImageWidgetTest, SilenceStartsTheWaitingAnimationAndAFrameStopsIt)
{
    share({1920, 1080}, ImageWidget::FullDisplay);
    image->on_unRecvDataTimer();
    ASSERT_TRUE(image->isAnimating());
    EXPECT_EQ(image->animationFrame(), 1);
    for (int i = 0; i < 11; ++i)
        image->on_animationTimer();
    EXPECT_EQ(image->animationFrame(), 0) << "twelve frames, then the first again";
    image->on_animationTimer();
    world.share.frame({1920, 1080});
    EXPECT_FALSE(image->isAnimating());
    EXPECT_EQ(image->animationFrame(), 0);
}

} // namespace
