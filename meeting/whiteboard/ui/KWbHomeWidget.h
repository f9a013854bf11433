// The whiteboard page's home: a scrollable wall of tiles, the first creating a whiteboard,
// then one per whiteboard with a live thumbnail of its first page and its title. Clicking
// a tile asks to show that board. GUI thread only.
#pragma once

#include "meeting/core/modules/KBoardUiControl.h"

#include "meeting/whiteboard/ui/KThumLabel.h"

#include <QLabel>
#include <QList>
#include <QScrollArea>

class FlowLayout;
class QToolButton;

class KWbHomeWidget : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr int kSpacing = 40;

    explicit KWbHomeWidget(KBoardUiControl* boards, QWidget* parent = nullptr);

    void removeBoardTile(const Conference::TabID& tid) { ss_delBoard(tid, 0); }
    void renameBoardTile(const Conference::TabID& tid, const QString& title)
    {
        ss_titleChanged(tid, title, 0);
    }
    void setBoardsEnabled(bool enabled);
    QSize tileSize() const { return m_tileSize; }
    int tileCount() const { return m_tiles.size(); }
    QString tileTitle(int at) const;
    FlowLayout* flowLayout() const { return m_flow; }

  public slots:
    void ss_newBoard(BoardInfo binfo, bool bLocal, BoardTabType bt);
    void ss_delBoard(Conference::TabID tid, BoardTabType bt);
    void ss_titleChanged(Conference::TabID tid, QString newTitle, BoardTabType bt);
    void onThumClicked();

  signals:
    void s_setCurrentTab(const Conference::TabID& tid, BoardTabType bty);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Tile {
        Conference::TabID tid;
        QToolButton* button = nullptr;
        KThumLabel* thumb = nullptr;
        QLabel* title = nullptr;
    };
    int tileOf(const Conference::TabID& tid) const;

    KBoardUiControl* m_boards;
    QWidget* m_inner;
    FlowLayout* m_flow;
    QSize m_thumSize;
    QSize m_tileSize;
    QList<Tile> m_tiles;
    bool m_enabled = true;
};
