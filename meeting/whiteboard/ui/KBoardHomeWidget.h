// The home of a board page: a scrollable wall of tiles in rows kept centred, the first
// starting a new board, then one tile per board of the page's kind with its title, in the
// order the boards came. Clicking a board's tile asks to show that board. The pages of
// whiteboards and of documents differ only in what a tile shows. GUI thread only.
#pragma once

#include "meeting/core/modules/KBoardUiControl.h"

#include <QList>
#include <QScrollArea>

class FlowLayout;
class QGraphicsDropShadowEffect;
class QLabel;
class QToolButton;

class KBoardHomeWidget : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr int kSpacing = 40;

    // kind: the boards this page lists (0 whiteboards, 1 documents); innerName: the object
    // name of the wall.
    KBoardHomeWidget(BoardTabType kind, const QSize& tileSize, const QString& innerName, QWidget* parent);

    void setTilesEnabled(bool enabled);
    void removeBoardTile(const Conference::TabID& tid) { ss_delBoard(tid, m_kind); }
    void renameBoardTile(const Conference::TabID& tid, const QString& title)
    {
        ss_titleChanged(tid, title, m_kind);
    }
    QSize tileSize() const { return m_tileSize; }
    int tileCount() const { return m_tiles.size(); }
    QString tileTitle(int at) const;
    FlowLayout* flowLayout() const { return m_flow; }
    // The grey shadow under a tile.
    static QGraphicsDropShadowEffect* dropShadow(QWidget* owner, int blurRadius);

  public slots:
    void ss_newBoard(BoardInfo binfo, bool bLocal, BoardTabType bt);
    void ss_delBoard(Conference::TabID tid, BoardTabType bt);
    void ss_titleChanged(Conference::TabID tid, QString newTitle, BoardTabType bt);
    void onThumClicked();

  signals:
    void s_setCurrentTab(const Conference::TabID& tid, BoardTabType bty);

  protected:
    // A new board's tile: a button of the tile size inside inner(), and its title label.
    virtual QToolButton* makeTile(const BoardInfo& binfo, QLabel** title) = 0;
    QWidget* inner() const { return m_inner; }
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Tile {
        Conference::TabID tid;
        QToolButton* button = nullptr;
        QLabel* title = nullptr;
    };
    int tileOf(const Conference::TabID& tid) const;

    BoardTabType m_kind;
    QSize m_tileSize;
    QWidget* m_inner;
    FlowLayout* m_flow;
    QList<Tile> m_tiles;
    bool m_enabled = true;
};
