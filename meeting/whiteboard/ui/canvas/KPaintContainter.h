// The pages of one board: one scene per page, one view that shows one page at a time in a
// scroll area. It switches pages, computes the zooms that fit a page into the visible area,
// decides which scroll bars a zoom allows, steps the scroll bars, tells the board when the
// user scrolled to the top or bottom of a page, and places the hotspot marker inside the
// visible part, pointing the way (codes 1 to 8) when the hotspot lies outside it.
#pragma once

#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"

#include <QSize>
#include <QVector>
#include <QWidget>

class KPaintBoardScene;
class KScrollContainterWidget;
class QGraphicsScene;
class QToolButton;

class KPaintContainter : public QWidget {
    Q_OBJECT
  public:
    explicit KPaintContainter(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Builds the scroll area, the view and the pages (boardKind 1: a document).
    void initPages(const QSize& size, int pageCount, int boardKind);
    int pageCount() const { return m_pages.size(); }
    KPaintBoardScene* pageScene(int index) const;
    int indexOfScene(const QGraphicsScene* scene) const;
    KPaintBoardScene* currentScene() const;
    int currentPageIndex() const;
    KPaintBoardView* view() const { return m_view; }
    KPaintBoardView* viewOfPage(int) const { return m_view; }
    KScrollContainterWidget* scrollArea() const { return m_scrollArea; }
    QToolButton* pageDownButton() const { return m_pageDownButton; }
    QSize pageSize() const { return m_pageSize; }

    void setCurrentPage(int index);
    void refreshCurrentPage();
    void setPageTurnEnabled(bool on);
    void setScrollPolicyForScale(int scaleType);
    float fitPageScale(bool rotated) const;
    float fitWidthScale(bool rotated) const;
    void scrollStepDown();
    void scrollStepUp();
    void scrollStepLeft();
    void scrollStepRight();
    QPointF visibleTopLeft() const;
    // The scene position for the marker and its direction code (0 visible).
    QPointF hotspotPosition(const QPointF& scenePos, int* direction) const;

  signals:
    void s_sizeChanged();
    void showTurnPageItem(Turn_Page_Type tpt, ShowPageFrameReason reason);
    void adjustTurnPageItem();
    void onPageDownClicked();
    void onPageUpClicked();
    void hotspotReset();
    void scaleChanged(bool bBig);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private slots:
    void onValueChanged(int v);

  private:
    QVector<QGraphicsScene*> m_pages;
    KPaintBoardView* m_view = nullptr;
    KScrollContainterWidget* m_scrollArea = nullptr;
    QToolButton* m_pageDownButton = nullptr;
    QSize m_pageSize;
};
