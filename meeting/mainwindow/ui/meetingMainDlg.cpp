#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/ModuleActionContext.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/CNoticeMgr.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/StatusReport.h"
#include "meeting/mainwindow/ui/CExtenModuleMgr.h"
#include "meeting/mainwindow/ui/CMainTitleBar.h"
#include "meeting/mainwindow/ui/ConfInfoPage.h"
#include "meeting/mainwindow/ui/DualDisplayMgr_impl.h"
#include "meeting/mainwindow/ui/ExitDlg.h"
#include "meeting/mainwindow/ui/HelpErrReportDlag.h"
#include "meeting/mainwindow/ui/MainMenuForm.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/MeidaTabPage.h"
#include "meeting/mainwindow/ui/PlaceholderPages.h"
#include "meeting/mainwindow/ui/QATabPage.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar.h"
#include "meeting/mainwindow/ui/about.h"
#include "meeting/mainwindow/ui/bgMusicUi.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/ShareMemory.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

meetingMainDlg* g_mainDlg = nullptr;

const wchar_t kMainIdleEvent[] = L"ZTMAINIDEL";

constexpr int kTallTitleEdition = 6;
constexpr int kFollowBarItem = 9;

bool propertyOn(const std::map<std::string, std::string>& props, const char* key)
{
    const auto it = props.find(key);
    return it != props.end() && QString::fromStdString(it->second).compare("true", Qt::CaseInsensitive) == 0;
}

} // namespace

constexpr int meetingMainDlg::kPageKinds[];

QRect meetingMainDlg::restoredGeometry(const QRect& area)
{
    const QSize size(area.width() * 5 / 6, area.height() * 5 / 6);
    return QRect(
        QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2),
        size);
}

meetingMainDlg* meetingMainDlg::instance()
{
    return g_mainDlg;
}

meetingMainDlg::meetingMainDlg(QWidget* parent, std::shared_ptr<SharedRunFacts> facts)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_runFacts(facts ? std::move(facts) : std::make_shared<SharedRunFacts>())
{
    const QIcon icon = OemInfo::instance().appIcon();
    setWindowIcon(icon);
    if (QAction* about = ActionMgr::instance().getAction(ACT_ABOUT))
        about->setIcon(icon);
    setUpdatesEnabled(false);
    setObjectName("meetingMainDlg");
    g_mainDlg = this;
    fullMeetUi::setInstance(this);
    QFullScreen::instance()->setHost(this);
    m_actionContext = std::make_unique<ModuleActionContext>();
    ActionMgr::instance().setContext(m_actionContext.get());

    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(restoredGeometry(area));
    setMinimumSize(800, 600);

    m_titleBar = new CMainTitleBar(this, 7);
    setTitleBar(m_titleBar, false);
    if (OemInfo::instance().isOEM(kTallTitleEdition))
        m_titleBar->setFixedHeight(75);

    m_followBtn = new QToolButton(this);
    m_followBtn->setDefaultAction(ActionMgr::instance().getAction(ACT_FOLLOW));
    m_followBtn->setFocusPolicy(Qt::NoFocus);
    m_followBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_followBtn->setFixedWidth(50);
    KFloatBar::instance()->addItem(kFollowBarItem, m_followBtn, false);
    KFloatBar::instance()->setItemVisible(kFollowBarItem, false);

    auto* content = new QWidget(this);
    m_contentLayout = new QHBoxLayout(content);
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_clientArea = new QWidget(content);
    m_clientArea->setObjectName("MainDlgClientArea");
    m_clientArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_contentLayout->addWidget(m_clientArea);
    // The items take their panels from the member page, the chat panel and the video
    // windows registered for the process.
    m_rightBar = new RightBar(content);
    m_contentLayout->addWidget(m_rightBar);
    setContentWidget(content, true);
    m_clientLayout = new QVBoxLayout(m_clientArea);
    m_clientLayout->setSpacing(0);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(m_clientArea);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->addWidget(m_pages);
    m_statusBar = new StatusBar(m_clientArea);
    m_clientLayout->addWidget(m_statusBar);
    // The window opens after the login: choose the bar for the business already known.
    m_statusBar->slot_BusinessChanged();
    connect(this, &meetingMainDlg::s_AppStart2Quit, m_statusBar, &StatusBar::slot_AppStart2Quit);

    m_pageActions = new QActionGroup(this);
    m_pageActions->setExclusive(true);
    m_tabButtons = new QButtonGroup(this);
    m_tabButtons->setExclusive(true);
    for (int kind : kPageKinds)
        createPage(kind);
    // The vote has a tab but no page; its button waits for the vote feature.
    if (QToolButton* vote = m_titleBar->createTabButton(9))
        vote->hide();
    ActionMgr::instance().updateAllActions();
    for (int slot = 0; slot < CMainTitleBar::kSlotCount; ++slot) {
        QToolButton* button = m_titleBar->tabButton(slot);
        if (button && button->defaultAction())
            connect(button->defaultAction(), &QAction::toggled, this, &meetingMainDlg::onTitleActionClicked,
                    Qt::UniqueConnection);
    }
    showPage(fixedTab(1));

    connectModules();
    // The second monitor gives its page back before the window starts to quit.
    connect(this, &meetingMainDlg::s_AppStart2Quit, DualDisplayMgr_impl::instance(),
            &DualDisplayMgr_impl::ss_AppStart2Quit, Qt::UniqueConnection);
    // The board controller asks it for the virtual printer.
    CExtenModuleMgr::instance();
    connectActions();
    showSysMsg(tr("The %1 program start successfully!").arg(UIBusinessMgr::instance().meetingText()), 0);
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(OemInfo::instance().productName());
    connect(PopupInfoControl::instance(), &PopupInfoMgr::s_updatePopInfo, this,
            &meetingMainDlg::slot_updatePopInfo);
    setUpdatesEnabled(true);
    PopupInfoControl::instance()->init();

    {
        CNamedEvent idle;
        if (idle.create(kMainIdleEvent, true, false)) {
            const int set = idle.set();
            zlog::Main.detail("MeetingApp SetEvent(ZTMAINIDEL)=%d", set);
        }
    }

    m_syncIdleTimer = new QTimer(this);
    connect(m_syncIdleTimer, &QTimer::timeout, this, &meetingMainDlg::slot_SyncTimerOut);
    m_adviceTimer = new QTimer(this);
    m_activityTimer = new QTimer(this);
    connect(m_activityTimer, &QTimer::timeout, this, &meetingMainDlg::reportAppStatus);
    m_fullScreenOfferTimer = new QTimer(this);
    connect(m_fullScreenOfferTimer, &QTimer::timeout, this, &meetingMainDlg::slot_setFullScreen);

    connect(&UIBusinessMgr::instance(), &UIBusinessMgr::s_BusinessChanged, this,
            &meetingMainDlg::On_BusinessChanged);
    On_BusinessChanged();
}

meetingMainDlg::~meetingMainDlg()
{
    ActionMgr::instance().setContext(nullptr);
    if (g_mainDlg == this) {
        g_mainDlg = nullptr;
        fullMeetUi::setInstance(nullptr);
    }
    KFloatBar::instance()->removeItem(kFollowBarItem);
    m_attachedWindows.clear();
    // A pop-up among the children closes as the base class deletes them and asks its
    // owners again: this window's part is gone by then.
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        disconnect(pop, nullptr, this, nullptr);
}

void meetingMainDlg::connectModules()
{
    if (auto* app = qobject_cast<QMeetingApplication*>(QCoreApplication::instance()))
        connect(app, &QMeetingApplication::s_systemAutoExit, this, &meetingMainDlg::slot_systemAutoExit);
    connect(this, &meetingMainDlg::s_AcitveMainDlg, this, &meetingMainDlg::ss_AcitveMainDlg,
            Qt::QueuedConnection);
    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN)) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &meetingMainDlg::ss_loginSuccess);
        connect(login, &CLoginMgr::s_afterLoginSuccess, this, &meetingMainDlg::ss_afterLoginSuccess);
        connect(login, &CLoginMgr::s_systemDropped, this, &meetingMainDlg::ss_systemDropped);
        connect(login, &CLoginMgr::s_meetStoped, this, &meetingMainDlg::ss_meetStoped);
        connect(login, &CLoginMgr::s_beenKickout, this, &meetingMainDlg::ss_beenKickout);
        connect(login, &CLoginMgr::s_confirmAutoEnd, this,
                qOverload<int>(&meetingMainDlg::ss_confirmAutoEnd));
        // Without the login progress dialog (which shows the failure itself), the window
        // says why the first login failed and ends the run.
        connect(login, &CLoginMgr::s_loginFailed, this, [this](QString errInfo, QString errName) {
            if (m_loggedInOnce || meetingLoginStarter())
                return;
            DlgInfo info;
            ExitDlg::getDlgInfo(6, info);
            const QString reason = errName.isEmpty() ? errInfo : QString("%1 (%2)").arg(errInfo, errName);
            zlog::Main.error("login failed: %s", reason.toUtf8().constData());
            ZTMsgBox box(nullptr);
            box.setIcon(ZTMsgBox::Critical);
            box.setText(info.title, info.message + reason);
            box.setWindowTitle(info.title);
            box.setStandardButtons(ZTMsgBox::Ok);
            box.exec();
            stopApp(false);
        });
    }
    if (auto* flk = moduleAs<FlkInc>(MODULE_FERRYLINK))
        connect(flk, &FlkInc::s_locWiFiDetectBad, this, &meetingMainDlg::ss_locWiFiDetectBad);
    if (auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER)) {
        // The control server's status requests and remote commands.
        auto* answers = new StatusReportResponder(StatusReportSources::program(m_runFacts), this);
        answers->connectMembers(members);
        connect(members, qOverload<>(&CMemberMgr::s_rightChanged), this, &meetingMainDlg::ss_rightChanged);
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &meetingMainDlg::ss_actorTypeChanged);
        // The member module hands the own role to the business words and the menus.
        connect(members, &CMemberMgr::s_actorTypeChanged, this, [members](short termId, char, char newActor) {
            if (termId == members->getMyTermID())
                UIBusinessMgr::instance().setSelfFlags(static_cast<uint8_t>(newActor));
        });
    }
    if (auto* sync = moduleAs<SyncMgr>(MODULE_SYNC)) {
        connect(sync, &SyncMgr::s_setSyncMode, this, &meetingMainDlg::ss_setSyncMode);
        connect(sync, &SyncMgr::s_currentTabChanged, this, &meetingMainDlg::ss_syncCurrentTabChanged);
        connect(sync, &SyncMgr::s_setFullScreen, this, &meetingMainDlg::ss_syncSetFullScreen);
    }
    if (auto* audio = moduleAs<AudioMgr>(MODULE_AUDIO)) {
        connect(audio, &AudioMgr::s_openMicErr, this, &meetingMainDlg::ss_openMicErr);
        connect(audio, &AudioMgr::s_audioDevChanged, this, &meetingMainDlg::slot_audioDevChanged);
    }
    if (auto* bridge = moduleAs<VMeetingBridge>(MODULE_BRIDGE)) {
        connect(bridge, &VMeetingBridge::s_notifyBridgeOutType, this,
                &meetingMainDlg::slot_notifyBridgeOutType);
        connect(bridge, &VMeetingBridge::s_notifyHideFloatMainVideo, this,
                &meetingMainDlg::slot_notifyHideFloatMainVideo);
    }
    if (auto* screen = moduleAs<VScreenShare>(MODULE_SCREEN_SHARE))
        connect(screen, &VScreenShare::s_notifyStopScreenShare, this,
                &meetingMainDlg::ss_notifyStopScreenShare);
    if (auto* notices = moduleAs<CNoticeMgr>(MODULE_NOTICE)) {
        connect(notices, &CNoticeMgr::s_noticeReceived, this, &meetingMainDlg::ss_noticeReceived);
        connect(notices, &CNoticeMgr::s_noticeStoped, this, &meetingMainDlg::ss_noticeStoped);
    }
    connect(QFullScreen::instance(), &QFullScreen::s_exitClicked, this, &meetingMainDlg::onUIExitFullScreen);
    if (auto* transfer = moduleAs<CFileTransfer>(MODULE_FILE_TRANSFER))
        connect(transfer, &CFileTransfer::s_diskFull, this, &meetingMainDlg::slot_diskFull);
}

void meetingMainDlg::connectActions()
{
    connect(m_titleBar->mainMenuButton(), &QToolButton::toggled, this, &meetingMainDlg::onClickMainMenu);
    ActionMgr& actions = ActionMgr::instance();
    const struct {
        int id;
        void (meetingMainDlg::*slot)();
    } table[] = {
        {ACT_END_MEETING, &meetingMainDlg::slot_StopMeet},
        {ACT_SAVE_DOCUMENTS, &meetingMainDlg::onSaveMeetDocs},
        {ACT_BACKGROUND_MUSIC, &meetingMainDlg::onMusicSetting},
        {ACT_FOLLOW, &meetingMainDlg::onSyncWithDemo},
        {ACT_LANGUAGE_SETTING, &meetingMainDlg::onLanguageSetting},
        {ACT_ABOUT, &meetingMainDlg::onAbout},
        {ACT_PROBLEM_FEEDBACK, &meetingMainDlg::onHelpErrReport},
        {ACT_VOICE_SETTINGS, &meetingMainDlg::onAudio},
        {ACT_VIDEO_SETTINGS, &meetingMainDlg::onVideo},
        {ACT_SYSTEM_SETTING, &meetingMainDlg::onSystemSet},
        {ACT_FULL_SCREEN, &meetingMainDlg::onUISetFullScreen},
        {ACT_EXIT_FULL_SCREEN, &meetingMainDlg::onUIExitFullScreen},
    };
    if (QAction* leave = actions.getAction(ACT_LEAVE_MEETING))
        connect(leave, &QAction::triggered, this, &QWidget::close);
    for (const auto& entry : table)
        if (QAction* action = actions.getAction(entry.id))
            connect(action, &QAction::triggered, this, entry.slot);
}

void meetingMainDlg::On_BusinessChanged()
{
    const std::map<std::string, std::string> props =
        mainEnv().meetingProperties ? mainEnv().meetingProperties() : std::map<std::string, std::string>();
    const UIBusinessMgr& business = UIBusinessMgr::instance();
    m_titleBar->setVisible(business.isFullUi());
    updateSyncButton();
    setTabVisible(4, propertyOn(props, "videowall"));
    setTabVisible(8, business.businessType() != 1);
    if (OemInfo::instance().isOEM(kTallTitleEdition)) {
        setTabVisible(7, propertyOn(props, "answerQuestion"));
        setTabVisible(3, propertyOn(props, "media_play"));
        setTabVisible(9, propertyOn(props, "meetingInfo"));
    } else {
        setTabVisible(7, business.businessType() != 1 && !isPlainAttendee());
    }
    m_rightBar->updateBarVisible();
    m_rightBar->updateItemVisible();
}

bool meetingMainDlg::isPlainAttendee() const
{
    return !mainEnv().myActor || mainEnv().myActor() == 0;
}

void meetingMainDlg::onClickMainMenu(bool checked)
{
    if (!checked)
        return;
    auto* menu = new MainMenuForm(this, m_titleBar->mainMenuButton());
    menu->show();
}

void meetingMainDlg::onSystemSet()
{
    systemSettingDlg::showDlg(this, 0, 0);
}

void meetingMainDlg::onAudio()
{
    systemSettingDlg::showDlg(this, 0, 0);
}

void meetingMainDlg::onVideo()
{
    systemSettingDlg::showDlg(this, 1, 0);
}

void meetingMainDlg::onRecord()
{
    systemSettingDlg::showDlg(this, 2, 0);
}

void meetingMainDlg::onSavePath()
{
    systemSettingDlg::showDlg(this, 3, 0);
}

void meetingMainDlg::onLanguageSetting()
{
    if (LanguageDialogRunner run = languageDialogRunner())
        run(this, m_runFacts->get().getLanguage());
    else
        zlog::Main.info("language setting is not available in this run");
}

void meetingMainDlg::onAbout()
{
    about* box = about::instance(this);
    box->show();
    box->raise();
    box->activateWindow();
}

void meetingMainDlg::onHelpErrReport()
{
    HelpErrReportDlag* dialog = HelpErrReportDlag::instance(this);
    dialog->show();
    dialog->raise();
}

void meetingMainDlg::onMusicSetting()
{
    bgMusicUi* dialog = bgMusicUi::instance(this);
    dialog->show();
    dialog->raise();
}

void meetingMainDlg::slot_updatePopInfo(PopupInfoDat&) {}

void meetingMainDlg::onAppDeactivate() {}

void meetingMainDlg::slot_audioDevChanged() {}

void meetingMainDlg::setPageFullScreen(QWidget* page, bool full)
{
    if (auto* tabPage = qobject_cast<CTabPageBase*>(page))
        tabPage->setFullScreen(full);
}

void meetingMainDlg::reportAppStatus()
{
    const bool active = QApplication::activeWindow() != nullptr;
    if (active == m_appActive)
        return;
    m_appActive = active;
    if (mainEnv().setAppStatus)
        mainEnv().setAppStatus(active);
}

QString meetingMainDlg::getSavePath(int kind)
{
    static const char* const kSubFolders[] = {"Recording/",       "Chat/",    "Docs/", "Rollcall/",
                                              "NetDiskDownload/", "Question/"};
    QString path = getLastSavePath() + getMeetSubjectForFile();
    if (kind >= 0 && kind < 6)
        path += tr(kSubFolders[kind]);
    if (!QDir().mkpath(path))
        zlog::Main.error("create save path failure! (%s)!", path.toUtf8().constData());
    return path;
}

QString meetingMainDlg::getMeetSubjectForFile()
{
    auto* page = qobject_cast<ConfInfoPage*>(findPageByTabId(fixedTab(1)));
    ZT_ASSERT_LOG(page != nullptr);
    if (!page)
        return "/";
    QString text = page->getInfoValue(1).left(10).remove('-') + "_";
    QString subject = page->getInfoValue(8);
    for (QChar c : QString("\\/:*?\"<>|"))
        subject.remove(c);
    text += subject;
    if (!text.endsWith('/') && !text.endsWith('\\'))
        text += '/';
    return text;
}

void meetingMainDlg::flashMainWnd(int count)
{
    // The desktop marks the window as wanting attention until it is activated.
    if (count != 0)
        QApplication::alert(this);
}

void meetingMainDlg::addAttachWnd(QWidget* window)
{
    m_attachedWindows.append(window);
}

void meetingMainDlg::removeAttachWnd(QWidget* window)
{
    m_attachedWindows.removeOne(window);
}

int meetingMainDlg::getCurrentPageType()
{
    Conference::TabID mainId = SyncMgr::noTabId();
    Conference::TabID subId = SyncMgr::noTabId();
    SyncMgr* sync = mainEnv().sync ? mainEnv().sync() : nullptr;
    if (!sync)
        return kNoPage;
    sync->getCurrentTab(mainId, subId);
    CTabPageBase* page = findPageByTabId(mainId);
    return page ? static_cast<uint16_t>(page->getMainTabId().index) : kNoPage;
}
