/*
 * Fills a WidgetPeers table with small functions that reach the run's modules and main window,
 * then hands it over with setWidgetPeers(). Each function looks its module up at the moment it is
 * called and holds no pointer to it, so a module that does not exist yet, or no longer, leads to a
 * neutral answer or to no action. The two functions that connect signals are the exception in
 * effect: they bind to the login or member module present at the time of the call.
 */
#include "meeting/widgetpeers/WidgetPeersRegistration.h"

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/WidgetPeers.h"

#include <QWidget>

namespace {

// A module of the run, without a log line when the run has none: the floating bar and the
// help pop-ups ask often, and the console runs without view synchronisation.
template <class T> T* quietModule(int id)
{
    // qobject_cast gives null both for an absent module and for one of another class, so callers
    // need only one null test.
    return qobject_cast<T*>(getModel(id));
}

} // namespace

void registerWidgetPeers()
{
    WidgetPeers peers;
    peers.mainWidget = [] {
        fullMeetUi* ui = getFullMeetUi();
        return ui ? ui->getMainWidget() : nullptr;
    };
    peers.showSysMsg = [](const QString& text, uint16_t termId) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->showSysMsg(text, termId);
    };
    peers.stopMeeting = [] {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->stopMeeting();
    };
    peers.leaveMeeting = [] {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->leaveMeeting();
    };
    peers.runExitDialog = [](int kind) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->runExitDlg(kind, QString());
    };
    peers.meetingId = [] {
        CLoginMgr* login = quietModule<CLoginMgr>(MODULE_LOGIN);
        return login ? login->getMeetID() : 0;
    };
    // A plain function serves here directly, as it needs no module lookup in this table.
    peers.loginState = &currentLoginState;
    peers.cancelAutoEnd = [] {
        if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
            login->cancelAutoEnd();
    };
    peers.logout = [] {
        if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
            login->logout();
    };
    // Without a member module the terminal id and the role bits below read as 0, so a test of a
    // role bit fails.
    peers.ownTermId = [] {
        CMemberMgr* members = quietModule<CMemberMgr>(MODULE_MEMBER);
        return members ? members->getMyTermID() : short(0);
    };
    peers.ownActor = [] {
        CMemberMgr* members = quietModule<CMemberMgr>(MODULE_MEMBER);
        return members ? members->getMyActor() : static_cast<unsigned char>(0);
    };
    peers.isHost = [] {
        CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members && members->isHost();
    };
    peers.micLevel = [] {
        AudioMgr* audio = quietModule<AudioMgr>(MODULE_AUDIO);
        return audio ? audio->getMyMicLevel() : 0;
    };
    // True only when a synchronisation module exists and its mode differs from SYNC_MODE_SYNC; a
    // run without the module counts as not free.
    peers.freeSync = [] {
        SyncMgr* sync = quietModule<SyncMgr>(MODULE_SYNC);
        return sync && sync->getSyncMode() != Conference::SYNC_MODE_SYNC;
    };
    // Qt::UniqueConnection lets this be called again for the same pop-ups without their slots
    // running twice per signal. A module absent now is skipped, and its signal stays unconnected
    // until another call.
    peers.joinHelpPopups = [](PopupInfoControl* popups) {
        if (CLoginMgr* login = quietModule<CLoginMgr>(MODULE_LOGIN))
            QObject::connect(login, &CLoginMgr::s_loginSuccess, popups,
                             &PopupInfoControl::slot_DelayStartAutoPop, Qt::UniqueConnection);
        if (CMemberMgr* members = quietModule<CMemberMgr>(MODULE_MEMBER))
            QObject::connect(members, &CMemberMgr::s_actorTypeChanged, popups,
                             &PopupInfoControl::slot_actorTypeChanged, Qt::UniqueConnection);
    };
    // Whichever of these login signals comes first closes the dialog. Qt drops the connections
    // when the dialog or the login module is destroyed, so nobody has to disconnect them.
    peers.closeWithMeeting = [](QWidget* dialog, bool alsoOnAutoEndCancel) {
        CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        if (!login)
            return;
        QObject::connect(login, &CLoginMgr::s_meetStoped, dialog, &QWidget::close);
        QObject::connect(login, &CLoginMgr::s_beenKickout, dialog, &QWidget::close);
        QObject::connect(login, &CLoginMgr::s_systemDropped, dialog, &QWidget::close);
        if (alsoOnAutoEndCancel)
            QObject::connect(login, &CLoginMgr::s_autoEndCancelled, dialog, &QWidget::close);
    };
    setWidgetPeers(std::move(peers));
}
