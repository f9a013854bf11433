// The window's tab pages: creating them, finding them by tab or action, showing one,
// and the title bar's tab buttons.
#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/FileSharePageSource.h"
#include "meeting/core/modules/KBoardUiControl.h"
#include "meeting/mainwindow/ui/CMainTitleBar.h"
#include "meeting/mainwindow/ui/ConfInfoPage.h"
#include "meeting/mainwindow/ui/DocsMgrWidget.h"
#include "meeting/mainwindow/ui/FileShareTabPage.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/MeidaTabPage.h"
#include "meeting/mainwindow/ui/PlaceholderPages.h"
#include "meeting/mainwindow/ui/QATabPage.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/mainwindow/ui/ScreenShareUI.h"
#include "meeting/mainwindow/ui/VideosTabPage.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Property of a page's title action: false while showPage checks it, so the toggle it
// causes is not taken for a user's click.
const char kFromClick[] = "SIGNAL_FROM_CLICK";

bool sameTab(const Conference::TabID& a, const Conference::TabID& b)
{
    return a.ownerID == b.ownerID && a.index == b.index;
}

QString pageTitle(int kind)
{
    switch (kind) {
    case 2:
        return QObject::tr("Whiteboard");
    case 4:
        return QObject::tr("Documents");
    case 6:
        return QObject::tr("Screen Sharing");
    case 7:
        return QObject::tr("Media Sharing");
    case 10:
        return QObject::tr("Net disk");
    case 11:
        return QObject::tr("Answers");
    default:
        return QString();
    }
}

} // namespace

Conference::TabID meetingMainDlg::fixedTab(int kind) const
{
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (sync)
        return sync->getFixedTabId(kind);
    return Conference::TabID{-1, static_cast<Ice::Short>(kind)};
}

void meetingMainDlg::createPage(int kind)
{
    QToolButton* button = m_titleBar->createTabButton(kind);
    CTabPageBase* page = nullptr;
    switch (kind) {
    case 1: {
        ConfInfoPage::Services services = ConfInfoPage::Services::program();
        services.properties = [] {
            return mainEnv().meetingProperties ? mainEnv().meetingProperties()
                                               : Conference::StringStringMap();
        };
        services.loginState = [] { return mainEnv().loginState ? mainEnv().loginState() : 0; };
        // The window hands its login success on (ss_loginSuccess).
        services.login = [] { return nullptr; };
        page = new ConfInfoPage(this, services);
        break;
    }
    case 2:
        // The board pages show the boards of the controller, which must exist before them.
        KBoardUiControl::make();
        page = new DocsMgrWidget(this, DocsMgrWidget::WhiteboardPage);
        break;
    case 4: {
        KBoardUiControl::make();
        auto* docs = new DocsMgrWidget(this, DocsMgrWidget::DocumentPage);
        connect(docs, &DocsMgrWidget::s_showBoard, this, [this] { showPage(fixedTab(4)); });
        connect(docs, &DocsMgrWidget::s_setForceMode, this, &meetingMainDlg::ss_setForceMode);
        page = docs;
        break;
    }
    case 6:
        page = new ScreenShareUI(this);
        break;
    case 7:
        page = new MeidaTabPage(this);
        break;
    case 8:
        page = new VideosTabPage(this);
        break;
    case 10:
        if (FileSharePageSource::instance())
            page = new FileShareTabPage(this, button);
        else
            page = new PlaceholderTabPage(kind, pageTitle(kind), this);
        break;
    case 11:
        page = new QATabPage(this);
        break;
    default:
        page = new PlaceholderTabPage(kind, pageTitle(kind), this);
        break;
    }
    addPage(button, page);
}

void meetingMainDlg::addPage(QToolButton* button, CTabPageBase* page)
{
    QAction* action = button ? button->defaultAction() : nullptr;
    if (action)
        action->setCheckable(true);
    page->setTitleAction(action);
    m_pages->addWidget(page);
    if (action)
        m_pageActions->addAction(action);
    if (button)
        m_tabButtons->addButton(button);
    connect(page, &CTabPageBase::s_demoSubPageChanged, this, &meetingMainDlg::ss_demoSubPageChanged,
            Qt::UniqueConnection);
}

CTabPageBase* meetingMainDlg::currentPage() const
{
    return qobject_cast<CTabPageBase*>(m_pages->currentWidget());
}

CTabPageBase* meetingMainDlg::findPageByAction(QAction* action) const
{
    for (int i = 0; i < m_pages->count(); ++i) {
        auto* page = qobject_cast<CTabPageBase*>(m_pages->widget(i));
        if (page && page->titleAction() == action)
            return page;
    }
    zlog::Main.error("not find tab by action");
    return nullptr;
}

CTabPageBase* meetingMainDlg::findPageByTabId(const Conference::TabID& mainId) const
{
    for (int i = 0; i < m_pages->count(); ++i) {
        auto* page = qobject_cast<CTabPageBase*>(m_pages->widget(i));
        if (page && sameTab(page->getMainTabId(), mainId))
            return page;
    }
    zlog::Main.error("not find tab: %d-%d", mainId.ownerID, mainId.index);
    return nullptr;
}

QToolButton* meetingMainDlg::findTabButton(const Conference::TabID& mainId) const
{
    CTabPageBase* page = findPageByTabId(mainId);
    if (!page)
        return nullptr;
    const auto& map = m_titleBar->actionButtons();
    const auto it = map.find(page->titleAction());
    return it == map.end() ? nullptr : it->second;
}

bool meetingMainDlg::isSyncableTab(const Conference::TabID& tabId) const
{
    for (int kind : {1, 10, 11})
        if (sameTab(tabId, fixedTab(kind)))
            return false;
    return true;
}

void meetingMainDlg::setTabVisible(int buttonIndex, bool visible)
{
    QToolButton* button = m_titleBar->tabButton(buttonIndex);
    if (!button)
        return;
    button->setVisible(visible);
    for (int i = 0; i < m_pages->count(); ++i) {
        auto* page = qobject_cast<CTabPageBase*>(m_pages->widget(i));
        if (page && page->titleAction() == button->defaultAction())
            page->setTabHidden(!visible);
    }
}

void meetingMainDlg::setLastTabs(const Conference::TabID& mainId, const Conference::TabID& subId)
{
    m_lastMainTab = mainId;
    m_lastSubTab = subId;
}

void meetingMainDlg::showPage(const Conference::TabID& mainId)
{
    presentPage(mainId, nullptr);
}

void meetingMainDlg::showPage(const Conference::TabID& mainId, const Conference::TabID& subId)
{
    presentPage(mainId, &subId);
}

void meetingMainDlg::presentPage(const Conference::TabID& mainId, const Conference::TabID* subId)
{
    CTabPageBase* page = findPageByTabId(mainId);
    if (!page)
        return;
    if (QFullScreen::instance()->fullScreenWidget())
        QFullScreen::instance()->exitFullScreen();
    m_pages->setCurrentWidget(page);
    if (subId)
        page->setCurrentSubPage(*subId);
    page->setFullScreen(m_fullScreen);
    QAction* action = page->titleAction();
    if (action && !action->isChecked()) {
        action->setProperty(kFromClick, false);
        action->setChecked(true);
    }
    const Conference::TabID previous = m_lastMainTab;
    if (subId)
        setLastTabs(mainId, *subId);
    else
        m_lastMainTab = mainId;
    // With a sub-page only a change of the main page is announced.
    if (!subId || !sameTab(previous, mainId)) {
        emit s_tabVisibleChanged(previous, mainId);
        m_rightBar->updateItemVisible();
    }
}

void meetingMainDlg::clickBackToLastTab()
{
    QToolButton* button = findTabButton(m_lastMainTab);
    if (!button)
        button = m_titleBar->tabButton(9);
    if (button)
        button->click();
}

void meetingMainDlg::onTitleActionClicked(bool checked)
{
    if (!checked)
        return;
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QVariant fromClick = action->property(kFromClick);
    if (fromClick.isValid() && !fromClick.toBool()) {
        action->setProperty(kFromClick, true);
        return;
    }
    CTabPageBase* page = findPageByAction(action);
    if (!page || page == currentPage())
        return;
    const Conference::TabID mainId = page->getMainTabId();
    const Conference::TabID subId = page->hasSubPages() ? page->getCurrentSubPageId() : SyncMgr::noTabId();
    if (mainEnv().isPresenter && mainEnv().isPresenter()) {
        const bool sharing = mainEnv().isSharingScreen && mainEnv().isSharingScreen();
        if (sharing && sameTab(mainId, fixedTab(8))) {
            clickBackToLastTab();
            PopupInfoControl::instance()->showTip(this, nullptr,
                                                  tr("Screen sharing, you can not enter the video wall."), 3);
            return;
        }
        if (sharing && sameTab(mainId, fixedTab(4))) {
            const int answer = ZTMsgBox::information(this, tr("Tips"),
                                                     tr("Screen sharing for document presentation, the "
                                                        "effect is very poor. Are you sure to continue?"),
                                                     ZTMsgBox::Ok | ZTMsgBox::Cancel);
            if (answer != ZTMsgBox::Ok) {
                clickBackToLastTab();
                return;
            }
        }
        SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
        if (isSyncableTab(mainId) && !sharing && sync) {
            sync->setCurrentTab(mainId, subId);
            setLastTabs(mainId, subId);
        }
    } else {
        setSyncWithDemo(false);
    }
    showPage(mainId);
}

void meetingMainDlg::ss_showBoard()
{
    showPage(fixedTab(4));
}

void meetingMainDlg::ss_demoSubPageChanged(Conference::TabID mainId, Conference::TabID subId)
{
    setLastTabs(mainId, subId);
}

void meetingMainDlg::ss_rightChanged()
{
    ActionMgr::instance().updateAllActions();
}
