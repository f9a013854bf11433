#include "telephone/ui/ContactPage.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/Process.h"
#include "telephone/ui/ConsoleModules.h"
#include "telephone/ui/ContactTreeWidget.h"
#include "telephone/ui/SelButtonInfor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace telcon {

namespace {

constexpr int kPumpRows = 200;
constexpr int kExpandBelow = 50;
constexpr int kHistoryType = 4;
constexpr int kOtherParticipantType = 6;
constexpr int kNoTree = 3;
enum TabIndex { TabPerson = 0, TabPublic = 1, TabHistory = 2 };

} // namespace

// ---- ContactUserInf -------------------------------------------------------------------

ContactUserInf* ContactUserInf::instance()
{
    static ContactUserInf* users = new ContactUserInf();
    return users;
}

void ContactUserInf::addUser(const UserEntry& entry)
{
    if (m_phones.contains(entry.displayPhone))
        return;
    m_phones.insert(entry.displayPhone);
    m_users.push_back(entry);
}

QStringList ContactUserInf::labels() const
{
    QStringList out;
    out.reserve(m_users.size());
    for (const UserEntry& u : m_users)
        out << u.label;
    return out;
}

bool ContactUserInf::findByLabel(QString& name, QString& phone, const QString& label) const
{
    for (const UserEntry& u : m_users)
        if (u.label == label) {
            name = u.name;
            phone = u.displayPhone;
            return true;
        }
    return false;
}

// ---- JoinMeetingBtn --------------------------------------------------------------------

namespace {
constexpr int kIconGap = 4;
constexpr int kIconMargin = 6;
} // namespace

JoinMeetingBtn::JoinMeetingBtn(const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_pixmap(QStringLiteral(":/Res/user-add.ico"))
{
}

QSize JoinMeetingBtn::sizeHint() const
{
    // Room for the text, the icon after it and a margin on each side, in every language.
    QSize hint = QPushButton::sizeHint();
    const int needed =
        fontMetrics().horizontalAdvance(text().trimmed()) + kIconGap + m_pixmap.width() + 4 * kIconMargin;
    hint.setWidth(std::max(hint.width(), needed));
    hint.setHeight(std::max(hint.height(), m_pixmap.height() + 4));
    return hint;
}

QSize JoinMeetingBtn::minimumSizeHint() const
{
    return sizeHint();
}

void JoinMeetingBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    // The text is drawn centred, its trailing spaces included; the icon follows its last
    // letter and never crosses the right edge.
    const int textLeft = (width() - fontMetrics().horizontalAdvance(text())) / 2;
    const int after = textLeft + fontMetrics().horizontalAdvance(text().trimmed()) + kIconGap;
    const int x = std::min(after, width() - kIconMargin - m_pixmap.width());
    QPainter painter(this);
    painter.drawPixmap(x, (height() - m_pixmap.height()) / 2, m_pixmap);
}

// ---- ContactPage ------------------------------------------------------------------------

ContactPage::ContactPage(QWidget* parent, VAddressBook* book)
    : QWidget(parent), m_book(book ? book : getAddressBook())
{
    buildForm();
    m_public->setupColumns();
    m_person->setupColumns();
    m_history->setupColumns();
    m_history->header()->setSortIndicator(0, Qt::DescendingOrder);
    m_uncheck->setAutoDefault(false);
    m_selAdd->setAutoDefault(false);
    m_find->setPlaceholderText(tr("Search with nickname or phone number"));

    connect(m_find, &QFindEdit::s_findFinished, this, &ContactPage::findFinishedSlot);
    for (ContactTreeWidget* tree : {m_public, m_person, m_history})
        connect(tree, &ContactTreeWidget::s_addClicked, this, &ContactPage::s_addContact);
    connect(m_selAdd, &QPushButton::clicked, this, &ContactPage::selAddClicked);
    connect(m_uncheck, &QPushButton::clicked, this, &ContactPage::unCheckClicked);
    connect(m_maintain, &QPushButton::clicked, this, &ContactPage::onClickContactSlot);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN)) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &ContactPage::initFinishSlot);
        connect(login, &CLoginMgr::s_systemDropped, this, &ContactPage::systemDroppedSlot);
    }
    // The book's containers live only during the emission: a direct connection.
    connect(m_book, &VAddressBook::s_getAddress, this, &ContactPage::getAddressSlot, Qt::DirectConnection);
    connect(m_book, &VAddressBook::s_getHistory, this, &ContactPage::getHistorySlot, Qt::DirectConnection);
    // Where the search box and the buttons lie, for support sessions and driving scripts.
    new PlaceLogger(this, "Address book", [this] {
        return QList<QPair<QString, QWidget*>>{
            {"lineEdit_find", m_find}, {"pushButton_sel_add", m_selAdd}, {"pushButton_uncheck", m_uncheck}};
    });
}

void ContactPage::buildForm()
{
    setObjectName(QStringLiteral("ContactPage"));
    setWindowTitle(QStringLiteral("ContactPage"));
    resize(500, 472);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* searchRow = new QWidget(this);
    searchRow->setObjectName(QStringLiteral("contact_widget"));
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setObjectName(QStringLiteral("horizontalLayout"));
    searchLayout->setSpacing(4);
    searchLayout->setContentsMargins(5, 2, 1, 2);
    m_findIcon = new QLabel(searchRow);
    m_findIcon->setObjectName(QStringLiteral("find_icon"));
    m_findIcon->setMinimumSize(16, 0);
    m_findIcon->setMaximumSize(16, 24);
    m_findIcon->setPixmap(QPixmap(QStringLiteral(":/Res/find.png")));
    searchLayout->addWidget(m_findIcon);
    m_find = new QFindEdit(searchRow);
    m_find->setObjectName(QStringLiteral("lineEdit_find"));
    m_find->setMaxLength(32767);
    searchLayout->addWidget(m_find);
    layout->addWidget(searchRow);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget_person"));
    m_tabs->setTabShape(QTabWidget::Rounded);
    auto makeTab = [this](const char* name, const char* layoutName, const char* treeName,
                          const QString& title) {
        auto* tab = new QWidget();
        tab->setObjectName(QLatin1String(name));
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setObjectName(QLatin1String(layoutName));
        tabLayout->setSpacing(0);
        tabLayout->setContentsMargins(1, 1, 1, 0);
        auto* tree = new ContactTreeWidget(tab);
        tree->setObjectName(QLatin1String(treeName));
        tabLayout->addWidget(tree);
        m_tabs->addTab(tab, title);
        return tree;
    };
    m_person =
        makeTab("tab_2", "verticalLayout_4", "treeWidget_person", typeName(VAddressBook::ADDR_PERSONAL));
    m_public = makeTab("tab_1", "verticalLayout_3", "treeWidget_public", typeName(VAddressBook::ADDR_PUBLIC));
    m_history = makeTab("tab_3", "verticalLayout_2", "treeWidget_history", typeName(kHistoryType));
    m_tabs->setCurrentIndex(TabPerson);
    layout->addWidget(m_tabs);

    auto* buttonRow = new QWidget(this);
    buttonRow->setObjectName(QStringLiteral("contact_widget2"));
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonLayout->setSpacing(10);
    buttonLayout->setContentsMargins(0, 0, 0, 2);
    buttonLayout->addSpacerItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_maintain = new QPushButton(tr("Maintain Contact"), buttonRow);
    m_maintain->setObjectName(QStringLiteral("pushButton_contact"));
    buttonLayout->addWidget(m_maintain);
    buttonLayout->addSpacerItem(new QSpacerItem(15, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_selAdd = new JoinMeetingBtn(tr("Add to meeting   "), buttonRow);
    m_selAdd->setObjectName(QStringLiteral("pushButton_sel_add"));
    buttonLayout->addWidget(m_selAdd);
    m_uncheck = new QPushButton(tr("Cancel the selected"), buttonRow);
    m_uncheck->setObjectName(QStringLiteral("pushButton_uncheck"));
    buttonLayout->addWidget(m_uncheck);
    buttonLayout->addSpacerItem(new QSpacerItem(50, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(buttonRow);

    setTabOrder(m_selAdd, m_uncheck);
    setTabOrder(m_uncheck, m_find);
    setTabOrder(m_find, m_tabs);
    setTabOrder(m_tabs, m_public);
    setTabOrder(m_public, m_person);
    setTabOrder(m_person, m_history);
}

ContactPage* ContactPage::findIn(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* top = widget->window();
    if (auto* self = qobject_cast<ContactPage*>(top))
        return self;
    return top->findChild<ContactPage*>();
}

QString ContactPage::typeName(int type)
{
    switch (type) {
    case VAddressBook::ADDR_PUBLIC:
        return tr("Public contacts");
    case VAddressBook::ADDR_PERSONAL:
        return tr("Personal contacts");
    case VAddressBook::ADDR_REGISTERED:
        return tr("Users");
    case kHistoryType:
        return tr("History");
    default:
        return tr("Unknowed contacts");
    }
}

int ContactPage::typeFromName(const QString& name)
{
    if (name == typeName(VAddressBook::ADDR_REGISTERED) || name == typeName(VAddressBook::ADDR_PUBLIC))
        return VAddressBook::ADDR_PUBLIC;
    if (name == typeName(VAddressBook::ADDR_PERSONAL))
        return VAddressBook::ADDR_PERSONAL;
    if (name == typeName(kHistoryType))
        return kHistoryType;
    return kNoTree;
}

ContactTreeWidget* ContactPage::treeForType(int type) const
{
    switch (type) {
    case VAddressBook::ADDR_PUBLIC:
        return m_public;
    case VAddressBook::ADDR_PERSONAL:
        return m_person;
    case kHistoryType:
        return m_history;
    default:
        return nullptr;
    }
}

std::optional<ContactSetItem> ContactPage::findContactByPhone(const QString& phone) const
{
    const auto it = m_phoneIndex.constFind(phone);
    if (it == m_phoneIndex.constEnd())
        return std::nullopt;
    return it.value();
}

QString ContactPage::suffixOf(const VAddressBook::CONTACT_INFO& info)
{
    QString suffix;
    if (!info.department.isEmpty())
        suffix += QStringLiteral("-%1").arg(info.department);
    if (!info.position.isEmpty())
        suffix += QStringLiteral("-%1").arg(info.position);
    return suffix;
}

void ContactPage::addSearchLabel(const QString& label)
{
    // Every login delivers the book again: a label already offered stays one entry.
    if (m_labels.contains(label))
        return;
    m_labels.insert(label);
    m_find->wordList().push_back(label);
}

void ContactPage::countRow(int& pumpCount)
{
    if (++pumpCount > kPumpRows) {
        pumpCount = 0;
        QApplication::processEvents();
    }
}

// ---- login ---------------------------------------------------------------------------------

void ContactPage::initFinishSlot()
{
    setEnabled(true);
    m_counts[0] = m_counts[1] = 0;
    m_book->requestAddressBook();
}

void ContactPage::systemDroppedSlot()
{
    setEnabled(false);
}

// ---- filling ---------------------------------------------------------------------------------

void ContactPage::runFill(std::function<void()> fill)
{
    if (m_filling) {
        // A fill lets events run; the trees it is building must not change under it.
        m_pendingFills.push_back(std::move(fill));
        return;
    }
    m_filling = true;
    fill();
    while (!m_pendingFills.empty()) {
        std::function<void()> next = std::move(m_pendingFills.front());
        m_pendingFills.pop_front();
        next();
    }
    m_filling = false;
}

void ContactPage::getAddressSlot(QVector<VAddressBook::ContactMap>& contactMaps,
                                 QVector<VAddressBook::GrpMap>& grpMaps)
{
    // The containers end with the emission: the fill works on copies.
    runFill([this, contacts = contactMaps, groups = grpMaps] { fillAddress(contacts, groups); });
}

void ContactPage::getHistorySlot(QList<VAddressBook::MEET_HISTORY>& mhList)
{
    runFill([this, list = mhList] { fillHistory(list); });
}

void ContactPage::fillAddress(QVector<VAddressBook::ContactMap> contactMaps,
                              const QVector<VAddressBook::GrpMap>& grpMaps)
{
    zlog::Main.detail("getAddressSlot start");
    contactMaps.resize(VAddressBook::kAddressTypeSlots);
    QVector<VAddressBook::GrpMap> groups = grpMaps;
    groups.resize(VAddressBook::kAddressTypeSlots);
    m_public->clearContacts();
    m_person->clearContacts();
    // The trees start empty, so do their counts (a second book of one login included).
    m_counts[0] = m_counts[1] = 0;
    const int treeWidth = (m_tabs->widget(0) ? m_tabs->widget(0)->width() : width()) - 4;
    for (ContactTreeWidget* tree : {m_public, m_person, m_history})
        tree->setColumnWidths(treeWidth);
    if (!contactMaps[VAddressBook::ADDR_REGISTERED].isEmpty()) {
        m_tabs->setCurrentIndex(TabPerson);
        fillTree(m_public, VAddressBook::ADDR_REGISTERED, contactMaps, groups[VAddressBook::ADDR_REGISTERED]);
    }
    fillTree(m_public, VAddressBook::ADDR_PUBLIC, contactMaps, groups[VAddressBook::ADDR_PUBLIC]);
    fillTree(m_person, VAddressBook::ADDR_PERSONAL, contactMaps, groups[VAddressBook::ADDR_PERSONAL]);
    m_storedMaps = contactMaps;
    zlog::Main.detail("getAddressSlot ok");
    emit s_fillContactCompleted();
    m_book->requestHistory();
}

void ContactPage::fillTree(ContactTreeWidget* tree, int type,
                           const QVector<VAddressBook::ContactMap>& contactMaps,
                           const VAddressBook::GrpMap& groups)
{
    const int slot = type == VAddressBook::ADDR_PERSONAL ? 1 : 0;
    int count = m_counts[slot];
    int pumpCount = 0;
    const QString word = typeName(type);
    for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
        addSearchLabel(QStringLiteral("%1-%2").arg(g.value().grpName, word));
        QTreeWidgetItem* group = tree->findGroupItem(g.value().grpName);
        if (!group)
            group = tree->addGroupItem(g.key(), g.value().grpName);
        int rows = 0;
        for (const VAddressBook::MEM_REF& ref : g.value().mems) {
            if (ref.type < VAddressBook::ADDR_PUBLIC || ref.type > VAddressBook::ADDR_REGISTERED)
                continue;
            const auto info = contactMaps[ref.type].constFind(ref.id);
            if (info == contactMaps[ref.type].constEnd())
                continue;
            tree->addContactItem(group, type, ref.id, info.value());
            ++rows;
            countRow(pumpCount);
        }
        group->setText(0, QStringLiteral("%1(%2)").arg(g.value().grpName).arg(rows));
    }
    const VAddressBook::ContactMap& contacts = contactMaps[type];
    if (!contacts.isEmpty()) {
        const QString allTitle = tr("All");
        QTreeWidgetItem* all = tree->findGroupItem(allTitle);
        if (!all)
            all = tree->addGroupItem(-1, allTitle);
        for (auto c = contacts.cbegin(); c != contacts.cend(); ++c) {
            const VAddressBook::CONTACT_INFO& info = c.value();
            tree->addContactItem(all, type, c.key(), info);
            if (!m_phoneIndex.contains(info.phone))
                m_phoneIndex.insert(info.phone, ContactSetItem(info, type, c.key()));
            const QString shown = normalizedPhoneNumber(info.phone);
            const QString suffix = suffixOf(info);
            addSearchLabel(QStringLiteral("%1(%2)%3-%4").arg(info.name, shown, suffix, word));
            ContactUserInf::instance()->addUser(
                {info.name, shown, QStringLiteral("%1(%2)%3").arg(info.name, shown, suffix)});
            ++count;
            countRow(pumpCount);
        }
        if (count >= 1 && count < kExpandBelow)
            all->setExpanded(true);
        emit ContactUserInf::instance()->s_refreshInfo();
    }
    m_counts[slot] = count;
    const int tab = m_tabs->indexOf(tree->parentWidget());
    if (tab >= 0)
        m_tabs->setTabText(tab, QStringLiteral("%1[%2]").arg(typeName(slot)).arg(count));
}

void ContactPage::fillHistory(const QList<VAddressBook::MEET_HISTORY>& mhList)
{
    zlog::Main.detail("getHistorySlot start");
    m_history->clearContacts();
    m_history->sortByColumn(0, m_history->header()->sortIndicatorOrder());
    m_history->setSortingEnabled(false);
    const QString word = typeName(kHistoryType);
    int pumpCount = 0;
    int k = 0;
    for (const VAddressBook::MEET_HISTORY& meeting : mhList) {
        const QString title = QStringLiteral("%1[%2]").arg(meeting.meetName, meeting.time.mid(5, 11));
        addSearchLabel(QStringLiteral("%1-%2").arg(title, word));
        grpNameItem* group = m_history->addGroupItem(k++, title);
        group->setData(0, Qt::UserRole + 1, meeting.time);
        for (const VAddressBook::MEM_REF& ref : meeting.contacts) {
            if (ref.type < 0 || ref.type >= m_storedMaps.size())
                continue;
            const auto info = m_storedMaps[ref.type].constFind(ref.id);
            if (info == m_storedMaps[ref.type].constEnd())
                continue;
            m_history->addContactItem(group, ref.type, ref.id, info.value());
            countRow(pumpCount);
        }
        for (const VAddressBook::CONTACT_INFO& other : meeting.others) {
            m_history->addContactItem(group, kOtherParticipantType, 0, other);
            countRow(pumpCount);
            addSearchLabel(QStringLiteral("%1(%2)%3-%4")
                               .arg(other.name, normalizedPhoneNumber(other.phone), suffixOf(other), word));
        }
    }
    const int tab = m_tabs->indexOf(m_history->parentWidget());
    if (tab >= 0)
        m_tabs->setTabText(tab, QStringLiteral("%1[%2]").arg(word).arg(mhList.size()));
    m_history->setSortingEnabled(true);
    m_storedMaps.clear();
    emit s_getDataOk();
    zlog::Main.detail("getHistorySlot end");
    if (conferenceBegan())
        SelButtonInfor::instance()->showCallButtons();
    else
        SelButtonInfor::instance()->markAddedRows();
}

// ---- search ---------------------------------------------------------------------------------

void ContactPage::findFinishedSlot(QString str)
{
    zlog::Main.detail("findFinishedSlot: %s", str.toUtf8().constData());
    const int pos = str.lastIndexOf('-');
    if (pos < 0) {
        for (ContactTreeWidget* tree : {m_public, m_person, m_history})
            if (searchTree(tree, str))
                return;
        return;
    }
    const int type = typeFromName(str.mid(pos + 1));
    if (type == kNoTree) {
        zlog::Member.error("findFinishedSlot decode VAddressBook::ADDRESS_TYPE fail.");
        return;
    }
    const int r = str.lastIndexOf(')', pos);
    const int l = r < 0 ? -1 : str.lastIndexOf('(', r);
    if (r >= 0 && l >= 0)
        showContactRow(type, str.left(l), str.mid(l + 1, r - l - 1));
    else
        showGroupRow(type, str.left(pos));
}

void ContactPage::showRow(ContactTreeWidget* tree, QTreeWidgetItem* row)
{
    m_tabs->setCurrentWidget(tree->parentWidget());
    if (row->parent())
        row->parent()->setExpanded(true);
    tree->clearSelection();
    row->setSelected(true);
    tree->scrollToItem(row);
}

bool ContactPage::searchTree(ContactTreeWidget* tree, const QString& text)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        if (group->text(0).contains(text)) {
            m_tabs->setCurrentWidget(tree->parentWidget());
            group->setCheckState(0, Qt::Checked);
            tree->clearSelection();
            group->setSelected(true);
            tree->scrollToItem(group);
            return true;
        }
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem* row = group->child(r);
            if (row->text(ContactTreeWidget::ColDepartment).contains(text) ||
                row->text(ContactTreeWidget::ColNickname).contains(text)) {
                row->setCheckState(0, Qt::Checked);
                showRow(tree, row);
                return true;
            }
        }
    }
    return false;
}

void ContactPage::showContactRow(int type, const QString& name, const QString& phone)
{
    ContactTreeWidget* tree = treeForType(type);
    if (!tree)
        return;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem* row = group->child(r);
            if (row->text(ContactTreeWidget::ColTelephone) == phone &&
                row->text(ContactTreeWidget::ColNickname) == name) {
                showRow(tree, row);
                return;
            }
        }
    }
}

void ContactPage::showGroupRow(int type, const QString& name)
{
    ContactTreeWidget* tree = treeForType(type);
    if (!tree)
        return;
    // Address-book groups carry their row count after the name; past meetings keep
    // the title their label was made from.
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        const QString title = group->text(0);
        if (title == name || (title.startsWith(name + '(') && title.endsWith(')'))) {
            showRow(tree, group);
            group->setExpanded(true);
            return;
        }
    }
}

// ---- buttons ----------------------------------------------------------------------------------

ContactTreeWidget* ContactPage::currentTree() const
{
    QWidget* page = m_tabs->currentWidget();
    const QList<ContactTreeWidget*> trees =
        page ? page->findChildren<ContactTreeWidget*>() : QList<ContactTreeWidget*>();
    return trees.isEmpty() ? nullptr : trees.first();
}

void ContactPage::selAddClicked()
{
    ContactTreeWidget* tree = currentTree();
    if (!tree) {
        zlog::Member.error("selAddClicked() findChildren fail");
        return;
    }
    QSet<ContactSetItem> chosen;
    tree->collectCheckedContacts(chosen);
    if (chosen.isEmpty()) {
        ZTMsgBox::information(this, tr("Tip"), tr("Has not chosen any contact."), ZTMsgBox::Ok, 0, -1);
        return;
    }
    tree->uncheckAll();
    emit s_addContacts(chosen);
}

void ContactPage::unCheckClicked()
{
    if (ContactTreeWidget* tree = currentTree())
        tree->uncheckAll();
    else
        zlog::Member.error("unClickedItem fail");
}

void ContactPage::onClickContactSlot()
{
    const QString address = OemInfo::instance().getUrl(3);
    if (openUrlInBrowser(address) < 32)
        zlog::Member.detail("Open webSite %s fail.", address.toUtf8().constData());
}

} // namespace telcon
