#include "meeting/files/ui/RowLink.h"

#include <QMouseEvent>
#include <QPainter>

RowLink::RowLink(QWidget* parent, const char* name, Qt::Alignment alignment) : QLabel(parent)
{
    setObjectName(name);
    setAlignment(alignment);
    setTextFormat(Qt::PlainText);
}

void RowLink::setLink(const QString& text, const QString& href)
{
    m_href = href;
    setText(text);
    if (href.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    update();
}

void RowLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont underlined = font();
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(m_href.isEmpty() ? QColor(0xAA, 0xAA, 0xAA) : palette().color(QPalette::Link));
    painter.drawText(contentsRect(), int(alignment()), text());
}

void RowLink::mousePressEvent(QMouseEvent* event)
{
    // An inert text leaves the click to the row, as a text without a link does.
    m_pressed = event->button() == Qt::LeftButton && !m_href.isEmpty();
    event->setAccepted(m_pressed);
}

void RowLink::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->setAccepted(clicked);
    if (clicked)
        emit linkActivated(m_href);
}
