// The place log on an X server under a window manager that applies a window's new size and
// its new place in two steps (a page swapped for a larger one and the window centred
// again, answered late by a busy manager): the place the log gives last for the button
// is where the button ends, whichever step comes first.
#include "WidgetTestSupport.h"
#include "meeting/widgets/PlaceLogger.h"

#include "support/LogCapture.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// Last: its macros (None, Bool, Status...) would break the headers above.
#include <X11/Xlib.h>

namespace {

QString lastPlace(const LogCapture& log)
{
    const QStringList lines = log.lines().filter("Window: \"corner\" at (");
    if (lines.isEmpty())
        return QString();
    return lines.last().mid(lines.last().indexOf("Window: "));
}

QString placeOf(QWidget* button)
{
    const QPoint c = button->mapToGlobal(button->rect().center());
    return QString("Window: \"corner\" at (%1, %2)").arg(c.x()).arg(c.y());
}

int redirectRefused = 0;
int noteError(Display*, XErrorEvent*)
{
    ++redirectRefused;
    return 0;
}

// Takes the windows' geometry requests as a window manager does; the test applies them.
class HeldManager {
  public:
    HeldManager() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        XErrorHandler before = XSetErrorHandler(noteError);
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask);
        XSync(m_display, False);
        XSetErrorHandler(before);
    }
    ~HeldManager()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool managing() const { return m_display && redirectRefused == 0; }

    // Reads the requests that came for the window: true once it asked for the rectangle.
    bool asked(unsigned long window, const QRect& wanted)
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != ConfigureRequest || event.xconfigurerequest.window != window)
                continue;
            const XConfigureRequestEvent& r = event.xconfigurerequest;
            if (r.value_mask & CWX)
                m_asked.moveLeft(r.x);
            if (r.value_mask & CWY)
                m_asked.moveTop(r.y);
            if (r.value_mask & CWWidth)
                m_asked.setWidth(r.width);
            if (r.value_mask & CWHeight)
                m_asked.setHeight(r.height);
        }
        return m_asked == wanted;
    }
    void startFrom(const QRect& r) { m_asked = r; }
    void resize(unsigned long window, const QSize& size)
    {
        XResizeWindow(m_display, window, size.width(), size.height());
        XSync(m_display, False);
    }
    void move(unsigned long window, const QPoint& place)
    {
        XMoveWindow(m_display, window, place.x(), place.y());
        XSync(m_display, False);
    }

  private:
    Display* m_display;
    QRect m_asked;
};

TEST(PlaceLoggerX11, TheLastPlaceLoggedIsWhereTheButtonEndsAfterAManagerAnswersInTwoSteps)
{
    QTemporaryDir dir;
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());

    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QHBoxLayout(&window);
    layout->addStretch();
    // At the right edge: the window's width moves it as much as the window's place does.
    auto* corner = new QPushButton("corner", &window);
    layout->addWidget(corner, 0, Qt::AlignTop);
    new PlaceLogger(&window, "Window", [&] { return QList<QPair<QString, QWidget*>>{{"corner", corner}}; });
    window.setFixedSize(500, 336);
    window.move(710, 372);
    ASSERT_TRUE(showAndWait(&window));
    ASSERT_TRUE(waitUntil([&] { return lastPlace(log) == placeOf(corner); }, 10000, 20))
        << qPrintable(lastPlace(log)) << " but the button is " << qPrintable(placeOf(corner));

    HeldManager manager;
    ASSERT_TRUE(manager.managing()) << "another window manager runs on this display";
    const unsigned long id = window.winId();

    // A login page and a meeting list by turns, centred on a 1920 x 1080 screen.
    const struct {
        QRect to;
        bool sizeFirst;
    } pages[] = {
        {{640, 300, 640, 480}, true},  {{710, 372, 500, 336}, true}, {{560, 240, 800, 600}, true},
        {{640, 300, 640, 480}, false}, {{810, 440, 300, 200}, true},
    };
    QRect from = window.geometry();
    for (const auto& page : pages) {
        SCOPED_TRACE(QString("%1x%2 at %3,%4, %5 first")
                         .arg(page.to.width())
                         .arg(page.to.height())
                         .arg(page.to.x())
                         .arg(page.to.y())
                         .arg(page.sizeFirst ? "size" : "place")
                         .toStdString());
        manager.startFrom(from);
        window.setFixedSize(page.to.size());
        window.move(page.to.topLeft());
        ASSERT_TRUE(waitUntil([&] { return manager.asked(id, page.to); }, 10000, 5));

        // The first step is applied and logged before the second comes.
        const QRect between =
            page.sizeFirst ? QRect(from.topLeft(), page.to.size()) : QRect(page.to.topLeft(), from.size());
        if (page.sizeFirst)
            manager.resize(id, page.to.size());
        else
            manager.move(id, page.to.topLeft());
        ASSERT_TRUE(waitUntil(
            [&] { return window.windowHandle()->geometry() == between && lastPlace(log) == placeOf(corner); },
            10000, 5))
            << qPrintable(lastPlace(log)) << " but the button is " << qPrintable(placeOf(corner));

        if (page.sizeFirst)
            manager.move(id, page.to.topLeft());
        else
            manager.resize(id, page.to.size());
        ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->geometry() == page.to; }, 10000, 5));
        EXPECT_TRUE(waitUntil([&] { return lastPlace(log) == placeOf(corner); }, 5000, 20))
            << qPrintable(lastPlace(log)) << " but the button is " << qPrintable(placeOf(corner));
        from = page.to;
    }
}

} // namespace
