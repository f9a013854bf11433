// The badge registry: chat, questions and the main window set the counts of the badges
// shown on tabs and side-bar items by badge id.
#pragma once

#include <QPointer>
#include <map>

class RemindItemInfo;

class RemindItemMgr {
  public:
    static RemindItemMgr& instance();

    // A badge registered under the same id before is replaced.
    void addItem(RemindItemInfo* item);
    // Removes the badge of the id and deletes it later.
    void removeItem(int badgeId);
    // An unknown id is ignored.
    void setRemindCount(int badgeId, int count);
    RemindItemInfo* find(int badgeId) const;
    // A badge being destroyed leaves the registry (only if it is the one registered).
    void forgetItem(RemindItemInfo* item);

  private:
    std::map<int, QPointer<RemindItemInfo>> m_items;
};
