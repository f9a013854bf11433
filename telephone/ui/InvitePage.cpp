/*
 * Runs the console's invitation list. People reach it by a typed number, from the address book, or
 * from the server's list after login, and the phone number is the key that ties everything
 * together. Adding someone touches three places: the table row, the request to the invitation
 * module and the marks in the address book; removing takes them back. The module's signals then
 * move each row from state to state. Before the conference begins, invitees are only registered
 * and the host's call decides whether it starts; afterwards new invitees are called directly.
 */
#include "telephone/ui/InvitePage.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/TextHelpers.h"
#include "telephone/ui/ConsoleModules.h"
#include "telephone/ui/ContactPage.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/InviteTableWidget.h"
#include "telephone/ui/InviteeRecords.h"
#include "telephone/ui/SelButtonInfor.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace telcon {

namespace {

// How long either suggestion pop-up is shown.
constexpr int kSuggestionSeconds = 10;

} // namespace

using invitee::displayForm;
using invitee::findInvitee;
using invitee::invitedAs;
using invitee::isInvitee;
using invitee::literalBoxText;
using invitee::nameOf;
using invitee::numberOf;
using invitee::ownContact;

// buildForm has to come first: the event filters and connections below need its widgets.
InvitePage::InvitePage(QWidget* parent) : QWidget(parent)
{
    buildForm();
    // The two filters let Enter in the phone field add the number and Enter in the host box start
    // the call; see eventFilter.
    m_phone->installEventFilter(this);
    m_host->installEventFilter(this);

    connect(ContactUserInf::instance(), &ContactUserInf::s_refreshInfo, this, &InvitePage::slot_refreshInfo);
    connect(m_nickname, &QFindEdit::s_findFinished, this, &InvitePage::findFinishedSlot);
    connect(m_phone, &QFindEdit::s_findFinished, this, &InvitePage::findFinishedSlot);
    connect(m_phone, &QFindEdit::s_addMenber, this, &InvitePage::addMemSlot);
    connect(m_inputAdd, &QPushButton::clicked, this, &InvitePage::addBtnClicked);
    // activated() reports a choice made by the user only. Filling or selecting in code, as
    // initFinishSlot does, does not reach the slot.
    connect(m_host, qOverload<int>(&QComboBox::activated), this, &InvitePage::currentIndexChangedSlot);
    connect(m_table, &InviteTableWidget::s_btnClicked, this, &InvitePage::operBtnClicked);
    connect(m_start, &QPushButton::clicked, this, &InvitePage::startBtnClicked);
    connect(m_callAll, &QPushButton::clicked, this, &InvitePage::slot_callAll);
    connect(m_removeAll, &QPushButton::clicked, this, &InvitePage::slot_removeAll);
    connect(m_table, &QWidget::customContextMenuRequested, this, &InvitePage::contextMenuSlot);
    connectModules();
    // Where the fields and buttons lie, for support sessions and the scripts that drive a run.
    m_places = new PlaceLogger(this, "Invite list", [this] {
        return QList<QPair<QString, QWidget*>>{
            {"lineEdit_nickname", m_nickname},    {"lineEdit_phone", m_phone},
            {"pushButton_input_add", m_inputAdd}, {"comboBox_host", m_host},
            {"pushButton_start", m_start},        {"pushButton_CAll", m_callAll},
            {"pushButton_RAll", m_removeAll}};
    });
}

// Stacks three parts from top to bottom: the row for typing a number, the table, and the row with
// the host choice and the buttons. It creates widgets only; the constructor makes the connections.
void InvitePage::buildForm()
{
    setObjectName(QStringLiteral("invitePage"));
    setWindowTitle(QStringLiteral("InvitePage"));
    resize(618, 255);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_addRow = new QWidget(this);
    m_addRow->setObjectName(QStringLiteral("widget_add"));
    auto* addLayout = new QHBoxLayout(m_addRow);
    addLayout->setObjectName(QStringLiteral("horizontalLayout"));
    addLayout->setSpacing(5);
    addLayout->setContentsMargins(5, 3, 5, 4);
    m_nickname = new QFindEdit(m_addRow);
    m_nickname->setObjectName(QStringLiteral("lineEdit_nickname"));
    m_nickname->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_nickname->setFixedWidth(100);
    m_nickname->setPlaceholderText(tr("Nickname"));
    addLayout->addWidget(m_nickname);
    m_phone = new QFindEdit(m_addRow);
    m_phone->setObjectName(QStringLiteral("lineEdit_phone"));
    m_phone->setPlaceholderText(tr("Mobile or fixed-line(extension with \"-\")"));
    addLayout->addWidget(m_phone);
    m_inputAdd = new QPushButton(tr("Add +"), m_addRow);
    m_inputAdd->setObjectName(QStringLiteral("pushButton_input_add"));
    m_inputAdd->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_inputAdd->setFixedWidth(55);
    // Otherwise a surrounding dialog could press this button on Enter; Enter in the phone field is
    // handled by eventFilter instead.
    m_inputAdd->setAutoDefault(false);
    addLayout->addWidget(m_inputAdd);
    layout->addWidget(m_addRow);

    m_table = new InviteTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The count has to agree with the six labels set next.
    m_table->setColumnCount(6);
    m_table->setHorizontalHeaderLabels(
        {tr("Nickname"), tr("Department"), tr("Position"), tr("Number"), tr("Status"), tr("Operation")});
    m_table->horizontalHeader()->setSectionsClickable(false);
    // The column is chosen before sorting is switched on, so the table sorts by nickname from the
    // start. From then on a row number holds only until the next change, which is why the slots
    // look rows up by phone number.
    m_table->sortByColumn(InviteTableWidget::ColNickname, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    layout->addWidget(m_table);

    m_hostRow = new QWidget(this);
    m_hostRow->setObjectName(QStringLiteral("widget_host"));
    m_hostLayout = new QHBoxLayout(m_hostRow);
    m_hostLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_hostLayout->setSpacing(5);
    m_hostLayout->setContentsMargins(5, 3, 5, 3);
    m_callAll = new QPushButton(tr("Call all"), m_hostRow);
    m_callAll->setObjectName(QStringLiteral("pushButton_CAll"));
    // This button and "Remove all" start hidden, so the row first offers only the host choice and
    // the start button.
    m_callAll->hide();
    m_hostLayout->addWidget(m_callAll);
    m_removeAll = new QPushButton(tr("Remove all"), m_hostRow);
    m_removeAll->setObjectName(QStringLiteral("pushButton_RAll"));
    m_removeAll->hide();
    m_hostLayout->addWidget(m_removeAll);
    m_hostLabel = new QLabel(tr("Select the meeting host:"), m_hostRow);
    m_hostLabel->setObjectName(QStringLiteral("label"));
    m_hostLayout->addWidget(m_hostLabel);
    m_host = new QComboBox(m_hostRow);
    m_host->setObjectName(QStringLiteral("comboBox_host"));
    m_host->setEditable(false);
    m_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hostLayout->addWidget(m_host);
    m_hostLayout->addSpacerItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_start = new QPushButton(tr("Begin to call"), m_hostRow);
    m_start->setObjectName(QStringLiteral("pushButton_start"));
    m_start->setAutoDefault(true);
    m_hostLayout->addWidget(m_start);
    layout->addWidget(m_hostRow);
}

// A module that is not there is passed over and the page simply gets none of its signals. It is
// called once, from the constructor: a second call would double the connections and run each slot
// twice.
void InvitePage::connectModules()
{
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN)) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &InvitePage::initFinishSlot);
        connect(login, &CLoginMgr::s_systemDropped, this, &InvitePage::systemDroppedSlot);
    }
    if (CInvite* i = invite()) {
        connect(i, &CInvite::s_inviteStateChanged, this, &InvitePage::inviteStateChangedSlot);
        connect(i, &CInvite::s_rspInviteID, this, &InvitePage::rspInviteIDSlot);
        connect(i, &CInvite::s_modifyPSTNInvitee, this, &InvitePage::modifyPSTNInviteeSlot);
        connect(i, &CInvite::s_modifyPSTNInviteeFail, this, &InvitePage::modifyPSTNInviteeFailSlot);
        connect(i, &CInvite::s_getInviteMembers, this, &InvitePage::getInviteMembersSlot);
        connect(i, &CInvite::s_invitedFail, this, &InvitePage::invitedFailSlot);
        connect(i, &CInvite::s_hungupSuccess, this, &InvitePage::slot_hungupSuccess);
    }
    if (VPstnCtrol* p = pstn()) {
        connect(p, &VPstnCtrol::s_conferenceBegin, this, &InvitePage::conferenceBeganSlot);
        connect(p, &VPstnCtrol::s_beginConferenceFail, this, &InvitePage::beginConferenceFailSlot);
        connect(p, &VPstnCtrol::s_pstnMeetData, this, &InvitePage::pstnMeetDataSlot);
        connect(p, &VPstnCtrol::s_PSTNHostChanged, this, &InvitePage::slot_PSTNHostChanged);
        connect(p, &VPstnCtrol::s_setPSTNHostFail, this, &InvitePage::slot_setPSTNHostFail);
        connect(p, &VPstnCtrol::s_beginConferenceRsp, this, &InvitePage::slot_beginConferenceRsp);
        // The panel that runs the automatic-call countdown listens to the module.
        connect(this, &InvitePage::s_cancelCountdown, p, qOverload<>(&VPstnCtrol::s_cancelCountdown));
    }
}

int InvitePage::inviteeCount() const
{
    return m_table->rowCount();
}

void InvitePage::refreshContactDetails()
{
    m_table->refreshRowDetails();
}

// The box is modal over the given parent, or over the page when none is given.
void InvitePage::tip(const QString& text, QWidget* parent)
{
    ZTMsgBox::information(parent ? parent : this, tr("Tip"), text, ZTMsgBox::Ok, 0, -1);
}

// ---- common steps -------------------------------------------------------------------

void InvitePage::markInBook(const QString& number)
{
    // Before the conference a contact's row has an add button, afterwards a call button, so the
    // state of the matching one is switched off. The set of added keys is kept only before the
    // beginning.
    SelButtonInfor* marks = SelButtonInfor::instance();
    if (conferenceBegan()) {
        marks->setCallState(number, false);
    } else {
        marks->setAddState(number, false);
        marks->addAddedKey(number);
    }
}

void InvitePage::unmarkInBook(const QString& number)
{
    // The mirror of markInBook: it switches the button for the current phase back on and, before
    // the conference, drops the added key.
    SelButtonInfor* marks = SelButtonInfor::instance();
    if (conferenceBegan()) {
        marks->setCallState(number, true);
    } else {
        marks->setAddState(number, true);
        marks->removeAddedKey(number);
    }
}

// One request for all contacts given. A running conference calls them at once; before that they
// are only added to the list and stay there until called. An empty list or a missing module sends
// nothing.
void InvitePage::sendInvites(const Conference::ContactSeq& contacts)
{
    CInvite* i = invite();
    if (!i || contacts.empty())
        return;
    pstnMeetUIInterface* ui = getPstnMeetUi();
    // Without the main interface no text message is asked for.
    const bool sms = ui && ui->isCallFailSendSms();
    if (conferenceBegan())
        i->callInvite(contacts, sms);
    else
        i->addPSTNInvite(contacts, sms);
}

// Sorting must be off when this runs. The row is appended at the end and its details are written
// by that same index; with sorting on, the row could move after the insertion and the details
// would land on another person.
void InvitePage::insertRowOf(const Conference::InvitedMember& member, const ContactSetItem* picked)
{
    const int row = m_table->rowCount();
    m_table->insertInvitee(row, member, member.state);
    // A contact picked from the address book brings its department and position; any
    // other number shows those of the book's entry for it, when the book has one.
    std::optional<ContactSetItem> entry;
    // The book is searched only for numbers that did not come from it, with the number brought to
    // its checked form first.
    if (!picked)
        if (const ContactPage* book = ContactPage::findIn(this))
            entry = book->findContactByPhone(checkedPhoneNumber(numberOf(member.contact)));
    // A picked contact wins over the book's entry; with neither, both columns keep what
    // insertInvitee gave them. The pointer may refer to the local entry, which outlives this
    // statement.
    if (const ContactSetItem* details = picked ? picked : entry ? &*entry : nullptr)
        m_table->setRowDetailsAt(row, details->department, details->position);
    updateHostItem(member);
}

void InvitePage::addInviteeRow(const Conference::InvitedMember& member, const ContactSetItem* picked)
{
    m_table->setSortingEnabled(false);
    insertRowOf(member, picked);
    // Switching sorting on again sorts the table, so the new row takes its place only now.
    m_table->setSortingEnabled(true);
    emit s_invitelistSize(m_table->rowCount());
}

// Does for many rows what addInviteeRow does for one, but sorts once and reports the size once:
// 200 picked contacts cause one sort and one signal, not 200.
void InvitePage::addPickedRows(const QList<std::pair<Conference::InvitedMember, ContactSetItem>>& rows)
{
    m_table->setSortingEnabled(false);
    for (const auto& [member, picked] : rows)
        insertRowOf(member, &picked);
    m_table->setSortingEnabled(true);
    emit s_invitelistSize(m_table->rowCount());
}

// Compares the bytes exactly, so the number must be written as the member list has it: the same
// number with a space or prefix added does not match. Without the member module nobody counts as
// being in the meeting.
bool InvitePage::isPhoneInMeeting(const QString& number) const
{
    CMemberMgr* m = members();
    if (!m)
        return false;
    const QByteArray wanted = number.toLocal8Bit();
    for (MemberInfo* info : m->getMembers(false))
        if (QByteArray::fromStdString(info->member.phoneNumber) == wanted)
            return true;
    return false;
}

void InvitePage::cancelCallOf(const QString& number)
{
    // The call is cancelled by the contact's id and type, which only the invitee's record holds; a
    // number without a record has nothing to cancel.
    Conference::InvitedMember* invitee = findInvitee(number);
    if (!invitee)
        return;
    Conference::ContactIdType id;
    id.id = invitee->contact.id;
    id.type = invitee->contact.type;
    invite()->cancelCall(id);
}

// Removes a number everywhere. The call is cancelled first because that needs the invitee's
// record, which removeInviteeOfMember deletes. After that the host choice loses the number and the
// address book offers it again.
void InvitePage::removeInviteeNumber(const QString& number)
{
    if (isInvitee(number))
        cancelCallOf(number);
    removeInviteeOfMember(number);
    removeHostItem(number);
    unmarkInBook(number);
}

// Takes away only the row and the module's record. The host choice and the marks in the address
// book stay, unlike in removeInviteeNumber; restoreInviteeOfMember is the way back.
void InvitePage::removeInviteeOfMember(const QString& number)
{
    const int row = m_table->findRowByPhone(number);
    if (row >= 0) {
        QScrollBar* bar = m_table->verticalScrollBar();
        // Scrolls back by one step before the row disappears; the scroll bar itself stops at its
        // minimum.
        bar->setValue(bar->value() - bar->singleStep());
        m_table->removeRow(row);
    }
    // Sent even when no row was found, so listeners get the current size in either case.
    emit s_invitelistSize(m_table->rowCount());
    if (Conference::InvitedMember* invitee = findInvitee(number))
        invite()->removeInvitee(Conference::INV_TYPE_PSTN, invitee->contact);
}

void InvitePage::restoreInviteeOfMember(const Conference::Member& member)
{
    const QString number = QString::fromStdString(member.phoneNumber);
    // A member without a number cannot be invited by phone, and a number that has a row already
    // must not get a second one.
    if (number.isEmpty() || m_table->findRowByPhone(number) >= 0)
        return;
    // The member's contact id and type are kept, so that later requests, such as cancelCallOf,
    // name the same contact.
    const Conference::InvitedMember record =
        invitedAs(ownContact(number, QString::fromStdString(member.nickname), member.contactId.id,
                             member.contactId.type),
                  CInvite::StatePrepared);
    addInviteeRow(record);
    if (CInvite* i = invite())
        i->updateInvitee(Conference::INV_TYPE_PSTN, record);
}

// ---- login and drop -----------------------------------------------------------------

void InvitePage::initFinishSlot()
{
    // Undoes systemDroppedSlot, which disables the whole page.
    setEnabled(true);
    // Whatever the host's call did while the console was away, the page begins idle:
    // the invitees fetched next put it back to calling when the server still calls the
    // chosen host.
    setStartCalling(false);
    m_host->setEnabled(true);
    // The rows of the earlier connection go; getInviteMembersSlot fills the table again from the
    // server's list.
    m_table->clearRows();
    m_table->resizeColumns();
    m_host->clear();
    // Several host numbers may be stored, separated by semicolons. Empty parts are dropped, so
    // "101;;102;" gives two entries.
    const QStringList stored =
        getAppDataSaveFile()->getString(AppData::pstnhostPhone).split(';', Qt::SkipEmptyParts);
    for (const QString& part : stored) {
        const QString number = checkedPhoneNumber(part);
        // The box shows the normalized form, while the checked number is kept as the item's data.
        m_host->addItem(normalizedPhoneNumber(number), number);
    }
    selectDefaultHost();
    QTimer::singleShot(invitee::kSuggestionDelayMs, this, &InvitePage::slot_startConfSug);
}

void InvitePage::systemDroppedSlot()
{
    setEnabled(false);
}

void InvitePage::pstnMeetDataSlot(bool bBegan, int)
{
    // A conference that is already running gets its own layout, and the host choice is not
    // prepared.
    if (bBegan) {
        layOutBegun();
        return;
    }
    m_hostRow->show();
    m_start->setEnabled(true);
}

void InvitePage::getInviteMembersSlot(bool bSuccess)
{
    zlog::Member.detail("getInviteMembersSlot: %d", bSuccess ? 1 : 0);
    CInvite* i = invite();
    // A failed fetch leaves the table as it is.
    if (!bSuccess || !i)
        return;
    const QString chosen = chosenHost();
    // The loop runs over a copy, so a slot that changes the module's list while rows are being
    // added does not disturb the iterators.
    const InviteeMap invitees = i->getInvitees();
    for (auto it = invitees.cbegin(); it != invitees.cend(); ++it) {
        // The answer may come when some rows exist already; those are kept and only missing
        // numbers are added.
        if (m_table->findRowByPhone(it.key()) < 0)
            addInviteeRow(it.value());
        const int state = it.value().state;
        if ((state == CInvite::StateCalling || state == CInvite::StateRinging) && it.key() == chosen) {
            setStartCalling(true);
            m_host->setEnabled(true);
        }
        // Done for rows that existed before as well, so the address book knows each invitee as
        // added.
        SelButtonInfor::instance()->addAddedKey(it.key());
    }
}

// ---- typed numbers --------------------------------------------------------------------

void InvitePage::addMemSlot(QString text)
{
    // The text goes into the field first, so it takes the same path and the same checks as a typed
    // number.
    m_phone->setText(text);
    addBtnClicked();
}

// Tests in this order: blank, not a phone number, already invited, already in the meeting. The
// first that applies ends with a message; except for the blank one, both fields are emptied before
// it.
void InvitePage::addBtnClicked()
{
    // Trims the ends and turns inner runs of white space into one space, so an entry of blanks
    // only counts as empty.
    const QString text = m_phone->text().simplified();
    if (text.isEmpty()) {
        tip(tr("Phone number cannot be blank."));
        return;
    }
    auto clearFields = [this] {
        m_nickname->clear();
        m_phone->clear();
    };
    QString number;
    // On success number holds the checked form. All later steps use it and not the typed text,
    // because it is the key for rows and invitees.
    const int code = checkPhoneNumber(text, number);
    if (code != PhoneNumberOk) {
        clearFields();
        // The message repeats what the user typed, so it is made literal for the box.
        tip(literalBoxText(phoneNumberErrText(text, code)));
        return;
    }
    if (isInvitee(number)) {
        clearFields();
        tip(tr("This telephone user is in the invitation list already."));
        return;
    }
    if (isPhoneInMeeting(number)) {
        clearFields();
        tip(tr("This telephone user is in the in the meeting already."));
        return;
    }
    // Has to be read before clearFields() empties the field. A blank nickname is replaced by the
    // normalized number.
    QString nickname = m_nickname->text();
    if (nickname.isEmpty())
        nickname = normalizedPhoneNumber(number);
    clearFields();
    addInvitee(number, nickname);
}

// Checks for duplicates itself, because it can be called without addBtnClicked and its tests.
void InvitePage::addInvitee(const QString& number, const QString& nickname)
{
    if (isInvitee(number)) {
        tip(tr("This telephone user is in the invitation list already."));
        return;
    }
    if (isPhoneInMeeting(number)) {
        tip(tr("This telephone user is in the meeting already."));
        return;
    }
    Conference::Contact contact;
    // A number the address book knows takes the book's contact, and the given nickname is then not
    // used. Only an unknown number gets a contact made from number and nickname.
    const ContactPage* book = ContactPage::findIn(this);
    const std::optional<ContactSetItem> known = book ? book->findContactByPhone(number) : std::nullopt;
    if (known)
        known->toContact(contact, true);
    else
        contact = ownContact(number, nickname);
    if (contact.name.empty())
        contact.name = normalizedPhoneNumber(number).toStdString();
    // The row goes in before the request is sent: the answers find their row by number, and
    // rspInviteIDSlot or invitedFailSlot would pass over one that does not exist yet.
    addInviteeRow(invitedAs(contact, CInvite::StateSubmitting));
    sendInvites({contact});
    markInBook(number);
}

void InvitePage::slot_refreshInfo()
{
    // Both fields offer the same labels, so a person can be found from either the nickname or the
    // phone field.
    const QStringList labels = ContactUserInf::instance()->labels();
    m_nickname->wordList() = labels;
    m_phone->wordList() = labels;
}

void InvitePage::findFinishedSlot(QString label)
{
    QString name;
    QString phone;
    // A label that cannot be resolved leaves both fields as they were; a known one fills both,
    // whichever field was used.
    if (!ContactUserInf::instance()->findByLabel(name, phone, label))
        return;
    m_nickname->setText(name);
    m_phone->setText(phone);
}

// ---- contacts from the address book --------------------------------------------------

void InvitePage::addContacts(QSet<ContactSetItem>& items)
{
    // Contacts are gathered first, so the whole selection goes out as one request and the table is
    // sorted once. People already invited or in the meeting are skipped without a message, unlike
    // in addContact.
    Conference::ContactSeq contacts;
    QList<std::pair<Conference::InvitedMember, ContactSetItem>> rows;
    // A copy, because the elements of a set are constant and the type is changed on the next line.
    for (ContactSetItem item : items) {
        item.type = contactTypeForAddressType(item.type);
        if (isInvitee(item.phone) || isPhoneInMeeting(item.phone))
            continue;
        Conference::Contact contact;
        item.toContact(contact, false);
        contacts.push_back(contact);
        rows.append({invitedAs(contact, CInvite::StateSubmitting), item});
        markInBook(item.phone);
    }
    // Everyone was skipped: there is no row to add and no request to send.
    if (rows.isEmpty())
        return;
    addPickedRows(rows);
    sendInvites(contacts);
}

// Adds one contact and says so when it cannot. Passing the item along lets the row show its
// department and position without a search in the book.
void InvitePage::addContact(const ContactSetItem& item, bool startNow)
{
    if (item.phone.isEmpty()) {
        tip(tr("Phone number cannot be blank"));
        return;
    }
    if (isInvitee(item.phone)) {
        tip(tr("This telephone user is in the invitation list already."));
        return;
    }
    if (isPhoneInMeeting(item.phone)) {
        tip(tr("This telephone user is in the in the meeting already."));
        return;
    }
    Conference::Contact contact;
    item.toContact(contact, true);
    addInviteeRow(invitedAs(contact, CInvite::StateSubmitting), &item);
    sendInvites({contact});
    // startNow counts only before the conference: once it has begun, sendInvites has already
    // called the contact.
    if (startNow && !conferenceBegan())
        startBtnClicked();
    markInBook(item.phone);
}

// ---- answers of the invitation module -------------------------------------------------

void InvitePage::inviteStateChangedSlot(Conference::INVITE_TYPE type, Conference::InvitedMember member)
{
    if (type != Conference::INV_TYPE_PSTN)
        return;
    const QString number = numberOf(member.contact);
    const int state = member.state;
    zlog::Member.detail("%s state change %d", number.toUtf8().constData(), state);
    const int row = m_table->findRowByPhone(number);
    // Placeholder
    if (row >= 0)
        m_table->setRowState(row, state);
    // Taken once, since the host's states have a meaning beyond their row: they tell whether the
    // attempt to begin is under way or has failed.
    const bool isHost = number == hostPhone();
    // While the host is being called the choice is locked, so that the host cannot be changed
    // under a running call.
    if (isHost && (state == CInvite::StateCalling || state == CInvite::StateRinging)) {
        setStartCalling(true);
        m_host->setEnabled(false);
    }
    const bool began = conferenceBegan();
    // The comparisons rely on the numeric order of the CInvite states: everything from
    // StateNoAnswer up counts as a failed call here. After the beginning, a host who does not
    // answer changes only the row.
    if (state >= CInvite::StateNoAnswer && !began && isHost && row >= 0)
        beginConferenceFailSlot(tr("Calling the host failure!"));
    if (!began && state >= CInvite::StateHungUp &&
        getAppDataSaveFile()->getString(AppData::pstnhostPhone) == number) {
        setStartCalling(false);
        m_host->setEnabled(true);
    }
}

void InvitePage::rspInviteIDSlot(Conference::INVITE_TYPE type, Conference::ContactSeq ids)
{
    if (type != Conference::INV_TYPE_PSTN || ids.empty())
        return;
    // The server has accepted the invitations. In a running conference that means they are being
    // called; before it they only wait, so a row goes from StateSubmitting to StatePrepared.
    const int state = conferenceBegan() ? CInvite::StateCalling : CInvite::StatePrepared;
    for (const Conference::Contact& c : ids) {
        const int row = m_table->findRowByPhone(numberOf(c));
        if (row >= 0)
            m_table->setRowState(row, state);
    }
}

void InvitePage::invitedFailSlot(Conference::INVITE_TYPE type, Conference::ContactSeq members, QString errStr)
{
    if (type != Conference::INV_TYPE_PSTN)
        return;
    const QString host = chosenHost();
    const QString phoneHost = hostPhone();
    // Only noted inside the loop, so the failure is reported once even if several of the contacts
    // match the host.
    bool hostFailed = false;
    for (const Conference::Contact& c : members) {
        const QString number = numberOf(c);
        const int row = m_table->findRowByPhone(number);
        // A number without a row is passed over completely: no message, and no effect on the host.
        if (row < 0)
            continue;
        zlog::Pstn.error("invitedFailSlot: name:%s, phone:%s, errinfo:%s", c.name.c_str(), c.phone.c_str(),
                         errStr.toUtf8().constData());
        // The failure is named by how far the row had come: from submitting it becomes a failed
        // submission, from prepared a connection error. A row in another state, such as calling,
        // keeps it.
        const int state = m_table->rowState(row);
        if (state == CInvite::StateSubmitting)
            m_table->setRowState(row, CInvite::StateSubmitFailed);
        else if (state == CInvite::StatePrepared)
            m_table->setRowState(row, CInvite::StateConnectError);
        sysMsg(tr("Invite \"%1\" failed, errinfo:%2").arg(nameOf(c), errStr));
        // The host may be known from the choice box or from hostPhone(), and either match counts.
        // The test for an empty number keeps a contact without one from matching an unset host.
        if (!number.isEmpty() && (number == host || number == phoneHost))
            hostFailed = true;
    }
    // Another number's failure leaves the host's call running: only the host's own
    // failure ends the attempt to begin.
    if (!conferenceBegan() && hostFailed)
        beginConferenceFailSlot(tr("Calling the host failure!"));
}

// The table changes its nickname here, on the module's confirmation, and not when the user enters
// it in setNicknameSlot. The row is found by number, which identifies it whatever it is called.
void InvitePage::modifyPSTNInviteeSlot(Conference::INVITE_TYPE type, Conference::Contact oldContact,
                                       Conference::Contact newContact)
{
    if (type != Conference::INV_TYPE_PSTN)
        return;
    sysMsg(tr("\"%1\" nickname is changed to: \"%2\".").arg(nameOf(oldContact), nameOf(newContact)));
    const int row = m_table->findRowByPhone(numberOf(newContact));
    if (row >= 0)
        m_table->setRowNickname(row, nameOf(newContact));
}

void InvitePage::modifyPSTNInviteeFailSlot(Conference::INVITE_TYPE type, Conference::Contact contact)
{
    if (type != Conference::INV_TYPE_PSTN)
        return;
    // The row still shows the old nickname, so there is nothing to put back. The text is made
    // literal because a nickname may hold any characters.
    ZTMsgBox::information(
        this, tr("Change nickname failure"),
        literalBoxText(
            tr("Failed to change the user %1(%2) nickname.").arg(nameOf(contact), numberOf(contact))),
        ZTMsgBox::Ok, 0, -1);
}

void InvitePage::slot_hungupSuccess(Conference::Contact contact)
{
    const int row = m_table->findRowByPhone(numberOf(contact));
    // Back to prepared and not removed, so the person can be called again from the same row.
    if (row >= 0)
        m_table->setRowState(row, CInvite::StatePrepared);
}

void InvitePage::slot_hungupFailed(Conference::Contact contact)
{
    const int row = m_table->findRowByPhone(numberOf(contact));
    // A contact without a row gets no message either.
    if (row < 0)
        return;
    m_table->setRowState(row, -4);
    sysMsg(tr("Hung up member \"%1\" failure!").arg(nameOf(contact)));
}

// ---- row buttons, "Call all", "Remove all" ------------------------------------------------

void InvitePage::operBtnClicked(short index, QString number)
{
    // The button reports its number and not its row, because sorting may have moved the row since
    // the button was made.
    const int row = m_table->findRowByPhone(number);
    if (row < 0)
        return;
    const int state = m_table->rowState(row);
    if (index != 0) {
        if (state == CInvite::StateCalling || state == CInvite::StateRinging) {
            cancelCallOf(number);
            m_table->setRowState(row, CInvite::StatePrepared);
        }
        removeInviteeNumber(number);
        // With the host gone the attempt to begin is over, so the page leaves the calling state
        // and the host can be chosen again.
        if (number == hostPhone()) {
            setStartCalling(false);
            m_host->setEnabled(true);
        }
        return;
    }
    if (m_table->isRowInCall(row)) {
        cancelCallOf(number);
        // Holds until the module answers; slot_hungupSuccess then sets the row to prepared. Before
        // the conference begins, hanging up also gives up the attempt to start it.
        m_table->setRowState(row, CInvite::StateHangingUp);
        if (!conferenceBegan())
            beginConferenceFailSlot(tr("Calling the host canceled!"));
        return;
    }
    // In a running conference the invitee is called again and the row shows it at once, without
    // waiting for the answer.
    if (conferenceBegan()) {
        if (Conference::InvitedMember* invitee = findInvitee(number))
            sendInvites({invitee->contact});
        m_table->setRowState(row, CInvite::StateCalling);
        return;
    }
    // Before the conference a call means starting it, so the number of this row becomes the host
    // and the start button's slot does the rest.
    selectHostItem(number);
    startBtnClicked();
}

void InvitePage::slot_callAll()
{
    if (m_table->rowCount() == 0) {
        tip(tr("There is no member in the list."), m_table);
        return;
    }
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // People whose call is running are left alone. The others are sent one request each, and
        // their rows change when the module answers.
        if (m_table->isRowInCall(r))
            continue;
        if (Conference::InvitedMember* invitee = findInvitee(m_table->phoneOfRow(r)))
            sendInvites({invitee->contact});
    }
}

void InvitePage::slot_removeAll()
{
    const int rows = m_table->rowCount();
    if (rows == 0) {
        tip(tr("There is no member in the list."), m_table);
        return;
    }
    // Each removal moves the remaining rows up, so row 0 is taken every time. With three rows,
    // counting upwards would remove the first and the third and then find no row 2. The number of
    // rounds is fixed beforehand.
    for (int i = 0; i < rows; ++i)
        removeInviteeNumber(m_table->phoneOfRow(0));
}

// ---- renaming -------------------------------------------------------------------------

void InvitePage::contextMenuSlot(const QPoint& pos)
{
    QTableWidgetItem* it = m_table->itemAt(pos);
    // A click on the empty part of the table opens no menu.
    if (!it)
        return;
    const QString number = m_table->phoneOfRow(it->row());
    if (number.isEmpty())
        return;
    QMenu menu(this);
    QAction* rename = menu.addAction(tr("Change nickname"));
    // The action carries the number, so the right person is renamed even if rows move while the
    // menu is open.
    rename->setData(number);
    connect(rename, &QAction::triggered, this, &InvitePage::setNicknameSlot);
    // Blocks until the menu closes, which keeps the menu on the stack alive as long as it is
    // needed.
    menu.exec(QCursor::pos());
}

void InvitePage::setNicknameSlot(bool)
{
    // The number comes from the action that sent the signal. Called in any other way there is no
    // such action, and nothing happens.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString number = action->data().toString();
    Conference::InvitedMember* invitee = findInvitee(number);
    if (!invitee)
        return;
    const QString current = nameOf(invitee->contact);
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Change nickname"), tr("New nickname:"),
                                               QLineEdit::Normal, current, &ok);
    // Cancelling and confirming the unchanged name both end here without a request.
    if (!ok || name == current)
        return;
    if (name.isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Nickname cannot be empty."), ZTMsgBox::Ok, 0, -1);
        return;
    }
    if (name.size() > kNicknameMax) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Nicknames cannot exceed 30 characters in length."),
                          ZTMsgBox::Ok, 0, -1);
        return;
    }
    // The dialog ran its own loop: the invitee may have gone meanwhile.
    invitee = findInvitee(number);
    if (!invitee)
        return;
    // The change is made on a copy, so the record keeps its old name while the request is under
    // way.
    Conference::Contact renamed = invitee->contact;
    renamed.name = name.toStdString();
    invite()->modifyPSTNInviteeSync(Conference::INV_TYPE_PSTN, renamed);
}

// ---- help pop-ups and keys -----------------------------------------------------------

void InvitePage::slot_startConfSug()
{
    PopupInfoDat dat(this, HelpCallStartSuggestion, true);
    dat.setShowTime(kSuggestionSeconds);
    dat.setAnchor(m_start, true, QRect(-1, -1, -1, -1));
    PopupInfoControl::instance()->popInfo(dat);
}

// The same pop-up as slot_startConfSug, but for adding people and placed at the phone field.
void InvitePage::slot_addAttendeeSug()
{
    PopupInfoDat dat(this, HelpInviteMemberSuggestion, true);
    dat.setShowTime(kSuggestionSeconds);
    dat.setAnchor(m_phone, true, QRect(-1, -1, -1, -1));
    PopupInfoControl::instance()->popInfo(dat);
}

// Returning true consumes the key, so that it does not go on to the field or to a default button
// of the window. With an empty or disabled field nothing is done here and the key takes its normal
// way.
bool InvitePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_phone && !m_phone->text().isEmpty() && m_phone->isEnabled()) {
                addBtnClicked();
                return true;
            }
            if (watched == m_host && !m_host->currentText().isEmpty() && m_host->isEnabled()) {
                startBtnClicked();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace telcon
