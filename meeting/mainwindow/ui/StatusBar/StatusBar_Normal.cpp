#include "meeting/mainwindow/ui/StatusBar/StatusBar_Normal.h"

#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/MainMenuPopup.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/ProcessInstance.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/StatusBar/RecordPage.h"
#include "meeting/mainwindow/ui/StatusBar/UPingStatePage.h"
#include "meeting/mainwindow/ui/StatusBar/bgMusicPage.h"
#include "meeting/mainwindow/ui/SyncModebtn.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/StatusBar/NetSignalWidget.h"
#include "meeting/widgets/StatusBar/SysInfoWidget.h"
#include "platform/TextHelpers.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>

namespace {

constexpr int kUnlockAction = 72;
constexpr int kBgMusicTipKind = 43;
constexpr int kRoomLockedKind = 47;
constexpr int kSeatLessKind = 48;
constexpr int kBalanceLessKind = 49;

QFrame* verticalLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

StatusBar_Normal::StatusBar_Normal(QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    setObjectName("statusBarNormal");
    resize(497, 30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumSize(0, 30);
    setMaximumHeight(30);

    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName("satusFrame");
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_mainMenu = new QToolButton(frame);
    m_mainMenu->setObjectName("mainMenu");
    m_mainMenu->setFixedSize(26, 26);
    m_mainMenu->setFocusPolicy(Qt::NoFocus);
    m_mainMenu->setIconSize(QSize(24, 24));
    m_mainMenu->setCheckable(true);

    auto* sysInfo = new QWidget(frame);
    sysInfo->setObjectName("SysInfoWigt");
    sysInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* sysRow = new QHBoxLayout(sysInfo);
    sysRow->setSpacing(0);
    sysRow->setContentsMargins(0, 0, 0, 0);
    auto* sysLabel = new QLabel(tr("System message:"), sysInfo);
    sysLabel->setObjectName("systemInfoLab");
    sysLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* sysBk = new QWidget(sysInfo);
    sysBk->setObjectName("systemInfoBk");
    sysBk->setMinimumHeight(22);
    sysBk->setMaximumHeight(22);
    auto* bkRow = new QHBoxLayout(sysBk);
    bkRow->setContentsMargins(0, 0, 0, 0);
    m_ticker = new SysInfoWidget(sysBk);
    m_ticker->setObjectName("systemInfoMsg");
    bkRow->addWidget(m_ticker);
    sysRow->addWidget(sysLabel);
    sysRow->addWidget(sysBk);

    m_unlock = new QToolButton(frame);
    m_unlock->setObjectName("meetUnLockBtn");
    m_unlock->setMinimumSize(24, 24);
    m_unlock->setMaximumWidth(24);
    m_unlock->setFocusPolicy(Qt::NoFocus);
    m_unlock->setIcon(QIcon(":/Res/lockMeet32.png"));

    m_syncMode = new QToolButton(frame);
    m_syncMode->setObjectName("syncMode");
    m_syncMode->setText("...");
    m_syncMode->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_syncMode->setMaximumHeight(26);

    m_vLine1 = verticalLine(frame, "vLine1");
    m_vLine1->setMinimumSize(3, 0);
    m_bgMusic = new bgMusicPage(frame);
    m_bgMusic->setObjectName("bgMusic");
    m_bgMusic->setMinimumWidth(10);
    auto* vLine2 = verticalLine(frame, "vLine2");
    m_recordBar = new RecordPage(frame);
    m_recordBar->setObjectName("recordBar");
    auto* vLine22 = verticalLine(frame, "vLine2_2");

    m_netStatePage = new QWidget(frame);
    m_netStatePage->setObjectName("netStatePage");
    auto* netRow = new QHBoxLayout(m_netStatePage);
    netRow->setSpacing(0);
    netRow->setContentsMargins(6, 0, 6, 0);
    m_signal = new NetSignalWidget(m_netStatePage);
    m_signal->setObjectName("signalValue");
    m_signal->setFixedSize(24, 16);
    netRow->addWidget(m_signal);

    row->addWidget(m_mainMenu);
    row->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(sysInfo);
    row->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(m_unlock);
    row->addWidget(m_syncMode);
    row->addWidget(m_vLine1);
    row->addWidget(m_bgMusic);
    row->addWidget(vLine2);
    row->addWidget(m_recordBar);
    row->addWidget(vLine22);
    row->addWidget(m_netStatePage);

    m_netPage = new UPingStatePage(m_netStatePage);
    // Where the network rating is (the pointer over it shows the network page), for
    // support sessions and scripts.
    new PlaceLogger(m_netStatePage, "Network state", [this] {
        return QList<QPair<QString, QWidget*>>{{"signal", m_signal}};
    });

    FlkInc* flk = dynamic_cast<FlkInc*>(ModuleRegistry::instance().model(MODULE_FERRYLINK));
    if (flk)
        connect(flk, &FlkInc::s_NetStateValue, this, &StatusBar_Normal::netStateSlot);
    if (CMemberMgr* members = memberModule()) {
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &StatusBar_Normal::actorChangedSlot);
        connect(members, &CMemberMgr::s_roomKnocked, this, &StatusBar_Normal::ss_roomKnocked);
    }
    connect(PopupInfoControl::instance(), &PopupInfoMgr::s_updatePopInfo, this,
            &StatusBar_Normal::slot_updatePopInfo, Qt::DirectConnection);

    m_mainMenu->setIcon(QIcon(OemInfo::instance().appPixmap(32, 32)));
    connect(m_mainMenu, &QToolButton::toggled, this, &StatusBar_Normal::onClickMainMenu);

    RecordPage::applyBarStyle(m_recordBar, false);
    netStateSlot(flk ? flk->getNetState() : -1);
    m_syncModeBtn = new SyncModebtn(m_syncMode);

    m_unlock->setToolTip(
        tr("The %1 is locked, you can click here to unlock!").arg(UIBusinessMgr::instance().meetingText()));
    m_unlock->hide();
    connect(m_unlock, &QToolButton::clicked, this, [] {
        if (ActionSource* actions = ActionSource::current())
            if (QAction* unlock = actions->getAction(kUnlockAction))
                unlock->trigger();
    });
    if (ActionSource* actions = ActionSource::current())
        if (QAction* unlock = actions->getAction(kUnlockAction))
            connect(unlock, &QAction::changed, this, &StatusBar_Normal::slot_UnlockActionChanged);
}

StatusBar_Normal::~StatusBar_Normal()
{
    // The sync-mode driver has no parent and listens to the run's actions: it goes first,
    // while the button it drives still exists.
    delete m_syncModeBtn;
    // A pop-up among the children closes as the base class deletes them and asks its
    // owners again: this bar's part is gone by then.
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        disconnect(pop, nullptr, this, nullptr);
}

void StatusBar_Normal::setHistory(SysInfoHistoryWighet* history)
{
    m_ticker->setHistory(history);
}

void StatusBar_Normal::showSysMsg(const QString& text)
{
    m_ticker->addMessage(text);
}

void StatusBar_Normal::netStateSlot(int level)
{
    m_signal->setNetState(level);
}

void StatusBar_Normal::actorChangedSlot(short termID, char, char)
{
    CMemberMgr* members = memberModule();
    if (!members || termID != members->getMyTermID())
        return;
    const bool leads = members->isHost() || members->isPresenter();
    m_bgMusic->setVisible(leads);
    m_vLine1->setVisible(leads);
    if (leads)
        if (auto* audio = dynamic_cast<AudioMgr*>(ModuleRegistry::instance().model(MODULE_AUDIO)))
            audio->getPlayBGMusic();
}

void StatusBar_Normal::slot_updatePopInfo(PopupInfoDat& infoD)
{
    if (infoD.type != kBgMusicTipKind)
        return;
    infoD.setShow(true);
    infoD.popFor = this;
    infoD.setAnchor(m_bgMusic, true, QRect(-1, -1, -1, -1));
}

void StatusBar_Normal::onClickMainMenu(bool bChecked)
{
    if (!bChecked)
        return;
    if (MainMenuPopup* menu = ProcessInstance<MainMenuPopup>::instance())
        menu->popUp(this, m_mainMenu);
    else
        m_mainMenu->setChecked(false);
}

void StatusBar_Normal::slot_UnlockActionChanged()
{
    ActionSource* actions = ActionSource::current();
    QAction* unlock = actions ? actions->getAction(kUnlockAction) : nullptr;
    m_unlock->setVisible(unlock && unlock->isEnabled());
}

QString StatusBar_Normal::knockMessage(const Conference::Contact& knocker, const std::string& reason,
                                       PopupInfoDat& pop)
{
    QString name = QString::fromStdString(knocker.name);
    if (name.isEmpty())
        name = normalizedPhoneNumber(QString::fromStdString(knocker.phone));
    const QString meeting = UIBusinessMgr::instance().meetingText();
    // The name is the knocker's own text: it must show literally inside the rich pop-ups.
    const QString shownName = escapeRichText(name);
    pop = PopupInfoDat(this, kHelpKindCount, true);
    if (reason == "room_locked") {
        if (m_unlock->isHidden())
            return {};
        const QString message =
            tr("The %1 has been locked, '%2' entered the %3 failed!").arg(meeting, name, meeting);
        pop.type = kRoomLockedKind;
        pop.setAnchor(m_unlock, false, QRect(-1, -1, -1, -1));
        pop.setText(
            tr("The %1 has been locked, '%2' entered the %3 failed!").arg(meeting, shownName, meeting));
        return message;
    }
    if (reason == "seat_less") {
        pop.type = kSeatLessKind;
        pop.setText(
            tr("<html><body>There is not enough seats <a href=\"%1\">Details</a> , '%2' entered the %3 "
               "failed!</body></html>")
                .arg("http://" + OemInfo::instance().getUrl(6), shownName, meeting));
        return tr("There is not enough seats, '%1' entered the %2 failed!").arg(name, meeting);
    }
    if (reason == "balance_less") {
        pop.type = kBalanceLessKind;
        pop.setShowTime(20);
        pop.setText(
            tr("<html><body>There is not enough seats and Enterprise has insufficient account balance <a "
               "href=\"http://%1\">Recharge</a> , '%2' entered the %3 failed!</body></html>")
                .arg(OemInfo::instance().getUrl(5), shownName, meeting));
        return tr("There is not enough seats and Enterprise has insufficient account balance, '%1' entered "
                  "the %2 "
                  "failed!")
            .arg(name, meeting);
    }
    return {};
}

void StatusBar_Normal::ss_roomKnocked(Conference::Contact knocker, std::string reason)
{
    CMemberMgr* members = memberModule();
    if (!members || !members->isHost())
        return;
    PopupInfoDat pop;
    const QString message = knockMessage(knocker, reason, pop);
    if (message.isEmpty())
        return;
    PopupInfoControl::instance()->popInfo(pop);
    showSysMsg(message);
}
