/*
 * Shows one widget at a time full screen inside the host dialog and undoes this again. Entering
 * saves the dialog's current content, swaps the widget in and starts the edge timer; leaving
 * reverses these steps and hands the widget back through s_exitFullScreen. An event filter on the
 * host and the floating bar turns Esc into s_exitClicked, which is only a request: the view stays
 * up until exitFullScreen() is called. setHost() must come before enterFullScreen(), which
 * otherwise does nothing.
 */
#include "meeting/widgets/QFullScreen.h"

#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/DockWindows.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>

QFullScreen* QFullScreen::instance()
{
    static QFullScreen fullScreen;
    return &fullScreen;
}

QFullScreen::QFullScreen() : m_escTip(new CToolTip(nullptr))
{
    // Only a full-screen window covers the task bar: the edge is watched while one is up.
    m_edgeTimer.setInterval(300);
    connect(&m_edgeTimer, &QTimer::timeout, this, &QFullScreen::slot_checkSysTaskBarPopup);
}

QFullScreen::~QFullScreen()
{
    if (m_escTip)
        m_escTip->deleteLater();
}

CToolTip* QFullScreen::tip()
{
    if (!m_escTip)
        m_escTip = new CToolTip(nullptr);
    return m_escTip;
}

void QFullScreen::setHost(QWidget* host)
{
    m_host = host;
}

void QFullScreen::enterFullScreen(QWidget* widget, bool doubleClickHint)
{
    auto* host = qobject_cast<QNoNCDialog*>(m_host.data());
    if (!host || !widget)
        return;
    // An earlier view is left first, so that contentWidget() below yields the page's own content
    // and not the widget of that view.
    exitFullScreen();
    m_current = widget;
    m_doubleClickHint = doubleClickHint;
    m_previous = host->contentWidget();
    // No relayout here: setFullScreen() does it once, with the new content already in place.
    host->setContentWidget(widget, false);
    host->setFullScreen(true);
    m_inEdgeZone = false;
    m_edgeTimer.start();
    widget->show();
    widget->setFocus();

    KFloatBar* bar = KFloatBar::instance();
    m_bar = bar;
    bar->setHost(host);
    bar->installEventFilter(this);
    // The bar is the same object on each entry. Without UniqueConnection a second entry would
    // connect it again and one click would send two requests.
    connect(bar, &KFloatBar::s_exitFullScreen, this, &QFullScreen::s_exitClicked, Qt::UniqueConnection);
    host->installEventFilter(this);
    bar->activateWindow();
    host->activateWindow();
    QTimer::singleShot(10, this, &QFullScreen::ShowEscTip);
}

void QFullScreen::exitFullScreen()
{
    if (!m_current)
        return;
    // The tip is taken out of the widget before the widget is handed back, so it does not share
    // that widget's fate.
    m_edgeTimer.stop();
    if (m_escTip) {
        m_escTip->close();
        m_escTip->setParent(nullptr, m_escTip->windowFlags());
    }
    auto* host = qobject_cast<QNoNCDialog*>(m_host.data());
    if (host)
        host->removeEventFilter(this);
    if (m_bar)
        m_bar->removeEventFilter(this);
    if (host)
        host->setContentWidget(m_previous, false);
    m_previous = nullptr;
    QWidget* widget = m_current;
    // Cleared before the signal, so a receiver that calls exitFullScreen() again returns at once.
    // The signal precedes setFullScreen(false), which lets the receiver take its widget back
    // before the dialog is laid out.
    m_current = nullptr;
    emit s_exitFullScreen(widget);
    KFloatBar::instance()->setHost(nullptr);
    if (host) {
        host->setFullScreen(false);
        host->activateWindow();
    }
}

void QFullScreen::ShowEscTip()
{
    // The call comes from a 10 ms timer, and the view may have been left in the meantime.
    if (!m_current)
        return;
    ToolTipParam style;
    style.showArrow = false;
    style.showTime = 2000;
    style.borderColor = QColor(0, 0, 0, 0);
    style.backgroundColor = QColor(0, 0, 0, 128);
    style.textColor = QColor(255, 255, 255, 255);
    CToolTip* escTip = tip();
    escTip->setStyleInfo(style);
    QString text = tr("Press ESC to exit full screen");
    if (m_doubleClickHint)
        text += tr("\nDouble-click the also can switch!");
    const QPoint point = m_current->mapToGlobal(m_current->rect().center()) - QPoint(0, 100);
    // Passing the flags along keeps the tip's window type; setParent() with a parent alone would
    // reset them.
    escTip->setParent(m_current, escTip->windowFlags());
    escTip->showAt(point, text);
}

bool QFullScreen::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        (watched == m_host || watched == m_bar)) {
        emit s_exitClicked();
        return true;
    }
    if (watched == m_host || !m_current || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return QObject::eventFilter(watched, e);
    if (watched == m_bar && m_host) {
        // Keys typed while the bar has the focus belong to the full-screen page.
        m_host->activateWindow();
        if (QWidget* focus = m_host->focusWidget()) {
            auto* key = static_cast<QKeyEvent*>(e);
            // The focus widget gets a copy, and the original ends here so the bar does not act on
            // it as well.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           static_cast<ushort>(key->count()));
            QApplication::sendEvent(focus, &copy);
        }
        return true;
    }
    return QObject::eventFilter(watched, e);
}

QRect QFullScreen::edgeZone(const TaskbarInfo& taskbar)
{
    // QRect's right() and bottom() are the last pixel inside, so an offset of 2 gives 3 pixels. A
    // bottom bar 40 high starting at y 1040 ends at 1079, and its zone is rows 1077 to 1079.
    QRect zone = taskbar.rect;
    switch (taskbar.edge) {
    case kTaskbarLeft:
        zone.setRight(zone.left() + 2);
        break;
    case kTaskbarTop:
        zone.setBottom(zone.top() + 2);
        break;
    case kTaskbarRight:
        zone.setLeft(zone.right() - 2);
        break;
    default:
        zone.setTop(zone.bottom() - 2);
        break;
    }
    return zone;
}

bool QFullScreen::checkEdge(const QPoint& cursor, const TaskbarInfo& taskbar)
{
    // Two checks in a row must find the cursor in the zone, so one that merely crosses the edge
    // between ticks raises nothing. While it rests there, each further check returns true again.
    const bool wasInZone = m_inEdgeZone;
    m_inEdgeZone = edgeZone(taskbar).contains(cursor);
    return wasInZone && m_inEdgeZone;
}

void QFullScreen::slot_checkSysTaskBarPopup()
{
    TaskbarInfo taskbar;
    getTaskbarInfo(taskbar);
    if (checkEdge(QCursor::pos(), taskbar))
        raiseTaskbar();
}

void QFullScreen::raiseTaskbar()
{
    raiseDockWindows();
    emit s_raiseTaskbar();
}
