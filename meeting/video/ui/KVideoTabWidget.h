// The videos page's content: the start page while no wall runs, the shared video wall
// and the own monitor wall, one shown at a time as the wall state, the "lubo" meeting
// property and the own role decide. It announces who opened or closed the wall.
#pragma once

#include <QStackedWidget>

class KVideoWallDefault;
class KVideoWall;
class KVideoMonitorWall;

class KVideoTabWidget : public QStackedWidget {
    Q_OBJECT
  public:
    explicit KVideoTabWidget(QWidget* parent);
    void setFullScreen(bool on);
    void setCurrentPage(QWidget* page);
    void selectDefaultPage();
    // True while the videos page is the page the main window shows.
    bool isVideoTabCurrent() const;
    KVideoWallDefault* startPage() const { return m_startPage; }
    KVideoWall* videoWall() const { return m_videoWall; }
    KVideoMonitorWall* monitorWall() const { return m_monitorWall; }

  signals:
    void s_change2VideoTab(bool b);
    void ss_videoPageChanged(QWidget* page);

  public slots:
    void slot_afterLoginSuccess();
    void slot_notifyVideoWallStarted(bool b, short operID);
    void slot_videoWallStart();
    void slot_videoWallStop();
    void slot_change2MonitorWall();
    void slot_change2VideoWall();
    void slot_actorTypeChanged(short terminalId, char oldActor, char newActor);
    void ss_duralDisplayStart(int DualDisplayItem, QWidget* pDisplayDlg);
    void ss_duralDisplayStop(int DualDisplayItem);

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void placeDualDisplay();

    KVideoWallDefault* m_startPage = nullptr;
    KVideoWall* m_videoWall = nullptr;
    KVideoMonitorWall* m_monitorWall = nullptr;
    QWidget* m_dualDisplayHost = nullptr;
    bool m_shownAsTab = false;
};
