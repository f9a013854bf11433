/*
 * Keeps one table row per invited number and draws the row's texts, icons and buttons from that
 * number and its call state. Lookups and the host test read the number kept in the cell's user
 * data; the cell text is only for display. insertInvitee creates a row's cells and buttons and
 * then fills them through the same setters that later updates use. The status cell's user data
 * holds the call state, so a row can be redrawn from its own contents when the telephone host
 * changes. Column widths are shares of the table's width, with the number column making room for
 * the vertical scroll bar.
 */
#include "telephone/ui/InviteTableWidget.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "telephone/ui/ConsoleModules.h"
#include "telephone/ui/ContactPage.h"
#include "telephone/ui/OperateWidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace telcon {

namespace {

// These values index m_icons, which has five entries, so a new icon needs the array enlarged as
// well.
enum IconIndex { IconNone, IconCall, IconHangUp, IconRemove, IconAdd };

constexpr int kRowHeight = 24;

// Decides between the hang-up and the call icon. StateSubmitting and StateHangingUp are not
// listed, so such a row does not count as being in a call.
bool inCall(int state)
{
    return state == CInvite::StateCalling || state == CInvite::StateRinging ||
           state == CInvite::StateConnected;
}

} // namespace

// The host is recognised by the mark at the end of the text, not by number, so setRowNickname must
// have marked the cell before a sort. The host comes first in ascending order; a descending sort
// puts it last.
bool nickNameItem::operator<(const QTableWidgetItem& other) const
{
    const QString mark = InviteTableWidget::hostMark();
    if (text().endsWith(mark))
        return true;
    if (other.text().endsWith(mark))
        return false;
    return text() < other.text();
}

InviteTableWidget::InviteTableWidget(QWidget* parent) : QTableWidget(parent)
{
    m_icons[IconNone] = QIcon();
    m_icons[IconCall] = QIcon(QStringLiteral(":/Res/phone_call.png"));
    m_icons[IconHangUp] = QIcon(QStringLiteral(":/Res/phone_hung.png"));
    m_icons[IconRemove] = QIcon(QStringLiteral(":/Res/delete.png"));
    m_icons[IconAdd] = QIcon(QStringLiteral(":/Res/user-add.ico"));

    setContentsMargins(2, 0, 2, 0);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalScrollBar()->installEventFilter(this);
    // The columns share the visible width: there is never anything to scroll sideways to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setObjectName(QStringLiteral("invitehorizontalHeader"));
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    if (VPstnCtrol* p = pstn())
        connect(p, &VPstnCtrol::s_PSTNHostChanged, this, &InviteTableWidget::slot_PSTNHostChanged);
}

// The mark is translated, so code that adds, strips or tests it must call this method and not
// compare with a fixed string.
QString InviteTableWidget::hostMark()
{
    return tr("(Host)");
}

OperateWidget* InviteTableWidget::operateWidget(int row) const
{
    return qobject_cast<OperateWidget*>(cellWidget(row, ColOperation));
}

// The order matters: cells and button widget must exist before the setters run, and the number
// must be set before nickname and state, because both call isHostRow, which reads it. Sorting has
// to be off meanwhile: otherwise Qt may move the row when a cell changes, and the next call with
// the same index would write into another invitee's row.
void InviteTableWidget::insertInvitee(int row, const Conference::InvitedMember& member, int state)
{
    const QString number = QString::fromStdString(member.contact.phone);
    insertRow(row);
    setItem(row, ColNickname, new nickNameItem());
    for (int c = ColDepartment; c <= ColStatus; ++c)
        setItem(row, c, new QTableWidgetItem());
    auto* operate = new OperateWidget(this, number);
    operate->setBtnIcon(1, m_icons[IconRemove]);
    operate->setBtnToolTip(1, tr("Remove"));
    connect(operate, qOverload<short, const QString&>(&OperateWidget::s_btnClicked), this,
            &InviteTableWidget::s_btnClicked);
    setCellWidget(row, ColOperation, operate);
    setRowNumber(row, number);
    setRowNickname(row, QString::fromStdString(member.contact.name));
    setRowState(row, state);
}

void InviteTableWidget::setRowNickname(int row, const QString& name)
{
    if (QTableWidgetItem* it = item(row, ColNickname))
        it->setText(isHostRow(row) ? name + hostMark() : name);
}

// The cell and tooltip show the normalised form, or the raw number if there is none. The user data
// takes the number unchanged, since findRowByPhone and isHostRow compare it exactly.
void InviteTableWidget::setRowNumber(int row, const QString& number)
{
    QTableWidgetItem* it = item(row, ColNumber);
    if (!it)
        return;
    QString shown = normalizedPhoneNumber(number);
    if (shown.isEmpty()) {
        zlog::Main.warning("CoverToDisplayFormat failed phone : %s", number.toUtf8().constData());
        shown = number;
    }
    it->setText(shown);
    it->setToolTip(shown);
    it->setData(Qt::UserRole, number);
}

void InviteTableWidget::setRowState(int row, int state)
{
    QTableWidgetItem* status = item(row, ColStatus);
    if (!status)
        return;
    // A failed hang-up leaves the call running.
    if (state == -4)
        state = CInvite::StateCalling;
    CInvite* invites = invite();
    const QString text = invites ? invites->getCallStateText(state) : QString::number(state);
    status->setText(text);
    status->setToolTip(text);
    // This is the state after the mapping above: a row given -4 reports StateCalling from
    // rowState.
    status->setData(Qt::UserRole, state);

    OperateWidget* operate = operateWidget(row);
    if (!operate)
        return;
    const bool calling = inCall(state);
    operate->setBtnIcon(0, m_icons[calling ? IconHangUp : IconCall]);
    operate->setBtnToolTip(0, calling ? tr("Hang up ") : tr("Calling"));
    // Button 0 calls or hangs up, button 1 removes. While a request is being submitted neither is
    // offered; in the default case calling also needs a conference that has begun.
    switch (state) {
    case CInvite::StateHangingUp:
    case CInvite::StateSubmitFailed:
        operate->setBtnVisible(0, false);
        operate->setBtnVisible(1, true);
        break;
    case CInvite::StateSubmitting:
        operate->setBtnVisible(0, false);
        operate->setBtnVisible(1, false);
        break;
    default:
        operate->setBtnVisible(0, conferenceBegan());
        operate->setBtnVisible(1, true);
        break;
    }
    // The host's row overrides the switch: it can be called before the conference has begun and
    // after a failed submission. Only the two states in which a request is under way keep the
    // buttons as set above.
    if (isHostRow(row) && state != CInvite::StateHangingUp && state != CInvite::StateSubmitting) {
        operate->setBtnVisible(0, true);
        operate->setBtnVisible(1, true);
    }
}

int InviteTableWidget::rowState(int row) const
{
    QTableWidgetItem* status = item(row, ColStatus);
    return status ? status->data(Qt::UserRole).toInt() : 0;
}

bool InviteTableWidget::isRowInCall(int row) const
{
    return inCall(rowState(row));
}

bool InviteTableWidget::isHostRow(int row) const
{
    const QString number = phoneOfRow(row);
    return !number.isEmpty() && number == hostPhone();
}

QString InviteTableWidget::phoneOfRow(int row) const
{
    QTableWidgetItem* it = item(row, ColNumber);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

// The match is exact on the stored number, so the same number written with other separators is not
// found. With duplicates the topmost row wins; an empty number gives -1 without a log entry.
int InviteTableWidget::findRowByPhone(const QString& number) const
{
    if (number.isEmpty())
        return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (phoneOfRow(r) == number)
            return r;
    zlog::Member.info("not find contact phone %s from InviteTable.", number.toUtf8().constData());
    return -1;
}

// Needed before a name goes back into setRowNickname, which appends the mark on the host's row and
// would otherwise double it.
QString InviteTableWidget::nicknameWithoutHostMark(int row) const
{
    QTableWidgetItem* it = item(row, ColNickname);
    if (!it)
        return QString();
    QString name = it->text();
    if (name.endsWith(hostMark()))
        name.chop(hostMark().size());
    return name;
}

void InviteTableWidget::setRowDetailsAt(int row, const QString& department, const QString& position)
{
    for (const auto& [column, text] :
         {std::pair{ColDepartment, department}, std::pair{ColPosition, position}}) {
        if (QTableWidgetItem* it = item(row, column)) {
            it->setText(text);
            it->setToolTip(text);
        }
    }
}

// A row whose number has no contact keeps the department and position it already shows.
void InviteTableWidget::refreshRowDetails()
{
    if (rowCount() == 0)
        return;
    ContactPage* page = ContactPage::findIn(this);
    if (!page)
        return;
    for (int r = 0; r < rowCount(); ++r) {
        const std::optional<ContactSetItem> entry =
            page->findContactByPhone(checkedPhoneNumber(phoneOfRow(r)));
        if (entry)
            setRowDetailsAt(r, entry->department, entry->position);
    }
}

void InviteTableWidget::clearRows()
{
    for (int r = rowCount() - 1; r >= 0; --r)
        removeRow(r);
    setRowCount(0);
}

// Example: w = 500 gives widths 100, 75, 75, 100, 75, 75; with a scroll bar 17 wide the number
// column drops to 83. Fractions are cut off, so w = 333 fills only 328 pixels. m_numberWidth keeps
// the full share for eventFilter to restore.
void InviteTableWidget::resizeColumns()
{
    // The width inside the frame, beside the row numbers; the number column gives up the
    // vertical scroll bar's width while that shows.
    const double w =
        width() - 2 * frameWidth() - (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    const double shares[] = {0.2, 0.15, 0.15, 0.2, 0.15, 0.15};
    for (int c = 0; c < columnCount() && c < 6; ++c)
        setColumnWidth(c, static_cast<int>(w * shares[c]));
    m_numberWidth = static_cast<int>(w * 0.2);
    if (verticalScrollBar()->isVisible())
        setColumnWidth(ColNumber, m_numberWidth - scrollBarWidth());
}

int InviteTableWidget::scrollBarWidth() const
{
    return verticalScrollBar()->sizeHint().width();
}

void InviteTableWidget::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    resizeColumns();
}

void InviteTableWidget::showRowCallButtons()
{
    for (int r = 0; r < rowCount(); ++r)
        if (OperateWidget* operate = operateWidget(r))
            operate->setBtnVisible(0, true);
}

void InviteTableWidget::applyHostChange(const QString& number)
{
    if (number.isEmpty())
        return;
    const int row = findRowByPhone(number);
    if (row < 0)
        return;
    // Both calls look the host up afresh through isHostRow. The same steps therefore take the mark
    // off the old host's row and put it on the new one's.
    setRowNickname(row, nicknameWithoutHostMark(row));
    setRowState(row, rowState(row));
}

void InviteTableWidget::slot_PSTNHostChanged(QString oldPhone, QString newPhone)
{
    // With sorting on, the new nickname could move the row before its state is written. Switching
    // it back on makes Qt sort again at once, which brings the new host to its place.
    setSortingEnabled(false);
    applyHostChange(oldPhone);
    applyHostChange(newPhone);
    setSortingEnabled(true);
}

bool InviteTableWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The scroll bar can come and go while the table keeps its size, so resizeEvent alone would
    // miss it. Returning true ends the event here, before the scroll bar's own handler.
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        setColumnWidth(ColNumber,
                       event->type() == QEvent::Show ? m_numberWidth - scrollBarWidth() : m_numberWidth);
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

} // namespace telcon
