/*
 * Keeps the stored window id current by looking it up on window events and ahead of each native
 * event, which reaches the dialog only if the filter did not handle it.
 */
#include "meeting/widgets/QWinEventFilterDlg.h"

#include <QEvent>

QWinEventFilterDlg::QWinEventFilterDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void QWinEventFilterDlg::setHwnd(WId handle)
{
    m_hwnd = handle;
}

void QWinEventFilterDlg::learnHandle()
{
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    // internalWinId() reads the id without creating a native window, as winId() would.
    const WId id = internalWinId();
    if (id != 0 && id != m_hwnd)
        setHwnd(id);
}

bool QWinEventFilterDlg::event(QEvent* e)
{
    // A new native window (first show, or changed window flags) announces itself here.
    if (e->type() == QEvent::WinIdChange || e->type() == QEvent::Show)
        learnHandle();
    return QDialog::event(e);
}

bool QWinEventFilterDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    learnHandle();
    if (m_filter && m_filter->filterNativeEvent(eventType, message, result))
        return true;
    return QDialog::nativeEvent(eventType, message, result);
}
