#include "meeting/screenshare/ui/ScreenSharer.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/screenshare/ui/CEnumWndDlg.h"
#include "meeting/screenshare/ui/CShareAreaDlg.h"
#include "meeting/screenshare/ui/ResolutionSetting.h"
#include "meeting/screenshare/ui/ScreenCtrlReqDlg.h"
#include "meeting/screenshare/ui/ScreenSharerToolBar.h"
#include "meeting/widgets/KFloatBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace {
constexpr int kFloatBarItem = 3;
constexpr float kLowFrameRate = 1.0f;
constexpr float kLowDataKBRate = 30.0f;

QToolButton* fullScreenButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setFixedHeight(24);
    b->setAutoRaise(true);
    return b;
}

QToolButton* shareButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setMinimumHeight(80);
    b->setMaximumWidth(182);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QGroupBox* choiceBox(QWidget* parent, const char* name, const char* layoutName,
                     std::initializer_list<std::pair<const char*, QString>> buttons,
                     QList<QRadioButton*>& made)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(250);
    auto* layout = new QHBoxLayout(box);
    layout->setObjectName(layoutName);
    for (const auto& b : buttons) {
        auto* radio = new QRadioButton(b.second, box);
        radio->setObjectName(b.first);
        layout->addWidget(radio);
        made << radio;
    }
    return box;
}
} // namespace

ScreenSharer::ScreenSharer(QWidget* parent, ScreenViewServices services)
    : QWidget(parent), m_services(std::move(services)), m_shareManager(nullptr, m_services)
{
    m_areaDlg = new CShareAreaDlg(nullptr);
    buildForm();
    m_desc->setText(
        tr("[Reminder]:\n1. Only the %1 can start screen sharing; \n2. Screen sharing will temporarily "
           "remove your windows desktop background, recoving after the sharing. ")
            .arg(UIBusinessMgr::instance().presenterText()));
    m_toolBar = new ScreenSharerToolBar(this, m_services);
    KFloatBar::instance()->addItem(kFloatBarItem, m_toolBar, false);
    connectSignals();
    m_stop->hide();
    m_screenBtn->setChecked(true);
    m_exitFull->hide();
    const int mode = m_services.imageMode ? m_services.imageMode() : 0;
    (mode != 0 ? m_speed : m_quality)->setChecked(true);
    updateShareState();
    m_videoClosedForShare = false;
    VScreenShare* share = m_services.module();
    slot_notifyCtrlReqState(share && share->getCtrlReqState());
    connect(m_areaDlg, &CShareAreaDlg::s_StopShare, this, &ScreenSharer::slot_stopShare);
    connect(m_areaDlg, &CShareAreaDlg::s_updateShareRt, this, &ScreenSharer::slot_updateAreaShareRt);
    connect(&m_shareManager, &ShareManager::s_AppShareStoped, this, &ScreenSharer::slot_stopShare);
    m_descTimer.setSingleShot(true);
    connect(&m_descTimer, &QTimer::timeout, this, &ScreenSharer::showDescWidget);
    m_fullScreen = false;
}

ScreenSharer::~ScreenSharer()
{
    KFloatBar::instance()->removeItem(kFloatBarItem);
    delete m_toolBar;
    m_toolBar = nullptr;
    closeCtrlReqDlg();
    m_shareManager.stopMonitor();
    delete m_areaDlg;
    // A changed display mode comes back with the panel.
    ResolutionSetting::destroyInstance();
}

void ScreenSharer::buildForm()
{
    setObjectName("ScreenSharer");
    setWindowTitle("ScreenShare");
    resize(818, 698);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_5");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(this);
    bar->setObjectName("screenToolBar");
    bar->setFixedHeight(27);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName("horizontalLayout");
    barLayout->setContentsMargins(40, 0, 3, 3);
    m_state = new QLabel(tr("You have not begun screen sharing!"), bar);
    m_state->setObjectName("screenShareState");
    m_state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_state->setFixedHeight(24);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setTextFormat(Qt::PlainText);
    m_exitFull = fullScreenButton(bar, "ss_exitFullScreen", tr("Exit full screen"));
    m_full = fullScreenButton(bar, "ss_fullScreen", tr("Full screen"));
    barLayout->addWidget(m_state);
    barLayout->addWidget(m_exitFull);
    barLayout->addWidget(m_full);
    outer->addWidget(bar);

    auto* client = new QWidget(this);
    client->setObjectName("screenClient");
    auto* layout = new QVBoxLayout(client);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(new QSpacerItem(20, 60, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* grid = new QGridLayout;
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(0, 9, 0, 9);
    QList<QRadioButton*> made;
    m_shareType = choiceBox(client, "ShareType", "horizontalLayout_10",
                            {{"screenButton", tr("Screen sharing")},
                             {"windowButton", tr("Application sharing")},
                             {"areaButton", tr("Area sharing")}},
                            made);
    QGroupBox* quality = choiceBox(
        client, "ImageQuality", "horizontalLayout_8",
        {{"qualityPriority", tr("Quality priority")}, {"speedPriority", tr("Speed priority")}}, made);
    QGroupBox* control =
        choiceBox(client, "ControlRequest", "horizontalLayout_9",
                  {{"AllowedCtrlReq", tr("Allowed")}, {"NotallowedCtrlReq", tr("Not allowed")}}, made);
    m_screenBtn = made[0];
    m_windowBtn = made[1];
    m_areaBtn = made[2];
    m_quality = made[3];
    m_speed = made[4];
    m_allowCtrl = made[5];
    m_denyCtrl = made[6];
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    grid->addWidget(m_shareType, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(quality, 1, 1);
    grid->addWidget(control, 2, 1);
    layout->addLayout(grid);
    layout->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("horizontalLayout_3");
    buttons->addStretch(1);
    m_start = shareButton(client, "startShareBtn", tr("Start sharing"));
    m_stop = shareButton(client, "stopShareBtn", tr("Stop sharing"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addSpacing(20);
    m_descPanel = new QWidget(client);
    m_descPanel->setObjectName("scrnDsecWidget");
    m_descPanel->setMinimumHeight(100);
    m_desc = new QLabel(m_descPanel);
    m_desc->setObjectName("desc_label_box");
    m_desc->setGeometry(182, 10, 463, 87);
    m_desc->setWordWrap(true);
    m_desc->setMargin(11);
    m_desc->setTextFormat(Qt::PlainText);
    layout->addWidget(m_descPanel);
    layout->addSpacerItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Expanding));
    outer->addWidget(client);
    setTabOrder(m_screenBtn, m_windowBtn);
    setTabOrder(m_windowBtn, m_areaBtn);
    setTabOrder(m_areaBtn, m_quality);
    setTabOrder(m_quality, m_speed);
    setTabOrder(m_speed, m_allowCtrl);
    setTabOrder(m_allowCtrl, m_denyCtrl);
}

void ScreenSharer::connectSignals()
{
    connect(m_start, &QToolButton::clicked, this, &ScreenSharer::slot_startShare);
    connect(m_stop, &QToolButton::clicked, this, &ScreenSharer::slot_stopShare);
    connect(m_allowCtrl, &QRadioButton::toggled, this, &ScreenSharer::slot_AllowedCtrlReq);
    connect(m_denyCtrl, &QRadioButton::toggled, this, &ScreenSharer::slot_AllowedCtrlReq);
    connect(m_quality, &QRadioButton::toggled, this, &ScreenSharer::slot_picQuality);
    connect(m_speed, &QRadioButton::toggled, this, &ScreenSharer::slot_picQuality);
    connect(m_full, &QToolButton::clicked, this, &ScreenSharer::slot_setFullScreen);
    connect(m_exitFull, &QToolButton::clicked, this, &ScreenSharer::slot_exitFullScreen);
    if (VScreenShare* share = m_services.module()) {
        connect(share, &VScreenShare::s_notifyStartScreenShare, this,
                &ScreenSharer::slot_notifyStartScreenShare);
        connect(share, &VScreenShare::s_notifyStopScreenShare, this,
                &ScreenSharer::slot_notifyStopScreenShare);
        connect(share, &VScreenShare::s_notifyCtrlReqState, this, &ScreenSharer::slot_notifyCtrlReqState);
        connect(share, &VScreenShare::s_notifyRequestCtrlRight, this,
                &ScreenSharer::slot_notifyRequestCtrlRight);
        connect(share, &VScreenShare::s_notifyCancelCtrlReq, this, &ScreenSharer::slot_notifyCancelCtrlReq);
        connect(share, &VScreenShare::s_notifyGiveCtrlRight, this, &ScreenSharer::slot_notifyGiveCtrlRight);
        connect(share, &VScreenShare::s_notifyReleaseCtrlRight, this,
                &ScreenSharer::slot_notifyReleaseCtrlRight);
        connect(share, &VScreenShare::s_notifyTmpSetRemoteCtrlState, this,
                &ScreenSharer::slot_notifyTmpSetRemoteCtrlState);
        connect(share, &VScreenShare::s_callFailed, this, &ScreenSharer::slot_callFailed);
        connect(share, &VScreenShare::s_frameRate, this, &ScreenSharer::slot_frameRate);
    }
    if (CMemberMgr* members = m_services.memberModule())
        connect(members, &CMemberMgr::s_nicknameChanged, this, &ScreenSharer::slot_nicknameChanged);
    connect(m_toolBar, &ScreenSharerToolBar::s_stopShare, this, &ScreenSharer::slot_stopShare);
    if (auto* bridge = moduleAs<VMeetingBridge>(MODULE_BRIDGE))
        connect(bridge, &VMeetingBridge::s_notifyBridgeOutType, this,
                &ScreenSharer::slot_notifyBridgeOutType);
    connect(this, &ScreenSharer::s_showMin, this, [this] {
        if (QWidget* main = m_services.mainWidget ? m_services.mainWidget() : nullptr)
            main->showMinimized();
    });
    connect(this, &ScreenSharer::s_showMax, this, [this] {
        if (QWidget* main = m_services.mainWidget ? m_services.mainWidget() : nullptr) {
            if (main->isMinimized())
                main->showNormal();
            main->raise();
            main->activateWindow();
        }
    });
}

void ScreenSharer::setFullScreen(bool on)
{
    m_full->setVisible(!on);
    m_exitFull->setVisible(on);
    m_fullScreen = on;
    updateFloatBar();
}

void ScreenSharer::applyShareCfg()
{
    if (VScreenShare* share = m_services.module())
        share->setShareCfg(m_cfg);
}

QRect ScreenSharer::panelScreen() const
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
}

int ScreenSharer::panelScreenNumber() const
{
    return int(QGuiApplication::screens().indexOf(screen()));
}

bool ScreenSharer::checkBeforeShare()
{
    const QRect s = panelScreen();
    int maxW = 1920, maxH = 1440;
    if (VScreenShare* share = m_services.module())
        share->maxShareSize(maxW, maxH);
    if (s.width() > maxW || s.height() > maxH) {
        const bool accepted = askResolution ? askResolution(s.size()) : [&] {
            ResolutionSetting* dlg = ResolutionSetting::instance(this);
            dlg->setCurrentSize(s.size());
            return dlg->exec() == QDialog::Accepted;
        }();
        if (!accepted)
            return false;
    }
    // In free mode the others may be looking at other pages: offer to lead them to the share.
    SyncMgr* sync = m_services.sync ? m_services.sync() : nullptr;
    if (!sync || sync->getSyncMode() != Conference::SYNC_MODE_FREE || !m_services.askChoice ||
        (m_services.bridgeTerminal && m_services.bridgeTerminal()))
        return true;
    const auto actionText = [this](int id) {
        return m_services.actionText ? m_services.actionText(id) : QString();
    };
    const QString follow = actionText(ACT_UI_FOLLOWS);
    const QString text = tr("currently Is \"%1\" mode, you can switch to \"%2\" mode, which will ensure that "
                            "participants follow and watch your screen.")
                             .arg(actionText(ACT_UI_FREE), follow);
    if (m_services.askChoice(tr("Tip"), text, tr("Change to \"%1\"").arg(follow), tr("Do not change")))
        sync->setCurrentSyncMode(Conference::SYNC_MODE_SYNC);
    return true;
}

void ScreenSharer::slot_startShare()
{
    if (!checkBeforeShare())
        return;
    m_lowRateHintShown = false;
    m_cfg.reset();
    m_cfg.monitorIndex = panelScreenNumber();
    if (m_areaBtn->isChecked()) {
        const QRect g = panelScreen();
        const QRect area(g.left() + g.width() / 3, g.top() + g.height() / 3, g.width() / 3, g.height() / 3);
        m_cfg.areaRects = {area};
        zlog::ScreenShr.detail("screen share area(l=%d, t=%d, w=%d, h=%d)", area.x(), area.y(), area.width(),
                               area.height());
    } else if (m_windowBtn->isChecked()) {
        platform::XWindowId window = 0;
        QString title;
        int64_t pid = -1;
        const bool chosen = pickProgram ? pickProgram(window, title, pid) : [&] {
            CEnumWndDlg picker(this, m_services);
            if (picker.exec() != QDialog::Accepted)
                return false;
            window = picker.chosenWindow();
            title = picker.chosenTitle();
            pid = picker.chosenProcess();
            return true;
        }();
        if (!chosen)
            return;
        // A window that does not say its process is shared alone.
        if (pid > 0)
            m_cfg.shareProcesses[pid] = VScreenShare::WindowHandle(window);
        else
            m_cfg.shareWindows.insert(VScreenShare::WindowHandle(window));
        zlog::ScreenShr.info("screen share programme(hWnd:0x%lx, %s)", window,
                             title.toLocal8Bit().constData());
    } else {
        zlog::ScreenShr.detail("screen share all screen");
    }
    applyShareCfg();
    if (VScreenShare* share = m_services.module())
        share->startScreenShare();
}

void ScreenSharer::slot_notifyStartScreenShare(Conference::ScreenShareInfo info)
{
    m_start->hide();
    m_stop->show();
    m_shareType->setEnabled(false);
    KFloatBar::instance()->setItemVisible(kFloatBarItem, true);
    updateFloatBar();
    updateShareState();
    m_services.sysMsg(tr("\"%1\" started the screen sharing").arg(m_services.nickname(info.sharer)));
    m_videoClosedForShare = false;
    if (info.sharer == m_services.myTermId() && m_services.ownVideoOpen && m_services.ownVideoOpen()) {
        m_videoClosedForShare = true;
        if (m_services.setOwnVideo)
            m_services.setOwnVideo(false);
    }
    // Sharing the client's own windows keeps the main window up.
    const bool sharesItself = m_cfg.shareProcesses.contains(int64_t(getpid()));
    if (!sharesItself)
        emit s_showMin();
    if (!m_cfg.shareProcesses.isEmpty()) {
        platform::X11WindowList windows;
        for (auto it = m_cfg.shareProcesses.cbegin(); it != m_cfg.shareProcesses.cend(); ++it) {
            m_shareManager.startMonitor(it.key());
            windows.activate(platform::XWindowId(it.value()));
        }
    }
    if (!m_cfg.shareWindows.isEmpty()) {
        const std::vector<platform::XWindowId> alone(m_cfg.shareWindows.cbegin(), m_cfg.shareWindows.cend());
        m_shareManager.startMonitorWindows(alone);
        platform::X11WindowList().activate(alone.front());
    }
    if (!m_cfg.areaRects.isEmpty()) {
        m_areaDlg->setGeometry(CShareAreaDlg::areaToDialogRect(m_cfg.areaRects.first()));
        m_areaDlg->show();
        m_areaDlg->activateWindow();
    }
    applyShareCfg();
    if (m_services.tip) {
        if (m_videoClosedForShare)
            m_services.tip(this,
                           tr("Start sharing success! \n\nTo ensure the smooth screen sharing, your video is "
                              "temporarily closed."),
                           6);
        else
            m_services.tip(this,
                           tr("Start sharing your computer screen in this %1!")
                               .arg(UIBusinessMgr::instance().meetingText()),
                           3);
    }
}

void ScreenSharer::slot_notifyStopScreenShare(short sharer)
{
    m_start->show();
    m_stop->hide();
    m_shareType->setEnabled(true);
    if (m_videoClosedForShare && m_services.ownVideoOpen && !m_services.ownVideoOpen() &&
        m_services.loggedIn && m_services.loggedIn() && m_services.setOwnVideo)
        m_services.setOwnVideo(true);
    updateShareState();
    m_services.sysMsg(tr("\"%1\" ended the screen sharing").arg(m_services.nickname(sharer)));
    closeCtrlReqDlg();
    updateFloatBar();
    m_shareManager.stopMonitor();
    m_areaDlg->hide();
    emit s_showMax();
}

void ScreenSharer::slot_stopShare()
{
    if (VScreenShare* share = m_services.module())
        share->stopScreenShare();
    ResolutionSetting::destroyInstance();
}

void ScreenSharer::slot_updateAreaShareRt(QRect rt)
{
    m_cfg.areaRects = {rt};
    applyShareCfg();
}

void ScreenSharer::slot_picQuality(bool)
{
    m_cfg.imageMode = m_speed->isChecked() ? 1 : 0;
    if (m_services.storeImageMode)
        m_services.storeImageMode(m_cfg.imageMode);
    applyShareCfg();
}

void ScreenSharer::slot_AllowedCtrlReq(bool)
{
    if (VScreenShare* share = m_services.module())
        share->setCtrlReqState(m_allowCtrl->isChecked());
}

void ScreenSharer::slot_notifyCtrlReqState(bool allow)
{
    (allow ? m_allowCtrl : m_denyCtrl)->setChecked(true);
}

void ScreenSharer::slot_notifyRequestCtrlRight(short operID)
{
    VScreenShare* share = m_services.module();
    if (!share)
        return;
    if (operID == share->getCtrlerID()) {
        share->giveCtrlRight(operID);
        return;
    }
    CMemberMgr* members = m_services.memberModule();
    if (!members || !members->getMemberInfo(operID)) {
        zlog::ScreenShr.warning("slot_notifyRequestCtrlRight, operid=%d not found!", int(operID));
        return;
    }
    if (ScreenCtrlReqDlg* open = currentCtrlReqDlg()) {
        // One request at a time: a second requester hears that someone else is asking.
        if (open->operatorId() != operID)
            share->rejectCtrlReq(operID, ScreenCtrlReqDlg::kReasonBusy);
        return;
    }
    showCtrlReqDlg(operID, m_services);
    m_services.sysMsg(
        tr("\"%1\" are requesting for remote-control permission.").arg(m_services.nickname(operID)));
}

void ScreenSharer::slot_notifyCancelCtrlReq(short operID)
{
    CMemberMgr* members = m_services.memberModule();
    if (!members || !members->getMemberInfo(operID)) {
        zlog::ScreenShr.warning("slot_notifyCancelCtrlReq, operid=%d not found!", int(operID));
        return;
    }
    ScreenCtrlReqDlg* open = currentCtrlReqDlg();
    if (!open || open->operatorId() != operID)
        return;
    closeCtrlReqDlg();
    m_services.sysMsg(tr("\"%1\" canceled the requesting for remote-control permission. ")
                          .arg(m_services.nickname(operID)));
}

void ScreenSharer::slot_notifyGiveCtrlRight(short, short target)
{
    updateShareState();
    m_services.sysMsg(
        tr("Successfully granted screen control permission to \"%1\" .").arg(m_services.nickname(target)));
}

void ScreenSharer::slot_notifyReleaseCtrlRight(short operID, short target)
{
    updateShareState();
    if (operID == m_services.myTermId())
        m_services.sysMsg(tr("Successfully  withdraw \"%1\"'s permission of remote control.")
                              .arg(m_services.nickname(target)));
    else
        m_services.sysMsg(
            tr("\"%1\" gave up the remote control permission.").arg(m_services.nickname(target)));
}

void ScreenSharer::slot_notifyTmpSetRemoteCtrlState(short, bool) {}

void ScreenSharer::slot_frameRate(float frameRate, float dataKBRate)
{
    if (m_speed->isChecked())
        return;
    VScreenShare* share = m_services.module();
    const short controller = share ? share->getCtrlerID() : 0;
    if (controller == 0 || controller == share->getSharerID())
        return;
    if (!(frameRate < kLowFrameRate && dataKBRate < kLowDataKBRate))
        return;
    if (m_lowRateHintShown)
        return;
    m_lowRateHintShown = true;
    NotifyChangeImgModeDlg* hint = showNotifyChangeImgModeDlg();
    connect(hint, &NotifyChangeImgModeDlg::s_change2SpeedPriority, m_speed, &QRadioButton::click,
            Qt::UniqueConnection);
}

void ScreenSharer::slot_nicknameChanged(short, short terminalId, std::string)
{
    VScreenShare* share = m_services.module();
    if (share && (terminalId == share->getCtrlerID() || terminalId == share->getSharerID()))
        updateShareState();
}

void ScreenSharer::slot_callFailed(VScreenShare::SC_CMD_DEF cmd, QString errInfo)
{
    QString text;
    switch (cmd) {
    case VScreenShare::SC_START:
        text = tr("Failed to start sharing");
        break;
    case VScreenShare::SC_STOP:
        text = tr("Failed to end sharing");
        break;
    case VScreenShare::SC_SETCTRLREQSTATE:
        text = tr("Failed set 'Allow control req' state");
        break;
    case VScreenShare::SC_GIVECTRL:
        text = tr("Failed to assign the permission of remote control ");
        break;
    case VScreenShare::SC_RELEASECTRL:
        text = tr("Failed to withdraw the permission of remote control");
        break;
    case VScreenShare::SC_STARTMARK:
        text = tr("Failed to start screen marking");
        break;
    case VScreenShare::SC_STOPMARK:
        text = tr("Failed to end screen marking");
        break;
    default:
        return;
    }
    m_services.sysMsg(text + ", " + errInfo);
    if (cmd == VScreenShare::SC_START)
        emit s_showMax();
}

// The meeting bridge's output type 5 asks for the screen. A bridge terminal shares
// unasked; any other client asks its user first and keeps its control-request choice.
void ScreenSharer::slot_notifyBridgeOutType(short termID, int brigeOutType, short)
{
    if (termID != m_services.myTermId())
        return;
    VScreenShare* share = m_services.module();
    if (brigeOutType != kBridgeShareScreen) {
        if (share && share->isSharing() && share->getSharerID() == m_services.myTermId())
            slot_stopShare();
        return;
    }
    if (share && share->isSharing())
        return;
    const bool bridge = m_services.bridgeTerminal && m_services.bridgeTerminal();
    if (!bridge && !(m_services.askYesNo &&
                     m_services.askYesNo(tr("Screen sharing"),
                                         tr("The meeting asks you to share your screen. Share it now?"))))
        return;
    if (m_services.triggerAction)
        m_services.triggerAction(kActionScreenSharing);
    m_screenBtn->setChecked(true);
    m_quality->setChecked(true);
    if (bridge)
        m_allowCtrl->setChecked(true);
    slot_startShare();
}

void ScreenSharer::slot_setFullScreen()
{
    if (m_services.triggerAction)
        m_services.triggerAction(kActionFullScreen);
    m_full->hide();
    m_exitFull->show();
}

void ScreenSharer::slot_exitFullScreen()
{
    if (m_services.triggerAction)
        m_services.triggerAction(kActionExitFullScreen);
    m_exitFull->hide();
    m_full->show();
}

void ScreenSharer::updateShareState()
{
    VScreenShare* share = m_services.module();
    if (share && share->isSharing()) {
        const short controller = share->getCtrlerID();
        m_state->setText(
            tr("Your screen is being shared ...") +
            tr("  Controller:%1").arg(m_services.nickname(controller ? controller : share->getSharerID())));
    } else {
        m_state->setText(tr("There is no screen sharing currently!"));
    }
}

void ScreenSharer::updateFloatBar()
{
    KFloatBar* bar = KFloatBar::instance();
    VScreenShare* share = m_services.module();
    if (share && share->isSharing()) {
        bar->replaceItem(kFloatBarItem, m_toolBar, false);
        bar->setItemVisible(kFloatBarItem, true);
        bar->setHost(nullptr);
        return;
    }
    bar->setHost(m_services.mainWidget ? m_services.mainWidget() : nullptr);
    if (m_fullScreen) {
        bar->replaceItem(kFloatBarItem, nullptr, true);
        bar->setItemVisible(kFloatBarItem, true);
    } else {
        bar->setItemVisible(kFloatBarItem, false);
    }
}

void ScreenSharer::showDescWidget()
{
    const int w = qMin(420, m_descPanel->width() - 60);
    m_desc->setFixedWidth(qMax(0, w));
    m_desc->adjustSize();
    m_desc->move(width() / 2 - w / 2, 0);
}

void ScreenSharer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_descTimer.start(10);
}
