/*
 * Paints the bar and the text itself in place of the line edit's usual look, with the bar's width
 * taken from value and maximum.
 */
#include "meeting/widgets/QProgressLineEdit.h"

#include <QLinearGradient>
#include <QPainter>

QProgressLineEdit::QProgressLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
}

void QProgressLineEdit::setValue(int value)
{
    // Level meters set their value on every tick: the same value paints the same bar.
    const int clamped = qMin(value, m_maximum);
    if (clamped == m_value)
        return;
    m_value = clamped;
    repaint();
}

void QProgressLineEdit::setMaximum(int maximum)
{
    // Keeps the divisor in barWidth() from being zero.
    m_maximum = maximum == 0 ? 100 : maximum;
    repaint();
}

int QProgressLineEdit::barWidth(int widgetWidth) const
{
    // The product is formed in 64 bits so it cannot overflow, and the division drops fractions: 33
    // of 100 in a widget 50 wide gives 16.
    return static_cast<int>(static_cast<long long>(widgetWidth) * m_value / m_maximum);
}

void QProgressLineEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(173, 243, 184));
    gradient.setColorAt(0.5, QColor(2, 174, 34));
    gradient.setColorAt(1, QColor(2, 174, 34));
    painter.fillRect(QRect(0, 0, barWidth(width()), height()), gradient);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}
