// The media page (kind 7): hosts the media-sharing feature's panel, also in full screen.
#pragma once

#include "meeting/mainwindow/ui/PanelTabPage.h"

class PlaceLogger;

class MeidaTabPage : public PanelTabPage {
    Q_OBJECT
  public:
    static constexpr int kDualDisplayItem = 2;
    explicit MeidaTabPage(QWidget* parent);
    ~MeidaTabPage() override;

    void setFullScreen(bool full) override;
    void setTabHidden(bool hidden) override;

  public slots:
    void ss_exitFullScreen(QWidget* pWidget);

  private:
    PlaceLogger* m_places = nullptr;
};
