/*
 * Caches a rendering of a scene and paints from that cache. The picture is made in paintEvent when
 * it is missing or has the wrong size, so clearing it is enough to get a fresh one at the next
 * paint. Scene changes go through a single-shot timer, which clears the picture and asks for a
 * repaint.
 */
#include "meeting/whiteboard/ui/KThumLabel.h"

#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QGraphicsScene>
#include <QPainter>

KThumLabel::KThumLabel(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(kRedrawDelayMs);
    connect(&m_redraw, &QTimer::timeout, this, [this] {
        clearImage();
        update();
    });
}

KThumLabel::KThumLabel(QGraphicsScene* scene, QWidget* parent) : KThumLabel(parent)
{
    setScene(scene);
}

void KThumLabel::setScene(QGraphicsScene* scene)
{
    // Without this the previous scene's changes would go on triggering redraws of the new one.
    if (m_scene)
        disconnect(m_scene, nullptr, this, nullptr);
    m_scene = scene;
    clearImage();
    if (scene)
        connect(scene, &QGraphicsScene::changed, this, [this] {
            // Each change restarts the timer, so a burst of strokes costs one rendering, 500 ms
            // after the last change. A hidden label starts no redraw.
            if (isVisible())
                m_redraw.start();
        });
}

void KThumLabel::clearImage()
{
    m_picture = QImage();
}

void KThumLabel::render()
{
    // A new QImage has undefined contents, so it is filled with white as paper. With no scene, or
    // one already destroyed, the blank picture is kept and not counted as a rendering.
    m_picture = QImage(size(), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    if (!m_scene)
        return;
    QPainter painter(&m_picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    if (auto* page = qobject_cast<KPaintBoardScene*>(m_scene.data()))
        page->renderPage(&painter);
    else
        m_scene->render(&painter, QRectF(m_picture.rect()), m_scene->sceneRect(), Qt::KeepAspectRatio);
    ++m_renders;
}

void KThumLabel::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull() || m_picture.size() != size())
        render();
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
