// One page of a board: its elements as graphics items over the page picture, which the
// board's display manager paints. It turns the mouse, keys and context menu into new items,
// selections, moves and deletions, converts items to and from element records (wire, board
// clipboard, board files), and fetches peers' pictures. It never talks to the server: it
// emits signals and pushes undo commands, which its board (KBoardCanvasHost) turns into
// requests. GUI thread only.
#pragma once

#include "meeting/whiteboard/WbPaintRecords.h"

#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTransform>

#include <optional>

namespace Conference {
struct ElementData;
struct ElementID;
} // namespace Conference

class KBoardCanvasHost;
class KImageItem;
class KItemHelper;
class KScrollContainterWidget;
class KTextItem;

class KPaintBoardScene : public QGraphicsScene {
    Q_OBJECT
  public:
    static constexpr int kItemLimit = 800;
    // The most elements a page takes from the server and the other members (the query
    // answers and the news of added elements): every member's own drawing stops at
    // kItemLimit items, so members drawing at once stay well below it. What comes past it
    // is dropped and logged.
    static constexpr int kPeerElementLimit = 2000;
    static constexpr int kDeleteConfirmation = 50;
    static constexpr qreal kNewItemZ = 10000000;
    static constexpr int kHighlighterWidth = 8;
    static constexpr int kTurnBand = 40;
    static constexpr int kTextPlacement = 10;

    explicit KPaintBoardScene(QObject* parent);
    ~KPaintBoardScene() override;

    void setBoard(KBoardCanvasHost* board, int pageIndex);
    KBoardCanvasHost* board() const { return m_board; }
    int pageIndex() const { return m_pageIndex; }
    void setScrollArea(KScrollContainterWidget* area) { m_scrollArea = area; }

    // Page background and rendering.
    void setBackground(const QString& file, int kind);
    QString backgroundFile() const { return m_bkFile; }
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    void refreshBackground();
    float scaleFactor() const { return m_scale; }
    void setPageGeometry(const QSize& size, float rotation, float scale);
    QTransform backgroundTransform() const { return m_bkTransform; }
    static QTransform makeBkTransform(const QSize& size, float scale, float rotation);
    void renderPage(QPainter* painter);
    void releaseBackground();
    int pasteCount() const { return m_pasteCount; }
    void addPasteCount() { ++m_pasteCount; }

    // Page-turn bars: which 1 top, 2 bottom; force places it in any tool.
    void placeTurnButton(int which, bool force);
    void refreshTurnButtons();

    // Items.
    void selectAllItems(bool select);
    void deleteSelectedItems();
    bool isEditing() const;
    bool isSpecialItem(const QGraphicsItem* item) const;
    void connectItem(QObject* item, bool relayInserted, bool isText, bool hasName);
    bool fitNameText(QGraphicsItem* item);
    void refreshCursor();
    // Moves the selection one unit (0 up, 1 down, 2 left, 3 right) unless it would leave the page.
    void moveSelectedItems(int direction);
    // The element's item on this page, or null (logged). Elements are found by their id in
    // the page's element index, which every top-level board item (KItemHelper) enters when
    // it is on the page with both ids set and leaves when it goes from the page, is
    // deleted or takes other ids: setElementId sets them.
    QGraphicsItem* findItem(const Conference::ElementID& id) const;
    // The same, unlogged: whether the element is on the page.
    QGraphicsItem* elementItem(const Conference::ElementID& id) const;
    static void setElementId(QGraphicsItem* item, int termId, int serial);
    // Called by the items when their scene changed (itemChange's ItemSceneHasChanged).
    static void reindexElement(QGraphicsItem* item);
    // How many elements the page holds, and the bytes of the paint records they were built
    // from (or last changed by): what a board's budget counts.
    int elementCount() const { return int(m_elements.size()); }
    qint64 elementBytes() const { return m_elementBytes; }
    // The bytes of the paint record an item was built from or last changed by; 0 for none.
    static int paintBytesOf(const QGraphicsItem* item);
    // Whether the page takes one more element from the server: false past
    // kPeerElementLimit, the first drop of each run of drops logged.
    bool roomForPeerElement();
    // Logs what one answer or batch brought past kPeerElementLimit.
    void logDroppedElements(const char* what, int dropped) const;

    // Conversions between items and records.
    void makeElementData(QGraphicsItem* item, Conference::ElementData& out) const;
    // The new item, or null when the element describes none (also logged for a bad picture name).
    QGraphicsItem* addElementItem(const Conference::ElementData& e);
    void applyElementData(const Conference::ElementData& e);
    // Marking was taken away: the selected items that are still being drawn go unannounced;
    // the others lose their focus and selection, and their ids are returned for the
    // server's version to replace the local one.
    QList<Conference::ElementID> takeSelectionForRefresh();
    void itemPaintInfo(QGraphicsItem* item, QByteArray& out) const;
    // A new item off the page from one item paint record; all null for none.
    void itemFromPaintInfo(const QByteArray& bytes, QGraphicsItem** item, QObject** object,
                           KItemHelper** helper);
    // Names of pictures this page is uploading, and pictures still being fetched.
    QStringList uploadNames() const { return m_uploadNames; }
    QStringList pendingPictureNames() const { return m_pendingPictures.keys(); }

    // Clipboard and pictures. A copy fills the board clipboard with the selected elements
    // and puts their picture (one) or an HTML page of their pictures (several) on the
    // system clipboard; a paste takes the board clipboard while the system clipboard still
    // holds that copy, else what another program put there: HTML with pictures, text, a
    // picture, picture files.
    bool canPaste() const;
    // Copies a picture file into the board folder under a new name (scaled into 1960 x 1960,
    // JPEG) and puts it on the page at `at` (kept on the page) as a new element, announced
    // like a drawn one and sent to the file servers.
    QGraphicsItem* insertPictureFile(const QString& source, const QPointF& at);
    QGraphicsItem* insertImage(const QImage& image, const QPointF& at);
    // A text element in the paint tool bar's font and text colour, selected.
    QGraphicsItem* insertText(const QString& text, const QPointF& at);
    // An element as a picture: a picture's own pixels, anything else drawn on white.
    QPixmap itemPixmap(QGraphicsItem* item) const;
    // An HTML page of the elements' pictures, each saved as a PNG file in the board folder.
    QString itemsHtml(const QList<QGraphicsItem*>& items) const;
    // Picture files a paste takes: from a file list (png, jpg, jpeg, bmp), and named by
    // pasted HTML (names ending in png, jpg, bmp); both must exist.
    static bool isImageFile(const QString& path);
    static bool isHtmlImageFile(const QString& path);
    // A point kept on the page: past the right or bottom edge it lands 20 inside.
    QPointF clampToPage(const QPointF& p) const;
    // The system clipboard format that marks a copy of this run's boards.
    static const char* boardCopyFormat() { return "application/x-zentor-board-copy"; }
    // Stops this page's picture transfers.
    void cancelTransfers();
    // A picture element leaving the page: its download, when one still runs, is cancelled.
    void cancelPictureDownload(QGraphicsItem* item);

  signals:
    void itemDeleted(QList<QGraphicsItem*>& items);
    void itemInserted(QGraphicsItem* pItem, bool b);
    void itemGeometryChanged(QGraphicsItem* pItem);
    void itemNameChanged(QGraphicsItem* pItem, QString preName);
    void itemTextWidthChanged(QGraphicsItem* pItem, float preLen);
    // Pasted elements: one insertion, one undo step.
    void itemsInserted(QList<QGraphicsItem*> items, bool bToSel);

  public slots:
    void onSelectedChange();
    void onSetTop() {}
    void onSetBottom() {}
    void onCopy();
    void onPaste();
    void onCut();
    void onDel();
    void onChangeName();
    void onSavePic();
    void itemDelByCreateSize(QPointF p);
    void itemHoverLeave();
    void clipDataChanged() { m_pasteCount = 0; }
    void editEmpty(KTextItem* ti);
    void strokeLimitReached();

  protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

  private:
    friend class KItemHelper;
    void forgetElement(KItemHelper* helper);
    void setPaintBytes(KItemHelper* helper, int bytes);
    // Logs a received text longer than a page takes (it is cut there).
    void noteLongText(const Conference::ElementData& e, int chars) const;

    struct PendingPicture {
        QRectF rect;
        QPointer<KImageItem> item;
        short owner = 0;
    };

    int currentMode() const;
    QGraphicsItem* createDrawnItem(int mode, const QPointF& at);
    void reflectPen(const QPen& pen);
    void reflectText(const QFont& font, const QColor& color);
    // The board folder joined with a name that is already known to be bare.
    QString pictureFile(const QString& name) const;
    void pictureArrived(const QString& name);
    // The board clipboard's copy while the system clipboard still holds it.
    bool boardCopyIsCurrent() const;
    // Each returns how many elements it left out at the item limit.
    int pasteBoardCopy();
    int pasteSystemClipboard(const QPointF& base);
    // Where a paste from another program starts: the pointer when it is over this page's
    // view, else below the top of the visible part of the page.
    QPointF pasteBase() const;
    // The place for the next pasted element at or below `at`: not where an element already
    // starts.
    QPointF freePastePlace(QPointF at) const;
    // The pasted items become this member's new elements on the page.
    void adoptPasted(QGraphicsItem* item, QObject* object, KItemHelper* helper);

    KBoardCanvasHost* m_board = nullptr;
    int m_pageIndex = -1;
    QString m_bkFile;
    int m_bkKind = 0;
    bool m_shown = false;
    bool m_drawBk = true;
    QMap<QString, PendingPicture> m_pendingPictures;
    QStringList m_uploadNames;
    bool m_selectPressed = false;
    QPointF m_pressPos;
    QHash<QGraphicsItem*, QPointF> m_moveStart;
    bool m_eraserPressed = false;
    int m_pasteCount = 0;
    QSize m_pageSize{0, 0};
    float m_scale = 1.0f;
    float m_rotation = 0;
    QTransform m_bkTransform;
    KScrollContainterWidget* m_scrollArea = nullptr;
    // The page's elements by (terminal id << 16 | serial).
    QMultiHash<unsigned, QGraphicsItem*> m_elements;
    qint64 m_elementBytes = 0;
    bool m_dropping = false;
    // Where the open context menu was opened, for its paste entry.
    std::optional<QPointF> m_menuPos;
};
