#include "meeting/members/ui/MemberList.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QToolButton>

namespace {

MemberList* g_list = nullptr;
constexpr int kRowHeight = 24;
constexpr QColor kSelectedRowColour(219, 236, 252);
constexpr int kTermRole = Qt::UserRole;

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

MemberList::MemberList(QWidget* parent) : QLineTableView(parent)
{
    qRegisterMetaType<MemberList::BTN_JOBDEF>("MemberList::BTN_JOBDEF");
    g_list = this;

    verticalScrollBar()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MemberList::ss_valueChanged);
    m_scrollTimer.setSingleShot(false);
    connect(&m_scrollTimer, &QTimer::timeout, this, &MemberList::ss_timeout);

    m_model = new MemberListModel(this);
    setModel(m_model);

    setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalScrollBar()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    setAlternatingRowColors(true);
    // The names are black, or red for a role: the selected row keeps them readable on a
    // light blue instead of the style's dark selection.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, kSelectedRowColour);
        colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colours);
    setShowGrid(false);
    setSortingEnabled(false);
    updateScrollPolicy();
    updateColumnWidth();

    resort();
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        connect(pop, &PopupInfoMgr::s_updatePopInfo, this, &MemberList::slot_updatePopInfo);
}

MemberList::~MemberList()
{
    if (g_list == this)
        g_list = nullptr;
}

MemberList* MemberList::instance()
{
    return g_list;
}

// ---- batches and rows ----

void MemberList::clearMembers()
{
    m_model->setMembers({});
    updateScrollPolicy();
}

void MemberList::beginUpdate()
{
    m_pending.clear();
    setUpdatesEnabled(false);
}

void MemberList::endUpdate()
{
    m_model->sort(0);
    setUpdatesEnabled(true);
    if (m_pending.isEmpty())
        return;
    updateScrollPolicy();
    refreshVisibleRows();
    for (const PendingChange& c : m_pending) {
        if (c.kind == 0 || !c.flash)
            continue;
        const int row = rowOfTerm(c.termID, false);
        if (row < m_firstVisible || row > m_lastVisible || row < 0)
            continue;
        MemberListItem* item = rowWidget(row);
        if (!item)
            continue;
        QWidget* name = item->partWidget(1);
        auto* def = new WidgetFlashDef(buildColorStyleSheet(name, QColor(255, 0, 0, 255), "color"), true);
        def->setFlashCount(7, false);
        KWidgetFlashCtrl::instance()->startFlash(name, def, true);
    }
    m_pending.clear();
}

void MemberList::addMember(MemberInfo* member, bool flash)
{
    if (!member || member->member.termID < 1)
        return;
    const int row = m_model->rowCount();
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row, 0), int(member->member.termID), kTermRole);
    m_pending.append({1, member->member.termID, flash});
}

void MemberList::removeMember(short termID)
{
    const int row = rowOfTerm(termID, true);
    if (row < 0) {
        zlog::Member.warning("MemberUI:termID %d not find.", int(termID));
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    m_model->removeRow(row);
    m_pending.append({0, termID, false});
}

int MemberList::rowOfTerm(short termID, bool followBind) const
{
    if (termID == 0)
        return -1;
    const int row = m_model->rowOfTerm(termID);
    if (row >= 0 || !followBind)
        return row;
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (info && info->member.bindID != 0)
        return m_model->rowOfTerm(info->member.bindID);
    return -1;
}

short MemberList::termIdOfRow(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return 0;
    return short(m_model->data(m_model->index(row, 0), kTermRole).toInt());
}

int MemberList::selectTerm(short termID)
{
    const int row = rowOfTerm(termID, true);
    if (row < 0)
        return row;
    scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
    selectRow(row);
    return 0;
}

MemberInfo* MemberList::memberOfRow(int row) const
{
    const short id = termIdOfRow(row);
    CMemberMgr* m = memberui::members();
    return id && m ? m->getMemberInfo(id) : nullptr;
}

MemberListItem* MemberList::rowWidget(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return qobject_cast<MemberListItem*>(indexWidget(m_model->index(row, 0)));
}

MemberListItem* MemberList::rowWidgetOfTerm(short termID) const
{
    return rowWidget(m_model->rowOfTerm(termID));
}

QWidget* MemberList::rowPart(int row, int part) const
{
    MemberListItem* item = rowWidget(row);
    return item ? item->partWidget(part) : nullptr;
}

int MemberList::rowWidgetCount() const
{
    int n = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        n += rowWidget(r) ? 1 : 0;
    return n;
}

void MemberList::refreshNameOfTerm(short termID)
{
    MemberListItem* item = rowWidget(rowOfTerm(termID));
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (item && info)
        item->refreshName(&info->member);
    resort();
}

void MemberList::refreshTerm(short termID)
{
    const int row = rowOfTerm(termID);
    if (!rowWidget(row))
        return;
    refreshRow(row);
    resort();
}

void MemberList::refreshIconOfTerm(short termID)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        refreshIcon(row);
}

void MemberList::setActiveIconOfTerm(short termID, bool active)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        setActiveIcon(row, active);
}

void MemberList::refreshAudioOfTerm(short termID, bool delayResort)
{
    const int row = rowOfTerm(termID);
    if (row < 0)
        return;
    refreshAudio(row);
    if (delayResort)
        QTimer::singleShot(1000, this, &MemberList::resort);
    else
        resort();
}

void MemberList::refreshVideoOfTerm(short termID)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        refreshVideo(row);
}

void MemberList::refreshCallOfTerm(short termID)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        refreshCall(row);
}

void MemberList::setAudioLevelOfTerm(short termID, int level)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        setAudioLevel(row, level);
}

void MemberList::setNetStateOfTerm(short termID, int level, bool wifi)
{
    const int row = rowOfTerm(termID);
    MemberInfo* info = memberOfRow(row);
    MemberListItem* item = rowWidget(row);
    if (!info || !item)
        return;
    CMemberMgr* m = memberui::members();
    MemberInfo* voice = m ? m->getMemberInfo(termID) : nullptr;
    if (voice && int(voice->member.audioStatus) == 3)
        item->setNetBad(level < 4, wifi);
}

void MemberList::refreshVisibleAudioAndCall()
{
    updateVisibleRange();
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r) {
        refreshAudio(r);
        refreshCall(r);
    }
}

void MemberList::refreshVisibleVideo()
{
    updateVisibleRange();
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r)
        refreshVideo(r);
}

void MemberList::refreshVisibleIcons()
{
    updateVisibleRange();
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r)
        refreshIcon(r);
}

// ---- scrolling and visible rows ----

void MemberList::updateScrollPolicy()
{
    const bool needed = m_model->rowCount() * kRowHeight > height();
    if (verticalScrollBar()->isVisible() != needed || verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void MemberList::updateColumnWidth()
{
    // The list fills the side panel it sits in.
    int w = width();
    if (verticalScrollBar()->isVisible())
        w -= verticalScrollBar()->width();
    setColumnWidth(0, std::max(0, w - 2));
}

bool MemberList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateColumnWidth();
    return QLineTableView::eventFilter(watched, event);
}

void MemberList::resizeEvent(QResizeEvent* event)
{
    QLineTableView::resizeEvent(event);
    updateScrollPolicy();
    updateColumnWidth();
    refreshVisibleRows();
}

void MemberList::ss_valueChanged(int)
{
    if (!m_scrollTimer.isActive())
        m_scrollTimer.start(10);
}

void MemberList::ss_timeout()
{
    m_scrollTimer.stop();
    refreshVisibleRows();
}

void MemberList::updateVisibleRange()
{
    const int first = rowAt(5);
    m_firstVisible = first >= 0 ? first : 0;
    const int last = rowAt(viewport()->height() - 5);
    m_lastVisible = last >= 0 ? last : m_model->rowCount() - 1;
}

void MemberList::refreshVisibleRows()
{
    const int oldFirst = m_firstVisible;
    const int oldLast = m_lastVisible;
    updateVisibleRange();
    for (int r = std::max(0, oldFirst); r >= 0 && r < m_firstVisible && r < m_model->rowCount(); ++r)
        setRowWidget(r, false);
    for (int r = std::max(m_lastVisible + 1, 0); r <= oldLast && r < m_model->rowCount(); ++r)
        setRowWidget(r, false);
    // Rows that moved out of view through a re-sort rather than a scroll.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if ((r < m_firstVisible || r > m_lastVisible) && rowWidget(r))
            setRowWidget(r, false);
    }
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r)
        setRowWidget(r, true);
}

void MemberList::setRowWidget(int row, bool show)
{
    MemberListItem* item = rowWidget(row);
    if (!show) {
        if (item)
            setIndexWidget(m_model->index(row, 0), nullptr);
        return;
    }
    if (item) {
        refreshRow(row);
        return;
    }
    const QVariant id = m_model->data(m_model->index(row, 0), kTermRole);
    if (!id.isValid())
        return;
    item = new MemberListItem(this);
    item->setTermID(short(id.toInt()));
    connect(item, &MemberListItem::s_audioClicked, this, &MemberList::slot_audioClicked);
    connect(item, &MemberListItem::s_videoClicked, this, &MemberList::slot_videoClicked);
    connect(item, &MemberListItem::s_callClicked, this, &MemberList::slot_callBtnClicked);
    connect(item, &MemberListItem::s_selectChanged, this, &MemberList::slot_RowSelChanged);
    setIndexWidget(m_model->index(row, 0), item);
    if (OemInfo::instance().isOEM(OEM_WELMO))
        item->setPartVisible(2, false);
    refreshRow(row);
    if (CMemberMgr* m = memberui::members()) {
        int level = 10;
        bool wifi = false;
        m->getMemberNetState(item->termID(), level, wifi);
        setNetStateOfTerm(item->termID(), level, wifi);
    }
}

void MemberList::refreshRow(int row)
{
    MemberListItem* item = rowWidget(row);
    if (!item)
        return;
    if (MemberInfo* info = memberOfRow(row))
        item->refreshName(&info->member);
    refreshIcon(row);
    refreshAudio(row);
    refreshVideo(row);
    refreshCall(row);
}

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
