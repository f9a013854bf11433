/*
 * Draws a tab-like button with a small close button at its right end. Hovering and checking both
 * feed updateCloseButton(), while closeArea() reserves the same room in the size hint and the
 * label, so text and cross do not overlap. Closing and the context menu are only reported by
 * signals.
 */
#include "meeting/widgets/QTabItemBtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

QTabItemBtn::QTabItemBtn(QWidget* parent) : QPushButton(parent), m_closeBtn(new QToolButton(this))
{
    m_closeBtn->setObjectName(QStringLiteral("TabItemBtnClose"));
    m_closeBtn->setFixedSize(12, 12);
    m_closeBtn->setAutoRaise(true);
    m_closeBtn->setIconSize(QSize(10, 10));
    m_closeBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    m_closeBtn->hide();
    connect(this, &QPushButton::toggled, this, &QTabItemBtn::onCheckStateChange);
    connect(m_closeBtn, &QToolButton::clicked, this, &QTabItemBtn::onCloseBtnClick);
    setObjectName(QStringLiteral("Oid_TabItemBtn"));
}

void QTabItemBtn::setCloseEnabled(bool enabled)
{
    m_closeBtn->setEnabled(enabled);
}

void QTabItemBtn::updateCloseButton()
{
    // Both conditions count, so a tab unchecked under the mouse keeps its cross until the mouse
    // leaves.
    m_closeBtn->setVisible(isChecked() || m_hovered);
}

void QTabItemBtn::onCheckStateChange(bool)
{
    updateCloseButton();
}

void QTabItemBtn::enterEvent(QEnterEvent* e)
{
    m_hovered = true;
    updateCloseButton();
    QPushButton::enterEvent(e);
}

void QTabItemBtn::leaveEvent(QEvent* e)
{
    m_hovered = false;
    updateCloseButton();
    QPushButton::leaveEvent(e);
}

void QTabItemBtn::resizeEvent(QResizeEvent* e)
{
    QPushButton::resizeEvent(e);
    // In a button 100 wide the cross starts at x 86 and ends 2 pixels short of the right edge.
    m_closeBtn->move(width() - m_closeBtn->width() - 2, (height() - m_closeBtn->height()) / 2);
}

void QTabItemBtn::onCloseBtnClick()
{
    emit tabItemClose();
}

void QTabItemBtn::contextMenuEvent(QContextMenuEvent* e)
{
    // The event belongs to the caller, so receivers must use the pointer during the signal and not
    // keep it.
    emit tabItemContextMenu(e);
}

int QTabItemBtn::closeArea() const
{
    // 12 pixels of cross and 2 on either side, 16 in all.
    return m_closeBtn->width() + 4;
}

QSize QTabItemBtn::sizeHint() const
{
    return QPushButton::sizeHint() + QSize(closeArea(), 0);
}

QRect QTabItemBtn::labelRect() const
{
    // The cross's room is kept whether it shows or not, so the text does not move.
    return rect().adjusted(0, 0, -closeArea(), 0);
}

QString QTabItemBtn::shownText() const
{
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
    // A button narrower than the cross and margin would give a negative width, hence the 0.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, labelRect().width() - margin));
}

void QTabItemBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The pressed look is removed, while the checked state stays in the option and is still drawn.
    option.state &= ~QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    option.rect = labelRect();
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
