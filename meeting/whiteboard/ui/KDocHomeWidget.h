// The document page's home: its first button starts a new document (meeting action 47),
// then one button per document board with the picture of its kind and its title.
// GUI thread only.
#pragma once

#include "meeting/whiteboard/ui/KBoardHomeWidget.h"

class KDocHomeWidget : public KBoardHomeWidget {
    Q_OBJECT
  public:
    explicit KDocHomeWidget(QWidget* parent = nullptr);

    void setThumbsEnabled(bool enabled) { setTilesEnabled(enabled); }
    // The picture of a document's kind, by the suffix of its file name.
    static QString docIcon(const QString& fileName);

  protected:
    QToolButton* makeTile(const BoardInfo& binfo, QLabel** title) override;
};
