// Scrolls a scroll area by dragging its content with the hand cursor, while enabled.
#pragma once

#include <QObject>
#include <QPoint>

class QAbstractScrollArea;
class QWidget;

class QScrollAreaDragHandler : public QObject {
    Q_OBJECT
  public:
    // Watches widget (normally the area's viewport).
    QScrollAreaDragHandler(QObject* parent, QAbstractScrollArea* area, QWidget* widget);
    void setDragEnabled(bool enabled);
    bool isDragging() const { return m_dragging; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QAbstractScrollArea* m_area;
    QWidget* m_widget;
    bool m_dragEnabled = false;
    QPoint m_lastPos;
    bool m_dragging = false;
};
