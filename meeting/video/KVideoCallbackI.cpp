/*
 * Turns each call of the server's video interface into one Qt signal. The methods hold no state
 * and decide nothing: they forward the arguments, some in another order, and return, so the Ice
 * thread doesn't wait for queued receivers. Two of them do more than pass values on: the polling
 * list is converted to Qt strings, and the camera-list call hands on the object through which its
 * answer is sent. The constructor registers the argument types first, because a queued connection
 * has to copy them into an event.
 */
#include "meeting/video/KVideoCallbackI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/video/VideoTypes.h"

// The names must match the spelling in the signal declarations: the signals write WINDOW_MODE,
// VIDEOLAYOUTMODE and VSTATUS without their namespace but Conference::VideoDeviceInfo with it.
// Whoever adds a signal with a new type adds the type here too.
void registerVideoModuleMetaTypes()
{
    registerVideoMetaTypes();
    qRegisterMetaType<Conference::WINDOW_MODE>("WINDOW_MODE");
    qRegisterMetaType<Conference::VIDEOLAYOUTMODE>("VIDEOLAYOUTMODE");
    qRegisterMetaType<Conference::VSTATUS>("VSTATUS");
    qRegisterMetaType<Conference::AMD_VideoCallback_getVideoDeviceListPtr>(
        "Conference::AMD_VideoCallback_getVideoDeviceListPtr");
    qRegisterMetaType<Conference::VideoDeviceInfo>("Conference::VideoDeviceInfo");
    qRegisterMetaType<Conference::VideoDeviceList>("Conference::VideoDeviceList");
    qRegisterMetaType<QList<short>>("QList<short>");
    qRegisterMetaType<VideoMgr::CLOSEHD_REASON>("VideoMgr::CLOSEHD_REASON");
    qRegisterMetaType<Conference::Member>("Conference::Member");
    qRegisterMetaType<std::string>("std::string");
}

// Registering here puts the types in place before this servant can emit anything.
KVideoCallbackI::KVideoCallbackI()
{
    registerVideoModuleMetaTypes();
}

void KVideoCallbackI::notifyAllowVideoWall(bool b, Ice::Short opId, const Ice::Current&)
{
    emit s_allowVideoWall(b, opId);
}

void KVideoCallbackI::updateStatus(Ice::Short termId, Conference::VSTATUS vs, Ice::Short opId,
                                   const Ice::Current&)
{
    emit s_updateStatus(termId, vs, opId);
}

void KVideoCallbackI::notifyOpenVideo(Ice::Short opId, const Ice::Current&)
{
    emit s_notifyOpenVideo(opId);
}

void KVideoCallbackI::startVideoByManager(const Ice::Current&)
{
    emit s_startVideoByManager();
}

void KVideoCallbackI::notifyEnableVideo(Ice::Short termId, bool b, Ice::Short opId, const Ice::Current&)
{
    emit s_notifyEnableVideo(termId, b, opId);
}

void KVideoCallbackI::updateFocusWindow(Conference::WINDOW_MODE wm, Ice::Short termId, const Ice::Current&)
{
    emit s_updateFocusWindow(wm, termId);
}

void KVideoCallbackI::updateVLayout(Conference::VIDEOLAYOUTMODE vlo, Ice::Short opId, const Ice::Current&)
{
    emit s_updateVLayout(vlo, opId);
}

void KVideoCallbackI::enableUpload(bool bUpload, const Ice::Current&)
{
    emit s_enableUpload(bUpload);
}

void KVideoCallbackI::notifyRefuseOpenVideo(Ice::Short opId, const Ice::Current&)
{
    emit s_refuseOpenVideo(opId);
}

// Returning from here doesn't answer the server. With Ice's asynchronous dispatch the call stays
// open until ice_response or ice_exception is called on cb; the smart pointer copied into the
// queued signal keeps cb alive until then.
void KVideoCallbackI::getVideoDeviceList_async(const Conference::AMD_VideoCallback_getVideoDeviceListPtr& cb,
                                               const Ice::Current&)
{
    zlog::Video.detail("callbackI: getVideoDeviceList_async");
    emit s_getVideoDeviceList_async(cb);
}

void KVideoCallbackI::setCamera(const Conference::VideoDeviceInfo& setDev, Ice::Short opId,
                                const Ice::Current&)
{
    zlog::Video.detail("callbackI: setCamera");
    emit s_setCamera(setDev, opId);
}

void KVideoCallbackI::setCameraById(Ice::Short termID, Ice::Short camID, Ice::Short opId, const Ice::Current&)
{
    zlog::Video.detail("callbackI: setCameraById(termId:%d, uiID:%d, operId:%d)", termID, camID, opId);
    emit s_setCameraByID(termID, camID, opId);
}

// The operator comes first in the call but last in the signal; swapping the two would compile,
// since both sides convert between numbers and bool.
void KVideoCallbackI::notifyVideoPolling(Ice::Short opId, bool bStart, Ice::Int interval, const Ice::Current&)
{
    zlog::Video.detail("notify video polling");
    emit s_notifyVideoPolling(bStart, interval, opId);
}

void KVideoCallbackI::notifyPollingVideo(Ice::Short opId, const Ice::StringSeq& ids, const Ice::Current&)
{
    zlog::Video.detail("notify polling video");
    QStringList list;
    // The length is passed along, so an id is not cut at an embedded zero byte. An empty sequence
    // still emits the signal, with an empty list.
    for (const std::string& id : ids)
        list << QString::fromUtf8(id.c_str(), static_cast<int>(id.size()));
    emit s_notifyPollingVideo(list, opId);
}

void KVideoCallbackI::notifyCameraNumberNumber(Ice::Short ncount, Ice::Short termId, const Ice::Current&)
{
    zlog::Video.detail("notifyCameraNumberNumber: dev count %d, termid %d", ncount, termId);
    emit s_notifyCameraNumberNumber(ncount, termId);
}

void KVideoCallbackI::notifyMultiCameras(bool b, Ice::Short termId, const Ice::Current&)
{
    zlog::Video.detail("notifyMultiCameras: dev count %d, termid %d", b ? 1 : 0, termId);
    emit s_notifyMultiCamera(b, termId);
}
