// The view through which a board shows one page and the user draws on it. It has no
// scroll bars of its own: its scroll area scrolls. The wheel zooms with Ctrl or Alt,
// scrolls when the page is taller than the area, and otherwise asks for the page-turn bar.
#pragma once

#include <QGraphicsView>

class KBoardCanvasHost;
class QAbstractScrollArea;

// Which bar: towards the previous page (the view at its top) or the next.
enum Turn_Page_Type { TPT_PREVIOUS = 1, TPT_NEXT = 2 };
// Why: the user scrolled or turned the wheel at that end.
enum ShowPageFrameReason { SPFR_SCROLLED = 1 };

class KPaintBoardView : public QGraphicsView {
    Q_OBJECT
  public:
    explicit KPaintBoardView(QWidget* parent = nullptr);

    void setContainer(QAbstractScrollArea* container) { m_container = container; }
    QAbstractScrollArea* container() const { return m_container; }
    void setBoard(KBoardCanvasHost* board) { m_board = board; }
    // A mouse move at the cursor's position, so hover and cursor follow what is now there.
    void refreshHover();

  signals:
    void showTurnPageItem(Turn_Page_Type tpt, ShowPageFrameReason reason);

  protected:
    void wheelEvent(QWheelEvent* event) override;

  private:
    QAbstractScrollArea* m_container = nullptr;
    KBoardCanvasHost* m_board = nullptr;
};
