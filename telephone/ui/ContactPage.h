// The console's address book ("Contact management"): after every login it fetches the
// address book and the meeting history and shows personal contacts, public contacts
// with the users, and past meetings, each in a contact tree. The host searches, checks
// and adds contacts to the invite list. The page also answers which address-book entry
// a number belongs to (first met wins), and feeds ContactUserInf, the users the invite
// page completes numbers from. Search labels are added once each, and a delivery that
// arrives while a long fill lets events run is applied after that fill.
#pragma once

#include "meeting/core/modules/ContactSetItem.h"
#include "meeting/core/modules/VAddressBook.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QVector>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>

class QFindEdit;
class QLabel;
class QTabWidget;
class QTreeWidgetItem;

namespace telcon {

class ContactTreeWidget;

// The users of the address book, for the invite page's number completion; one entry
// per display phone, kept for the run.
class ContactUserInf : public QObject {
    Q_OBJECT
  public:
    struct UserEntry {
        QString name;
        QString displayPhone;
        QString label;
    };

    static ContactUserInf* instance();

    void addUser(const UserEntry& entry);
    QStringList labels() const;
    bool findByLabel(QString& name, QString& phone, const QString& label) const;

  signals:
    void s_refreshInfo();

  private:
    ContactUserInf() = default;
    QVector<UserEntry> m_users;
    QSet<QString> m_phones;
};

// "Add to meeting   ": the add icon drawn after the text.
class JoinMeetingBtn : public QPushButton {
    Q_OBJECT
  public:
    JoinMeetingBtn(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_pixmap;
};

class ContactPage : public QWidget {
    Q_OBJECT
  public:
    // book: the address book to fetch from; the process-wide one when null.
    explicit ContactPage(QWidget* parent = nullptr, VAddressBook* book = nullptr);

    // The address-book page of the window that holds widget; null when none.
    static ContactPage* findIn(const QWidget* widget);

    std::optional<ContactSetItem> findContactByPhone(const QString& phone) const;
    static QString typeName(int type);
    static int typeFromName(const QString& name);
    ContactTreeWidget* treeForType(int type) const;

    QTabWidget* tabs() const { return m_tabs; }
    QFindEdit* findEdit() const { return m_find; }
    QPushButton* addButton() const { return m_selAdd; }
    QPushButton* uncheckButton() const { return m_uncheck; }
    QPushButton* maintainButton() const { return m_maintain; }
    int contactCount(int slot) const { return m_counts[slot]; }

  signals:
    void s_addContacts(QSet<ContactSetItem>& addContacts);
    void s_addContact(ContactSetItem contactItem, bool bFastBegin);
    void s_fillContactCompleted();
    void s_getDataOk();

  public slots:
    void initFinishSlot();
    void systemDroppedSlot();
    void getAddressSlot(QVector<VAddressBook::ContactMap>& contactMaps,
                        QVector<VAddressBook::GrpMap>& grpMaps);
    void getHistorySlot(QList<VAddressBook::MEET_HISTORY>& mhList);
    void findFinishedSlot(QString str);
    void selAddClicked();
    void unCheckClicked();
    void onClickContactSlot();

  private:
    void buildForm();
    void fillAddress(QVector<VAddressBook::ContactMap> contactMaps,
                     const QVector<VAddressBook::GrpMap>& grpMaps);
    void fillHistory(const QList<VAddressBook::MEET_HISTORY>& mhList);
    // Runs the fill now, or after the fill that is letting events run.
    void runFill(std::function<void()> fill);
    void fillTree(ContactTreeWidget* tree, int type, const QVector<VAddressBook::ContactMap>& contactMaps,
                  const VAddressBook::GrpMap& groups);
    void countRow(int& pumpCount);
    void addSearchLabel(const QString& label);
    ContactTreeWidget* currentTree() const;
    bool searchTree(ContactTreeWidget* tree, const QString& text);
    void showRow(ContactTreeWidget* tree, QTreeWidgetItem* row);
    void showContactRow(int type, const QString& name, const QString& phone);
    void showGroupRow(int type, const QString& name);
    static QString suffixOf(const VAddressBook::CONTACT_INFO& info);

    VAddressBook* m_book = nullptr;
    QLabel* m_findIcon = nullptr;
    QFindEdit* m_find = nullptr;
    QTabWidget* m_tabs = nullptr;
    ContactTreeWidget* m_person = nullptr;
    ContactTreeWidget* m_public = nullptr;
    ContactTreeWidget* m_history = nullptr;
    QPushButton* m_maintain = nullptr;
    JoinMeetingBtn* m_selAdd = nullptr;
    QPushButton* m_uncheck = nullptr;

    QHash<QString, ContactSetItem> m_phoneIndex;
    int m_counts[2] = {0, 0};
    QVector<VAddressBook::ContactMap> m_storedMaps;
    QSet<QString> m_labels;
    bool m_filling = false;
    std::deque<std::function<void()>> m_pendingFills;
};

} // namespace telcon
