/*
 * Draws a transfer row's status as text over a filled bar: setBrush stores the brush and schedules
 * a repaint, paintEvent fills the whole widget with it, and the label, laid out edge to edge on
 * top, holds the text.
 */
#include "meeting/files/ui/FileShareStatusCell.h"

#include <QHBoxLayout>
#include <QPainter>

QColorWidget::QColorWidget(QWidget* parent) : QWidget(parent), m_brush(Qt::NoBrush) {}

void QColorWidget::setBrush(const QBrush& brush)
{
    m_brush = brush;
    update();
}

void QColorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_brush);
}

QTextColorWidget::QTextColorWidget() : QColorWidget(nullptr), m_label(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Status texts are the engine's and ours, never markup.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
}
