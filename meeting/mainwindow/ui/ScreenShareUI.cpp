/*
 * Keeps one view inside m_popWidget, picked by whether the own member presents, and swaps it when
 * the member manager reports a role change. Modules are asked for again at each use through
 * m_services, and connectModules hooks up a module the page has not met yet. Full screen lifts
 * m_popWidget, with the view in it, out of the page, and the way back ends in ss_exitFullScreen.
 * resetPage belongs after a login: it connects, picks the view and starts the timer for the
 * restart offer.
 */
#include "meeting/mainwindow/ui/ScreenShareUI.h"

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/ScreenShareViewSource.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAction>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kScreenShareTabKind = 6;
constexpr int kActionScreenSharing = 59;
} // namespace

// Each callable looks its module up when it is called, not here, so a page made before a login
// still finds the modules that login brings.
ScreenShareUI::Services ScreenShareUI::defaultServices()
{
    Services s;
    s.share = [] { return moduleAs<VScreenShare>(MODULE_SCREEN_SHARE); };
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    s.sync = [] { return moduleAs<SyncMgr>(MODULE_SYNC); };
    s.views = [] { return ScreenShareViewSource::instance(); };
    s.restartsUnasked = [] {
        CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        return login && (login->isPdType2() || login->isPdType3());
    };
    s.askRestart = [] {
        fullMeetUi* ui = getFullMeetUi();
        return ZTMsgBox::question(ui ? ui->getMainWidget() : nullptr, ScreenShareUI::tr("Screen sharing"),
                                  ScreenShareUI::tr("Screen sharing is stopped, restart again?"),
                                  ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1) == ZTMsgBox::Yes;
    };
    s.triggerAction = [](int id) {
        if (ActionSource* actions = ActionSource::current())
            if (QAction* action = actions->getAction(id))
                action->trigger();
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
    // The view's container: the page's layout holds nothing else, so full screen can take this
    // widget away and bring it back without touching the view.
    m_popWidget = new QWidget(this);
    m_popWidget->setObjectName("screenPopWidget");
    auto* popLayout = new QVBoxLayout(m_popWidget);
    popLayout->setContentsMargins(0, 0, 0, 0);
    popLayout->setSpacing(0);
    layout->addWidget(m_popWidget);
    // Where the title tab and the presenter's buttons lie, for support sessions and scripts.
    m_places = new PlaceLogger(this, "Share page", [this] {
        // Built afresh on each call, because the panel comes and goes with the role; buttons are
        // found by object name and a missing one is left out.
        QList<QPair<QString, QWidget*>> shown;
        if (QAction* action = titleAction())
            for (QObject* object : action->associatedObjects())
                if (auto* tab = qobject_cast<QToolButton*>(object))
                    shown.append({"titleTab", tab});
        if (m_sharerPanel) {
            for (const char* name : {"startShareBtn", "stopShareBtn"})
                if (auto* button = m_sharerPanel->findChild<QToolButton*>(name))
                    shown.append({name, button});
            for (const char* name : {"screenButton", "windowButton", "areaButton"})
                if (auto* choice = m_sharerPanel->findChild<QRadioButton*>(name))
                    shown.append({name, choice});
        }
        return shown;
    });
    connectModules();
}

Conference::TabID ScreenShareUI::getMainTabId()
{
    if (SyncMgr* sync = m_services.sync ? m_services.sync() : nullptr)
        return sync->getFixedTabId(kScreenShareTabKind);
    return Conference::TabID{-1, static_cast<Ice::Short>(kScreenShareTabKind)};
}

// After every login: the view of the role, the role's changes, and the restart offer once
// the window has settled.
void ScreenShareUI::resetPage()
{
    connectModules();
    refreshView();
    QTimer::singleShot(kRestartOfferMs, this, &ScreenShareUI::slot_CheckLastIsScreenShare);
    m_places->update();
}

// The modules are made before the window, but a later login may bring new ones.
void ScreenShareUI::connectModules()
{
    VScreenShare* share = m_services.share ? m_services.share() : nullptr;
    // Connecting only to a module not yet known keeps repeated logins from stacking the same
    // lambdas, which Qt::UniqueConnection cannot sort out. The QPointer turns null when its module
    // is deleted, so a successor counts as new even at the same address.
    if (share && share != m_connectedShare) {
        m_connectedShare = share;
        // The panel swaps its buttons on these notices; their places change with them.
        connect(share, &VScreenShare::s_notifyStartScreenShare, m_places, [this] { m_places->update(); });
        connect(share, &VScreenShare::s_notifyStopScreenShare, m_places, [this] { m_places->update(); });
    }
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    if (members && members != m_connectedMembers) {
        m_connectedMembers = members;
        // Queued, so that a view is swapped from the event loop and not in the middle of the
        // member manager's own emit.
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &ScreenShareUI::res_actorTypeChanged,
                Qt::QueuedConnection);
    }
}

bool ScreenShareUI::isPresenter() const
{
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    return members && members->isPresenter();
}

QWidget* ScreenShareUI::view(int kind) const
{
    return kind == ReceiveView ? m_receiveView.data() : m_sharerPanel.data();
}

void ScreenShareUI::removeView(int kind)
{
    QPointer<QWidget>& slot = kind == ReceiveView ? m_receiveView : m_sharerPanel;
    if (!slot)
        return;
    // Hidden at once but deleted later, since the view may still be running code further up the
    // stack. Clearing the slot makes ensureView build a new view instead of handing out the dying
    // one.
    slot->hide();
    slot->deleteLater();
    slot = nullptr;
}

QWidget* ScreenShareUI::ensureView(int kind)
{
    QPointer<QWidget>& slot = kind == ReceiveView ? m_receiveView : m_sharerPanel;
    if (slot)
        return slot;
    ScreenShareViewSource* source = m_services.views ? m_services.views() : nullptr;
    if (!source)
        return nullptr;
    // The view may call back after the page is gone; the guard turns that into nothing.
    QPointer<ScreenShareUI> self = this;
    slot = source->createView(kind, this, isFullScreen(), [self](bool on) {
        if (self)
            self->setFullScreen(on);
    });
    m_viewKind = kind;
    m_popWidget->layout()->addWidget(slot);
    slot->show();
    m_places->update();
    return slot;
}

void ScreenShareUI::refreshView()
{
    // At the start m_viewKind is ReceiveView (1) with no view made: a receiver removes nothing and
    // gets one created. If the member then becomes presenter, kind is 0, the receiving view goes
    // and the panel is made.
    const int kind = isPresenter() ? SharerPanel : ReceiveView;
    if (kind != m_viewKind)
        removeView(m_viewKind);
    ensureView(kind);
}

// Only the own terminal matters; the old and new role are ignored because refreshView asks for the
// present one, which may have moved on while the notice was queued.
void ScreenShareUI::res_actorTypeChanged(short termID, char, char)
{
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    if (members && termID == members->getMyTermID())
        refreshView();
}

void ScreenShareUI::setViewsFullScreen(bool on)
{
    ScreenShareViewSource* source = m_services.views ? m_services.views() : nullptr;
    if (!source)
        return;
    for (QWidget* v : {m_receiveView.data(), m_sharerPanel.data()})
        if (v)
            source->setViewFullScreen(v, on);
}

void ScreenShareUI::setFullScreen(bool on)
{
    QFullScreen* fullScreen = QFullScreen::instance();
    if (!on) {
        // The rest follows when the full-screen view hands the widget back.
        fullScreen->exitFullScreen();
        return;
    }
    // Full screen can be entered again and again, so the connection must be unique or
    // ss_exitFullScreen would run several times per exit.
    connect(fullScreen, &QFullScreen::s_exitFullScreen, this, &ScreenShareUI::ss_exitFullScreen,
            Qt::UniqueConnection);
    fullScreen->enterFullScreen(m_popWidget, false);
    // Named with its class, as a plain call would run this override again.
    CTabPageBase::setFullScreen(true);
    setViewsFullScreen(true);
    if (isPresenter())
        if (SyncMgr* sync = m_services.sync ? m_services.sync() : nullptr)
            sync->setCurrentFullScreen(true);
}

void ScreenShareUI::ss_exitFullScreen(QWidget* w)
{
    if (w != m_popWidget)
        return;
    // Adding to the layout makes the page the parent again, and a reparented widget stays hidden
    // until shown.
    layout()->addWidget(m_popWidget);
    m_popWidget->show();
    CTabPageBase::setFullScreen(false);
    setViewsFullScreen(false);
    if (isPresenter())
        if (SyncMgr* sync = m_services.sync ? m_services.sync() : nullptr)
            sync->setCurrentFullScreen(false);
}

void ScreenShareUI::setMainDlogMin()
{
    if (fullMeetUi* ui = getFullMeetUi())
        if (QWidget* main = ui->getMainWidget())
            main->showMinimized();
}

void ScreenShareUI::setMainDlogMax()
{
    if (fullMeetUi* ui = getFullMeetUi())
        ui->activeMainUi();
}

void ScreenShareUI::slot_CheckLastIsScreenShare()
{
    VScreenShare* share = m_services.share ? m_services.share() : nullptr;
    if (!share || !isPresenter() || !share->wasSharingAtLineOff())
        return;
    const bool unasked = m_services.restartsUnasked && m_services.restartsUnasked();
    // The question is put only when the product type does not restart unasked; a missing
    // askRestart counts as No, while a missing triggerAction merely skips that step.
    if (!unasked && !(m_services.askRestart && m_services.askRestart()))
        return;
    if (m_services.triggerAction)
        m_services.triggerAction(kActionScreenSharing);
    share->startScreenShare();
}
