/*
 * Runs one tabbed page of the meeting window, either the whiteboard or the document page as m_kind
 * says, with a home view and a tab for each of its boards. Board signals from KBoardUiControl add,
 * remove, rename and select tabs. The checked button of the exclusive group is the record of which
 * sub-page is current. Clicks show a tab and then pass through reportSubPage, which tells the sync
 * module when the user presents and otherwise may stop following the presenter. Showing and
 * reporting are separate steps, so a selection through setCurrentSubPage alone is not sent back.
 * Both page kinds get the same board signals, and each drops those of the other kind.
 */
#include "meeting/mainwindow/ui/DocsMgrWidget.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/forms/ui_docsTabPage.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/QActionBtn.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/QTabItemBtn.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>

namespace {

constexpr int kActionNewWhiteboard = 45;
constexpr int kActionImportWhiteboard = 46;
constexpr int kActionNewDocument = 47;
constexpr int kActionFullScreen = 78;
constexpr int kActionExitFullScreen = 79;
constexpr int kFloatBarVideoItem = 8;
constexpr int kFullScreenTipKind = 42;
// Tested as a mask against getMyActor(), so an actor value with further bits set still counts as
// presenter.
constexpr int kPresenterBit = 1;

// Builds the id of a built-in page. 0xFFFF becomes -1 in a short, so fixedTab(4) gives owner -1
// with index 4.
Conference::TabID fixedTab(int kind)
{
    Conference::TabID id;
    id.ownerID = static_cast<short>(0xFFFF);
    id.index = static_cast<short>(kind);
    return id;
}

// The answer for an m_kind that is neither page: owner 0 with index 0, which equals none of the
// fixed ids.
Conference::TabID emptyTab()
{
    Conference::TabID id;
    id.ownerID = 0;
    id.index = 0;
    return id;
}

} // namespace

// The lookups run each time a function is called, not when the struct is filled. A module that is
// absent then yields null or false, and the callers check for that.
DocsMgrWidget::Services DocsMgrWidget::Services::program()
{
    Services s;
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    s.sync = [] { return moduleAs<SyncMgr>(MODULE_SYNC); };
    s.isSharing = [] {
        auto* screen = moduleAs<VScreenShare>(MODULE_SCREEN_SHARE);
        return screen && screen->isSharing();
    };
    s.mainVideoFloats = [] {
        auto* video = moduleAs<VideoMgr>(MODULE_VIDEO);
        return video &&
               (video->showAdInsteadOfVideo() || video->getFocusVideoStatus() == Conference::VS_OPENED);
    };
    s.mainVideoItem = []() -> RightBarItem* {
        RightBar* bar = RightBar::instance();
        return bar ? bar->getItem(RightBar::MainVideoItem) : nullptr;
    };
    s.askTitle = [](QWidget* parent, const QString& current, QString& title) {
        bool ok = false;
        // The title is overwritten even on cancel, so the caller has to test the returned flag
        // before using it.
        title = QInputDialog::getText(parent, tr("Change title"), tr("New title:"), QLineEdit::Normal,
                                      current, &ok);
        return ok;
    };
    s.warn = [](QWidget* parent, const QString& text) {
        ZTMsgBox::information(parent, tr("Warning"), text, ZTMsgBox::Ok);
    };
    s.popInfo = [](PopupInfoDat& dat) { PopupInfoControl::instance()->popInfo(dat); };
    return s;
}

// Builds the bar, adds the home view and then connects the signals. Each module is optional: a
// missing one costs its connections, and the page still opens on its home view.
DocsMgrWidget::DocsMgrWidget(QWidget* parent, int kind, Services services)
    : CTabPageBase(parent), m_ui(std::make_unique<Ui_docsTabPage>()), m_services(std::move(services)),
      m_kind(kind)
{
    m_ui->setupUi(this);
    setObjectName("Oid_WbDocTab");
    m_buttonGroup = new QButtonGroup(this);
    // Exclusive checking lets getCurrentSubPageId read the current page from the group. The home
    // button is a member too but has no BoardTabItem, which is how home is told apart from a
    // board.
    m_buttonGroup->setExclusive(true);
    m_buttonGroup->addButton(m_ui->btnHome);

    const bool document = m_kind == DocumentPage;
    ActionMgr& actions = ActionMgr::instance();
    const int mirror = QActionBtn::CopyToolTip | QActionBtn::CopyEnabled;
    m_newBtn = new QActionBtn(
        m_ui->wbTabBar, actions.getAction(document ? kActionNewDocument : kActionNewWhiteboard), mirror);
    if (document) {
        m_newBtn->setObjectName("Oid_DocAddBtn");
    } else {
        m_newBtn->setObjectName("Oid_WbAddBtn");
        // In this mode a click on the button's body still emits clicked and runs OnClickedNewBtn,
        // while only the arrow opens the menu.
        m_newBtn->setPopupMode(QToolButton::MenuButtonPopup);
        auto* menu = new QMenu(m_newBtn);
        for (int id : {kActionNewWhiteboard, kActionImportWhiteboard})
            if (QAction* action = actions.getAction(id))
                menu->addAction(action);
        m_newBtn->setMenu(menu);
        // The arrow that opens the menu and the menu's entries, for support sessions and scripts.
        PlaceLogger::forPoints(m_newBtn, "Whiteboard page", [this] {
            // Aims 6 pixels in from the right edge at half height: a button of 80 by 30 gives the
            // local point (74, 15), then mapped to the screen. It is computed on call, so it
            // follows the button's present size.
            return QList<QPair<QString, QPoint>>{
                {"newBtnArrow",
                 m_newBtn->mapToGlobal(QPoint(m_newBtn->width() - 6, m_newBtn->height() / 2))}};
        });
        PlaceLogger::forMenu(menu, "New menu");
    }
    // The kind doubles as the key of this page's float bar item; setFullScreen and
    // ss_exitFullScreen use it to show and hide the item.
    KFloatBar::instance()->addItem(m_kind, nullptr, true);
    // The badge sits on the main title bar's tab button of this page, once the window has one.
    if (fullMeetUi* ui = getFullMeetUi(); ui && ui->getMainWidget()) {
        if (auto* titleButton = ui->getMainWidget()->findChild<QWidget*>(document ? "BTN_DOC" : "BTN_WB"))
            RemindItemMgr::instance().addItem(new RemindItemInfo(m_kind, titleButton));
    }
    m_newBtn->setText(tr("New"));
    m_newBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_newBtn->setIcon(QIcon(":/Res/add.png"));
    m_newBtn->setIconSize(QSize(16, 16));
    m_newBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ui->tabBarLayout->insertWidget(2, m_newBtn);
    connect(m_newBtn, &QToolButton::clicked, this, &DocsMgrWidget::OnClickedNewBtn);

    KBoardUiControl* boards = KBoardUiControl::instance();
    if (boards) {
        m_homeWidget = boards->homeWidget(document);
    } else {
        zlog::Main.warning("board module unavailable: the %s page shows no boards",
                           document ? "document" : "whiteboard");
    }
    // Keeps m_homeWidget non-null, since showHome makes it the current widget without a check.
    if (!m_homeWidget)
        m_homeWidget = new QWidget;
    m_ui->wbPageContainer->addWidget(m_homeWidget);
    m_ui->wbPageContainer->setCurrentWidget(m_homeWidget);
    m_ui->btnHome->setChecked(true);

    // Rights and sync mode decide which tabs can be clicked or closed, so a change of either
    // recomputes the tab states.
    if (CMemberMgr* members = m_services.members())
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &DocsMgrWidget::ss_actorChanged);
    if (SyncMgr* sync = m_services.sync())
        connect(sync, &SyncMgr::s_setSyncMode, this, &DocsMgrWidget::ss_setSyncMode);

    m_ui->btnHome->setToolTip(tr("All") + (document ? tr("Presentation docs") : tr("Whiteboard")) +
                              tr("Thumbnail view"));
    connect(m_ui->btnHome, &QToolButton::clicked, this, &DocsMgrWidget::OnClickHome);
    connect(m_ui->wb_fullscreen, &QToolButton::clicked, this, &DocsMgrWidget::onFullScreen);
    connect(m_ui->wb_exitFullscreen, &QToolButton::clicked, this, &DocsMgrWidget::onExitFullScreen);
    m_ui->wb_exitFullscreen->hide();
    m_ui->wb_fullscreen->show();

    m_tabMenu = new QMenu(this);
    m_closeAction = m_tabMenu->addAction(tr("Close"));
    m_renameAction = m_tabMenu->addAction(tr("Change the title"));
    connect(m_closeAction, &QAction::triggered, this, &DocsMgrWidget::OnMenuCloseDoc);
    connect(m_renameAction, &QAction::triggered, this, &DocsMgrWidget::OnModifyTitle);

    if (boards) {
        connect(boards, &KBoardUiControl::s_newBoard, this, &DocsMgrWidget::ss_newWB);
        // Only the document page passes these two signals on. Those connected for both kinds carry
        // the board type, which the slots compare with m_kind.
        if (document) {
            connect(boards, &KBoardUiControl::s_showBoard, this, &DocsMgrWidget::s_showBoard);
            connect(boards, &KBoardUiControl::s_setForceMode, this, &DocsMgrWidget::s_setForceMode);
        }
        connect(boards, &KBoardUiControl::s_delBoard, this, &DocsMgrWidget::ss_delBoard);
        connect(boards, &KBoardUiControl::s_titleChanged, this, &DocsMgrWidget::ss_titleChanged);
        connect(boards, &KBoardUiControl::s_setCurrentTab, this, &DocsMgrWidget::ss_setCurrentTab);
    }
    // Sets the bar's visibility for the present mode, as the signal connected next reports only
    // later changes.
    On_BusinessChanged();
    connect(&UIBusinessMgr::instance(), &UIBusinessMgr::s_BusinessChanged, this,
            &DocsMgrWidget::On_BusinessChanged);
    // Where the title tab, the new button and the board tabs lie, for support sessions and scripts.
    m_places = new PlaceLogger(this, document ? "Document page" : "Whiteboard page", [this] {
        QList<QPair<QString, QWidget*>> shown;
        if (QAction* action = titleAction())
            for (QObject* object : action->associatedObjects())
                if (auto* tab = qobject_cast<QToolButton*>(object))
                    shown.append({"titleTab", tab});
        shown.append({"newBtn", m_newBtn});
        shown.append({"homeBtn", m_ui->btnHome});
        // Each board tab is listed under its title, so the name it is logged by changes when the
        // board is renamed.
        for (BoardTabItem* tab : std::as_const(m_tabs))
            shown.append({tab->button->text(), tab->button});
        return shown;
    });
    // Once the page sits in its window, whose shows and moves it then follows.
    QTimer::singleShot(0, m_places, [this] { m_places->update(); });
}

// Detaches the boards still open, frees their records and drops the page's badge. The tab buttons
// are left to their parent, the tab bar.
DocsMgrWidget::~DocsMgrWidget()
{
    // The board widgets belong to the board module: hand them back before the container goes.
    for (BoardTabItem* tab : std::as_const(m_tabs)) {
        if (tab->board) {
            m_ui->wbPageContainer->removeWidget(tab->board);
            // QStackedWidget::removeWidget leaves the container as parent. Without this line the
            // board would be deleted together with the container.
            tab->board->setParent(nullptr);
        }
        delete tab;
    }
    // With no board module left to take it back, the home widget stays a child of the container
    // and is destroyed with it.
    if (KBoardUiControl::instance() && m_homeWidget) {
        m_ui->wbPageContainer->removeWidget(m_homeWidget);
        m_homeWidget->setParent(nullptr);
    }
    RemindItemMgr::instance().removeItem(m_kind);
}

// The main tab and its home sub-page have different indexes under owner -1: 2 and 3 for the
// whiteboard page, 4 and 5 for the document page.
Conference::TabID DocsMgrWidget::getMainTabId()
{
    if (m_kind == WhiteboardPage)
        return fixedTab(2);
    if (m_kind == DocumentPage)
        return fixedTab(4);
    return emptyTab();
}

Conference::TabID DocsMgrWidget::getHomeSubPageId() const
{
    if (m_kind == WhiteboardPage)
        return fixedTab(3);
    if (m_kind == DocumentPage)
        return fixedTab(5);
    return emptyTab();
}

QWidget* DocsMgrWidget::currentPage() const
{
    return m_ui->wbPageContainer->currentWidget();
}

// A missing sync module counts as not free, which disables the tabs and keeps a new local board
// from opening by itself.
bool DocsMgrWidget::isFreeMode() const
{
    SyncMgr* sync = m_services.sync();
    return sync && sync->isFreeMode();
}

bool DocsMgrWidget::isPresenter() const
{
    CMemberMgr* members = m_services.members();
    return members && members->isPresenter();
}

// Returns null for the home button as well as for a null or unknown one. getCurrentSubPageId
// relies on this, so the warning also appears in normal use while home is current.
DocsMgrWidget::BoardTabItem* DocsMgrWidget::tabOfButton(QAbstractButton* button) const
{
    for (BoardTabItem* tab : m_tabs)
        if (tab->button == button && button)
            return tab;
    zlog::Main.warning("not find board by button");
    return nullptr;
}

// Returns null for the home sub-page id too, because home has no entry in m_tabs.
DocsMgrWidget::BoardTabItem* DocsMgrWidget::tabOfId(const Conference::TabID& id) const
{
    for (BoardTabItem* tab : m_tabs)
        if (tab->id == id)
            return tab;
    zlog::Main.info("wbdoc not find tab %d %d %d", id.ownerID, id.index, m_kind);
    return nullptr;
}

// Picks the tab to show when the given one goes: the next, or the previous for the last. With tabs
// A, B, C, closing B gives C and closing C gives B. It must run while the tab is still in m_tabs.
DocsMgrWidget::BoardTabItem* DocsMgrWidget::neighbourTab(BoardTabItem* tab) const
{
    if (m_tabs.size() <= 1)
        return nullptr;
    const qsizetype at = m_tabs.indexOf(tab);
    if (at < 0)
        return nullptr;
    // The size check above guarantees at least two tabs, so the last one has an index of 1 or more
    // and at - 1 stays in range.
    return at + 1 < m_tabs.size() ? m_tabs.at(at + 1) : m_tabs.at(at - 1);
}

void DocsMgrWidget::On_BusinessChanged()
{
    m_ui->wbTabBar->setVisible(UIBusinessMgr::instance().isFullUi());
}

// The arguments are ignored because updateTabState asks the modules afresh for the current mode
// and rights.
void DocsMgrWidget::ss_actorChanged(short, char, char)
{
    updateAllTabStates();
}

void DocsMgrWidget::ss_setSyncMode(Conference::SYNCMODE, short)
{
    updateAllTabStates();
}

// Switches the view only; a caller that acts for the user must also call reportSubPage. It clears
// m_pendingTab, so setCurrentSubPage has to store a pending id after this call.
void DocsMgrWidget::showHome()
{
    m_pendingTab.reset();
    m_ui->wbPageContainer->setCurrentWidget(m_homeWidget);
    m_ui->btnHome->setChecked(true);
}

void DocsMgrWidget::OnClickHome(bool)
{
    showHome();
    reportSubPage(getHomeSubPageId());
}

// Finds its tab through sender(), so it works only as a slot run by a button's signal. A direct
// call finds no sender and does nothing but log.
void DocsMgrWidget::OnClickDoc(bool)
{
    if (BoardTabItem* tab = tabOfButton(qobject_cast<QAbstractButton*>(sender()))) {
        showTab(tab);
        reportSubPage(tab->id);
    }
}

void DocsMgrWidget::OnBtnCloseDoc()
{
    BtnClosed(qobject_cast<QTabItemBtn*>(sender()));
}

void DocsMgrWidget::OnMenuCloseDoc()
{
    // The menu is shared by the tabs, and OnTabItemPopMenu leaves the address of the clicked
    // button in this property. BtnClosed matches it against m_tabs before using it.
    BtnClosed(reinterpret_cast<QTabItemBtn*>(m_tabMenu->property("owner").value<quintptr>()));
}

// Closes a board at the user's request: checks the right, lets the module close it, moves to a
// neighbour if the tab was current, then removes the tab. Refusal at either of the first two steps
// leaves the page unchanged.
void DocsMgrWidget::BtnClosed(QTabItemBtn* pBtn)
{
    BoardTabItem* tab = tabOfButton(pBtn);
    KBoardUiControl* boards = KBoardUiControl::instance();
    if (!tab || !boards || !boards->canCloseBoard(tab->id))
        return;
    zlog::WhiteBoard.detail("before btnClosed-close");
    if (!boards->closeBoard(tab->id, true))
        return;
    zlog::WhiteBoard.detail("after btnClosed-close");
    // The board may have been removed while the confirmation was open.
    if (!m_tabs.contains(tab))
        return;
    // The neighbour is chosen and shown before removeTab, which takes this tab's position out of
    // the list. Unlike ss_delBoard, this path also reports the new page.
    if (pBtn->isChecked()) {
        if (BoardTabItem* next = neighbourTab(tab)) {
            showTab(next);
            reportSubPage(next->id);
        } else {
            showHome();
            reportSubPage(getHomeSubPageId());
        }
    }
    removeTab(tab);
}

// Takes the tab out of the group, the list and the container and frees its record. The pointer is
// invalid afterwards, so callers must choose the next page first.
void DocsMgrWidget::removeTab(BoardTabItem* tab)
{
    m_buttonGroup->removeButton(tab->button);
    tab->button->hide();
    // The button may be the sender of the signal now being handled, so it is hidden at once but
    // deleted only when control is back in the event loop.
    tab->button->deleteLater();
    m_tabs.removeOne(tab);
    if (tab->board)
        m_ui->wbPageContainer->removeWidget(tab->board);
    delete tab;
    if (m_places)
        m_places->update();
}

// An id without an action is silently ignored.
void DocsMgrWidget::triggerAction(int id)
{
    if (QAction* action = ActionMgr::instance().getAction(id))
        action->trigger();
}

void DocsMgrWidget::OnClickedNewBtn()
{
    triggerAction(m_kind == DocumentPage ? kActionNewDocument : kActionNewWhiteboard);
}

void DocsMgrWidget::OnTabItemPopMenu(QContextMenuEvent*)
{
    auto* button = qobject_cast<QTabItemBtn*>(sender());
    BoardTabItem* tab = tabOfButton(button);
    if (!tab)
        return;
    KBoardUiControl* boards = KBoardUiControl::instance();
    // Stored before exec, because the close and rename slots run while exec is still blocking and
    // read their target from here.
    m_tabMenu->setProperty("owner", QVariant::fromValue(reinterpret_cast<quintptr>(button)));
    // Rights are asked for at each opening, since they can change between two uses of the same
    // menu.
    m_closeAction->setEnabled(boards && boards->canCloseBoard(tab->id));
    m_renameAction->setEnabled(boards && boards->canRenameBoard(tab->id));
    m_tabMenu->exec(QCursor::pos());
}

// Renames the tab whose menu was opened. Cancel, an empty title and an unchanged one end quietly;
// a title already used within this page's kind brings a warning.
void DocsMgrWidget::OnModifyTitle()
{
    auto* button = reinterpret_cast<QTabItemBtn*>(m_tabMenu->property("owner").value<quintptr>());
    if (!button || !tabOfButton(button))
        return;
    const QString current = button->text();
    QString title;
    if (!m_services.askTitle(this, current, title) || title.isEmpty() || title == current)
        return;
    // The tab may have closed while the dialog was open.
    BoardTabItem* tab = tabOfButton(button);
    // The right to rename is checked here, after the dialog, because it may have changed while the
    // dialog was open.
    KBoardUiControl* boards = KBoardUiControl::instance();
    if (!tab || !boards || !boards->canRenameBoard(tab->id))
        return;
    if (boards->isBoardTitleUsed(title, m_kind)) {
        m_services.warn(this, tr("Same name is not allowed"));
        return;
    }
    button->setText(title);
    button->setToolTip(title);
    boards->renameBoard(tab->id, title);
}

void DocsMgrWidget::onFullScreen()
{
    triggerAction(kActionFullScreen);
}

void DocsMgrWidget::onExitFullScreen()
{
    triggerAction(kActionExitFullScreen);
}

// Entering does its whole work here. Leaving only asks QFullScreen to exit, and ss_exitFullScreen
// undoes the rest on its signal, so an exit started elsewhere is cleaned up the same way.
void DocsMgrWidget::setFullScreen(bool full)
{
    const bool before = isFullScreen();
    KBoardUiControl* boards = KBoardUiControl::instance();
    if (full) {
        for (BoardTabItem* tab : std::as_const(m_tabs))
            if (boards)
                boards->setBoardFullScreen(tab->id, true);
        QFullScreen* fullScreen = QFullScreen::instance();
        // Made on every entry; the unique flag keeps repeated entries from running the exit slot
        // several times.
        connect(fullScreen, &QFullScreen::s_exitFullScreen, this, &DocsMgrWidget::ss_exitFullScreen,
                Qt::UniqueConnection);
        fullScreen->enterFullScreen(m_ui->pagesWidget, false);
        CTabPageBase::setFullScreen(true);
        KFloatBar::instance()->setItemVisible(m_kind, true);
        KFloatBar::instance()->setItemVisible(kFloatBarVideoItem, true);
        if (m_services.mainVideoFloats && m_services.mainVideoFloats()) {
            if (RightBarItem* video = m_services.mainVideoItem ? m_services.mainVideoItem() : nullptr)
                video->showFloatDlg(KFloatBar::instance()->parentWidget());
        }
        // Only the presenter's full-screen state goes to the sync module; for others the change
        // stays local.
        if (isPresenter()) {
            if (SyncMgr* sync = m_services.sync())
                sync->setCurrentFullScreen(true);
        }
        m_ui->wb_exitFullscreen->show();
        m_ui->wb_fullscreen->hide();
    } else {
        QFullScreen::instance()->exitFullScreen();
        m_ui->wb_exitFullscreen->hide();
        m_ui->wb_fullscreen->show();
    }
    // Focus returns to the board only if the state really changed. On the home view the lookup
    // finds no tab, and focus is left alone.
    if (before != isFullScreen()) {
        if (BoardTabItem* tab = tabOfId(getCurrentSubPageId()); tab && tab->board)
            tab->board->setFocus();
    }
}

// Undoes what entering full screen set up.
void DocsMgrWidget::ss_exitFullScreen(QWidget* pWidget)
{
    // The signal names the widget that left full screen, and only this page's own pagesWidget
    // concerns it.
    if (!pWidget || pWidget != m_ui->pagesWidget)
        return;
    KBoardUiControl* boards = KBoardUiControl::instance();
    for (BoardTabItem* tab : std::as_const(m_tabs))
        if (boards)
            boards->setBoardFullScreen(tab->id, false);
    // Puts the pages back into this page's layout, from which enterFullScreen was given them.
    m_ui->verticalLayout->addWidget(m_ui->pagesWidget);
    CTabPageBase::setFullScreen(false);
    KFloatBar::instance()->setItemVisible(m_kind, false);
    KFloatBar::instance()->setItemVisible(kFloatBarVideoItem, false);
    // Closed without asking mainVideoFloats again, as its answer may differ from the one on entry.
    if (RightBarItem* video = m_services.mainVideoItem ? m_services.mainVideoItem() : nullptr)
        video->closeFloatDlg();
    if (isPresenter()) {
        if (SyncMgr* sync = m_services.sync())
            sync->setCurrentFullScreen(false);
    }
}

// Creates a tab without selecting it. A null board is allowed: the tab then has a button but no
// widget in the container. The record belongs to m_tabs until removeTab or the destructor deletes
// it.
void DocsMgrWidget::addTab(const BoardInfo& info)
{
    auto* button = new QTabItemBtn(m_ui->wbTabBar);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setMaximumWidth(120);
    button->setText(info.title);
    // The button is at most 120 pixels wide, so the tooltip carries the title that may not fit.
    button->setToolTip(info.title);
    auto* tab = new BoardTabItem{info.tid, info.board, button};
    m_tabs.append(tab);
    updateTabState(tab);
    if (info.board)
        m_ui->wbPageContainer->addWidget(info.board);
    m_ui->docsLayout->addWidget(button);
    m_buttonGroup->addButton(button);
    connect(button, &QTabItemBtn::tabItemClose, this, &DocsMgrWidget::OnBtnCloseDoc, Qt::UniqueConnection);
    connect(button, &QTabItemBtn::tabItemContextMenu, this, &DocsMgrWidget::OnTabItemPopMenu,
            Qt::UniqueConnection);
    connect(button, &QTabItemBtn::clicked, this, &DocsMgrWidget::OnClickDoc, Qt::UniqueConnection);
}

// Adds the tab, then decides whether to open it. A board made locally in free mode is opened and
// reported; one that was selected before it arrived is opened without a report; any other only
// raises the badge count.
void DocsMgrWidget::ss_newWB(BoardInfo info, bool bLocal, BoardTabType bType)
{
    if (bType != m_kind)
        return;
    addTab(info);
    if (m_places)
        m_places->update();
    if (bLocal && isFreeMode()) {
        setCurrentSubPage(info.tid);
        // The tab was added above, so setCurrentSubPage finds it. Reporting follows because this
        // user caused the change.
        reportSubPage(info.tid);
    } else if (m_pendingTab && *m_pendingTab == info.tid) {
        // For example, setCurrentSubPage with 7-2 finds no tab, shows home and keeps 7-2 pending.
        // When board 7-2 arrives it is shown here, and showTab clears the pending id.
        zlog::Main.info("wbdoc shows tab %d %d, told current before it came", info.tid.ownerID,
                        info.tid.index);
        setCurrentSubPage(info.tid);
    }
    setNewBoardCount(m_newBoardCount + 1);
}

void DocsMgrWidget::ss_delBoard(Conference::TabID id, BoardTabType bType)
{
    if (bType != m_kind)
        return;
    zlog::WhiteBoard.detail("ss_delBoard,tid: %d-%d", id.ownerID, id.index);
    BoardTabItem* tab = tabOfId(id);
    if (!tab)
        return;
    // Moves away from the current tab before it is removed. The switch is not reported to the sync
    // module from here.
    if (tab->button->isChecked()) {
        if (BoardTabItem* next = neighbourTab(tab))
            showTab(next);
        else
            showHome();
    }
    removeTab(tab);
}

void DocsMgrWidget::ss_titleChanged(Conference::TabID id, QString title, BoardTabType bType)
{
    if (bType != m_kind)
        return;
    if (BoardTabItem* tab = tabOfId(id)) {
        tab->button->setText(title);
        tab->button->setToolTip(title);
    }
}

// A selection made by the board module is both shown and reported, like a click on a tab.
void DocsMgrWidget::ss_setCurrentTab(Conference::TabID tid, BoardTabType bty)
{
    if (bty != m_kind)
        return;
    setCurrentSubPage(tid);
    reportSubPage(tid);
}

// Boards count as new only while the page is hidden: a count of 2 becomes 3 when another arrives,
// but 0 if the page is visible.
void DocsMgrWidget::setNewBoardCount(int count)
{
    m_newBoardCount = isVisible() ? 0 : count;
    RemindItemMgr::instance().setRemindCount(m_kind, m_newBoardCount);
}

void DocsMgrWidget::updateTabState(BoardTabItem* tab)
{
    const bool free = isFreeMode();
    // Outside free mode the user can't click the tabs, yet showTab still works, since setChecked
    // also acts on a disabled button.
    tab->button->setEnabled(free);
    m_ui->btnHome->setEnabled(free);
    KBoardUiControl* boards = KBoardUiControl::instance();
    tab->button->setCloseEnabled(boards && boards->canCloseBoard(tab->id));
}

void DocsMgrWidget::updateAllTabStates()
{
    for (BoardTabItem* tab : std::as_const(m_tabs))
        updateTabState(tab);
}

// Shows a tab without reporting it. Any earlier pending selection is dropped, so a board arriving
// late can't replace this choice.
void DocsMgrWidget::showTab(BoardTabItem* tab)
{
    m_pendingTab.reset();
    if (tab->board)
        m_ui->wbPageContainer->setCurrentWidget(tab->board);
    // Must come before shouldSuggestFullScreen, which learns the current sub-page from the checked
    // button.
    tab->button->setChecked(true);
    // Takes the keyboard only if focus is already in the client area, so typing elsewhere in the
    // program isn't interrupted.
    if (isFocusInClientArea() && tab->board)
        tab->board->setFocus();
    if (shouldSuggestFullScreen())
        popFullScreenTip();
}

// Walks from the focused widget up through its parents. No focused widget counts as inside, and
// the main dialog itself counts only while it is full screen.
bool DocsMgrWidget::isFocusInClientArea() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return true;
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("MainDlgClientArea"))
            return true;
        if (w->objectName() == QLatin1String("meetingMainDlg") && w->isFullScreen())
            return true;
    }
    return false;
}

// True only for a presenter looking at a document, not the home view, while the page is visible
// and nothing is full screen yet.
bool DocsMgrWidget::shouldSuggestFullScreen()
{
    return isVisible() && !QFullScreen::instance()->fullScreenWidget() && m_kind == DocumentPage &&
           isPresenter() && !(getCurrentSubPageId() == getHomeSubPageId());
}

void DocsMgrWidget::popFullScreenTip()
{
    PopupInfoDat dat(this, kFullScreenTipKind, true);
    dat.setAnchor(nullptr, false, QRect(-1, -1, -1, -1));
    dat.setShowTime(3);
    m_services.popInfo(dat);
}

// Call it after the page has switched for the user. A presenter's change goes to the sync module
// and is announced by a signal; anyone else who moves off the shared page stops following. With no
// member module the user counts as a non-presenter.
void DocsMgrWidget::reportSubPage(const Conference::TabID& subId)
{
    SyncMgr* sync = m_services.sync();
    if (!sync)
        return;
    CMemberMgr* members = m_services.members();
    const Conference::TabID mainId = getMainTabId();
    Conference::TabID currentMain;
    Conference::TabID currentSub;
    sync->getCurrentTab(currentMain, currentSub);
    const bool same = currentMain == mainId && currentSub == subId;
    if (members && (members->getMyActor() & kPresenterBit)) {
        // While the screen is being shared, the presenter's tab changes are not sent on.
        if (m_services.isSharing())
            return;
        // Skipping an unchanged page avoids sending and announcing the same position twice.
        if (same)
            return;
        sync->setCurrentTab(mainId, subId);
        emit s_demoSubPageChanged(mainId, subId);
    } else if (!same) {
        // For example, the shared sub-page is 7-2 and an attendee clicks home: the ids differ, so
        // following is switched off. Clicking the tab of 7-2 itself would leave it on.
        if (fullMeetUi* ui = getFullMeetUi())
            ui->setSyncWithDemo(false);
    }
}

void DocsMgrWidget::refreshPage()
{
    if (KBoardUiControl* boards = KBoardUiControl::instance())
        boards->refreshAllBoards();
}

void DocsMgrWidget::resetPage()
{
    updateAllTabStates();
}

// Needs both a tab here and the board module's agreement. The home sub-page has no tab, so it
// gives false.
bool DocsMgrWidget::isSubPageValid(const Conference::TabID& id) const
{
    if (!tabOfId(id))
        return false;
    KBoardUiControl* boards = KBoardUiControl::instance();
    return boards && boards->isBoardValid(id);
}

// Shows the sub-page without reporting it. An id with no tab yet leads to the home view and is
// remembered for ss_newWB.
void DocsMgrWidget::setCurrentSubPage(const Conference::TabID& id)
{
    if (BoardTabItem* tab = tabOfId(id)) {
        showTab(tab);
        return;
    }
    showHome();
    // Stored after showHome, which clears m_pendingTab. The home id is left out because no board
    // will arrive for it.
    if (id != getHomeSubPageId())
        m_pendingTab = id;
}

void DocsMgrWidget::setSubPageRemind(const Conference::TabID& id, bool remind)
{
    // Home has no tab to carry the icon; leaving early also avoids the lookup's log line.
    if (id == getHomeSubPageId())
        return;
    if (BoardTabItem* tab = tabOfId(id))
        tab->button->setIcon(remind ? QIcon(":/Res/demo_ind.png") : QIcon());
}

// Falls back to home when the checked button is the home button or no button is checked.
Conference::TabID DocsMgrWidget::getCurrentSubPageId()
{
    if (BoardTabItem* tab = tabOfButton(m_buttonGroup->checkedButton()))
        return tab->id;
    return getHomeSubPageId();
}

void DocsMgrWidget::resizeEvent(QResizeEvent* event)
{
    CTabPageBase::resizeEvent(event);
    // The boards are given the size of the container that holds them, not that of the whole page.
    if (KBoardUiControl* boards = KBoardUiControl::instance())
        boards->setPageSize(m_ui->wbPageContainer->size());
}

void DocsMgrWidget::showEvent(QShowEvent* event)
{
    CTabPageBase::showEvent(event);
    // Qt marks a widget visible before delivering its show event, so the visibility test already
    // holds here.
    if (shouldSuggestFullScreen())
        popFullScreenTip();
    // Opening the page marks its new boards as seen and clears the badge.
    setNewBoardCount(0);
}
