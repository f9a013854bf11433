// One board page with both tool bars, outside any meeting, for trying the canvas by hand
// or through XTest: what the user draws is recorded on the undo stack as on a board, and
// every announcement of the stack is printed as a line ("sandbox: add 7-3 kind 4"). With
// echo, a second page beside the first rebuilds each announced element from its element
// record, as another member's page would.
#pragma once

#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"

#include <QWidget>

class KPaintContainter;
class KPaintBoardScene;

class SandboxBoard : public QWidget, public KBoardCanvasHost {
    Q_OBJECT
  public:
    SandboxBoard(const QString& folder, const QSize& pageSize, bool echo, const QString& picture);
    ~SandboxBoard() override;

    // Shows page files (a converted document) behind both pages.
    void setPageFiles(const QStringList& files, const QSize& size);
    KPaintBoardScene* page() const;
    KPaintBoardScene* echoPage() const;
    // Lines 'place: "NAME" at (x, y)' with the screen centres of the tool buttons the
    // scripts use and 'page: "ORIGIN" at (x, y)' with the screen point of each page's (0, 0).
    void printPlaces() const;

    Conference::TabID boardId() const override { return Conference::TabID{1, 1}; }
    QString boardFolder() const override { return m_folder; }
    KBoardPaintToolBar* paintToolBar() const override { return m_paintBar; }
    KBoardEditToolBar* editToolBar() const override { return m_editBar; }
    QMenu* contextMenu() const override { return m_menu; }
    KUndoStack* undoStack() const override { return m_stack; }
    DocDisplayMgr* displayMgr() const override { return m_display; }
    KPaintBoardView* boardView() const override;
    CFileTransfer* fileTransfer() const override { return nullptr; }
    short myTermId() const override { return 1; }
    short newElementId() override { return ++m_serial; }
    bool isPresenter() const override { return false; }
    bool isMarkAllowed() const override { return true; }
    int currentPageIndex() const override { return 0; }
    void resetToSelectTool() override;
    void updateToolCursor() override;
    void previousPage() override {}
    void nextPage() override {}
    void undo() override;
    void redo() override;
    void changeScaleLevel(bool) override {}
    void scrollStepLeft() override;
    void scrollStepRight() override;
    void refreshTurnActions() override {}
    void hotspotMoved(int, const QPointF&) override {}
    KTurnPageItem* turnPageItem(int) const override { return nullptr; }
    KHotspotItem* hotspotItem() const override { return nullptr; }
    WbBoardClipboard* boardClipboard() const override { return &m_clipboard; }
    QPointF visibleTopLeft() const override { return QPointF(0, 0); }
    QString choosePicturePath() override { return QString(); }
    void showElementLimit() override;
    void showStrokeLimit() override;
    bool confirmLargeDeletion() override;

  private:
    void announce(const char* what, const QList<QGraphicsItem*>& items);
    void echo(const char* what, const QList<QGraphicsItem*>& items);

    QString m_folder;
    mutable WbBoardClipboard m_clipboard;
    KBoardPaintToolBar* m_paintBar;
    KBoardEditToolBar* m_editBar;
    QMenu* m_menu;
    KUndoStack* m_stack;
    DocDisplayMgr* m_display;
    KPaintContainter* m_container;
    KPaintContainter* m_echo = nullptr;
    QString m_picture;
    short m_serial = 0;
};
