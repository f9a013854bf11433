// The page's conversions between items and element records, and the pictures that peers'
// elements name. Every value that becomes pixels is clamped (WbElementBounds.h) before an
// item is built; a picture name is only ever a bare name inside the board folder.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KHandPenItem.h"
#include "meeting/whiteboard/ui/canvas/KImageItem.h"
#include "meeting/whiteboard/ui/canvas/KLineItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/WbElementBounds.h"
#include "platform/FileHelpers.h"

#include <ice/Control/WhiteBoard.h>

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cmath>

namespace {

using namespace wbbounds;

// The parts of both records that build or rewrite an item.
struct ElementStyle {
    int kind = 0;
    QRectF rect;
    QPen pen;
    QBrush brush;
    QFont font;
    QString text;
    QColor textColor;
    QLineF line;
    QPainterPath path;
    // -1 is Qt's value for a text item without a wrap width, so a style that never gets a width
    // leaves its text unwrapped.
    double textWidth = -1;
};

// Takes its argument by value and returns the bounded copy, so the caller's record keeps the
// original values. Brush, text colour and kind pass through unchanged.
ElementStyle clamped(ElementStyle s)
{
    s.rect = clampRect(s.rect);
    s.pen = clampPen(s.pen);
    s.font = clampFont(s.font);
    s.line = clampLine(s.line);
    s.path = clampPath(s.path);
    s.textWidth = clampTextWidth(s.textWidth);
    s.text.truncate(kMaxTextChars);
    return s;
}

// Both records carry the same style fields; the wire record's text width travels beside it.
template <class Info> ElementStyle styleOf(const Info& info, double textWidth)
{
    ElementStyle s;
    s.kind = info.kind;
    s.rect = info.rect;
    s.pen = info.pen;
    s.brush = info.brush;
    s.font = info.font;
    s.text = info.text;
    s.textColor = info.textColor;
    s.line = info.line;
    s.path = info.path;
    s.textWidth = textWidth;
    // Clamping on the way out means that neither a peer's element nor a pasted one can reach
    // applyStyle with raw values.
    return clamped(s);
}

bool isStroke(int kind)
{
    return kind == WB_EK_PENCIL || kind == WB_EK_PEN || kind == WB_EK_HIGHLIGHTER;
}

// A range test: it holds as long as the line kinds stay contiguous in the enum, from WB_EK_LINE to
// WB_EK_DOUBLE_ARROW. The rectangle and ellipse tests depend on enum order in the same way.
bool isLine(int kind)
{
    return kind >= WB_EK_LINE && kind <= WB_EK_DOUBLE_ARROW;
}

// The shapes that can carry a label inside them, rectangles and ellipses alike.
bool isNamed(int kind)
{
    return kind >= WB_EK_SOLID_RECT && kind <= WB_EK_HOLLOW_ELLIPSE;
}

// Drops the fraction towards zero and keeps the result inside int: 2.9 gives 2, -2.9 gives -2,
// 1e12 gives 2147483647. NaN and infinities give 0. The bounds come before the cast because
// converting an out-of-range double to int is undefined in C++.
int truncated(double v)
{
    return std::isfinite(v) ? int(std::trunc(qBound(-2147483647.0, v, 2147483647.0))) : 0;
}

// Does nothing for a shape without a label. Text and font go in first, since the layout that is
// measured at the end depends on both.
void applyName(QGraphicsItem* item, const ElementStyle& s)
{
    if (KInsideText* label = shapeLabel(item)) {
        label->setPlainText(s.text);
        label->setLabelFont(s.font);
        label->setDefaultTextColor(s.textColor);
        // Bounded as laid out in the shape's own area, where it wraps.
        updateShapeLabelArea(item);
        clampTextHeight(label->document());
    }
}

// Writes the style of a kind's table onto an existing item; the picture only its rectangle.
void applyStyle(QGraphicsItem* item, const ElementStyle& s)
{
    // The casts below are unchecked, so s.kind must agree with the class newItemOfKind made for
    // the item. Callers either pass the kind the item was just built from or compare kinds
    // beforehand.
    if (isStroke(s.kind)) {
        auto* stroke = static_cast<KHandPenItem*>(item);
        stroke->setPen(s.pen);
        stroke->setPath(s.path);
    } else if (isLine(s.kind)) {
        auto* line = static_cast<KLineItem*>(item);
        line->setPen(s.pen);
        line->setLine(s.line);
    } else if (s.kind == WB_EK_TEXT) {
        auto* text = static_cast<KTextItem*>(item);
        text->setTextWidth(s.textWidth);
        text->setPlainText(s.text);
        text->setFont(s.font);
        text->setDefaultTextColor(s.textColor);
        // Comes after width, text and font, because all three decide how tall the document is laid
        // out.
        clampTextHeight(text->document());
    } else if (s.kind >= WB_EK_SOLID_RECT && s.kind <= WB_EK_HOLLOW_ROUNDRECT) {
        // Solid and hollow, square and rounded rectangles share one class; the differences between
        // them travel in pen, brush and the stored kind.
        auto* rect = static_cast<KRectItem*>(item);
        rect->setRect(s.rect);
        rect->setPen(s.pen);
        rect->setBrush(s.brush);
        applyName(item, s);
    } else if (s.kind == WB_EK_SOLID_ELLIPSE || s.kind == WB_EK_HOLLOW_ELLIPSE) {
        auto* ellipse = static_cast<KEllipseItem*>(item);
        ellipse->setRect(s.rect);
        ellipse->setPen(s.pen);
        ellipse->setBrush(s.brush);
        applyName(item, s);
    } else if (s.kind == WB_EK_PICTURE) {
        static_cast<KImageItem*>(item)->setRect(s.rect);
    }
}

// A new item of the kind (off the page), or null for kinds that make none.
QGraphicsItem* newItemOfKind(int kind, KPaintBoardScene* scene, QObject** object, KItemHelper** helper)
{
    // The item, its QObject side and its KItemHelper side are different bases of one object, so
    // their addresses may differ. They are handed out here, where the concrete type is still known
    // and the conversions are implicit.
    if (isStroke(kind)) {
        // The highlighter flag is fixed at construction; applyStyle later changes just pen and
        // path.
        auto* stroke = new KHandPenItem(scene, kind == WB_EK_HIGHLIGHTER);
        *object = stroke;
        *helper = stroke;
        return stroke;
    }
    if (isLine(kind)) {
        auto* line = new KLineItem(scene);
        *object = line;
        *helper = line;
        return line;
    }
    if (kind == WB_EK_TEXT) {
        auto* text = new KTextItem(scene, 0);
        *object = text;
        *helper = text;
        return text;
    }
    if (kind >= WB_EK_SOLID_RECT && kind <= WB_EK_HOLLOW_ROUNDRECT) {
        auto* rect = new KRectItem(scene);
        *object = rect;
        *helper = rect;
        return rect;
    }
    if (kind == WB_EK_SOLID_ELLIPSE || kind == WB_EK_HOLLOW_ELLIPSE) {
        auto* ellipse = new KEllipseItem(scene);
        *object = ellipse;
        *helper = ellipse;
        return ellipse;
    }
    if (kind == WB_EK_PICTURE) {
        auto* picture = new KImageItem(scene);
        *object = picture;
        *helper = picture;
        return picture;
    }
    // The two out-pointers are left untouched here, which is why callers set them to null before
    // the call.
    return nullptr;
}

// The reverse of applyStyle: reads the fields that belong to the item's stored kind and leaves the
// others at their defaults. Nothing is clamped here; that happens when an item is built or
// rewritten from a record.
ElementStyle styleOfItem(QGraphicsItem* item)
{
    ElementStyle s;
    s.kind = item->data(WB_DATA_KIND).toInt();
    if (isStroke(s.kind)) {
        auto* stroke = static_cast<KHandPenItem*>(item);
        s.pen = stroke->pen();
        s.path = stroke->path();
    } else if (isLine(s.kind)) {
        auto* line = static_cast<KLineItem*>(item);
        s.pen = line->pen();
        s.line = line->line();
    } else if (s.kind == WB_EK_TEXT) {
        auto* text = static_cast<KTextItem*>(item);
        s.font = text->font();
        s.textColor = text->defaultTextColor();
        s.text = text->toPlainText();
        s.textWidth = text->textWidth();
    } else if (isNamed(s.kind)) {
        auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(item);
        // The rectangle is fetched through itemRect because QAbstractGraphicsShapeItem offers pen
        // and brush but no rect().
        itemRect(item, &s.rect);
        s.pen = shape->pen();
        s.brush = shape->brush();
        if (KInsideText* label = shapeLabel(item)) {
            s.font = label->font();
            s.text = label->toPlainText();
            s.textColor = label->defaultTextColor();
        }
    } else if (s.kind == WB_EK_PICTURE) {
        s.rect = static_cast<KImageItem*>(item)->rect();
    }
    return s;
}

} // namespace

QString KPaintBoardScene::pictureFile(const QString& name) const
{
    // filePath only joins: an absolute name comes back unchanged and ".." is kept. The name must
    // therefore be known to be bare before it gets here, as addElementItem checks for peers'
    // pictures and itemFromPaintInfo ensures by generating its own.
    return QDir(m_board ? m_board->boardFolder() : QString()).filePath(name);
}

namespace {

// Packs both halves into 32 bits: term 1, serial 2 gives 65538. Going through quint16 keeps a
// negative short from spreading its sign bits over the other half, and makes 40000 and its short
// form -25536 give the same key.
unsigned elementKey(int termId, int serial)
{
    return unsigned(quint16(termId)) << 16 | quint16(serial);
}

} // namespace

QGraphicsItem* KPaintBoardScene::elementItem(const Conference::ElementID& id) const
{
    const unsigned key = elementKey(id.termId, id.serial);
    // Several items can sit under one key, so the run of equal keys is walked until one is found
    // that is on this page and has no parent. An item that has left the page or joined a group is
    // passed over.
    for (auto it = m_elements.constFind(key); it != m_elements.cend() && it.key() == key; ++it)
        if (it.value()->scene() == this && !it.value()->parentItem())
            return it.value();
    return nullptr;
}

// The same lookup as elementItem, with a log line for a miss; use elementItem where a miss is
// expected.
QGraphicsItem* KPaintBoardScene::findItem(const Conference::ElementID& id) const
{
    if (QGraphicsItem* item = elementItem(id))
        return item;
    zlog::WhiteBoard.detail("not find element id: %d-%d", int(id.termId), int(id.serial));
    return nullptr;
}

// Both halves are stored before the index is touched, since reindexElement reads them back from
// the item. The item must already be on its page, or it gets an id but no index entry.
void KPaintBoardScene::setElementId(QGraphicsItem* item, int termId, int serial)
{
    item->setData(WB_DATA_TERMID, termId);
    item->setData(WB_DATA_SERIAL, serial);
    reindexElement(item);
}

// Brings the index into line with the item's current scene, parent and id: the old entry goes
// first, and a new one is made only if the item still qualifies. It can be called again after a
// change of any of the three without counting the item twice.
void KPaintBoardScene::reindexElement(QGraphicsItem* item)
{
    auto* helper = dynamic_cast<KItemHelper*>(item);
    if (!helper)
        return;
    // The old entry may belong to another page, so it is removed through the page recorded in the
    // helper, which also lowers that page's byte total.
    if (helper->indexedIn)
        helper->indexedIn->forgetElement(helper);
    // An item without a scene gives a null page here and ends up unindexed.
    auto* page = qobject_cast<KPaintBoardScene*>(item->scene());
    const QVariant term = item->data(WB_DATA_TERMID);
    const QVariant serial = item->data(WB_DATA_SERIAL);
    if (!page || item->parentItem() || !term.isValid() || !serial.isValid())
        return;
    helper->indexedKey = elementKey(term.toInt(), serial.toInt());
    helper->indexedItem = item;
    helper->indexedIn = page;
    page->m_elements.insert(helper->indexedKey, item);
    // m_elementBytes is the sum of paintBytes over the indexed items, so insertion adds exactly
    // what forgetElement will take off.
    page->m_elementBytes += helper->paintBytes;
}

// Uses the key saved at insertion rather than the item's present id, which setElementId may
// already have overwritten.
void KPaintBoardScene::forgetElement(KItemHelper* helper)
{
    // Bytes are subtracted only when an entry was really removed, so a repeated call cannot lower
    // the total twice.
    if (m_elements.remove(helper->indexedKey, helper->indexedItem) > 0)
        m_elementBytes -= helper->paintBytes;
    helper->indexedIn = nullptr;
    helper->indexedItem = nullptr;
}

// Corrects the page total by the difference: going from 300 to 500 bytes adds 200. For an item not
// indexed here only the helper's value changes, and reindexElement adds it when the item is
// indexed.
void KPaintBoardScene::setPaintBytes(KItemHelper* helper, int bytes)
{
    if (helper->indexedIn == this)
        m_elementBytes += bytes - helper->paintBytes;
    helper->paintBytes = bytes;
}

// Items that have no KItemHelper count as 0 bytes.
int KPaintBoardScene::paintBytesOf(const QGraphicsItem* item)
{
    const auto* helper = dynamic_cast<const KItemHelper*>(item);
    return helper ? helper->paintBytes : 0;
}

// Needs the length as received; once the style has been clamped the excess can no longer be seen.
void KPaintBoardScene::noteLongText(const Conference::ElementData& e, int chars) const
{
    if (chars > kMaxTextChars && m_board)
        zlog::WhiteBoard.warning("board %d-%d page %d element %d-%d: a text of %d characters cut at %d",
                                 int(m_board->boardId().ownerID), int(m_board->boardId().index), m_pageIndex,
                                 int(e.id.termId), int(e.id.serial), chars, kMaxTextChars);
}

// Tells whether one more element fits; it adds nothing itself. m_dropping limits the warning to
// one per full spell: the first refusal logs, later ones stay silent, and the next call that finds
// room rearms it.
bool KPaintBoardScene::roomForPeerElement()
{
    if (elementCount() < kPeerElementLimit) {
        m_dropping = false;
        return true;
    }
    if (!m_dropping && m_board)
        zlog::WhiteBoard.warning("board %d-%d page %d holds %d elements, the most it takes: further elements "
                                 "are dropped",
                                 int(m_board->boardId().ownerID), int(m_board->boardId().index), m_pageIndex,
                                 elementCount());
    m_dropping = true;
    return false;
}

// Reports a whole batch in one line, and stays silent when nothing was dropped.
void KPaintBoardScene::logDroppedElements(const char* what, int dropped) const
{
    if (dropped > 0 && m_board)
        zlog::WhiteBoard.warning("board %d-%d page %d dropped %d elements of %s past %d",
                                 int(m_board->boardId().ownerID), int(m_board->boardId().index), m_pageIndex,
                                 dropped, what, kPeerElementLimit);
}

// Fills the wire record from the live item. An item without a kind yields its id and z value with
// empty paintInfo. Position is written for stored kinds and textWidth for text; otherwise those
// fields keep what the caller put in them.
void KPaintBoardScene::makeElementData(QGraphicsItem* item, Conference::ElementData& out) const
{
    out.id.serial = short(item->data(WB_DATA_SERIAL).toInt());
    out.id.termId = short(item->data(WB_DATA_TERMID).toInt());
    // The record holds whole numbers, so a z value of 2.7 is written as 2.
    out.zValue = truncated(item->zValue());
    out.paintInfo.clear();
    WbElementPaintInfo info;
    if (!item->data(WB_DATA_KIND).isValid())
        return;
    info.kind = quint8(item->data(WB_DATA_KIND).toInt());
    if (isStoredElementKind(info.kind)) {
        const ElementStyle s = styleOfItem(item);
        info.rect = s.rect;
        info.pen = s.pen;
        info.brush = s.brush;
        info.font = s.font;
        info.text = s.text;
        info.textColor = s.textColor;
        info.line = s.line;
        info.path = s.path;
        // The record carries the picture's name, not its pixels; the receiving side looks for the
        // file in its board folder and otherwise requests it.
        if (info.kind == WB_EK_PICTURE)
            info.pictureName = item->data(WB_DATA_PICTURE).toString();
        if (info.kind == WB_EK_TEXT)
            out.textWidth = truncated(s.textWidth);
        out.x = truncated(item->pos().x());
        out.y = truncated(item->pos().y());
    }
    writeElementPaintInfo(info, out.paintInfo);
}

// Builds a peer's element and puts it on the page. Returns null, with nothing left on the page,
// for an unreadable record, a picture name that is not bare, or a kind that makes no item.
QGraphicsItem* KPaintBoardScene::addElementItem(const Conference::ElementData& e)
{
    WbElementPaintInfo info;
    if (!readElementPaintInfo(e.paintInfo, info))
        return nullptr;
    // Checked before anything is created, because the name later becomes a path to read from or
    // download into.
    if (info.kind == WB_EK_PICTURE && !isBareTransferName(info.pictureName)) {
        zlog::WhiteBoard.warning("picture element %d-%d refused: its name is no bare file name",
                                 int(e.id.termId), int(e.id.serial));
        return nullptr;
    }
    QObject* object = nullptr;
    KItemHelper* helper = nullptr;
    QGraphicsItem* item = newItemOfKind(info.kind, this, &object, &helper);
    if (!item)
        return nullptr;
    // Set directly because the item is not indexed yet; setElementId below adds this amount to the
    // page total. It is the size of the record as received.
    helper->paintBytes = int(e.paintInfo.size());
    item->setData(WB_DATA_KIND, int(info.kind));
    noteLongText(e, int(info.text.size()));
    const ElementStyle s = styleOf(info, e.textWidth);
    item->setPos(clampPoint(QPointF(e.x, e.y)));
    applyStyle(item, s);
    // Must come before setElementId: indexing looks at item->scene() and skips an item that has
    // none.
    addItem(item);
    if (info.kind == WB_EK_PICTURE) {
        auto* picture = static_cast<KImageItem*>(item);
        // The name is kept on the item, where makeElementData, applyElementData and
        // cancelPictureDownload read it back.
        picture->setData(WB_DATA_PICTURE, info.pictureName);
        const QString file = pictureFile(info.pictureName);
        if (QFile::exists(file)) {
            picture->setPicturePath(file);
        } else {
            picture->hide();
            // The picture waits hidden until pictureArrived finds it by name. The entry is made
            // before the transfer is requested, so it is in place whenever the finish event comes.
            // The owner's term id is kept because cancelling needs the same transfer id.
            m_pendingPictures.insert(info.pictureName, PendingPicture{s.rect, picture, e.id.termId});
            if (m_board && m_board->fileTransfer())
                m_board->fileTransfer()->getFile(this, TransFileID(e.id.termId, info.pictureName, 1, 1), file,
                                                 0);
        }
    }
    item->setData(WB_DATA_KIND, int(info.kind));
    setElementId(item, e.id.termId, e.id.serial);
    item->setZValue(e.zValue);
    item->setData(WB_DATA_DRAWING, false);
    fitNameText(item);
    helper->setToolBar(m_board ? m_board->paintToolBar() : nullptr);
    connectItem(object, false, info.kind == WB_EK_TEXT, isNamed(info.kind));
    return item;
}

// Rewrites an existing element in place. Id, z value and stored kind are left alone, and for a
// picture the stored name is too: only its position and rectangle follow the record.
void KPaintBoardScene::applyElementData(const Conference::ElementData& e)
{
    QGraphicsItem* item = findItem(e.id);
    if (!item)
        return;
    WbElementPaintInfo info;
    if (!readElementPaintInfo(e.paintInfo, info))
        return;
    // applyStyle casts by the record's kind, so a rectangle's record must not reach a line item.
    // Pencil, pen and highlighter may replace one another because all three are KHandPenItem. The
    // test precedes the first change, so a refused record leaves the item as it was.
    if (info.kind != item->data(WB_DATA_KIND).toInt() &&
        !(isStroke(info.kind) && isStroke(item->data(WB_DATA_KIND).toInt()))) {
        zlog::WhiteBoard.warning("element %d-%d not changed: kind %d over kind %d", int(e.id.termId),
                                 int(e.id.serial), int(info.kind), item->data(WB_DATA_KIND).toInt());
        return;
    }
    item->setPos(clampPoint(QPointF(e.x, e.y)));
    noteLongText(e, int(info.text.size()));
    const ElementStyle s = styleOf(info, e.textWidth);
    applyStyle(item, s);
    if (auto* helper = dynamic_cast<KItemHelper*>(item))
        setPaintBytes(helper, int(e.paintInfo.size()));
    if (s.kind == WB_EK_PICTURE) {
        // A picture still downloading shows at its latest size when its file arrives.
        const QString name = item->data(WB_DATA_PICTURE).toString();
        const auto pending = m_pendingPictures.find(name);
        // The item is compared as well as the name, since the entry under this name may belong to
        // another picture element.
        if (pending != m_pendingPictures.end() &&
            pending.value().item.data() == static_cast<KImageItem*>(item))
            pending.value().rect = s.rect;
    }
    fitNameText(item);
}

// Returns the ids of the selected top-level elements and deselects them, so that the caller can
// find them again by id after a refresh. Elements still being drawn are deleted and do not appear
// in the result.
QList<Conference::ElementID> KPaintBoardScene::takeSelectionForRefresh()
{
    QList<Conference::ElementID> ids;
    // selectedItems() returns a list of its own, so deselecting and removing items inside the loop
    // does not disturb the iteration.
    for (QGraphicsItem* item : selectedItems()) {
        if (item->parentItem() || !item->data(WB_DATA_TERMID).isValid())
            continue;
        if (item->data(WB_DATA_DRAWING).toBool()) {
            // m_moveStart is keyed by the item's pointer, so the entry has to go before the item
            // is deleted.
            m_moveStart.remove(item);
            // removeItem passes ownership to the caller, which is why the delete follows.
            removeItem(item);
            delete item;
            continue;
        }
        // The text being typed, in the element itself or in its label.
        if (QGraphicsItem* focus = focusItem(); focus && (focus == item || item->isAncestorOf(focus)))
            focus->clearFocus();
        item->setSelected(false);
        Conference::ElementID id;
        id.termId = short(item->data(WB_DATA_TERMID).toInt());
        id.serial = short(item->data(WB_DATA_SERIAL).toInt());
        ids << id;
    }
    return ids;
}

// Makes a self-contained copy of the item for itemFromPaintInfo. Empty output means there is
// nothing to copy: no item, a special item, an indicator, or an item without a kind.
void KPaintBoardScene::itemPaintInfo(QGraphicsItem* item, QByteArray& out) const
{
    out.clear();
    if (!item || isSpecialItem(item) || !item->data(WB_DATA_KIND).isValid())
        return;
    const int kind = item->data(WB_DATA_KIND).toInt();
    if (kind == WB_EK_INDICATOR)
        return;
    WbItemPaintInfo info;
    info.kind = quint8(kind);
    info.pos = item->pos();
    if (isStoredElementKind(kind)) {
        const ElementStyle s = styleOfItem(item);
        info.rect = s.rect;
        info.pen = s.pen;
        info.brush = s.brush;
        info.font = s.font;
        info.text = s.text;
        info.textWidth = kind == WB_EK_TEXT ? truncated(s.textWidth) : 0;
        info.textColor = s.textColor;
        info.line = s.line;
        info.path = s.path;
        // Unlike the wire record, this one holds the pixels themselves, so the copy does not
        // depend on the original's file.
        if (kind == WB_EK_PICTURE)
            info.picture = static_cast<KImageItem*>(item)->picture().toImage();
    }
    out = writeItemPaintInfo(info);
}

// Builds an item from such a copy but does not add it to the page or give it an id; that and the
// ownership fall to the caller. All three results stay null unless the whole build succeeds.
void KPaintBoardScene::itemFromPaintInfo(const QByteArray& bytes, QGraphicsItem** item, QObject** object,
                                         KItemHelper** helper)
{
    *item = nullptr;
    *object = nullptr;
    *helper = nullptr;
    WbItemPaintInfo info;
    if (!readItemPaintInfo(bytes, info))
        return;
    QObject* newObject = nullptr;
    KItemHelper* newHelper = nullptr;
    QGraphicsItem* newItem = newItemOfKind(info.kind, this, &newObject, &newHelper);
    if (!newItem)
        return;
    newItem->setData(WB_DATA_KIND, int(info.kind));
    const ElementStyle s = styleOf(info, info.textWidth);
    newItem->setPos(clampPoint(info.pos));
    if (info.kind == WB_EK_PICTURE) {
        // A fresh name keeps the pasted picture apart from the one it was copied from. The suffix
        // also picks the format, as QImage::save goes by the file name when no format is given.
        const QString name = QUuid::createUuid().toString().toLower() + ".jpg";
        const QString file = pictureFile(name);
        if (!info.picture.save(file)) {
            zlog::WhiteBoard.warning("picture of a pasted element not written: %s", qPrintable(file));
            // The item is not on any scene yet, so nothing else would free it.
            delete newItem;
            return;
        }
        keepPrivateInFolder(file);
        auto* picture = static_cast<KImageItem*>(newItem);
        picture->setPicturePath(file);
        picture->setData(WB_DATA_PICTURE, name);
        // Remembered until the upload's finish event removes it, so that cancelTransfers can still
        // stop an upload under way.
        m_uploadNames.append(name);
        if (m_board && m_board->fileTransfer())
            m_board->fileTransfer()->sendFile(this, TransFileID(m_board->myTermId(), name, 1, 0), file, 0);
    }
    applyStyle(newItem, s);
    newItem->setData(WB_DATA_KIND, int(info.kind));
    *item = newItem;
    *object = newObject;
    *helper = newHelper;
}

// Shows the picture that was waiting for this file; a name nobody waits for is ignored.
void KPaintBoardScene::pictureArrived(const QString& name)
{
    const auto it = m_pendingPictures.find(name);
    if (it == m_pendingPictures.end())
        return;
    // Copied out because erasing the entry invalidates the iterator and what it refers to.
    const PendingPicture pending = it.value();
    m_pendingPictures.erase(it);
    if (!pending.item)
        return;
    pending.item->setPicturePath(pictureFile(name));
    // The rectangle comes from the entry, where applyElementData keeps it current if the element
    // is resized during the download.
    pending.item->setRect(pending.rect);
    pending.item->show();
}

// Stops the download for this item and drops its entry. Without effect on other kinds, on pictures
// that are not waiting, and where the entry under that name belongs to another item.
void KPaintBoardScene::cancelPictureDownload(QGraphicsItem* item)
{
    if (item->data(WB_DATA_KIND).toInt() != WB_EK_PICTURE)
        return;
    const QString name = item->data(WB_DATA_PICTURE).toString();
    const auto it = m_pendingPictures.find(name);
    if (it == m_pendingPictures.end() || it.value().item.data() != dynamic_cast<KImageItem*>(item))
        return;
    // The id repeats the values given to getFile, with the owner's term id rather than our own. It
    // is read from the entry, so the erase has to come last.
    if (CFileTransfer* transfer = m_board ? m_board->fileTransfer() : nullptr)
        transfer->cancelFile(this, TransFileID(it.value().owner, name, 1, 1));
    m_pendingPictures.erase(it);
}

void KPaintBoardScene::cancelTransfers()
{
    // A null board gives a null transfer, so the m_board->myTermId() call below is reached only
    // when there is a board.
    CFileTransfer* transfer = m_board ? m_board->fileTransfer() : nullptr;
    for (auto it = m_pendingPictures.cbegin(); it != m_pendingPictures.cend(); ++it) {
        if (transfer)
            transfer->cancelFile(this, TransFileID(it.value().owner, it.key(), 1, 1));
    }
    // Uploads are identified by our own term id and the last value 0, as in sendFile; downloads
    // use the owner's and 1.
    for (const QString& name : m_uploadNames)
        if (transfer)
            transfer->cancelFile(this, TransFileID(m_board->myTermId(), name, 1, 0));
}

// Takes the file transfer's events, which arrive here because the scene passes itself as receiver
// to getFile and sendFile. True marks them handled; other events go on to QGraphicsScene, which
// needs them for its normal work.
bool KPaintBoardScene::event(QEvent* event)
{
    if (event->type() == kFileFinishEventType) {
        const auto* finish = static_cast<QFileFinishEvent*>(event);
        // A finished upload merely leaves the list of names to cancel, since its picture already
        // has its file; a finished download has an item waiting to be shown.
        if (finish->upload)
            m_uploadNames.removeAll(finish->fileID.fileName);
        else
            pictureArrived(finish->fileID.fileName);
        return true;
    }
    if (event->type() == kFileFailEventType) {
        const auto* fail = static_cast<QFileFailEvent*>(event);
        zlog::WhiteBoard.warning("picture transfer failed: %s", fail->fileID.toString().constData());
        return true;
    }
    if (event->type() == kFileProgressEventType)
        return true;
    return QGraphicsScene::event(event);
}
