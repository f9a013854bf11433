// The member list's pictures and jobs: the icon of each terminal, audio, video and call
// state, the job each row button offers, and what a click on it asks for.
#include "meeting/members/ui/MemberList.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QToolButton>

namespace {

const char* const kIconPaths[31] = {
    "",
    ":/Res/login_pc.png",
    ":/Res/login_zuoji.png",
    ":/Res/login_pad.png",
    ":/Res/login_phone.png",
    ":/Res/login_mix.png",
    ":/Res/login_pc_active.png",
    ":/Res/login_mix_active.png",
    ":/Res/login_pad_phone.png",
    ":/Res/login_phone.png",
    ":/Res/bridge.png",
    ":/Res/phone_hung.png",
    ":/Res/mic_open.png",
    ":/Res/mic_mute.png",
    ":/Res/mic_ask.png",
    ":/Res/mic_speak.png",
    ":/Res/mic_speak_2.png",
    ":/Res/mic_speak_3.png",
    ":/Res/mic_accept.png",
    ":/Res/usePhone.png",
    ":/Res/phone_hung.png",
    ":/Res/phone_hung.png",
    ":/Res/mic_open.png",
    ":/Res/mic_mute.png",
    ":/Res/mic_ask.png",
    ":/Res/mic_speak.png",
    ":/Res/mic_speak_2.png",
    ":/Res/mic_speak_3.png",
    ":/Res/mic_accept.png",
    ":/Res/vedio_open.png",
    ":/Res/vedio_close.png",
};

struct JobRow {
    const char* name;
    const char* tip;
    int icon;
};

const JobRow kJobs[16] = {
    {QT_TRANSLATE_NOOP("MemberList", "Request to speak"), QT_TRANSLATE_NOOP("MemberList", "Request to speak"),
     22},
    {QT_TRANSLATE_NOOP("MemberList", "Cancel request"),
     QT_TRANSLATE_NOOP("MemberList", "Cancel speaking request"), 23},
    {QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"), QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"),
     22},
    {QT_TRANSLATE_NOOP("MemberList", "Close the microphone"),
     QT_TRANSLATE_NOOP("MemberList", "Close the microphone"), 23},
    {QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"), QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"),
     22},
    {QT_TRANSLATE_NOOP("MemberList", "Use headsets"),
     QT_TRANSLATE_NOOP("MemberList", "Hang up the phone, and use computer headsets"), 21},
    {QT_TRANSLATE_NOOP("MemberList", "Hang up the phone"),
     QT_TRANSLATE_NOOP("MemberList", "Hang up the phone"), 20},
    {QT_TRANSLATE_NOOP("MemberList", "Request to speak"), QT_TRANSLATE_NOOP("MemberList", "Request to speak"),
     12},
    {QT_TRANSLATE_NOOP("MemberList", "Cancel request"),
     QT_TRANSLATE_NOOP("MemberList", "Cancel speaking request"), 13},
    {QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"), QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"),
     12},
    {QT_TRANSLATE_NOOP("MemberList", "Close the microphone"),
     QT_TRANSLATE_NOOP("MemberList", "Close the microphone"), 13},
    {QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"), QT_TRANSLATE_NOOP("MemberList", "Allowed to speak"),
     12},
    {QT_TRANSLATE_NOOP("MemberList", "Use telephone"),
     QT_TRANSLATE_NOOP("MemberList", "Switch voice to telephone"), 19},
    {QT_TRANSLATE_NOOP("MemberList", "Open the camera"), QT_TRANSLATE_NOOP("MemberList", "Open the camera"),
     29},
    {QT_TRANSLATE_NOOP("MemberList", "Close the camera"), QT_TRANSLATE_NOOP("MemberList", "Close the camera"),
     30},
    {"", "", 0},
};

int jobProperty(QObject* item, const char* name)
{
    const QVariant v = item->property(name);
    return v.isValid() ? v.toInt() : MemberList::JOB_NONE;
}

} // namespace

// ---- pictures and jobs ----

bool MemberList::ownHasRole() const
{
    CMemberMgr* m = memberui::members();
    return m && !m->isNormalActor();
}

bool MemberList::isOwnOrBound(MemberInfo* m) const
{
    CMemberMgr* lib = memberui::members();
    if (!m || !lib)
        return false;
    const short own = lib->getMyTermID();
    return own != 0 && (own == m->member.termID || own == m->member.bindID);
}

int MemberList::terminalIcon(int termBits, const QString& platform, const QString& pdType, bool active)
{
    if (pdType == "2" || pdType == "3")
        return 10;
    const bool pc = termBits & Conference::TERM_PC;
    const bool phone = termBits & Conference::TERM_PHONE;
    if (!pc)
        return phone ? 2 : 0;
    const bool pad = platform == "1" || platform == "3";
    const bool mobile = platform == "2" || platform == "4";
    if (phone) {
        if (pad)
            return 8;
        if (mobile)
            return 9;
        return active ? 7 : 5;
    }
    if (pad)
        return 3;
    if (mobile)
        return 4;
    return active ? 6 : 1;
}

void MemberList::refreshIcon(int row)
{
    setActiveIcon(row, ownHasRole());
}

void MemberList::setActiveIcon(int row, bool active)
{
    MemberListItem* item = rowWidget(row);
    MemberInfo* info = memberOfRow(row);
    CMemberMgr* m = memberui::members();
    if (!item || !info || !m)
        return;
    int bits = info->member.termType;
    if (info->member.bindID != 0) {
        if (MemberInfo* partner = m->getMemberInfo(info->member.bindID))
            bits |= partner->member.termType;
    }
    const short id = info->member.termID;
    const QString platform = QString::fromStdString(m->getMemberProperty(id, "client_platform", nullptr));
    const QString pdType = QString::fromStdString(m->getMemberProperty(id, "client_pdType", nullptr));
    item->setTermTypeIcon(iconPath(terminalIcon(bits, platform, pdType, active)));
}

int MemberList::audioIconOfRow(int row) const
{
    MemberListItem* item = rowWidget(row);
    MemberInfo* info = memberOfRow(row);
    CMemberMgr* m = memberui::members();
    if (!item || !info || !m)
        return 0;
    int base = 0;
    int s = 0;
    if (MemberInfo* phone = m->getPhoneMember(info)) {
        s = int(phone->member.audioStatus);
        base = 22;
        static const int kPhone[] = {0, 0, 23, 22, 24, 28};
        if (s <= 1 || s > 5)
            return 0;
        if (s != 3)
            return kPhone[s];
    } else {
        MemberInfo* pc = m->getPCMember(info);
        if (!pc)
            return 0;
        s = int(pc->member.audioStatus);
        base = 12;
        static const int kPc[] = {0, 0, 13, 12, 14, 18};
        if (s <= 1 || s > 5)
            return 0;
        if (s != 3)
            return kPc[s];
    }
    const int level = item->audioState();
    if (level > 5)
        return base + 3;
    if (level > 3)
        return base + 4;
    if (level > 1)
        return base + 5;
    return base;
}

int MemberList::audioIconOfTerm(short termID) const
{
    return audioIconOfRow(rowOfTerm(termID));
}

MemberList::BTN_JOBDEF MemberList::audioJobOfTerm(short termID) const
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info)
        return JOB_NONE;
    const bool attendee = !ownHasRole();
    if (!isOwnOrBound(info) && attendee)
        return JOB_NONE;
    const int icon = audioIconOfTerm(termID);
    switch (icon) {
    case 12:
    case 15:
    case 16:
    case 17:
    case 18:
        return JOB_PC_CLOSE;
    case 13:
        return attendee ? JOB_PC_ASK : JOB_PC_OPEN;
    case 14:
        return attendee ? JOB_PC_CANCEL_ASK : JOB_PC_ACCEPT;
    case 22:
    case 25:
    case 26:
    case 27:
    case 28:
        return JOB_PHONE_CLOSE;
    case 23:
        return attendee ? JOB_PHONE_ASK : JOB_PHONE_OPEN;
    case 24:
        return attendee ? JOB_PHONE_CANCEL_ASK : JOB_PHONE_ACCEPT;
    default:
        return JOB_NONE;
    }
}

bool MemberList::audioButtonShown(MemberInfo* info) const
{
    CMemberMgr* m = memberui::members();
    if (!info || !m)
        return false;
    MemberInfo* voice = m->getVoiceMember(info->member.termID);
    if (!voice || int(voice->member.audioStatus) <= 1)
        return false;
    return ownHasRole() || isOwnOrBound(voice);
}

int MemberList::videoIconOfTerm(short termID) const
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info)
        return 0;
    const int s = int(info->member.videoStatus);
    if (s == 3 || s == 4)
        return 29;
    if (s == 2)
        return 30;
    return 0;
}

bool MemberList::videoButtonShown(MemberInfo* info) const
{
    if (!info || int(info->member.videoStatus) <= 1)
        return false;
    // Opening a camera, the own or another's, goes through the video windows.
    if (int(info->member.videoStatus) == 2 && !ActionMgr::commandHasWindow(ACT_OPEN_CAMERA))
        return false;
    return isOwnOrBound(info) || ownHasRole();
}

MemberList::BTN_JOBDEF MemberList::videoJobOfTerm(short termID) const
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!videoButtonShown(info))
        return JOB_NONE;
    return int(info->member.videoStatus) == 2 ? JOB_OPEN_CAMERA : JOB_CLOSE_CAMERA;
}

int MemberList::callIcon(MemberInfo* info) const
{
    CMemberMgr* m = memberui::members();
    if (!info || !m)
        return 0;
    MemberInfo* pc = m->getPCMember(info);
    MemberInfo* phone = m->getPhoneMember(info);
    if (pc && isOwnOrBound(pc))
        return phone ? 20 : 19;
    return 0;
}

int MemberList::callJobOfIcon(int icon)
{
    switch (icon) {
    case 19:
        return JOB_USE_PHONE;
    case 20:
        return JOB_USE_HEADSET;
    case 21:
        return JOB_HANG_UP;
    default:
        return JOB_NONE;
    }
}

void MemberList::refreshAudio(int row)
{
    MemberListItem* item = rowWidget(row);
    MemberInfo* info = memberOfRow(row);
    if (!item || !info)
        return;
    const short id = info->member.termID;
    const int icon = audioIconOfRow(row);
    item->setAudioIcon(iconPath(icon));
    const int oldJob = jobProperty(item, "AUDIOJOBDEF");
    const int newJob = audioJobOfTerm(id);
    bool changed = false;
    if (oldJob != newJob) {
        item->setProperty("AUDIOJOBDEF", newJob);
        item->setAudioTip(jobToolTip(newJob));
        changed = true;
    }
    const bool shown = audioButtonShown(info);
    if (shown != item->isAudioButtonVisible()) {
        item->showAudioButton(shown);
        changed = true;
    }
    if (changed)
        emit s_audioBtnStateChanged(id);
    bool popped = false;
    if ((icon == 14 || icon == 24) && ownHasRole()) {
        showItem(item);
        if (PopupInfoControl* pop = PopupInfoControl::instance()) {
            PopupInfoDat dat(this, 23, true);
            dat.setAnchor(item->partWidget(3), true, QRect(-1, -1, -1, -1));
            dat.setShowTime(4);
            pop->popInfo(dat);
        }
        popped = true;
    }
    item->flashPart(3, popped);
    if (int(info->member.audioStatus) != 3)
        item->setNetBad(false, false);
}

void MemberList::refreshVideo(int row)
{
    MemberListItem* item = rowWidget(row);
    MemberInfo* info = memberOfRow(row);
    if (!item || !info)
        return;
    const short id = info->member.termID;
    item->setVideoIcon(iconPath(videoIconOfTerm(id)));
    bool changed = false;
    const int oldJob = jobProperty(item, "VIDEOJOBDEF");
    const int newJob = videoJobOfTerm(id);
    if (oldJob != newJob) {
        item->setProperty("VIDEOJOBDEF", newJob);
        item->setVideoTip(jobToolTip(newJob));
        changed = true;
    }
    const bool shown = videoButtonShown(info);
    if (shown != item->isVideoButtonVisible()) {
        item->showVideoButton(shown);
        changed = true;
    }
    if (changed)
        emit s_videoBtnStateChanged(id);
}

void MemberList::refreshCall(int row)
{
    MemberListItem* item = rowWidget(row);
    MemberInfo* info = memberOfRow(row);
    if (!item || !info)
        return;
    const int icon = callIcon(info);
    item->setCallIcon(iconPath(icon));
    const int job = callJobOfIcon(icon);
    item->setProperty("PSTNJOBDEF", job);
    item->setCallTip(jobToolTip(job));
    item->showCallButton(isOwnOrBound(info));
}

void MemberList::setAudioLevel(int row, int level)
{
    MemberListItem* item = rowWidget(row);
    MemberInfo* info = memberOfRow(row);
    if (!item || !info || item->audioState() == level)
        return;
    item->setAudioState(level);
    item->setAudioIcon(iconPath(audioIconOfRow(row)));
    emit s_audioBtnStateChanged(info->member.termID);
}

QString MemberList::iconPath(int index)
{
    if (index < 0 || index > 30)
        return QString();
    return QString::fromLatin1(kIconPaths[index]);
}

int MemberList::jobIcon(int job)
{
    return job >= 0 && job <= 15 ? kJobs[job].icon : 0;
}

QString MemberList::jobName(int job)
{
    return job >= 0 && job <= 14 ? tr(kJobs[job].name) : QString();
}

QString MemberList::jobToolTip(int job)
{
    return job >= 0 && job <= 14 ? tr(kJobs[job].tip) : QString();
}

// ---- clicks, selection, help pop-ups ----

void MemberList::myAudioBtnClicked()
{
    if (CMemberMgr* m = memberui::members())
        audioBtnClicked(m->getMyTermID());
}

void MemberList::audioBtnClicked(short termID)
{
    if (MemberListItem* item = rowWidget(rowOfTerm(termID)))
        static_cast<QToolButton*>(item->partWidget(3))->click();
}

void MemberList::videoBtnClicked(short termID)
{
    if (MemberListItem* item = rowWidget(rowOfTerm(termID)))
        static_cast<QToolButton*>(item->partWidget(4))->click();
}

void MemberList::slot_RowSelChanged(short termID, bool select)
{
    const int row = rowOfTerm(termID);
    if (row < 0)
        return;
    if (select) {
        selectRow(row);
        return;
    }
    const QModelIndexList sel = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (!sel.isEmpty() && sel.first().row() == row)
        clearSelection();
}

MemberListItem* MemberList::senderItem(int line)
{
    auto* item = qobject_cast<MemberListItem*>(sender());
    if (!item)
        ztAssertLog(0, "MemberList", line);
    return item;
}

void MemberList::slot_audioClicked()
{
    if (MemberListItem* item = senderItem(1298))
        emit s_audioClicked(item->termID(), BTN_JOBDEF(jobProperty(item, "AUDIOJOBDEF")));
}

void MemberList::slot_videoClicked()
{
    if (MemberListItem* item = senderItem(1310))
        emit s_videoClicked(item->termID());
}

void MemberList::slot_callBtnClicked()
{
    if (MemberListItem* item = senderItem(1320))
        emit s_audioClicked(item->termID(), BTN_JOBDEF(jobProperty(item, "PSTNJOBDEF")));
}

void MemberList::showItem(MemberListItem* item)
{
    const int row = rowOfTerm(item->termID());
    if (row < 0)
        return;
    scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
    selectRow(row);
}

void MemberList::slot_updatePopInfo(PopupInfoDat& info)
{
    CMemberMgr* m = memberui::members();
    if (!m || !rowWidgetOfTerm(m->getMyTermID()))
        return;
    MemberListItem* own = rowWidget(0);
    if (!own)
        return;
    const QRect none(-1, -1, -1, -1);
    switch (info.type) {
    case 2:
    case 3:
        info.setShow(true);
        info.popFor = this;
        info.setAnchor(own->partWidget(info.type == 2 ? 3 : 4), true, none);
        showItem(own);
        break;
    case 6:
    case 12:
        info.setShow(true);
        if (m->getMyActor() & Conference::HOST_AT) {
            info.setAnchor(own->partWidget(2), true, none);
            showItem(own);
        }
        break;
    case 13: {
        auto* btn = new QToolButton;
        btn->setText(tr("Request to speak"));
        btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(btn, &QToolButton::clicked, this, &MemberList::askSpeakClicked);
        info.extraButton = btn;
        info.setShow(true);
        info.setAnchor(own->partWidget(3), false, none);
        break;
    }
    case 14:
        info.setShow(true);
        info.setAnchor(own->partWidget(3), false, none);
        break;
    default:
        break;
    }
}

void MemberList::askSpeakClicked()
{
    if (MemberListItem* item = rowWidget(0))
        static_cast<QToolButton*>(item->partWidget(3))->click();
}

void MemberList::resort()
{
    if (m_model->rowCount() >= 2)
        m_model->sort(0);
    refreshVisibleRows();
}
