// The chat input's colour button: a bold "A" over a bar of the current text colour.
#pragma once

#include <QFont>
#include <QToolButton>

class KFontColorBtn : public QToolButton {
    Q_OBJECT
  public:
    explicit KFontColorBtn(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QColor m_color = Qt::blue;
    QFont m_font;
};
