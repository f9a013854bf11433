// A read-only line edit that paints a green progress bar behind its text.
#pragma once

#include <QLineEdit>

class QProgressLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit QProgressLineEdit(QWidget* parent = nullptr);
    void setValue(int value);
    // 0 means 100.
    void setMaximum(int maximum);
    int value() const { return m_value; }
    int maximum() const { return m_maximum; }
    // The width of the bar for the current value in a widget of the given width.
    int barWidth(int widgetWidth) const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    int m_maximum = 100;
    int m_value = 0;
};
