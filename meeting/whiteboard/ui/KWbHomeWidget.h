// The whiteboard page's home: its first tile creates a whiteboard, then one tile per
// whiteboard with a live thumbnail of its first page and its title. The thumbnails drop
// their pictures while the page is hidden. GUI thread only.
#pragma once

#include "meeting/whiteboard/ui/KBoardHomeWidget.h"

class KWbHomeWidget : public KBoardHomeWidget {
    Q_OBJECT
  public:
    explicit KWbHomeWidget(KBoardUiControl* boards, QWidget* parent = nullptr);

    void setBoardsEnabled(bool enabled) { setTilesEnabled(enabled); }

  protected:
    QToolButton* makeTile(const BoardInfo& binfo, QLabel** title) override;
    void hideEvent(QHideEvent* event) override;

  private:
    KBoardUiControl* m_boards;
};
