// The video module's life cycle, the meeting's video state (subscriptions, focus window,
// layout, wall, polling) and the server's notifications.
#include "meeting/video/KVideoMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/VideoQualityTable.h"

#include "Tessel.h"

namespace {

// The line-off reason of a dropped connection, after which a login follows.
constexpr int kLineOffConnectionLost = 0;

// Created on first use and not deleted, so the peers stay valid through the destruction of static
// objects at the program's end.
VideoPeers& programPeers()
{
    static VideoPeers* const peers = new VideoPeers;
    return *peers;
}

} // namespace

namespace videorun {
// Process-wide: the first re-initialisation starts the camera watcher once per run.
bool firstInit = true;
} // namespace videorun

// The first call builds the module on a copy of the program's peers; each later call returns that
// same object.
CModelBase* KVideoMgr::instance()
{
    static KVideoMgr* const module = new KVideoMgr(programPeers());
    return module;
}

// Has to run before the first instance() call: the module copies the peers there, and a later
// change would not reach it.
void KVideoMgr::setProgramPeers(VideoPeers peers)
{
    programPeers() = std::move(peers);
}

KVideoMgr::KVideoMgr(VideoPeers peers) : m_peers(std::move(peers))
{
    // Queued signals carry their arguments as registered meta types. Without the registration Qt
    // could not deliver the servant's and the response object's signals to the GUI thread, so it
    // comes before every connect.
    registerVideoModuleMetaTypes();
    initCoder();
    if (m_peers.processorCount) {
        const int n = m_peers.processorCount();
        // 0 means that the machine's count is unknown; the coder then keeps the setting it has.
        if (n > 0)
            setProcessorCount(n);
    }
    CAppDataSaveFile* store = settings();
    m_hdLevel = store->getInt(AppData::EnableHD, 0);
    m_fpsType = store->getInt(AppData::videoFPS, 0);
    m_deinterlace = store->getInt(AppData::VDeinterlace, 0) != 0;
    // The stored value is the negation of the member: 0 switches noise reduction on, anything else
    // off.
    m_deNoise = store->getInt(AppData::VNoDenoise, 0) == 0;
    m_useEncodedLocal = store->getInt(AppData::locUseEncVideo, 0) != 0;

    m_watch = new KDeviceWatch(m_peers.watchEnv);
    connect(m_watch, &KDeviceWatch::s_deviceChange, this, &KVideoMgr::ss_deviceChange);

    VideoDecodersEnv decodersEnv = m_peers.decodersEnv;
    // The decoders read the module's settings unless their environment brings its own. Both
    // pointers may be null, which for the module means the process's store.
    if (!decodersEnv.settings)
        decodersEnv.settings = m_peers.settings;
    m_decoders = new KVideoDecoders(decodersEnv);
    // Signal connected to signal: decoded pictures and speed figures pass through to the module's
    // listeners without a slot in between.
    connect(m_decoders, &KVideoDecoders::s_decoded, this, &VideoMgr::s_memberVideoData);
    connect(m_decoders, &KVideoDecoders::s_speedStatic, this, &VideoMgr::s_speedStatic);

    m_callback = new KVideoLocalCallback(this);
    // Sender and receiver are the same object, yet the signal is emitted on an Ice thread. The
    // automatic connection compares the emitting thread with the receiver's and so queues the slot
    // to the GUI thread.
    connect(this, &KVideoMgr::s_getVideoPollingState, this, &KVideoMgr::ss_getVideoPollingState,
            Qt::UniqueConnection);

    m_servant = new KVideoCallbackI();
    // m_servant keeps the servant alive; the plain pointer is only there because connect takes
    // one.
    KVideoCallbackI* s = m_servant.get();
    connect(s, &KVideoCallbackI::s_updateStatus, this, &KVideoMgr::ss_updateStatus);
    connect(s, &KVideoCallbackI::s_startVideoByManager, this, &KVideoMgr::ss_startVideoByManager);
    connect(s, &KVideoCallbackI::s_updateFocusWindow, this, &KVideoMgr::ss_updateFocusWindow);
    connect(s, &KVideoCallbackI::s_enableUpload, this, &KVideoMgr::ss_enableUpload);
    connect(s, &KVideoCallbackI::s_refuseOpenVideo, this, &KVideoMgr::ss_refuseOpenVideo);
    connect(s, &KVideoCallbackI::s_getVideoDeviceList_async, this, &KVideoMgr::ss_getVideoDeviceList_async);
    connect(s, &KVideoCallbackI::s_setCamera, this, &KVideoMgr::ss_setCamera);
    connect(s, &KVideoCallbackI::s_setCameraByID, this, &KVideoMgr::ss_setCameraByID);
    connect(s, &KVideoCallbackI::s_updateVLayout, this, &KVideoMgr::ss_updateVLayout);
    connect(s, &KVideoCallbackI::s_allowVideoWall, this, &KVideoMgr::ss_allowVideoWall);
    connect(s, &KVideoCallbackI::s_notifyOpenVideo, this, &KVideoMgr::ss_notifyOpenVideo);
    connect(s, &KVideoCallbackI::s_notifyEnableVideo, this, &KVideoMgr::ss_notifyEnableVideo);
    connect(s, &KVideoCallbackI::s_notifyVideoPolling, this, &KVideoMgr::ss_notifyVideoPolling);
    connect(s, &KVideoCallbackI::s_notifyPollingVideo, this, &KVideoMgr::ss_notifyPollingVideo);
    connect(s, &KVideoCallbackI::s_notifyCameraNumberNumber, this, &KVideoMgr::ss_notifyCameraNumberNumber);
    connect(s, &KVideoCallbackI::s_notifyMultiCamera, this, &KVideoMgr::ss_notifyMultiCamera);

    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_entered, this, &KVideoMgr::ss_entered);

    // Single shot: one start gives at most one refresh, and the next change has to start the timer
    // again. The other two timers repeat until they are stopped.
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &KVideoMgr::ss_delayRefreshVideo);
    connect(&m_cpuTimer, &QTimer::timeout, this, &KVideoMgr::ss_checkCPUFull);
}

// Timers stop first, so that no refresh or CPU check begins while the cameras go down. The
// decoders and the device watch were created without a parent object, so they are deleted here by
// hand.
KVideoMgr::~KVideoMgr()
{
    m_subTimer.stop();
    m_refreshTimer.stop();
    m_cpuTimer.stop();
    m_decoders->DeleteAllDecoder();
    // Ends only because stopDevice takes the camera out of m_items; a stopDevice that left it
    // there would loop forever.
    while (!m_items.isEmpty())
        stopDevice(m_items.first().devId);
    // Cameras whose encoder and capture task were still ending are no longer waited for by the
    // module, so their objects are deleted here.
    for (CaptureItem& item : m_stopping) {
        delete item.encoder;
        delete item.capTask;
    }
    delete m_decoders;
    delete m_watch;
}

// Asked afresh on every use and null when the peer function is unset or returns null, so each
// caller checks the result.
CMemberMgr* KVideoMgr::members()
{
    return m_peers.members ? m_peers.members() : nullptr;
}

// 0 stands for "no own terminal", also without a member module. Comparing it with another id needs
// care, as 0 would equal an unset focus terminal.
short KVideoMgr::myTermId()
{
    CMemberMgr* m = members();
    return m ? m->getMyTermID() : 0;
}

// Gates the subscriptions: without a member module the answer is false and nothing is subscribed.
bool KVideoMgr::ownVideoEnabled()
{
    CMemberMgr* m = members();
    return m && m->getEnableVideo(myTermId());
}

void KVideoMgr::logNoProxy(const char* line)
{
    zlog::Video.detail("%s", line);
}

// uncheckedCast makes no remote call, so the GUI thread does not wait here. Casting a null proxy
// gives a null proxy, which callers test for.
Conference::VideoCtrlPrx KVideoMgr::ctrlProxy()
{
    Ice::ObjectPrx base = m_peers.videoProxy ? m_peers.videoProxy() : Ice::ObjectPrx();
    return Conference::VideoCtrlPrx::uncheckedCast(base);
}

CAppDataSaveFile* KVideoMgr::settings()
{
    return m_peers.settings ? m_peers.settings : getAppDataSaveFile();
}

// Terminal 5 with the nickname Ann gives "5(Ann);". Several of these are strung together in one
// log line.
QString KVideoMgr::memberText(short termId)
{
    CMemberMgr* m = members();
    return QStringLiteral("%1(%2);").arg(termId).arg(m ? m->getNickname(termId) : QString());
}

// Set the focus terminal only through here, so that the flag the encoder threads read stays in
// step with it. The test for 0 matters: before a login both ids can be 0, and their equality would
// put the own terminal in focus. Relaxed order is enough, as the flag guards no other data.
void KVideoMgr::setFocusTerm(short termId)
{
    m_focusTerm = termId;
    m_selfInFocus.store(termId != 0 && termId == myTermId(), std::memory_order_relaxed);
}

// The decoders take packets only of the own terminal and the members in the table.
void KVideoMgr::announceSenders()
{
    // Clearing comes first, so that members of the session before are no longer accepted, even
    // when there is no member module to fill the list again.
    m_decoders->clearSenders();
    CMemberMgr* m = members();
    if (!m)
        return;
    const short own = m->getMyTermID();
    if (own != 0)
        m_decoders->setSender(own, m->getNickname(own));
    for (MemberInfo* info : m->getMembers(false))
        m_decoders->setSender(info->member.termID, QString::fromUtf8(info->member.nickname.c_str()));
}

// Runs at every login. Takes the meeting's state from the login's answer, drops what belonged to
// the session before, then brings the cameras and the periodic checks up again. Cameras kept
// running by lineOff after a lost connection are still in m_items at this point.
bool KVideoMgr::reInit(const Conference::LoginResponse& response)
{
    // The flag belongs to the process, not to the module object. Later logins skip this block and
    // keep the current camera and the count. The watch starts before selectDevices, which picks
    // among the cameras found.
    if (videorun::firstInit) {
        videorun::firstInit = false;
        m_watch->startWatch();
        const QStringList selected = selectDevices();
        if (!selected.isEmpty())
            storeCurrentDev(selected.first());
        m_cameraCount = selected.size();
    }
    m_uploadEnabled = false;
    m_focusMode = response.focusMode;
    setFocusTerm(response.focusTermID);
    // Without a layout from the server VLO_1 is shown, and m_layoutChosen remembers that nobody
    // picked it.
    m_layout = response.videoLayout == Conference::VLO_NONE ? Conference::VLO_1 : response.videoLayout;
    m_layoutChosen = response.videoLayout != Conference::VLO_NONE;
    m_wallAllowed = response.videoWallAllowed;
    m_localOutput = false;
    m_focusSubscribed = false;
    // The new session knows none of the old subscriptions. Were terminal 7 left in m_wanted, a
    // subscribeVideos call with 7 would take it for subscribed already and send nothing.
    m_wanted.clear();
    m_pendingExits.clear();
    announceSenders();

    // reInit runs once per login; a plain connect would add another connection each time, and
    // ss_left would run twice after the second login.
    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_left, this, &KVideoMgr::ss_left, Qt::UniqueConnection);
    connect(&m_subTimer, &QTimer::timeout, this, &KVideoMgr::ss_subFalseTimer, Qt::UniqueConnection);
    m_subTimer.stop();
    startOnSeconds(m_subTimer, kSubscriptionTickMs);

    CAppDataSaveFile* store = settings();
    const bool multi = store->getInt(AppData::multiCamera, 0) != 0;
    const QStringList extra = store->getString(AppData::videoDevSetEx).split(';');
    setMultiCamera(multi, extra);

    // Announces all cameras the watch lists, which can be more than the selected ones counted in
    // m_cameraCount.
    emit s_cammeraNumberChanged(static_cast<short>(m_watch->devList().size()), myTermId());
    initVideoStatus();

    // Each login starts the CPU check anew: no earlier sample, and armed again.
    m_lastCpuSample = 0;
    m_cpuCheckArmed = true;
    startOnSeconds(m_cpuTimer, kCpuCheckMs);
    return true;
}

// The decoders go in every case, since no stream continues over a dropped session. The reason
// decides only about the own cameras.
void KVideoMgr::lineOff(int reason)
{
    m_cpuTimer.stop();
    m_decoders->DeleteAllDecoder();
    // A lost connection keeps the cameras for the login that follows. Leaving, the
    // meeting's end or a removal end the meeting: a camera that went on capturing would
    // encode key frame after key frame that nothing can send until the program ends.
    if (reason == kLineOffConnectionLost)
        return;
    zlog::Video.info("lineOff(%d): stop %d camera(s)", reason, static_cast<int>(m_items.size()));
    while (!m_items.isEmpty())
        stopDevice(m_items.first().devId);
}

// Stops the cameras without asking for a reason, as no login is expected to take them over.
void KVideoMgr::unInit()
{
    m_decoders->DeleteAllDecoder();
    while (!m_items.isEmpty())
        stopDevice(m_items.first().devId);
}

// ---- requests about other members and the meeting's video state

void KVideoMgr::refuseOpenVideo(short termId)
{
    zlog::Video.detail("refuseOpenVideo:%d", termId);
    // request() runs the lambda before it returns, so capturing the arguments by reference is
    // sound. The begin_ call itself does not wait for the server: the outcome reaches m_callback
    // on an Ice thread, with the cookie telling which request it was.
    request("refuseOpenVideo failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_refuseOpenVideo(
            termId,
            Conference::newCallback_VideoCtrl_refuseOpenVideo(m_callback, &KVideoLocalCallback::defaultResp,
                                                              &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(REFUSEOPENVIDEO));
    });
}

void KVideoMgr::allowVideoWall(bool allow)
{
    zlog::Video.detail("allowVideoWall: %d", allow ? 1 : 0);
    // Checks the proxy itself instead of using request(), because without one the local state must
    // stay unchanged and no signal may go out.
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy) {
        zlog::Video.detail("allowVideoWall failed, no proxy!");
        return;
    }
    m_wallAllowed = allow;
    delayRefresh();
    // Emitted here because ss_allowVideoWall ignores a notification that names the own terminal as
    // operator.
    emit s_allowVideoWall(allow, myTermId());
    proxy->begin_allowVideoWall(
        allow,
        Conference::newCallback_VideoCtrl_allowVideoWall(m_callback, &KVideoLocalCallback::exceptionResp),
        new KVideoCookie(ALLOWVIDEOWALL));
}

void KVideoMgr::startMemberVideo(short termId)
{
    CMemberMgr* m = members();
    // Either bit is enough: an actor value of 1, 2 or 3 passes, 0 or 4 sends nothing.
    if (!m || (m->getMyActor() & (1 | 2)) == 0)
        return;
    request("startMemberVideo failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_startVideoEx(
            termId,
            Conference::newCallback_VideoCtrl_startVideoEx(m_callback, &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(STARTVIDEOEX));
    });
}

void KVideoMgr::stopMemberVideo(short termId)
{
    CMemberMgr* m = members();
    if (!m || m->isNormalActor())
        return;
    request("stopMemberVideo failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_stopVideoEx(
            termId,
            Conference::newCallback_VideoCtrl_stopVideoEx(m_callback, &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(STOPVIDEOEX));
    });
}

// Subscribing is sent at once, unsubscribing only after a delay, so that a window switched away
// and soon back does not interrupt the focus stream.
void KVideoMgr::subscribeFocusWindow(bool subscribe)
{
    if (!ownVideoEnabled() || subscribe == m_focusSubscribed)
        return;
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy)
        return;
    // Set only once a proxy is there; after a call without one the flag is unchanged, and the same
    // call can be made again.
    m_focusSubscribed = subscribe;
    if (!subscribe) {
        // The unsubscription follows on the timer's fourth tick.
        m_focusCountdown = 4;
        return;
    }
    proxy->begin_subscribeFocusWindow(true,
                                      Conference::newCallback_VideoCtrl_subscribeFocusWindow(
                                          m_callback, &KVideoLocalCallback::exceptionResp),
                                      new KVideoCookie(SUBFOCUSWINDOW));
    zlog::Video.detail("sub focus true");
    // Cancels an unsubscription that is still counting down.
    m_focusCountdown = 0;
}

// Without a member module the focus member counts as having no camera.
VSTATUS KVideoMgr::getFocusVideoStatus()
{
    CMemberMgr* m = members();
    return m ? m->getVideoStatus(m_focusTerm) : Conference::VS_NODEVICE;
}

void KVideoMgr::setFocusWindow(WINDOW_MODE wm, short termId)
{
    CMemberMgr* m = members();
    if (!m || (m->getMyActor() & (1 | 2)) == 0)
        return;
    request("setFocusWindow failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_setFocusWindow(
            wm, termId,
            Conference::newCallback_VideoCtrl_setFocusWindow(m_callback, &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(SETFOCUSWINDOW));
    });
}

void KVideoMgr::getFocusWindow(WINDOW_MODE& wm, short& termId)
{
    wm = m_focusMode;
    termId = m_focusTerm;
}

// Takes the complete set of terminals to show, not a change to it, and works out the difference
// from m_wanted. With 3 and 4 wanted before and 4 and 5 now, 5 is subscribed at once, 3 starts its
// countdown, and 4 causes no request.
void KVideoMgr::subscribeVideos(const std::set<short>& termIds)
{
    std::set<short> copy = termIds;
    const short own = myTermId();
    // The own terminal is no subscription; its presence means that the own picture is shown
    // locally. This is settled before the checks below, so it works without a server and with the
    // own video disabled.
    const bool localOutput = copy.erase(own) > 0;
    if (localOutput != m_localOutput) {
        m_localOutput = localOutput;
        delayRefresh();
    }
    if (!ownVideoEnabled())
        return;
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy)
        return;
    // The focus member's stream comes through the focus window's subscription, so its id leaves
    // the batch and only switches that subscription.
    const bool focusIn = copy.erase(m_focusTerm) > 0;
    if (focusIn != m_focusSubscribed)
        subscribeFocusWindow(focusIn);

    std::vector<short> added;
    QString text;
    for (short id : copy) {
        if (m_wanted.count(id))
            continue;
        added.push_back(id);
        // A member wanted again before its countdown ends must leave the pending list, or the
        // timer would unsubscribe it while it is on show.
        m_pendingExits.erase(id);
        text += memberText(id);
    }
    if (!text.isEmpty())
        zlog::Video.detail("sub: %s", text.toLocal8Bit().constData());
    text.clear();
    for (short id : m_wanted) {
        if (copy.count(id) || m_pendingExits.count(id))
            continue;
        // The timer counts 2 down to 1, then to 0, and sends on the third tick: between two and
        // three seconds after the member was dropped.
        m_pendingExits[id] = 2;
        text += memberText(id);
    }
    if (!text.isEmpty())
        zlog::Video.detail("delay2ExitSub: %s", text.toLocal8Bit().constData());
    if (!added.empty())
        proxy->begin_batchSubscribeVideo(added, true,
                                         Conference::newCallback_VideoCtrl_batchSubscribeVideo(
                                             m_callback, &KVideoLocalCallback::exceptionResp),
                                         new KVideoCookie(BATSUBSCRIBEVIDEO));
    // Replaced only after both loops, which compare against the former set. The early returns
    // above leave it alone, so the next call finds the same difference again.
    m_wanted = copy;
}

// Sends the unsubscriptions whose delay is over. Without a proxy it returns before counting, so
// nothing pending is lost while the connection is down.
void KVideoMgr::ss_subFalseTimer()
{
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy)
        return;
    std::vector<short> gone;
    QString text;
    for (auto it = m_pendingExits.begin(); it != m_pendingExits.end();) {
        if (it->second > 0) {
            --it->second;
            ++it;
            continue;
        }
        gone.push_back(it->first);
        text += memberText(it->first);
        // erase returns the following entry; the loop has no increment of its own, because the
        // erased iterator must not be advanced.
        it = m_pendingExits.erase(it);
    }
    if (!gone.empty()) {
        // Sent with SUBSCRIBEVIDEO while subscribeVideos uses BATSUBSCRIBEVIDEO, so a failure line
        // tells an unsubscription from a subscription.
        proxy->begin_batchSubscribeVideo(gone, false,
                                         Conference::newCallback_VideoCtrl_batchSubscribeVideo(
                                             m_callback, &KVideoLocalCallback::exceptionResp),
                                         new KVideoCookie(SUBSCRIBEVIDEO));
        zlog::Video.detail("sub false: %s", text.toLocal8Bit().constData());
    }
    // Counts only while the focus window is unwanted. From 4 the value goes to 3, 2, 1 and 0, and
    // reaching 0 sends the one request; at 0 this block stays idle.
    if (!m_focusSubscribed && m_focusCountdown > 0) {
        --m_focusCountdown;
        if (m_focusCountdown < 1) {
            proxy->begin_subscribeFocusWindow(false,
                                              Conference::newCallback_VideoCtrl_subscribeFocusWindow(
                                                  m_callback, &KVideoLocalCallback::exceptionResp),
                                              new KVideoCookie(SUBFOCUSWINDOW));
            zlog::Video.detail("sub focus false");
        }
    }
}

// Leaves m_polling as it is: that flag follows the server's notification or its answer to
// getPollingVideo.
void KVideoMgr::setVideoPolling(bool start, int interval)
{
    zlog::Video.detail("set video polling, %d-%d", start ? 1 : 0, interval);
    request("setVideoPolling failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_setVideoPolling(start, interval,
                                     Conference::newCallback_VideoCtrl_setVideoPolling(
                                         m_callback, &KVideoLocalCallback::exceptionResp),
                                     new KVideoCookie(SETVIDEOPOLLING));
    });
}

void KVideoMgr::updatePollingVideo(const QStringList& ids)
{
    zlog::Video.detail("update video polling");
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy) {
        zlog::Video.detail("updatePollingVideo failed, no proxy!");
        return;
    }
    Ice::StringSeq seq;
    for (const QString& id : ids)
        seq.push_back(id.toUtf8().toStdString());
    proxy->begin_updatePollingVideo(
        seq,
        Conference::newCallback_VideoCtrl_updatePollingVideo(m_callback, &KVideoLocalCallback::exceptionResp),
        new KVideoCookie(UPDATEPOLLINGVIDEO));
}

// The answer takes a detour: getPollingVideoResp emits s_getVideoPollingState on an Ice thread,
// and ss_getVideoPollingState then tells the windows on the GUI thread.
void KVideoMgr::getPollingVideo()
{
    zlog::Video.detail("get video polling");
    request("getPollingVideo failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_getVideoPollingState(
            Conference::newCallback_VideoCtrl_getVideoPollingState(
                m_callback, &KVideoLocalCallback::getPollingVideoResp, &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(GETVIDEOPOLLINGSTATE));
    });
}

void KVideoMgr::reqOpenVideo(short termId)
{
    CMemberMgr* m = members();
    // Only a member whose video is closed can be asked to open it; one without a camera or already
    // sending is left alone, and an own actor value of 0 may not ask.
    if (!m || m->getVideoStatus(termId) != Conference::VS_CLOSED || m->getMyActor() == 0)
        return;
    request("reqOpenVideo failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_reqOpenVideo(
            termId,
            Conference::newCallback_VideoCtrl_reqOpenVideo(m_callback, &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(REQOPENVIDEO));
    });
}

// The layout applies locally even when no proxy is there to tell the server. A later notification
// of the same layout finds m_layout equal and changes nothing more.
void KVideoMgr::setVideoLayout(VIDEOLAYOUTMODE vlo)
{
    zlog::Video.detail("setVideoLayout: %d", static_cast<int>(vlo));
    m_layout = vlo;
    m_layoutChosen = true;
    delayRefresh();
    request("setVideoLayout failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_setVLayout(
            vlo,
            Conference::newCallback_VideoCtrl_setVLayout(m_callback, &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(SETVIDEOLAYOUT));
    });
}

int KVideoMgr::layoutVideoCount(VIDEOLAYOUTMODE vlo)
{
    // Indexed by the layout's value: 4 gives 5 pictures, 9 gives 25. Entry 0 only fills the place
    // of the value without a layout.
    static const int kTiles[] = {0, 1, 2, 4, 5, 6, 9, 13, 16, 25};
    const int v = static_cast<int>(vlo);
    return v >= 1 && v <= 9 ? kTiles[v] : 0;
}

// ---- server notifications

void KVideoMgr::ss_updateStatus(short termId, VSTATUS vs, short opId)
{
    CMemberMgr* m = members();
    zlog::Video.detail("ss_updateStatus: %d(%s) vs:%d, opr:%d", termId,
                       (m ? m->getNickname(termId) : QString()).toLocal8Bit().constData(),
                       static_cast<int>(vs), opId);
    // The member table is updated before any refresh is asked for, so that whoever reads the
    // status afterwards sees the new one.
    if (m)
        m->setVideoStatus(opId, termId, vs);
    if (termId == myTermId()) {
        // A close of the own video leaves the cameras as they are while m_localSetting is set; any
        // other own status asks for a refresh.
        if (!(vs == Conference::VS_CLOSED && m_localSetting))
            delayRefresh();
    } else if (vs != Conference::VS_OPENED) {
        // Other members need a decoder only while their video is open, so every other status drops
        // it.
        m_decoders->DeleteDecoder(termId);
    }
}

void KVideoMgr::ss_updateFocusWindow(WINDOW_MODE wm, short termId)
{
    CMemberMgr* m = members();
    zlog::Video.detail("ss_updateFocusWindow, mode:%d term:%d(%s)", static_cast<int>(wm), termId,
                       (m ? m->getNickname(termId) : QString()).toLocal8Bit().constData());
    m_focusMode = wm;
    // Kept because setFocusTerm overwrites it. The mode above is taken over even when the terminal
    // stays the same.
    const short before = m_focusTerm;
    setFocusTerm(termId);
    if (termId == before)
        return;
    emit s_focusWindowChanged(termId);
    const short own = myTermId();
    // Only entering or leaving the focus matters for the own cameras. With own terminal 5, a
    // change from 8 to 5 or from 5 to 8 refreshes, one from 8 to 9 does not.
    if (before == own || termId == own)
        delayRefresh();
}

void KVideoMgr::ss_enableUpload(bool bUpload)
{
    // A repeated notification must not cause another refresh.
    if (bUpload == m_uploadEnabled)
        return;
    zlog::Video.detail("ss_enableUpload: %d", bUpload ? 1 : 0);
    m_uploadEnabled = bUpload;
    delayRefresh();
}

void KVideoMgr::ss_refuseOpenVideo(short opId)
{
    emit s_refuseOpenVideo(opId);
}

void KVideoMgr::ss_updateVLayout(VIDEOLAYOUTMODE vlo, short opId)
{
    // Set before the comparison: when someone picks VLO_1 while it is shown merely as the default,
    // the layout does not change but now counts as chosen.
    m_layoutChosen = true;
    if (vlo == m_layout)
        return;
    zlog::Video.detail("ss_updateVLayout:%d; opid:%d", static_cast<int>(vlo), opId);
    m_layout = vlo;
    delayRefresh();
    // The own change is already on the screen, so only other members' changes are announced.
    if (opId != myTermId())
        emit s_updateVideoLayout(vlo);
}

void KVideoMgr::ss_allowVideoWall(bool b, short opId)
{
    zlog::Video.detail("ss_allowVideoWall:%d, opid:%d", b ? 1 : 0, opId);
    if (opId == myTermId() || b == m_wallAllowed)
        return;
    m_wallAllowed = b;
    delayRefresh();
    emit s_allowVideoWall(b, opId);
}

void KVideoMgr::ss_notifyOpenVideo(short opId)
{
    CMemberMgr* m = members();
    // With the own video open there is nothing to ask for. Without a member module the request is
    // still shown.
    if (!m || m->getVideoStatus(myTermId()) != Conference::VS_OPENED)
        emit s_notifyOpenVideo(opId);
}

void KVideoMgr::ss_notifyEnableVideo(short termId, bool b, short opId)
{
    // For the own terminal the member table is not written here; the signal goes out in both
    // cases.
    if (termId != myTermId())
        if (CMemberMgr* m = members())
            m->setEnableVideo(termId, b);
    emit s_notifyEnableVideo(termId, b, opId);
}

void KVideoMgr::ss_notifyVideoPolling(bool bStart, int interval, short opId)
{
    // Only a change of state is announced; a repeated start is dropped whatever its interval.
    if (bStart == m_polling)
        return;
    m_polling = bStart;
    emit s_enableVideoPolling(bStart, interval, opId);
}

void KVideoMgr::ss_notifyPollingVideo(QStringList ids, short opId)
{
    emit s_updateVideoPolling(ids, opId);
}

// A change is stored even when the table holds it already: during a login that table is
// the session before's, and the login's answer, which replaces it, may be older than the
// change. The windows hear only of a change to what they show.
void KVideoMgr::ss_notifyCameraNumberNumber(short ncount, short termId)
{
    CMemberMgr* m = members();
    if (!m)
        return;
    // Has to be read before the store below, which makes both values equal.
    const bool changed = m->getCameraCount(termId) != ncount;
    m->setCameraCount(ncount, termId);
    if (changed)
        emit s_cammeraNumberChanged(ncount, termId);
}

void KVideoMgr::ss_notifyMultiCamera(bool b, short termId)
{
    CMemberMgr* m = members();
    if (!m)
        return;
    // Follows the same rule as the camera count: always stored, announced only when the table held
    // something else.
    const bool changed = m->getMultiCamera(termId) != b;
    m->setMultiCamera(b, termId);
    if (changed)
        emit s_setMultiCameras(b, termId);
}

// Brings m_polling in line with the server's answer. The operator is -1, since this answers a
// query and nobody's action caused it. The id list is passed on even when the state has not
// changed.
void KVideoMgr::ss_getVideoPollingState(bool b, int interval, QStringList res)
{
    if (b != m_polling) {
        m_polling = b;
        emit s_enableVideoPolling(b, interval, -1);
    }
    emit s_updateVideoPolling(res, -1);
}

void KVideoMgr::ss_left(short, Conference::Member member, std::string)
{
    m_decoders->DeleteDecoder(member.termID);
    // Without this, packets of the departed member that arrive late would still be accepted, as
    // the decoders go by the announced senders.
    m_decoders->removeSender(member.termID);
}
