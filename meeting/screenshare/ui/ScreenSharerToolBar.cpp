#include "meeting/screenshare/ui/ScreenSharerToolBar.h"

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/ui/ScreenMarkDlg.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/PlaceLogger.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int kMarkDelayMs = 250;
constexpr char kPhoneTerminal = 2;

QToolButton* barButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    b->setMinimumWidth(100);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

ScreenSharerToolBar::ScreenSharerToolBar(QWidget* parent, ScreenViewServices services)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName("screenSharerToolBar");
    setWindowTitle("screenSharerToolBar");
    resize(466, 26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout");
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget(this);
    page->setObjectName("page");
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QHBoxLayout(page);
    layout->setObjectName("horizontalLayout_2");
    layout->setSpacing(6);
    layout->setContentsMargins(9, 0, 9, 0);
    m_stopScreen = barButton(page, "stopScreenBtn", tr("End sharing"));
    m_startMark = barButton(page, "startMarkBtn", tr("Start mark"));
    m_startMark->setToolTip(tr("Start mark"));
    m_startMark->setIcon(QIcon(":/Res/nite-pencil.png"));
    m_startMark->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_stopMark = barButton(page, "stopMarkBtn", tr("Stop mark"));
    m_stopMark->setToolTip(tr("Stop mark"));
    m_stopMark->setIcon(QIcon(":/Res/nite-pencil.png"));
    m_stopMark->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ctrl = barButton(page, "ctrlBtn", tr("Control"));
    m_ctrl->setPopupMode(QToolButton::InstantPopup);
    for (QToolButton* b : {m_stopScreen, m_startMark, m_stopMark, m_ctrl})
        layout->addWidget(b);
    outer->addWidget(page);
    m_stopMark->hide();

    connect(m_startMark, &QToolButton::clicked, this, &ScreenSharerToolBar::slot_StartMark);
    connect(m_stopMark, &QToolButton::clicked, this, &ScreenSharerToolBar::slot_StopMark);
    connect(m_stopScreen, &QToolButton::clicked, this, &ScreenSharerToolBar::s_stopShare);
    m_ctrlMenu = new QMenu(this);
    m_ctrlMenu->setObjectName("ctrlMenu");
    m_ctrl->setMenu(m_ctrlMenu);
    m_memberGroup = new QActionGroup(this);
    m_memberGroup->setExclusive(true);
    connect(m_memberGroup, &QActionGroup::triggered, this, &ScreenSharerToolBar::slot_actionGrp);
    if (CMemberMgr* members = m_services.memberModule()) {
        connect(members, &CMemberMgr::s_entered, this, &ScreenSharerToolBar::slot_entered);
        connect(members, &CMemberMgr::s_left, this, &ScreenSharerToolBar::slot_left);
    }
    if (VScreenShare* share = m_services.module()) {
        connect(share, &VScreenShare::s_notifyGiveCtrlRight, this,
                &ScreenSharerToolBar::slot_notifyGiveCtrlRight);
        connect(share, &VScreenShare::s_notifyReleaseCtrlRight, this,
                &ScreenSharerToolBar::slot_notifyReleaseCtrlRight);
        connect(share, &VScreenShare::s_notifyStartMark, this, &ScreenSharerToolBar::slot_notifyStartMark);
        connect(share, &VScreenShare::s_notifyStopMark, this, &ScreenSharerToolBar::slot_notifyStopMark);
    }
    m_sharer = new QAction(tr("(Sharer)"), this);
    m_withdraw = new QAction(tr("Withdraw permission"), this);
    connect(m_withdraw, &QAction::triggered, this, &ScreenSharerToolBar::slot_stopCtl);
    connect(m_ctrlMenu, &QMenu::aboutToShow, this, &ScreenSharerToolBar::slot_ctrlPress);
    connect(m_ctrlMenu, &QMenu::aboutToShow, this, &ScreenSharerToolBar::slot_FloatBarStop);
    connect(m_ctrlMenu, &QMenu::aboutToHide, this, &ScreenSharerToolBar::slot_FloatBarStart);
    m_ctrl->setEnabled(memberCount() >= 2);
    // Where the bar's buttons lie, for support sessions and scripts.
    new PlaceLogger(this, "Sharer bar", [this] {
        QList<QPair<QString, QWidget*>> shown;
        for (QToolButton* b : {m_stopScreen, m_startMark, m_stopMark, m_ctrl})
            shown.append({b->objectName(), b});
        return shown;
    });
    PlaceLogger::forMenu(m_ctrlMenu, "Control menu");
}

ScreenSharerToolBar::~ScreenSharerToolBar()
{
    KWidgetFlashCtrl::instance()->stopFlash(m_ctrl);
    delete m_markDlg.data();
}

QToolButton* ScreenSharerToolBar::button(const char* name) const
{
    return findChild<QToolButton*>(name);
}

QAction* ScreenSharerToolBar::memberAction(short termId) const
{
    const auto it = m_memberActions.find(termId);
    return it == m_memberActions.end() ? nullptr : it->second;
}

int ScreenSharerToolBar::memberCount() const
{
    CMemberMgr* members = m_services.memberModule();
    return members ? int(members->getMembers(false).size()) : 0;
}

void ScreenSharerToolBar::rebuildCtrlMenu()
{
    for (auto& entry : m_memberActions)
        delete entry.second;
    m_memberActions.clear();
    m_ctrlMenu->clear();
    m_ctrlMenu->addAction(m_withdraw);
    m_ctrlMenu->addAction(m_sharer);
    VScreenShare* share = m_services.module();
    const short controller = share ? share->getCtrlerID() : 0;
    if (controller == 0) {
        m_sharer->setText(m_services.nickname(m_services.myTermId()) + tr("(Sharer)"));
        m_sharer->setCheckable(true);
        m_sharer->setChecked(true);
    }
    m_withdraw->setVisible(controller != 0);
    m_sharer->setVisible(controller == 0);
    m_ctrlMenu->addSeparator();
    if (CMemberMgr* members = m_services.memberModule()) {
        const MembersMap visible = members->getMembers(true);
        QList<short> ids = visible.keys();
        std::sort(ids.begin(), ids.end());
        for (short id : ids)
            addMemberAction(visible.value(id)->member);
    }
}

void ScreenSharerToolBar::addMemberAction(const Conference::Member& member)
{
    if (member.termType == kPhoneTerminal || member.termID == m_services.myTermId())
        return;
    // Nicknames are plain text: an "&" in one makes no accelerator.
    QString text = QString::fromUtf8(member.nickname.c_str());
    auto* action = new QAction(text.replace('&', "&&"), m_ctrlMenu);
    action->setData(int(member.termID));
    action->setCheckable(true);
    m_memberGroup->addAction(action);
    m_ctrlMenu->addAction(action);
    m_memberActions[member.termID] = action;
    VScreenShare* share = m_services.module();
    action->setChecked(share && share->getCtrlerID() == member.termID);
}

void ScreenSharerToolBar::sortMenuActions(QMenu* menu)
{
    QList<QAction*> members;
    for (QAction* a : menu->actions()) {
        if (a == m_withdraw || a == m_sharer || a->isSeparator())
            continue;
        members << a;
        menu->removeAction(a);
    }
    std::stable_sort(members.begin(), members.end(), [](QAction* a, QAction* b) {
        return a->text().toLower().toUtf8() < b->text().toLower().toUtf8();
    });
    for (QAction* a : members)
        menu->addAction(a);
}

void ScreenSharerToolBar::slot_ctrlPress()
{
    rebuildCtrlMenu();
    sortMenuActions(m_ctrlMenu);
}

void ScreenSharerToolBar::slot_actionGrp(QAction* action)
{
    VScreenShare* share = m_services.module();
    if (!share || !action)
        return;
    const short target = short(action->data().toInt());
    if (target == share->getCtrlerID()) {
        action->setChecked(false);
        share->releaseCtrlRight(target);
    } else {
        share->giveCtrlRight(target);
    }
}

void ScreenSharerToolBar::slot_stopCtl(bool)
{
    if (VScreenShare* share = m_services.module())
        share->releaseCtrlRight(share->getCtrlerID());
}

void ScreenSharerToolBar::slot_FloatBarStop()
{
    KFloatBar::instance()->setAutoHide(false);
}

void ScreenSharerToolBar::slot_FloatBarStart()
{
    KFloatBar::instance()->setAutoHide(true);
}

void ScreenSharerToolBar::slot_entered(short termID, bool)
{
    if (!m_ctrl->isEnabled())
        m_ctrl->setEnabled(true);
    if (!m_ctrlMenu->isVisible())
        return;
    CMemberMgr* members = m_services.memberModule();
    if (!memberAction(termID) && members)
        if (MemberInfo* info = members->getMemberInfo(termID))
            addMemberAction(info->member);
    if (QAction* a = memberAction(termID)) {
        a->setVisible(true);
        sortMenuActions(m_ctrlMenu);
    }
}

void ScreenSharerToolBar::slot_left(short, Conference::Member member, std::string reason)
{
    if (reason == "reenter")
        return;
    QAction* a = memberAction(member.termID);
    if (!a)
        return;
    a->setVisible(false);
    VScreenShare* share = m_services.module();
    if (share && share->getCtrlerID() == member.termID)
        share->releaseCtrlRight(member.termID);
    if (memberCount() < 2)
        m_ctrl->setEnabled(false);
}

void ScreenSharerToolBar::slot_notifyGiveCtrlRight(short, short targetID)
{
    if (!memberAction(targetID))
        return;
    // A member who receives remote control can speak.
    CMemberMgr* members = m_services.memberModule();
    if (MemberInfo* voice = members ? members->getVoiceMember(targetID) : nullptr)
        if (m_services.openMic)
            m_services.openMic(voice->member.termID);
}

void ScreenSharerToolBar::slot_notifyReleaseCtrlRight(short, short target)
{
    if (QAction* a = memberAction(target))
        a->setChecked(false);
}

void ScreenSharerToolBar::slot_StartMark()
{
    if (memberCount() < 2) {
        if (m_services.messageBox)
            m_services.messageBox(ScreenViewServices::Box::Information, tr("Tip"),
                                  tr("When only one person that you can not start mark."));
        return;
    }
    // The bar is gone before the capture freezes the picture for marking.
    KFloatBar::instance()->slideTo(false);
    QTimer::singleShot(kMarkDelayMs, this, &ScreenSharerToolBar::slot_delayStartMark);
}

void ScreenSharerToolBar::slot_delayStartMark()
{
    if (VScreenShare* share = m_services.module())
        share->startMarked();
}

void ScreenSharerToolBar::slot_StopMark()
{
    if (VScreenShare* share = m_services.module())
        share->stopMarked();
}

void ScreenSharerToolBar::slot_notifyStartMark(short)
{
    if (m_markDlg)
        return;
    m_startMark->hide();
    m_stopMark->show();
    VScreenShare* share = m_services.module();
    QWidget* main = m_services.mainWidget ? m_services.mainWidget() : nullptr;
    m_markDlg = new ScreenMarkDlg(true, main, Qt::Dialog | Qt::FramelessWindowHint, m_services);
    m_markDlg->hide();
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s)
        m_markDlg->setGeometry(s->geometry());
    m_markDlg->setMarkEnabled(share && share->markState());
    if (share)
        share->getSharerSrcPic();
}

void ScreenSharerToolBar::slot_notifyStopMark(short)
{
    m_stopMark->hide();
    m_startMark->show();
    if (m_markDlg) {
        m_markDlg->deleteLater();
        m_markDlg = nullptr;
    }
}
