// The servant of the server's video call-backs. It runs on Ice server threads: it only
// logs some calls and re-emits each as a signal, which reaches the video module queued
// on the GUI thread. The camera-list request is answered later by the module.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/VideoMgr.h"

#include <QObject>
#include <QStringList>

// QObject has to stay the first base, as moc requires. The object's life is counted by Ice
// handles, so it takes no QObject parent: a parent would delete it while handles still point to
// it.
class KVideoCallbackI : public QObject, public Conference::VideoCallback {
    Q_OBJECT
  public:
    KVideoCallbackI();

    void notifyAllowVideoWall(bool b, Ice::Short opId, const Ice::Current&) override;
    void updateStatus(Ice::Short termId, Conference::VSTATUS vs, Ice::Short opId,
                      const Ice::Current&) override;
    void notifyOpenVideo(Ice::Short opId, const Ice::Current&) override;
    void startVideoByManager(const Ice::Current&) override;
    void notifyEnableVideo(Ice::Short termId, bool b, Ice::Short opId, const Ice::Current&) override;
    void updateFocusWindow(Conference::WINDOW_MODE wm, Ice::Short termId, const Ice::Current&) override;
    void updateVLayout(Conference::VIDEOLAYOUTMODE vlo, Ice::Short opId, const Ice::Current&) override;
    void enableUpload(bool bUpload, const Ice::Current&) override;
    // The server's request for a key frame is accepted and has no effect here.
    void generateIFrame(const Ice::Current&) override {}
    void notifyRefuseOpenVideo(Ice::Short opId, const Ice::Current&) override;
    // cb is the pending answer; it travels on in s_getVideoDeviceList_async and whoever receives
    // that signal completes it.
    void getVideoDeviceList_async(const Conference::AMD_VideoCallback_getVideoDeviceListPtr& cb,
                                  const Ice::Current&) override;
    void setCamera(const Conference::VideoDeviceInfo& setDev, Ice::Short opId, const Ice::Current&) override;
    void setCameraById(Ice::Short termID, Ice::Short camID, Ice::Short opId, const Ice::Current&) override;
    void notifyVideoPolling(Ice::Short opId, bool bStart, Ice::Int interval, const Ice::Current&) override;
    void notifyPollingVideo(Ice::Short opId, const Ice::StringSeq& ids, const Ice::Current&) override;
    void notifyCameraNumberNumber(Ice::Short ncount, Ice::Short termId, const Ice::Current&) override;
    void notifyMultiCameras(bool b, Ice::Short termId, const Ice::Current&) override;

  signals:
    // The signals are emitted on an Ice thread. A receiver living in another thread gets them
    // queued through the default connection; a direct connection would run its slot on the Ice
    // thread instead. The arguments go by value, so nothing in them refers to the call's own
    // parameters, which are gone by the time a queued slot runs.
    void s_allowVideoWall(bool b, short opId);
    // The unqualified type name is the one registered for queued delivery; changing the spelling
    // here means changing the registration as well.
    void s_updateStatus(short termId, VSTATUS vs, short opId);
    void s_notifyOpenVideo(short opId);
    void s_startVideoByManager();
    void s_notifyEnableVideo(short termId, bool b, short opId);
    void s_updateFocusWindow(WINDOW_MODE wm, short termId);
    void s_updateVLayout(VIDEOLAYOUTMODE vlo, short opId);
    void s_enableUpload(bool bUpload);
    void s_refuseOpenVideo(short opId);
    void s_getVideoDeviceList_async(Conference::AMD_VideoCallback_getVideoDeviceListPtr amdPtr);
    void s_setCamera(Conference::VideoDeviceInfo setDev, short opId);
    void s_setCameraByID(short termID, short camID, short opId);
    // The operator id is last here, unlike in notifyVideoPolling, where it is first.
    void s_notifyVideoPolling(bool bStart, int interval, short opId);
    void s_notifyPollingVideo(QStringList ids, short opId);
    void s_notifyCameraNumberNumber(short ncount, short termId);
    void s_notifyMultiCamera(bool b, short termId);
};
// Hold the servant through this handle: the last one to go deletes it.
typedef IceUtil::Handle<KVideoCallbackI> KVideoCallbackIPtr;

// Registers the types the servant's and the module's queued signals carry (idempotent).
void registerVideoModuleMetaTypes();
