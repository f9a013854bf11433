// The status bar's signal icon: no bar up to five bars for the media path's score, or a
// disconnected picture.
#pragma once

#include <QPixmap>
#include <QWidget>

class NetSignalWidget : public QWidget {
    Q_OBJECT
  public:
    explicit NetSignalWidget(QWidget* parent = nullptr);

    // Score 0..10 of the media transport (-1 before the first ping).
    void setNetState(int netScore);
    int level() const { return m_level; }

    // Bars for a score: 0 below 0, score / 2 below 9, otherwise 5.
    static int levelOfScore(int netScore);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QPixmap m_min;
    QPixmap m_max;
    QPixmap m_dis;
    int m_level = 0;
};
