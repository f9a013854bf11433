// Lets the user drag a frameless window by any watched part of it. Presses, releases
// and moves on the watched objects are taken: they never reach those objects.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

class QWidgetMoveHandler : public QObject {
    Q_OBJECT
  public:
    // The handler is a child of the window it moves.
    explicit QWidgetMoveHandler(QWidget* target);
    void watch(QObject* obj);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QWidget* m_target;
    bool m_pressed = false;
    QPoint m_pressPos;
};
