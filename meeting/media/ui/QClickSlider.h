// A slider that jumps to the clicked place: a press beside the handle sets the value at
// once (and emits valueChanged); a press on the handle drags as usual.
#pragma once

#include <QSlider>

class QClickSlider : public QSlider {
  public:
    using QSlider::QSlider;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};
