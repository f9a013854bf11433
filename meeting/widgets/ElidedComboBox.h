// A drop-down list whose shown entry ends in "…" where the box is narrower than the text,
// instead of being cut in the middle of a character; the whole entry is its tool tip.
#pragma once

#include <QComboBox>

class ElidedComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ElidedComboBox(QWidget* parent = nullptr);

    // The text the box shows for its current entry at its present width.
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
