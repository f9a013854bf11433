/*
 * Maps badge ids to guarded pointers, so an entry whose badge was destroyed reads as null instead
 * of dangling. The map does not own the badges; only removeItem() deletes one.
 */
#include "meeting/widgets/RemindItemMgr.h"

#include "meeting/widgets/RemindItemInfo.h"

RemindItemMgr& RemindItemMgr::instance()
{
    static RemindItemMgr mgr;
    return mgr;
}

void RemindItemMgr::addItem(RemindItemInfo* item)
{
    if (item)
        m_items[item->badgeId()] = item;
}

void RemindItemMgr::removeItem(int badgeId)
{
    auto it = m_items.find(badgeId);
    if (it == m_items.end())
        return;
    QPointer<RemindItemInfo> item = it->second;
    // Erased at once, so find() no longer returns the badge while its deletion waits for the event
    // loop.
    m_items.erase(it);
    if (item)
        item->deleteLater();
}

void RemindItemMgr::setRemindCount(int badgeId, int count)
{
    if (RemindItemInfo* item = find(badgeId))
        item->setCount(count);
}

RemindItemInfo* RemindItemMgr::find(int badgeId) const
{
    auto it = m_items.find(badgeId);
    return it == m_items.end() ? nullptr : it->second.data();
}

void RemindItemMgr::forgetItem(RemindItemInfo* item)
{
    // Only the entry of this very badge: a badge that replaced it under the same id
    // stays registered.
    auto it = m_items.find(item->badgeId());
    if (it != m_items.end() && (it->second == item || it->second.isNull()))
        m_items.erase(it);
}
