#include "meeting/media/ui/QClickSlider.h"

#include <QMouseEvent>

void QClickSlider::mousePressEvent(QMouseEvent* event)
{
    blockSignals(true);
    QSlider::mousePressEvent(event);
    blockSignals(false);
    if (isSliderDown() || width() <= 0)
        return;
    setValue(int(qint64(maximum()) * event->position().toPoint().x() / width()));
}
