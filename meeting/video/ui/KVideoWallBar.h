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

class KVideoWallBar : public QWidget {
    Q_OBJECT
  public:
    explicit KVideoWallBar(QWidget* parent);

    void refreshForLogin();
    QWidget* floatBarWidget() const { return m_float; }
    void updateForActor(char actor);
    void updateLayoutEnabled();
    void setWallStarted(bool started);
    void setPlayAllVisible(bool visible);
    void setFullScreenButtonVisible(bool visible);
    void triggerLayout(int layout);
    void setCheckedLayout(int layout);
    void updateLayoutText();
    void onBridgeOutTypeChanged(short termId, int type);
    QAction* layoutAction(int layout) const { return m_layoutActions.value(layout); }
    QToolButton* button(const char* objectName) const;
    QToolButton* floatButton(const char* objectName) const;
    QMenu* switchMenu() const { return m_switchMenu; }

  signals:
    void clickedLayout(VIDEOLAYOUTMODE lo);
    void clickedPlayAll();
    void stopVideoWall();
    void settingPolling();
    void clickedSwitch2MonitorWall();

  public slots:
    void onClickedFullScreen(bool);
    void onClickedLayoutAction(QAction* action);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_float = nullptr;
    QMap<int, QAction*> m_layoutActions;
    QActionGroup* m_group = nullptr;
    QMenu* m_layoutMenu = nullptr;
    QMenu* m_switchMenu = nullptr;
    QAction* m_monitorAction = nullptr;
    QWidget* m_layoutPage = nullptr;
    bool m_lubo = false;
};

class KVideoMonitorBar : public QWidget {
    Q_OBJECT
  public:
    explicit KVideoMonitorBar(QWidget* parent);

    void refreshForLogin();
    QWidget* floatBarWidget() const { return m_float; }
    int layoutMode() const;
    void selectLayout(int layout);
    void setStopButtonVisible(bool visible);
    void updateLayoutText();
    QAction* layoutAction(int layout) const { return m_layoutActions.value(layout); }
    QToolButton* button(const char* objectName) const;

  signals:
    void clickedLayout(VIDEOLAYOUTMODE lo);
    void settingPolling();
    void clickedVideoWall();
    void stopVideoWall();

  public slots:
    void onClickedFullScreen(bool);
    void onClickedLayoutAction(QAction* action);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_float = nullptr;
    QMap<int, QAction*> m_layoutActions;
    QActionGroup* m_group = nullptr;
    QMenu* m_layoutMenu = nullptr;
    QAction* m_publicAction = nullptr;
    QWidget* m_layoutPage = nullptr;
    bool m_lubo = false;
};
