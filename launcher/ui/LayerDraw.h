// A window's painting as a list of layers (solid colours, gradients, icons, plain
// text), drawn in order, each mapped from a view rectangle of the drawer's own
// coordinates onto the target rectangle.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

class CLayerDraw {
  public:
    enum Kind { KindNone = -1, KindSolidColor = 0, KindIcon = 2, KindGradient = 6, KindText = 7 };
    enum Direction { TopToBottom = 0, LeftToRight = 1 };

    struct LayerDef {
        virtual ~LayerDef() = default;
        int kind = KindNone;
        // Edges as left, top, right, bottom (right and bottom exclusive).
        QRect dest;
        QRect source;
        QColor color;
        QColor endColor;
        int direction = TopToBottom;
        QPixmap icon;
        QString text;
    };

    virtual ~CLayerDraw();

    void addSolidColor(const QRect& dest, const QColor& color);
    void addIcon(const QRect& dest, const QPixmap& icon);
    void addGradient(const QRect& dest, const QColor& start, const QColor& end, int direction);
    // Plain text, drawn at the rectangle's top left in the default font, black.
    void addText(const QRect& rect, const QString& text);
    void clearLayers();
    const std::vector<std::unique_ptr<LayerDef>>& layers() const { return m_layers; }

    virtual void Draw(QPainter& painter, const QRect& target, const QRect& view);

    // One edge mapped from one extent onto another, with truncating division.
    static int mapEdge(int value, int fromStart, int fromExtent, int toStart, int toExtent);
    // The colours a gradient has at the edges of part, a piece of the whole gradient.
    static void gradientColorsOf(const LayerDef& layer, const QRect& part, QColor& start, QColor& end);

  private:
    LayerDef& append(int kind, const QRect& dest, const QRect& source);

    std::vector<std::unique_ptr<LayerDef>> m_layers;
};

// Rectangles of the drawing with exclusive right and bottom edges.
inline QRect edgesRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
