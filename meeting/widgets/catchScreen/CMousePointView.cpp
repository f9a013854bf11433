/*
 * Paints an enlarged patch of the picture with the selection's size and a pixel's colour below it.
 * setSource stores what to show, moves the widget near the mouse and asks for a repaint; the
 * picture is kept as a pointer and must outlive its use here.
 */
#include "meeting/widgets/catchScreen/CMousePointView.h"

#include <QPainter>

CMousePointView::CMousePointView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
}

void CMousePointView::setSource(const QImage* picture, const QPoint& mouse, const QRect& selection)
{
    m_picture = picture;
    m_mouse = mouse;
    m_selection = selection;
    const int pictureWidth = picture ? picture->width() : 0;
    const int pictureHeight = picture ? picture->height() : 0;
    int x = mouse.x() + 10;
    int y = mouse.y() + 26;
    // The flipped offsets are the widget's size plus the normal gap: 102 + 10 and 110 + 26. With a
    // picture 1920 wide and the mouse at 1850, x becomes 1738 and the right edge stays 10 pixels
    // from the mouse.
    if (x + kWidth > pictureWidth)
        x = mouse.x() - 112;
    if (y + kHeight > pictureHeight)
        y = mouse.y() - 136;
    move(x, y);
    update();
}

void CMousePointView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect zoom(0, 0, kWidth, 78);
    p.fillRect(zoom, Qt::black);
    QColor pixel(Qt::black);
    if (m_picture && !m_picture->isNull()) {
        // Pixels outside the picture stay black.
        const QRect source(m_mouse.x() - 8, m_mouse.y() - 6, 17, 13);
        QImage patch(source.size(), QImage::Format_RGB32);
        patch.fill(Qt::black);
        QPainter pp(&patch);
        pp.drawImage(QPoint(0, 0), *m_picture, source);
        pp.end();
        p.drawImage(zoom, patch);
        if (m_picture->rect().contains(m_mouse))
            pixel = QColor(m_picture->pixel(m_mouse));
    }
    QColor cross(76, 198, 255, 180);
    p.setPen(QPen(cross, 6));
    p.drawLine(zoom.left(), zoom.top() + 39, zoom.right(), zoom.top() + 39);
    p.drawLine(zoom.left() + 51, zoom.top(), zoom.left() + 51, zoom.bottom());

    const QRect info(0, 78, kWidth, 32);
    p.fillRect(info, QColor(0, 0, 0, 150));
    p.setPen(Qt::white);
    p.drawText(info, Qt::AlignLeft | Qt::AlignVCenter,
               QString::asprintf(" Size:%dx%d\n RGB:%d,%d,%d", m_selection.width(), m_selection.height(),
                                 pixel.red(), pixel.green(), pixel.blue()));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, info.right(), info.bottom());
}
