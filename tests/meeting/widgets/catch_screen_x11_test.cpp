// The capture tool on a real X server, driven by synthetic input through XTest.
#include "WidgetTestSupport.h"
#include "meeting/widgets/catchScreen/CCatchArea.h"
#include "meeting/widgets/catchScreen/CCatchDialog.h"
#include "meeting/widgets/catchScreen/CCatchToolBar.h"
#include "meeting/widgets/catchScreen/CCatchView.h"
#include "meeting/widgets/catchScreen/CMousePointView.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace catchscreenx11_test {

// Synthetic pointer and keys at screen coordinates.
class FakeInput {
  public:
    // Opens a connection of its own to the display named by the environment, apart from the one Qt
    // uses. It is null when no server answers, so ok() has to be checked before any other call.
    FakeInput() : m_dpy(XOpenDisplay(nullptr)) {}
    ~FakeInput()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    bool ok() const { return m_dpy != nullptr; }
    // Xlib buffers requests, so without the flush the motion could stay in this process while the
    // test waits for it. Screen -1 means the one the pointer is on.
    void move(const QPoint& p)
    {
        XTestFakeMotionEvent(m_dpy, -1, p.x(), p.y(), 0);
        XFlush(m_dpy);
    }
    // Takes X button numbers: 1 is the left button and 3 the right one.
    void button(unsigned b, bool down)
    {
        XTestFakeButtonEvent(m_dpy, b, down ? True : False, 0);
        XFlush(m_dpy);
    }
    // The server takes key codes, not symbols, so the symbol is translated through the current
    // keyboard mapping. Press and release go out together.
    void key(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_dpy, sym);
        XTestFakeKeyEvent(m_dpy, code, True, 0);
        XTestFakeKeyEvent(m_dpy, code, False, 0);
        XFlush(m_dpy);
    }

  private:
    Display* m_dpy;
};

// A full-screen window with a known picture: the colour of each pixel follows x and y.
class PatternWindow : public QWidget {
  public:
    PatternWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(screen()->geometry());
    }
    // Repeats every 256 pixels: (700, 500) gives red 700 - 512 = 188 and green 500 - 256 = 244.
    // Static, so that tests can work out the expected colour without a window.
    static QColor colourAt(int x, int y) { return QColor(x % 256, y % 256, 200); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage img(size(), QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, colourAt(x, y).rgb());
        QPainter(this).drawImage(0, 0, img);
    }
};

// Counts the mouse events that reached a widget, so a test waits for each synthetic one.
class MouseCounter : public QObject {
  public:
    // The filter sits on exactly the widget passed in, so for a scrolling view that has to be the
    // viewport, which is where the mouse events arrive.
    explicit MouseCounter(QWidget* w) { w->installEventFilter(this); }
    int presses = 0;
    int releases = 0;
    // Starts at a point outside the widget, so that a wait for a position inside it cannot succeed
    // before the first move.
    QPoint lastMove{-1, -1};

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            ++presses;
        else if (e->type() == QEvent::MouseButtonRelease)
            ++releases;
        else if (e->type() == QEvent::MouseMove)
            lastMove = static_cast<QMouseEvent*>(e)->position().toPoint();
        // False lets the event go on to the widget; true would swallow the input under test.
        return false;
    }
};

// Presses at from, drags to to and releases there, each step waited for.
void dragOn(FakeInput& input, QWidget* w, MouseCounter& counter, const QPoint& from, const QPoint& to)
{
    // The press lands wherever the pointer is, so the move has to arrive first. A failed ASSERT
    // leaves only this function, and the calling test runs on.
    input.move(w->mapToGlobal(from));
    ASSERT_TRUE(waitUntil([&] { return counter.lastMove == from; }, 10000));
    // Read before the press is sent. The wait then looks for a rise above this value, which also
    // works after earlier drags on the same counter.
    const int presses = counter.presses;
    input.button(1, true);
    ASSERT_TRUE(waitUntil([&] { return counter.presses > presses; }, 10000));
    // Equal points make a plain click with no second motion.
    if (to != from) {
        input.move(w->mapToGlobal(to));
        ASSERT_TRUE(waitUntil([&] { return counter.lastMove == to; }, 10000));
    }
    const int releases = counter.releases;
    input.button(1, false);
    ASSERT_TRUE(waitUntil([&] { return counter.releases > releases; }, 10000));
}

// Puts the pattern on screen first and the capture dialog over it, so the picture the dialog
// freezes has known colours. A failed ASSERT in SetUp skips the test body, but TearDown still
// runs.
struct CaptureFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(input.ok());
        ASSERT_TRUE(showAndWait(&pattern));
        // Lets pending paints of the pattern run before the dialog is created.
        QCoreApplication::processEvents();
        // No show() follows: the wait below relies on the constructor to bring the window up.
        dialog = new CCatchDialog(&pattern, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        ASSERT_TRUE(
            waitUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); }, 10000));
        view = dialog->view();
        counter = std::make_unique<MouseCounter>(view->viewport());
    }
    void TearDown() override
    {
        // Any part may be missing if SetUp stopped early; resetting an empty pointer and deleting
        // null both do nothing.
        counter.reset();
        delete dialog.data();
    }

    QPoint global(const QPoint& p) const { return view->mapToGlobal(p); }
    void drag(const QPoint& from, const QPoint& to) { dragOn(input, view->viewport(), *counter, from, to); }
    QRect selection() const
    {
        // A default QRect has size 0x0, which is what callers get if the view leaves it untouched.
        QRect r;
        view->selectionRect(r);
        return r;
    }

    FakeInput input;
    PatternWindow pattern;
    // Turns null by itself when the dialog is deleted elsewhere, so TearDown cannot delete it
    // twice.
    QPointer<CCatchDialog> dialog;
    CCatchView* view = nullptr;
    std::unique_ptr<MouseCounter> counter;
};

// The expected values use whole-number division, which drops the fraction: at (700, 500) red 188
// becomes 131 and green 244 becomes 170. Rounding in the dimming code would break the comparison.
TEST_F(CaptureFixture, FrozenScreenIsDimmedToSeventyPercent)
{
    const QImage& screen = dialog->screenImage();
    const QImage& dimmed = dialog->dimmedImage();
    ASSERT_FALSE(screen.isNull());
    // Comparing the sizes directly needs one image pixel for each widget unit, so the test expects
    // an unscaled screen.
    ASSERT_EQ(screen.size(), pattern.size());
    for (const QPoint p : {QPoint(10, 20), QPoint(255, 3), QPoint(700, 500)}) {
        const QColor s(screen.pixel(p));
        EXPECT_EQ(s, PatternWindow::colourAt(p.x(), p.y())) << p.x() << "," << p.y();
        const QColor d(dimmed.pixel(p));
        EXPECT_EQ(d.red(), s.red() * 70 / 100);
        EXPECT_EQ(d.green(), s.green() * 70 / 100);
        EXPECT_EQ(d.blue(), s.blue() * 70 / 100);
    }
}

TEST_F(CaptureFixture, DragSelectsResizesAcrossAndMovesWithinTheScreen)
{
    // Both end pixels count: 100 to 300 is 201 columns and 100 to 200 is 101 rows.
    drag({100, 100}, {300, 200});
    EXPECT_EQ(selection(), QRect(100, 100, 201, 101)) << "the pixel under the mouse belongs to it";
    EXPECT_EQ(view->toolBar()->sizeLabel()->text(), "Size:201x101");
    EXPECT_FALSE(view->magnifier()->isVisible());

    // The top-left handle dragged across the bottom-right corner turns the selection over.
    drag({100, 100}, {400, 350});
    // The old corner was at (300, 200), so the turned selection starts one pixel past it and runs
    // to the mouse: 301 to 400 is 100 columns, 201 to 350 is 150 rows.
    EXPECT_EQ(selection(), QRect(301, 201, 100, 150));

    // Moving stops at the screen's edge on that axis only.
    drag({350, 250}, {40, 260});
    // The drag moves by (-310, 10). Left would become 301 - 310 = -9 and is held at 0, while top
    // goes freely from 201 to 211.
    EXPECT_EQ(selection().left(), 0);
    EXPECT_EQ(selection().top(), 211);

    const QImage picture = dialog->selectedImage();
    ASSERT_EQ(picture.size(), selection().size());
    // Picture pixel (5, 5) lies at screen (0 + 5, 211 + 5), which shows that the cut follows the
    // moved selection and not the first one.
    EXPECT_EQ(QColor(picture.pixel(5, 5)), PatternWindow::colourAt(5, 216));
}

TEST_F(CaptureFixture, EmptySelectionDeliversNothing)
{
    // Press and release on one point leave an area of size 0x0, not a single pixel.
    drag({200, 200}, {200, 200});
    EXPECT_EQ(selection().size(), QSize(0, 0));
    EXPECT_EQ(view->toolBar()->sizeLabel()->text(), "Size:0x0");
    EXPECT_FALSE(view->toolBar()->okButton()->isEnabled());
    EXPECT_FALSE(view->toolBar()->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->selectedImage().isNull());
    // Called directly because the disabled button would not pass a click on.
    dialog->CatchedPic();
    EXPECT_TRUE(dialog->isVisible()) << "Complete does nothing without a selection";
}

TEST_F(CaptureFixture, RightClickRemovesTheSelectionThenCancels)
{
    drag({100, 100}, {200, 200});
    // Takes the pointer well clear of the selection, so that the right click does not land on it
    // or its handles.
    input.move(global({500, 500}));
    ASSERT_TRUE(waitUntil([&] { return counter->lastMove == QPoint(500, 500); }, 10000));
    input.button(3, true);
    input.button(3, false);
    // The first click has to be handled before the second is sent, because the same button means
    // something else once no area is left.
    ASSERT_TRUE(waitUntil([&] { return view->area() == nullptr; }, 10000));
    EXPECT_TRUE(dialog->isVisible());
    input.button(3, true);
    input.button(3, false);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }, 10000));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(CaptureFixture, EscapeCancels)
{
    // Synthetic keys go to the window with the input focus, so Escape sent before activation could
    // end up elsewhere.
    dialog->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }, 10000));
    input.key(XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }, 10000));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(CaptureFixture, SaveWritesBmpAndJpg)
{
    QTemporaryDir dir;
    for (const char* name : {"cut.bmp", "cut.jpg"}) {
        if (!dialog)
            break;
        // Columns 40 to 139 and rows 50 to 99 make the 100x50 picture checked below.
        drag({40, 50}, {139, 99});
        const QString path = dir.filePath(name);
        // SavePic blocks in the file dialog's own event loop, so the answer is queued beforehand
        // and runs inside that loop. The captured path outlives it, since SavePic returns within
        // the same pass.
        QTimer::singleShot(0, [&] {
            waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
                      10000);
            if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                fd->selectFile(path);
                // QFileDialog makes accept() protected, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(fd, "accept");
            }
        });
        dialog->SavePic();
        EXPECT_FALSE(dialog->isVisible()) << "a saved capture ends";
        const QImage saved(path);
        EXPECT_EQ(saved.size(), QSize(100, 50)) << name;
        // Reopen for the second format.
        delete dialog.data();
        dialog = new CCatchDialog(&pattern, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        ASSERT_TRUE(
            waitUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); }, 10000));
        // The old view went with the deleted dialog, so both the view and the counter have to be
        // taken from the new one before the next drag.
        view = dialog->view();
        counter = std::make_unique<MouseCounter>(view->viewport());
    }
}

TEST(CaptureTool, CompleteReturnsTheSelectionAndFillsTheClipboard)
{
    FakeInput input;
    ASSERT_TRUE(input.ok());
    PatternWindow pattern;
    ASSERT_TRUE(showAndWait(&pattern));
    // The capture runs its own modal loop: a timer waits there for the dialog, then drags.
    QTimer poll;
    std::unique_ptr<MouseCounter> counter;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CCatchDialog* d = CCatchDialog::current();
        // The timer fires before the dialog exists or is on screen, so it keeps trying until it
        // is. A counter already made means the drag has begun.
        if (!d || !d->windowHandle() || !d->windowHandle()->isExposed() || counter)
            return;
        // Stopped before the drag, whose waits process events and could otherwise let the timer
        // fire again in the middle of it.
        poll.stop();
        QWidget* viewport = d->view()->viewport();
        counter = std::make_unique<MouseCounter>(viewport);
        dragOn(input, viewport, *counter, QPoint(10, 10), QPoint(29, 19));
        d->view()->toolBar()->okButton()->click();
    });
    poll.start(20);
    // Returns only when the modal capture ends, so the timer has to be running before this call.
    const QImage result = catchScreenImage(&pattern, nullptr, true);
    ASSERT_EQ(result.size(), QSize(20, 10));
    // The selection begins at (10, 10), so the result's first pixel carries the pattern's colour
    // from there.
    EXPECT_EQ(QColor(result.pixel(0, 0)), PatternWindow::colourAt(10, 10));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(20, 10));
}

// The selection spans 100 to 160 and 100 to 140. Indices 0 to 3 are the corners, 4 to 7 the
// middles of the edges, 8 the inside and 9 the outside. The handle points lie 2 or 3 units beyond
// the edge, so handles reach outside the selection.
TEST(CaptureTool, HandlesHitInIndexOrder)
{
    CCatchArea area(nullptr);
    area.setSelection(QRectF(100, 100, 60, 40));
    struct Case {
        QPointF p;
        int hit;
    } cases[] = {{{97, 97}, 0},   {{97, 142}, 1}, {{162, 97}, 2},  {{162, 142}, 3}, {{130, 97}, 4},
                 {{130, 142}, 5}, {{97, 120}, 6}, {{162, 120}, 7}, {{130, 120}, 8}, {{50, 50}, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(area.hitTest(c.p), c.hit) << c.p.x() << "," << c.p.y();
    // A tiny selection's overlapping squares resolve to the lowest index.
    area.setSelection(QRectF(100, 100, 2, 2));
    EXPECT_EQ(area.hitTest(QPointF(101, 101)), 0);
}

// The magnifier normally sits 10 right of and 26 below the mouse. Near the right edge it flips to
// 112 left (750 gives 638), near the bottom to 136 up (550 gives 414), each axis on its own.
TEST(CaptureTool, MagnifierAndToolBarPlacement)
{
    QWidget host;
    host.resize(800, 600);
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    CMousePointView magnifier(&host);
    struct Spot {
        QPoint mouse;
        QPoint at;
    } spots[] = {{{100, 100}, {110, 126}},
                 {{750, 100}, {638, 126}},
                 {{100, 550}, {110, 414}},
                 {{700, 480}, {588, 344}}};
    for (const Spot& s : spots) {
        magnifier.setSource(&picture, s.mouse, QRect());
        EXPECT_EQ(magnifier.pos(), s.at) << s.mouse.x() << "," << s.mouse.y();
    }

    CCatchToolBar bar(&host);
    const QRect screen(0, 0, 800, 600);
    bar.showForSelection(screen, QRect(300, 200, 200, 100));
    // The selection's last column is 300 + 200 - 1 = 499 and its last row 299. The bar lines up
    // with the column and starts 10 below the row, at 309.
    EXPECT_EQ(bar.pos(), QPoint(499 - bar.width(), 309));
    bar.showForSelection(screen, QRect(300, 500, 200, 90));
    EXPECT_EQ(bar.pos(), QPoint(499 - bar.width(), 589 - bar.height() - 10))
        << "inside, above the bottom edge";
    bar.showForSelection(screen, QRect(10, 200, 30, 30));
    // The last column is 39, so right alignment would need a negative x for a bar wider than that.
    EXPECT_EQ(bar.pos().x(), 10) << "aligned left when the bar would leave the screen";
}

TEST(CaptureTool, DarkenKeepsTheFourthByte)
{
    // 30 is the percentage taken away, with fractions dropped: 255 gives 178 and 1 gives 0. The
    // fourth byte of each pixel, 77 and 255 here, has to come through unchanged.
    uint8_t px[] = {100, 255, 1, 77, 10, 20, 30, 255};
    darkenPixels(px, sizeof px, 30);
    const uint8_t want[] = {70, 178, 0, 77, 7, 14, 21, 255};
    for (size_t i = 0; i < sizeof px; ++i)
        EXPECT_EQ(px[i], want[i]) << i;
}

} // namespace catchscreenx11_test
