/*
 * Pops up a short menu of actions for one member beside the cursor, with at most one such menu
 * current at a time. showMenu() closes the previous menu, collects usable actions and records the
 * new menu in a shared pointer, which the lookup and closing functions use. Closing clears that
 * pointer, announces the member through s_closing and deletes the menu.
 */
#include "meeting/members/ui/popMenuCtrl.h"

#include "meeting/core/modules/ActionSource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>

namespace {
popMenuCtrl* g_currentMenu = nullptr;
bool g_enabled = true;
constexpr int kMaxEntries = 3;
} // namespace

popMenuCtrl::popMenuCtrl(QWidget* parent) : QMenu(parent), m_owner(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_more = new QAction(tr("More..."), this);
    connect(m_more, &QAction::triggered, this, &popMenuCtrl::slot_showMore);
}

popMenuCtrl::~popMenuCtrl()
{
    // Deletion follows the closing with a delay, so a newer menu may already be current and must
    // keep its place.
    if (g_currentMenu == this)
        g_currentMenu = nullptr;
}

popMenuCtrl* popMenuCtrl::showMenu(short termId, const QList<QAction*>& actions, QWidget* owner,
                                   bool allowMore, int kind)
{
    closeCurrent();
    // The previous menu is closed even if no new one may open. An owner whose window is not the
    // active one gets none.
    if (!g_enabled || (owner && owner->window() != QApplication::activeWindow()))
        return nullptr;
    auto* menu = new popMenuCtrl(owner);
    g_currentMenu = menu;
    menu->m_termId = termId;
    menu->m_allowMore = allowMore;
    menu->m_actions = actions;

    const auto addIfUsable = [menu](QAction* action) {
        // The limit covers fixed and passed actions together: if kind 1 finds 5, 6 and 3 usable, 4
        // and all passed actions are left out.
        if (action && action->isEnabled() && !action->isSeparator() && menu->actions().size() < kMaxEntries)
            menu->addAction(action);
    };
    if (ActionSource* source = ActionSource::current()) {
        QList<int> fixed;
        if (kind == 0)
            fixed = {19};
        else if (kind == 1)
            fixed = {5, 6, 3, 4};
        for (int id : fixed)
            addIfUsable(source->getMemberAction(id, static_cast<uint16_t>(termId)));
    }
    for (QAction* action : actions)
        addIfUsable(action);
    // Decided by the number of actions passed, not by how many were added, and outside the limit,
    // so a menu can have four entries.
    if (actions.size() >= kMaxEntries && allowMore)
        menu->addAction(menu->m_more);
    if (menu->actions().isEmpty()) {
        menu->close();
        g_currentMenu = nullptr;
        return nullptr;
    }
    menu->m_pos = QCursor::pos() + QPoint(10, 1);
    menu->popup(menu->m_pos);
    return menu;
}

popMenuCtrl* popMenuCtrl::menuFor(short termId)
{
    return g_currentMenu && g_currentMenu->m_termId == termId ? g_currentMenu : nullptr;
}

popMenuCtrl* popMenuCtrl::current()
{
    return g_currentMenu;
}

void popMenuCtrl::closeMenuFor(short termId)
{
    if (popMenuCtrl* menu = menuFor(termId))
        menu->close();
}

void popMenuCtrl::closeCurrent()
{
    if (popMenuCtrl* menu = g_currentMenu) {
        // Cleared before closing, so that receivers of s_closing no longer find this menu through
        // current().
        g_currentMenu = nullptr;
        menu->close();
    }
}

void popMenuCtrl::disableAutoMenu()
{
    g_enabled = false;
}

void popMenuCtrl::enableAutoMenu()
{
    g_enabled = true;
}

void popMenuCtrl::slot_showMore()
{
    // Copied before close(), which starts the menu's deletion; the signal follows it so that the
    // full menu opens after this one has closed.
    const short termId = m_termId;
    const QPoint pos = m_pos;
    close();
    emit s_showRKeyMenu(termId, pos);
}

void popMenuCtrl::closeEvent(QCloseEvent* e)
{
    if (g_currentMenu == this)
        g_currentMenu = nullptr;
    emit s_closing(m_termId);
    QMenu::closeEvent(e);
}
