/*
 * Base for tab pages whose single panel can move to a second display. A subclass sets m_layout and
 * m_label and then calls setPanel(). Showing the tab registers the page with DualDisplayMgr, whose
 * start and stop signals move the panel out and back, while the label marks the empty place.
 */
#include "meeting/mainwindow/ui/PanelTabPage.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/DualDisplayMgr.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

SyncMgr* PanelTabPage::syncModule()
{
    return mainEnv().sync ? mainEnv().sync() : nullptr;
}

PanelTabPage::PanelTabPage(int kind, int dualItem, int titleActionId, QWidget* parent)
    : CTabPageBase(parent), m_kind(kind), m_dualItem(dualItem), m_titleActionId(titleActionId)
{
    hide();
}

PanelTabPage::~PanelTabPage()
{
    // The manager may already be gone, or never have existed.
    if (DualDisplayMgr* dual = DualDisplayMgr::instance())
        dual->unregisterItem(m_dualItem);
}

void PanelTabPage::setPanel(QWidget* panel)
{
    m_panel = panel;
    m_layout->setContentsMargins(0, 9, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(panel);
    m_label->hide();
}

Conference::TabID PanelTabPage::getMainTabId()
{
    if (SyncMgr* s = syncModule())
        return s->getFixedTabId(m_kind);
    // Without the sync module the page still gets an id by its kind: kind 7 gives {-1, 7}.
    return Conference::TabID{-1, static_cast<Ice::Short>(m_kind)};
}

void PanelTabPage::setTabHidden(bool hidden)
{
    CTabPageBase::setTabHidden(hidden);
    DualDisplayMgr* dual = DualDisplayMgr::instance();
    if (!dual)
        return;
    if (hidden) {
        dual->unregisterItem(m_dualItem);
        return;
    }
    QAction* action = ActionMgr::instance().getAction(m_titleActionId);
    dual->registerItem(m_dualItem, action ? action->text() : QString());
    // Unique connections keep repeated showing of the tab from running the slots twice.
    connect(dual, &DualDisplayMgr::s_duralDisplayStart, this, &PanelTabPage::ss_duralDisplayStart,
            Qt::UniqueConnection);
    connect(dual, &DualDisplayMgr::s_duralDisplayStop, this, &PanelTabPage::ss_duralDisplayStop,
            Qt::UniqueConnection);
}

void PanelTabPage::ss_duralDisplayStart(int DualDisplayItem, QWidget* pDisplayDlg)
{
    // The signal goes to each connected page, so a page reacts only to its own item number.
    if (DualDisplayItem != m_dualItem || !pDisplayDlg || !m_panel)
        return;
    if (QLayout* layout = pDisplayDlg->layout())
        layout->addWidget(m_panel);
    else
        m_panel->setParent(pDisplayDlg);
    m_label->show();
}

void PanelTabPage::ss_duralDisplayStop(int DualDisplayItem)
{
    if (DualDisplayItem != m_dualItem || !m_panel)
        return;
    m_label->hide();
    m_layout->addWidget(m_panel);
    // Changing a widget's parent can leave it hidden, hence the explicit show.
    m_panel->show();
}
