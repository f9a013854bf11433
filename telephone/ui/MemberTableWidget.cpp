/*
 * Shows the meeting's telephone participants as table rows and keeps icons, bold type, column
 * widths and flashing in step with their records. A row is built from a member record whose
 * pointer stays in the nickname item, and later updates find the row again by terminal id through
 * that pointer. The update methods read the current state from the record, so the caller changes
 * the record first and then asks for the refresh. Button clicks travel the other way, from the
 * cell widget through a slot that turns the button index into a signal. Flashing cells are tracked
 * in a hash keyed by item pointer, which has to be cleared before a row's items are deleted.
 */
#include "telephone/ui/MemberTableWidget.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "telephone/ui/ContactPage.h"
#include "telephone/ui/OperateWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace telcon {

namespace {

// Key into the icon hash, kept clear of the values 0 to 8 that audioIconIndex returns.
constexpr int kIconHangUp = 10;
constexpr int kResizesFollowed = 3;
constexpr int kScrollBarWidth = 16;
constexpr int kRowFlashCount = 6;
// A cell's margins and the header's sort indicator beside its text.
constexpr int kCellPadding = 14;
constexpr int kSortIndicator = 18;

} // namespace

// The item keeps the default type 0, so nickname items are told apart by dynamic_cast and not by
// type().
NickNameItem::NickNameItem(Conference::Member* member) : QTableWidgetItem(0), m_member(member)
{
    updateText();
}

// Also refreshes the cached local 8-bit bytes that operator< compares; after a rename the item
// would otherwise still be ordered by the old name.
void NickNameItem::updateText()
{
    const QString name = m_member ? QString::fromStdString(m_member->nickname) : QString();
    setText(name);
    setToolTip(name);
    m_nameBytes = name.toLocal8Bit();
}

bool NickNameItem::isPhoneHost() const
{
    // Tests one bit of the role mask: actor 5 (binary 101) counts as host, actor 3 (binary 011)
    // does not.
    return m_member && (m_member->actor & 4);
}

// Orders hosts first, then members in audio state 4, then by the bytes of the name. Each later
// criterion counts only when the earlier one ties, so a host named "Z" still comes before a
// non-host named "A".
bool NickNameItem::operator<(const QTableWidgetItem& other) const
{
    const auto* o = dynamic_cast<const NickNameItem*>(&other);
    if (!o)
        return QTableWidgetItem::operator<(other);
    if (isPhoneHost() != o->isPhoneHost())
        return isPhoneHost();
    const bool asking = m_member && m_member->audioStatus == Conference::ASTATUS(4);
    const bool otherAsking = o->m_member && o->m_member->audioStatus == Conference::ASTATUS(4);
    if (asking != otherAsking)
        return asking;
    return qstrcmp(m_nameBytes.constData(), o->m_nameBytes.constData()) < 0;
}

MemberTableWidget::MemberTableWidget(QWidget* parent) : QTableWidget(parent)
{
    // Index 0 is a null icon on purpose: OperateWidget hides a button that is given one, so a
    // state without an icon shows no microphone button.
    m_icons[0] = QIcon();
    m_icons[3] = QIcon(":/Res/mic_open.png");
    m_icons[4] = QIcon(":/Res/mic_mute.png");
    m_icons[5] = QIcon(":/Res/mic_ask.png");
    m_icons[6] = QIcon(":/Res/mic_speak.png");
    m_icons[7] = QIcon(":/Res/mic_speak_2.png");
    m_icons[8] = QIcon(":/Res/mic_speak_3.png");
    m_icons[kIconHangUp] = QIcon(":/Res/phone_hung.png");
    initView();
}

void MemberTableWidget::initView()
{
    setContentsMargins(2, 0, 2, 0);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The scroll bar's show and hide events arrive in eventFilter, which adjusts a column width
    // for them.
    verticalScrollBar()->installEventFilter(this);
    // Only the indicator: sorting stays off, rows keep the order they came in.
    sortByColumn(ColNickname, Qt::AscendingOrder);
    verticalHeader()->setDefaultSectionSize(24);
}

// The speech level matters in state 3 alone. Thresholds are tested from high to low, so the first
// hit wins: level 9 gives 6, level 6 gives 7, level 3 gives 8 and level 1 gives the plain open
// icon 3.
int MemberTableWidget::audioIconIndex(int audioState, int speechLevel)
{
    switch (audioState) {
    case 3:
        if (speechLevel >= 8)
            return 6;
        if (speechLevel >= 5)
            return 7;
        if (speechLevel >= 2)
            return 8;
        return 3;
    case 2:
        return 4;
    case 4:
        return 5;
    default:
        return 0;
    }
}

// Appends a row and returns its index, or -1 for a null member. The cells are created first and
// then filled by the update methods, which look the row up by terminal id.
int MemberTableWidget::insertRowByActor(Conference::Member* member, bool flash)
{
    if (!member)
        return -1;
    // Painting is held back until the row is complete. The null check comes before this, so no
    // early return leaves updates switched off.
    setUpdatesEnabled(false);
    const int row = rowCount();
    insertRow(row);
    setItem(row, ColIdentity, new QTableWidgetItem());
    auto* nick = new NickNameItem(member);
    // Must be in place before the update calls below, because findRow recognises a row by this
    // item's record.
    setItem(row, ColNickname, nick);
    const QString number = QString::fromStdString(member->phoneNumber);
    auto* department = new QTableWidgetItem();
    auto* position = new QTableWidgetItem();
    if (const ContactPage* book = ContactPage::findIn(this))
        if (const std::optional<ContactSetItem> known = book->findContactByPhone(number)) {
            department->setText(known->department);
            position->setText(known->position);
        }
    for (QTableWidgetItem* item : {department, position})
        item->setTextAlignment(Qt::AlignCenter);
    setItem(row, ColDepartment, department);
    setItem(row, ColPosition, position);
    setItem(row, ColNumber, new QTableWidgetItem(normalizedPhoneNumber(number)));
    auto* status = new QTableWidgetItem(tr("In the meeting"));
    status->setTextAlignment(Qt::AlignCenter);
    setItem(row, ColStatus, status);
    auto* operate = new OperateWidget(this, member->termID);
    operate->setBtnIcon(1, m_icons.value(kIconHangUp));
    operate->setBtnToolTip(1, tr("Hang up "));
    // The signal is overloaded for terminal ids and phone numbers; participant rows use the
    // terminal id form.
    connect(operate, qOverload<short, short>(&OperateWidget::s_btnClicked), this,
            &MemberTableWidget::slot_btnClicked);
    setCellWidget(row, ColOperation, operate);
    // These calls need the cells set above: updateActor writes to the identity item without a null
    // check, and updateAudio gives up when the row has no button widget.
    updateActor(member->termID);
    updateNickname(member->termID);
    updateAudio(member->termID);
    fitColumnsToContent();
    zlog::Pstn.detail("cmd:insertRowByActor id:%d; name:%s; phone:%s", member->termID,
                      nick->text().toLocal8Bit().constData(), number.toLocal8Bit().constData());
    setUpdatesEnabled(true);
    const int found = findRow(member->termID);
    // Flashes the text cells from identity to status; the operation column holds a widget and no
    // item.
    if (flash && found >= 0)
        for (int c = ColIdentity; c <= ColStatus; ++c)
            flashItem(item(found, c));
    return found;
}

void MemberTableWidget::flashItem(QTableWidgetItem* target)
{
    if (!target)
        return;
    QObject*& standIn = m_flashTargets[target];
    if (!standIn)
        standIn = TableWidgetItemFlashDef::flashTarget(target, this);
    auto* def = new TableWidgetItemFlashDef(true);
    def->setFlashCount(kRowFlashCount, false);
    def->foreground = QBrush(QColor(255, 0, 0, 255), Qt::SolidPattern);
    def->background = QBrush();
    // The stand-in goes with the table: the controller must not tick it afterwards.
    KWidgetFlashCtrl::instance()->startFlash(standIn, def, true);
}

bool MemberTableWidget::isItemFlashing(const QTableWidgetItem* target) const
{
    QObject* standIn = m_flashTargets.value(target);
    return standIn && KWidgetFlashCtrl::instance()->isFlashing(standIn);
}

void MemberTableWidget::stopRowFlash(int row)
{
    for (int c = ColIdentity; c <= ColStatus; ++c) {
        QTableWidgetItem* target = item(row, c);
        if (QObject* standIn = m_flashTargets.take(target)) {
            KWidgetFlashCtrl::instance()->stopFlash(standIn);
            delete standIn;
        }
    }
}

NickNameItem* MemberTableWidget::nickItem(int row) const
{
    return dynamic_cast<NickNameItem*>(item(row, ColNickname));
}

OperateWidget* MemberTableWidget::operateWidget(int row) const
{
    return qobject_cast<OperateWidget*>(cellWidget(row, ColOperation));
}

// Linear search that returns the first match or -1. It dereferences every row's record on the way,
// so a record must outlive its row, even when another member is looked up.
int MemberTableWidget::findRow(short termID) const
{
    for (int row = 0; row < rowCount(); ++row) {
        NickNameItem* nick = nickItem(row);
        if (nick && nick->member() && nick->member()->termID == termID)
            return row;
    }
    zlog::Member.info("Not found termID:%d from MemberList.", termID);
    return -1;
}

int MemberTableWidget::termIdOfRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    NickNameItem* nick = nickItem(row);
    return nick && nick->member() ? nick->member()->termID : -1;
}

// Sets bold type and the identity text from the record's host bit and returns the row, or -1 if
// the member has no row.
int MemberTableWidget::updateActor(short termID)
{
    const int row = findRow(termID);
    if (row < 0)
        return -1;
    const bool host = nickItem(row)->isPhoneHost();
    QFont bold = font();
    bold.setBold(host);
    for (int c = ColIdentity; c <= ColStatus; ++c)
        if (QTableWidgetItem* cell = item(row, c))
            cell->setFont(bold);
    item(row, ColIdentity)->setText(host ? tr("Host") : tr("Attendee"));
    return row;
}

void MemberTableWidget::updateNickname(short termID)
{
    const int row = findRow(termID);
    if (row < 0)
        return;
    nickItem(row)->updateText();
    fitColumnsToContent();
}

void MemberTableWidget::updateAudio(short termID)
{
    const int row = findRow(termID);
    if (row < 0)
        return;
    // findRow matches only rows with a nickname item and a record, so neither is checked again
    // here.
    NickNameItem* nick = nickItem(row);
    OperateWidget* operate = operateWidget(row);
    if (!operate)
        return;
    const int index = audioIconIndex(static_cast<int>(nick->member()->audioStatus), nick->speechLevel());
    operate->setBtnIcon(0, m_icons.value(index));
    switch (index) {
    case 3:
        operate->setBtnToolTip(0, tr("Forbid to speak"));
        break;
    case 4:
        operate->setBtnToolTip(0, tr("Allow to speak"));
        break;
    case 5:
        operate->setBtnToolTip(0, tr("Requesting to speak"));
        break;
    case 6:
    case 7:
    case 8:
        operate->setBtnToolTip(0, tr("Stop speaking"));
        break;
    default:
        return;
    }
    // Only a pending request (index 5) flashes; moving on to an open, closed or speaking icon
    // stops it.
    operate->setBtnFlash(0, index == 5);
}

void MemberTableWidget::setInputEnergy(short termID, int level)
{
    const int row = findRow(termID);
    if (row < 0)
        return;
    // The level is stored in the item so that a later updateAudio, called for a state change,
    // still picks the icon for the last known level.
    nickItem(row)->setSpeechLevel(level);
    updateAudio(termID);
}

void MemberTableWidget::removeRowByTerm(short termID)
{
    const int row = findRow(termID);
    if (row < 0) {
        zlog::Member.warning("MemberUI:termID %d not find.", termID);
        return;
    }
    stopRowFlash(row);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    removeRow(row);
}

void MemberTableWidget::clearRows()
{
    // Going from the last row up keeps the remaining indexes valid while rows disappear.
    for (int row = rowCount() - 1; row >= 0; --row) {
        stopRowFlash(row);
        removeRow(row);
    }
    setRowCount(0);
}

void MemberTableWidget::refreshContactInfo()
{
    const ContactPage* book = ContactPage::findIn(this);
    if (rowCount() == 0 || !book)
        return;
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem* number = item(row, ColNumber);
        const std::optional<ContactSetItem> known =
            number ? book->findContactByPhone(checkedPhoneNumber(number->text())) : std::nullopt;
        // A number the contact book does not know keeps the department and position already shown.
        if (!known)
            continue;
        item(row, ColDepartment)->setText(known->department);
        item(row, ColDepartment)->setToolTip(known->department);
        item(row, ColPosition)->setText(known->position);
        item(row, ColPosition)->setToolTip(known->position);
    }
}

void MemberTableWidget::slot_btnClicked(short index, short termID)
{
    if (index == 0)
        emit s_audioClicked(termID);
    else if (index == 1)
        emit s_hungupClicked(termID);
}

void MemberTableWidget::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // Only the first three resizes lay the columns out by share; after that, resizing leaves the
    // widths as they are.
    if (m_resizeCount >= kResizesFollowed)
        return;
    ++m_resizeCount;
    const double w = event->size().width();
    // The shares add up to 0.98: a width of 1000 gives 100, 200, 120, 120, 200, 120 and 120, which
    // leaves 20 free.
    const double shares[] = {0.1, 0.2, 0.12, 0.12, 0.2, 0.12, 0.12};
    for (int c = 0; c < columnCount() && c < 7; ++c)
        setColumnWidth(c, static_cast<int>(shares[c] * w));
    fitColumnsToContent();
}

// The widest header or cell plus padding. With a header text of 60 pixels in the sorted column and
// a widest cell of 70, the header wins with 60 + 18, and the result is 78 + 14 = 92.
int MemberTableWidget::contentWidth(int column) const
{
    int need = 0;
    if (const QTableWidgetItem* head = horizontalHeaderItem(column))
        need = horizontalHeader()->fontMetrics().horizontalAdvance(head->text()) +
               (column == horizontalHeader()->sortIndicatorSection() ? kSortIndicator : 0);
    // Rows of the telephone host are bold.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int row = 0; row < rowCount(); ++row) {
        if (const QTableWidgetItem* cell = item(row, column))
            need = std::max(need, metrics.horizontalAdvance(cell->text()));
        else if (const QWidget* widget = cellWidget(row, column))
            need = std::max(need, widget->sizeHint().width());
    }
    return need + kCellPadding;
}

void MemberTableWidget::fitColumnsToContent()
{
    if (columnCount() <= ColOperation)
        return;
    // Status is served first, nickname from what is left. If status lacks 30 pixels while
    // department can spare 20 and position 25, department gives 20 and position 10. When the
    // givers run out, the column stays short.
    for (const int wanting : {ColStatus, ColNickname}) {
        int missing = contentWidth(wanting) - columnWidth(wanting);
        for (const int giving : {ColDepartment, ColPosition, ColNumber, ColIdentity, ColOperation}) {
            if (missing <= 0)
                break;
            const int spare = columnWidth(giving) - contentWidth(giving);
            if (spare <= 0)
                continue;
            const int moved = std::min(spare, missing);
            setColumnWidth(giving, columnWidth(giving) - moved);
            setColumnWidth(wanting, columnWidth(wanting) + moved);
            missing -= moved;
        }
    }
}

bool MemberTableWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // The position column pays for the scroll bar: 120 pixels become 104 when it appears and
        // 120 again when it hides.
        const int delta = event->type() == QEvent::Show ? -kScrollBarWidth : kScrollBarWidth;
        setColumnWidth(ColPosition, columnWidth(ColPosition) + delta);
        return true;
    }
    return false;
}

} // namespace telcon
