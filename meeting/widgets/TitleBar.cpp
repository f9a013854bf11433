/*
 * Wires up to four window buttons to the host dialog, shows those that fit the mask and the host's
 * window state, and paints the background. setButtons() stores and connects the buttons, sets
 * their visibility and then has the host update its window flags. The state is read only when
 * updateButtons() runs, so it must be called again after each change of state.
 */
#include "meeting/widgets/TitleBar.h"

#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/WidgetResources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>

TitleBar::TitleBar(QNoNCDialog* host, int mask) : QLabel(host), m_mask(mask), m_host(host)
{
    ensureWidgetResources();
    setObjectName(QStringLiteral("dlgTitleBar"));
    setFixedHeight(40);
}

void TitleBar::setButtons(QAbstractButton* close, QAbstractButton* minimize, QAbstractButton* restore,
                          QAbstractButton* maximize)
{
    m_closeBtn = close;
    m_minBtn = minimize;
    m_restoreBtn = restore;
    m_maxBtn = maximize;
    if (m_host) {
        // Unique connections allow the same buttons to be set again without one click acting
        // twice.
        if (close)
            connect(close, &QAbstractButton::clicked, m_host, &QWidget::close, Qt::UniqueConnection);
        if (minimize)
            connect(minimize, &QAbstractButton::clicked, m_host, &QNoNCDialog::OnMinBtnClicked,
                    Qt::UniqueConnection);
        if (maximize)
            connect(maximize, &QAbstractButton::clicked, m_host, &QNoNCDialog::OnMaxBtnClicked,
                    Qt::UniqueConnection);
        if (restore)
            connect(restore, &QAbstractButton::clicked, m_host, &QNoNCDialog::OnRestoreBtnClicked,
                    Qt::UniqueConnection);
    }
    updateButtons();
    if (m_host)
        m_host->updateWindowFlags();
}

void TitleBar::updateButtons()
{
    // The states are flags that can be combined: a minimised window may still carry the maximised
    // one, so both are tested.
    const Qt::WindowStates state = m_host ? m_host->windowState() : Qt::WindowNoState;
    const bool maximized = state & Qt::WindowMaximized;
    const bool minimized = state & Qt::WindowMinimized;
    if (m_minBtn)
        m_minBtn->setVisible(!minimized && (m_mask & 4));
    // Restore takes the place of the button that the state hides. Mask 7 on a maximised window
    // shows minimise, restore and close; with mask 5 restore appears only while minimised.
    if (m_restoreBtn)
        m_restoreBtn->setVisible((maximized && (m_mask & 2)) || (minimized && (m_mask & 4)));
    if (m_maxBtn)
        m_maxBtn->setVisible(!maximized && (m_mask & 2));
    if (m_closeBtn)
        m_closeBtn->setVisible(m_mask & 1);
}

// Restore has no kind of its own, since it shares the mask bits of maximise and minimise.
QAbstractButton* TitleBar::getButton(int kind) const
{
    switch (kind) {
    case 1:
        return m_closeBtn;
    case 2:
        return m_maxBtn;
    case 4:
        return m_minBtn;
    default:
        return nullptr;
    }
}

void TitleBar::setIcon(const QPixmap&) {}

void TitleBar::setTitle(const QString&) {}

void TitleBar::paintEvent(QPaintEvent*)
{
    // Compared with the top-level window around the bar, so the bar is drawn inactive while a
    // child dialog is the active one.
    const bool active = QApplication::activeWindow() == window();
    const QPixmap image(active ? QStringLiteral(":/Res/mainTitleBk_active.png")
                               : QStringLiteral(":/Res/mainTitleBk.png"));
    if (image.isNull())
        return;
    // With a bar 500 wide and a picture 300 wide, the right part fills x 200 to 499 and the two
    // columns stretch over 0 to 199.
    const int pw = image.width();
    const int ph = image.height();
    const int w = frameGeometry().width();
    QPainter painter(this);
    // The picture's right part ends the bar; its first two columns stretch over the rest.
    painter.drawPixmap(QRect(w - pw, 0, pw, ph), image, QRect(2, 0, pw - 2, ph));
    // A bar no wider than the picture has nothing left to fill; the picture then starts at or left
    // of its edge and is clipped.
    if (w - pw > 0)
        painter.drawPixmap(QRect(0, 0, w - pw, ph), image, QRect(0, 0, 2, ph));
}
