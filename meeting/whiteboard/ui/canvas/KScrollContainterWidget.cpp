/*
 * Lays out the framed content inside a resizable viewport and sorts wheel turns: a zoom request is
 * sent before the scroll policy is looked at, so zooming works even with scrolling off.
 */
#include "meeting/whiteboard/ui/canvas/KScrollContainterWidget.h"

#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

KScrollContainterWidget::KScrollContainterWidget(int margin, QWidget* parent)
    : QScrollArea(parent), m_viewportWidget(new QWidget(this))
{
    m_viewportWidget->setObjectName("Oid_BoardViewport");
    m_viewportLayout = new QVBoxLayout(m_viewportWidget);
    m_viewportLayout->setContentsMargins(margin, margin, margin, margin);
    m_viewportLayout->setSpacing(0);
    // The viewport widget grows with the area, which leaves room to centre a small page.
    setWidgetResizable(true);
    setWidget(m_viewportWidget);
    m_viewportWidget->setCursor(Qt::ForbiddenCursor);
    setFrameStyle(0);
    m_verticalBar = verticalScrollBar();
}

void KScrollContainterWidget::setContentWidget(QWidget* w)
{
    m_viewportLayout->addWidget(createShadowFrame(w), 0, Qt::AlignCenter);
    m_contentWidget = w;
    // Focus given to the area lands on the content.
    setFocusProxy(w);
}

void KScrollContainterWidget::wheelEvent(QWheelEvent* event)
{
    bool handled = false;
    const int delta = event->angleDelta().y();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        if (delta != 0) {
            emit scaleChanged(delta > 0);
            handled = true;
            event->accept();
        }
    }
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return;
    if (!handled)
        QScrollArea::wheelEvent(event);
}

void KScrollContainterWidget::keyPressEvent(QKeyEvent* event)
{
    // Skips QScrollArea's own handling, which would scroll on arrow and page keys.
    QWidget::keyPressEvent(event);
}
