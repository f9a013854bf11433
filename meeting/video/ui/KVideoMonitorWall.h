// The privileged member's own monitor wall: up to 16 camera videos in a grid of 1, 4, 9
// or 16 tiles that only this client decides (nothing goes to the server), rotated by a
// local polling timer, swapped by dragging or from a tile's menu, following the members'
// cameras; own cameras come after everybody else's when tiles are filled.
#pragma once

#include "meeting/video/ui/KVideoWallBase.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class KVideoMonitorBar;
class KVideoUI;
class MonitorPollingSetDlg;
class QAction;
class QLabel;

class KVideoMonitorWall : public KVideoWallBase {
    Q_OBJECT
  public:
    explicit KVideoMonitorWall(QWidget* parent);
    ~KVideoMonitorWall() override;

    KVideoMonitorBar* bar() const { return m_bar; }
    void onPageShown(bool shown);

    MonitorPollingSetDlg* pollingDialog() const { return m_pollingDialog; }
    // The videos the wall may show: open cameras in member order, own cameras last.
    QStringList candidates() const;
    QList<QAction*> switchActions(KVideoUI* target) override;

  signals:
    void s_change2VideoWall();
    void s_stopVideoWall();

  public slots:
    void ss_loginSuccess() override;
    void ss_notifyVideoWallStarted(bool b) override;
    void ss_memberVisibleChanged(MembersMap mv) override;
    void ss_videoStatus(short operId, short termId, Conference::VSTATUS oldVs,
                        Conference::VSTATUS newVs) override;
    void ss_cammeraNumberChanged(short ncount, short termId) override;
    void ss_setMultiCameras(bool b, short termId) override;
    void ss_clickedLayout(VIDEOLAYOUTMODE vwm);
    void ss_settingPolling();
    void ss_dropEvent(KVideoUI* src, KVideoUI* dst) override;
    void ss_StartPolling();
    void ss_Timeout2Polling();

  private:
    void relayout();
    void rebuildTiles();
    void showMemberVideos(short termId);
    void hideMemberVideos(short termId);
    void cameraCountChanged(short termId);
    void assign(const QStringList& ids);

    KVideoMonitorBar* m_bar = nullptr;
    MonitorPollingSetDlg* m_pollingDialog = nullptr;
    QStringList m_polledIds;
};
