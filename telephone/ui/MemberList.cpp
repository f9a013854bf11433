/*
 * Shows the meeting's telephone participants in a table and carries out what the user asks for
 * them: microphone, nickname, host, hang-up and inviting out. A successful login rebuilds the
 * table from the member module; after that, its signals add, update and remove single rows. Menu
 * and button clicks only send requests to the modules, and the rows follow when the modules report
 * the change. Records are fetched by terminal ID for each event and not kept. The login and
 * dropped slots also switch the list between usable and disabled, and set the flags that silence
 * join messages and block the menu.
 */
#include "telephone/ui/MemberList.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VPstnCtrol.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "meeting/widgets/serverNotifyDlg.h"
#include "platform/TextHelpers.h"
#include "telephone/ui/ConsoleModules.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/MemberTableWidget.h"
#include "telephone/ui/SelButtonInfor.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include <QActionGroup>
#include <QCursor>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace telcon {

namespace {

constexpr int kHostBit = 2;
constexpr int kPhoneHostBit = 4;
constexpr int kMicTipOpenCount = 3;
constexpr int kBalancePopSeconds = 20;

// Shared by all MemberList objects and not reset here, so the microphone tip appears at most once
// in the life of the process.
int g_micTipShown = 0;

AudioMgr* audio()
{
    return moduleAs<AudioMgr>(MODULE_AUDIO);
}

// Null when the member module or the member is missing, so callers must test the result. The
// pointer leads into the module's own record: use it at once and do not store or delete it.
Conference::Member* memberRecord(short termID)
{
    CMemberMgr* m = members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    return info ? &info->member : nullptr;
}

// State 4, a request to speak, counts like state 3, an open microphone.
bool opensMic(int audioState)
{
    return audioState == 3 || audioState == 4;
}

} // namespace

MemberList::MemberList(QWidget* parent) : QFrame(parent)
{
    setObjectName("MemberList");
    resize(263, 250);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setWindowTitle("MemberList");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(tr("Member List"), this);
    m_title->setObjectName("memberListTile");
    m_title->setMinimumSize(0, 24);
    m_title->setIndent(10);
    layout->addWidget(m_title);
    m_table = new MemberTableWidget(this);
    m_table->setObjectName("tableWidget");
    m_table->setFrameShape(QFrame::StyledPanel);
    m_table->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_table);

    m_table->setColumnCount(7);
    m_table->setHorizontalHeaderLabels({tr("Identity"), tr("Nickname"), tr("Department"), tr("Position"),
                                        tr("Number"), tr("Status"), tr("Operation")});
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 200));
    m_title->setPalette(palette);
    createActions();
    connectSignals();
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &MemberList::contextMenuSlot);
}

void MemberList::createActions()
{
    m_group = new QActionGroup(this);
    m_group->setExclusive(false);
    // The order must match the Act values, which index m_actions, or a menu entry would carry
    // another action's text. QT_TR_NOOP only marks the strings for translation; tr translates them
    // in the loop below.
    const char* texts[ActionCount] = {QT_TR_NOOP("Cancel the mute"),
                                      QT_TR_NOOP("Approve the speak request"),
                                      QT_TR_NOOP("Phone mute "),
                                      QT_TR_NOOP("Reject the speak request"),
                                      QT_TR_NOOP("Change the nickname"),
                                      QT_TR_NOOP("Setting as host"),
                                      QT_TR_NOOP("Hang up "),
                                      QT_TR_NOOP("Invite out")};
    for (int i = 0; i < ActionCount; ++i) {
        m_actions[i] = new QAction(this);
        // The data holds the terminal ID an action applies to; createListMenu fills it in each
        // time before the menu opens.
        m_actions[i]->setData(0);
        m_group->addAction(m_actions[i]);
        m_actions[i]->setText(tr(texts[i]));
    }
    connect(m_group, &QActionGroup::triggered, this, &MemberList::onTriggered);
}

// The table must exist by now, because its signals are connected here as well. A module that is
// absent at this moment is skipped and not tried again later, so the list would then miss its
// events.
void MemberList::connectSignals()
{
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN)) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &MemberList::initFinishSlot);
        connect(login, &CLoginMgr::s_systemDropped, this, &MemberList::systemDroppedSlot);
    }
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_membersCleared, this, &MemberList::membersClearedSlot);
        connect(m, &CMemberMgr::s_entered, this, &MemberList::enteredSlot);
        connect(m, &CMemberMgr::s_left, this, &MemberList::leftSlot);
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &MemberList::actorChangedSlot);
        connect(m, &CMemberMgr::s_nicknameChanged, this, &MemberList::nicknameChangedSlot);
        connect(m, &CMemberMgr::s_audioStatus, this, &MemberList::audioStatusSlot);
        connect(m, &CMemberMgr::s_allAudioClose, this, &MemberList::allAudioCloseSlot);
        connect(m, &CMemberMgr::s_setHostFail, this, &MemberList::setHostFailSlot);
        connect(m, &CMemberMgr::s_setNicknameFail, this, &MemberList::setNicknameFailSlot);
        connect(m, &CMemberMgr::s_kickoutFail, this, &MemberList::kickoutFailSlot);
        connect(m, qOverload<int>(&CMemberMgr::s_serverNotifyUpdate), this,
                &MemberList::slot_serverNotifyUpdate);
    }
    if (AudioMgr* a = audio())
        connect(a, &AudioMgr::s_inputEnergyUpdate, this, &MemberList::slost_inputEnergyUpdate);
    connect(m_table, &MemberTableWidget::s_audioClicked, this, &MemberList::slot_audioClicked);
    connect(m_table, &MemberTableWidget::s_hungupClicked, this, &MemberList::slot_hungupClicked);
}

int MemberList::rowCount() const
{
    return m_table->rowCount();
}

void MemberList::refreshContactInfo()
{
    m_table->refreshContactInfo();
}

// Tells whether this member was invited out from here and forgets it in the same step, so a second
// call for the same ID gives false.
bool MemberList::takePendingKickout(short termID)
{
    return m_pendingKickouts.remove(termID);
}

int MemberList::micTipShownCount()
{
    return g_micTipShown;
}

// The number comes from the table, so call this after rows have been added or removed.
void MemberList::updateTitle()
{
    m_title->setText(tr("Member list(%1)").arg(m_table->rowCount()));
    zlog::Member.detail("Member list(%d)", m_table->rowCount());
}

void MemberList::showFailure(const QString& text)
{
    zlog::Member.warning("%s", text.toLocal8Bit().constData());
    sysMsg(text);
    ZTMsgBox::information(this, tr("Prompt information"), text, ZTMsgBox::Ok, 0, -1);
}

void MemberList::initFinishSlot()
{
    // While this is set, insertMember stays silent; otherwise each participant already in the
    // meeting would be announced as having just joined.
    m_initialising = true;
    // Undoes the disabling done by systemDroppedSlot after a lost connection.
    setEnabled(true);
    m_table->clearRows();
    if (CMemberMgr* m = members()) {
        const MembersMap all = m->getMembers(false);
        for (MemberInfo* info : all) {
            zlog::Member.detail("GetMemberRes, TermID:%d, TermType:%d!", info->member.termID,
                                int(info->member.termType));
            // Members of other terminal types take part in the meeting but get no row in this
            // list.
            if (info->member.termType == kTelephone) {
                insertMember(&info->member);
                SelButtonInfor::instance()->addAddedKey(QString::fromStdString(info->member.phoneNumber));
            }
        }
    }
    updateTitle();
    m_initialising = false;
    m_dropped = false;
    // Terminal IDs noted before this login must not be matched against members of the new one.
    m_pendingKickouts.clear();
}

// The rows stay visible but cannot be used until the next successful login, which clears them and
// fills the table anew. m_dropped is a second bar, tested before a context menu opens.
void MemberList::systemDroppedSlot()
{
    setEnabled(false);
    m_dropped = true;
    m_pendingKickouts.clear();
}

void MemberList::membersClearedSlot()
{
    m_table->clearRows();
    updateTitle();
}

void MemberList::insertMember(Conference::Member* member)
{
    // A member can arrive both through the list read at login and through an entered signal; the
    // second arrival must not add another row.
    if (m_table->findRow(member->termID) >= 0)
        return;
    m_table->insertRowByActor(member, !m_initialising);
    if (!m_initialising)
        sysMsg(tr("\"%1\" joined in the meeting.").arg(QString::fromStdString(member->nickname)));
    // The tip is considered only when this member adds to the count. With two microphones open, a
    // newcomer in state 3 or 4 makes three and brings it up.
    if (opensMic(member->audioStatus) && openMicCount() >= kMicTipOpenCount)
        showMicTip();
}

void MemberList::enteredSlot(short terminalId, bool)
{
    CMemberMgr* m = members();
    if (!m)
        return;
    if (terminalId == m->getMyTermID()) {
        zlog::Member.detail("enteredSlot::Myself entered.");
        return;
    }
    Conference::Member* member = memberRecord(terminalId);
    if (!member) {
        zlog::Member.warning("enteredSlot:Member %d not find.", terminalId);
        return;
    }
    if (member->termType != kTelephone) {
        zlog::Member.error("enteredSlot:Member %d type %d is not fit.", terminalId, int(member->termType));
        return;
    }
    insertMember(member);
    updateTitle();
    // The row was added just before, so the newcomer is included in this count. The tone also
    // depends on the meeting option bit.
    if (m_table->rowCount() >= kToneRows && (m->getOption() & kToneBit))
        emit s_entranceToneSign();
}

// removeMember reads the nickname from the module's record, so this has to run while that record
// still exists. The title comes last because it counts the remaining rows.
void MemberList::leftSlot(short operaterId, const Conference::Member& member, const std::string& reason)
{
    if (member.termType != kTelephone)
        return;
    if (reason == "balance_less")
        showBalanceHangUp(member);
    removeMember(operaterId, member.termID);
    updateTitle();
}

void MemberList::removeMember(short operatorId, short termID)
{
    Conference::Member* member = memberRecord(termID);
    if (!member)
        return;
    const QString nickname = QString::fromStdString(member->nickname);
    m_table->removeRowByTerm(termID);
    // An operator other than the member means an invitation out: operator 5 and member 9 give that
    // message, while 0 and 9, or 9 and 9, mean the member left alone.
    if (operatorId != 0 && operatorId != termID)
        sysMsg(tr("\"%1\" was invited out the meeting.").arg(nickname));
    else
        sysMsg(tr("\"%1\" left the meeting.").arg(nickname));
}

// The three values go into the outer text in a single arg call, which does not look for
// placeholders inside the inserted values. A nickname containing "%2" therefore stays as it is and
// does not take in the host address.
QString MemberList::balanceHangUpHtml(const QString& who, const QString& rechargeHost)
{
    // The number and the nickname come from the server: shown as text, never as markup.
    return QStringLiteral("<html><body>%1<a href=\"http://%2\">%3</a></body></html>")
        .arg(tr("Enterprise has insufficient account balance, %1 has been hung up!").arg(escapeRichText(who)),
             escapeRichText(rechargeHost), tr("Recharge"));
}

void MemberList::showBalanceHangUp(const Conference::Member& member)
{
    CMemberMgr* m = members();
    Conference::Member* own = m ? memberRecord(m->getMyTermID()) : nullptr;
    // Only a user whose own actor value has the host bit gets the pop-up: 6 & 2 is 2 and passes, 4
    // & 2 is 0 and returns.
    if (!own || !(own->actor & kHostBit))
        return;
    const QString number = QString::fromStdString(member.phoneNumber);
    if (number.isEmpty())
        return;
    QString who = normalizedPhoneNumber(number);
    const QString nickname = QString::fromStdString(member.nickname);
    if (!nickname.isEmpty())
        who += "(" + nickname + ")";
    PopupInfoDat dat(this, HelpNoMoneyForPhone, true);
    dat.setText(balanceHangUpHtml(who, OemInfo::instance().getUrl(5)));
    dat.setShowTime(kBalancePopSeconds);
    PopupInfoControl::instance()->popInfo(dat);
    sysMsg(tr("Enterprise has insufficient account balance, %1 has been hung up!").arg(who));
}

// The user's own terminal is left out, as it is in enteredSlot.
void MemberList::actorChangedSlot(short terminalId, char, char)
{
    CMemberMgr* m = members();
    if (!memberRecord(terminalId) || (m && terminalId == m->getMyTermID()))
        return;
    m_table->updateActor(terminalId);
}

// The record already holds the new nickname at this point, so the old one has to come with the
// signal.
void MemberList::nicknameChangedSlot(short, short terminalId, const std::string& oldName)
{
    Conference::Member* member = memberRecord(terminalId);
    if (!member)
        return;
    m_table->updateNickname(terminalId);
    sysMsg(tr("The nickname of \"%1\" has been changed to \"%2\".")
               .arg(QString::fromStdString(oldName), QString::fromStdString(member->nickname)));
}

void MemberList::audioStatusSlot(short, short termId, Conference::ASTATUS, Conference::ASTATUS newAs,
                                 bool bMuteAll)
{
    Conference::Member* member = memberRecord(termId);
    if (!member)
        return;
    m_table->updateAudio(termId);
    QString state;
    // The numbers are the same audio states that createListMenu and slot_audioClicked switch on: 2
    // closed, 3 open, 4 asking to speak.
    switch (static_cast<int>(newAs)) {
    case 2:
        state = tr("Close");
        break;
    case 3:
        state = tr("Open");
        break;
    case 4:
        state = tr("Requesting");
        break;
    default:
        state = tr("Failure");
        break;
    }
    // When everyone is muted at once, allAudioCloseSlot posts a single message; without this test
    // there would be one more per member. The row itself is updated in both cases.
    if (!bMuteAll)
        sysMsg(tr("Microphone status of \"%1\" changed to \"%2\".")
                   .arg(QString::fromStdString(member->nickname), state));
    // Judged by the new state, so closing a microphone cannot bring up the tip even if three
    // others remain open.
    if (opensMic(newAs) && openMicCount() >= kMicTipOpenCount)
        showMicTip();
}

void MemberList::allAudioCloseSlot(short)
{
    sysMsg(tr("Mute all attendees."));
}

// If the member has gone in the meantime, the failure is still reported, only without a name.
void MemberList::setHostFailSlot(short termID, bool)
{
    if (Conference::Member* member = memberRecord(termID))
        showFailure(
            tr("Failed to set telephone host  \"%1\" .").arg(QString::fromStdString(member->nickname)));
    else
        showFailure(tr("Setting telephone host failure."));
}

void MemberList::setNicknameFailSlot(short termID)
{
    if (Conference::Member* member = memberRecord(termID))
        showFailure(tr("Failed to change telephone user \"%1\" nickname.")
                        .arg(QString::fromStdString(member->nickname)));
}

void MemberList::kickoutFailSlot(short termId)
{
    // The member was not invited out: leaving later by themselves, they come back onto
    // the invite list, and the address book shows the number "Added" again.
    takePendingKickout(termId);
    if (Conference::Member* member = memberRecord(termId)) {
        // Takes back the true that onTriggered set when the request was sent.
        SelButtonInfor::instance()->setCallState(QString::fromStdString(member->phoneNumber), false);
        showFailure(tr("Failed to invite user %1 out.").arg(QString::fromStdString(member->nickname)));
    }
}

void MemberList::slost_inputEnergyUpdate(short id, int, int newLevel)
{
    m_table->setInputEnergy(id, newLevel);
}

// Counts across the module's member list and not just the telephone rows, because other
// participants' microphones add to the noise too.
int MemberList::openMicCount() const
{
    CMemberMgr* m = members();
    if (!m)
        return 0;
    int count = 0;
    for (MemberInfo* info : m->getMembers(false))
        if (opensMic(info->member.audioStatus))
            ++count;
    return count;
}

void MemberList::showMicTip()
{
    // The counter stops a second tip after the first was closed; m_tipBox stops one while it is
    // open.
    if (g_micTipShown > 0 || m_tipBox)
        return;
    ++g_micTipShown;
    fullMeetUi* ui = getFullMeetUi();
    auto* box = new ZTMsgBox(ui ? ui->getMainWidget() : nullptr, true);
    connect(box, &ZTMsgBox::buttonClicked, this, &MemberList::slot_DlgClosed);
    box->setText(tr("Tip"), tr("Too many microphone opening at the same time may cause ambient noise, it is "
                               "commanded that retain the necessary number of microphones. (Participants can "
                               "apply to speak by press phone key *6, stop to speak by press *6.)"));
    box->setIcon(ZTMsgBox::Warning);
    box->addButton(ZTMsgBox::Ok);
    // The tip must not block the list: the user may want to mute someone while reading it.
    box->setModal(false);
    box->show();
    m_tipBox = box;
}

// Only the pointer is dropped here; the counter keeps its value, so the tip does not return.
void MemberList::slot_DlgClosed(QWidget*)
{
    m_tipBox = nullptr;
}

void MemberList::slot_serverNotifyUpdate(int id)
{
    serverNotifyDlg* box = serverNotifyDlg::instance(id);
    box->setModal(false);
    box->show();
}

void MemberList::contextMenuSlot(const QPoint& p)
{
    // A click on the empty area below the rows finds no item, and without a row there is no
    // terminal ID to act on.
    if (m_dropped || !m_table->itemAt(p))
        return;
    const int row = m_table->rowAt(p.y());
    const short termID = static_cast<short>(m_table->termIdOfRow(row));
    zlog::Member.detail("context menu of member %d", termID);
    // The menu lives only for this call, while the actions belong to the list and survive it. The
    // chosen action reaches onTriggered through the action group.
    QMenu menu(this);
    createListMenu(&menu, termID);
    menu.exec(QCursor::pos());
}

void MemberList::createListMenu(QMenu* menu, short termID)
{
    // One set of actions serves all rows, so each of them, shown or not, is stamped with the
    // member the menu is opened for. Missing this would send a command to the member of the
    // previous menu.
    for (QAction* a : m_actions)
        a->setData(termID);
    CMemberMgr* m = members();
    // Without a member module the state counts as 1, which adds no microphone entry.
    const int state = m ? static_cast<int>(m->getAudioStatus(termID)) : 1;
    switch (state) {
    case 2:
        menu->addAction(m_actions[ActCancelMute]);
        break;
    case 3:
        menu->addAction(m_actions[ActPhoneMute]);
        break;
    case 4:
        menu->addAction(m_actions[ActApproveSpeak]);
        menu->addAction(m_actions[ActRejectSpeak]);
        break;
    default:
        zlog::Member.warning("createListMenu pstn ASTATUS:%d", state);
        break;
    }
    // States 0 and 1 add nothing above, so a separator would stand at the top of the menu.
    if (state != 0 && state != 1)
        menu->addSeparator();
    menu->addAction(m_actions[ActNickname]);
    menu->addAction(m_actions[ActSetHost]);
    menu->addSeparator();
    menu->addAction(m_actions[ActHangUp]);
    menu->addAction(m_actions[ActInviteOut]);
    if (Conference::Member* member = memberRecord(termID))
        m_actions[ActSetHost]->setEnabled(member->actor != kPhoneHostBit);
}

void MemberList::onTriggered(QAction* action)
{
    const short termID = static_cast<short>(action->data().toInt());
    // Unmuting and approving a request are the same command to the audio module; likewise muting
    // and rejecting below.
    if (action == m_actions[ActCancelMute] || action == m_actions[ActApproveSpeak]) {
        if (AudioMgr* a = audio())
            a->openMic(termID);
    } else if (action == m_actions[ActPhoneMute] || action == m_actions[ActRejectSpeak]) {
        if (AudioMgr* a = audio())
            a->closeMicEx(termID);
    } else if (action == m_actions[ActNickname]) {
        changeNickname(termID);
    } else if (action == m_actions[ActSetHost]) {
        setPhoneHost(termID);
    } else if (action == m_actions[ActHangUp]) {
        slot_hungupClicked(termID);
    } else if (action == m_actions[ActInviteOut]) {
        if (CMemberMgr* m = members())
            m->kickout(termID);
        // Remembers that this departure was asked for here, until takePendingKickout collects it,
        // the request fails or the session ends.
        m_pendingKickouts.insert(termID);
        // The address book offers to call the number again.
        if (Conference::Member* member = memberRecord(termID))
            SelButtonInfor::instance()->setCallState(QString::fromStdString(member->phoneNumber), true);
    }
}

void MemberList::changeNickname(short termID)
{
    Conference::Member* member = memberRecord(termID);
    if (!member) {
        zlog::Member.error("onTriggered action MEMBER_NICKNAME from member %d is not exist.", termID);
        return;
    }
    // A copy, because the dialog runs its own event loop and the record may change or vanish while
    // it is open. After the dialog only this copy and the terminal ID are used.
    const QString current = QString::fromStdString(member->nickname);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, tr("Change nickname"), tr("New nickname:"),
                                                 QLineEdit::Normal, current, &ok)
                               .trimmed();
    if (!ok)
        return;
    if (answer.isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Nickname cannot be empty."), ZTMsgBox::Ok, 0, -1);
        return;
    }
    // Compared after trimming: typing " Ann " for a member called "Ann" sends nothing.
    if (answer == current)
        return;
    if (answer.length() > kNicknameMax) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Nicknames cannot exceed 30 characters in length."),
                          ZTMsgBox::Ok, 0, -1);
        return;
    }
    // The member's record (and the row) change when the server confirms.
    if (CMemberMgr* m = members())
        m->setNickname(termID, answer.toUtf8().toStdString());
}

// Builds a contact from the member's record, since the telephone module takes a contact and not a
// terminal ID. The nickname serves as the contact's name.
void MemberList::setPhoneHost(short termID)
{
    Conference::Member* member = memberRecord(termID);
    if (!member) {
        zlog::Member.error("onTriggered action SET_HOST from member %d is not exist.", termID);
        return;
    }
    Conference::Contact contact;
    contact.id = member->contactId.id;
    contact.type = member->contactId.type;
    contact.name = member->nickname;
    contact.phone = member->phoneNumber;
    // A refusal is the invite page's to show.
    if (auto* pstn = moduleAs<VPstnCtrol>(MODULE_INVITE))
        pstn->setPSTNHostSync(contact);
}

void MemberList::slot_audioClicked(short termID)
{
    CMemberMgr* m = members();
    AudioMgr* a = audio();
    if (!m || !a)
        return;
    const int state = static_cast<int>(m->getAudioStatus(termID));
    // A closed microphone is opened, and someone else's request is approved. In the remaining
    // cases, such as an open microphone or the user's own pending request, the click closes it.
    if (state == 2 || (state == 4 && termID != m->getMyTermID()))
        a->openMic(termID);
    else
        a->closeMicEx(termID);
}

// Serves both the row's button and the menu entry. The call is cancelled by contact ID, and unlike
// inviting out it leaves no entry in m_pendingKickouts. The row is not touched here; it goes when
// leftSlot hears of the departure.
void MemberList::slot_hungupClicked(short termID)
{
    Conference::Member* member = memberRecord(termID);
    if (!member) {
        zlog::Member.error("slot_hungupClicked from member %d is not exist.", termID);
        return;
    }
    if (auto* invite = moduleAs<CInvite>(MODULE_PSTNCTL))
        invite->cancelCall(member->contactId);
}

} // namespace telcon
