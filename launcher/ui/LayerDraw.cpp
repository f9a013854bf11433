#include "launcher/ui/LayerDraw.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace {

int rightOf(const QRect& r)
{
    return r.x() + r.width();
}

int bottomOf(const QRect& r)
{
    return r.y() + r.height();
}

QRect mapRect(const QRect& r, const QRect& from, const QRect& to)
{
    if (from.width() <= 0 || from.height() <= 0)
        return {};
    const int left = CLayerDraw::mapEdge(r.x(), from.x(), from.width(), to.x(), to.width());
    const int right = CLayerDraw::mapEdge(rightOf(r), from.x(), from.width(), to.x(), to.width());
    const int top = CLayerDraw::mapEdge(r.y(), from.y(), from.height(), to.y(), to.height());
    const int bottom = CLayerDraw::mapEdge(bottomOf(r), from.y(), from.height(), to.y(), to.height());
    if (right <= left || bottom <= top)
        return {};
    return edgesRect(left, top, right, bottom);
}

int channelAt(int start, int end, double fraction)
{
    return std::clamp(start + static_cast<int>(fraction * (end - start)), 0, 255);
}

} // namespace

CLayerDraw::~CLayerDraw() = default;

int CLayerDraw::mapEdge(int value, int fromStart, int fromExtent, int toStart, int toExtent)
{
    return static_cast<int>(static_cast<long long>(toExtent) * (value - fromStart) / fromExtent) + toStart;
}

CLayerDraw::LayerDef& CLayerDraw::append(int kind, const QRect& dest, const QRect& source)
{
    auto layer = std::make_unique<LayerDef>();
    layer->kind = kind;
    layer->dest = dest;
    layer->source = source;
    m_layers.push_back(std::move(layer));
    return *m_layers.back();
}

void CLayerDraw::addSolidColor(const QRect& dest, const QColor& color)
{
    append(KindSolidColor, dest, dest).color = color;
}

void CLayerDraw::addIcon(const QRect& dest, const QPixmap& icon)
{
    append(KindIcon, dest, QRect(QPoint(0, 0), dest.size())).icon = icon;
}

void CLayerDraw::addGradient(const QRect& dest, const QColor& start, const QColor& end, int direction)
{
    LayerDef& layer = append(KindGradient, dest, dest);
    layer.color = start;
    layer.endColor = end;
    layer.direction = direction;
}

void CLayerDraw::addText(const QRect& rect, const QString& text)
{
    append(KindText, rect, rect).text = text;
}

void CLayerDraw::clearLayers()
{
    m_layers.clear();
}

void CLayerDraw::gradientColorsOf(const LayerDef& layer, const QRect& part, QColor& start, QColor& end)
{
    const bool across = layer.direction != TopToBottom;
    const int extent = across ? layer.dest.width() : layer.dest.height();
    if (extent <= 0 || part == layer.dest) {
        start = layer.color;
        end = layer.endColor;
        return;
    }
    const double a =
        static_cast<double>(across ? part.x() - layer.dest.x() : part.y() - layer.dest.y()) / extent;
    const double e = static_cast<double>(across ? rightOf(layer.dest) - rightOf(part)
                                                : bottomOf(layer.dest) - bottomOf(part)) /
                     extent;
    const QColor& s = layer.color;
    const QColor& t = layer.endColor;
    start = QColor(channelAt(s.red(), t.red(), a), channelAt(s.green(), t.green(), a),
                   channelAt(s.blue(), t.blue(), a));
    end = QColor(std::clamp(t.red() - static_cast<int>(e * (t.red() - s.red())), 0, 255),
                 std::clamp(t.green() - static_cast<int>(e * (t.green() - s.green())), 0, 255),
                 std::clamp(t.blue() - static_cast<int>(e * (t.blue() - s.blue())), 0, 255));
}

void CLayerDraw::Draw(QPainter& painter, const QRect& target, const QRect& view)
{
    if (m_layers.empty() || target.isEmpty())
        return;
    for (const auto& layer : m_layers) {
        if (layer->kind == KindNone)
            continue;
        const QRect visible = layer->dest.intersected(view);
        if (visible.isEmpty())
            continue;
        const QRect sourcePart = mapRect(visible, layer->dest, layer->source);
        const QRect targetPart = mapRect(visible, view, target);
        if (sourcePart.isEmpty() || targetPart.isEmpty())
            continue;
        switch (layer->kind) {
        case KindSolidColor:
            painter.fillRect(targetPart, layer->color);
            break;
        case KindIcon:
            if (!layer->icon.isNull())
                painter.drawPixmap(targetPart, layer->icon);
            break;
        case KindGradient: {
            QColor start;
            QColor end;
            gradientColorsOf(*layer, visible, start, end);
            QLinearGradient gradient(targetPart.topLeft(),
                                     layer->direction == TopToBottom
                                         ? QPointF(targetPart.left(), bottomOf(targetPart))
                                         : QPointF(rightOf(targetPart), targetPart.top()));
            gradient.setColorAt(0, start);
            gradient.setColorAt(1, end);
            painter.fillRect(targetPart, gradient);
            break;
        }
        case KindText:
            // Scaled text is not drawn.
            if (sourcePart.size() == targetPart.size()) {
                painter.save();
                painter.translate(targetPart.topLeft() - sourcePart.topLeft());
                painter.setClipRect(sourcePart);
                painter.setPen(Qt::black);
                painter.drawText(layer->dest, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, layer->text);
                painter.restore();
            }
            break;
        default:
            break;
        }
    }
}
