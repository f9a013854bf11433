// The videos page: hosts the video windows' content, hands it to the full-screen view and
// takes it back, tells the presenter's followers about full screen, and offers itself to
// the second monitor while its title tab shows.
#pragma once

#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <functional>

class QHBoxLayout;

class VideosTabPage : public CTabPageBase {
    Q_OBJECT

  public:
    // The page's second-monitor item.
    static constexpr int kDualDisplayItem = 1;

    struct Services {
        std::function<SyncMgr*()> sync;
        std::function<bool()> isPresenter;
    };
    static Services defaultServices();
    static void setServices(const Services& services);

    explicit VideosTabPage(QWidget* parent);
    ~VideosTabPage() override;

    void setFullScreen(bool full) override;
    Conference::TabID getMainTabId() override;
    void setTabHidden(bool hidden) override;

    QWidget* videoTabWidget() const { return m_videoTab; }

  public slots:
    void ss_exitFullScreen(QWidget* pWidget);

  private:
    bool isPresenter() const;

    QHBoxLayout* m_layout;
    QWidget* m_videoTab = nullptr;
};
