// The pane column at the left of the console's client area: the address-book pane
// ("Contact management") above the invite pane ("Participating list"). Each pane folds
// under its heading; folding one unfolds the other, and a grey filler takes the space
// while no visible pane is unfolded.
#pragma once

#include <QFrame>
#include <map>

class QLabel;
class QSplitter;
class QToolButton;

namespace telcon {

class RightBar : public QFrame {
    Q_OBJECT
  public:
    struct PaneInfo {
        int id = 0;
        QFrame* frame = nullptr;
        QWidget* page = nullptr;
        QWidget* titleRow = nullptr;
        QToolButton* foldButton = nullptr;
        QLabel* icon = nullptr;
        QLabel* title = nullptr;
    };

    explicit RightBar(QWidget* parent = nullptr);

    // 0 the address-book page, 1 the invite page; null for another id.
    QWidget* pageWidget(int paneId) const;
    void setPaneExpanded(int paneId, bool expanded);
    const PaneInfo* pane(int paneId) const;
    QWidget* filler() const { return m_filler; }

  public slots:
    void OnDropDownBtnClicked(bool bCheck);
    void setInviteListSize(int size);
    void updateFiller();

  private:
    void addPane(int id, const char* frameName, const char* titleName, const QString& heading, QWidget* page);
    QWidget* makeTitleRow(PaneInfo& pane, const QString& name, const QString& text);

    std::map<int, PaneInfo> m_panes;
    QSplitter* m_splitter = nullptr;
    QWidget* m_filler = nullptr;
};

} // namespace telcon
