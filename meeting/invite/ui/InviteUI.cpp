/*
 * Builds the invite window, decides which tabs it offers and passes the results of CInvite on to
 * the pages. showInviteDlg creates the shared instance and keeps it in g_inviteUi until the
 * destructor clears it. The constructor asks CInvite for the invited members; the answer comes
 * back through res_getInviteMembers, which refreshes the call and SMS pages, while res_invitedFail
 * sends a failure to the one page concerned.
 */
#include "meeting/invite/ui/InviteUI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/SMSInvite.h"
#include "meeting/invite/ui/bridgeInvite.h"
#include "meeting/invite/ui/callInvite.h"
#include "meeting/invite/ui/linkInvite.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "platform/TextHelpers.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

InviteUI* g_inviteUi = nullptr;

// The help pop-up the dialog shows when it opens.
constexpr int kInviteHelpKind = 39;
constexpr int kInviteHelpSeconds = 15;
// The edition without telephone and SMS invitations.
constexpr int kEditionWithoutPhone = 2;

} // namespace

void InviteUI::showInviteDlg(QWidget* parent)
{
    if (!g_inviteUi)
        g_inviteUi = new InviteUI(parent);
    g_inviteUi->show();
}

InviteUI* InviteUI::current()
{
    return g_inviteUi;
}

InviteUI::InviteUI(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("InviteClass");
    content->setWindowTitle(tr("Invite others"));
    content->setFixedSize(560, 400);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    m_tabs = new QTabWidget(content);
    m_tabs->setObjectName("tabWidget");
    layout->addWidget(m_tabs);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    // Closing destroys the dialog, and the destructor resets g_inviteUi; the next showInviteDlg
    // therefore builds a fresh dialog instead of showing a deleted one.
    setAttribute(Qt::WA_DeleteOnClose);

    // Both pages are made even in the edition that hides them, because the result slots use m_call
    // and m_sms without a null check.
    m_call = new callInvite(m_tabs);
    m_sms = new SMSInvite(m_tabs);
    auto* link = new linkInvite(m_tabs);
    m_tabs->addTab(m_call, QIcon(":/Res/invite_call.png"), tr("Call out"));
    m_tabs->addTab(m_sms, QIcon(":/Res/invite_sms.png"), tr("SMS notification"));
    m_tabs->addTab(link, QIcon(":/Res/screenShare.png"), tr("Invite computer users"));
    CMemberMgr* members = invitedlg::members();
    if (members && strToInt(members->getMeetingProperty("bridge"), 0) > 0)
        m_tabs->addTab(new bridgeInvite(m_tabs), QIcon(":/Res/bridge.png"), tr("Invite bridge terminals"));
    m_tabs->setIconSize(QSize(32, 32));
    if (OemInfo::instance().isOEM(kEditionWithoutPhone)) {
        m_call->hide();
        m_sms->hide();
        // removeTab leaves the page alive as a widget. Each index is looked up anew: once the call
        // tab at 0 is gone, the SMS tab has moved from 1 to 0.
        m_tabs->removeTab(m_tabs->indexOf(m_call));
        m_tabs->removeTab(m_tabs->indexOf(m_sms));
    }
    setRejectAcceptEnabled(true, false);
    // The tabs in sight (the bar scrolls when they do not fit), logged again on a switch.
    PlaceLogger* tabPlaces = PlaceLogger::forPoints(this, "Invite tabs", [this] {
        QList<QPair<QString, QPoint>> points;
        QTabBar* bar = m_tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QPoint centre = bar->tabRect(i).center();
            if (bar->isVisible() && bar->rect().contains(centre))
                points.append({bar->tabText(i), bar->mapToGlobal(centre)});
        }
        return points;
    });
    connect(m_tabs, &QTabWidget::currentChanged, tabPlaces, [tabPlaces] { tabPlaces->update(); });

    if (CInvite* invite = invitedlg::invite()) {
        invite->getInviteMembers();
        // Bound to this dialog, so Qt drops both connections when it is destroyed and a late reply
        // finds no receiver.
        connect(invite, &CInvite::s_getInviteMembers, this, &InviteUI::res_getInviteMembers);
        connect(invite, &CInvite::s_invitedFail, this, &InviteUI::res_invitedFail);
    }
    PopupInfoDat help(this, kInviteHelpKind, true);
    help.setShowTime(kInviteHelpSeconds);
    help.setAnchor(this, true, QRect(-1, -1, -1, -1));
    PopupInfoControl::instance()->popInfo(help);
}

InviteUI::~InviteUI()
{
    // The constructor is public, so another instance may exist; destroying that one must not clear
    // the pointer to the shared one.
    if (g_inviteUi == this)
        g_inviteUi = nullptr;
}

void InviteUI::res_getInviteMembers(bool bSuccess)
{
    // A failed request leaves the rows of both pages as they were.
    if (!bSuccess) {
        zlog::Member.detail("res_getInviteMembers false.");
        return;
    }
    zlog::Member.detail("res_getInviteMembers ok");
    m_call->refreshInvitees();
    m_sms->refreshInvitees();
}

void InviteUI::res_invitedFail(Conference::INVITE_TYPE t, Conference::ContactSeq members, QString errStr)
{
    Q_UNUSED(errStr);
    // Every type other than the telephone one goes to the SMS page.
    if (t != Conference::INV_TYPE_PSTN)
        m_sms->markInviteFailed(members);
    else
        m_call->markInviteFailed(members);
}
