// What the shared video wall and the own monitor wall have in common: the frame of tool
// bar and tile page, the tiles laid out in the grid of a layout (1 to 16 videos; the
// layouts of 5, 6 and 13 videos begin with a large tile), full screen by a double click,
// a tile's switch menu, and the members' and cameras' changes each wall follows in its
// own way.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/video/ui/VideoUiWidgets.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class KVideoUI;
class QAction;

class KVideoWallBase : public QWidget {
    Q_OBJECT
  public:
    void setFullScreen(bool on);
    void setDualDisplayHost(QWidget* host);
    // Lets every tile take drops again (a tile's drop permission is stale after a move).
    virtual void refreshDropTargets();
    // The switch menu's entries for `target`; the caller owns them.
    virtual QList<QAction*> switchActions(KVideoUI* target) = 0;

    int layoutMode() const { return m_layoutMode; }
    const QList<KVideoUI*>& tiles() const { return m_tiles; }
    QWidget* videosPage() const { return m_frame.videosPage; }
    // Shrinks one side so that w:h is 16:9; sizes of zero or less stay as they are.
    static void fitSixteenByNine(int& w, int& h);

  public slots:
    virtual void ss_loginSuccess() = 0;
    virtual void ss_notifyVideoWallStarted(bool b) = 0;
    virtual void ss_memberVisibleChanged(MembersMap mv) = 0;
    virtual void ss_videoStatus(short operId, short termId, Conference::VSTATUS oldVs,
                                Conference::VSTATUS newVs) = 0;
    virtual void ss_cammeraNumberChanged(short ncount, short termId) = 0;
    virtual void ss_setMultiCameras(bool b, short termId) = 0;
    virtual void ss_dropEvent(KVideoUI* src, KVideoUI* dst) = 0;
    void ss_startSwitchVideo();
    void ss_switchVideoAction();

  protected:
    // Connects the login's, members' and video module's changes to the slots above.
    explicit KVideoWallBase(QWidget* parent);
    // Builds the frame under `bar`, which hides in full screen.
    void buildFrame(QWidget* bar, const QString& afterDualText);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Replaces the tiles by `count` new ones of `kind`: ids first, then candidates not
    // among them, then empty tiles.
    void replaceTiles(QStringList ids, const QStringList& candidates, int count, int kind);
    void clearTiles();
    // Puts the tiles in a new grid of the layout on the page and shows them; the ids of the
    // tiles placed. A mode without a layout places and shows none.
    QStringList placeTiles();
    void resizeTiles();
    KVideoUI* findTile(short termId, int camId, bool includeFocus) const;
    KVideoUI* findTileById(const QString& id, bool includeFocus) const;

    videoui::WallFrame m_frame;
    QList<KVideoUI*> m_tiles;
    int m_layoutMode = 0;
    bool m_fullScreen = false;
    bool m_onOtherMonitor = false;

  private:
    void toggleFullScreen();

    QWidget* m_barWidget = nullptr;
};
