/*
 * Lays out three panels in a row and passes events between them, so that the panels need not know
 * each other. Choices in the contact page go to the invite page, and the member module's entered
 * and left signals move telephone numbers out of the invite list and back. The constructor makes
 * the connections once, so the modules must exist before this widget is built. Pages of the pane
 * column are looked up by index and checked by type before use.
 */
#include "telephone/ui/ClientWidget.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "telephone/ui/ConfInfo.h"
#include "telephone/ui/ConsoleModules.h"
#include "telephone/ui/ContactPage.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/InvitePage.h"
#include "telephone/ui/MemberList.h"
#include "telephone/ui/RightBar.h"

#include <QHBoxLayout>

namespace telcon {

namespace {

constexpr int kTonePopSeconds = 20;

} // namespace

ClientWidget::ClientWidget(QWidget* parent, std::shared_ptr<SharedRunFacts> facts) : QWidget(parent)
{
    setObjectName("ClientWidget");
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_rightBar = new RightBar(this);
    m_rightBar->setMinimumWidth(280);
    // The stretch factors share the width 4 : 5 : 2. At 1650 pixels that gives 600, 750 and 300;
    // at 2200 the last panel would get 400 but stops at its maximum of 320, and the others take
    // the rest.
    row->addWidget(m_rightBar, 4);

    m_memberList = new MemberList(this);
    m_memberList->setMinimumSize(300, 0);
    m_memberList->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_memberList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(m_memberList, 5);

    m_confInfo = new ConfInfo(this, std::move(facts));
    m_confInfo->setMinimumSize(250, 0);
    m_confInfo->setMaximumSize(320, QWIDGETSIZE_MAX);
    row->addWidget(m_confInfo, 2);

    connect(m_memberList, &MemberList::s_entranceToneSign, m_confInfo, &ConfInfo::slot_entranceToneSign);

    // After the participant list's own handlers, which it connected when it was built.
    if (CMemberMgr* memberModule = members()) {
        connect(memberModule, &CMemberMgr::s_entered, this, &ClientWidget::enteredSlot);
        connect(memberModule, &CMemberMgr::s_left, this, &ClientWidget::leftSlot);
    }
    if (auto* contacts = qobject_cast<ContactPage*>(m_rightBar->pageWidget(0))) {
        connect(contacts, &ContactPage::s_addContacts, this, &ClientWidget::slot_addContacts);
        connect(contacts, &ContactPage::s_addContact, this, &ClientWidget::slot_addContact);
        connect(contacts, &ContactPage::s_fillContactCompleted, this, &ClientWidget::slot_memberInfoUpdate);
    }
}

// Null when page 1 is missing or of another type; callers check for it.
InvitePage* ClientWidget::invitePage() const
{
    return qobject_cast<InvitePage*>(m_rightBar->pageWidget(1));
}

// The set is passed on by reference, so the page works on the sender's own set.
void ClientWidget::slot_addContacts(QSet<ContactSetItem>& datas)
{
    m_rightBar->setPaneExpanded(1, true);
    if (InvitePage* page = invitePage())
        page->addContacts(datas);
}

void ClientWidget::slot_addContact(const ContactSetItem& item, bool startNow)
{
    m_rightBar->setPaneExpanded(1, true);
    if (InvitePage* page = invitePage())
        page->addContact(item, startNow);
}

void ClientWidget::enteredSlot(short terminalId, bool)
{
    CMemberMgr* memberModule = members();
    MemberInfo* info = memberModule ? memberModule->getMemberInfo(terminalId) : nullptr;
    if (!info || info->member.termType != kTelephone)
        return;
    InvitePage* page = invitePage();
    if (!page)
        return;
    // Before the count below: a number still in the invite list and already in the participant
    // list would count twice. Six invitees and four rows make 10, as do no invitees and ten rows.
    page->removeInviteeOfMember(QString::fromStdString(info->member.phoneNumber));
    if (page->inviteeCount() + m_memberList->rowCount() < kToneRows)
        return;
    // Once per meeting, also across restarts: a host who switches the tone back on
    // keeps it.
    CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    const int meetId = login ? login->getMeetID() : 0;
    CAppDataSaveFile* settings = getAppDataSaveFile();
    if (settings->getMeetInt(meetId, AppData::pstnCLOSEPROMPTTONE, 0) != 0)
        return;
    settings->setInt(AppData::pstnCLOSEPROMPTTONE, 1);
    PopupInfoDat dat(this, HelpClosePromptTone, true);
    dat.setShowTime(kTonePopSeconds);
    PopupInfoControl::instance()->popInfo(dat);
    // Clears the tone bit alone; the other options in the word keep their values.
    memberModule->setOptionSync(memberModule->getOption() & ~kToneBit);
}

// The kickout is asked about before the page is looked up, so it is dealt with even without an
// invite page. A true answer keeps the number out of the invite list.
void ClientWidget::leftSlot(short, const Conference::Member& member, const std::string&)
{
    if (member.termType != kTelephone)
        return;
    if (m_memberList->takePendingKickout(member.termID))
        return;
    if (InvitePage* page = invitePage())
        page->restoreInviteeOfMember(member);
}

void ClientWidget::slot_memberInfoUpdate()
{
    m_memberList->refreshContactInfo();
    if (InvitePage* page = invitePage())
        page->refreshContactDetails();
}

} // namespace telcon
