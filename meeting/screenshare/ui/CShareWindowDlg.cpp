/*
 * Lays a red frame around another program's window. followTarget reads that window's state and
 * outer rectangle, then hides, moves or shows the frame; a resize cuts the mask anew and the first
 * show marks the native window. No timer runs here, so the frame moves only when followTarget is
 * called.
 */
#include "meeting/screenshare/ui/CShareWindowDlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>

CShareWindowDlg::CShareWindowDlg(platform::XWindowId target, const platform::X11WindowList* windows,
                                 QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), m_target(target), m_windows(windows)
{
    // Without a compositor a translucent window shows black: the shape does the seeing
    // through instead.
    setAttribute(Qt::WA_ShowWithoutActivating);
    followTarget();
    setWindowTitle("ZTMT_SHARE_INDICATOR_WND");
}

QRect CShareWindowDlg::frameAround(const QRect& window)
{
    // A window at (100, 100) of 800x600 gets a frame at (98, 98) of 804x604.
    return window.adjusted(-kBorder, -kBorder, kBorder, kBorder);
}

void CShareWindowDlg::followTarget()
{
    if (!m_windows || !m_windows->isViewable(m_target)) {
        hide();
        return;
    }
    const QRect outer = m_windows->frameGeometry(m_target);
    if (outer.isEmpty()) {
        hide();
        return;
    }
    const QRect wanted = frameAround(outer);
    if (geometry() != wanted)
        setGeometry(wanted);
    if (!isVisible())
        show();
    if (QGuiApplication::platformName() == "xcb")
        m_windows->stackBelow(winId(), m_target);
}

void CShareWindowDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Done once, at the first show on X: followTarget hides and shows the frame repeatedly.
    if (!m_marked && m_windows && QGuiApplication::platformName() == "xcb") {
        m_windows->markShareFrame(winId());
        m_marked = true;
    }
}

void CShareWindowDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::red);
}

void CShareWindowDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    setMask(QRegion(rect()) - QRegion(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder)));
}
