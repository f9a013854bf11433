// One tab of the console's address book: groups with a check box at the top level,
// their contacts below (nickname, department, position, telephone) with an add button
// while the telephone conference has not begun and a call button once it has. Checking
// a group checks its contacts, and a group follows its contacts' marks. A button or a
// double click on a contact emits s_addClicked; the buttons are registered by number
// with SelButtonInfor.
#pragma once

#include "meeting/core/modules/ContactSetItem.h"

#include <QIcon>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace telcon {

// A group row; history groups sort by their meeting time (user data + 1).
class grpNameItem : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

class ContactTreeWidget : public QTreeWidget {
    Q_OBJECT
  public:
    enum Column { ColNickname, ColDepartment, ColPosition, ColTelephone, ColOperation };

    explicit ContactTreeWidget(QWidget* parent = nullptr);

    void setupColumns();
    void setColumnWidths(int width);
    grpNameItem* addGroupItem(int groupId, const QString& title);
    grpNameItem* findGroupItem(const QString& title) const;
    QTreeWidgetItem* addContactItem(QTreeWidgetItem* group, int type, int id,
                                    const VAddressBook::CONTACT_INFO& info);
    void collectCheckedContacts(QSet<ContactSetItem>& out) const;
    void uncheckAll();
    void clearContacts();

    static ContactSetItem contactOf(const QTreeWidgetItem* row);
    int storedWidth() const { return m_width; }

  signals:
    void s_addClicked(ContactSetItem contactItem, bool bFastBegin);

  public slots:
    void treeItemChanged(QTreeWidgetItem* item, int column);
    void addItemClicked();
    void callItemClicked();
    void itemDoubleClickedSlot(QTreeWidgetItem* item, int column);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateParent(QTreeWidgetItem* row);
    void buttonClicked(bool call);

    QIcon m_addIcon;
    QIcon m_callIcon;
    int m_width = 0;
};

} // namespace telcon
