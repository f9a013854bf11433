// The document page's home: a scrollable wall of large buttons, the first starting a new
// document (meeting action 47), then one per document board with the picture of its kind
// and its title. Clicking a board's button asks to show that document. GUI thread only.
#pragma once

#include "meeting/core/modules/KBoardUiControl.h"

#include <QList>
#include <QScrollArea>

class FlowLayout;
class QLabel;
class QToolButton;

class KDocHomeWidget : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr int kSpacing = 40;

    explicit KDocHomeWidget(QWidget* parent = nullptr);

    void setThumbsEnabled(bool enabled);
    // The picture of a document's kind, by the suffix of its file name.
    static QString docIcon(const QString& fileName);
    QSize buttonSize() const { return m_buttonSize; }
    int buttonCount() const { return m_buttons.size(); }
    QString buttonTitle(int at) const;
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

  private:
    struct DocButton {
        Conference::TabID tid;
        QToolButton* button = nullptr;
        QLabel* title = nullptr;
    };
    int buttonOf(const Conference::TabID& tid) const;

    QWidget* m_inner;
    FlowLayout* m_flow;
    QSize m_buttonSize;
    QList<DocButton> m_buttons;
    bool m_enabled = true;
};
