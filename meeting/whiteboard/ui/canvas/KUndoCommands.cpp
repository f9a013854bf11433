/*
 * Implements the concrete undo commands and the helpers that read and write one property of an
 * item. Style commands hand a matching pair of reader and writer to KStyleItemCommand. The
 * geometry, line, text and text-width commands get the old value from the caller and read the new
 * one from the item, so they must be built after the change was made. Add and delete commands move
 * items in and out of the scene and hold a reference on each until they are destroyed.
 */
#include "meeting/whiteboard/ui/canvas/KUndoCommands.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

namespace {

// Null and items without a kind both give 0, so callers need no null test of their own.
int kindOf(const QGraphicsItem* item)
{
    return item ? item->data(WB_DATA_KIND).toInt() : 0;
}

bool isStroke(int kind)
{
    return kind == WB_EK_PENCIL || kind == WB_EK_PEN || kind == WB_EK_HIGHLIGHTER;
}

// A range test, here and in isShape: it relies on the kinds in between staying contiguous, and a
// kind inserted there would count as a member.
bool isLine(int kind)
{
    return kind >= WB_EK_LINE && kind <= WB_EK_DOUBLE_ARROW;
}

bool isShape(int kind)
{
    return kind >= WB_EK_SOLID_RECT && kind <= WB_EK_HOLLOW_ELLIPSE;
}

// The pen of strokes, lines and shapes; false for other kinds.
bool readPen(const QGraphicsItem* item, QPen* pen)
{
    const int kind = kindOf(item);
    // Lines need their own branch because QGraphicsLineItem does not derive from
    // QAbstractGraphicsShapeItem. When the result is false, *pen has not been touched.
    if (isLine(kind)) {
        if (const auto* line = dynamic_cast<const QGraphicsLineItem*>(item)) {
            *pen = line->pen();
            return true;
        }
    } else if (isStroke(kind) || isShape(kind)) {
        if (const auto* shape = dynamic_cast<const QAbstractGraphicsShapeItem*>(item)) {
            *pen = shape->pen();
            return true;
        }
    }
    return false;
}

void writePen(QGraphicsItem* item, const QPen& pen)
{
    const int kind = kindOf(item);
    if (isLine(kind)) {
        if (auto* line = dynamic_cast<QGraphicsLineItem*>(item))
            line->setPen(pen);
    } else if (isStroke(kind) || isShape(kind)) {
        if (auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(item))
            shape->setPen(pen);
    }
}

// The text item itself for texts, the name label for shapes.
QGraphicsTextItem* textPart(const QGraphicsItem* item)
{
    // Null for strokes and lines, which have no text; the font and text helpers below use that to
    // skip them. The const_cast lets readers and writers share this one lookup.
    const int kind = kindOf(item);
    if (kind == WB_EK_TEXT)
        return dynamic_cast<QGraphicsTextItem*>(const_cast<QGraphicsItem*>(item));
    return shapeLabel(const_cast<QGraphicsItem*>(item));
}

void writeFont(QGraphicsItem* item, const QFont& font)
{
    // The label test must come first: textPart finds a shape's label too, and its font would then
    // be set without going through setLabelFont.
    if (KInsideText* label = shapeLabel(item))
        label->setLabelFont(font);
    else if (QGraphicsTextItem* text = textPart(item))
        text->setFont(font);
}

template <class T> using FontGetter = T (QFont::*)() const;

template <class T, FontGetter<T> get> T readFontValue(const QGraphicsItem* item, const T& fallback)
{
    const QGraphicsTextItem* text = textPart(item);
    return text ? (text->font().*get)() : fallback;
}

// For a shape this is the outline's colour; its label's colour comes from readFontColor. An item
// with neither text nor pen gives an invalid colour.
QColor readColor(const QGraphicsItem* item)
{
    if (kindOf(item) == WB_EK_TEXT)
        return textPart(item)->defaultTextColor();
    QPen pen;
    return readPen(item, &pen) ? pen.color() : QColor();
}

void writeColor(QGraphicsItem* item, const QColor& color)
{
    const int kind = kindOf(item);
    if (kind == WB_EK_TEXT) {
        if (QGraphicsTextItem* text = textPart(item))
            text->setDefaultTextColor(color);
        return;
    }
    QPen pen;
    if (!readPen(item, &pen))
        return;
    pen.setColor(color);
    writePen(item, pen);
    if (isShape(kind)) {
        // The cast cannot fail here, as readPen has already made the same cast for this item.
        auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(item);
        QBrush brush = shape->brush();
        QColor fill = color;
        // The fill takes the new colour but keeps its own transparency: red on a fill with alpha
        // 60 becomes (255, 0, 0, 60), and a fill with alpha 0 stays invisible, so an outlined
        // shape does not turn into a filled one.
        fill.setAlpha(brush.color().alpha());
        brush.setColor(fill);
        shape->setBrush(brush);
    }
}

QColor readFontColor(const QGraphicsItem* item)
{
    const QGraphicsTextItem* text = textPart(item);
    return text ? text->defaultTextColor() : QColor();
}

// Colours the free text itself or a shape's label, and leaves the shape's outline and fill alone.
void writeFontColor(QGraphicsItem* item, const QColor& color)
{
    if (QGraphicsTextItem* text = textPart(item))
        text->setDefaultTextColor(color);
}

// Serves bold, italic and underline. It takes the same pair of setter and getter as writeFlag, so
// one command names one pair for both; an item without text reads as false.
template <void (QFont::*set)(bool), bool (QFont::*get)() const> bool readFlag(const QGraphicsItem* item)
{
    const QGraphicsTextItem* text = textPart(item);
    return text ? (text->font().*get)() : false;
}

template <void (QFont::*set)(bool), bool (QFont::*get)() const>
void writeFlag(QGraphicsItem* item, const bool& on)
{
    const QGraphicsTextItem* text = textPart(item);
    if (!text)
        return;
    // Works on a copy of the item's present font, so family, size and the other flags survive. The
    // family and size writers do the same.
    QFont font = text->font();
    (font.*set)(on);
    writeFont(item, font);
}

QString readFamily(const QGraphicsItem* item)
{
    const QGraphicsTextItem* text = textPart(item);
    // The fallback answers for items without text; writeFamily returns early for those, so it is
    // never written to them by way of that function.
    return text ? text->font().family() : QCoreApplication::translate("KChangeFontItemCommand", "Simsun");
}

void writeFamily(QGraphicsItem* item, const QString& family)
{
    const QGraphicsTextItem* text = textPart(item);
    if (!text)
        return;
    QFont font = text->font();
    font.setFamily(family);
    writeFont(item, font);
}

// Sizes are pixels held in one byte, so 255 is the largest that fits.
quint8 readFontSize(const QGraphicsItem* item)
{
    const QGraphicsTextItem* text = textPart(item);
    return text ? quint8(text->font().pixelSize()) : quint8(14);
}

void writeFontSize(QGraphicsItem* item, const quint8& size)
{
    const QGraphicsTextItem* text = textPart(item);
    if (!text)
        return;
    QFont font = text->font();
    // QFont rejects a pixel size of 0 or less, so 0 is written as 1.
    font.setPixelSize(qMax(1, int(size)));
    writeFont(item, font);
}

// Items without a pen read as a solid line; writePenStyle leaves such items unchanged.
int readPenStyle(const QGraphicsItem* item)
{
    QPen pen;
    return readPen(item, &pen) ? int(pen.style()) : int(Qt::SolidLine);
}

void writePenStyle(QGraphicsItem* item, const int& style)
{
    QPen pen;
    if (!readPen(item, &pen))
        return;
    pen.setStyle(Qt::PenStyle(style));
    writePen(item, pen);
}

quint8 readPenWidth(const QGraphicsItem* item)
{
    QPen pen;
    return readPen(item, &pen) ? quint8(int(pen.widthF())) : quint8(1);
}

void writePenWidth(QGraphicsItem* item, const quint8& width)
{
    QPen pen;
    if (!readPen(item, &pen))
        return;
    pen.setWidthF(width);
    writePen(item, pen);
}

QString readText(const QGraphicsItem* item)
{
    const QGraphicsTextItem* text = textPart(item);
    return text ? text->toPlainText() : QString();
}

} // namespace

// The references keep undone items alive while they are in no scene. They are taken over the list
// passed in and released over m_items, so that list must not change during the command's life.
KAddItemCommand::KAddItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items)
    : KUndoCommand(scene, items, CMD_ADD)
{
    setText("CMD_ADD");
    for (QGraphicsItem* item : items)
        addUndoItemRef(item);
}

KAddItemCommand::~KAddItemCommand()
{
    for (QGraphicsItem* item : m_items) {
        zlog::WhiteBoard.detail("add cleanUndoItem");
        releaseUndoItemRef(item);
    }
}

void KAddItemCommand::undo()
{
    for (QGraphicsItem* item : m_items)
        if (item->scene() == scene())
            scene()->removeItem(item);
}

void KAddItemCommand::redo()
{
    // QUndoStack calls redo as soon as a command is pushed. An item just drawn is already in the
    // scene then, and this test turns that first call into a no-op for it.
    for (QGraphicsItem* item : m_items)
        if (item->scene() != scene())
            scene()->addItem(item);
}

// Mirrors the add command: redo takes the items out, undo puts them back, and the references keep
// them alive in between.
KDelItemCommand::KDelItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items)
    : KUndoCommand(scene, items, CMD_DELETE)
{
    setText("CMD_DEL");
    for (QGraphicsItem* item : items)
        addUndoItemRef(item);
}

KDelItemCommand::~KDelItemCommand()
{
    for (QGraphicsItem* item : m_items) {
        zlog::WhiteBoard.detail("del cleanUndoItem");
        releaseUndoItemRef(item);
    }
}

void KDelItemCommand::undo()
{
    for (QGraphicsItem* item : m_items)
        if (!item->scene())
            scene()->addItem(item);
}

void KDelItemCommand::redo()
{
    for (QGraphicsItem* item : m_items)
        if (item->scene() == scene())
            scene()->removeItem(item);
}

// The position lists run parallel to the items: entry i belongs to item i.
KMoveItemCommand::KMoveItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items,
                                   const QList<QPointF>& oldPos, const QList<QPointF>& newPos)
    : KUndoCommand(scene, items, CMD_MOVE), m_oldPos(oldPos), m_newPos(newPos)
{
    setText("CMD_MOVE");
}

void KMoveItemCommand::undo()
{
    // Stops at the shorter list: with three items and two old positions, the third item stays
    // where it is.
    for (int i = 0; i < m_items.size() && i < m_oldPos.size(); ++i)
        m_items[i]->setPos(m_oldPos[i]);
}

void KMoveItemCommand::redo()
{
    for (int i = 0; i < m_items.size() && i < m_newPos.size(); ++i)
        m_items[i]->setPos(m_newPos[i]);
}

// Covers the text colour of free texts, the pen of strokes and lines, and both pen and fill of
// shapes. A shape's label is coloured by KChangeFontColorItemCommand instead.
KChangeColorItemCommand::KChangeColorItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items,
                                                 const QColor& color)
    : KStyleItemCommand(scene, items, color, CMD_CHANGE_COLOR, "CMD_CHCO", readColor, writeColor)
{
}

KChangeFontColorItemCommand::KChangeFontColorItemCommand(QGraphicsScene* scene,
                                                         const QList<QGraphicsItem*>& items,
                                                         const QColor& color)
    : KStyleItemCommand(scene, items, color, CMD_CHANGE_FONT_COLOR, "CMD_CHFCO", readFontColor,
                        writeFontColor)
{
}

KChangeFontBoldItemCommand::KChangeFontBoldItemCommand(QGraphicsScene* scene,
                                                       const QList<QGraphicsItem*>& items, bool on)
    : KStyleItemCommand(scene, items, on, CMD_CHANGE_FONT_BOLD, "CMD_CHFB",
                        readFlag<&QFont::setBold, &QFont::bold>, writeFlag<&QFont::setBold, &QFont::bold>)
{
}

KChangeFontItalicItemCommand::KChangeFontItalicItemCommand(QGraphicsScene* scene,
                                                           const QList<QGraphicsItem*>& items, bool on)
    : KStyleItemCommand(scene, items, on, CMD_CHANGE_FONT_ITALIC, "CMD_CHFI",
                        readFlag<&QFont::setItalic, &QFont::italic>,
                        writeFlag<&QFont::setItalic, &QFont::italic>)
{
}

KChangeFontUnderlineItemCommand::KChangeFontUnderlineItemCommand(QGraphicsScene* scene,
                                                                 const QList<QGraphicsItem*>& items, bool on)
    : KStyleItemCommand(scene, items, on, CMD_CHANGE_FONT_UNDERLINE, "CMD_CHFU",
                        readFlag<&QFont::setUnderline, &QFont::underline>,
                        writeFlag<&QFont::setUnderline, &QFont::underline>)
{
}

KChangeFontItemCommand::KChangeFontItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items,
                                               const QString& family)
    : KStyleItemCommand(scene, items, family, CMD_CHANGE_FONT, "CMD_CHFI", readFamily, writeFamily)
{
}

KChangeFontSizeItemCommand::KChangeFontSizeItemCommand(QGraphicsScene* scene,
                                                       const QList<QGraphicsItem*>& items, quint8 pixelSize)
    : KStyleItemCommand(scene, items, pixelSize, CMD_CHANGE_FONT_SIZE, "CMD_CHFS", readFontSize,
                        writeFontSize)
{
}

KChangePenTypeItemCommand::KChangePenTypeItemCommand(QGraphicsScene* scene,
                                                     const QList<QGraphicsItem*>& items, int style)
    : KStyleItemCommand(scene, items, style, CMD_CHANGE_PEN_TYPE, "CMD_CHPT", readPenStyle, writePenStyle)
{
}

// The fraction is cut before the width is stored, just as readPenWidth cuts it: 2.7 is applied as
// 2.
KChangePenWidthItemCommand::KChangePenWidthItemCommand(QGraphicsScene* scene,
                                                       const QList<QGraphicsItem*>& items, float width)
    : KStyleItemCommand(scene, items, quint8(int(width)), CMD_CHANGE_PEN_WIDTH, "CMD_CHPW", readPenWidth,
                        writePenWidth)
{
}

KChangeGeometryItemCommand::KChangeGeometryItemCommand(QGraphicsScene* scene, QGraphicsItem* item,
                                                       const QRectF& oldRect)
    : KUndoCommand(scene, {item}, CMD_CHANGE_GEOMETRY), m_old(oldRect)
{
    setText("CMD_CHGEO");
    // The item must already have its new rectangle here; built before the resize, the command
    // would record the old one twice.
    itemRect(item, &m_new);
}

// Sets the rectangle in the item's own coordinates and leaves its position alone. Items outside
// the rectangle group are ignored.
void KChangeGeometryItemCommand::apply(const QRectF& r)
{
    QGraphicsItem* item = m_items.value(0);
    if (geometryGroup(item) != GeometryRect)
        return;
    if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item))
        rect->setRect(r);
    else if (auto* ellipse = dynamic_cast<QGraphicsEllipseItem*>(item))
        ellipse->setRect(r);
    // Setting the rectangle does not move the label, so it is fitted again: a rectangle of 200 x
    // 100 leaves it an area of 160 x 60.
    updateShapeLabelArea(item);
}

void KChangeGeometryItemCommand::undo()
{
    apply(m_old);
}

void KChangeGeometryItemCommand::redo()
{
    apply(m_new);
}

KChangeLineItemCommand::KChangeLineItemCommand(QGraphicsScene* scene, QGraphicsItem* item,
                                               const QLineF& oldLine)
    : KUndoCommand(scene, {item}, CMD_CHANGE_LINE), m_old(oldLine)
{
    setText("CMD_CHLINE");
    // Reads the line as it is after the drag, so this command too must be built once the change is
    // in place.
    itemLine(item, &m_new);
}

void KChangeLineItemCommand::undo()
{
    if (auto* line = dynamic_cast<QGraphicsLineItem*>(m_items.value(0)))
        line->setLine(m_old);
}

void KChangeLineItemCommand::redo()
{
    if (auto* line = dynamic_cast<QGraphicsLineItem*>(m_items.value(0)))
        line->setLine(m_new);
}

// Works for free texts and for shape labels alike, since textPart finds the right document for
// both. After an edit a KTextItem still offers the old text through previousText().
KChangeTextItemCommand::KChangeTextItemCommand(QGraphicsScene* scene, QGraphicsItem* item,
                                               const QString& oldText)
    : KUndoCommand(scene, {item}, CMD_CHANGE_TEXT), m_old(oldText), m_new(readText(item))
{
    setText("CMD_CHTEXT");
}

void KChangeTextItemCommand::apply(const QString& text)
{
    // Replaces the whole content, which also clears the document's own undo history, so undo
    // inside the editor cannot step back past this point.
    if (QGraphicsTextItem* part = textPart(m_items.value(0)))
        part->setPlainText(text);
}

void KChangeTextItemCommand::undo()
{
    apply(m_old);
}

void KChangeTextItemCommand::redo()
{
    apply(m_new);
}

// The new width starts out equal to the old one and is replaced only for free texts; for other
// kinds the two stay equal, and apply ignores them anyway.
KChangeLenTextItemCommand::KChangeLenTextItemCommand(QGraphicsScene* scene, QGraphicsItem* item,
                                                     float oldWidth)
    : KUndoCommand(scene, {item}, CMD_CHANGE_TEXT_LEN), m_old(oldWidth), m_new(oldWidth)
{
    setText("CMD_CHTEXTLEN");
    if (kindOf(item) == WB_EK_TEXT)
        m_new = float(static_cast<QGraphicsTextItem*>(item)->textWidth());
}

void KChangeLenTextItemCommand::apply(float width)
{
    QGraphicsItem* item = m_items.value(0);
    if (kindOf(item) == WB_EK_TEXT)
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            text->setTextWidth(width);
}

void KChangeLenTextItemCommand::undo()
{
    apply(m_old);
}

void KChangeLenTextItemCommand::redo()
{
    apply(m_new);
}
