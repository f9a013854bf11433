// The own cameras: which run (selection and reconciliation), their capture tasks and
// encoders, the camera count the member module and the server are told, and the server's
// requests about this client's cameras.
#include "meeting/video/KVideoMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Words of names of cameras that are programs rather than lenses, tried in this order.
bool isVirtualCameraName(const QString& name)
{
    // The null entry holds the place of the translated word for "virtual", looked up on each call.
    static const char* const kWords[] = {"virtual", nullptr, "GuaGua",  "QQ",    "VCAM",
                                         "9158",    "KBOX",  "softcam", "video", "desktop"};
    for (const char* word : kWords) {
        const QString w =
            word ? QString::fromLatin1(word) : QCoreApplication::translate("KVideoMgr", "virtual");
        // An empty string is contained in every name, so an empty translation must be skipped or
        // each camera would count as virtual. The match ignores case and position: "My VIRTUAL
        // Cam" hits the first word.
        if (!w.isEmpty() && name.contains(w, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// The order of the result matters: the first entry becomes the current camera and the position
// plus one becomes the UI id. With A, B and C attached, B preferred and the extra list "A;B;X", B
// leaves the extras, X is not attached, and the result is B, A. The result is empty only when no
// camera is attached.
QStringList KVideoMgr::selectDevices()
{
    const QStringList devices = m_watch->devList();
    if (devices.isEmpty())
        return {};
    CAppDataSaveFile* store = settings();
    QString preferred = store->getString(AppData::videoDevSet);
    QStringList extra;
    if (store->getInt(AppData::multiCamera, 0) != 0)
        extra = store->getString(AppData::videoDevSetEx).split(';', Qt::SkipEmptyParts);
    extra.removeAll(preferred);
    if (!devices.contains(preferred))
        preferred.clear();
    QStringList result;
    if (!preferred.isEmpty())
        result << preferred;
    for (const QString& id : extra)
        if (devices.contains(id) && !result.contains(id))
            result << id;
    if (!result.isEmpty())
        return result;
    // Reached when none of the remembered cameras is attached: the first one that does not look
    // like a program is taken alone.
    for (const QString& id : devices)
        if (!isVirtualCameraName(getDevName(id)))
            return {id};
    // Every name looked virtual. The list is known not to be empty here, so last() has an entry to
    // return.
    return {devices.last()};
}

QStringList KVideoMgr::getDevList()
{
    return m_watch->devList();
}

QString KVideoMgr::getDevName(const QString& devId)
{
    return m_watch->getDevName(devId);
}

QString KVideoMgr::findDevByCamId(qint8 camNumber)
{
    return m_watch->getDevIdByLUUID(camNumber);
}

// UI ids are positions among the running cameras and are dealt out again after each stop or
// refresh, so an id must not be kept for later use. The result is empty when no running camera has
// it.
QString KVideoMgr::findDevByUiId(qint8 uiId)
{
    for (const CaptureItem& item : m_items)
        if (item.uiId == uiId)
            return item.devId;
    return QString();
}

// Being in m_items is not enough, since a camera is listed before its capture has begun; the
// task's own state decides. A camera that is being stopped has already left the list and gives
// false.
bool KVideoMgr::isDevCapturing(const QString& devId)
{
    for (const CaptureItem& item : m_items)
        if (item.devId == devId)
            return item.capTask->captureState() != 0;
    return false;
}

void KVideoMgr::createAdvOption(const QString& devId, void* parentWindow)
{
    for (const CaptureItem& item : m_items) {
        if (item.devId != devId)
            continue;
        zlog::Video.detail("createAdvOption: %s", devId.toUtf8().constData());
        emit item.capTask->s_createConfigWnd(parentWindow);
        return;
    }
}

bool KVideoMgr::hasAdvOption(const QString& devId)
{
    for (const CaptureItem& item : m_items)
        if (item.devId == devId)
            return item.capTask->hasConfigWnd();
    return false;
}

// The flag lets ss_delayRefreshVideo() run the cameras although the own video is not open in the
// meeting. The cameras start when the refresh timer fires, not within this call.
void KVideoMgr::startLocalSetting()
{
    m_localSetting = true;
    zlog::Video.detail("startLocalSetting");
    delayRefresh();
}

// The cameras stop at the next refresh only if the own video is not enabled and open as well.
void KVideoMgr::stopLocalSetting()
{
    m_localSetting = false;
    zlog::Video.detail("stopLocalSetting");
    delayRefresh();
}

// Gives the selected cameras other than the current one, in selection order: A, B, C with A
// current gives B, C.
QStringList KVideoMgr::getSortedDevList()
{
    QStringList list = selectDevices();
    list.removeAll(m_currentDev);
    return list;
}

// Member and setting change together because selectDevices() reads the setting, not m_currentDev.
// No refresh is scheduled here; the callers do that.
void KVideoMgr::storeCurrentDev(const QString& devId)
{
    zlog::Video.detail("setCurrentDev:%s", devId.toUtf8().constData());
    m_currentDev = devId;
    settings()->setString(AppData::videoDevSet, devId);
}

void KVideoMgr::setCurrentDev(const QString& devId)
{
    if (devId == m_currentDev)
        return;
    QString id = devId;
    // An id that is not attached is replaced by the first selected camera. With no camera at all
    // the old choice stays stored.
    if (!m_watch->devList().contains(id)) {
        const QStringList selected = selectDevices();
        if (selected.isEmpty())
            return;
        id = selected.first();
    }
    storeCurrentDev(id);
    delayRefresh();
}

// The settings are written before ss_deviceChange(), which reads them back through selectDevices()
// to count the cameras.
void KVideoMgr::setMultiCamera(bool on, const QStringList& devIds)
{
    m_multiCamera = on;
    zlog::Video.detail("setMultiCamera:%d", on ? 1 : 0);
    CAppDataSaveFile* store = settings();
    store->setInt(AppData::multiCamera, on ? 1 : 0);
    QStringList list = devIds;
    // The current camera joins the extras so that it stays selected when another one is made
    // current later. While it is the preferred one, selectDevices() drops the duplicate.
    if (!list.contains(m_currentDev))
        list << m_currentDev;
    store->setString(AppData::videoDevSetEx, list.join(';'));
    const short own = myTermId();
    if (CMemberMgr* m = members())
        m->setMultiCamera(on, own);
    emit s_setMultiCameras(on, own);
    ss_deviceChange();
    request("setMultiCamera failed, no proxy!",
            [&](const Conference::VideoCtrlPrx& proxy) { proxy->begin_setMultiCameras(on, own); });
}

// Counts the selected cameras, not the attached ones: three attached cameras without the
// multi-camera setting count as 1. Members and server hear of the count only when it changed,
// while the refresh and the signal go out on each call.
void KVideoMgr::ss_deviceChange()
{
    const int old = m_cameraCount;
    const QStringList selected = selectDevices();
    m_cameraCount = selected.size();
    zlog::Video.detail("ss_deviceChange(old:%d, new:%d)", old, m_cameraCount);
    // When the preferred camera is gone, its replacement is stored as the new choice, so plugging
    // the old one back in does not by itself make it current again.
    if (m_cameraCount > 0)
        storeCurrentDev(selected.first());
    // This may not depend on the count: swapping one camera for another leaves it at 1, yet the
    // running camera has to change.
    delayRefresh();
    const short own = myTermId();
    const bool changed = m_cameraCount != old;
    if (changed) {
        if (CMemberMgr* m = members()) {
            if (m_cameraCount < 1)
                m->setVideoStatus(own, own, Conference::VS_NODEVICE);
            m->setCameraCount(static_cast<short>(m_cameraCount), own);
        }
    }
    emit s_cammeraNumberChanged(static_cast<short>(m_cameraCount), own);
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy) {
        zlog::Video.detail("ss_deviceChange failed, no proxy!");
        return;
    }
    if (changed) {
        proxy->begin_setDeviceStatus(m_cameraCount > 0);
        proxy->begin_setCameraNumberNumber(static_cast<short>(m_cameraCount));
    }
}

// Reports the count whether or not it changed, unlike ss_deviceChange(). It uses m_cameraCount as
// it stands and does not look for cameras itself.
void KVideoMgr::initVideoStatus()
{
    const short own = myTermId();
    if (CMemberMgr* m = members()) {
        if (m_cameraCount > 0)
            m->setCameraCount(static_cast<short>(m_cameraCount), own);
        else
            m->setVideoStatus(own, own, Conference::VS_NODEVICE);
    }
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy) {
        zlog::Video.detail("initVideoStatus failed, no proxy!");
        return;
    }
    proxy->begin_setDeviceStatus(m_cameraCount > 0);
    proxy->begin_setCameraNumberNumber(static_cast<short>(m_cameraCount));
}

// True means that the request was sent, not that the server accepted it. No camera is started
// here: that happens in a refresh that finds the own status VS_OPENED.
bool KVideoMgr::openLocalVideo()
{
    if (!ownVideoEnabled())
        return false;
    zlog::Video.detail("open video task");
    Conference::VideoCtrlPrx proxy = ctrlProxy();
    if (!proxy) {
        zlog::Video.detail("OpenLocVideo failed, no proxy!");
        return false;
    }
    // The server tells every member that the camera opened: without a camera to open
    // they would read it and wait for pictures that never come.
    if (m_watch->devList().isEmpty()) {
        zlog::Video.warning("OpenLocVideo failed, no camera!");
        return false;
    }
    proxy->begin_startVideo(Conference::newCallback_VideoCtrl_startVideo(m_callback,
                                                                         &KVideoLocalCallback::defaultResp,
                                                                         &KVideoLocalCallback::exceptionResp),
                            new KVideoCookie(STARTVIDEO));
    return true;
}

void KVideoMgr::closeLocalVideo()
{
    zlog::Video.detail("close video task");
    const short own = myTermId();
    // The own status is closed before the proxy is looked for, so it is closed locally even when
    // the server cannot be told.
    ss_updateStatus(own, Conference::VS_CLOSED, own);
    request("CloseLocVideo failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_stopVideo(
            Conference::newCallback_VideoCtrl_stopVideo(m_callback, &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(STOPVIDEO));
    });
}

void KVideoMgr::getVideoDeviceList(short termId)
{
    zlog::Video.detail("getVideoDeviceList:%d", termId);
    request("getVideoDeviceList failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        // The cookie carries termId, so that the answer can be tied to the member whose cameras
        // were asked for.
        proxy->begin_getVideoDeviceList(termId,
                                        Conference::newCallback_VideoCtrl_getVideoDeviceList(
                                            m_callback, &KVideoLocalCallback::getVideoDeviceListResp,
                                            &KVideoLocalCallback::exceptionResp),
                                        new KVideoCookie(GETVIDEODEVICELIST, termId));
    });
}

void KVideoMgr::setCamera(short termId, const Conference::VideoDeviceInfo& info)
{
    zlog::Video.detail("setCamera:%d, dev:%s", termId, info.devID.c_str());
    request("setCamera failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_setCamera(
            termId, info,
            Conference::newCallback_VideoCtrl_setCamera(m_callback, &KVideoLocalCallback::defaultResp,
                                                        &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(SETCAMERA));
    });
}

void KVideoMgr::setCameraByID(short termId, short camId)
{
    zlog::Video.detail("setCamera:%d, camID:%d", termId, camId);
    request("setCamera failed, no proxy!", [&](const Conference::VideoCtrlPrx& proxy) {
        proxy->begin_setCameraById(
            termId, camId,
            Conference::newCallback_VideoCtrl_setCameraById(m_callback, &KVideoLocalCallback::defaultResp,
                                                            &KVideoLocalCallback::exceptionResp),
            new KVideoCookie(SETCAMERA));
    });
}

bool KVideoMgr::getMemberFrame(short termId, qint8 camId, VideoFrameData& frame)
{
    // Own pictures come straight from the capture task, matched by UI id. With m_useEncodedLocal
    // the own stream went into the decoders through ss_localEncodDat() and is fetched like any
    // other member's.
    if (!m_useEncodedLocal && termId == myTermId()) {
        for (CaptureItem& item : m_items)
            if (item.uiId == camId)
                return item.capTask->takeLocalFrame(frame);
        return false;
    }
    return m_decoders->getVideoFrame(termId, camId, frame);
}

// ---- reconciliation

void KVideoMgr::delayRefresh()
{
    // Starting the timer anew restarts its wait, so several changes in quick succession end in one
    // reconciliation.
    m_refreshTimer.start(kRefreshDelayMs);
}

// Brings the running cameras in line with the selection. With A and B running and B, C selected, A
// is stopped, B moves to UI id 1 and C starts with id 2. Cameras that keep running get their
// settings sent again, which is how a changed quality setting reaches them.
void KVideoMgr::ss_delayRefreshVideo()
{
    CMemberMgr* m = members();
    const short own = myTermId();
    const bool run =
        (m && m->getEnableVideo(own) && m->getVideoStatus(own) == Conference::VS_OPENED) || m_localSetting;
    QStringList running;
    for (const CaptureItem& item : m_items)
        running << item.devId;
    // When the cameras should not run, the empty selection leaves all of them in the list to stop.
    QStringList selected = run ? selectDevices() : QStringList();
    for (const QString& id : selected)
        running.removeAll(id);
    // Stops come before starts: stopDevice() renumbers what is left, and startDevice() then
    // assigns the final ids.
    for (const QString& id : running)
        stopDevice(id);
    for (int i = 0; i < selected.size(); ++i)
        startDevice(selected[i], i + 1);
    // A running camera may have taken a new UI id: the list stays in UI-id order, which
    // the renumbering after a stop goes by.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const CaptureItem& a, const CaptureItem& b) { return a.uiId < b.uiId; });
}

// Task and encoder are each told the id, so item.uiId must be set before this call.
void KVideoMgr::sendUiId(CaptureItem& item)
{
    emit item.capTask->s_setUiID(static_cast<qint8>(item.uiId));
    emit item.encoder->s_setUiID(static_cast<qint8>(item.uiId));
}

void KVideoMgr::startDevice(const QString& devId, int uiId)
{
    for (CaptureItem& item : m_items) {
        if (item.devId != devId)
            continue;
        // An already running camera keeps its task and encoder; only its id and settings are
        // renewed, without restarting the capture.
        item.uiId = uiId;
        sendUiId(item);
        applyCaptureSettings(item);
        return;
    }
    CaptureItem item;
    item.devId = devId;
    item.uiId = uiId;
    item.camNumber = m_watch->getLUUID(devId);
    item.capTask = new KCapTask(devId, item.camNumber, m_useEncodedLocal, m_peers.capEnv);
    VideoEncoderEnv env;
    env.port = m_peers.sendPort;
    env.settings = m_peers.settings;
    // The focus is read when the encoder asks, not fixed at creation. The function holds this, so
    // the manager must outlive the encoder.
    env.isFocus = [this] { return isSelfInFocus(); };
    env.ownTermId = myTermId();
    item.encoder = new KVideoEncoderH264(item.capTask, devId, item.camNumber, m_useEncodedLocal, env);
    sendUiId(item);
    // The connections are made before s_startCap is emitted, so that the result of the start finds
    // its slot.
    connect(item.capTask, &KCapTask::s_startDevRslt, this, &KVideoMgr::ss_startDevRslt);
    connect(item.capTask, &KCapTask::s_capLocalFrame, this, &KVideoMgr::ss_capLocalFrame);
    connect(item.encoder, &KVideoEncoderH264::s_needDownVLevel, this, &KVideoMgr::ss_needDownVLevel);
    connect(item.encoder, &KVideoEncoderH264::s_speedStatic, this, &VideoMgr::s_speedStatic);
    connect(item.encoder, &KVideoEncoderH264::s_localEncodDat, this, &KVideoMgr::ss_localEncodDat);
    m_items.append(item);
    // Size, frame rate and outputs are sent ahead of s_startCap, so the capture does not have to
    // begin without them.
    applyCaptureSettings(m_items.last());
    emit m_items.last().capTask->s_startCap();
}

void KVideoMgr::applyCaptureSettings(CaptureItem& item)
{
    VideoQualityDef row;
    int fps = 12;
    qualityFor(item.devId, row, fps);
    emit item.capTask->s_setCapSize(static_cast<VDefinition_TYPE>(m_hdLevel), fps);
    emit item.encoder->s_setQuality(row, fps);
    emit item.capTask->s_setDeNoise(m_deNoise);
    emit item.capTask->s_setDeinterlace(m_deinterlace);
    // Network and local output are switched separately: with the upload off the encoder stops,
    // while local pictures can go on.
    emit item.capTask->s_setNetOut(m_uploadEnabled);
    if (m_uploadEnabled)
        emit item.encoder->s_startEncode();
    else
        emit item.encoder->s_stopEncode();
    emit item.capTask->s_setLocOut(m_localOutput);
}

void KVideoMgr::stopDevice(const QString& devId)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].devId != devId)
            continue;
        // The item leaves m_items at once, so lookups no longer find it and a new start of the
        // same camera creates a new task and encoder. The old pair lives on in m_stopping until
        // threadStopped() deletes it.
        CaptureItem item = m_items.takeAt(i);
        m_stopping.append(item);
        emit item.encoder->s_stopEncode();
        item.capTask->stopCapture();
        // Each thread answers once it has handled its stop: the answer queues behind it.
        KVideoEncoderH264* encoder = item.encoder;
        KCapTask* task = item.capTask;
        // The inner call comes back to the manager's thread, so m_stopping is changed on that
        // thread alone.
        QMetaObject::invokeMethod(
            encoder,
            [this, encoder] {
                QMetaObject::invokeMethod(
                    this, [this, encoder] { threadStopped(encoder); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            task,
            [this, task] {
                QMetaObject::invokeMethod(
                    this, [this, task] { threadStopped(task); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        break;
    }
    // Keeps the ids without gaps from 1: after B stops among A(1), B(2), C(3), C becomes 2. This
    // relies on m_items being in UI-id order.
    for (int j = 0; j < m_items.size(); ++j) {
        m_items[j].uiId = j + 1;
        sendUiId(m_items[j]);
    }
}

// A stopped camera goes once both its threads have handled their stop; the encoder
// reads the capture task's pictures, so it goes first.
void KVideoMgr::threadStopped(QObject* which)
{
    // The two answers may come in either order. The first only sets its flag, and the second finds
    // both set and deletes the pair.
    for (int i = 0; i < m_stopping.size(); ++i) {
        CaptureItem& item = m_stopping[i];
        if (item.encoder == which)
            item.encoderStopped = true;
        else if (item.capTask == which)
            item.capStopped = true;
        else
            continue;
        if (item.encoderStopped && item.capStopped) {
            // The entry is copied out because takeAt() ends the list element that item refers to;
            // nothing may use item afterwards.
            CaptureItem done = m_stopping.takeAt(i);
            delete done.encoder;
            delete done.capTask;
        }
        return;
    }
}

void KVideoMgr::ss_startDevRslt(bool bSuccess)
{
    auto* task = qobject_cast<KCapTask*>(sender());
    if (!task) {
        ztAssertLog(0, "KVideoMgr", 362);
        return;
    }
    // The result of a task that is already being stopped matches nothing here and is dropped.
    for (const CaptureItem& item : m_items) {
        if (item.capTask != task)
            continue;
        // A copy is needed: stopDevice() takes the entry out of m_items, and item no longer refers
        // to it. For the same reason the loop returns instead of going on.
        const QString devId = item.devId;
        if (!bSuccess)
            stopDevice(devId);
        emit s_openDevRslt(devId, bSuccess);
        // The meeting was told the camera opened: with none of its cameras running it is
        // told that it closed, so that nobody waits for its pictures.
        CMemberMgr* m = members();
        const short own = myTermId();
        // The failed camera has left m_items by now, so an empty list means that no other camera
        // runs. During local setting the status is left alone.
        if (!bSuccess && m_items.isEmpty() && !m_localSetting && m &&
            m->getVideoStatus(own) == Conference::VS_OPENED) {
            zlog::Video.warning("no camera could be opened, closing the own video");
            closeLocalVideo();
        }
        return;
    }
}

void KVideoMgr::ss_capLocalFrame(qint8 camID)
{
    emit s_memberVideoData(myTermId(), camID);
}

void KVideoMgr::ss_localEncodDat(QByteArray dat)
{
    m_decoders->recvData(myTermId(), dat);
}

void KVideoMgr::ss_getVideoDeviceList_async(Conference::AMD_VideoCallback_getVideoDeviceListPtr amdPtr)
{
    // Lists every attached camera, not only the selected ones, with the current one first.
    QStringList ids = m_watch->devList();
    // Only a present camera goes in front: without a camera the answer is empty, where an
    // entry of two empty strings (or a camera since unplugged) would name none.
    if (ids.removeAll(m_currentDev) > 0)
        ids.prepend(m_currentDev);
    Conference::VideoDeviceList list;
    for (const QString& id : ids) {
        Conference::VideoDeviceInfo info;
        info.devName = getDevName(id).toUtf8().toStdString();
        info.devID = id.toUtf8().toStdString();
        list.push_back(info);
    }
    amdPtr->ice_response(list);
}

void KVideoMgr::ss_setCamera(Conference::VideoDeviceInfo setDev, short)
{
    const QString id = QString::fromUtf8(setDev.devID.c_str(), static_cast<int>(setDev.devID.size()));
    // Without this check setCurrentDev() would answer an unknown id by switching to the first
    // selected camera; here the request is ignored instead.
    if (m_watch->devList().contains(id))
        setCurrentDev(id);
}

void KVideoMgr::ss_setCameraByID(short, short uiID, short)
{
    // Only running cameras have a UI id, so the request has no effect while none runs.
    const QString id = findDevByUiId(static_cast<qint8>(uiID));
    if (!id.isEmpty())
        setCurrentDev(id);
}
