// The capture tool's view: paints the dimmed screen, holds the selection item, the
// magnifier and the tool bar, and turns the mouse into selections.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>

class CCatchArea;
class CCatchToolBar;
class CMousePointView;

class CCatchView : public QGraphicsView {
    Q_OBJECT
  public:
    explicit CCatchView(QWidget* parent);
    ~CCatchView() override;

    void setImages(const QImage* dimmed, const QImage* screen);
    // False without a selection; else the selection rounded to whole pixels.
    bool selectionRect(QRect& out) const;
    void clearSelection();
    void updateToolBar();
    void updateMagnifier(const QPoint& mouse);

    CCatchArea* area() const { return m_area; }
    CMousePointView* magnifier() const { return m_magnifier; }
    CCatchToolBar* toolBar() const { return m_toolBar; }

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

  private:
    QGraphicsScene m_scene;
    CCatchArea* m_area = nullptr;
    const QImage* m_dimmed = nullptr;
    const QImage* m_screen = nullptr;
    CMousePointView* m_magnifier = nullptr;
    CCatchToolBar* m_toolBar = nullptr;
};
