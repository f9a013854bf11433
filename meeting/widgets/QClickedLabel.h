// A label that reports clicks and double clicks.
#pragma once

#include <QLabel>

class QClickedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit QClickedLabel(QWidget* parent = nullptr);

  signals:
    void clicked(QClickedLabel* pLable);
    void doubleClick(QClickedLabel* pLable);

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
