// A board as a page sees it, for tests: real tool bars, menu and undo stack, counters for
// every request the page makes of its board, and scripted answers to its questions.
#pragma once

#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"

#include <QMap>
#include <QMenu>
#include <QString>
#include <QToolButton>

#include <functional>

// Lets a page run without a real board by answering its KBoardCanvasHost calls from public
// members, which a test sets beforehand and reads afterwards. Requests such as undo, zoom or a
// page turn do no work of that kind here and are only tallied by name in calls. The pointers
// display, view and transfer start null and are never deleted here, so a test that sets one keeps
// what it points to alive for as long as the page may ask for it.
class FakeBoardHost : public KBoardCanvasHost {
  public:
    FakeBoardHost() : paintBar(nullptr), editBar(nullptr), stack(nullptr) {}

    Conference::TabID boardId() const override { return Conference::TabID{7, 1}; }
    QString boardFolder() const override { return folder; }
    // The bars, menu, stack and clipboard are held by value and are const inside a const method,
    // so the cast is needed to hand out the non-const pointer the interface wants.
    KBoardPaintToolBar* paintToolBar() const override { return const_cast<KBoardPaintToolBar*>(&paintBar); }
    KBoardEditToolBar* editToolBar() const override { return const_cast<KBoardEditToolBar*>(&editBar); }
    QMenu* contextMenu() const override { return const_cast<QMenu*>(&menu); }
    KUndoStack* undoStack() const override { return const_cast<KUndoStack*>(&stack); }
    DocDisplayMgr* displayMgr() const override { return display; }
    KPaintBoardView* boardView() const override { return view; }
    CFileTransfer* fileTransfer() const override { return transfer; }
    short myTermId() const override { return 7; }
    // The counter sits in the host, so pages sharing one host draw from a single sequence: 1, 2, 3
    // and so on.
    short newElementId() override { return ++serial; }
    bool isPresenter() const override { return false; }
    bool isMarkAllowed() const override { return markAllowed; }
    int currentPageIndex() const override { return 0; }
    void resetToSelectTool() override
    {
        // Clicks the real button, so whatever is connected to it runs as it would for a user.
        paintBar.form.tb_sel->click();
        ++calls["resetToSelectTool"];
    }
    void updateToolCursor() override { ++calls["updateToolCursor"]; }
    void previousPage() override { ++calls["previousPage"]; }
    void nextPage() override { ++calls["nextPage"]; }
    void undo() override { ++calls["undo"]; }
    void redo() override { ++calls["redo"]; }
    // One request, two counters: true counts as zoomIn, false as zoomOut.
    void changeScaleLevel(bool bigger) override { ++calls[bigger ? "zoomIn" : "zoomOut"]; }
    void scrollStepLeft() override { ++calls["scrollLeft"]; }
    void scrollStepRight() override { ++calls["scrollRight"]; }
    void refreshTurnActions() override { ++calls["refreshTurnActions"]; }
    void hotspotMoved(int, const QPointF&) override { ++calls["hotspotMoved"]; }
    KTurnPageItem* turnPageItem(int) const override { return nullptr; }
    KHotspotItem* hotspotItem() const override { return nullptr; }
    WbBoardClipboard* boardClipboard() const override { return const_cast<WbBoardClipboard*>(&clipboard); }
    QPointF visibleTopLeft() const override { return topLeft; }
    QString choosePicturePath() override
    {
        ++calls["choosePicturePath"];
        return picturePath;
    }
    void showElementLimit() override { ++calls["elementLimit"]; }
    void showStrokeLimit() override { ++calls["strokeLimit"]; }
    bool confirmLargeDeletion() override
    {
        ++calls["confirm"];
        // Calling an empty std::function throws, hence the check. The hook runs before
        // confirmAnswer is read, so it may still change the answer.
        if (whileAsking)
            whileAsking();
        return confirmAnswer;
    }

    KBoardPaintToolBar paintBar;
    KBoardEditToolBar editBar;
    QMenu menu;
    KUndoStack stack;
    DocDisplayMgr* display = nullptr;
    KPaintBoardView* view = nullptr;
    CFileTransfer* transfer = nullptr;
    QString folder;
    short serial = 0;
    bool markAllowed = true;
    WbBoardClipboard clipboard;
    QPointF topLeft;
    QString picturePath;
    bool confirmAnswer = true;
    // Runs while the deletion question is open, as the events of its loop would.
    std::function<void()> whileAsking;
    // A name not yet counted reads as 0, so a mistyped name looks like a request never made.
    QMap<QString, int> calls;
};
