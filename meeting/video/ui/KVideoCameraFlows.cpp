// The conversations around the own camera: opening it at login, from the member list and
// on another participant's request, asking another member to open theirs, refusals and
// failed camera devices.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAction>

using namespace videoui;

namespace {
constexpr int kHelpRequestSent = 31;
constexpr int kHelpShowSeconds = 3;

void systemMessage(const QString& text)
{
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(text, 0);
}

bool ownVideoFeature()
{
    CMemberMgr* m = members();
    return m && m->getEnableVideo(m->getMyTermID());
}

// "true" in any letter case, or an empty text, is true.
bool propertyTrue(const QString& text)
{
    return text.isEmpty() || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int ask(const QString& title, const QString& text)
{
    return ZTMsgBox::information(mainWidget(), title, text, ZTMsgBox::Ok | ZTMsgBox::Cancel, ZTMsgBox::Ok,
                                 -1);
}
} // namespace

bool KVideoUiController::openLocalVideo()
{
    VideoMgr* v = video();
    if (!v)
        return false;
    if (v->openLocalVideo())
        return true;
    // The module refuses while the own video feature is off or without a server.
    zlog::Video.warning("the own camera could not be opened");
    systemMessage(tr("Your camera could not be opened."));
    return false;
}

void KVideoUiController::ss_loginSuccess()
{
    // Every login starts a new session on the server and the video module forgot what it
    // watched: the tiles that stayed bound and receiving over a reconnection would register
    // no change, and their members, the own camera's picture included, would stay dark.
    // The tiles' own changes at this login join the same set.
    scheduleSubscription();
    refreshPrimaryVideoAction();
    CMemberMgr* m = members();
    if (!m || !propertyTrue(m->getMeetingProperty("video")))
        return;
    bool open = true;
    if (m->isPresenter() || m->isHost())
        zlog::Video.detail("host demo first open video dev");
    else if (OemInfo::instance().isOEM(OEM_PRAXO))
        zlog::Video.detail("OEM_PRAXO open video dev");
    else if (OemInfo::instance().isOEM(OEM_TOMBAX))
        zlog::Video.detail("OEM_TOMBAX open video dev");
    else
        open = false;
    if (open)
        if (VideoMgr* v = video())
            v->openLocalVideo();
}

void KVideoUiController::openOwnCamera(bool silent)
{
    VideoMgr* v = video();
    if (!v)
        return;
    if (silent) {
        if (!ownVideoFeature())
            v->enableLocalVideoFeature(true);
        openLocalVideo();
        return;
    }
    if (ownVideoFeature()) {
        openLocalVideo();
        return;
    }
    if (ask(tr("open camera"), tr("open camera will enable video feature, open or not?")) != ZTMsgBox::Ok)
        return;
    v->enableLocalVideoFeature(true);
    openLocalVideo();
}

void KVideoUiController::requestMemberCamera(short termId)
{
    CMemberMgr* m = members();
    VideoMgr* v = video();
    if (!m || !v || termId == m->getMyTermID() || m->isNormalActor())
        return;
    if (!ownVideoFeature() &&
        ask(tr("open video"),
            m->getNickname(termId) + tr("disable video feature, still request open video?")) != ZTMsgBox::Ok)
        return;
    v->reqOpenVideo(termId);
    if (PopupInfoControl* popups = PopupInfoControl::instance()) {
        PopupInfoDat dat(mainWidget(), kHelpRequestSent, true);
        dat.setAnchor(nullptr, false, QRect(-1, -1, -1, -1));
        dat.setShowTime(kHelpShowSeconds);
        popups->popInfo(dat);
    }
}

void KVideoUiController::ss_notifyOpenVideo(short opId)
{
    VideoMgr* v = video();
    CMemberMgr* m = members();
    if (!v || !m)
        return;
    zlog::Video.info("member %d asks to open the camera", int(opId));
    if (m_asking) {
        // The question on screen answers this request too.
        if (!m_waitingRequesters.contains(opId))
            m_waitingRequesters.append(opId);
        return;
    }
    CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    if (login && (login->isPdType2() || login->isPdType3())) {
        // A bridge terminal has nobody to ask: it opens only for a member with a role.
        if (m->getActorOfTerm(opId) == 0) {
            zlog::Video.warning("bridge terminal refuses to open its camera for %d, who has no role",
                                int(opId));
            v->refuseOpenVideo(opId);
            return;
        }
        openOwnCamera(true);
        return;
    }
    const QString who = m->getNickname(opId);
    const QString text =
        ownVideoFeature()
            ? who + tr(" request you open camera, open or not?")
            : who + tr(" request you open camera, open video will enable video feature, open or not?");
    m_asking = true;
    m_waitingRequesters.clear();
    auto* share = moduleAs<VScreenShare>(MODULE_SCREEN_SHARE);
    bool opened = false;
    if (share && share->isSharing() && (m->getMyActor() & Conference::DEMO_AT)) {
        ZTMsgBox::information(mainWidget(), tr("open camera"),
                              tr("can not open camera for screen share quality"), ZTMsgBox::Ok, 0, -1);
    } else if (ask(tr("open camera"), text) == ZTMsgBox::Ok) {
        if (!ownVideoFeature())
            v->enableLocalVideoFeature(true);
        opened = openLocalVideo();
    }
    m_asking = false;
    QList<short> requesters = m_waitingRequesters;
    m_waitingRequesters.clear();
    if (opened)
        return;
    requesters.prepend(opId);
    for (short r : requesters)
        v->refuseOpenVideo(r);
}

void KVideoUiController::ss_refuseOpenVideo(short opId)
{
    systemMessage(nickname(opId) + tr(" refuse open camera"));
}

void KVideoUiController::ss_openDevRslt(QString devID, bool bSuccess)
{
    VideoMgr* v = video();
    if (bSuccess || !v)
        return;
    const QString name = v->getDevName(devID);
    systemMessage(tr("Open your '%1' Camera Failed!").arg(name));
    auto* box = new ZTMsgBox(mainWidget(), true);
    box->setIcon(ZTMsgBox::Critical);
    box->setStandardButtons(ZTMsgBox::Ok);
    box->setText(tr("Err"),
                 tr("Open camera:'%1' failure! Please check whether install driver, or other application "
                    "open the camera, or usb not match camera(try to change a usb port).")
                     .arg(name));
    box->setObjectName("cameraFailureBox");
    box->show();
    if (!v->isMultiCamera() || v->getDevList().size() <= 1)
        v->closeLocalVideo();
}
