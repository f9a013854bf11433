// The modal "Address book" dialog the call and SMS pages pick invitees from: the
// personal book and the public book (with the registered users) as contact trees, a
// search box, and on OK the checked contacts of the current tab as invitees.
#pragma once

#include "meeting/core/modules/VAddressBook.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <ice/Control/ConferenceContact.h>

#include <optional>
#include <utility>
#include <vector>

class ContactTreeWidget;
class QFindEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

class linkManDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit linkManDlg(QWidget* parent);

    // 0 telephone numbers, 1 SMS numbers; set before the dialog is shown.
    void setMode(int mode);
    std::vector<Conference::Contact>& selectedContacts() { return m_selected; }

    static QString addressTypeName(int type);
    // The tree index a book name stands for (0 public tab, 1 personal tab); -1 when the
    // text names no book.
    static int addressTypeFromName(const QString& name);

    ContactTreeWidget* personTree() const { return m_person; }
    ContactTreeWidget* publicTree() const { return m_public; }
    QTabWidget* tabs() const { return m_tabs; }
    QFindEdit* findEdit() const { return m_find; }
    QPushButton* okButton() const { return m_ok; }
    bool isFilling() const { return m_filling; }
    // The line under the trees that says what the book's bounds left out; hidden when
    // nothing was.
    QLabel* cutNote() const { return m_cutNote; }
    static QString cutText(const VAddressBook::BookCut& cut);

  public slots:
    void onOK();
    void onCancel();
    void unSelect();
    void onClickContactSlot();
    void initFinishSlot();
    void systemDroppedSlot();
    void getAddressSlot(QVector<VAddressBook::ContactMap>& contactMaps,
                        QVector<VAddressBook::GrpMap>& grpMaps);
    void findFinishedSlot(QString str);
    void addressCutSlot(VAddressBook::BookCut cut);

  private:
    using Delivery = std::pair<QVector<VAddressBook::ContactMap>, QVector<VAddressBook::GrpMap>>;

    void applyDelivery(const Delivery& delivery);
    void fillContactTree(ContactTreeWidget* tree, int book,
                         const QVector<VAddressBook::ContactMap>& contactMaps,
                         const VAddressBook::GrpMap& grpMap);
    ContactTreeWidget* treeAt(int index) const;
    ContactTreeWidget* currentTree() const;
    void locateGroup(ContactTreeWidget* tree, const QString& name);
    void locateContact(ContactTreeWidget* tree, const QString& number, const QString& name);
    bool searchText(const QString& text);
    bool searchTree(ContactTreeWidget* tree, const QString& text);
    void showRow(ContactTreeWidget* tree, QTreeWidgetItem* row);
    bool selAddClicked();

    int m_mode = 0;
    int m_tabCount[2] = {0, 0};
    std::vector<Conference::Contact> m_selected;
    bool m_filling = false;
    // The newest delivery that came while a fill yielded, applied when the fill ends.
    std::optional<Delivery> m_pending;
    QTabWidget* m_tabs = nullptr;
    ContactTreeWidget* m_person = nullptr;
    ContactTreeWidget* m_public = nullptr;
    QFindEdit* m_find = nullptr;
    QLabel* m_cutNote = nullptr;
    QPushButton* m_unSelect = nullptr;
    QPushButton* m_contact = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
