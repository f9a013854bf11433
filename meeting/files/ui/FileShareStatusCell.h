// The status cell of a transfer row: a widget filled with its brush (the progress bar) and
// the label over it. GUI thread only; the cell belongs to its table and goes with its row.
#pragma once

#include <QBrush>
#include <QLabel>
#include <QWidget>

// Fills itself with its brush (none at first): the bar behind a status text.
class QColorWidget : public QWidget {
    Q_OBJECT
  public:
    explicit QColorWidget(QWidget* parent = nullptr);
    void setBrush(const QBrush& brush);
    const QBrush& brush() const { return m_brush; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QBrush m_brush;
};

// The status cell of a transfer row: a label over the progress bar.
class QTextColorWidget : public QColorWidget {
    Q_OBJECT
  public:
    QTextColorWidget();
    QLabel* label() const { return m_label; }

  private:
    QLabel* m_label;
};
