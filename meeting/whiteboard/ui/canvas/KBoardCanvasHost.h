// What a board page asks of the board that owns it: identity and folder, the two tool bars,
// the context menu and the undo stack, the page display manager, the member's rights and
// terminal, page stepping, zoom and scrolling, the shared page-turn and hotspot overlays,
// the board clipboard, and the questions a page puts to the user. The board implements
// it; tests use a fake. GUI thread only.
#pragma once

#include <ice/Control/ConferenceShared.h>

#include <QByteArray>
#include <QPointF>
#include <QString>

class CFileTransfer;
class DocDisplayMgr;
class KBoardEditToolBar;
class KBoardPaintToolBar;
class KHotspotItem;
class KPaintBoardView;
class KTurnPageItem;
class KUndoStack;
class QGraphicsItem;
class QMenu;

// The run's board clipboard: the copied elements as a "wbmimedata" record, and the mark
// the copy left on the system clipboard. The copy is pasted only while the system
// clipboard still holds that mark; whatever another program copied since comes first.
struct WbBoardClipboard {
    QString format;
    QByteArray data;
    QByteArray mark;
};

class KBoardCanvasHost {
  public:
    virtual ~KBoardCanvasHost() = default;

    virtual Conference::TabID boardId() const = 0;
    // The board's working folder (no trailing separator): picture files live there.
    virtual QString boardFolder() const = 0;
    virtual KBoardPaintToolBar* paintToolBar() const = 0;
    virtual KBoardEditToolBar* editToolBar() const = 0;
    virtual QMenu* contextMenu() const = 0;
    virtual KUndoStack* undoStack() const = 0;
    // Null when the board shows no page pictures.
    virtual DocDisplayMgr* displayMgr() const = 0;
    virtual KPaintBoardView* boardView() const = 0;
    // Null when no file transfer runs (pictures then come from the board folder only).
    virtual CFileTransfer* fileTransfer() const = 0;

    virtual short myTermId() const = 0;
    // The next serial of an element this member draws.
    virtual short newElementId() = 0;
    virtual bool isPresenter() const = 0;
    virtual bool isMarkAllowed() const = 0;
    virtual int currentPageIndex() const = 0;

    virtual void resetToSelectTool() = 0;
    virtual void updateToolCursor() = 0;
    virtual void previousPage() = 0;
    virtual void nextPage() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void changeScaleLevel(bool bigger) = 0;
    virtual void scrollStepLeft() = 0;
    virtual void scrollStepRight() = 0;
    virtual void refreshTurnActions() = 0;
    // The presenter's pointer on a page, for the other members' hotspot.
    virtual void hotspotMoved(int page, const QPointF& scenePos) = 0;

    // The shared overlays: page-turn bar 1 (top) or 2 (bottom), the hotspot marker.
    virtual KTurnPageItem* turnPageItem(int which) const = 0;
    virtual KHotspotItem* hotspotItem() const = 0;

    // The board clipboard all boards of the run share; null when there is none.
    virtual WbBoardClipboard* boardClipboard() const = 0;
    // The scene point at the top-left of the page's visible part: pictures and pasted
    // elements go there.
    virtual QPointF visibleTopLeft() const = 0;
    // Asks where an element's picture is saved; empty when the member cancelled.
    virtual QString choosePicturePath() = 0;

    // "Graphic elements exceeded the maximum number "
    virtual void showElementLimit() = 0;
    // "Strokes exceeds the maximum"
    virtual void showStrokeLimit() = 0;
    // "delete items will not restore, continue?": true to go on.
    virtual bool confirmLargeDeletion() = 0;
};
