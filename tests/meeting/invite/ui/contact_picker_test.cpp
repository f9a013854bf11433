// The contact tree's check rules and the picker over the portal stub's address book:
// rows and titles per mode, search words, the OK rules and deliveries during a fill.
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/invite/ui/ContactTreeWidget.h"
#include "meeting/invite/ui/linkManDlg.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QClickedLabel.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/ZTMsgBox.h"

#include "InviteUiFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using Book = VAddressBook;

// Fills just the name and the two numbers, which decide whether a mode lists the contact; an empty
// string stands for a number the contact does not have.
Book::CONTACT_INFO contact(const QString& name, const QString& phone, const QString& mobile)
{
    Book::CONTACT_INFO c;
    c.name = name;
    c.phone = phone;
    c.mobile = mobile;
    return c;
}

// Each reference is an address type and a contact id: {2, 7} means entry 7 of the registered slot,
// so a public group can list a registered user.
Book::GRP_INFO group(const QString& name, QList<Book::MEM_REF> mems)
{
    Book::GRP_INFO g;
    g.grpName = name;
    g.mems = std::move(mems);
    return g;
}

// The portal stub's address book (tests/peers/portal_stub/address_book.json).
struct StubBook {
    // Both vectors hold one slot per address type and are indexed by the ADDR_ constants. The
    // braces still pick the size constructor, because an int cannot become a map element.
    QVector<Book::ContactMap> contacts{Book::kAddressTypeSlots};
    QVector<Book::GrpMap> groups{Book::kAddressTypeSlots};
    StubBook()
    {
        // The numbers are spread so that each mode drops someone: Bert has a fixed line and no
        // mobile and is missing in SMS mode, Chen has a mobile and no phone and is missing in
        // telephone mode. Alice and Dora have both.
        contacts[Book::ADDR_PUBLIC][1] = contact("Alice Public", "008613800000001", "008613800000001");
        contacts[Book::ADDR_PUBLIC][2] = contact("Bert Public", "0086755123456", "");
        contacts[Book::ADDR_PERSONAL][3] = contact("Chen 陈", "", "008613900000003");
        contacts[Book::ADDR_REGISTERED][7] = contact("Dora Registered", "008613700000007", "008613700000007");
        groups[Book::ADDR_PUBLIC][10] = group("Sales", {{0, 1}, {0, 2}});
        groups[Book::ADDR_PUBLIC][11] = group("Everybody", {{0, 1}, {2, 7}});
        groups[Book::ADDR_PERSONAL][20] = group("Friends", {{1, 3}});
    }
};

// "group: child, child" per top-level row.
QStringList rows(QTreeWidget* tree)
{
    // A group without children still gives an entry, "Friends: " with its trailing space, so a
    // comparison also shows groups that a mode has emptied.
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = tree->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < g->childCount(); ++c)
            children << g->child(c)->text(0);
        out << g->text(0) + ": " + children.join(", ");
    }
    return out;
}

// A contact has one row in each group that lists it, so a row is found by group title and name
// together. The result is nullptr when nothing matches, so callers pass names that the delivered
// book contains.
QTreeWidgetItem* rowNamed(QTreeWidget* tree, const QString& groupName, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = tree->topLevelItem(i);
        if (g->text(0) != groupName)
            continue;
        for (int c = 0; c < g->childCount(); ++c)
            if (g->child(c)->text(0) == name)
                return g->child(c);
    }
    return nullptr;
}

// Drives the tree without the picker: a group of three public contacts with ids 1 to 3, named C0
// to C2. The tree is a member and so is destroyed before the base destructor deletes the top-level
// windows that are left; the group item belongs to the tree.
class ContactTree : public InviteUiTest {
  protected:
    ContactTree()
    {
        tree.setMode(0);
        group = tree.addGroupItem(1, "Team");
        for (int i = 0; i < 3; ++i)
            tree.addContactItem(group, Book::ADDR_PUBLIC, i + 1,
                                contact(QString("C%1").arg(i), QString("00861380000000%1").arg(i), ""), 0);
    }
    // Calls the slot directly, so the check changes come from the tree's own rules and not from
    // Qt's handling of a mouse click.
    void click(QTreeWidgetItem* item) { tree.itemClickedSlot(item, 0); }

    ContactTreeWidget tree;
    QTreeWidgetItem* group;
};

// Checks travel both ways: a click on a contact toggles it and recomputes the group from its
// children, two of three giving partial, while a click on the group sets its children, to checked
// from partial and to unchecked from checked.
TEST_F(ContactTree, GroupAndContactsKeepTheirChecksConsistent)
{
    click(group->child(0));
    click(group->child(1));
    EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked);
    click(group->child(2));
    EXPECT_EQ(group->checkState(0), Qt::Checked) << "the last contact checks the group";
    click(group->child(1));
    EXPECT_EQ(group->checkState(0), Qt::PartiallyChecked) << "one unchecked contact makes it partial";
    click(group);
    EXPECT_EQ(group->checkState(0), Qt::Checked) << "a click on a partial group checks all";
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(group->child(c)->checkState(0), Qt::Checked);
    click(group);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(group->child(c)->checkState(0), Qt::Unchecked);

    // A group without contacts can carry a check of its own, but it adds nothing to the picked
    // set.
    QTreeWidgetItem* empty = tree.addGroupItem(2, "Empty");
    click(empty);
    EXPECT_EQ(empty->checkState(0), Qt::Checked);
    QSet<ContactSetItem> picked;
    tree.checkedContacts(picked);
    EXPECT_TRUE(picked.isEmpty());
}

// Sameness is decided by the number, across ids and address types: public contact 1 and personal
// contact 9 share 008613800000000 and must fall together in the set.
TEST_F(ContactTree, OneContactInTwoGroupsIsOneElement)
{
    QTreeWidgetItem* other = tree.addGroupItem(2, "Other");
    tree.addContactItem(other, Book::ADDR_PUBLIC, 1, contact("C0", "008613800000000", ""), 0);
    // A different record with the same number is the same person too.
    tree.addContactItem(other, Book::ADDR_PERSONAL, 9, contact("Else", "008613800000000", ""), 0);
    click(group->child(0));
    EXPECT_EQ(other->child(0)->checkState(0), Qt::Unchecked) << "rows are independent";
    // This checks both rows of the second group, so three rows are checked in all and collapse
    // into one element.
    click(other);
    QSet<ContactSetItem> picked;
    tree.checkedContacts(picked);
    EXPECT_EQ(picked.size(), 1);

    tree.unClickedItem();
    picked.clear();
    tree.checkedContacts(picked);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(group->child(0)->checkState(0), Qt::Unchecked);
}

// Telephone mode takes the phone and does not fall back to the mobile when the phone is bad. SMS
// mode takes the mobile first, then the phone if that is a mobile number.
TEST_F(ContactTree, NumberColumnPerMode)
{
    struct Case {
        const char* name;
        const char* phone;
        const char* mobile;
        int mode;
        const char* shown; // canonical number whose display form shows; "" for none
    };
    const Case cases[] = {
        {"telephone mode shows the phone", "0086755123456", "008613900000003", 0, "0086755123456"},
        {"telephone mode, bad phone", "12", "008613900000003", 0, ""},
        {"SMS mode prefers the mobile", "008613800000001", "008613900000003", 1, "008613900000003"},
        {"SMS mode, mobile phone only", "008613800000001", "", 1, "008613800000001"},
        {"SMS mode, fixed line only", "0086755123456", "", 1, ""},
    };
    for (const Case& c : cases) {
        // The table holds canonical numbers and the display form is computed, so the cases do not
        // depend on how numbers are formatted.
        const QString expected = *c.shown ? normalizedPhoneNumber(c.shown) : QString();
        EXPECT_EQ(ContactTreeWidget::displayNumber(contact("x", c.phone, c.mobile), c.mode), expected)
            << c.name;
    }
    // A bad but non-empty phone keeps its row, unlike Chen's empty one, which the picker leaves
    // out in telephone mode.
    QTreeWidgetItem* bad = tree.addContactItem(group, Book::ADDR_PUBLIC, 9, contact("Bad", "12", ""), 0);
    EXPECT_EQ(bad->text(0), "Bad") << "listed with an empty number";
    EXPECT_EQ(bad->text(1), "");
}

class ContactPicker : public InviteUiTest {
  protected:
    // The order matters: a delivery is a plain signal that the book does not keep, so the dialog
    // must exist to receive it, and the mode must be set by then because it decides which contacts
    // are listed.
    std::unique_ptr<linkManDlg> open(int mode)
    {
        auto dlg = std::make_unique<linkManDlg>(nullptr);
        dlg->setMode(mode);
        book.deliver(stub.contacts, stub.groups);
        return dlg;
    }
    StubBook stub;
};

// The public tree puts "All" first, with registered users ahead of public contacts; the personal
// tree puts it last. Tab titles count contacts, not rows: Alice has three rows in the public tree
// and counts once, which gives 3.
TEST_F(ContactPicker, ListsTheBookPerMode)
{
    auto phone = open(0);
    EXPECT_EQ(book.requests, 1);
    EXPECT_EQ(rows(phone->publicTree()),
              QStringList({"All: Dora Registered, Alice Public, Bert Public",
                           "Sales: Alice Public, Bert Public", "Everybody: Alice Public, Dora Registered"}));
    EXPECT_EQ(rows(phone->personTree()), QStringList({"Friends: ", "All: "}));
    EXPECT_EQ(phone->tabs()->tabText(1), "Public address book[3]");
    EXPECT_EQ(phone->tabs()->tabText(0), "Personal address book[0]");
    EXPECT_EQ(phone->tabs()->currentIndex(), 0);
    EXPECT_EQ(phone->publicTree()->headerItem()->text(1), "answer the call");

    // Without Bert the public count falls from 3 to 2, and Chen now appears in both personal
    // groups.
    auto sms = open(1);
    EXPECT_EQ(rows(sms->publicTree()),
              QStringList({"All: Dora Registered, Alice Public", "Sales: Alice Public",
                           "Everybody: Alice Public, Dora Registered"}));
    EXPECT_EQ(rows(sms->personTree()), QStringList({"Friends: Chen 陈", "All: Chen 陈"}));
    EXPECT_EQ(sms->tabs()->tabText(1), "Public address book[2]");
    EXPECT_EQ(sms->tabs()->tabText(0), "Personal address book[1]");
    EXPECT_EQ(sms->publicTree()->headerItem()->text(1), "SMS number");
}

TEST_F(ContactPicker, SearchWordsAndFreeTextCheckWhatTheyFind)
{
    auto dlg = open(0);
    const QString dora = normalizedPhoneNumber("008613700000007");
    const QString alice = normalizedPhoneNumber("008613800000001");
    const QString bert = normalizedPhoneNumber("0086755123456");
    // A contact's word is its name, display number and book; a group's word is its title and book.
    // Chen has no word because this mode does not list the contact.
    EXPECT_EQ(dlg->findEdit()->wordList(),
              QStringList({QString("Dora Registered(%1)-Registered users").arg(dora),
                           "Sales-Public address book", "Everybody-Public address book",
                           QString("Alice Public(%1)-Public address book").arg(alice),
                           QString("Bert Public(%1)-Public address book").arg(bert),
                           "Friends-Personal address book"}));

    // A contact's word checks the row under "All", leaves the contact's rows in other groups alone
    // and turns to the tab that holds it.
    dlg->findFinishedSlot(QString("Bert Public(%1)-Public address book").arg(bert));
    EXPECT_EQ(rowNamed(dlg->publicTree(), "All", "Bert Public")->checkState(0), Qt::Checked);
    EXPECT_EQ(rowNamed(dlg->publicTree(), "Sales", "Bert Public")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(dlg->tabs()->currentIndex(), 1);

    dlg->findFinishedSlot("Friends-Personal address book");
    EXPECT_EQ(dlg->personTree()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(dlg->tabs()->currentIndex(), 0);

    // The title exists but the part after the dash names no book, so nothing may be checked.
    dlg->findFinishedSlot("Everybody-Nowhere");
    EXPECT_EQ(dlg->publicTree()->topLevelItem(2)->checkState(0), Qt::Unchecked);

    // Free text: substring of a group title first, then of a name or number.
    dlg->findFinishedSlot("Dora");
    // No group title contains "Dora", so the search went on to the contacts.
    EXPECT_EQ(rowNamed(dlg->publicTree(), "All", "Dora Registered")->checkState(0), Qt::Checked);
    dlg->findFinishedSlot("verybo");
    EXPECT_EQ(dlg->publicTree()->topLevelItem(2)->checkState(0), Qt::Checked);
}

TEST_F(ContactPicker, OkTakesTheCheckedContactsOfTheCurrentTabOnce)
{
    auto dlg = open(0);
    dlg->tabs()->setCurrentIndex(1);
    // Alice under "All" and under "Sales" is one invitee.
    dlg->publicTree()->itemClickedSlot(rowNamed(dlg->publicTree(), "All", "Alice Public"), 0);
    // Checking "Sales" adds its two rows to Alice's row under "All": three checked rows for two
    // people.
    dlg->publicTree()->itemClickedSlot(dlg->publicTree()->topLevelItem(1), 0);
    dlg->onOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(dlg->selectedContacts().size(), 2u);
    QStringList names;
    for (const Conference::Contact& c : dlg->selectedContacts()) {
        names << QString::fromStdString(c.name);
        EXPECT_EQ(c.type, 2) << c.name;
    }
    // The order of the selected contacts is not part of the rule, so the names are sorted before
    // they are compared.
    names.sort();
    EXPECT_EQ(names, QStringList({"Alice Public", "Bert Public"}));
    EXPECT_EQ(dlg->publicTree()->topLevelItem(1)->checkState(0), Qt::Unchecked) << "checks cleared";
}

TEST_F(ContactPicker, OkRefusesAnEmptyTabAndTheOwnAccount)
{
    auto dlg = open(0);
    dlg->show();
    // Checks on the other tab do not count; No keeps the dialog open.
    dlg->publicTree()->itemClickedSlot(dlg->publicTree()->topLevelItem(1), 0);
    dlg->tabs()->setCurrentIndex(0);
    // onOK blocks in the message box's own event loop, so the click on No has to come from the
    // timer in whileModal while onOK is still running.
    const QString box = whileModal(
        [&] { dlg->onOK(); }, [](QWidget* m) { static_cast<ZTMsgBox*>(m)->button(ZTMsgBox::No)->click(); });
    EXPECT_TRUE(box.contains("Current page does not have any selected contact.")) << box.toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->selectedContacts().empty());

    // The own contact (id 10 here) refuses the whole OK and keeps the checks.
    VAddressBook::ContactMap& pub = stub.contacts[Book::ADDR_PUBLIC];
    pub[10] = contact("Me myself", "008613600000010", "");
    // The second delivery replaces the rows, so the click on "All" below checks the own contact
    // together with the three others.
    book.deliver(stub.contacts, stub.groups);
    dlg->tabs()->setCurrentIndex(1);
    dlg->publicTree()->itemClickedSlot(dlg->publicTree()->topLevelItem(0), 0);
    dlg->onOK();
    ASSERT_NE(CToolTip::current(), nullptr);
    EXPECT_EQ(CToolTip::current()->label()->text(), "In the invite others can't add yourself.");
    EXPECT_TRUE(dlg->selectedContacts().empty());
    EXPECT_EQ(dlg->publicTree()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_NE(dlg->result(), QDialog::Accepted);
}

// A delivery that arrives while a fill lets the event loop run waits for that fill to
// end; the newest one wins and its words replace the old ones.
TEST_F(ContactPicker, DeliveryDuringAFillIsAppliedWhenTheFillEnds)
{
    StubBook big;
    for (int i = 0; i < 700; ++i)
        big.contacts[Book::ADDR_PUBLIC][100 + i] =
            contact(QString("Bulk %1").arg(i), QString("0086138%1").arg(10000000 + i), "");
    auto dlg = std::make_unique<linkManDlg>(nullptr);
    dlg->setMode(0);
    int midFill = 0;
    // Both timers are queued before the delivery and so are due at the fill's first yield. The
    // first book they deliver has to wait, and the second takes its place while it waits. A fill
    // that did not yield would leave midFill at 0.
    QTimer::singleShot(0, [&] {
        midFill += dlg->isFilling() ? 1 : 0;
        book.deliver(stub.contacts, stub.groups);
    });
    QTimer::singleShot(0, [&] {
        midFill += dlg->isFilling() ? 1 : 0;
        StubBook changed;
        changed.contacts[Book::ADDR_PUBLIC][2].name = "Bert Renamed";
        book.deliver(changed.contacts, changed.groups);
    });
    // Returns after the running fill and the waiting one have both ended, so the rows can be read
    // at once.
    book.deliver(big.contacts, big.groups);
    EXPECT_EQ(midFill, 2) << "both came during the yields of the first fill";
    EXPECT_FALSE(dlg->isFilling());
    EXPECT_EQ(rows(dlg->publicTree()),
              QStringList({"All: Dora Registered, Alice Public, Bert Renamed",
                           "Sales: Alice Public, Bert Renamed", "Everybody: Alice Public, Dora Registered"}));
    // Six words belong to one stub book; words left over from the 700 bulk contacts would show
    // here.
    EXPECT_EQ(dlg->findEdit()->wordList().size(), 6);
}

// A new delivery to the open picker shows the new book at once; the former rows are deleted
// a slice at a time while the event loop runs, and a picker closed meanwhile takes the rest.
TEST_F(ContactPicker, NewDeliveryReplacesTheRowsAndDeletesTheFormerOnesLater)
{
    StubBook big;
    for (int i = 0; i < 2500; ++i)
        big.contacts[Book::ADDR_PUBLIC][100 + i] =
            contact(QString("Bulk %1").arg(i), QString("0086138%1").arg(10000000 + i), "");
    // The first round waits for the former rows to go. The second destroys the dialog while some
    // are still waiting, so its destruction has to cope with them.
    for (int closeEarly = 0; closeEarly < 2; ++closeEarly) {
        auto dlg = std::make_unique<linkManDlg>(nullptr);
        dlg->setMode(0);
        book.deliver(big.contacts, big.groups);
        // The 2500 bulk contacts plus Alice, Bert and Dora.
        ASSERT_EQ(dlg->tabs()->tabText(1), "Public address book[2503]");
        book.deliver(stub.contacts, stub.groups);
        EXPECT_EQ(rows(dlg->publicTree()), QStringList({"All: Dora Registered, Alice Public, Bert Public",
                                                        "Sales: Alice Public, Bert Public",
                                                        "Everybody: Alice Public, Dora Registered"}));
        EXPECT_EQ(dlg->tabs()->tabText(1), "Public address book[3]");
        EXPECT_GT(dlg->publicTree()->retiredCount(), 0) << "not deleted in one go";
        if (closeEarly)
            continue;
        EXPECT_TRUE(waitUntil([&] { return dlg->publicTree()->retiredCount() == 0; }, 20000));
        EXPECT_EQ(dlg->publicTree()->topLevelItemCount(), 3);
    }
}

TEST_F(ContactPicker, SaysWhatTheBookBoundsLeftOut)
{
    auto dlg = open(0);
    EXPECT_TRUE(dlg->cutNote()->isHidden()) << "nothing was cut";
    // The cut holds the contacts, groups and group members left out, then the size in bytes of a
    // reply that was refused. Zero counts are not mentioned, and a size replaces the whole
    // sentence; its MB is 1024 * 1024 bytes, so 62914560 reads 60.0 MB.
    struct Case {
        Book::BookCut cut;
        QString text;
    };
    const QList<Case> cases = {
        {{2500, 0, 0, 0}, "The address book is larger than this window takes: 2500 contacts left out."},
        {{1, 40, 7000, 0},
         "The address book is larger than this window takes: 1 contacts, 40 groups, 7000 group members left "
         "out."},
        {{0, 0, 0, 60 * 1024 * 1024},
         "The address book was not read: the server sent 60.0 MB, more than it may "
         "send."},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // The cases go to the same open picker in turn, so the last, empty one also checks that an
        // uncut book clears and hides an earlier note.
        book.deliverCut(c.cut);
        EXPECT_EQ(dlg->cutNote()->text(), c.text);
        EXPECT_EQ(dlg->cutNote()->isHidden(), c.text.isEmpty()) << c.text.toStdString();
    }
}

} // namespace
