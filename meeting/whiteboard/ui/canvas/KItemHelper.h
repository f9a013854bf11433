// The mix-in every board item carries: the board's paint tool bar, from which the item
// reads the current tool and its cursors. Whoever creates an item sets the tool bar before
// the item can receive an event; shapes pass it on to their name label.
#pragma once

class KBoardPaintToolBar;
class KPaintBoardScene;
class QGraphicsItem;
class QObject;

class KItemHelper {
  public:
    // An item still in its page's element index leaves it here (KPaintBoardScene::findItem).
    virtual ~KItemHelper();

    void setToolBar(KBoardPaintToolBar* bar)
    {
        toolBar = bar;
        onToolBarChanged(bar);
    }
    virtual void onToolBarChanged(KBoardPaintToolBar*) {}

    // The current tool, or the select tool when no tool bar is set.
    int currentMode() const;
    // Sets the tool's cursor on item: sub-index 1 for the eraser over an element.
    void setToolCursor(QGraphicsItem* item, bool overElement) const;

    KBoardPaintToolBar* toolBar = nullptr;

  private:
    friend class KPaintBoardScene;
    // Where the page's element index holds this item, under which key; kept by the page.
    KPaintBoardScene* indexedIn = nullptr;
    QGraphicsItem* indexedItem = nullptr;
    unsigned indexedKey = 0;
    // The bytes of the paint record the item was built from or last changed by (none for
    // an item drawn here); the page sums them over its elements.
    int paintBytes = 0;
};

// Connects sender's itemHoverLeave() to the receiver's slot of that name, queued, when the
// receiver has one (the page scene).
void connectHoverLeave(QObject* sender, QObject* receiver);
