// The whiteboard page and the document page: one tab button per board of the board
// controller, the boards in a stacked area, full screen, and the shown board reported
// to the view synchronisation so that others can follow the presenter.
#pragma once

#include "meeting/core/modules/KBoardUiControl.h"
#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class CMemberMgr;
class PlaceLogger;
class PopupInfoDat;
class QAbstractButton;
class QActionBtn;
class QButtonGroup;
class QContextMenuEvent;
class QMenu;
class QTabItemBtn;
class RightBarItem;
class Ui_docsTabPage;

class DocsMgrWidget : public CTabPageBase {
    Q_OBJECT
  public:
    enum Kind { WhiteboardPage = 0, DocumentPage = 1 };

    struct Services {
        std::function<CMemberMgr*()> members;
        std::function<SyncMgr*()> sync;
        // The screen-share module reports a running screen share.
        std::function<bool()> isSharing;
        // The main video floats over a full-screen board: the video module shows an
        // advertisement or the focus window's member has a shown video.
        std::function<bool()> mainVideoFloats;
        // The right bar's main-video item; null without a right bar.
        std::function<RightBarItem*()> mainVideoItem;
        // Asks the user for a new title; false when cancelled.
        std::function<bool(QWidget* parent, const QString& current, QString& title)> askTitle;
        std::function<void(QWidget* parent, const QString& text)> warn;
        std::function<void(PopupInfoDat& dat)> popInfo;
        static Services program();
    };

    struct BoardTabItem {
        Conference::TabID id{};
        QWidget* board = nullptr;
        QTabItemBtn* button = nullptr;
    };

    DocsMgrWidget(QWidget* parent, int kind, Services services = Services::program());
    ~DocsMgrWidget() override;

    int kind() const { return m_kind; }
    Conference::TabID getHomeSubPageId() const;
    int newBoardCount() const { return m_newBoardCount; }
    const QList<BoardTabItem*>& tabs() const { return m_tabs; }
    QWidget* homeWidget() const { return m_homeWidget; }
    QWidget* currentPage() const;
    QMenu* tabMenu() const { return m_tabMenu; }

    void setFullScreen(bool full) override;
    void refreshPage() override;
    void resetPage() override;
    bool isSubPageValid(const Conference::TabID& id) const override;
    Conference::TabID getMainTabId() override;
    bool hasSubPages() override { return true; }
    void setCurrentSubPage(const Conference::TabID& id) override;
    void setSubPageRemind(const Conference::TabID& id, bool remind) override;
    Conference::TabID getCurrentSubPageId() override;

  signals:
    void s_showBoard();
    void s_setForceMode();

  public slots:
    void On_BusinessChanged();
    void ss_actorChanged(short terminalId, char oldActor, char newActor);
    void ss_setSyncMode(Conference::SYNCMODE sm, short opId);
    void OnClickHome(bool bChecked);
    void OnClickDoc(bool bChecked);
    void OnBtnCloseDoc();
    void OnMenuCloseDoc();
    void BtnClosed(QTabItemBtn* pBtn);
    void OnClickedNewBtn();
    void OnTabItemPopMenu(QContextMenuEvent* event);
    void OnModifyTitle();
    void onFullScreen();
    void onExitFullScreen();
    void ss_exitFullScreen(QWidget* pWidget);
    void ss_newWB(BoardInfo info, bool bLocal, BoardTabType bType);
    void ss_delBoard(Conference::TabID id, BoardTabType bType);
    void ss_titleChanged(Conference::TabID id, QString title, BoardTabType bType);
    void ss_setCurrentTab(Conference::TabID tid, BoardTabType bty);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void addTab(const BoardInfo& info);
    void removeTab(BoardTabItem* tab);
    void showTab(BoardTabItem* tab);
    void showHome();
    void updateTabState(BoardTabItem* tab);
    void updateAllTabStates();
    void setNewBoardCount(int count);
    void reportSubPage(const Conference::TabID& subId);
    bool isFocusInClientArea() const;
    bool shouldSuggestFullScreen();
    void popFullScreenTip();
    bool isFreeMode() const;
    bool isPresenter() const;
    BoardTabItem* tabOfButton(QAbstractButton* button) const;
    BoardTabItem* tabOfId(const Conference::TabID& id) const;
    BoardTabItem* neighbourTab(BoardTabItem* tab) const;
    void triggerAction(int id);

    std::unique_ptr<Ui_docsTabPage> m_ui;
    Services m_services;
    QWidget* m_homeWidget = nullptr;
    int m_kind;
    QActionBtn* m_newBtn = nullptr;
    PlaceLogger* m_places = nullptr;
    QMenu* m_tabMenu = nullptr;
    QAction* m_closeAction = nullptr;
    QAction* m_renameAction = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QList<BoardTabItem*> m_tabs;
    int m_newBoardCount = 0;
    // A board told current before its own creation came (the two come from different
    // servers, in either order): shown when it comes, unless another page was shown first.
    std::optional<Conference::TabID> m_pendingTab;
};
