/*
 * Helpers for the drawing canvas that work on plain Qt graphics items: arrow and outline geometry,
 * selection pens, picture import, and questions about what an item can do. An item's kind is read
 * from the data attached to it, and the capability and geometry functions build on that number.
 * The one piece of shared state is the table of undo references, which decides when an item taken
 * out of its scene is deleted. The paste functions serve text items and take the clipboard's text
 * without formatting.
 */
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "platform/FileHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainterPathStroker>
#include <QSpacerItem>
#include <QTextCursor>

#include <cmath>

namespace {

// In radians, about 26 degrees between the shaft and each stroke of the head.
constexpr float kArrowAngle = 0.45f;
constexpr int kMaxInsertedSide = 1960;

// A null item, or one without a kind attached, gives 0.
int kindOf(const QGraphicsItem* item)
{
    return item ? item->data(WB_DATA_KIND).toInt() : 0;
}

// The table is keyed by address, so an entry has to be gone before its item is deleted; otherwise
// a later item at the same address would inherit the count.
QHash<QGraphicsItem*, int>& undoRefs()
{
    static QHash<QGraphicsItem*, int> refs;
    return refs;
}

QFrame* shadowPart(const char* gradient)
{
    auto* frame = new QFrame;
    frame->setFrameStyle(0);
    frame->setStyleSheet(QString("background-color: qlineargradient(%1,stop:0 rgba(90,90,90,150), stop:1 "
                                 "rgba(90,90,90,0));")
                             .arg(QLatin1String(gradient)));
    return frame;
}

} // namespace

// Takes the vector from the tip back to the start, turns it by the head angle to either side and
// scales it to the given length. For a shaft from (0,0) to (10,0) and length 10, the strokes run
// from (10,0) to about (1,-4.35) and (1,4.35). Either output may be null.
void calcArrowLines(const QPointF& from, const QPointF& to, QLineF* left, QLineF* right, int length)
{
    float dx = float(from.x() - to.x());
    float dy = float(from.y() - to.y());
    // A shaft too short to have a direction (a peer's arrow of 1e-33 units: its squared
    // length is 0 in floats, and the strokes came out infinite) is one of no length.
    if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) {
        dx = -1.0f;
        dy = 0.0f;
    }
    const float c = std::cos(kArrowAngle);
    const float s = std::sin(kArrowAngle);
    const auto scaled = [length](float x, float y) {
        const float len = std::sqrt(x * x + y * y);
        return QPointF(x * float(length) / len, y * float(length) / len);
    };
    if (left)
        *left = QLineF(to, to + scaled(c * dx - s * dy, s * dx + c * dy));
    if (right)
        *right = QLineF(to, to + scaled(c * dx + s * dy, c * dy - s * dx));
}

// Gives the area covered by the drawn line, one unit wider than the pen, joined with the path
// itself. A pen of width 3 gives a stroke of 4, and a pen of width 0 gets 0.01 so that the stroker
// has some width to work with. An empty path comes back unchanged.
QPainterPath shapeFromPath(const QPainterPath& path, const QPen& pen)
{
    if (path.isEmpty())
        return path;
    QPainterPathStroker stroker;
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    stroker.setWidth(pen.widthF() <= 0.0 ? 0.01 : pen.widthF() + 1);
    QPainterPath shape = stroker.createStroke(path);
    shape.addPath(path);
    return shape;
}

QRect rectFToRect(const QRectF& rect)
{
    // Each number is cut towards zero, not rounded: (1.7, -1.7, 10.9, 5.2) becomes (1, -1, 10, 5).
    return QRect(int(rect.left()), int(rect.top()), int(rect.width()), int(rect.height()));
}

QRect rectFromPoints(const QPoint& a, const QPoint& b)
{
    // The corners may come in any order. Both points belong to the result, as QRect counts its
    // bottom right pixel: (5,8) and (2,3) give left 2, top 3, width 4, height 6, and two equal
    // points give 1 x 1.
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                 QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

QPen selectionPen()
{
    QPen pen(QColor(0, 0, 255, 255), 1.5, Qt::DashLine);
    return pen;
}

QPen handlePen()
{
    return QPen(QColor(0, 0, 0, 255), 1, Qt::SolidLine);
}

QBrush handleBrush()
{
    QBrush brush;
    brush.setColor(QColor(255, 255, 255, 255));
    return brush;
}

// Puts the widget into cells 0 to 1 of a three by three grid, with gradient strips along the
// bottom and the right. The container becomes the widget's parent but has none itself, so the
// caller must give it one or delete it.
QWidget* createShadowFrame(QWidget* w)
{
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(w, 0, 0, 2, 2);
    // This spacer and the one at the top right hold the strips back by at least 3 pixels, so the
    // shadow looks shifted down and to the right.
    grid->addItem(new QSpacerItem(3, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 0);
    QFrame* bottom = shadowPart("x1:0, y1:0, x2:0, y2:1");
    bottom->setFixedHeight(4);
    bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(bottom, 2, 1);
    QFrame* corner = shadowPart("x1:0, y1:0, x2:1, y2:1");
    corner->setFixedSize(4, 4);
    grid->addWidget(corner, 2, 2);
    grid->addItem(new QSpacerItem(0, 3, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 2);
    QFrame* right = shadowPart("x1:0, y1:0, x2:1, y2:0");
    right->setFixedWidth(4);
    right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grid->addWidget(right, 1, 2);
    return container;
}

bool preparePicture(const QString& source, const QString& target)
{
    QImage image(source);
    // A file that is missing or cannot be decoded ends here, before anything is written to the
    // target.
    if (image.isNull())
        return false;
    // Limits the longer side and keeps the proportions: 3920 x 1000 becomes 1960 x 500. Smaller
    // pictures are not enlarged.
    if (image.width() > kMaxInsertedSide || image.height() > kMaxInsertedSide)
        image =
            image.scaled(kMaxInsertedSide, kMaxInsertedSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The format is given explicitly, so the data is JPEG whatever suffix the target has.
    if (!image.save(target, "jpg", 95))
        return false;
    keepPrivateInFolder(target);
    return true;
}

int modeToElementKind(int mode)
{
    switch (mode) {
    case 1:
        return WB_EK_INDICATOR;
    case 2:
        return WB_EK_PENCIL;
    case 3:
        return WB_EK_PEN;
    case 4:
        return WB_EK_LINE;
    case 5:
        return WB_EK_ARROW;
    case 6:
        return WB_EK_DOUBLE_ARROW;
    case 7:
        return WB_EK_TEXT;
    case 8:
        return WB_EK_PICTURE;
    case 18:
        return WB_EK_HIGHLIGHTER;
    default:
        // Modes 10 to 15 have the same number as their element kind, so 12 gives 12. Other modes
        // without a case, such as 9 or 17, give 0.
        return mode >= 10 && mode <= 15 ? mode : 0;
    }
}

bool isColourCapable(const QGraphicsItem* item)
{
    const int kind = kindOf(item);
    // This test and the ones below compare ranges of kind numbers, so they depend on the order of
    // the WB_EK_ values. A kind inserted in between would silently join a range.
    return (kind >= WB_EK_PENCIL && kind <= WB_EK_HOLLOW_ELLIPSE) || kind == WB_EK_HIGHLIGHTER;
}

bool isPenCapable(const QGraphicsItem* item)
{
    const int kind = kindOf(item);
    return kind >= WB_EK_PENCIL && kind <= WB_EK_HIGHLIGHTER && kind != WB_EK_TEXT && kind != WB_EK_PICTURE;
}

bool isTextCapable(const QGraphicsItem* item)
{
    const int kind = kindOf(item);
    const QVariant drawing = item ? item->data(WB_DATA_DRAWING) : QVariant();
    // The drawing flag must be present and false. An item that never had the flag set does not
    // count as able to hold text.
    return kind >= WB_EK_TEXT && kind <= WB_EK_HOLLOW_ELLIPSE && drawing.isValid() && !drawing.toBool();
}

int geometryGroup(const QGraphicsItem* item)
{
    const int kind = kindOf(item);
    if (kind >= WB_EK_LINE && kind <= WB_EK_DOUBLE_ARROW)
        return GeometryLine;
    if (kind == WB_EK_TEXT)
        return GeometryText;
    if (kind >= WB_EK_SOLID_RECT && kind <= WB_EK_PICTURE)
        return GeometryRect;
    return GeometryNone;
}

// Writes to the output only when both the kind and the real class of the item fit; otherwise the
// output keeps its old value. Callers should therefore initialise it. itemRect and itemText work
// the same way.
void itemLine(const QGraphicsItem* item, QLineF* out)
{
    if (geometryGroup(item) != GeometryLine || !out)
        return;
    if (const auto* line = dynamic_cast<const QGraphicsLineItem*>(item))
        *out = line->line();
}

void itemRect(const QGraphicsItem* item, QRectF* out)
{
    // Pictures belong to the rectangle group too, but an item that is neither a rectangle nor an
    // ellipse item leaves the output untouched.
    if (geometryGroup(item) != GeometryRect || !out)
        return;
    if (const auto* rect = dynamic_cast<const QGraphicsRectItem*>(item))
        *out = rect->rect();
    else if (const auto* ellipse = dynamic_cast<const QGraphicsEllipseItem*>(item))
        *out = ellipse->rect();
}

void itemText(const QGraphicsItem* item, QString* out)
{
    if (geometryGroup(item) != GeometryText || !out)
        return;
    if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
        *out = text->toPlainText();
}

void addUndoItemRef(QGraphicsItem* item)
{
    if (!item)
        return;
    const QVariant serial = item->data(WB_DATA_SERIAL);
    // An item without a serial is not counted, so a later release finds no entry for it and
    // returns.
    if (!serial.isValid()) {
        zlog::WhiteBoard.warning("add undo not valid item: %lld", static_cast<long long>(quintptr(item)));
        return;
    }
    const int term = item->data(WB_DATA_TERMID).toInt();
    auto& refs = undoRefs();
    // A missing entry is created with 0 first, so the first holder brings the count to 1.
    const int count = ++refs[item];
    zlog::WhiteBoard.detail("add undo item: %d-%d, ref: %d", term, serial.toInt(), count);
}

// Gives back one reference and may delete the item, so the caller must not use the pointer
// afterwards unless it knows of another holder or that the item is in a scene. With two holders
// and an item out of its scene, the first release leaves 1 and the second deletes it. If the item
// is still in a scene at 0, its entry stays and a later add counts up from there.
void releaseUndoItemRef(QGraphicsItem* item)
{
    auto& refs = undoRefs();
    auto it = refs.find(item);
    if (it == refs.end())
        return;
    const QVariant serial = item->data(WB_DATA_SERIAL);
    if (!serial.isValid() || serial.toInt() == 0) {
        zlog::WhiteBoard.warning("clean undo not valid item: %lld", static_cast<long long>(quintptr(item)));
        return;
    }
    const int term = item->data(WB_DATA_TERMID).toInt();
    const int count = --it.value();
    zlog::WhiteBoard.detail("clean undo item: %d-%d, ref: %d", term, serial.toInt(), count);
    // An item still in its scene lives on there; only one taken out goes with its last holder.
    if (count <= 0 && !item->scene()) {
        zlog::WhiteBoard.detail("clean undo item: %d-%d", term, serial.toInt());
        // The entry goes before the item, so the table does not keep the address of a deleted
        // object.
        refs.erase(it);
        delete item;
    }
}

int undoItemRefCount(const QGraphicsItem* item)
{
    // value() does not insert, so asking about an unknown item gives 0 and leaves the table as it
    // was. The cast serves just to match the key type.
    return undoRefs().value(const_cast<QGraphicsItem*>(item), 0);
}

void pastePlainText(QGraphicsTextItem* item)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QString text = mime ? mime->text() : QString();
    if (text.isEmpty())
        return;
    QTextCursor cursor = item->textCursor();
    // Inserting replaces the selected text, if there is any. The cursor is a copy, so it must be
    // set back on the item to move the visible caret behind the new text.
    cursor.insertText(text);
    item->setTextCursor(cursor);
}

// Handles the paste key in both forms in which Qt delivers it. Accepting the ShortcutOverride
// keeps a shortcut from taking the key, which then arrives as a KeyPress. The text is inserted
// just for the KeyPress, as doing it for both would paste twice. True means the event is used up,
// even when the clipboard holds no text.
bool takePasteKey(QEvent* event, QGraphicsTextItem* item)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return false;
    if (event->type() == QEvent::KeyPress)
        pastePlainText(item);
    event->accept();
    return true;
}
