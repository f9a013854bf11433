/*
 * Builds a dialog from a title bar, a content widget and a bottom widget stacked in an inner
 * frame, and does for it what a window frame would do. The setters only store pointers until
 * relayout() places the widgets. Button clicks are queued and end in applyMaximized() or
 * applyRestored(), which change window state and geometry and then refresh the rounded mask.
 * m_fullScreen steers both the layout and the maximised rectangle, so it is set before either is
 * worked out.
 */
#include "meeting/widgets/QNoNCDialog.h"

#include "meeting/widgets/TitleBar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

QNoNCDialog::QNoNCDialog(QWidget* parent, Qt::WindowFlags flags)
    : QWinEventFilterDlg(parent, flags), m_flags(flags)
{
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->setSpacing(0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("dlgFrame"));
    own->addWidget(m_frame);
}

void QNoNCDialog::setTitleBar(TitleBar* bar, bool relayoutNow)
{
    // With relayoutNow false the new bar is neither placed nor reflected in the window flags;
    // relayout() and updateWindowFlags() are then left to the caller.
    m_titleBar = bar;
    if (relayoutNow) {
        relayout();
        updateWindowFlags();
    }
}

void QNoNCDialog::setContentWidget(QWidget* widget, bool relayoutNow)
{
    m_content = widget;
    // A titled widget names the dialog, and changeEvent() passes the name on to the title bar. An
    // untitled one leaves the old title.
    if (widget && !widget->windowTitle().isEmpty())
        setWindowTitle(widget->windowTitle());
    if (relayoutNow)
        relayout();
}

void QNoNCDialog::setBottomWidget(QWidget* widget, bool relayoutNow)
{
    m_bottom = widget;
    if (relayoutNow)
        relayout();
}

void QNoNCDialog::setRejectAcceptEnabled(bool reject, bool accept)
{
    m_rejectEnabled = reject;
    m_acceptEnabled = accept;
}

void QNoNCDialog::relayout()
{
    // In full screen the content moves out of the frame into the dialog's own layout. The title
    // bar and bottom widget stay behind in the hidden frame. The normal branch brings the content
    // back by adding it to the new stack.
    if (m_fullScreen) {
        m_frame->hide();
        if (m_content) {
            layout()->addWidget(m_content);
            m_content->show();
        }
        return;
    }
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (m_titleBar)
        stack->addWidget(m_titleBar);
    if (m_content)
        stack->addWidget(m_content);
    else
        stack->addStretch(0);
    if (m_bottom)
        stack->addWidget(m_bottom);
    // A widget keeps its first layout and refuses another, so the old one has to go before
    // setLayout(). Deleting a layout does not delete the widgets in it.
    delete m_frame->layout();
    m_frame->setLayout(stack);
    m_frame->show();
}

void QNoNCDialog::setFullScreen(bool on)
{
    if (m_fullScreen == on)
        return;
    // relayout() and applyMaximized() both read the flag. Leaving full screen also goes through
    // applyMaximized(), so the dialog ends up maximised, not at its normal size.
    m_fullScreen = on;
    relayout();
    applyMaximized();
}

QRect QNoNCDialog::maximizedGeometryFor(const QRect& screen, const QRect& available,
                                        const TaskbarInfo& taskbar, bool fullScreen)
{
    if (fullScreen)
        return screen;
    QRect area = available;
    // A hiding task bar reserves nothing; leaving its edge's last pixel row free lets
    // the mouse still reach it there.
    if (taskbar.autoHide) {
        switch (taskbar.edge) {
        case kTaskbarLeft:
            area.setLeft(area.left() + 1);
            break;
        case kTaskbarTop:
            area.setTop(area.top() + 1);
            break;
        case kTaskbarRight:
            area.setRight(area.right() - 1);
            break;
        default:
            area.setBottom(area.bottom() - 1);
            break;
        }
    }
    return area;
}

QRect QNoNCDialog::maximizedGeometry() const
{
    const QScreen* screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    TaskbarInfo taskbar;
    getTaskbarInfo(taskbar);
    return maximizedGeometryFor(screen->geometry(), screen->availableGeometry(), taskbar, m_fullScreen);
}

QRect QNoNCDialog::maximizedPlacement() const
{
    const QRect area = maximizedGeometry();
    // The minimum is applied last and wins over the maximum. In a 1920 x 1040 area, a dialog
    // limited to 1200 x 800 gets that size at the area's top-left corner.
    const QSize size = area.size().boundedTo(maximumSize()).expandedTo(minimumSize());
    return QRect(area.topLeft(), size);
}

QRegion QNoNCDialog::windowRegion(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return QRegion();
    // Rows of the top corners cut by a 9 x 9 ellipse; everything from the first row
    // the ellipse no longer cuts down to the bottom is a plain rectangle.
    constexpr double radius = 4.5;
    QRegion region;
    int y = 0;
    for (; y < 5 && y < h; ++y) {
        // The distance is taken from the middle of the pixel row. Row 0 has dy 4.0 and inset 2,
        // row 1 has dy 3.0 and inset 1, and row 2 rounds to 0 and ends the loop. A dialog 300 wide
        // thus shows pixels 2 to 297 in its first row.
        const double dy = radius - (y + 0.5);
        const int inset = static_cast<int>(std::lround(radius - std::sqrt(radius * radius - dy * dy)));
        if (inset == 0)
            break;
        region += QRect(inset, y, w - 2 * inset, 1);
    }
    if (y < h)
        region += QRect(0, y, w, h - y);
    return region;
}

void QNoNCDialog::updateWindowRgn()
{
    // Nothing can be shaped without a handle; setHwnd() calls this again after storing one. The
    // mask has a fixed size, so each resize must renew it or the window would stay clipped to its
    // old outline.
    if (!hwnd())
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        clearMask();
    else
        setMask(windowRegion(frameGeometry().size()));
}

void QNoNCDialog::updateWindowFlags()
{
    if (!m_titleBar)
        return;
    // Starting from the constructor's flags drops hints added for an earlier title bar. The button
    // numbers are also mask bits: 1 close, 2 maximise, 4 minimise. A hint needs both the button
    // and its bit.
    Qt::WindowFlags flags = m_flags;
    const int mask = m_titleBar->buttonMask();
    if (m_titleBar->getButton(1) && (mask & 1))
        flags |= Qt::WindowCloseButtonHint;
    if (m_titleBar->getButton(4) && (mask & 4))
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_titleBar->getButton(2) && (mask & 2))
        flags |= Qt::WindowMaximizeButtonHint;
    // Repeats the choice made by showInTaskBar(), which rebuilding from m_flags would otherwise
    // undo.
    if (m_inTaskBar)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
    if (flags == windowFlags())
        return;
    // Changing the flags makes a new native window and hides the old one.
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void QNoNCDialog::showInTaskBar()
{
    // A window of type dialog is kept off the panel's task list; a plain window is not.
    m_inTaskBar = true;
    Qt::WindowFlags flags = windowFlags();
    if ((flags & Qt::WindowType_Mask) != Qt::Window) {
        const bool wasVisible = isVisible();
        setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Window);
        if (wasVisible)
            show();
    }
}

bool QNoNCDialog::isPosInWidget(const QPoint& globalPos, QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return false;
    // frameGeometry() is relative to the parent, so the rectangle is moved to global coordinates
    // before the test.
    QRect rect = widget->frameGeometry();
    rect.moveTopLeft(widget->mapToGlobal(QPoint(0, 0)));
    return rect.contains(globalPos);
}

bool QNoNCDialog::isOverTitleBarControl(QWidget* parent, const QPoint& globalPos)
{
    if (!parent)
        return false;
    // The first visible child under the point decides. Plain QWidget and QFrame containers are
    // searched further, a QLabel counts as free area, and other classes count as controls. The
    // class name must match exactly, so a label subclass with its own Q_OBJECT blocks dragging.
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !isPosInWidget(globalPos, widget))
            continue;
        const QLatin1String name(widget->metaObject()->className());
        if (name == QLatin1String("QLabel"))
            return false;
        if (name != QLatin1String("QWidget") && name != QLatin1String("QFrame"))
            return true;
        return isOverTitleBarControl(widget, globalPos);
    }
    return false;
}

bool QNoNCDialog::isCaptionAt(const QPoint& globalPos) const
{
    if (!m_titleBar || !m_titleBar->isVisibleTo(this))
        return false;
    const QPoint pos = mapFromGlobal(globalPos);
    // The caption is a strip across the top of the dialog, which relies on relayout() placing the
    // title bar first.
    if (!QRect(0, 0, frameGeometry().width(), m_titleBar->height()).contains(pos))
        return false;
    return !isOverTitleBarControl(m_titleBar, globalPos);
}

void QNoNCDialog::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isCaptionAt(e->globalPosition().toPoint()) && windowHandle()) {
        // The window system carries out the move from here, so this class needs no mouse-move
        // handling.
        windowHandle()->startSystemMove();
        e->accept();
        return;
    }
    QWinEventFilterDlg::mousePressEvent(e);
}

void QNoNCDialog::mouseDoubleClickEvent(QMouseEvent* e)
{
    // As a framed window's caption: a double click maximises or restores when the
    // title bar offers maximising.
    if (e->button() == Qt::LeftButton && isCaptionAt(e->globalPosition().toPoint()) && m_titleBar &&
        (m_titleBar->buttonMask() & 2) && m_titleBar->getButton(2)) {
        if (windowState() & Qt::WindowMaximized)
            OnRestoreBtnClicked();
        else
            OnMaxBtnClicked();
        e->accept();
        return;
    }
    QWinEventFilterDlg::mouseDoubleClickEvent(e);
}

void QNoNCDialog::setHwnd(WId handle)
{
    QWinEventFilterDlg::setHwnd(handle);
    updateWindowRgn();
}

bool QNoNCDialog::event(QEvent* e)
{
    // The base class goes first, so the mask is computed after it has dealt with the resize.
    const bool handled = QWinEventFilterDlg::event(e);
    switch (e->type()) {
    case QEvent::WindowActivate:
        emit s_WindowActiveChanged(true);
        break;
    case QEvent::WindowDeactivate:
        emit s_WindowActiveChanged(false);
        break;
    case QEvent::Resize:
        updateWindowRgn();
        break;
    default:
        break;
    }
    return handled;
}

void QNoNCDialog::changeEvent(QEvent* e)
{
    QWinEventFilterDlg::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange) {
        if (m_titleBar)
            m_titleBar->setTitle(windowTitle());
    } else if (e->type() == QEvent::WindowStateChange) {
        if (m_titleBar)
            m_titleBar->updateButtons();
        updateWindowRgn();
    }
}

void QNoNCDialog::accept()
{
    // QDialog's Esc handling calls the virtual reject(), so these switches stop the keys. They
    // stop direct calls from code too: accept() does nothing until setRejectAcceptEnabled() allows
    // it.
    if (m_acceptEnabled)
        QDialog::accept();
}

void QNoNCDialog::reject()
{
    if (m_rejectEnabled)
        QDialog::reject();
}

void QNoNCDialog::closeEvent(QCloseEvent* e)
{
    // The close button, the window menu and the window manager's close always end the
    // dialog, whatever the Esc switch says.
    QDialog::reject();
    e->accept();
}

void QNoNCDialog::applyMaximized()
{
    const Qt::WindowStates state = windowState();
    // Only a window in its normal state has a geometry worth returning to. Going from maximised to
    // full screen keeps the rectangle saved earlier.
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_normalGeometry = geometry();
    Qt::WindowStates next = (state & ~Qt::WindowMinimized) | Qt::WindowMaximized;
    if (m_fullScreen)
        next |= Qt::WindowFullScreen;
    else
        next &= ~Qt::WindowFullScreen;
    setWindowState(next);
    // Set after the state, so the last rectangle asked for is the dialog's own, with its size
    // limits and task bar gap.
    setGeometry(maximizedPlacement());
    if (!isVisible())
        show();
    updateWindowRgn();
}

void QNoNCDialog::applyRestored()
{
    const Qt::WindowStates state = windowState();
    // Only the minimised bit is dropped here, so a dialog minimised while maximised comes back
    // maximised. The other branch returns to the saved rectangle, if one was ever saved.
    if (state & Qt::WindowMinimized) {
        // Back from the task bar to the state the window had before.
        setWindowState(state & ~Qt::WindowMinimized);
    } else {
        setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
    }
    show();
    updateWindowRgn();
}

// The window commands run after the click that asked for them has been handled, as a
// posted system command would.
void QNoNCDialog::OnMinBtnClicked()
{
    // With this as context, the queued call is dropped if the dialog is destroyed before it runs.
    QMetaObject::invokeMethod(
        this, [this] { setWindowState(windowState() | Qt::WindowMinimized); }, Qt::QueuedConnection);
}

void QNoNCDialog::OnMaxBtnClicked()
{
    QMetaObject::invokeMethod(
        this, [this] { applyMaximized(); }, Qt::QueuedConnection);
}

void QNoNCDialog::OnRestoreBtnClicked()
{
    QMetaObject::invokeMethod(
        this, [this] { applyRestored(); }, Qt::QueuedConnection);
}
