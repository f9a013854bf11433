// The video module's interface (module 7 "VIDEO"): the own cameras, the meeting's video
// state (focus window, wall layout and permission, polling, subscriptions) and the
// pictures of every member's cameras, as the windows reach them through the registry.
// GUI thread only; outcomes arrive through the signals below.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/VideoFrameData.h"
#include "meeting/core/modules/VideoStreamStatic.h"

#include <ice/Control/Video.h>

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <set>

using VSTATUS = Conference::VSTATUS;
using WINDOW_MODE = Conference::WINDOW_MODE;
using VIDEOLAYOUTMODE = Conference::VIDEOLAYOUTMODE;

class VideoMgr : public CModelBase {
    Q_OBJECT
  public:
    // Why the user is advised to close HD video.
    enum CLOSEHD_REASON {
        CLOSEHD_NETWORK = 1,    // the encoder cannot hold the HD stream
        CLOSEHD_CPU_SELF = 2,   // processor overloaded, mostly by this program
        CLOSEHD_CPU_SYSTEM = 3, // processor overloaded by others
    };
    Q_ENUM(CLOSEHD_REASON)

    virtual QStringList getDevList() = 0;
    virtual QString getDevName(const QString& devId) = 0;
    virtual QString findDevByCamId(qint8 camNumber) = 0;
    virtual bool isDevCapturing(const QString& devId) = 0;
    virtual void createAdvOption(const QString& devId, void* parentWindow) = 0;
    // Whether createAdvOption has a settings window to open for the camera: it runs and
    // offers settings of its own.
    virtual bool hasAdvOption(const QString& devId) { return false; }
    virtual void startLocalSetting() = 0;
    virtual void stopLocalSetting() = 0;
    virtual void setFPSType(int type) = 0;
    virtual int getFPSType() = 0;
    virtual void setMultiCamera(bool on, const QStringList& devIds) = 0;
    virtual bool isMultiCamera() = 0;
    virtual QStringList getSortedDevList() = 0;
    virtual void setCurrentDev(const QString& devId) = 0;
    virtual QString getCurrentDev() = 0;
    // True when the request went to the server.
    virtual bool openLocalVideo() = 0;
    virtual void closeLocalVideo() = 0;
    // The answer arrives as s_getVideoDeviceList, a failure as s_getVideoDeviceListFailed.
    virtual void getVideoDeviceList(short termId) = 0;
    virtual void setCamera(short termId, const Conference::VideoDeviceInfo& info) = 0;
    virtual void setCameraByID(short termId, short camId) = 0;
    virtual void refuseOpenVideo(short termId) = 0;
    // 0 normal, 1 720 lines, 2 1080 lines.
    virtual int getDevsMaxHdLevel(const QStringList& devIds) = 0;
    virtual void setHdMode(int level) = 0;
    virtual int getHdMode() = 0;
    virtual void setDeNoise(bool on) = 0;
    virtual bool isDeNoise() = 0;
    virtual void setDeinterlace(bool on) = 0;
    virtual bool isDeinterlace() = 0;
    virtual void allowVideoWall(bool allow) = 0;
    virtual bool isVideoWallAllowed() = 0;
    virtual void startMemberVideo(short termId) = 0;
    virtual void stopMemberVideo(short termId) = 0;
    virtual bool isSubFocus() = 0;
    virtual void subscribeFocusWindow(bool subscribe) = 0;
    virtual VSTATUS getFocusVideoStatus() = 0;
    virtual void setFocusWindow(WINDOW_MODE wm, short termId) = 0;
    virtual void getFocusWindow(WINDOW_MODE& wm, short& termId) = 0;
    // The members whose video the windows show now (the own id for the own preview).
    virtual void subscribeVideos(const std::set<short>& termIds) = 0;
    virtual bool isSubscribed(short termId) = 0;
    virtual void setVideoPolling(bool start, int interval) = 0;
    virtual void updatePollingVideo(const QStringList& ids) = 0;
    // The answer arrives as s_enableVideoPolling and s_updateVideoPolling.
    virtual void getPollingVideo() = 0;
    virtual bool isPolling() = 0;
    virtual bool showAdInsteadOfVideo() = 0;
    virtual void enableLocalVideoFeature(bool on) = 0;
    virtual void reqOpenVideo(short termId) = 0;
    virtual void setVideoLayout(VIDEOLAYOUTMODE vlo) = 0;
    virtual VIDEOLAYOUTMODE getVideoLayout() = 0;
    virtual int layoutVideoCount(VIDEOLAYOUTMODE vlo) = 0;
    // Whether the wall's layout was chosen in this meeting: named by the login's answer or
    // set since. A wall opened before that may take a layout with room for the cameras on.
    virtual bool isVideoLayoutChosen() { return true; }
    virtual QString getVideoQualityInfo() = 0;
    // The newest picture of a member's camera (camId: the UI id the member runs it under);
    // false when none is new since the last call.
    virtual bool getMemberFrame(short termId, qint8 camId, VideoFrameData& frame) = 0;
    virtual bool isUploadEnabled() = 0;

  signals:
    void s_statFlow(short id, int flow);
    void s_allowVideoWall(bool b, short opId);
    void s_notifyOpenVideo(short opId);
    void s_notifyEnableVideo(short termId, bool b, short opId);
    void s_localDeviceNormal(bool b);
    void s_memberVideoData(short id, qint8 camId);
    void s_focusWindowChanged(short id);
    void s_updateVideoLayout(VIDEOLAYOUTMODE vlo);
    void s_openDevRslt(QString devID, bool bSuccess);
    void s_getVideoDeviceList(Conference::VideoDeviceList vdevs, short termId);
    void s_cammeraNumberChanged(short ncount, short termId);
    void s_setMultiCameras(bool b, short termId);
    void s_refuseOpenVideo(short opId);
    void s_needToCloseHD(VideoMgr::CLOSEHD_REASON reason);
    void s_enableVideoPolling(bool b, int interval, short opId);
    void s_updateVideoPolling(QStringList watchIds, short opId);
    void s_speedStatic(VideoStreamStatic info);
    // A member's camera list could not be read; a window waiting for it stops waiting.
    void s_getVideoDeviceListFailed(short termId);
};

Q_DECLARE_METATYPE(Conference::WINDOW_MODE)
Q_DECLARE_METATYPE(Conference::VIDEOLAYOUTMODE)
Q_DECLARE_METATYPE(Conference::VideoDeviceInfo)
Q_DECLARE_METATYPE(Conference::VideoDeviceList)
Q_DECLARE_METATYPE(Conference::AMD_VideoCallback_getVideoDeviceListPtr)
