/*
 * Fills two contact trees from the address book's deliveries and turns the ticked rows into the
 * list of picked contacts. A delivery passes from getAddressSlot through applyDelivery to
 * fillContactTree, which also writes the search box's word list; findFinishedSlot later takes such
 * a word apart again to find its row, so both must agree on the format. Filling runs the event
 * loop now and then, and m_filling and m_pending keep a delivery that comes in meanwhile from
 * disturbing the rows. OK reads only the tree on the current tab.
 */
#include "meeting/invite/ui/linkManDlg.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/invite/ui/ContactTreeWidget.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A fill lets the event loop run after this many rows.
constexpr int kRowsPerSlice = 200;
// The "All" row starts expanded below this many contacts.
constexpr int kExpandAllBelow = 50;

// Returns the page and hands the tree out through the reference. The tree must stay a direct child
// of its page: showRow and fillContactTree find the tab through the tree's parent, and currentTree
// finds the tree through the page.
QWidget* treePage(QTabWidget* tabs, const char* name, ContactTreeWidget*& tree)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 0);
    tree = new ContactTreeWidget(page);
    tree->header()->setVisible(false);
    layout->addWidget(tree);
    return page;
}

// Auto-default is switched off so that Enter, pressed in the search box for instance, does not
// click one of the dialog's buttons.
QPushButton* formButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

linkManDlg::linkManDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("linkManDlg");
    content->setWindowTitle(tr("Address book"));
    content->resize(535, 480);
    content->setMinimumSize(520, 480);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    auto* searchRow = new QWidget(content);
    searchRow->setObjectName("contact_widget");
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setSpacing(6);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Select a contact:"), searchRow);
    label->setObjectName("label");
    auto* icon = new QLabel(searchRow);
    icon->setObjectName("find_icon");
    icon->setPixmap(QPixmap(":/Res/find.png"));
    icon->setFixedWidth(16);
    icon->setMaximumHeight(24);
    m_find = new QFindEdit(searchRow);
    m_find->setObjectName("lineEdit_find");
    searchLayout->addWidget(label);
    searchLayout->addWidget(icon);
    searchLayout->addWidget(m_find);
    layout->addWidget(searchRow);

    m_tabs = new QTabWidget(content);
    m_tabs->setObjectName("tabWidget_person");
    // The personal page is tab 0 and the public page tab 1, the reverse of the indexes treeAt
    // takes. Don't use one numbering for the other.
    m_tabs->addTab(treePage(m_tabs, "tab_2", m_person), addressTypeName(VAddressBook::ADDR_PERSONAL));
    m_tabs->addTab(treePage(m_tabs, "tab_1", m_public), addressTypeName(VAddressBook::ADDR_PUBLIC));
    m_person->setObjectName("treeWidget_person");
    m_public->setObjectName("treeWidget_public");
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);

    m_cutNote = new QLabel(content);
    m_cutNote->setObjectName("label_cut");
    m_cutNote->setWordWrap(true);
    m_cutNote->hide();
    layout->addWidget(m_cutNote);

    auto* buttonRow = new QWidget(content);
    buttonRow->setObjectName("widget");
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setSpacing(6);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_unSelect = formButton(buttonRow, "pushButton_unSelect", tr("Deselect"));
    m_contact = formButton(buttonRow, "pushButton_contact", tr("Maintain Contact"));
    m_ok = formButton(buttonRow, "pushButton_ok", tr("OK"));
    m_cancel = formButton(buttonRow, "pushButton_cancel", tr("Cancel"));
    buttonLayout->addWidget(m_unSelect);
    buttonLayout->addWidget(m_contact);
    buttonLayout->addStretch();
    buttonLayout->addWidget(m_ok);
    buttonLayout->addWidget(m_cancel);
    layout->addWidget(buttonRow);

    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());

    connect(m_ok, &QPushButton::clicked, this, &linkManDlg::onOK);
    connect(m_cancel, &QPushButton::clicked, this, &linkManDlg::onCancel);
    connect(m_unSelect, &QPushButton::clicked, this, &linkManDlg::unSelect);
    connect(m_contact, &QPushButton::clicked, this, &linkManDlg::onClickContactSlot);

    VAddressBook* book = invitedlg::addressBook();
    if (book)
        book->getAddress();
    m_find->setPlaceholderText(tr("Search with nickname or phone number"));
    connect(m_find, &QFindEdit::s_findFinished, this, &linkManDlg::findFinishedSlot);
    if (CLoginMgr* login = invitedlg::login()) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &linkManDlg::initFinishSlot);
        connect(login, &CLoginMgr::s_systemDropped, this, &linkManDlg::systemDroppedSlot);
    }
    // The direct connection runs getAddressSlot inside the emission, while the containers passed
    // by reference still exist.
    if (book) {
        connect(book, &VAddressBook::s_addressCut, this, &linkManDlg::addressCutSlot);
        connect(book, &VAddressBook::s_getAddress, this, &linkManDlg::getAddressSlot, Qt::DirectConnection);
    }
}

// Builds the notice from the counts above zero; an empty result means that nothing was left out.
// Refused bytes come first and hide the other counts, since the book was then not read at all:
// 5767168 bytes read as 5.5 MB. Otherwise 12 contacts and 3 groups are joined as "12 contacts, 3
// groups".
QString linkManDlg::cutText(const VAddressBook::BookCut& cut)
{
    if (cut.refusedBytes > 0)
        return tr("The address book was not read: the server sent %1 MB, more than it may send.")
            .arg(QString::number(double(cut.refusedBytes) / (1024 * 1024), 'f', 1));
    QStringList parts;
    if (cut.contacts > 0)
        parts << tr("%1 contacts").arg(cut.contacts);
    if (cut.groups > 0)
        parts << tr("%1 groups").arg(cut.groups);
    if (cut.groupMembers > 0)
        parts << tr("%1 group members").arg(cut.groupMembers);
    if (parts.isEmpty())
        return QString();
    return tr("The address book is larger than this window takes: %1 left out.").arg(parts.join(tr(", ")));
}

// A cut with nothing left out gives an empty text, which hides the line that an earlier cut may
// have shown.
void linkManDlg::addressCutSlot(VAddressBook::BookCut cut)
{
    const QString text = cutText(cut);
    m_cutNote->setText(text);
    m_cutNote->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        zlog::Main.info("address book window: %s", qPrintable(text));
}

// Nothing here fills the trees again: fillContactTree reads m_mode while it picks rows, so its
// choice of contacts follows a new mode from the next delivery on.
void linkManDlg::setMode(int mode)
{
    m_mode = mode;
    m_person->setMode(mode);
    m_public->setMode(mode);
}

// These names are also keys: they end each search word, and addressTypeFromName compares against
// the same translated texts. Change a text in both places, or the words no longer lead to a book.
QString linkManDlg::addressTypeName(int type)
{
    switch (type) {
    case VAddressBook::ADDR_PUBLIC:
        return tr("Public address book");
    case VAddressBook::ADDR_PERSONAL:
        return tr("Personal address book");
    case VAddressBook::ADDR_REGISTERED:
        return tr("Registered users");
    default:
        return tr("Unknown address book");
    }
}

// Registered users and the public book both give 0 because their contacts share the public tree.
int linkManDlg::addressTypeFromName(const QString& name)
{
    if (name == tr("Registered users") || name == tr("Public address book"))
        return 0;
    if (name == tr("Personal address book"))
        return 1;
    return -1;
}

ContactTreeWidget* linkManDlg::treeAt(int index) const
{
    return index == 0 ? m_public : m_person;
}

void linkManDlg::getAddressSlot(QVector<VAddressBook::ContactMap>& contactMaps,
                                QVector<VAddressBook::GrpMap>& grpMaps)
{
    // The containers live only during the emission, and rebuilding the trees under a
    // fill that yielded would pull its rows away: keep the newest delivery for later.
    if (m_filling) {
        // A later delivery overwrites one still waiting: of three that come during one fill, only
        // the third is applied.
        m_pending = Delivery(contactMaps, grpMaps);
        return;
    }
    applyDelivery(Delivery(contactMaps, grpMaps));
    // A loop, not a single check, because applying the waiting delivery can yield too and let yet
    // another one in.
    while (m_pending) {
        Delivery next = std::move(*m_pending);
        // Emptied before the fill starts. Resetting afterwards would throw away a delivery that
        // was parked during that fill.
        m_pending.reset();
        applyDelivery(next);
    }
}

void linkManDlg::applyDelivery(const Delivery& delivery)
{
    const QVector<VAddressBook::ContactMap>& contactMaps = delivery.first;
    const QVector<VAddressBook::GrpMap>& grpMaps = delivery.second;
    // ADDR_REGISTERED is the highest index read below, so both lists must reach past it. A shorter
    // delivery is dropped before the trees are touched, and the old rows stay.
    if (contactMaps.size() <= VAddressBook::ADDR_REGISTERED ||
        grpMaps.size() <= VAddressBook::ADDR_REGISTERED)
        return;
    zlog::Main.detail("getAddressSlot start");
    // Stays set across all three fills, since each may run the event loop and a new delivery must
    // be parked until the last one ends.
    m_filling = true;
    m_person->retireRows();
    m_public->retireRows();
    m_tabCount[0] = m_tabCount[1] = 0;
    // A new delivery replaces the words of the one before.
    m_find->wordList().clear();
    if (!contactMaps[VAddressBook::ADDR_REGISTERED].isEmpty())
        m_tabs->setCurrentIndex(0);
    fillContactTree(m_public, VAddressBook::ADDR_REGISTERED, contactMaps,
                    grpMaps[VAddressBook::ADDR_REGISTERED]);
    fillContactTree(m_public, VAddressBook::ADDR_PUBLIC, contactMaps, grpMaps[VAddressBook::ADDR_PUBLIC]);
    fillContactTree(m_person, VAddressBook::ADDR_PERSONAL, contactMaps, grpMaps[VAddressBook::ADDR_PERSONAL]);
    m_filling = false;
    zlog::Main.detail("getAddressSlot ok");
}

// Adds one book to a tree: first its groups with their members, then its contacts under the "All"
// row. Contacts without a number that fits the mode are left out of both. Only rows under "All"
// raise the tab's count, so being in several groups does not count a contact twice.
void linkManDlg::fillContactTree(ContactTreeWidget* tree, int book,
                                 const QVector<VAddressBook::ContactMap>& contactMaps,
                                 const VAddressBook::GrpMap& grpMap)
{
    // Registered users count in slot 0, and the count goes on from what the slot holds: 30
    // registered users and then 15 contacts from another book in that slot make 45.
    const int tab = book == VAddressBook::ADDR_REGISTERED ? 0 : book;
    int listed = m_tabCount[tab];
    int sinceYield = 0;
    const QString bookName = addressTypeName(book);
    auto counted = [&sinceYield] {
        // The test is made after the increment, so the loop yields on the 201st row and starts
        // again from 0.
        if (++sinceYield > kRowsPerSlice) {
            sinceYield = 0;
            // Slots of this dialog can run here, getAddressSlot among them. The maps being walked
            // belong to the Delivery held by the caller, so they outlast the emission that brought
            // them.
            QCoreApplication::processEvents();
        }
    };

    for (auto g = grpMap.constBegin(); g != grpMap.constEnd(); ++g) {
        m_find->wordList().append(QStringLiteral("%1-%2").arg(g->grpName, bookName));
        QTreeWidgetItem* group = tree->addGroupItem(g.key(), g->grpName);
        for (const VAddressBook::MEM_REF& ref : g->mems) {
            // The type comes with the delivered data and indexes contactMaps next, so it is
            // checked first. A member may belong to another book than the group's; one whose
            // contact is not in the delivery is skipped.
            if (ref.type < 0 || ref.type > VAddressBook::ADDR_REGISTERED)
                continue;
            auto found = contactMaps[ref.type].constFind(ref.id);
            if (found == contactMaps[ref.type].constEnd())
                continue;
            if (m_mode == 0 && found->phone.isEmpty())
                continue;
            // For SMS a contact needs a mobile number, or a telephone number that is itself a
            // mobile one. The choice of number under "All" follows the same rule and prefers the
            // mobile field.
            if (m_mode != 0 && found->mobile.isEmpty() && !isMobilePhoneNumber(found->phone))
                continue;
            tree->addContactItem(group, book, ref.id, *found, m_mode);
            counted();
        }
    }

    const VAddressBook::ContactMap& contacts = contactMaps[book];
    if (!contacts.isEmpty()) {
        // The row is looked up first because two books can fill one tree: the second adds to the
        // "All" row that the first made.
        QTreeWidgetItem* all = tree->findGroupItem(tr("All"));
        if (!all)
            all = tree->addGroupItem(-1, tr("All"));
        for (auto c = contacts.constBegin(); c != contacts.constEnd(); ++c) {
            QString number;
            if (m_mode == 0)
                number = c->phone;
            else if (!c->mobile.isEmpty())
                number = c->mobile;
            else if (isMobilePhoneNumber(c->phone))
                number = c->phone;
            if (number.isEmpty())
                continue;
            // The form is name(number)-book, for example "Ann(5550100)-Personal address book". The
            // group words above have no bracketed number, which is how findFinishedSlot tells the
            // two kinds apart.
            m_find->wordList().append(
                QStringLiteral("%1(%2)-%3").arg(c->name, normalizedPhoneNumber(number), bookName));
            tree->addContactItem(all, book, c.key(), *c, m_mode);
            ++listed;
            counted();
        }
        // The count includes books already listed on this tab: 49 contacts open the row, 50 don't.
        if (listed > 0 && listed < kExpandAllBelow)
            all->setExpanded(true);
    }
    m_tabCount[tab] = listed;
    // The position is looked up by page, because the count slots and the tabs are numbered
    // differently.
    const int tabIndex = m_tabs->indexOf(tree->parentWidget());
    m_tabs->setTabText(tabIndex, QStringLiteral("%1[%2]").arg(addressTypeName(tab)).arg(listed));
}

// Without a dash the text is searched freely. Otherwise the part after the last dash must name a
// book, or the text is only logged. Taking the last dash leaves earlier ones in the name:
// "Sales-East-Personal address book" leads to the group "Sales-East".
void linkManDlg::findFinishedSlot(QString str)
{
    const int dash = str.lastIndexOf('-');
    if (dash < 0) {
        searchText(str);
        return;
    }
    const int index = addressTypeFromName(str.mid(dash + 1));
    if (index < 0) {
        zlog::Member.error("findFinishedSlot decode VAddressBook::ADDRESS_TYPE fail.");
        return;
    }
    ContactTreeWidget* tree = treeAt(index);
    // Both searches run backwards from the dash, so the last pair of brackets holds the number and
    // earlier brackets stay in the name. In "Ann(5550100)-..." the brackets are at 3 and 11, which
    // gives seven characters from position 4.
    const int close = str.lastIndexOf(')', dash);
    const int open = close < 0 ? -1 : str.lastIndexOf('(', close);
    if (close < 0 || open < 0) {
        locateGroup(tree, str.left(dash));
        return;
    }
    locateContact(tree, str.mid(open + 1, close - open - 1), str.left(open));
}

// Brings the row's tab to the front and ticks the row as well as highlighting it, so a search
// result is also a pick.
void linkManDlg::showRow(ContactTreeWidget* tree, QTreeWidgetItem* row)
{
    m_tabs->setCurrentWidget(tree->parentWidget());
    if (row->parent())
        row->parent()->setExpanded(true);
    row->setCheckState(0, Qt::Checked);
    tree->clearSelection();
    row->setSelected(true);
    tree->scrollToItem(row);
}

void linkManDlg::locateGroup(ContactTreeWidget* tree, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        if (group->text(0) == name) {
            showRow(tree, group);
            // showRow opens only a row's parent, and a group has none, so the group is opened
            // here.
            group->setExpanded(true);
            return;
        }
    }
}

// Name and number must both match exactly. A contact can be listed under several groups; only the
// first row found is shown and ticked.
void linkManDlg::locateContact(ContactTreeWidget* tree, const QString& number, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem* row = group->child(c);
            if (row->text(1) == number && row->text(0) == name) {
                showRow(tree, row);
                return;
            }
        }
    }
}

// The public tree is searched first whichever tab is open, and the personal one only when that
// finds nothing.
bool linkManDlg::searchText(const QString& text)
{
    return searchTree(m_public, text) || searchTree(m_person, text);
}

// Stops at the first hit, testing a group's name before its contacts. The match is case-sensitive:
// "ann" does not find "Ann".
bool linkManDlg::searchTree(ContactTreeWidget* tree, const QString& text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        if (group->text(0).contains(text)) {
            showRow(tree, group);
            return true;
        }
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem* row = group->child(c);
            if (row->text(1).contains(text) || row->text(0).contains(text)) {
                showRow(tree, row);
                return true;
            }
        }
    }
    return false;
}

ContactTreeWidget* linkManDlg::currentTree() const
{
    QWidget* page = m_tabs->currentWidget();
    return page ? page->findChild<ContactTreeWidget*>() : nullptr;
}

// Returns true only when m_selected holds the ticked contacts of the current tab; on false onOK
// does not accept the dialog.
bool linkManDlg::selAddClicked()
{
    ContactTreeWidget* tree = currentTree();
    if (!tree) {
        zlog::Member.error("selAddClicked() findChildren fail");
        return false;
    }
    QSet<ContactSetItem> checked;
    tree->checkedContacts(checked);
    if (checked.isEmpty()) {
        if (ZTMsgBox::information(this, tr("Tip"), tr("Current page does not have any selected contact."),
                                  ZTMsgBox::Yes | ZTMsgBox::No, 0, -1) == ZTMsgBox::Yes)
            close();
        return false;
    }
    m_selected.clear();
    CMemberMgr* members = invitedlg::members();
    const Ice::Int ownId = members ? members->getMyContact().id : 0;
    for (const ContactSetItem& item : checked) {
        Conference::Contact contact;
        ContactTreeWidget::toConferenceContact(item, contact);
        // Finding the user's own contact refuses the whole pick, including contacts already
        // copied. The ticks stay, so the user can remove that one and press OK again.
        if (members && contact.id == ownId) {
            CToolTip::showTipNear(this, m_ok, tr("In the invite others can't add yourself."), ToolTipParam());
            m_selected.clear();
            return false;
        }
        m_selected.push_back(contact);
    }
    // Ticks go only after the contacts are copied, and only on this tab.
    tree->unClickedItem();
    return true;
}

void linkManDlg::onOK()
{
    if (selAddClicked())
        done(QDialog::Accepted);
}

void linkManDlg::onCancel()
{
    close();
}

void linkManDlg::unSelect()
{
    if (ContactTreeWidget* tree = currentTree())
        tree->unClickedItem();
    else
        zlog::Member.error("unClickedItem fail");
}

void linkManDlg::onClickContactSlot()
{
    const QString url = OemInfo::instance().getUrl(3);
    if (openUrlInBrowser(url) < 32)
        zlog::Member.detail("Open webSite %s fail.", url.toLocal8Bit().constData());
}

// Undoes systemDroppedSlot after a login and asks for the book again, so that the trees can be
// filled anew.
void linkManDlg::initFinishSlot()
{
    setEnabled(true);
    if (VAddressBook* book = invitedlg::addressBook())
        book->getAddress();
}

void linkManDlg::systemDroppedSlot()
{
    setEnabled(false);
}
