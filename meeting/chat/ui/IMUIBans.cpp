// The chat page's member actions, chat bans and applause.
#include "meeting/chat/ChatText.h"
#include "meeting/chat/IMHistoryFile.h"
#include "meeting/chat/ui/IMHistory.h"
#include "meeting/chat/ui/IMUI.h"
#include "meeting/chat/ui/ImForbidMgrDlg.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "meeting/widgets/ObjectGuard.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "platform/TextHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

namespace {

constexpr int kPrivateChat = 15;
constexpr int kForbidChat = 16;
constexpr int kAllowChat = 17;
constexpr int kChatShield = 37;
constexpr int kShowVirtual = 38;
constexpr int kHideVirtual = 39;
constexpr int kPrivateChatHelp = 28;
constexpr int kOwnBanNoticeSeconds = 3;
constexpr int kBanResultSeconds = 2;

ObjectGuard& banDialogGuard()
{
    static ObjectGuard guard;
    return guard;
}

} // namespace

void IMUI::connectActions()
{
    ActionSource* actions = ActionSource::current();
    if (!actions)
        return;
    const uint16_t own = 0xFFFF;
    if (QAction* a = actions->getMemberAction(kPrivateChat, own))
        connect(a, &QAction::triggered, this, &IMUI::chatActionTriggeredSlot);
    if (QAction* a = actions->getMemberAction(kForbidChat, own))
        connect(a, &QAction::triggered, this, &IMUI::frobidChatSlot);
    if (QAction* a = actions->getMemberAction(kAllowChat, own))
        connect(a, &QAction::triggered, this, &IMUI::allowChatSlot);
    if (QAction* a = actions->getAction(kChatShield))
        connect(a, &QAction::triggered, this, &IMUI::imForbidMgrSlot);
    for (int id : {kShowVirtual, kHideVirtual})
        if (QAction* a = actions->getAction(id))
            connect(a, &QAction::triggered, this, &IMUI::slot_changeShowVirtualMember);
}

int IMUI::memberActionTarget(int id) const
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        ZT_ASSERT_LOG(false);
        return -1;
    }
    if (action->data().toInt() != id)
        return -1;
    const int termID = action->property("extLstTermID").toInt();
    return termID < 0 ? -1 : termID;
}

void IMUI::chatActionTriggeredSlot(bool)
{
    const int termID = memberActionTarget(kPrivateChat);
    if (termID < 0)
        return;
    selectMember(termID);
    PopupInfoDat help(this, kPrivateChatHelp, true);
    help.setAnchor(memberComboBox, true, QRect());
    if (PopupInfoControl* popups = PopupInfoControl::instance())
        popups->popInfo(help);
}

void IMUI::frobidChatSlot()
{
    const int termID = memberActionTarget(kForbidChat);
    if (termID >= 0 && peers.chat)
        peers.chat->setIMForbidStatus(static_cast<short>(termID), true);
}

void IMUI::allowChatSlot()
{
    const int termID = memberActionTarget(kAllowChat);
    if (termID >= 0 && peers.chat)
        peers.chat->setIMForbidStatus(static_cast<short>(termID), false);
}

void IMUI::imForbidMgrSlot()
{
    auto* dialog = new ImForbidMgrDlg(this, peers.chat, peers.members);
    banDialogGuard().setObject(dialog);
    dialog->show();
}

void IMUI::slot_forbidListInit()
{
    const QSet<short> forbidden = peers.chat ? peers.chat->forbidList() : QSet<short>();
    if (forbidden.isEmpty())
        return;
    if (peers.history)
        peers.history->removeMsgOfTerms(forbidden);
    removeRecordsOf(forbidden);
}

void IMUI::slot_notifyIMForbidStatus(short, short dstId, bool bForbid)
{
    if (bForbid) {
        if (peers.history)
            peers.history->removeMsgOfTerms({dstId});
        removeRecordsOf({dstId});
    }
    if (dstId == myTermID() && peers.notice)
        peers.notice(bForbid ? tr("You have been forbidden chat.") : tr("You have been allowed to chat."),
                     kOwnBanNoticeSeconds);
}

void IMUI::slot_setIMForbidRslt(short dstId, bool bForbid, QString reason)
{
    // The tip shows rich text: the name goes in escaped.
    const QString name = peers.members ? escapeRichText(peers.members->getNickname(dstId)) : QString();
    QString text;
    if (bForbid)
        text = reason.isEmpty() ? tr("Forbid \"%1\" chat success!").arg(name)
                                : tr("Forbid \"%1\" chat failed! (%2)").arg(name, reason);
    else
        text = reason.isEmpty() ? tr("Allow \"%1\" to chat success!").arg(name)
                                : tr("Allow \"%1\" to chat failed! (%2)").arg(name, reason);
    if (peers.notice)
        peers.notice(text, kBanResultSeconds);
}

void IMUI::updateApplauseButton()
{
    if (peers.members && peers.members->isHost()) {
        applaudButton->setPopupMode(QToolButton::MenuButtonPopup);
        if (!applauseMenu)
            applauseMenu = new QMenu(this);
        if (applauseAction) {
            applauseMenu->addAction(applauseAction);
            applauseAction->setChecked(peers.members->getOption() & kApplauseOption);
        }
        applaudButton->setMenu(applauseMenu);
        applaudButton->setStyleSheet(QStringLiteral("#imApplaud { padding-right:8px; }"));
        applaudButton->setFixedWidth(40);
        return;
    }
    applaudButton->setMenu(nullptr);
    applaudButton->setPopupMode(QToolButton::DelayedPopup);
    applaudButton->setArrowType(Qt::NoArrow);
    applaudButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    applaudButton->setStyleSheet(QStringLiteral("#imApplaud { }"));
    applaudButton->setFixedWidth(22);
}

void IMUI::slot_allowApplaud(bool checked)
{
    if (!peers.members)
        return;
    const int option = peers.members->getOption();
    peers.members->setOptionSync(checked ? option | kApplauseOption : option & ~kApplauseOption);
}

void IMUI::sendApplaud()
{
    if (checkForbidden()) {
        showTip(sendButton, tr("You have been forbidden chat."));
        return;
    }
    const uint32_t now = peers.tickMs ? peers.tickMs() : 0;
    if (applausedOnce && now - lastApplauseTick <= kApplauseGapMs) {
        showTip(applaudButton, tr("Play applaud too ofthen in a short period."));
        return;
    }
    // Nobody to address: nothing is sent and the counter stays.
    if (memberComboBox->count() == 0)
        return;
    lastApplauseTick = peers.tickMs ? peers.tickMs() : 0;
    applausedOnce = true;
    if (peers.members && (peers.members->getOption() & kApplauseOption) && peers.audio)
        peers.audio->playApplause();
    QString body;
    chattext::buildMessageBody(
        QStringLiteral("<img src=\"%1\"/>")
            .arg(QUrl::fromLocalFile(QStringLiteral(":/Res/handclap2.png")).toString()),
        false, false, body, nullptr);
    sendMessage(body, static_cast<short>(memberComboBox->itemData(0, Qt::UserRole).toInt()),
                memberComboBox->itemText(0));
}

void IMUI::slot_changeShowVirtualMember()
{
    if (peers.members)
        peers.members->setSeeAllFlag(!peers.members->getSeeAllFlag());
}

void IMUI::linkClickedSlot(QString)
{
    IMHistory::showHistory(this, peers.history);
}
