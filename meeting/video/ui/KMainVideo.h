// The main video of the meeting window: a focus tile that follows the meeting's focus
// window and a second tile (the own camera, or in classes a second participant) shown
// inside the focus tile, below it or not at all. The right bar's main-video item holds
// it and sizes it by `sizeForWidth`.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class KVideoUI;
class QAction;

class KMainVideo : public QWidget {
    Q_OBJECT
  public:
    enum ShowMode { FocusOnly = 0, PictureInPicture = 1, Tiled = 2, Constructing = 3 };
    static constexpr int kShowCheckMs = 1000;

    explicit KMainVideo(QWidget* parent = nullptr);

    // 16:9 for the focus tile, twice as high while the two videos are stacked.
    QSize sizeForWidth(int w) const;
    int showMode() const { return m_showMode; }
    void setShowMode(int mode);
    KVideoUI* focusTile() const { return m_focusTile; }
    KVideoUI* secondTile() const { return m_secondTile; }
    // Who the second tile shows when it has to move: the own camera while the focus shows
    // somebody else, else the first other visible member with an open camera (0: nobody).
    short findSecondVideo() const;
    // The menu entries of the second tile: every camera that can be shown but the focus
    // member's camera 1; the caller owns them.
    QList<QAction*> secondVideoActions();
    const QTimer& showTimer() const { return m_showTimer; }

  signals:
    void s_MainShowTypeChanged();

  public slots:
    void ss_loginSuccess();
    void ss_memberVisibleChanged(MembersMap mv);
    void ss_videoStatus(short operId, short termId, Conference::VSTATUS oldVs, Conference::VSTATUS newVs);
    void ss_focusWindowChanged(short termID);
    void udpateLocalVideoShowState();
    void ss_switchSecondVideo();
    void ss_switchVideoAction();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void relayout();
    void memberVisibilityChanged(short termId, bool visible);
    bool secondIsOwnCamera() const;

    int m_showMode = Constructing;
    KVideoUI* m_focusTile = nullptr;
    KVideoUI* m_secondTile = nullptr;
    QTimer m_showTimer;
};
