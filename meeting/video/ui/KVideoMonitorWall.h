// The privileged member's own monitor wall: its tool bar over the area where its tiles
// will go (the tiles, their polling and layouts come with the monitor wall's own
// issue; the area stays empty until then).
#pragma once

#include <QWidget>

class KVideoMonitorBar;

class KVideoMonitorWall : public QWidget {
    Q_OBJECT
  public:
    explicit KVideoMonitorWall(QWidget* parent);
    KVideoMonitorBar* bar() const { return m_bar; }
    void setFullScreen(bool on);
    void setDualDisplayHost(QWidget* host);
    void onPageShown(bool shown);
    void refreshDropTargets() {}

  signals:
    void s_change2VideoWall();
    void s_stopVideoWall();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KVideoMonitorBar* m_bar = nullptr;
    QWidget* m_videos = nullptr;
    QWidget* m_client = nullptr;
};
