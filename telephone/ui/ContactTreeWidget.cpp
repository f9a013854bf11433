/*
 * Shows contacts in a two-level tree of groups and contact rows, and reports which contacts the
 * user picks. Each row keeps its contact as a ContactSetItem in the user data of column 0, and its
 * buttons carry the same value as a property, so clicks, double clicks and check marks all lead
 * back to a contact. Check marks travel both ways through itemChanged: a group passes its state to
 * its rows, and a row recalculates its group. The collecting and clearing code relies on that
 * agreement to skip unchecked groups. Rows are also registered with SelButtonInfor, so clearing
 * must go through clearContacts.
 */
#include "telephone/ui/ContactTreeWidget.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "telephone/ui/ConsoleModules.h"
#include "telephone/ui/SelButtonInfor.h"

#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>

namespace telcon {

namespace {

constexpr int kMinNameWidth = 120;
constexpr int kCheckBoxWidth = 18;
constexpr int kButtonWidth = 32;
constexpr int kButtonHeight = 20;
const char* const kContactProperty = "c";

} // namespace

// Orders groups by the date-time in Qt::UserRole + 1 of column 0, whichever column is sorted.
// addGroupItem does not set that role.
bool grpNameItem::operator<(const QTreeWidgetItem& other) const
{
    const QDateTime mine = data(0, Qt::UserRole + 1).toDateTime();
    const QDateTime theirs = other.data(0, Qt::UserRole + 1).toDateTime();
    return mine < theirs;
}

ContactTreeWidget::ContactTreeWidget(QWidget* parent)
    : QTreeWidget(parent), m_addIcon(QStringLiteral(":/Res/user-add.ico")),
      m_callIcon(QStringLiteral(":/Res/phone_call.png"))
{
    setFocusPolicy(Qt::NoFocus);
    setAnimated(false);
    connect(this, &QTreeWidget::itemChanged, this, &ContactTreeWidget::treeItemChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ContactTreeWidget::itemDoubleClickedSlot);
}

void ContactTreeWidget::setupColumns()
{
    setColumnCount(5);
    setHeaderHidden(false);
    setHeaderLabels({tr("Nickname"), tr("Department"), tr("Position"), tr("Telephone"), tr("Operation")});
    for (int c = 0; c < 5; ++c)
        headerItem()->setTextAlignment(c, Qt::AlignCenter);
    verticalScrollBar()->installEventFilter(this);
}

// The nickname column takes what the others leave. With width 600 and labels that fit, 600 - 260
// gives 340, less the scroll bar when it shows; with width 300 the remaining 40 is raised to 120.
void ContactTreeWidget::setColumnWidths(int width)
{
    m_width = width;
    // The narrow columns keep their widths unless a header label needs more ("Department"
    // and "Operation" do in some fonts and languages): a label is never cut.
    const std::pair<int, int> fixed[] = {
        {ColDepartment, 60}, {ColPosition, 60}, {ColTelephone, 90}, {ColOperation, 50}};
    int available = width;
    for (const auto& [column, least] : fixed) {
        const int needed = qMax(least, header()->sectionSizeHint(column));
        setColumnWidth(column, needed);
        available -= needed;
    }
    if (verticalScrollBar()->isVisible())
        available -= verticalScrollBar()->width();
    setColumnWidth(ColNickname, qMax(available, kMinNameWidth));
}

// The scroll bar takes its room from the nickname column, so the widths are worked out again from
// the last given width whenever it appears or goes.
bool ContactTreeWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        setColumnWidths(m_width);
        return true;
    }
    return false;
}

grpNameItem* ContactTreeWidget::addGroupItem(int groupId, const QString& title)
{
    auto* group = new grpNameItem();
    group->setText(0, title);
    addTopLevelItem(group);
    // Spanning is a setting of the view, so it has no effect until the group has been added to the
    // tree.
    group->setFirstColumnSpanned(true);
    group->setData(0, Qt::UserRole, groupId);
    group->setCheckState(0, Qt::Unchecked);
    return group;
}

grpNameItem* ContactTreeWidget::findGroupItem(const QString& title) const
{
    // The first group with this title wins. The cast is unchecked, so top-level items must be
    // grpNameItem objects, as addGroupItem makes them.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == title)
            return static_cast<grpNameItem*>(topLevelItem(i));
    return nullptr;
}

ContactSetItem ContactTreeWidget::contactOf(const QTreeWidgetItem* row)
{
    return row ? row->data(0, Qt::UserRole).value<ContactSetItem>() : ContactSetItem();
}

QTreeWidgetItem* ContactTreeWidget::addContactItem(QTreeWidgetItem* group, int type, int id,
                                                   const VAddressBook::CONTACT_INFO& info)
{
    const QString display = normalizedPhoneNumber(info.phone);
    // A number that cannot be normalized is only logged; the row is still added, with an empty
    // telephone cell.
    if (display.isEmpty())
        zlog::Main.warning("addContactItem func fail ,CoverToDisplayFormat phone:'%s' wrong",
                           info.phone.toUtf8().constData());
    auto* row = new QTreeWidgetItem(QStringList{info.name, info.department, info.position, display});
    auto* cell = new QWidget(this);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    const QVariant value = QVariant::fromValue(ContactSetItem(info, type, id));

    SelButtonInfor::RowButtons entry;
    // The key is the phone as delivered, not the normalized form shown in the row.
    entry.key = info.phone;
    entry.tree = this;
    VPstnCtrol* p = pstn();
    // Rows built once a conference has begun get no add button; those built earlier hide theirs on
    // s_conferenceBegin.
    if (!conferenceBegan()) {
        auto* add = new QToolButton(cell);
        layout->addWidget(add);
        connect(add, &QToolButton::clicked, this, &ContactTreeWidget::addItemClicked);
        if (p)
            connect(p, &VPstnCtrol::s_conferenceBegin, add, &QWidget::hide);
        add->setToolTip(tr("Add members to participating list"));
        add->setIcon(m_addIcon);
        add->setMaximumSize(kButtonWidth, kButtonHeight);
        add->setProperty(kContactProperty, value);
        entry.addButton = add;
    }
    auto* call = new QToolButton(cell);
    layout->addWidget(call);
    connect(call, &QToolButton::clicked, this, &ContactTreeWidget::callItemClicked);
    call->setToolTip(tr("Call this member"));
    call->setIcon(m_callIcon);
    call->setMaximumSize(kButtonWidth, kButtonHeight);
    call->hide();
    entry.callButton = call;
    SelButtonInfor::instance()->registerRow(entry);

    // No check-box propagation while the row is built.
    const QSignalBlocker quiet(this);
    row->setData(0, Qt::UserRole, value);
    call->setProperty(kContactProperty, value);
    row->setCheckState(0, Qt::Unchecked);
    group->addChild(row);
    // The row must already be in the tree here, because a cell widget is attached by the row's
    // position in the model.
    setItemWidget(row, ColOperation, cell);
    return row;
}

void ContactTreeWidget::updateParent(QTreeWidgetItem* row)
{
    QTreeWidgetItem* parent = row->parent();
    if (!parent)
        return;
    const int count = parent->childCount();
    int checked = 0;
    for (int i = 0; i < count; ++i)
        if (parent->child(i)->checkState(0) == Qt::Checked)
            ++checked;
    // With three rows, 0 checked gives Unchecked, 1 or 2 PartiallyChecked, and 3 Checked.
    parent->setCheckState(0, checked == 0       ? Qt::Unchecked
                             : checked == count ? Qt::Checked
                                                : Qt::PartiallyChecked);
}

void ContactTreeWidget::treeItemChanged(QTreeWidgetItem* item, int)
{
    // The state is read once, before the loop. Checking a group of three makes its first row turn
    // the group PartiallyChecked through updateParent; that nested change returns below, and the
    // loop goes on with Checked until the last row restores the group.
    const Qt::CheckState state = item->checkState(0);
    if (state == Qt::PartiallyChecked)
        return;
    if (item->childCount() > 0) {
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(0, state);
    } else {
        updateParent(item);
    }
}

void ContactTreeWidget::buttonClicked(bool call)
{
    // sender() is valid only while a button's clicked signal is being handled, so a direct call
    // does nothing.
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    const ContactSetItem value = button->property(kContactProperty).value<ContactSetItem>();
    emit s_addClicked(value, call);
    for (int g = 0; g < topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = topLevelItem(g);
        if (group->checkState(0) == Qt::Unchecked)
            continue;
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem* row = group->child(r);
            // Only the first checked row with an equal contact is unchecked; the row change then
            // updates its group.
            if (row->checkState(0) != Qt::Unchecked && contactOf(row) == value) {
                row->setCheckState(0, Qt::Unchecked);
                return;
            }
        }
    }
}

void ContactTreeWidget::addItemClicked()
{
    buttonClicked(false);
}

void ContactTreeWidget::callItemClicked()
{
    buttonClicked(true);
}

void ContactTreeWidget::itemDoubleClickedSlot(QTreeWidgetItem* item, int)
{
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!item || !item->parent())
        return;
    // Double clicks on the check box area add nothing: with a row starting at x = 40, positions up
    // to 58 are ignored and 59 counts.
    if (at.x() > visualItemRect(item).left() + kCheckBoxWidth)
        emit s_addClicked(contactOf(item), false);
}

// Adds to out without clearing it; equal contacts checked in several groups end up as one entry.
void ContactTreeWidget::collectCheckedContacts(QSet<ContactSetItem>& out) const
{
    for (int g = 0; g < topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = topLevelItem(g);
        if (group->checkState(0) == Qt::Unchecked)
            continue;
        for (int r = 0; r < group->childCount(); ++r)
            if (group->child(r)->checkState(0) == Qt::Checked)
                out.insert(contactOf(group->child(r)));
    }
}

void ContactTreeWidget::uncheckAll()
{
    for (int g = 0; g < topLevelItemCount(); ++g)
        if (topLevelItem(g)->checkState(0) != Qt::Unchecked)
            topLevelItem(g)->setCheckState(0, Qt::Unchecked);
}

void ContactTreeWidget::clearContacts()
{
    // The registered entries refer to buttons inside the rows, so they are dropped before clear()
    // removes those rows.
    SelButtonInfor::instance()->unregisterTree(this);
    clear();
}

} // namespace telcon
