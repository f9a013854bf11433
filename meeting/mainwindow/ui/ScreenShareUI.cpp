#include "meeting/mainwindow/ui/ScreenShareUI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/PlaceLogger.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kScreenShareTabKind = 6;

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
} // namespace

ScreenShareUI::Services ScreenShareUI::defaultServices()
{
    Services s;
    s.share = [] { return moduleAs<VScreenShare>(MODULE_SCREEN_SHARE); };
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    s.sync = [] { return moduleAs<SyncMgr>(MODULE_SYNC); };
    s.showSysMsg = [](const QString& text) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->showSysMsg(text, 0);
    };
    return s;
}

ScreenShareUI::ScreenShareUI(QWidget* parent, Services services)
    : CTabPageBase(parent), m_services(std::move(services))
{
    setObjectName("ScreenShareUI");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 9, 0, 0);
    layout->setSpacing(0);
    m_state = new QLabel(this);
    m_state->setObjectName("screenShareState");
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setFixedHeight(24);
    layout->addWidget(m_state);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_start = shareButton(this, "startShareBtn", tr("Start sharing"));
    m_stop = shareButton(this, "stopShareBtn", tr("Stop sharing"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(2);
    // Where the title tab and the shown button lie, for support sessions and scripts.
    m_places = new PlaceLogger(this, "Share page", [this] {
        QList<QPair<QString, QWidget*>> shown;
        if (QAction* action = titleAction())
            for (QObject* object : action->associatedObjects())
                if (auto* tab = qobject_cast<QToolButton*>(object))
                    shown.append({"titleTab", tab});
        shown.append({m_start->objectName(), m_start});
        shown.append({m_stop->objectName(), m_stop});
        return shown;
    });
    connect(m_start, &QToolButton::clicked, this, &ScreenShareUI::slot_startShare);
    connect(m_stop, &QToolButton::clicked, this, &ScreenShareUI::slot_stopShare);
    connectModules();
    updateShareState();
    updateButtons();
    m_places->update();
}

Conference::TabID ScreenShareUI::getMainTabId()
{
    if (SyncMgr* sync = m_services.sync ? m_services.sync() : nullptr)
        return sync->getFixedTabId(kScreenShareTabKind);
    return Conference::TabID{-1, static_cast<Ice::Short>(kScreenShareTabKind)};
}

// The modules are made before the window, but a later login may bring new ones; every
// reset connects to the current ones.
void ScreenShareUI::resetPage()
{
    connectModules();
    updateShareState();
    updateButtons();
    m_places->update();
}

void ScreenShareUI::connectModules()
{
    VScreenShare* share = m_services.share ? m_services.share() : nullptr;
    if (share && share != m_connectedShare) {
        m_connectedShare = share;
        connect(share, &VScreenShare::s_notifyStartScreenShare, this,
                &ScreenShareUI::slot_notifyStartScreenShare, Qt::UniqueConnection);
        connect(share, &VScreenShare::s_notifyStopScreenShare, this,
                &ScreenShareUI::slot_notifyStopScreenShare, Qt::UniqueConnection);
        connect(share, &VScreenShare::s_callFailed, this, &ScreenShareUI::slot_callFailed,
                Qt::UniqueConnection);
    }
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    if (members && members != m_connectedMembers) {
        m_connectedMembers = members;
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &ScreenShareUI::res_actorTypeChanged,
                Qt::QueuedConnection);
    }
}

void ScreenShareUI::slot_startShare()
{
    VScreenShare* share = m_services.share ? m_services.share() : nullptr;
    if (!share)
        return;
    VScreenShare::SSCFG cfg;
    const QList<QScreen*> screens = QGuiApplication::screens();
    cfg.monitorIndex = int(screens.indexOf(screen()));
    zlog::ScreenShr.detail("screen share all screen");
    share->setShareCfg(cfg);
    share->startScreenShare();
}

void ScreenShareUI::slot_stopShare()
{
    if (VScreenShare* share = m_services.share ? m_services.share() : nullptr)
        share->stopScreenShare();
}

void ScreenShareUI::slot_notifyStartScreenShare(const Conference::ScreenShareInfo& info)
{
    updateShareState();
    updateButtons();
    m_places->update();
    sysMsg(tr("\"%1\" started the screen sharing").arg(nickname(info.sharer)));
}

void ScreenShareUI::slot_notifyStopScreenShare(short sharer)
{
    updateShareState();
    updateButtons();
    m_places->update();
    sysMsg(tr("\"%1\" ended the screen sharing").arg(nickname(sharer)));
}

void ScreenShareUI::slot_callFailed(VScreenShare::SC_CMD_DEF cmd, const QString& errInfo)
{
    QString text;
    if (cmd == VScreenShare::SC_START)
        text = tr("Failed to start sharing");
    else if (cmd == VScreenShare::SC_STOP)
        text = tr("Failed to end sharing");
    else
        return;
    sysMsg(text + ", " + errInfo);
}

void ScreenShareUI::res_actorTypeChanged(short termID, char, char)
{
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    if (members && termID == members->getMyTermID())
        updateButtons();
}

void ScreenShareUI::updateShareState()
{
    VScreenShare* share = m_services.share ? m_services.share() : nullptr;
    if (share && share->isSharing()) {
        const short controller = share->getCtrlerID();
        m_state->setText(tr("Your screen is being shared ...") +
                         tr("  Controller:%1").arg(nickname(controller ? controller : share->getSharerID())));
    } else {
        m_state->setText(tr("There is no screen sharing currently!"));
    }
}

// Only the presenter shares; the buttons show what the module says, whoever pressed them.
void ScreenShareUI::updateButtons()
{
    VScreenShare* share = m_services.share ? m_services.share() : nullptr;
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    const bool presenter = share && members && members->isPresenter();
    const bool sharing = share && share->isSharing();
    m_start->setVisible(presenter && !sharing);
    m_stop->setVisible(presenter && sharing);
}

QString ScreenShareUI::nickname(short termID) const
{
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    return members ? members->getNickname(termID) : QString::number(termID);
}

void ScreenShareUI::sysMsg(const QString& text) const
{
    if (m_services.showSysMsg)
        m_services.showSysMsg(text);
}
