// The shared video wall: every participant sees the same arrangement of member videos in
// one of eight layouts (1 to 16 videos) that a host or presenter picks; the layouts of 1,
// 5, 6 and 13 videos begin with a focus tile showing the meeting's focus member. Tiles
// follow member, camera and focus changes; users switch a tile's video through a menu,
// swap two tiles by dragging and double-click for full screen. The wall subscribes
// nothing itself: its showing tiles register with the controller.
#pragma once

#include "meeting/video/ui/KVideoWallBase.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>

class KVideoUI;
class KVideoWallBar;
class VideoPollingSetDlg;
class QAction;
class QGridLayout;
class QLabel;

class KVideoWall : public KVideoWallBase {
    Q_OBJECT
  public:
    explicit KVideoWall(QStackedWidget* parent);
    ~KVideoWall() override;

    void onPageShown(bool shown);
    void onOwnActorChanged(char newActor);
    void refreshDropTargets() override;
    QList<QAction*> switchActions(KVideoUI* target) override;
    bool hasFocusTile() const { return layoutHasFocusTile(m_layoutMode); }

    static bool layoutHasFocusTile(int mode);
    KVideoUI* focusTile() const;
    short focusTermId() const;
    KVideoWallBar* bar() const { return m_bar; }
    bool isPaused() const { return m_paused; }
    VideoPollingSetDlg* pollingDialog() const { return m_pollingDialog; }
    // The one-second network check; it runs while the wall runs.
    const QTimer& netScoreTimer() const { return *m_netScoreTimer; }
    // Puts a watch list on the tiles after the focus tile; the tiles left over empty.
    void applyWatchIds(const QStringList& ids);
    // How many of the newest ping results, newest first, were lost or slower than 800 ms
    // in a row.
    static int badPingsInARow(const QList<short>& delaysOldestFirst);
    // The box that tells the user the videos were paused; null while none is open.
    QWidget* networkBadTip() const;
    // The 32-bit millisecond tick the pause hold-off counts in; tests give their own.
    static quint32 tickNow();
    static void setTickSource(std::function<quint32()> source);

  signals:
    void s_stopVideoWall();
    void s_change2MonitorWall();

  public slots:
    void ss_loginSuccess() override;
    void ss_notifyVideoWallStarted(bool b) override;
    void ss_memberVisibleChanged(MembersMap mv) override;
    void ss_videoStatus(short operId, short termId, Conference::VSTATUS oldVs,
                        Conference::VSTATUS newVs) override;
    void ss_cammeraNumberChanged(short ncount, short termId) override;
    void ss_setMultiCameras(bool b, short termId) override;
    void ss_stopVideoWall();
    void ss_clickedLayout(VIDEOLAYOUTMODE vwm);
    void ss_setVLayoutModeFromNet(VIDEOLAYOUTMODE vwm);
    void ss_focusWindowChanged(short termId);
    void ss_videoUIContinuePlay();
    void ss_dropEvent(KVideoUI* src, KVideoUI* dst) override;
    void ss_BusinessChanged();
    void slot_notifyBridgeOutType(short termID, int brigeOutType, short operId);
    void ss_updateVideoPolling(QStringList watchIds, short opId);
    void ss_settingPolling();
    void ss_enableVideoPolling(bool b, int interval, short opId);
    void ss_time2GetNetScore();
    void ss_PauseVideoWall();
    void ss_PlayVideoWall();
    void ss_needToCloseHD(VideoMgr::CLOSEHD_REASON reason);

  private:
    void relayout();
    void rebuildTiles();
    void updateFloatBarItem();
    void updateBarControls();
    void updateFocusDropPermission();
    void showMemberVideos(short termId);
    void removeMemberVideos(short termId, bool includeFocus);
    void fillMissingCameras(short termId, bool includeFocusInSearch);
    void showNetworkBadTip();

    KVideoWallBar* m_bar = nullptr;
    QStackedWidget* m_stack = nullptr;
    bool m_paused = false;
    quint32 m_lastPauseTick = 0;
    QTimer* m_netScoreTimer = nullptr;
    VideoPollingSetDlg* m_pollingDialog = nullptr;
    static std::function<quint32()> s_tickSource;
};
