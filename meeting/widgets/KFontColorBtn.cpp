#include "meeting/widgets/KFontColorBtn.h"

#include <QPainter>
#include <QPixmap>

KFontColorBtn::KFontColorBtn(QWidget* parent) : QToolButton(parent)
{
    m_font.setFamily(tr("Microsoft yahei"));
    m_font.setPixelSize(14);
    m_font.setBold(true);
}

void KFontColorBtn::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void KFontColorBtn::paintEvent(QPaintEvent* e)
{
    QToolButton::paintEvent(e);
    const QToolButton::ToolButtonPopupMode mode = popupMode();
    if (mode == QToolButton::InstantPopup)
        return;
    const int w = width();
    const int h = height();
    QPixmap bar(1, 1);
    bar.fill(m_color);
    QPainter painter(this);
    painter.setFont(m_font);
    const int flags = Qt::AlignHCenter | Qt::AlignJustify;
    if (mode == QToolButton::MenuButtonPopup) {
        painter.drawText(QRect(0, 0, w - 10, h - 7), flags, QStringLiteral("A"));
        painter.drawPixmap(QRect(6, h - 7, 13, 4), bar);
    } else {
        const int s = isDown() ? 1 : 0;
        painter.drawText(QRect(s, s, w, h - 7), flags, QStringLiteral("A"));
        painter.drawPixmap(QRect(s + 4, h + s - 7, 13, 4), bar);
    }
}
