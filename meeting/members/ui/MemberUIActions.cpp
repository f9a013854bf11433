// The member panel as handler of the member and meeting actions and of the member
// list's buttons and right-click menu.
#include "meeting/members/ui/MemberUI.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/NoticeDialogs.h"
#include "meeting/core/modules/RollCallDialogs.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/members/ui/OptionCfgDlg.h"
#include "meeting/members/ui/popMenuCtrl.h"
#include "meeting/members/ui/pstnCallDlg.h"
#include "meeting/members/ui/remoteSettingDlg.h"
#include "meeting/members/ui/userStatusWidget.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTInputBox.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>

namespace {

void openMic(short id)
{
    if (AudioMgr* a = memberui::audio())
        a->openMic(id);
}

void closeMic(short id)
{
    if (AudioMgr* a = memberui::audio())
        a->closeMicEx(id);
}

constexpr int kMaxNicknameLength = 30;

} // namespace

bool MemberUI::isHostPresent() const
{
    CMemberMgr* m = memberui::members();
    return m && m->findTermIDByActor(Conference::HOST_AT) != 0;
}

int MemberUI::speakingCount(CMemberMgr* members)
{
    int n = 0;
    if (!members)
        return 0;
    for (MemberInfo* info : members->getMembers(false)) {
        const int s = int(info->member.audioStatus);
        n += (s == 3 || s == 4) ? 1 : 0;
    }
    return n;
}

void MemberUI::contextMenuSlot(QPoint p)
{
    if (!m_list->indexAt(p).isValid())
        return;
    popMenuCtrl::disableAutoMenu();
    popMenuCtrl::closeCurrent();
    const short termID = m_list->termIdOfRow(m_list->rowAt(p.y()));
    QMenu menu(this);
    fillMemberActions(&menu, termID);
    menu.exec(QCursor::pos());
    popMenuCtrl::enableAutoMenu();
}

QString MemberUI::checkNickname(const QString& typed, const QString& current, const QStringList& taken,
                                QString* cleaned, bool* unchanged)
{
    QString text = typed.trimmed();
    text.remove('$');
    if (unchanged)
        *unchanged = false;
    if (cleaned)
        *cleaned = text;
    if (text.isEmpty())
        return tr("Nickname cannot be empty.");
    if (text == current) {
        if (unchanged)
            *unchanged = true;
        return QString();
    }
    if (text.size() > kMaxNicknameLength)
        return tr("Nicknames cannot exceed 30 characters in length.");
    for (const QString& name : taken) {
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return tr("The nickname already exists.");
    }
    return QString();
}

void MemberUI::nicknameFlow(short termID)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info) {
        zlog::Member.error("onTriggered action MEMACT_NICKNAME from member %d is not exist.", int(termID));
        return;
    }
    const QString current = QString::fromStdString(info->member.nickname);
    bool ok = false;
    // In the client's own dialog look, wide enough for its title.
    const QString typed = ZTInputBox::getText(this, tr("Change nickname"), tr("New nickname:"),
                                              QLineEdit::Normal, current, &ok);
    if (!ok)
        return;
    // The table may have changed while the box was open.
    info = m->getMemberInfo(termID);
    if (!info)
        return;
    QStringList taken;
    for (MemberInfo* other : m->getMembers(false))
        taken << QString::fromStdString(other->member.nickname);
    QString cleaned;
    bool unchanged = false;
    const QString problem = checkNickname(typed, current, taken, &cleaned, &unchanged);
    if (unchanged)
        return;
    if (!problem.isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), problem);
        return;
    }
    m->setNickname(termID, cleaned.toStdString());
}

void MemberUI::presenterSwitchFlow(short termID)
{
    CMemberMgr* m = memberui::members();
    if (!m)
        return;
    const short presenter = m->findTermIDByActor(Conference::DEMO_AT);
    if (MemberInfo* p = presenter ? m->getMemberInfo(presenter) : nullptr) {
        bool found = false;
        if (m->getMemberProperty(presenter, "client_pdType", &found) == "2") {
            QAction* out = ActionMgr::instance().getMemberAction(28, uint16_t(presenter));
            ZTMsgBox::information(
                this, tr("Tip"),
                tr("You must first set %1 to '%2'")
                    .arg(QString::fromLocal8Bit(p->sortKey), out ? out->text() : QString()));
            return;
        }
    }
    // The presenter's part goes with the running shares: the user confirms stopping
    // each before the switch is asked for.
    const QString presenterWord = UIBusinessMgr::instance().presenterText();
    const QString title = tr("The %1 switch").arg(presenterWord);
    auto confirmed = [&](const QString& text) {
        return ZTMsgBox::question(this, title, text.arg(presenterWord), ZTMsgBox::Ok | ZTMsgBox::Cancel,
                                  ZTMsgBox::Cancel) == ZTMsgBox::Ok;
    };
    if (MediaMgr* media = moduleAs<MediaMgr>(MODULE_MEDIA)) {
        const Conference::MediaInfo* state = media->getMediaState();
        if (state && state->state != Conference::MEDIA_IDLE) {
            if (!confirmed(tr("Switch the %1 role will stop current media sharing. Continue?")))
                return;
            media->closeMedia();
        }
    }
    if (VScreenShare* screen = moduleAs<VScreenShare>(MODULE_SCREEN_SHARE)) {
        if (screen->isSharing()) {
            if (!confirmed(tr("Switch the %1 role will stop current screen sharing. Continue?")))
                return;
            screen->stopScreenShare();
        }
    }
    m->setDemoActorSync(termID);
}

// The host's choices for a bridge terminal: what it shows (output type 4 the bridge's own
// meeting, 0 this meeting, 5 a screen share) and whether its floating main video hides.
void MemberUI::bridgeAction(int id, short termID, bool checked)
{
    auto* bridges = moduleAs<VMeetingBridge>(MODULE_BRIDGE);
    CMemberMgr* m = memberui::members();
    if (!bridges || !m)
        return;
    switch (id) {
    case 27:
        bridges->setBridgeOutType(termID, 4);
        break;
    case 28:
        bridges->setBridgeOutType(termID, 0);
        break;
    case 29: {
        const bool pdType3 = m->getMemberProperty(termID, "client_pdType", nullptr) == "3";
        bridges->setBridgeOutType(termID, pdType3 && !checked ? 0 : 5);
        break;
    }
    default:
        bridges->hideFloatMainVideo(termID, checked);
        break;
    }
}

void MemberUI::onTriggered(QAction* action)
{
    if (!action)
        return;
    const int id = action->data().toInt();
    const short t = short(action->property("extLstTermID").toInt());
    CMemberMgr* m = memberui::members();
    if (!m)
        return;
    UIBusinessMgr& words = UIBusinessMgr::instance();
    switch (id) {
    case 0:
    case 3:
        openMic(t);
        break;
    case 1:
    case 2:
    case 4:
        closeMic(t);
        break;
    case 5:
    case 6:
        videoBtnClick(t);
        break;
    case 7:
        if (VideoMgr* v = videoModule())
            v->setFocusWindow(WINDOW_MODE(0), t);
        break;
    case 8: {
        bool ok = false;
        const QString text =
            ZTInputBox::getText(
                this, tr("Become to %1").arg(words.hostText()),
                tr("Password:(In %1 information or %2 list)").arg(words.meetingText(), words.meetingText()),
                QLineEdit::Password, QString(), &ok)
                .trimmed();
        if (!ok)
            return;
        if (text.isEmpty()) {
            ZTMsgBox::warning(this, tr("Tip"), tr("Password cannot be empty."));
            return;
        }
        m->setHostActorSync(t, text.toStdString());
        break;
    }
    case 9:
    case 10:
        presenterSwitchFlow(t);
        break;
    case 11:
        if (isHostPresent()) {
            if (PopupInfoControl* pop = PopupInfoControl::instance())
                pop->showTip(window(), nullptr, tr("Applyment send finished."), 3);
            m->applyBecomDemo();
        } else if (PopupInfoControl* pop = PopupInfoControl::instance()) {
            pop->showTip(window(), nullptr,
                         tr("Apply to become %1 failed: the %2 is not online now!")
                             .arg(words.presenterText(), words.hostText()),
                         3);
        }
        break;
    case 12:
        m->setHostActorSync(t, std::string());
        break;
    case 13:
        m->setAssistantActor(t, true);
        break;
    case 14:
        m->setAssistantActor(t, false);
        break;
    case 18:
        if (ZTMsgBox::information(
                this, tr("Tip"),
                tr("Are you sure you want to let him leave this %1?").arg(words.meetingText()),
                ZTMsgBox::Yes | ZTMsgBox::No) == ZTMsgBox::Yes)
            m->kickout(t);
        break;
    case 19:
        nicknameFlow(t);
        break;
    case 20:
    case 21:
        onPhoneAction(t);
        break;
    case 22: {
        MemberInfo* r = m->getMemberInfo(t);
        if (!r) {
            zlog::Member.error("onTriggered action MEMACT_HANGUP_PHONE from member %d is not exist.", int(t));
            break;
        }
        if (r->member.termType != Conference::TERM_PHONE)
            break;
        memberui::confirmHangUp(this, tr("Tip"), tr("Are you sure hang up the phone?"), t);
        break;
    }
    case 25:
    case 26:
        userStatusWidget::showStatus(this, t);
        break;
    case 24: {
        remoteSettingDlg* dlg = remoteSettingDlg::instance(t, this);
        dlg->setWindowTitle(tr("Audio & Video setting - %1").arg(m->getNicknameWithHistory(t)));
        dlg->exec();
        break;
    }
    case 27:
    case 28:
    case 29:
    case 30:
        bridgeAction(id, t, action->isChecked());
        break;
    case 32:
        OptionCfgDlg::showInstance(this);
        break;
    case 34:
        if (RollCallDialogs* dialogs = RollCallDialogs::instance())
            dialogs->showRollCallUI(this);
        else
            zlog::Member.info("action %d: no roll-call panel in this run", id);
        break;
    case 35:
        if (NoticeDialogs* dialogs = NoticeDialogs::instance())
            dialogs->showNoticeUI(this);
        else
            zlog::Member.info("action %d: no notice editor in this run", id);
        break;
    case 31:
        if (AudioMgr* a = memberui::audio())
            a->closeAllMic();
        break;
    case 71:
        if (ZTMsgBox::question(this, tr("Tip"),
                               tr("Are you sure you want to lock the %1?").arg(words.meetingText())) !=
            ZTMsgBox::No)
            m->lockRoom(true);
        break;
    case 72:
        if (ZTMsgBox::question(this, tr("Tip"),
                               tr("Are you sure you want to unlock the %1?").arg(words.meetingText())) ==
            ZTMsgBox::Yes)
            m->lockRoom(false);
        break;
    default:
        break;
    }
}

void MemberUI::onPhoneAction(short termID)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info)
        return;
    if (info->member.bindID == 0) {
        pstnCallDlg* dlg = pstnCallDlg::instance(this, termID);
        dlg->setModal(false);
        dlg->show();
        return;
    }
    memberui::confirmHangUp(
        this, tr("Tip"), tr("After hanging up the phone, voice will switch to computer headsets. Continue? "),
        termID);
}

void MemberUI::audioBtnClick(short termID, MemberList::BTN_JOBDEF job)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info)
        return;
    zlog::Member.detail("MemberList btnClick: termID:%d, job:%d", int(termID), int(job));
    if (job == MemberList::JOB_PHONE_ACCEPT || job == MemberList::JOB_PC_ACCEPT) {
        if (PopupInfoControl* pop = PopupInfoControl::instance())
            pop->userOperated(23);
    }
    MemberInfo* phone = m->getPhoneMember(info);
    MemberInfo* pc = m->getPCMember(info);
    auto trigger = [](int action, MemberInfo* target) {
        if (!target)
            return;
        if (QAction* a = ActionMgr::instance().getMemberAction(action, uint16_t(target->member.termID)))
            a->trigger();
    };
    switch (job) {
    case MemberList::JOB_PHONE_ASK:
    case MemberList::JOB_PHONE_OPEN:
    case MemberList::JOB_PHONE_ACCEPT:
        if (phone)
            openMic(phone->member.termID);
        break;
    case MemberList::JOB_PHONE_CANCEL_ASK:
    case MemberList::JOB_PHONE_CLOSE:
        if (phone)
            closeMic(phone->member.termID);
        break;
    case MemberList::JOB_USE_HEADSET:
        trigger(21, phone);
        break;
    case MemberList::JOB_HANG_UP:
        trigger(22, phone);
        break;
    case MemberList::JOB_PC_ASK:
    case MemberList::JOB_PC_OPEN:
    case MemberList::JOB_PC_ACCEPT:
        if (pc)
            openMic(pc->member.termID);
        break;
    case MemberList::JOB_PC_CANCEL_ASK:
    case MemberList::JOB_PC_CLOSE:
        if (pc)
            closeMic(pc->member.termID);
        break;
    case MemberList::JOB_USE_PHONE:
        trigger(20, pc);
        break;
    default:
        break;
    }
}

void MemberUI::videoBtnClick(short termID)
{
    CMemberMgr* m = memberui::members();
    VideoMgr* v = videoModule();
    if (!m || !v)
        return;
    const bool closed = int(m->getVideoStatus(termID)) == 2;
    KVideoUiControl* videoUi = KVideoUiControl::instance();
    if (termID == m->getMyTermID()) {
        if (!closed)
            v->closeLocalVideo();
        else if (videoUi)
            videoUi->openOwnCamera(false);
    } else if (closed) {
        if (videoUi)
            videoUi->requestMemberCamera(termID);
    } else {
        v->stopMemberVideo(termID);
    }
}
