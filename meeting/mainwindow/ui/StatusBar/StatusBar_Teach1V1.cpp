#include "meeting/mainwindow/ui/StatusBar/StatusBar_Teach1V1.h"

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ChatPanelToggle.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/ProcessInstance.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/mainwindow/ui/ChatAnswerUi.h"
#include "meeting/mainwindow/ui/StatusBar/RecordPage.h"
#include "meeting/mainwindow/ui/StatusBar/UPingStatePage.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/mainwindow/ui/takePicUI.h"
#include "meeting/widgets/ObjectGuard.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/StatusBar/NetSignalWidget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLeaveAction = 67;
constexpr int kAboutAction = 77;
constexpr int kBecomeRoleAction = 8;

// Pictures and jobs the class bar shows when the member list has none to offer.
constexpr int kNoCameraIcon = 30;
constexpr int kNoMicIcon = 13;
constexpr int kOpenCameraJob = 13;
constexpr int kOpenMicJob = 9;

short ownTermId()
{
    auto* members = dynamic_cast<CMemberMgr*>(ModuleRegistry::instance().model(MODULE_MEMBER));
    return members ? members->getMyTermID() : 0;
}

void applyMediaButton(QToolButton* button, MemberPanelSource& source, int icon, int job, bool enabled)
{
    const QPixmap picture(source.iconPath(icon));
    if (!picture.isNull())
        button->setIcon(QIcon(picture.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    button->setToolTip(source.jobToolTip(job));
    button->setText(source.jobName(job));
    button->setEnabled(enabled);
}

void triggerMeetingAction(int id)
{
    if (ActionSource* actions = ActionSource::current())
        if (QAction* action = actions->getAction(id))
            action->trigger();
}

QToolButton* barButton(QWidget* parent, const char* name, const QString& text, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(QIcon(icon));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    b->setMinimumWidth(85);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return b;
}

} // namespace

StatusBar_Teach1V1::StatusBar_Teach1V1(QWidget* parent) : QFrame(parent)
{
    init();
    initConnect();
}

QString StatusBar_Teach1V1::clockText(int elapsedSeconds)
{
    const int hours = elapsedSeconds / 3600;
    const int minutes = elapsedSeconds % 3600 / 60;
    return QString("%1:%2").arg(hours, 2, 10, QChar('0')).arg(minutes, 2, 10, QChar('0'));
}

void StatusBar_Teach1V1::init()
{
    setObjectName("statusBarTeach1v1");
    resize(1031, 70);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(70);
    QFont barFont = font();
    barFont.setBold(false);
    barFont.setItalic(false);
    setFont(barFont);

    m_signal = new NetSignalWidget(this);
    m_signal->setObjectName("signalValue");
    m_signal->setFixedSize(24, 16);
    m_clock = new QLabel("00:00", this);
    m_clock->setObjectName("stuBarTLabel");
    QFont clockFont("Arial Black", 22);
    clockFont.setBold(true);
    clockFont.setKerning(false);
    m_clock->setFont(clockFont);
    m_subject = new QLabel(tr("Meet info"), this);
    m_subject->setObjectName("stuBarSLabel");
    QFont subjectFont = font();
    subjectFont.setPointSize(14);
    subjectFont.setBold(true);
    m_subject->setFont(subjectFont);

    m_video = barButton(this, "ST1v1_video", tr("Open video"), ":/Res/openCamera32.png");
    m_voice = barButton(this, "ST1v1_voice", tr("Open voice"), ":/Res/closeMic32.png");
    m_record = new RecordPage(this);
    m_record->setObjectName("ST1v1_record");
    m_record->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_record->setMinimumWidth(85);
    m_chat = barButton(this, "ST1v1_chat", tr("Chat"), ":/Res/questions32.png");
    if (OemInfo::instance().oemId() == "MOLVEK")
        m_chat->setText(tr("Chat"));
    RecordPage::applyBarStyle(m_record, true);
    m_system = barButton(this, "ST1v1_system", tr("System set"), ":/Res/systemSetting.png");
    m_more = barButton(this, "ST1v1_more", tr("More"), ":/Res/more32.png");
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_exit = barButton(this, "ST1v1_exit", tr("Exit"), ":/Res/exit32.png");

    auto* row = new QHBoxLayout(this);
    row->setSpacing(2);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(m_signal);
    auto* clockColumn = new QVBoxLayout;
    clockColumn->addWidget(m_clock);
    row->addLayout(clockColumn);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(m_subject);
    row->addItem(new QSpacerItem(80, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* media = new QHBoxLayout;
    media->setSpacing(2);
    media->addWidget(m_video);
    media->addWidget(m_voice);
    row->addLayout(media);
    row->addItem(new QSpacerItem(97, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (QWidget* w :
         {static_cast<QWidget*>(m_record), static_cast<QWidget*>(m_chat), static_cast<QWidget*>(m_system),
          static_cast<QWidget*>(m_more), static_cast<QWidget*>(m_exit)})
        tools->addWidget(w);
    row->addLayout(tools);

    if (auto* members = dynamic_cast<CMemberMgr*>(ModuleRegistry::instance().model(MODULE_MEMBER)))
        m_subject->setText(members->getMeetingProperty("subject"));

    slot_audioBtnStateChanged(ownTermId());
    slot_videoBtnStateChanged(ownTermId());

    m_netPage = new UPingStatePage(m_signal);
    // The chat page's unread count, on the chat button; the badge leaves the registry with
    // the button.
    RemindItemMgr::instance().addItem(new RemindItemInfo(ChatAnswerUi::kChatBadge, m_chat));
    m_elapsedSeconds = 0;
    m_clockTimer.start(1000);
    auto* flk = dynamic_cast<FlkInc*>(ModuleRegistry::instance().model(MODULE_FERRYLINK));
    netStateSlot(flk ? flk->getNetState() : -1);
}

void StatusBar_Teach1V1::initConnect()
{
    if (MemberPanelSource* source = MemberPanelSource::instance())
        source->watchMediaButtons(
            this, [this](short termId) { slot_audioBtnStateChanged(termId); },
            [this](short termId) { slot_videoBtnStateChanged(termId); });
    connect(m_video, &QToolButton::clicked, this, &StatusBar_Teach1V1::videoClicked);
    connect(m_voice, &QToolButton::clicked, this, &StatusBar_Teach1V1::audioClicked);
    connect(m_system, &QToolButton::clicked, this, &StatusBar_Teach1V1::slot_system);
    connect(m_chat, &QToolButton::clicked, this, &StatusBar_Teach1V1::slot_chat);
    connect(m_exit, &QToolButton::clicked, this, &StatusBar_Teach1V1::slot_exit);
    if (auto* flk = dynamic_cast<FlkInc*>(ModuleRegistry::instance().model(MODULE_FERRYLINK)))
        connect(flk, &FlkInc::s_NetStateValue, this, &StatusBar_Teach1V1::netStateSlot);
    connect(&m_clockTimer, &QTimer::timeout, this, &StatusBar_Teach1V1::updateTime);

    m_moreMenu = new QMenu(this);
    QAction* picture = m_moreMenu->addAction(QIcon(":/Res/openCamera32.png"), tr("Take picture"));
    connect(picture, &QAction::triggered, this, &StatusBar_Teach1V1::slot_camera);
    if (ActionSource* actions = ActionSource::current()) {
        if (QAction* become = actions->getMemberAction(kBecomeRoleAction, uint16_t(-1)))
            m_moreMenu->addAction(become);
        if (QAction* about = actions->getAction(kAboutAction))
            m_moreMenu->addAction(about);
    }
    m_more->setMenu(m_moreMenu);
}

void StatusBar_Teach1V1::slot_videoBtnStateChanged(short termID)
{
    if (termID != ownTermId())
        return;
    MemberPanelSource* source = MemberPanelSource::instance();
    if (!source)
        return;
    const MemberPanelSource::MediaButton camera = source->videoButton(termID);
    const int icon = camera.iconIndex == 0 ? kNoCameraIcon : camera.iconIndex;
    // Without a camera the button keeps offering to open one, disabled.
    const int shown = camera.job == MemberPanelSource::kNoJob ? kOpenCameraJob : camera.job;
    applyMediaButton(m_video, *source, icon, shown, camera.job != MemberPanelSource::kNoJob);
}

void StatusBar_Teach1V1::slot_audioBtnStateChanged(short termID)
{
    if (termID != ownTermId())
        return;
    MemberPanelSource* source = MemberPanelSource::instance();
    if (!source)
        return;
    const MemberPanelSource::MediaButton mic = source->audioButton(termID);
    const int icon = mic.iconIndex == 0 ? kNoMicIcon : mic.iconIndex;
    const int shown = mic.job == MemberPanelSource::kNoJob ? kOpenMicJob : mic.job;
    applyMediaButton(m_voice, *source, icon, shown, mic.job != MemberPanelSource::kNoJob);
}

void StatusBar_Teach1V1::videoClicked()
{
    if (!qobject_cast<QToolButton*>(sender()))
        return;
    if (MemberPanelSource* source = MemberPanelSource::instance())
        source->clickVideo(ownTermId());
}

void StatusBar_Teach1V1::audioClicked()
{
    if (!qobject_cast<QToolButton*>(sender()))
        return;
    if (MemberPanelSource* source = MemberPanelSource::instance())
        source->clickAudio(ownTermId());
}

void StatusBar_Teach1V1::slot_camera()
{
    // One photo dialog for every class bar of the run: a second press closes it.
    static auto* guard = new ObjectGuard;
    if (QWidget* dialog = qobject_cast<QWidget*>(guard->release(false))) {
        dialog->close();
        return;
    }
    takePicUI* dialog = takePicUI::instance(this);
    dialog->show();
    guard->setObject(dialog);
}

void StatusBar_Teach1V1::netStateSlot(int level)
{
    m_signal->setNetState(level);
}

void StatusBar_Teach1V1::updateTime()
{
    ++m_elapsedSeconds;
    m_clock->setText(clockText(m_elapsedSeconds));
}

void StatusBar_Teach1V1::slot_system()
{
    // One settings dialog for every class bar of the run: a second press cancels it.
    // Never destroyed: it must outlive every bar and must not run after the application.
    static auto* guard = new ObjectGuard;
    if (auto* dlg = qobject_cast<systemSettingDlg*>(guard->release(false))) {
        dlg->slot_OnCancel();
        return;
    }
    guard->setObject(systemSettingDlg::showDlg(this, 0, 0));
}

void StatusBar_Teach1V1::slot_chat()
{
    if (ChatPanelToggle* chat = ProcessInstance<ChatPanelToggle>::instance())
        chat->toggleChatPanel();
}

void StatusBar_Teach1V1::slot_exit()
{
    triggerMeetingAction(kLeaveAction);
}

void StatusBar_Teach1V1::slot_about()
{
    triggerMeetingAction(kAboutAction);
}
