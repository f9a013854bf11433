// The member panel itself: its tabs and list modes, its connections, the video tab, the
// member search, the watchers of sound, network and focus, roll call and the status
// notices. Adding and binding members, the actions and the notices have files of their own.
#include "meeting/members/ui/MemberUI.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/ModuleActionContext.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CRollCallMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/RollCallDialogs.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/members/ui/QFindDlg.h"
#include "meeting/members/ui/VoiceProblemReport.h"
#include "meeting/members/ui/applyDemoDlg.h"
#include "meeting/members/ui/comboxModWidget.h"
#include "meeting/members/ui/popMenuCtrl.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/serverNotifyDlg.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by all panels, since it sits at file level: the last sink set serves every one of them
// and stays set when a panel is destroyed.
MemberUI::MessageSink g_sink;

// Surrounding spaces and letter case do not matter: " Yes " gives true and "0" gives false. Any
// other text, such as "2", gives def, so an unreadable setting falls back to the caller's choice.
bool strToBool(const QString& s, bool def)
{
    const QString t = s.trimmed().toLower();
    if (t == "1" || t == "true" || t == "yes")
        return true;
    if (t == "0" || t == "false" || t == "no")
        return false;
    return def;
}

} // namespace

// Replaces the sink set before; an empty function sends later messages to the log again.
void MemberUI::setSystemMessageSink(MessageSink sink)
{
    g_sink = std::move(sink);
}

// Empty text is dropped first, sink or no sink. Without a sink the text goes to the log with its
// term ID, so a panel on its own still leaves a trace of the message.
void MemberUI::systemMessage(const QString& text, short termID)
{
    if (text.isEmpty())
        return;
    if (g_sink)
        g_sink(text, termID);
    else
        zlog::Member.info("system message (%d): %s", int(termID), text.toUtf8().constData());
}

// Builds the widgets first and the behaviour after: initListTabBar puts its bar into m_toolLayout,
// and initConnections uses m_list, m_findBtn and m_comboTMod.
MemberUI::MemberUI(QWidget* parent) : QWidget(parent)
{
    // Sets the interval only; focusWindowChangedSlot starts the timer.
    m_lossTimer.setInterval(2000);
    setObjectName("MemberClass");
    resize(354, 284);
    setLayoutDirection(Qt::LeftToRight);

    auto* vbox = new QVBoxLayout(this);
    vbox->setObjectName("verticalLayout");
    vbox->setSpacing(0);
    vbox->setContentsMargins(0, 0, 0, 0);
    m_toolWidget = new QWidget(this);
    m_toolWidget->setObjectName("toolWidget");
    m_toolLayout = new QHBoxLayout(m_toolWidget);
    m_toolLayout->setObjectName("horizontalLayout");
    m_toolLayout->setSpacing(0);
    m_toolLayout->setContentsMargins(0, 0, 0, 0);
    m_toolLayout->addSpacerItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_findWid = new QWidget(m_toolWidget);
    m_findWid->setObjectName("find_wid");
    m_findWid->setMinimumSize(21, 21);
    m_findWid->setMaximumWidth(22);
    auto* findBox = new QVBoxLayout(m_findWid);
    findBox->setObjectName("verticalLayout_3");
    findBox->setSpacing(0);
    findBox->setContentsMargins(0, 0, 0, 2);
    findBox->addSpacerItem(new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_findBtn = new QToolButton(m_findWid);
    m_findBtn->setObjectName("find_btn");
    m_findBtn->setFixedSize(16, 16);
    m_findBtn->setIcon(QIcon(":/Res/find.png"));
    m_findBtn->setIconSize(QSize(16, 16));
    m_findBtn->setAutoRaise(true);
    m_findBtn->setToolTip(tr("search the member"));
    findBox->addWidget(m_findBtn);
    m_toolLayout->addWidget(m_findWid);
    m_toolLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_comboTMod = new comboxModWidget(m_toolWidget);
    m_comboTMod->setObjectName("comboTMod");
    m_comboTMod->setFixedSize(115, 17);
    m_toolLayout->addWidget(m_comboTMod);
    m_toolLayout->addSpacerItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    vbox->addWidget(m_toolWidget);
    m_stw = new QStackedWidget(this);
    m_stw->setObjectName("stw");
    m_stw->setMinimumHeight(48);
    vbox->addWidget(m_stw);

    m_list = new MemberList(this);
    m_list->setObjectName("member_table");
    m_stw->addWidget(m_list);
    m_noticeLabel = new QLabel(this);
    m_noticeLabel->setObjectName("member_widget");
    m_noticeLabel->setText(tr("please view the video on video wall"));
    m_noticeLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_noticeLabel->setWordWrap(true);
    m_stw->addWidget(m_noticeLabel);
    // The thumbnail page is optional. Without it showVideoThumbnails falls back to the notice,
    // which is why m_thumbnails is tested before each use.
    if (KVideoUiControl* videoUi = KVideoUiControl::instance())
        m_thumbnails = videoUi->videoThumbnail();
    if (m_thumbnails) {
        m_stw->addWidget(m_thumbnails);
        m_thumbnails->hide();
    }

    m_toolWidget->setMinimumHeight(24);
    m_toolWidget->setMaximumHeight(24);
    m_findWid->setMinimumHeight(24);
    m_findWid->setMaximumHeight(24);

    initListTabBar();
    initConnections();
    initContextMenu();
    // Has to follow initConnections, which leaves the search button hidden: mode 0 shows it again
    // and picks the list page. The title signal sent here reaches no outside receiver, as none can
    // be connected during construction.
    listMode(0);
    m_voiceReport = new VoiceProblemReport(this);
    m_toolTip.setFixedSize(180, 50);
}

MemberUI::~MemberUI() = default;

// Sends the current mode again without changing it, for a receiver that connected after
// construction and missed the first signal. The argument is true on the video tab and false on the
// member list.
void MemberUI::emitTitleChanged()
{
    emit s_memberTitleChanged(m_listMode);
}

void MemberUI::initListTabBar()
{
    m_tabBar = new QTabBar(this);
    m_tabBar->setFocusPolicy(Qt::NoFocus);
    m_tabBar->setObjectName("listModeTabBar");
    // The bar is sized to its tab texts; scroll arrows would hide the count.
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    m_tabBar->setDrawBase(false);
    // Drawn as words only: the style's tab frame and base line do not fit the tool row's
    // height and showed as a stray bar beside the count. A tab not current is grey.
    m_tabBar->setStyleSheet(
        "QTabBar::tab { padding: 0px 1px; border: 1px solid transparent; background: transparent; }"
        "QTabBar::tab:!selected { color: gray; }");
    m_tabBar->addTab(tr("List") + "(0)");
    fitTabBar();
    // Position 0 puts the bar in front of the 5 pixel spacer that the constructor added first.
    m_toolLayout->insertWidget(0, m_tabBar, 0, Qt::AlignBottom);
    // Connected last: the first tab added to an empty bar becomes current and emits
    // currentChanged, which would run listMode before the constructor asks for it. The tab index
    // is passed straight on as the mode, so the list must stay tab 0 and the videos tab 1.
    connect(m_tabBar, &QTabBar::currentChanged, this, &MemberUI::listMode);
}

// Call this after every change to a tab's text or to the number of tabs. The width is fixed and
// does not follow by itself: going from "List(9)" to "List(10)" needs room for one more digit.
void MemberUI::fitTabBar()
{
    // Exactly as wide as its tabs: narrower cuts the last tab to a stray border line
    // beside its text, whatever the language makes of "List".
    m_tabBar->setFixedWidth(m_tabBar->sizeHint().width());
}

// Joins the panel to the actions, its own widgets and the modules. Modules are looked up once, so
// one that is absent now gets no connection from here. Run it once per panel: apart from the one
// for the focus window, the connections are not unique, and a second call would make their slots
// run twice.
void MemberUI::initConnections()
{
    ActionMgr& am = ActionMgr::instance();
    // The main window feeds the rules from every module; without it (a panel on its
    // own) the member module's view of the meeting does.
    if (!am.context()) {
        // Static, because the action manager is given its address, which has to stay valid after
        // this panel is gone.
        static ModuleActionContext panelContext(ModuleActionContext::Absent::FreeView, &memberui::members);
        am.setContext(&panelContext);
    }
    m_actions = new QActionGroup(this);
    // An action group is exclusive by default, and checking one checkable action would then
    // uncheck another. Here the group serves to bring all triggers to onTriggered through a single
    // connection.
    m_actions->setExclusive(false);
    const int memberIds1[] = {0, 3, 4, 1, 2, 5, 6, 7};
    const int memberIds2[] = {8, 9, 10, 12, 13, 14};
    const int memberIds3[] = {20, 21, 22, 19, 24, 25, 26, 18, 11};
    const int memberIds4[] = {27, 28, 29, 30};
    // An id for which the manager returns no action is skipped, so the group holds existing
    // actions only.
    auto addMember = [&](int id) {
        if (QAction* a = am.getMemberAction(id, ActionMgr::OwnTerminal))
            m_actions->addAction(a);
    };
    auto addMeeting = [&](int id) {
        if (QAction* a = am.getAction(id))
            m_actions->addAction(a);
    };
    for (int id : memberIds1)
        addMember(id);
    addMeeting(31);
    for (int id : memberIds2)
        addMember(id);
    addMeeting(32);
    addMeeting(33);
    for (int id : memberIds3)
        addMember(id);
    for (int id : {34, 35, 36, 71, 72})
        addMeeting(id);
    for (int id : memberIds4)
        addMember(id);
    connect(m_actions, &QActionGroup::triggered, this, &MemberUI::onTriggered);
    m_findBtn->hide();

    connect(m_list, &MemberList::s_audioClicked, this, &MemberUI::audioBtnClick);
    connect(m_list, &MemberList::s_videoClicked, this, &MemberUI::videoBtnClick);
    // The header reports the old and the new count together, and memberCountChanged needs both to
    // notice that a limit has been crossed.
    connect(m_list->verticalHeader(), &QHeaderView::sectionCountChanged, this, &MemberUI::memberCountChanged);
    connect(m_findBtn, &QToolButton::clicked, this, &MemberUI::findBtnClick);
    connect(&m_lossTimer, &QTimer::timeout, this, &MemberUI::slot_overTime);

    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN)) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &MemberUI::initFinishSlot);
        connect(login, &CLoginMgr::s_systemDropped, this, &MemberUI::systemDroppedSlot);
        connect(login, &CLoginMgr::s_voiceState, this, &MemberUI::vocStateSlot);
        connect(login, &CLoginMgr::s_loginStateChanged, this, &MemberUI::loginStateChanged);
    }
    if (CMemberMgr* m = memberui::members()) {
        connect(m, &CMemberMgr::s_entered, this, &MemberUI::enteredSlot);
        // The rows point at the records: they go first, and come back with the login.
        connect(m, &CMemberMgr::s_membersCleared, this, [this] {
            m_phones.clear();
            m_list->clearMembers();
        });
        connect(m, &CMemberMgr::s_left, this, &MemberUI::leftSlot);
        // The signal is overloaded; without qOverload its address would be ambiguous and the line
        // would not compile.
        connect(m, qOverload<RIGHTS_SET>(&CMemberMgr::s_rightChanged), this, &MemberUI::rightChangedSlot);
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &MemberUI::actorTypeChangedSlot);
        connect(m, &CMemberMgr::s_memberActorChanged, this, &MemberUI::memberActorChangedSlot);
        connect(m, &CMemberMgr::s_allAudioClose, this, &MemberUI::allAudioCloseSlot);
        connect(m, &CMemberMgr::s_nicknameChanged, this, &MemberUI::nicknameChangedSlot);
        connect(m, &CMemberMgr::s_videoStatus, this, &MemberUI::videoStatusSlot);
        connect(m, &CMemberMgr::s_audioStatus, this, &MemberUI::audioStatusSlot);
        connect(m, &CMemberMgr::s_setDemoFail, this, &MemberUI::setDemoFailSlot);
        connect(m, &CMemberMgr::s_setHostFail, this, &MemberUI::setHostFailSlot);
        connect(m, &CMemberMgr::s_setAssistantFail, this, &MemberUI::setAssistantFailSlot);
        connect(m, &CMemberMgr::s_setOptionFail, this, &MemberUI::setOptionFailSlot);
        connect(m, &CMemberMgr::s_setNicknameFail, this, &MemberUI::setNicknameFailSlot);
        connect(m, &CMemberMgr::s_lockRoomFail, this, &MemberUI::lockRoomFailSlot);
        connect(m, &CMemberMgr::s_setRightsFail, this, &MemberUI::setRightsFailSlot);
        connect(m, &CMemberMgr::s_kickoutFail, this, &MemberUI::kickoutFailSlot);
        connect(m, &CMemberMgr::s_roomStateChanged, this, &MemberUI::roomStateChangeSlot);
        connect(m, &CMemberMgr::s_setPSTNNumber, this, &MemberUI::setPSTNNumRsp);
        connect(m, &CMemberMgr::s_notifyNetDetectResults, this, &MemberUI::slot_notifyNetDetectResults);
        connect(m, &CMemberMgr::s_bindSuccess, this, &MemberUI::slot_hideSoundBar);
        connect(m, &CMemberMgr::s_unbindSuccess, this, &MemberUI::slot_showSoundBar);
        connect(m, &CMemberMgr::s_applyDemo, this, &MemberUI::slot_applyDemo);
        connect(m, &CMemberMgr::s_applyPresenterReject, this, &MemberUI::slot_appPreRejected);
        connect(m, &CMemberMgr::s_applyDemoFailed, this, &MemberUI::slot_applyDemoExc);
        connect(m, &CMemberMgr::s_allowDemoEx, this, &MemberUI::slot_allowDemoExc);
        connect(m, qOverload<int>(&CMemberMgr::s_serverNotifyUpdate), this,
                &MemberUI::slot_serverNotifyUpdate);
        connect(m, &CMemberMgr::s_updateAppStatus, this, &MemberUI::slot_updateAppStatus);
        connect(m, &CMemberMgr::s_memberVisibleChanged, this,
                qOverload<MembersMap>(&MemberUI::slot_memberVisibleChanged));
    }
    if (AudioMgr* audio = memberui::audio()) {
        connect(audio, &AudioMgr::s_inputEnergyUpdate, this, &MemberUI::inputEnergyUpdateSlot);
        connect(audio, &AudioMgr::s_notifyVoiceHowling, this, &MemberUI::slot_VoiceHowling);
        connect(audio, &AudioMgr::s_notifyVoiceNoise, this, &MemberUI::slot_VoiceNoise);
        connect(audio, &AudioMgr::s_setAudioNotify, this, &MemberUI::slot_audioSetNotify);
    }
    if (auto* video = moduleAs<VideoMgr>(MODULE_VIDEO))
        connect(video, &VideoMgr::s_focusWindowChanged, this, &MemberUI::focusWindowChangedSlot,
                Qt::UniqueConnection);
    if (auto* bridges = moduleAs<VMeetingBridge>(MODULE_BRIDGE)) {
        connect(bridges, &VMeetingBridge::s_setBridgeOutTypeRslt, this, &MemberUI::slot_setBridgeOutTypeRslt);
        connect(bridges, &VMeetingBridge::s_hideFloatMainVideo, this, &MemberUI::slot_hideFloatMainVideo);
    }
    if (auto* rollCall = moduleAs<CRollCallMgr>(MODULE_ROLLCALL))
        connect(rollCall, &CRollCallMgr::s_rollCallStart, this, &MemberUI::rollCallStartSlot);
}

void MemberUI::initContextMenu()
{
    // Under this policy Qt emits customContextMenuRequested instead of calling the list's own
    // context menu handler. With the default policy the connection below would never fire.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &MemberUI::contextMenuSlot);
}

// ---- list modes, tabs, count, search ----

void MemberUI::listMode(int lm)
{
    // The mode is the tab index: 0 for the member list, 1 for the videos. Note that m_listMode is
    // true for the videos. Any other value, such as the -1 of a tab bar without tabs, changes no
    // page but still sends the title signal.
    if (lm == 0) {
        m_stw->setCurrentWidget(m_list);
        m_listMode = false;
        m_findBtn->show();
    } else if (lm == 1) {
        // The search ends in selecting a row of the member list, so its button is shown with the
        // list only.
        m_findBtn->hide();
        m_listMode = true;
        auto* video = moduleAs<VideoMgr>(MODULE_VIDEO);
        // Thumbnails are asked for unless the video wall is allowed; a missing video module counts
        // as no wall.
        showVideoThumbnails(!(video && video->isVideoWallAllowed()));
    }
    emitTitleChanged();
}

// Adds the video tab when the meeting property "vlist" reads as true and the business type is not
// 1. Without the member module the answer is no. A count of 1 means that only the list tab exists,
// so repeated calls add no second video tab. A tab once added is not removed here; just m_videoTab
// goes back to false.
void MemberUI::initVideoTab()
{
    CMemberMgr* m = memberui::members();
    m_videoTab = m && strToBool(m->getMeetingProperty("vlist"), false);
    if (UIBusinessMgr::instance().businessType() == 1)
        m_videoTab = false;
    if (m_videoTab && m_tabBar->count() == 1) {
        m_tabBar->addTab(tr("Video"));
        fitTabBar();
        if (auto* video = moduleAs<VideoMgr>(MODULE_VIDEO))
            connect(video, &VideoMgr::s_allowVideoWall, this, &MemberUI::slot_videoWallStart,
                    Qt::UniqueConnection);
    }
}

// Wall changes matter only while the video tab is in front. On the list tab they can be ignored,
// because listMode asks the video module again when the video tab is chosen.
void MemberUI::slot_videoWallStart(bool bStart)
{
    if (m_tabBar->currentIndex() != 1)
        return;
    showVideoThumbnails(!bStart && m_videoTab);
}

// Also ends at the notice when thumbnails are wanted but there is no thumbnail widget.
void MemberUI::showVideoThumbnails(bool show)
{
    // While the video wall runs the videos are there; the notice points to it.
    if (show && m_thumbnails) {
        m_stw->setCurrentWidget(m_thumbnails);
    } else {
        if (m_thumbnails)
            m_thumbnails->hide();
        m_stw->setCurrentWidget(m_noticeLabel);
    }
}

void MemberUI::memberCountChanged(int oldCount, int newCount)
{
    // A count of zero ends here, so the tab keeps the last number it showed.
    if (!MemberList::instance() || newCount == 0)
        return;
    m_tabBar->setTabText(0, QString("%1(%2)").arg(tr("List")).arg(newCount));
    fitTabBar();
    CMemberMgr* m = memberui::members();
    // For a host with option bit 0x80 set, the popup comes when the count crosses 10 or 20
    // upwards. 9 to 10 shows it, 8 to 25 shows it once, 12 to 15 and 11 to 9 do not.
    if (m && m->isHost() && (m->getOption() & 0x80) &&
        ((oldCount < 10 && newCount >= 10) || (oldCount < 20 && newCount >= 20))) {
        if (PopupInfoControl* pop = PopupInfoControl::instance())
            pop->makePopInfo(51);
    }
}

void MemberUI::findBtnClick()
{
    QFindDlg* dlg = QFindDlg::instance();
    if (!dlg)
        return;
    // The dialog is made on first use under the main window, after the panel: its
    // answer is joined here, once.
    connect(dlg, &QFindDlg::s_findtermID, this, &MemberUI::findFinishedSlot, Qt::UniqueConnection);
    // Done at each opening, as members may have come or gone since the dialog was last shown.
    dlg->refreshMemberList();
    const QPoint at = m_findBtn->mapToGlobal(QPoint(0, 0));
    // A top-level window is moved in screen coordinates, hence mapToGlobal. A button at (500, 300)
    // puts the dialog at (280, 340).
    dlg->move(at.x() - 220, at.y() + 40);
    dlg->show();
}

// Receives the choice made in the search dialog, through the connection made in findBtnClick.
void MemberUI::findFinishedSlot(short terminalId)
{
    m_list->selectTerm(terminalId);
}

// ---- watchers ----

void MemberUI::inputEnergyUpdateSlot(short termId, int, int newLevel)
{
    // The signal's middle argument is not used; only the new level goes on to the list.
    m_list->setAudioLevelOfTerm(termId, newLevel);
}

void MemberUI::slot_notifyNetDetectResults(short termId, int level, bool wifi)
{
    m_list->setNetStateOfTerm(termId, level, wifi);
}

// Loss is watched only while the own terminal has the focus window and its video status is 3.
// Starting a running timer begins the 2 seconds anew, so each such focus change puts off the next
// check.
void MemberUI::focusWindowChangedSlot(short id)
{
    CMemberMgr* m = memberui::members();
    if (m && id == m->getMyTermID() && int(m->getVideoStatus(id)) == 3)
        m_lossTimer.start(2000);
    else
        m_lossTimer.stop();
}

void MemberUI::slot_overTime()
{
    CMemberMgr* m = memberui::members();
    // Tested again on every tick, because the status can change without a change of focus. The
    // timer then stays off until focusWindowChangedSlot starts it again.
    if (!m || int(m->getVideoStatus(m->getMyTermID())) != 3) {
        m_lossTimer.stop();
        return;
    }
    int receiveLoss = 0;
    int sendLoss = 0;
    FLKGetAudioLostRate(receiveLoss, sendLoss);
    // A receive loss of 20 ends here, 21 goes on to the popup. The send loss is fetched by the
    // same call but plays no part in the decision.
    if (receiveLoss < 21)
        return;
    PopupInfoControl* pop = PopupInfoControl::instance();
    if (!pop || pop->isItemEnabled(45))
        return;
    PopupInfoDat dat(this, 45, true);
    dat.setShowTime(15);
    pop->popInfo(dat);
}

// Takes two low reports in a row: 4 then 5 shows the popup, 4 then 8 then 3 does not. A third low
// report in a row shows it again.
void MemberUI::vocStateSlot(int level)
{
    if (m_lastVoiceLevel <= 5 && level <= 5) {
        if (PopupInfoControl* pop = PopupInfoControl::instance())
            pop->makePopInfo(12);
    }
    // Stored after the test; stored before it, a level would be compared with itself and a single
    // low report would be enough.
    m_lastVoiceLevel = level;
}

void MemberUI::loginStateChanged()
{
    auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    // Without the login module the state is -1. States not named below leave m_comboTMod running
    // or stopped, as it was.
    const int state = login ? login->getLoginState() : -1;
    if (state == 0 || state == 1) {
        m_comboTMod->stop();
    } else if (state == CLoginMgr::LoggedIn) {
        // Level 10 lies above the limit of 5, so it raises no popup itself. It replaces the level
        // left from before the login, so that the first low report afterwards cannot pair with an
        // old one.
        vocStateSlot(10);
        m_comboTMod->start();
    }
}

void MemberUI::rollCallStartSlot(short operId, int passedTime)
{
    CMemberMgr* m = memberui::members();
    // The terminal that called the roll is not asked to check in.
    if (m && operId == m->getMyTermID())
        return;
    auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    if (login && (login->isPdType2() || login->isPdType3())) {
        // Meeting-room terminals have nobody at the screen to press a button.
        if (auto* rollCall = moduleAs<CRollCallMgr>(MODULE_ROLLCALL))
            rollCall->confirmRollCall();
        return;
    }
    RollCallDialogs* dialogs = RollCallDialogs::instance();
    if (!dialogs) {
        zlog::Member.warning("roll call by %d: no check-in dialog in this run", int(operId));
        return;
    }
    fullMeetUi* ui = getFullMeetUi();
    // The main widget serves as the dialog's parent; without a main UI the dialog runs with none.
    dialogs->runCheckIn(ui ? ui->getMainWidget() : nullptr, operId, passedTime);
}

// Runs on s_bindSuccess and is undone by slot_showSoundBar on s_unbindSuccess. It only hides
// m_comboTMod; stopping and starting it is the business of loginStateChanged.
void MemberUI::slot_hideSoundBar()
{
    m_comboTMod->hide();
}

void MemberUI::slot_showSoundBar()
{
    m_comboTMod->show();
}

void MemberUI::slot_applyDemo(short terminalId)
{
    CMemberMgr* m = memberui::members();
    // The actor is a set of bits, so a host who holds other roles as well still passes. Everybody
    // else ignores the application.
    if (!m || !(m->getMyActor() & Conference::HOST_AT))
        return;
    // Meeting-room bridge terminals neither apply nor give the presenter's part away.
    if (m->getMemberProperty(terminalId, "client_pdType", nullptr) == "2")
        return;
    const short presenter = m->findTermIDByActor(Conference::DEMO_AT);
    // A presenter of 0 means that nobody presents, and the application then goes straight to the
    // dialog.
    if (presenter != 0 && m->getMemberProperty(presenter, "client_pdType", nullptr) == "2")
        return;
    applyDemoDlg::instance(terminalId, this)->show();
}

void MemberUI::slot_serverNotifyUpdate(int id)
{
    serverNotifyDlg* box = serverNotifyDlg::instance(id);
    // Not modal, so the rest of the program stays usable while the notice is open.
    box->setModal(false);
    box->show();
}

void MemberUI::slot_updateAppStatus(Ice::ShortSeq active, Ice::ShortSeq inactive)
{
    CMemberMgr* m = memberui::members();
    // Either role is enough: the mask joins both bits, and the test fails only if neither is set.
    if (!m || !(m->getMyActor() & (Conference::DEMO_AT | Conference::HOST_AT)))
        return;
    // The active IDs are applied first and the inactive ones after them, so an ID that stands in
    // both lists ends up inactive.
    for (short id : active)
        m_list->setActiveIconOfTerm(id, true);
    for (short id : inactive)
        m_list->setActiveIconOfTerm(id, false);
}
