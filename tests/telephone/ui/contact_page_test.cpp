// The console's address book: the stub's book as the page shows it (tab titles with
// counts, users and public contacts in one tree, the first phone winning the index),
// search labels offered once across logins, a delivery during a long fill applied after
// it, "Add to meeting" once per phone; the tree's check marks, "Added" on every entry of
// a number, and no add button once the conference has begun.
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "support/AnswerNextBox.h"
#include "support/WaitUntil.h"
#include "telephone/ui/ContactPage.h"
#include "telephone/ui/ContactTreeWidget.h"
#include "telephone/ui/SelButtonInfor.h"

#include "ConsoleUiFixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace contactpage_test {

using telcon::ContactPage;
using telcon::ContactTreeWidget;
using telcon::SelButtonInfor;

// The address book without a web server: counts the requests, the test delivers.
class DeliveredBook : public VAddressBook {
  public:
    void getAddress() override { ++addressRequests; }
    void getHistory() override { ++historyRequests; }
    void addMem(const VAddressBook::CONTACT_INFO&) override {}
    void deliver(QVector<ContactMap> contacts, QVector<GrpMap> groups)
    {
        contacts.resize(kAddressTypeSlots);
        groups.resize(kAddressTypeSlots);
        emit s_getAddress(contacts, groups);
    }
    void deliverHistory(QList<MEET_HISTORY> list) { emit s_getHistory(list); }
    int addressRequests = 0;
    int historyRequests = 0;
};

VAddressBook::GRP_INFO group(const QString& name, QList<VAddressBook::MEM_REF> mems)
{
    VAddressBook::GRP_INFO g;
    g.grpName = name;
    g.mems = mems;
    return g;
}

// The portal stub's address_book.json as the address-book module hands it over.
void stubBook(QVector<VAddressBook::ContactMap>& c, QVector<VAddressBook::GrpMap>& g)
{
    c.resize(4);
    g.resize(4);
    c[0][1] = {"Alice Public", "Sales", "Lead", "008613800000001", "008613800000001"};
    c[0][2] = {"Bert Public", "Sales", "Clerk", "0086755123456", ""};
    g[0][10] = group("Sales", {{0, 1}, {0, 2}});
    g[0][11] = group("Everybody", {{0, 1}, {2, 7}, {5, 1}, {0, 99}});
    c[1][3] = {"Chen", "", "", "", "008613900000003"};
    c[1][4] = {"Alice Again", "Home", "", "008613800000001", ""};
    g[1][20] = group("Friends", {{1, 3}});
    c[2][7] = {"Dora Registered", "IT", "Admin", "008613700000007", "008613700000007"};
}

class ConsoleContactPage : public ConsoleUiTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        page = std::make_unique<ContactPage>(nullptr, &book);
        page->resize(500, 472);
        page->show();
        emit login().s_loginSuccess();
    }
    void TearDown() override
    {
        page.reset();
        ConsoleUiTest::TearDown();
    }
    void deliverStub()
    {
        QVector<VAddressBook::ContactMap> c;
        QVector<VAddressBook::GrpMap> g;
        stubBook(c, g);
        book.deliver(c, g);
    }
    ContactTreeWidget* tree(int type) const { return page->treeForType(type); }
    static QStringList titles(QTreeWidget* t)
    {
        QStringList out;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            out << t->topLevelItem(i)->text(0);
        return out;
    }

    DeliveredBook book;
    std::unique_ptr<ContactPage> page;
};

TEST_F(ConsoleContactPage, TheStubsBookFillsTheTabs)
{
    EXPECT_EQ(book.addressRequests, 1);
    QSignalSpy filled(page.get(), &ContactPage::s_fillContactCompleted);
    page->tabs()->setCurrentIndex(2);
    deliverStub();
    EXPECT_EQ(filled.size(), 1);
    EXPECT_EQ(book.historyRequests, 1);
    EXPECT_EQ(page->tabs()->currentIndex(), 0) << "users present: the first tab";
    EXPECT_EQ(page->tabs()->tabText(0), "Personal contacts[2]");
    EXPECT_EQ(page->tabs()->tabText(1), "Public contacts[3]") << "users and public contacts share the count";
    // Groups carry their own rows; a member of an unknown type or id adds nothing.
    EXPECT_EQ(titles(tree(0)), QStringList({"All", "Sales(2)", "Everybody(2)"}));
    EXPECT_EQ(tree(0)->topLevelItem(0)->childCount(), 3);
    EXPECT_TRUE(tree(0)->topLevelItem(0)->isExpanded());
    EXPECT_EQ(titles(tree(1)), QStringList({"Friends(1)", "All"}));
    // A contact without a valid number still has its row, with an empty Telephone cell.
    EXPECT_EQ(tree(1)->topLevelItem(0)->child(0)->text(ContactTreeWidget::ColTelephone), "");
    EXPECT_EQ(tree(0)->topLevelItem(0)->child(0)->text(ContactTreeWidget::ColTelephone), "13700000007");

    // The first contact met for a number names it: users, then public, then personal.
    const std::optional<ContactSetItem> alice = page->findContactByPhone("008613800000001");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->name, "Alice Public");
    EXPECT_EQ(alice->type, 0);
    EXPECT_EQ(page->findContactByPhone("008613700000007")->type, 2);
    EXPECT_FALSE(page->findContactByPhone("13800000001"));

    // The history: newest meeting first, book participants by their own type.
    VAddressBook::MEET_HISTORY older{"Weekly review", "2026-12-01 09:00:00", {{0, 1}, {2, 7}, {1, 77}}, {}};
    older.others.push_back({"Guest", "", "", "0086755000111", ""});
    VAddressBook::MEET_HISTORY newer{"Kick-off", "2026-12-08 10:30:00", {{0, 2}}, {}};
    book.deliverHistory({older, newer});
    EXPECT_EQ(titles(tree(4)), QStringList({"Kick-off[12-08 10:30]", "Weekly review[12-01 09:00]"}));
    EXPECT_EQ(tree(4)->topLevelItem(1)->childCount(), 3);
    EXPECT_EQ(page->tabs()->tabText(2), "History[2]");
}

TEST_F(ConsoleContactPage, SearchLabelsAreOfferedOnceAcrossLogins)
{
    deliverStub();
    const QStringList first = page->findEdit()->wordList();
    EXPECT_TRUE(first.contains("Sales-Public contacts"));
    EXPECT_TRUE(first.contains("Dora Registered(13700000007)-IT-Admin-Users"));
    emit login().s_loginSuccess();
    deliverStub();
    EXPECT_EQ(page->findEdit()->wordList(), first);
    QStringList unique = first;
    EXPECT_EQ(unique.removeDuplicates(), 0);
    // The users for the invite page's completion, one per display phone.
    QString name, phone;
    ASSERT_TRUE(
        telcon::ContactUserInf::instance()->findByLabel(name, phone, "Alice Public(13800000001)-Sales-Lead"));
    EXPECT_EQ(phone, "13800000001");

    // A picked contact label selects its row without checking it.
    emit page->findEdit()->s_findFinished("Bert Public(0755123456)-Sales-Clerk-Public contacts");
    ASSERT_EQ(tree(0)->selectedItems().size(), 1);
    EXPECT_EQ(tree(0)->selectedItems()[0]->text(0), "Bert Public");
    EXPECT_EQ(tree(0)->selectedItems()[0]->checkState(0), Qt::Unchecked);
}

TEST_F(ConsoleContactPage, ADeliveryDuringALongFillIsAppliedAfterIt)
{
    // A book large enough that the fill lets events run; a second delivery is waiting.
    QVector<VAddressBook::ContactMap> big(4);
    QVector<VAddressBook::GrpMap> groups(4);
    VAddressBook::GRP_INFO everyone = group("Everyone", {});
    for (int id = 1; id <= 700; ++id) {
        big[0][id] = {QString("P%1").arg(id), "", "", QString("00861380%1").arg(1000000 + id), ""};
        everyone.mems.push_back({0, id});
    }
    groups[0][1] = everyone;
    int laterDeliveries = 0;
    QTimer::singleShot(0, [&] {
        ++laterDeliveries;
        deliverStub();
    });
    book.deliver(big, groups);
    ASSERT_EQ(laterDeliveries, 1) << "the fill let the waiting delivery run";
    // The later book replaced the large one only after the large one was done.
    EXPECT_EQ(titles(tree(0)), QStringList({"All", "Sales(2)", "Everybody(2)"}));
    EXPECT_EQ(page->tabs()->tabText(1), "Public contacts[3]");
    EXPECT_EQ(book.historyRequests, 2);
}

TEST_F(ConsoleContactPage, AddToMeetingTakesEachCheckedPhoneOnce)
{
    deliverStub();
    page->tabs()->setCurrentIndex(1);
    QString none;
    answerNextBox(ZTMsgBox::Ok, &none);
    page->addButton()->click();
    EXPECT_EQ(none, "Has not chosen any contact.");

    std::vector<QSet<ContactSetItem>> added;
    QObject::connect(page.get(), &ContactPage::s_addContacts,
                     [&](QSet<ContactSetItem>& items) { added.push_back(items); });
    // "All" checked: Alice, Bert and Dora; "Sales" checked too: Alice and Bert again.
    tree(0)->topLevelItem(0)->setCheckState(0, Qt::Checked);
    tree(0)->topLevelItem(1)->setCheckState(0, Qt::Checked);
    page->addButton()->click();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].size(), 3);
    for (int g = 0; g < tree(0)->topLevelItemCount(); ++g)
        EXPECT_EQ(tree(0)->topLevelItem(g)->checkState(0), Qt::Unchecked);
}

TEST_F(ConsoleContactPage, CheckMarksPropagateAndAddedShowsOnEveryEntryOfANumber)
{
    deliverStub();
    QTreeWidgetItem* sales = tree(0)->topLevelItem(1);
    sales->setCheckState(0, Qt::Checked);
    EXPECT_EQ(sales->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(sales->child(1)->checkState(0), Qt::Checked);
    sales->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(sales->checkState(0), Qt::PartiallyChecked);
    sales->child(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(sales->checkState(0), Qt::Unchecked);

    // Alice is listed in "All", "Sales" and "Everybody" of the public tree and in the
    // personal "All": four add buttons turn into "Added" and back.
    QList<QToolButton*> adds;
    for (const SelButtonInfor::RowButtons& row : SelButtonInfor::instance()->rows())
        if (row.key == "008613800000001" && row.addButton)
            adds << row.addButton;
    ASSERT_EQ(adds.size(), 4);
    SelButtonInfor::instance()->setAddState("008613800000001", false);
    for (QToolButton* b : adds) {
        EXPECT_EQ(b->text(), "Added");
        EXPECT_FALSE(b->isEnabled());
    }
    SelButtonInfor::instance()->setAddState("008613800000001", true);
    for (QToolButton* b : adds) {
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(b->maximumWidth(), 32);
    }

    // A row's add button chooses the contact and clears its own mark.
    QSignalSpy one(page.get(), &ContactPage::s_addContact);
    QTreeWidgetItem* bert = sales->child(1);
    bert->setCheckState(0, Qt::Checked);
    auto* cell = tree(0)->itemWidget(bert, ContactTreeWidget::ColOperation);
    cell->findChildren<QToolButton*>().at(0)->click();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0][0].value<ContactSetItem>().name, "Bert Public");
    EXPECT_FALSE(one[0][1].toBool());
    EXPECT_EQ(bert->checkState(0), Qt::Unchecked);
}

TEST_F(ConsoleContactPage, RowsFilledAfterTheBeginHaveNoAddButton)
{
    SelButtonInfor::instance()->addAddedKey("0086755123456");
    pstnCtrl().began = true;
    deliverStub();
    for (const SelButtonInfor::RowButtons& row : SelButtonInfor::instance()->rows())
        if (row.tree == tree(0) || row.tree == tree(1)) {
            EXPECT_FALSE(row.addButton) << row.key.toStdString();
        }
    book.deliverHistory({{"Kick-off", "2026-12-08 10:30:00", {{0, 2}}, {}}});
    // After the history the call buttons show; a number already added says so.
    for (const SelButtonInfor::RowButtons& row : SelButtonInfor::instance()->rows()) {
        if (row.tree != tree(0))
            continue;
        EXPECT_FALSE(row.callButton->isHidden());
        EXPECT_EQ(row.callButton->isEnabled(), row.key != "0086755123456") << row.key.toStdString();
    }
    SelButtonInfor::instance()->removeAddedKey("0086755123456");
}

TEST_F(ConsoleContactPage, NoHeaderLabelIsCut)
{
    deliverStub();
    const QList<ContactTreeWidget*> trees = page->findChildren<ContactTreeWidget*>();
    ASSERT_EQ(trees.size(), 3);
    for (ContactTreeWidget* tree : trees) {
        QHeaderView* header = tree->header();
        for (int c = 0; c < tree->columnCount(); ++c)
            EXPECT_GE(tree->columnWidth(c), header->sectionSizeHint(c))
                << tree->headerItem()->text(c).toStdString();
    }
}

} // namespace contactpage_test
