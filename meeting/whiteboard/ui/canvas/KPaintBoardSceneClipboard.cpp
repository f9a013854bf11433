// A page's copy and paste through the board clipboard and the system clipboard, the
// pictures and texts a paste or the picture tools put on the page, and an element saved
// as a picture file.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/TransFileID.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KImageItem.h"
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/widgets/GuardedTextDocument.h"
#include "platform/FileHelpers.h"

#include <ice/Control/WhiteBoard.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

// A board copy pasted beside its original lands 10 away, then 20, then 30. freePastePlace also
// takes it as the distance below which two elements count as starting at the same place.
constexpr qreal kPasteStep = 10;
// Pasted texts and pictures from other programs land at the pointer when it is over the
// page, else this far below the visible top; the elements of one paste lie one below the
// other this far apart, in a new column once the page's bottom is reached.
constexpr qreal kPasteBelowTop = 50;
constexpr qreal kPasteGap = 10;
// Qt's HTML export carries this rule, which other programs show as text.
const QString kPreWrapRule = QStringLiteral("p, li { white-space: pre-wrap; }");

// A random name keeps files from overwriting each other in the board folder. The braces of QUuid's
// text form stay in the name.
QString newFileName(const char* suffix)
{
    return QUuid::createUuid().toString().toLower() + suffix;
}

// With wholeSuffix the part after the last dot must equal an ending; without it the file name need
// only end in one. A file called "photopng" passes the second test but not the first.
bool hasSuffix(const QString& path, std::initializer_list<const char*> endings, bool wholeSuffix)
{
    const QString tail = wholeSuffix ? QFileInfo(path).suffix() : QFileInfo(path).fileName();
    for (const char* ending : endings)
        if (wholeSuffix ? tail.compare(QLatin1String(ending), Qt::CaseInsensitive) == 0
                        : tail.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

// The local picture files an HTML text names, in document order, each once: files are told
// apart by their canonical path, however the text spells them ("/d/a.png", "/d//a.png",
// "/d/./a.png", a link to it).
QStringList htmlPictureFiles(const QString& html)
{
    GuardedTextDocument document;
    document.setHtml(html);
    QStringList files;
    QSet<QString> seen;
    // A text document holds a picture as a fragment with an image format, so walking the fragments
    // of each block finds the pictures in reading order.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl url(format.toImageFormat().name());
            const QString file = url.isLocalFile() ? url.toLocalFile() : QString();
            if (file.isEmpty() || !KPaintBoardScene::isHtmlImageFile(file))
                continue;
            const QString canonical = QFileInfo(file).canonicalFilePath();
            if (!canonical.isEmpty() && !seen.contains(canonical)) {
                seen.insert(canonical);
                files << canonical;
            }
        }
    return files;
}

} // namespace

bool KPaintBoardScene::isImageFile(const QString& path)
{
    return QFileInfo(path).isFile() && hasSuffix(path, {"png", "jpg", "jpeg", "bmp"}, true);
}

bool KPaintBoardScene::isHtmlImageFile(const QString& path)
{
    return QFileInfo(path).isFile() && hasSuffix(path, {"png", "jpg", "bmp"}, false);
}

// Only points beyond an edge move: on a page from 0 to 1000, x 1005 becomes 980, 1000 stays and -5
// becomes 0. The left and top tests come second, so on a page narrower than 20 the point ends on
// the left edge and not before it.
QPointF KPaintBoardScene::clampToPage(const QPointF& p) const
{
    const QRectF page = sceneRect();
    QPointF out = p;
    if (out.x() > page.right())
        out.setX(page.right() - 20);
    if (out.x() < page.left())
        out.setX(page.left());
    if (out.y() > page.bottom())
        out.setY(page.bottom() - 20);
    if (out.y() < page.top())
        out.setY(page.top());
    return out;
}

QPixmap KPaintBoardScene::itemPixmap(QGraphicsItem* item) const
{
    if (!item)
        return QPixmap();
    if (item->data(WB_DATA_KIND).toInt() == WB_EK_PICTURE)
        if (auto* picture = dynamic_cast<KImageItem*>(item))
            return picture->picture();
    const QRectF bounds = item->boundingRect();
    // Fractions round up so that the last column and row are not cut off. The minimum of 1 is
    // needed because a pixmap with a zero side is null and cannot be painted on.
    QPixmap pixmap(qMax(1, int(std::ceil(bounds.width()))), qMax(1, int(std::ceil(bounds.height()))));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bounding rectangle starts at the pen's margin, left of and above the item's origin.
    painter.translate(-bounds.topLeft());
    QStyleOptionGraphicsItem option;
    option.exposedRect = bounds;
    item->paint(&painter, &option, nullptr);
    // Calling paint() directly bypasses the scene, which would otherwise draw the children, so the
    // visible ones are drawn here at their offset from the item. Saving and restoring keeps one
    // child's offset from adding to the next one's.
    for (QGraphicsItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        painter.save();
        painter.translate(child->pos());
        QStyleOptionGraphicsItem childOption;
        childOption.exposedRect = child->boundingRect();
        child->paint(&painter, &childOption, nullptr);
        painter.restore();
    }
    return pixmap;
}

// The HTML only names the picture files, so they must stay in the folder for as long as the copy
// may be pasted. An element whose picture cannot be written is left out and the others still go
// in.
QString KPaintBoardScene::itemsHtml(const QList<QGraphicsItem*>& items) const
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const QDir folder(m_board ? m_board->boardFolder() : QString());
    for (QGraphicsItem* item : items) {
        const QString file = folder.filePath(newFileName(".png"));
        if (!itemPixmap(item).save(file, "PNG")) {
            zlog::WhiteBoard.warning("copied element's picture not written: %s", qPrintable(file));
            continue;
        }
        keepPrivateInFolder(file);
        QTextImageFormat image;
        image.setName(QUrl::fromLocalFile(file).toString());
        cursor.insertImage(image);
    }
    return document.toHtml();
}

void KPaintBoardScene::onCopy()
{
    QList<QGraphicsItem*> selected;
    for (QGraphicsItem* item : selectedItems())
        if (!isSpecialItem(item))
            selected << item;
    if (selected.isEmpty() || !m_board) {
        zlog::WhiteBoard.detail("copy: no element selected");
        return;
    }
    // selectedItems() has no defined order, and pasted elements all get the same z value, so their
    // stacking follows the order in which they are added. Sorting from bottom to top here lets a
    // paste keep the copied overlap.
    std::stable_sort(selected.begin(), selected.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->zValue() < b->zValue();
    });
    WbMimeDataPaintInfoSeq seq;
    for (QGraphicsItem* item : selected) {
        WbMimeDataPaintInfo entry;
        itemPaintInfo(item, entry.paintInfo);
        entry.boardId = m_board->boardId();
        entry.termId = item->data(WB_DATA_TERMID).toInt();
        entry.serial = item->data(WB_DATA_SERIAL).toInt();
        entry.pageIndex = m_pageIndex;
        seq << entry;
    }
    // The records are built before either clipboard is touched, so a failure here leaves the
    // previous copy ready to paste.
    const QByteArray bytes = writeMimeDataSeq(seq);
    if (bytes.isEmpty()) {
        zlog::WhiteBoard.error("copy to clipboard failed");
        return;
    }
    // Each copy has its own mark, put both on the system clipboard and in the board clipboard.
    // boardCopyIsCurrent compares the two, so a later copy by another program, which lacks the
    // mark, makes the board clipboard stale without clearing it.
    const QByteArray mark = QUuid::createUuid().toByteArray();
    auto* mime = new QMimeData;
    if (selected.size() == 1) {
        mime->setImageData(itemPixmap(selected.first()).toImage());
    } else {
        QString html = itemsHtml(selected);
        html.remove(kPreWrapRule);
        mime->setHtml(html);
    }
    mime->setData(QLatin1String(boardCopyFormat()), mark);
    // The clipboard takes ownership of the mime data, which must not be deleted or used here
    // afterwards.
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    if (WbBoardClipboard* clipboard = m_board->boardClipboard()) {
        clipboard->format = QLatin1String(wbMimeDataFormat());
        clipboard->data = bytes;
        clipboard->mark = mark;
    }
    zlog::WhiteBoard.info("board %d-%d page %d copied %d elements", int(m_board->boardId().ownerID),
                          int(m_board->boardId().index), m_pageIndex, int(selected.size()));
}

bool KPaintBoardScene::boardCopyIsCurrent() const
{
    const WbBoardClipboard* clipboard = m_board ? m_board->boardClipboard() : nullptr;
    // The empty test matters before the first copy: a system clipboard without the mark's format
    // yields empty data, which would equal the still empty mark and pass for a current copy.
    if (!clipboard || clipboard->format.isEmpty())
        return false;
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime && mime->data(QLatin1String(boardCopyFormat())) == clipboard->mark;
}

bool KPaintBoardScene::canPaste() const
{
    // The permission to mark comes before every look at the clipboard, so without it not even a
    // board copy can be pasted.
    if (!m_board || !m_board->isMarkAllowed())
        return false;
    if (boardCopyIsCurrent())
        return true;
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return false;
    const QList<QUrl> urls = mime->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile() && isImageFile(urls.first().toLocalFile()))
        return true;
    return (mime->hasHtml() && !mime->html().isEmpty()) ||
           (mime->hasFormat(QStringLiteral("text/plain")) && !mime->text().isEmpty()) || mime->hasImage();
}

// Chooses the source: the board's own copy comes first, since it restores real elements, and the
// system clipboard is read only when that copy is no longer current. Both ways return how many
// elements the item limit kept out, and the user is told once per paste.
void KPaintBoardScene::onPaste()
{
    if (!m_board)
        return;
    // The context menu's entry pastes where the menu was opened.
    const KBoardEditToolBar* edit = m_board->editToolBar();
    const bool fromMenu = edit && sender() == edit->form.wb_paste && m_menuPos;
    const QPointF menuPos = m_menuPos.value_or(QPointF());
    // The position serves one paste only. It is dropped on every paste, even one refused at the
    // limit, so that a later paste by key does not land where an old menu was opened.
    m_menuPos.reset();
    // items() also counts child items and a turn bar on this page, not only elements. A page with
    // exactly 800 items still takes a paste; one with 801 does not.
    if (items().size() > kItemLimit) {
        m_board->showElementLimit();
        return;
    }
    int left = 0;
    // The menu position matters only for content from other programs; a board copy places its
    // elements by their copied positions.
    if (boardCopyIsCurrent())
        left = pasteBoardCopy();
    else
        left = pasteSystemClipboard(fromMenu ? clampToPage(menuPos) : pasteBase());
    if (left > 0) {
        zlog::WhiteBoard.warning("board %d-%d page %d paste stopped at the item limit: %d elements left out",
                                 int(m_board->boardId().ownerID), int(m_board->boardId().index), m_pageIndex,
                                 left);
        m_board->showElementLimit();
    }
}

// Needs a board, which onPaste has checked.
QPointF KPaintBoardScene::pasteBase() const
{
    // The pointer, when it is over this page's view.
    if (KPaintBoardView* view = m_board->boardView(); view && view->scene() == this) {
        QWidget* viewport = view->viewport();
        const QPoint global = QCursor::pos();
        // Coordinates alone would not show that another window covers the view there. widgetAt
        // returns the widget on top, which must be the viewport or lie inside it.
        QWidget* under = QApplication::widgetAt(global);
        if (under && (under == viewport || viewport->isAncestorOf(under)))
            return clampToPage(view->mapToScene(viewport->mapFromGlobal(global)));
    }
    return m_board->visibleTopLeft() + QPointF(0, kPasteBelowTop);
}

// Gives a pasted item a new id of this member, so that it is an element apart from the one it was
// copied from. It must run after addItem, since the index takes only items on the page, and before
// the item is announced. The kind must already be in the item's data, as it decides how the item
// is connected.
void KPaintBoardScene::adoptPasted(QGraphicsItem* item, QObject* object, KItemHelper* helper)
{
    setElementId(item, m_board->myTermId(), m_board->newElementId());
    item->setZValue(kNewItemZ);
    item->setData(WB_DATA_DRAWING, false);
    if (helper)
        helper->setToolBar(m_board->paintToolBar());
    const bool named = fitNameText(item);
    if (object)
        connectItem(object, false, item->data(WB_DATA_KIND).toInt() == WB_EK_TEXT, named);
}

// Must be called only when boardCopyIsCurrent() is true, as the board clipboard is used without a
// null test. A record that yields no item is skipped and not counted as left out.
int KPaintBoardScene::pasteBoardCopy()
{
    const WbBoardClipboard* clipboard = m_board->boardClipboard();
    if (clipboard->format.compare(QLatin1String(wbMimeDataFormat()), Qt::CaseInsensitive) != 0)
        return 0;
    WbMimeDataPaintInfoSeq seq;
    if (!readMimeDataSeq(clipboard->data, seq)) {
        zlog::WhiteBoard.error("clipboard paste failed");
        return 0;
    }
    if (seq.isEmpty())
        return 0;
    const Conference::TabID board = m_board->boardId();
    // One step for the whole paste, so several elements keep their places relative to each other:
    // 10 on the first paste, 20 on the second.
    const qreal step = m_pasteCount * kPasteStep + kPasteStep;
    clearSelection();
    QList<QGraphicsItem*> added;
    int count = int(items().size());
    int left = 0;
    for (const WbMimeDataPaintInfo& entry : std::as_const(seq)) {
        // An element is added while the page holds at most kItemLimit items.
        if (count > kItemLimit) {
            // The loop goes on past the limit so that every remaining record is counted for the
            // warning.
            ++left;
            continue;
        }
        QGraphicsItem* item = nullptr;
        QObject* object = nullptr;
        KItemHelper* helper = nullptr;
        itemFromPaintInfo(entry.paintInfo, &item, &object, &helper);
        if (!item)
            continue;
        QPointF p = item->pos();
        // A copy of an element still on this very page lands beside it, one step further
        // with each paste; anywhere else it keeps the copied position.
        Conference::ElementID copied;
        copied.termId = short(entry.termId);
        copied.serial = short(entry.serial);
        // An original at (100, 100) gets its second copy at (120, 120). If it has been deleted
        // since, the copy lands at (100, 100) itself. The lookup stands last because findItem logs
        // a miss, which would be noise for copies from other pages.
        if (entry.boardId.ownerID == board.ownerID && entry.boardId.index == board.index &&
            entry.pageIndex == m_pageIndex && findItem(copied))
            p += QPointF(step, step);
        item->setPos(clampToPage(p));
        addItem(item);
        adoptPasted(item, object, helper);
        item->setSelected(true);
        added << item;
        // Counted afresh and not just raised by one, because an element can bring child items with
        // it.
        count = int(items().size());
    }
    if (added.isEmpty())
        return left;
    // One signal for all elements makes the paste a single undo step. The paste count likewise
    // goes up once per paste here, not once per element.
    emit itemsInserted(added, false);
    ++m_pasteCount;
    zlog::WhiteBoard.info("board %d-%d page %d pasted %d elements", int(board.ownerID), int(board.index),
                          m_pageIndex, int(added.size()));
    return left;
}

// Places are compared after clamping, since that is where an item really lands. For a place at
// (100, 100), an element at (104, 105) is 9 away and blocks it, one at (105, 105) is 10 away and
// does not. The search gives up within 20 of the page's bottom, so the place returned there may
// still be taken.
QPointF KPaintBoardScene::freePastePlace(QPointF at) const
{
    // An element that already starts there (an earlier paste at the same pointer) sends the
    // new one below it, as many times as there are such elements.
    for (int tries = 0; tries < kItemLimit; ++tries) {
        const QGraphicsItem* taken = nullptr;
        for (const QGraphicsItem* item : m_elements)
            if (item->scene() == this && (item->pos() - clampToPage(at)).manhattanLength() < kPasteStep) {
                taken = item;
                break;
            }
        if (!taken)
            break;
        at = QPointF(at.x(), taken->sceneBoundingRect().bottom() + kPasteGap);
        if (at.y() > sceneRect().bottom() - 2 * kPasteGap)
            break;
    }
    return at;
}

// Takes one kind of content, in this order: text with HTML, plain text, a picture, picture files.
// Each insertion goes through placed, which works out where the next one goes.
int KPaintBoardScene::pasteSystemClipboard(const QPointF& base)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return 0;
    // The count goes up with each element placed, so it equals this value only until the first one
    // lands, and the difference at the end is the number pasted.
    const int before = m_pasteCount;
    // The first element lands one step further with each paste, the next ones below it.
    const QPointF first = base + QPointF(m_pasteCount * kPasteStep, m_pasteCount * kPasteStep);
    QPointF at = first;
    qreal columnRight = first.x();
    int count = int(items().size());
    int left = 0;
    // An element is added while the page holds at most kItemLimit items.
    const auto room = [&] {
        if (count <= kItemLimit)
            return true;
        ++left;
        return false;
    };
    at = freePastePlace(at);
    QPointF landed = at;
    // A failed insertion gives null and leaves the place free for the next element. On a page 600
    // high, a next place below 580 moves to a new column, 10 right of the widest element so far
    // and level with the first.
    const auto placed = [&](QGraphicsItem* item) {
        if (!item)
            return;
        if (m_pasteCount == before)
            landed = item->pos();
        ++m_pasteCount;
        count = int(items().size());
        const QRectF r = item->sceneBoundingRect();
        columnRight = qMax(columnRight, r.right());
        at = QPointF(item->pos().x(), r.bottom() + kPasteGap);
        if (at.y() > sceneRect().bottom() - 2 * kPasteGap)
            at = QPointF(columnRight + kPasteGap, first.y());
        at = freePastePlace(at);
    };
    // The format is tested itself because QMimeData::text() can fall back to a list of URLs;
    // copied picture files would then be pasted as text showing their paths.
    const bool plainText = mime->hasFormat(QStringLiteral("text/plain"));
    if (mime->hasHtml() && plainText && !mime->text().isEmpty()) {
        // Pictures of a text stand in it as object replacement characters.
        QString text = mime->text();
        text.remove(QChar::ObjectReplacementCharacter);
        if (!text.trimmed().isEmpty() && room())
            placed(insertText(text, at));
        for (const QString& file : htmlPictureFiles(mime->html()))
            if (room())
                placed(insertPictureFile(file, at));
    } else if (plainText && !mime->text().isEmpty()) {
        // No room() is needed for a single element, since onPaste has already turned away a page
        // past the limit.
        placed(insertText(mime->text(), at));
    } else if (mime->hasImage()) {
        placed(insertImage(qvariant_cast<QImage>(mime->imageData()), at));
    } else {
        QSet<QString> seen;
        for (const QUrl& url : mime->urls()) {
            if (!url.isLocalFile() || !isImageFile(url.toLocalFile()))
                continue;
            const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
            if (file.isEmpty() || seen.contains(file))
                continue;
            seen.insert(file);
            if (room())
                placed(insertPictureFile(file, at));
        }
    }
    if (m_board)
        zlog::WhiteBoard.info("board %d-%d page %d pasted %d elements from the system clipboard at (%d, %d)",
                              int(m_board->boardId().ownerID), int(m_board->boardId().index), m_pageIndex,
                              m_pasteCount - before, int(landed.x()), int(landed.y()));
    return left;
}

// The source is only read; the element uses the prepared copy under its new name. The returned
// item is already on the page, announced and selected; null means that nothing was added.
QGraphicsItem* KPaintBoardScene::insertPictureFile(const QString& source, const QPointF& at)
{
    if (!m_board)
        return nullptr;
    const QString name = newFileName(".jpg");
    const QString file = pictureFile(name);
    if (!preparePicture(source, file)) {
        zlog::WhiteBoard.error("ChangeImageSize failed!");
        return nullptr;
    }
    auto* picture = new KImageItem(this);
    picture->setToolBar(m_board->paintToolBar());
    picture->setPicturePath(file);
    picture->setData(WB_DATA_PICTURE, name);
    QSizeF size = picture->picture().size();
    // Leaves 10 free on each side. On a 1000 x 800 page the room is 980 x 780, so a 1960 x 1960
    // picture shrinks to 780 x 780; smaller pictures keep their size.
    const QSizeF room = sceneRect().size() - QSizeF(20, 20);
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    // The picture lies 10 inside its item's origin; it stays whole on the page.
    const QRectF page = sceneRect();
    // For that 780 wide picture the largest x is 1000 - 20 - 780 = 200, which puts its right edge
    // at 990. The qMax keeps the upper bound from falling below the lower one, as qBound requires.
    const qreal x = qBound(page.left(), at.x(), qMax(page.left(), page.right() - 20 - size.width()));
    const qreal y = qBound(page.top(), at.y(), qMax(page.top(), page.bottom() - 20 - size.height()));
    picture->setPos(x, y);
    picture->setRect(QRectF(QPointF(10, 10), size));
    addItem(picture);
    // Kind, ids and z value must be in place before itemInserted, because its receivers see the
    // item as it is at that moment.
    picture->setData(WB_DATA_KIND, int(WB_EK_PICTURE));
    setElementId(picture, m_board->myTermId(), m_board->newElementId());
    picture->setZValue(kNewItemZ);
    connectItem(picture, false, false, false);
    emit itemInserted(picture, false);
    // The signal announces only the element; the picture file travels separately under the same
    // name that the element carries. The name is listed before sending starts, so uploadNames()
    // already has it during the transfer.
    m_uploadNames.append(name);
    if (m_board->fileTransfer())
        m_board->fileTransfer()->sendFile(this, TransFileID(m_board->myTermId(), name, 1, 0), file, 0);
    clearSelection();
    picture->setSelected(true);
    return picture;
}

// Passes the image through a temporary PNG, so that it is scaled and announced exactly like a
// picture file. PNG is lossless, so only the JPEG step costs quality. The temporary file is
// removed whether or not the insertion worked.
QGraphicsItem* KPaintBoardScene::insertImage(const QImage& image, const QPointF& at)
{
    if (image.isNull() || !m_board)
        return nullptr;
    const QString png = pictureFile(newFileName(".png"));
    if (!image.save(png, "PNG")) {
        zlog::WhiteBoard.error("ChangeImageSize failed!");
        return nullptr;
    }
    keepPrivateInFolder(png);
    QGraphicsItem* item = insertPictureFile(png, at);
    QFile::remove(png);
    return item;
}

QGraphicsItem* KPaintBoardScene::insertText(const QString& text, const QPointF& at)
{
    if (!m_board || !m_board->paintToolBar())
        return nullptr;
    KBoardPaintToolBar* bar = m_board->paintToolBar();
    QFont font = bar->currentFont();
    font.setBold(bar->isBold());
    font.setItalic(bar->isItalic());
    font.setUnderline(bar->isUnderline());
    // A size of 0 or less keeps the size the font already has. The font must be complete before
    // the width is measured, since bold and size change it.
    if (bar->fontSize() > 0)
        font.setPixelSize(bar->fontSize());
    // Line breaks in the text count, so this is the width of its longest line. The extra 1 makes
    // up for the cut to a whole number: 120.4 becomes 121, where 120 would be too narrow and could
    // wrap the line.
    const qreal width = QFontMetricsF(font).size(0, text).width() + 1;
    auto* item = new KTextItem(this, int(width));
    item->setPos(clampToPage(at));
    item->setPlainText(text);
    item->setFont(font);
    item->setDefaultTextColor(bar->textColor());
    addItem(item);
    // The id is set once the item is on the page, so that the index takes it, and the signal goes
    // out last, when id, kind, font and selection are all set.
    setElementId(item, m_board->myTermId(), m_board->newElementId());
    item->setZValue(kNewItemZ);
    item->setData(WB_DATA_DRAWING, false);
    item->setData(WB_DATA_KIND, int(WB_EK_TEXT));
    item->setToolBar(bar);
    connectItem(item, false, true, false);
    clearSelection();
    item->setSelected(true);
    emit itemInserted(item, true);
    return item;
}

void KPaintBoardScene::onSavePic()
{
    const QList<QGraphicsItem*> selected = selectedItems();
    if (selected.size() != 1 || !m_board) {
        zlog::WhiteBoard.warning("save picture failed: sel items more than one");
        return;
    }
    // The dialog runs its own event loop, in which the page may go.
    const QPixmap picture = itemPixmap(selected.first());
    // Built before the dialog for the same reason as the picture: after it, only local values are
    // used and no member of the page.
    const QString logId = QString("%1-%2 page %3")
                              .arg(m_board->boardId().ownerID)
                              .arg(m_board->boardId().index)
                              .arg(m_pageIndex);
    QString path = m_board->choosePicturePath();
    if (path.isEmpty())
        return;
    // QPixmap::save picks the format from the suffix, so a bare name needs one: "plan" is saved as
    // "plan.png", while "plan.jpg" stays a JPEG.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".png");
    if (!picture.save(path)) {
        zlog::WhiteBoard.warning("save picture failed: %s not written", qPrintable(path));
        return;
    }
    zlog::WhiteBoard.info("board %s picture saved as %s", qPrintable(logId), qPrintable(path));
    // canonicalPath() is empty for a file that does not exist, so the folder is remembered only
    // after the file has been written.
    if (fullMeetUi* ui = getFullMeetUi())
        ui->setLastSaveDir(QFileInfo(path).canonicalPath());
}
