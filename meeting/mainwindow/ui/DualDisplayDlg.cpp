/*
 * Keeps a frameless window stretched over one screen, follows that screen's geometry changes, and
 * closes when the screen goes, announcing a close before the base class handles it.
 */
#include "meeting/mainwindow/ui/DualDisplayDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

DualDisplayDlg::DualDisplayDlg(QScreen* screen)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_screen(screen)
{
    setObjectName("DualDisplayDlg");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    followGeometry();
    connect(qApp, &QGuiApplication::screenRemoved, this, &DualDisplayDlg::onScreenRemoved);
    if (m_screen)
        connect(m_screen, &QScreen::geometryChanged, this, &DualDisplayDlg::followGeometry);
}

void DualDisplayDlg::followGeometry()
{
    if (!m_screen)
        return;
    setScreen(m_screen);
    setGeometry(m_screen->geometry());
}

void DualDisplayDlg::onScreenRemoved(QScreen* screen)
{
    // A null pointer means the screen object is already destroyed, so any removal closes the
    // window then.
    if (screen == m_screen || !m_screen)
        close();
}

void DualDisplayDlg::closeEvent(QCloseEvent* event)
{
    emit s_closeing();
    QWidget::closeEvent(event);
}
