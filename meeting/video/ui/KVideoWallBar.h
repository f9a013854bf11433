// The tool bars over the two video walls: layout buttons, the switch between the walls,
// closing the wall and full screen, plus a small floating part (layout menu) that the
// wall hands to the floating tool bar in full screen. The bars only report choices.
#pragma once

#include "meeting/core/modules/VideoMgr.h"

#include <QMap>
#include <QWidget>

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;

// The translated names of the two walls, set by the videos page before it builds them.
namespace videowallnames {
QString& publicWall();
QString& monitorWall();
} // namespace videowallnames

// What both bars have: the layout actions (buttons on the bar, a menu on the floating
// part), the floating part itself, full screen and the choices they report.
class KVideoBarBase : public QWidget {
    Q_OBJECT
  public:
    QWidget* floatBarWidget() const { return m_float; }
    QAction* layoutAction(int layout) const { return m_layoutActions.value(layout); }
    // A button of the bar itself, not of its floating part.
    QToolButton* button(const char* objectName) const;
    QToolButton* floatButton(const char* objectName) const;
    // The floating layout button shows the chosen layout's name.
    void updateLayoutText();

  signals:
    void clickedLayout(VIDEOLAYOUTMODE lo);
    void settingPolling();
    void stopVideoWall();

  public slots:
    void onClickedFullScreen(bool);

  protected:
    using QWidget::QWidget;
    void paintEvent(QPaintEvent* event) override;
    // The layout actions of the bar's kind (the monitor wall offers fewer) as buttons on
    // the layout page and as the menu of the floating button `mode`; both walls name them
    // in the video wall bar's texts.
    void buildLayoutChoices(QToolButton* mode, bool monitor);

    QWidget* m_float = nullptr;
    QMap<int, QAction*> m_layoutActions;
    QActionGroup* m_group = nullptr;
    QMenu* m_layoutMenu = nullptr;
    QWidget* m_layoutPage = nullptr;
    bool m_lubo = false;
};

class KVideoWallBar : public KVideoBarBase {
    Q_OBJECT
  public:
    explicit KVideoWallBar(QWidget* parent);

    void refreshForLogin();
    void updateForActor(char actor);
    void updateLayoutEnabled();
    void setWallStarted(bool started);
    void setPlayAllVisible(bool visible);
    void setFullScreenButtonVisible(bool visible);
    void triggerLayout(int layout);
    void setCheckedLayout(int layout);
    void onBridgeOutTypeChanged(short termId, int type);
    QMenu* switchMenu() const { return m_switchMenu; }

  signals:
    void clickedPlayAll();
    void clickedSwitch2MonitorWall();

  public slots:
    void onClickedLayoutAction(QAction* action);

  private:
    QMenu* m_switchMenu = nullptr;
    QAction* m_monitorAction = nullptr;
};

class KVideoMonitorBar : public KVideoBarBase {
    Q_OBJECT
  public:
    explicit KVideoMonitorBar(QWidget* parent);

    void refreshForLogin();
    int layoutMode() const;
    void selectLayout(int layout);
    void setStopButtonVisible(bool visible);

  signals:
    void clickedVideoWall();

  public slots:
    void onClickedLayoutAction(QAction* action);

  private:
    QAction* m_publicAction = nullptr;
};
