/*
 * Puts the two shared mode actions into the button's menu and keeps the button's caption in step
 * with them. A choice in the menu takes the triggered path, which sets the mode in the sync
 * manager and refreshes the actions. The caption takes the toggled path, so it also follows a
 * check mark set by code. The help pop-up asks over a third path whether the button can serve as
 * its anchor.
 */
#include "meeting/mainwindow/ui/SyncModebtn.h"

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {
// These ids fetch the actions and are also expected in each action's data(), where the slots read
// them back.
constexpr int kActionFollow = 52; // everyone follows the presenter's page
constexpr int kActionFree = 53;
constexpr int kHelpSetSync = 7;

QAction* modeAction(int id)
{
    ActionSource* actions = ActionSource::current();
    return actions ? actions->getAction(id) : nullptr;
}
} // namespace

SyncModebtn::SyncModebtn(QToolButton* button) : QWidget(nullptr), m_button(button)
{
    // The menu belongs to this object, since setMenu does not pass ownership to the button. The
    // button's drop-down therefore lasts no longer than this driver.
    auto* menu = new QMenu(this);
    QAction* follow = modeAction(kActionFollow);
    QAction* free = modeAction(kActionFree);
    if (follow)
        menu->addAction(follow);
    if (free)
        menu->addAction(free);
    if (m_button) {
        m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_button->setPopupMode(QToolButton::InstantPopup);
        m_button->setMenu(menu);
    }
    if (follow) {
        // Done before the signals are connected, so atSyncModeChange does not run for it and the
        // caption is set by hand below.
        follow->setChecked(true);
        if (m_button) {
            m_button->setEnabled(true);
            m_button->setText(follow->text());
            m_button->setToolTip(follow->toolTip());
        }
    }
    for (QAction* action : {follow, free}) {
        if (!action)
            continue;
        // triggered comes from a user's choice but not from setChecked, so a mark moved by code
        // does not send the mode to the sync manager again. toggled comes in both cases.
        connect(action, &QAction::triggered, this, &SyncModebtn::onChangeSync);
        connect(action, &QAction::toggled, this, &SyncModebtn::atSyncModeChange, Qt::UniqueConnection);
    }
    // Where the button and its entries are, for support sessions and scripts.
    if (m_button)
        new PlaceLogger(m_button, "Sync mode", [this] {
            return QList<QPair<QString, QWidget*>>{{"button", m_button}};
        });
    PlaceLogger::forMenu(menu, "Sync menu");
    PopupInfoControl* help = PopupInfoControl::instance();
    help->init();
    connect(help, &PopupInfoMgr::s_updatePopInfo, this, &SyncModebtn::slot_updatePopInfo);
}

SyncModebtn::~SyncModebtn()
{
    // A pop-up among the children closes as the base class deletes them and asks its
    // owners again: this driver's part is gone by then.
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        disconnect(pop, nullptr, this, nullptr);
}

void SyncModebtn::onChangeSync()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    // Data 52 selects the synchronous mode; any other value, such as 53, selects the free one.
    const Conference::SYNCMODE mode =
        action->data().toInt() == kActionFollow ? Conference::SYNC_MODE_SYNC : Conference::SYNC_MODE_FREE;
    if (auto* sync = qobject_cast<SyncMgr*>(getModel(MODULE_SYNC)))
        sync->setCurrentSyncMode(mode);
    // Refreshed after the mode is set, so that the actions are updated against the new mode.
    if (ActionSource* actions = ActionSource::current())
        actions->updateAllActions();
}

void SyncModebtn::atSyncModeChange(bool b)
{
    // The action that loses its mark reports false and is ignored; the caption comes from the one
    // that gains it.
    if (!b || !m_button)
        return;
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int id = action->data().toInt();
    if (id == kActionFollow || id == kActionFree) {
        m_button->setText(action->text());
        m_button->setToolTip(action->toolTip());
    }
}

// The answer is written into infoD itself. For another type, or with the button missing or
// disabled, it is left as it came.
void SyncModebtn::slot_updatePopInfo(PopupInfoDat& infoD)
{
    if (infoD.type != kHelpSetSync || !m_button || !m_button->isEnabled())
        return;
    infoD.setShow(true);
    infoD.popFor = this;
    infoD.setAnchor(m_button, true, QRect(-1, -1, -1, -1));
}
