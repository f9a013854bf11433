// Small helpers of the shared-widget tests.
#pragma once

#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Shows a window and waits until the platform has really put it on screen.
inline bool showAndWait(QWidget* w)
{
    w->show();
    return waitUntil([w] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); },
                     10000);
}

// Presses the left button at from, moves to to with the button held and, unless told
// otherwise, releases there.
inline void dragWidget(QWidget* w, const QPoint& from, const QPoint& to, bool release = true)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    if (release)
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// Closes the pop-ups a test left showing and frees them: one without an anchor is a
// window of its own that only its own timer closes, so it would outlive the test.
inline void closeLeftPopups()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<PopupInfoDlg*>(window))
            window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Shows the full-screen floating bar over a host for one scope; the host owns the bar
// meanwhile, so the bar is always handed back before the host goes.
class FloatBarShown {
  public:
    explicit FloatBarShown(QWidget* host)
    {
        KFloatBar::instance()->setHost(host);
        KFloatBar::instance()->QWidget::show();
    }
    ~FloatBarShown()
    {
        KFloatBar::instance()->hide();
        KFloatBar::instance()->setHost(nullptr);
    }
};
