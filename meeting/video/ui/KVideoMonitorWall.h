// The privileged member's own monitor wall: up to 16 camera videos in a grid of 1, 4, 9
// or 16 tiles that only this client decides (nothing goes to the server), rotated by a
// local polling timer, swapped by dragging or from a tile's menu, following the members'
// cameras; own cameras come after everybody else's when tiles are filled.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/video/ui/VideoUiWidgets.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class KVideoMonitorBar;
class KVideoUI;
class MonitorPollingSetDlg;
class QAction;
class QLabel;

class KVideoMonitorWall : public QWidget {
    Q_OBJECT
  public:
    explicit KVideoMonitorWall(QWidget* parent);
    ~KVideoMonitorWall() override;

    KVideoMonitorBar* bar() const { return m_bar; }
    void setFullScreen(bool on);
    void setDualDisplayHost(QWidget* host);
    void onPageShown(bool shown);
    void refreshDropTargets();

    int layoutMode() const { return m_layoutMode; }
    const QList<KVideoUI*>& tiles() const { return m_tiles; }
    QWidget* videosPage() const { return m_frame.videosPage; }
    MonitorPollingSetDlg* pollingDialog() const { return m_pollingDialog; }
    // The videos the wall may show: open cameras in member order, own cameras last.
    QStringList candidates() const;
    // The switch menu's entries for `target`; the caller owns them.
    QList<QAction*> switchActions(KVideoUI* target);

  signals:
    void s_change2VideoWall();
    void s_stopVideoWall();

  public slots:
    void ss_loginSuccess();
    void ss_notifyVideoWallStarted(bool b);
    void ss_memberVisibleChanged(MembersMap mv);
    void ss_videoStatus(short operId, short termId, Conference::VSTATUS oldVs, Conference::VSTATUS newVs);
    void ss_cammeraNumberChanged(short ncount, short termId);
    void ss_setMultiCameras(bool b, short termId);
    void ss_clickedLayout(VIDEOLAYOUTMODE vwm);
    void ss_settingPolling();
    void ss_startSwitchVideo();
    void ss_switchVideoAction();
    void ss_dropEvent(KVideoUI* src, KVideoUI* dst);
    void ss_StartPolling();
    void ss_Timeout2Polling();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void relayout();
    void rebuildTiles();
    void resizeTiles();
    void showMemberVideos(short termId);
    void hideMemberVideos(short termId);
    void cameraCountChanged(short termId);
    void assign(const QStringList& ids);
    KVideoUI* findTile(short termId, int camId) const;
    KVideoUI* firstEmptyTile() const;
    void toggleFullScreen();

    KVideoMonitorBar* m_bar = nullptr;
    videoui::WallFrame m_frame;
    int m_layoutMode = 0;
    QList<KVideoUI*> m_tiles;
    bool m_fullScreen = false;
    bool m_dualDisplayed = false;
    MonitorPollingSetDlg* m_pollingDialog = nullptr;
    QStringList m_polledIds;
};
