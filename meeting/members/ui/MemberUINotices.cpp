// The member panel's notices: member events as system messages and pop-ups, and the
// reports of member requests the server refused.
#include "meeting/members/ui/MemberUI.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/members/ui/VoiceProblemReport.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QToolButton>

namespace {

// Members speaking or asking at the previous microphone opening, for the crowd warning.
int g_lastSpeakingCount = 0;

QString quoted(MemberInfo* info)
{
    return info ? MemberUI::tr("\"%1\"").arg(QString::fromStdString(info->member.nickname)) : QString();
}

QString operatorName(MemberInfo* info)
{
    return info ? quoted(info) : MemberUI::tr("System");
}

} // namespace

void MemberUI::popNotice(int kind, const QString& text, int seconds)
{
    PopupInfoControl* pop = PopupInfoControl::instance();
    if (!pop)
        return;
    PopupInfoDat dat(this, kind, true);
    if (!text.isEmpty())
        dat.setText(text);
    if (seconds > 0)
        dat.setShowTime(seconds);
    pop->popInfo(dat);
}

void MemberUI::showFailure(const QString& text)
{
    zlog::Member.warning("%s", text.toLocal8Bit().constData());
    systemMessage(text, 0);
    ZTMsgBox::information(this, tr("Prompt information"), text);
}

void MemberUI::memberActorChangedSlot(short operID, short srcTermID, short dstTermID, char actorValue)
{
    CMemberMgr* m = memberui::members();
    if (!m)
        return;
    MemberInfo* op = m->getMemberInfo(operID);
    const QString o = quoted(op);
    const QString s = quoted(m->getMemberInfo(srcTermID));
    const QString d = quoted(m->getMemberInfo(dstTermID));
    const QString r = getActorNames(uint(uint8_t(actorValue)), ",");
    QString text;
    if (!op || operID == dstTermID)
        text = tr("%1 become \"%2\".").arg(d, r);
    else if (operID == srcTermID)
        text = tr("%1 transfer \"%2\" role to %3.").arg(o, r, d);
    else if (dstTermID != 0)
        text = tr("%1 grants \"%2\" role to %3.").arg(o, r, d);
    else
        text = tr("%1 takes back \"%2\" role from %3.").arg(o, r, s);
    systemMessage(text, 0);
    const short own = m->getMyTermID();
    if (dstTermID == own)
        popNotice(27, tr("You have to become a \"%1\"").arg(getActorNames(m->getMyActor(), ",")), 3);
    if (srcTermID == own) {
        if (dstTermID != 0)
            popNotice(27, tr("You \"%1\" role have been transferred to the %2").arg(r, d), 3);
        else
            popNotice(27, tr("You \"%1\" role have been taked back by %2").arg(r, o), 3);
    }
}

void MemberUI::allAudioCloseSlot(short operID)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* op = m ? m->getMemberInfo(operID) : nullptr;
    systemMessage(
        tr("\"%1\" muted all attendees.").arg(op ? QString::fromStdString(op->member.nickname) : QString()),
        0);
}

void MemberUI::nicknameChangedSlot(short operID, short terminalId, std::string oldName)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(terminalId) : nullptr;
    if (!info)
        return;
    m_list->refreshNameOfTerm(terminalId);
    if (terminalId == m->getMyTermID()) {
        // The media transport and the start parameters carry the own name too.
        const QString nick = QString::fromStdString(info->member.nickname);
        FLKUpdateNickName(nick.toLocal8Bit().toStdString());
        emitTitleChanged();
    }
    if (info->member.termType == Conference::TERM_PHONE && info->member.bindID != 0)
        return;
    const QString oldNick = QString::fromStdString(oldName);
    const QString newNick = QString::fromStdString(info->member.nickname);
    if (operID == terminalId)
        systemMessage(tr("The nickname of \"%1\" has been changed to \"%2\".").arg(oldNick, newNick),
                      terminalId);
    else
        systemMessage(tr("%1 has changed the nickname of \"%2\" to \"%3\".")
                          .arg(operatorName(m->getMemberInfo(operID)), oldNick, newNick),
                      terminalId);
}

void MemberUI::videoStatusSlot(short operId, short termId, Conference::VSTATUS oldVs,
                               Conference::VSTATUS newVs)
{
    m_list->refreshVideoOfTerm(termId);
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termId) : nullptr;
    if (!info)
        return;
    const QString n = quoted(info);
    const int oldState = int(oldVs);
    QString text;
    switch (int(newVs)) {
    case 1:
        if (oldState != 0)
            text = tr("%1's camera becomes unavailable.").arg(n);
        break;
    case 2:
        if (oldState == 1) {
            text = tr("%1 insert a camera device.").arg(n);
        } else if (oldState == 3 || oldState == 4) {
            if (operId == termId) {
                text = tr("%1 closed the camera.").arg(n);
            } else {
                text = tr("%1 closed %2's camera.").arg(operatorName(m->getMemberInfo(operId)), n);
                if (termId == m->getMyTermID())
                    popNotice(19, QString(), 3);
            }
        }
        break;
    case 3:
        text = tr("%1 opened the camera.").arg(n);
        if (auto* video = moduleAs<VideoMgr>(MODULE_VIDEO)) {
            WINDOW_MODE mode{};
            short focus = 0;
            video->getFocusWindow(mode, focus);
            if (focus != 0 && focus == m->getMyTermID())
                m_lossTimer.start(2000);
        }
        break;
    case 4:
        text = tr("%1 requests for open the camera.").arg(n);
        break;
    default:
        break;
    }
    systemMessage(text, termId);
}

void MemberUI::audioStatusSlot(short operId, short termId, Conference::ASTATUS oldAs,
                               Conference::ASTATUS newAs, bool bMute)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termId) : nullptr;
    const int oldState = int(oldAs);
    const int newState = int(newAs);
    if (!info || oldState == newState)
        return;
    if (newState == 4 && (m->isPresenter() || m->isHost()))
        emit s_memberEventNeedDeal();
    const short own = m->getMyTermID();
    const bool delayed = operId == own && !bMute && (newState == 2 || newState == 3);
    m_list->refreshAudioOfTerm(termId, delayed);
    emitTitleChanged();
    if (bMute)
        return;
    MemberInfo* op = m->getMemberInfo(operId);
    if (MemberInfo* pc = op ? m->getPCMember(op) : nullptr)
        op = pc;
    if (op)
        operId = op->member.termID;
    const QString o = operatorName(op);
    MemberInfo* target = info;
    if (MemberInfo* pc = m->getPCMember(info))
        target = pc;
    const QString n = quoted(target);
    const short i = target->member.termID;
    const bool self = operId == i;
    PopupInfoControl* pop = PopupInfoControl::instance();
    QString text;
    switch (newState) {
    case 2:
        if (self) {
            if (oldState == 4 || oldState == 5)
                text = tr("%1 cancelled the requesting for speaking.").arg(n);
            else if (oldState > 1)
                text = tr("%1 closed the microphone.").arg(n);
        } else {
            text = oldState == 4 ? tr("%1 rejected the %2's requesting for speaking.").arg(o, n)
                                 : tr("%1 closed %2's microphone.").arg(o, n);
        }
        if (i == own) {
            if (oldState == 3) {
                if (pop)
                    pop->userOperated(17);
                popNotice(18, self ? tr("Close microphone success!") : QString(), 3);
            } else if (oldState == 4 && !self) {
                popNotice(24, tr("Your requests to speak has been refused by \"%1\"").arg(o), 3);
            }
        }
        break;
    case 3:
        if (pop) {
            pop->userOperated(13);
            pop->userOperated(14);
        }
        if (oldState != 0)
            text = self ? tr("%1's microphone has been opened. ").arg(n)
                        : tr("%1 opened %2's microphone. ").arg(o, n);
        if (i == own) {
            if (pop)
                pop->userOperated(18);
            popNotice(17, QString(), 3);
        }
        break;
    case 4:
        if (pop)
            pop->userOperated(13);
        text = tr("%1 is requesting for speaking.").arg(n);
        break;
    case 5:
        if (pop)
            pop->userOperated(13);
        break;
    default:
        text = tr("%1's voice devices are not available.").arg(n);
        break;
    }
    systemMessage(text, i);
    if (newState == 3 && m->isHost()) {
        const int c = speakingCount(m);
        if ((g_lastSpeakingCount < 4 && c >= 4) || (g_lastSpeakingCount < 8 && c >= 8))
            m_voiceReport->showMicCrowdDlg();
        g_lastSpeakingCount = c;
    }
}

void MemberUI::roomStateChangeSlot(bool lock)
{
    ActionMgr::instance().getAction(71);
    ActionMgr::instance().getAction(72);
    UIBusinessMgr& words = UIBusinessMgr::instance();
    systemMessage(tr("%1 was %2 by the %3!")
                      .arg(words.meetingText(), lock ? tr("Lock") : tr("Unlock"), words.hostText()),
                  0);
}

void MemberUI::slot_appPreRejected(short, short)
{
    UIBusinessMgr& words = UIBusinessMgr::instance();
    systemMessage(
        tr("The %1 rejected your apply to become the %2.").arg(words.hostText(), words.presenterText()), 0);
}

void MemberUI::slot_allowDemoExc(bool allow)
{
    const QString p = UIBusinessMgr::instance().presenterText();
    systemMessage(allow ? tr("Grant permission of %1 apply exception.").arg(p)
                        : tr("Reject the request of %1 apply exception.").arg(p),
                  0);
}

void MemberUI::slot_applyDemoExc()
{
    systemMessage(tr("Apply to become the %1 failure.").arg(UIBusinessMgr::instance().presenterText()), 0);
}

void MemberUI::voiceWarning(short termId, const QString& text)
{
    MemberList* list = MemberList::instance();
    auto* btn = list ? qobject_cast<QToolButton*>(list->rowPart(list->rowOfTerm(termId), 3)) : nullptr;
    if (!btn)
        return;
    memberui::showShortTip(m_toolTip, btn, text);
    systemMessage(text, 0);
}

void MemberUI::slot_VoiceHowling(short termId, bool on)
{
    if (on)
        voiceWarning(termId, tr("Suspected howling, the microphone has been closed!"));
}

void MemberUI::slot_VoiceNoise(short termId, bool on)
{
    if (on)
        voiceWarning(termId, tr("Suspected noise, the microphone has been closed!"));
}

void MemberUI::slot_audioSetNotify(short termId)
{
    CMemberMgr* m = memberui::members();
    if (!m)
        return;
    if (m->getActorOfTerm(termId) & (Conference::DEMO_AT | Conference::HOST_AT | Conference::ASSISTANT_AT))
        systemMessage(tr("%1 has set your audio through remote!").arg(m->getNickname(termId)), 0);
}

void MemberUI::setDemoFailSlot()
{
    showFailure(tr("Set the %1 failure.").arg(UIBusinessMgr::instance().presenterText()));
}

void MemberUI::setHostFailSlot(short, bool bPassword)
{
    UIBusinessMgr& words = UIBusinessMgr::instance();
    CMemberMgr* m = memberui::members();
    if (bPassword)
        showFailure(
            tr("Password error, failed to become the %1 %2").arg(words.meetingText(), words.hostText()));
    else if (m && (m->getMyActor() & Conference::HOST_AT))
        showFailure(tr("Change %1 failure.").arg(words.hostText()));
    else
        showFailure(tr("Become %1 failure.").arg(words.hostText()));
}

void MemberUI::setAssistantFailSlot(short termID, bool bAssistant)
{
    CMemberMgr* m = memberui::members();
    const QString nick = m ? m->getNickname(termID) : QString();
    const QString a = UIBusinessMgr::instance().assistantText();
    if (bAssistant)
        showFailure(tr("Set \"%1\" to %2 failed!").arg(nick, a));
    else
        showFailure(tr("Take back %1 from \"%2\" failed!").arg(a, nick));
}

void MemberUI::setOptionFailSlot()
{
    ZTMsgBox::information(this, tr("Tips"), tr("Modify the options failure."));
}

void MemberUI::setNicknameFailSlot(short termID)
{
    CMemberMgr* m = memberui::members();
    if (!m)
        return;
    if (termID == m->getMyTermID()) {
        showFailure(tr("Modify the nickname failure."));
        return;
    }
    if (MemberInfo* info = m->getMemberInfo(termID))
        showFailure(tr("Failed to modify the nickname for user%1 ")
                        .arg(QString::fromStdString(info->member.nickname)));
}

void MemberUI::lockRoomFailSlot(bool lock)
{
    const QString meeting = UIBusinessMgr::instance().meetingText();
    showFailure(lock ? tr("Lock this %1 failure!").arg(meeting) : tr("Unlock this %1 failure!").arg(meeting));
}

void MemberUI::slot_setBridgeOutTypeRslt(short termId, bool bSuccess, QString errInfo)
{
    CMemberMgr* m = memberui::members();
    const QString name = m ? m->getNickname(termId) : QString();
    const QString text = bSuccess
                             ? tr("Bridge output type of \"%1\" setting success!").arg(name)
                             : tr("Bridge output type of \"%1\" setting failed! (%2)").arg(name, errInfo);
    zlog::Member.info("%s", text.toUtf8().constData());
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        pop->showTip(window(), nullptr, text, 3);
}

void MemberUI::slot_hideFloatMainVideo(short termId, bool bSuccess, QString errInfo)
{
    CMemberMgr* m = memberui::members();
    const QString name = m ? m->getNickname(termId) : QString();
    const QString text =
        bSuccess ? tr("Bridge float video visual status of \"%1\" setting success!").arg(name)
                 : tr("Bridge float video visual status of \"%1\" setting failed! (%2)").arg(name, errInfo);
    zlog::Member.info("%s", text.toUtf8().constData());
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        pop->showTip(window(), nullptr, text, 3);
}
