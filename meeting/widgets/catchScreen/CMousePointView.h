// The capture tool's magnifier beside the mouse: six times enlarged pixels around it, a
// cross-hair, the selection size and the colour under the mouse.
#pragma once

#include <QImage>
#include <QWidget>

class CMousePointView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 102;
    static constexpr int kHeight = 110;

    explicit CMousePointView(QWidget* parent);
    void setSource(const QImage* picture, const QPoint& mouse, const QRect& selection);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    const QImage* m_picture = nullptr;
    QPoint m_mouse;
    QRect m_selection;
};
