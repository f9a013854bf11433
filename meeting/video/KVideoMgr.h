// The video module (module 7): runs the own cameras (one capture task and one encoder
// each), keeps the meeting's video state with the control server, and decodes every
// camera stream it receives. Everything runs on the GUI thread; the servant, the
// response object, the capture tasks, encoders and decoders reach it through queued
// signals.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/video/KCapTask.h"
#include "meeting/video/KDeviceWatch.h"
#include "meeting/video/KVideoCallbackI.h"
#include "meeting/video/KVideoDecoders.h"
#include "meeting/video/KVideoEncoderH264.h"
#include "meeting/video/KVideoLocalCallback.h"
#include "meeting/video/VideoTypes.h"

#include <QList>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

class CAppDataSaveFile;
class VideoSendPort;

// What the module needs of the rest of the program; the registration fills it from the
// module table and the system services, tests with fakes.
struct VideoPeers {
    // Called on each use rather than once, so the member module may appear later. An unset
    // function counts as no module.
    std::function<CMemberMgr*()> members;
    // Called for every request, so that a proxy replaced after a reconnect is used at once. Null
    // while there is no connection.
    std::function<Ice::ObjectPrx()> videoProxy;
    // 32-bit millisecond ticks of a clock that starts with the machine.
    std::function<uint32_t()> tickMs;
    // Percent; -1 before the first sample.
    std::function<int()> sysCpuUsage;
    std::function<int()> appCpuUsage;
    // 1 for an education run.
    std::function<int()> businessType;
    // Processors the machine lists; 0 when unknown.
    std::function<int()> processorCount;
    CAppDataSaveFile* settings = nullptr; // null: the process's
    DeviceWatchEnv watchEnv;
    VideoDecodersEnv decodersEnv;
    CapTaskEnv capEnv;
    VideoSendPort* sendPort = nullptr; // null: the program's transport
};

class KVideoMgr : public VideoMgr {
    Q_OBJECT
  public:
    // One running camera.
    struct CaptureItem {
        qint8 camNumber = 0;
        int uiId = 0;
        QString devId;
        // The item refers to both objects by plain pointer and does not delete them itself. Copies
        // in a QList share them, so an object may be deleted through one copy only.
        KCapTask* capTask = nullptr;
        KVideoEncoderH264* encoder = nullptr;
        // The encoder and the capture task end independently of each other, so each has its own
        // flag.
        bool encoderStopped = false; // while stopping
        bool capStopped = false;
    };

    // The unit of both delays: a dropped member's count of 2 runs out on the third tick, the focus
    // window's count of 4 on the fourth.
    static constexpr int kSubscriptionTickMs = 1000;
    static constexpr int kRefreshDelayMs = 10;
    // The interval at which ss_checkCPUFull runs between a login and the next lineOff.
    static constexpr int kCpuCheckMs = 2000;
    // 15 minutes.
    static constexpr uint32_t kNetworkAdviceGapMs = 900000;
    static constexpr int kMaxNetworkAdvices = 3;
    static constexpr int kSmallMeetingMembers = 17;

    // Keeps its own copy of the peers for life, so what their functions and pointers refer to must
    // outlive the module.
    explicit KVideoMgr(VideoPeers peers);
    ~KVideoMgr() override;

    // The module factory: the program's module on the program's peers.
    static CModelBase* instance();
    static void setProgramPeers(VideoPeers peers);

    int getModuleId() override { return 7; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override;
    // The returned handle shares ownership, so the servant can outlive the caller's use of the
    // module.
    Ice::ObjectPtr getCallbackServant() override { return m_servant; }

    QStringList getDevList() override;
    QString getDevName(const QString& devId) override;
    QString findDevByCamId(qint8 camNumber) override;
    bool isDevCapturing(const QString& devId) override;
    void createAdvOption(const QString& devId, void* parentWindow) override;
    bool hasAdvOption(const QString& devId) override;
    void startLocalSetting() override;
    void stopLocalSetting() override;
    void setFPSType(int type) override;
    int getFPSType() override { return m_fpsType; }
    void setMultiCamera(bool on, const QStringList& devIds) override;
    bool isMultiCamera() override { return m_multiCamera; }
    QStringList getSortedDevList() override;
    void setCurrentDev(const QString& devId) override;
    QString getCurrentDev() override { return m_currentDev; }
    bool openLocalVideo() override;
    void closeLocalVideo() override;
    void getVideoDeviceList(short termId) override;
    void setCamera(short termId, const Conference::VideoDeviceInfo& info) override;
    void setCameraByID(short termId, short camId) override;
    void refuseOpenVideo(short termId) override;
    int getDevsMaxHdLevel(const QStringList& devIds) override;
    void setHdMode(int level) override;
    int getHdMode() override { return m_hdLevel; }
    void setDeNoise(bool on) override;
    bool isDeNoise() override { return m_deNoise; }
    void setDeinterlace(bool on) override;
    bool isDeinterlace() override { return m_deinterlace; }
    void allowVideoWall(bool allow) override;
    // The state last set by the login, by the own allowVideoWall or by another member's change.
    bool isVideoWallAllowed() override { return m_wallAllowed; }
    void startMemberVideo(short termId) override;
    void stopMemberVideo(short termId) override;
    // Tells what the windows want, not what the server knows: it turns false when the
    // unsubscription is scheduled, ticks before that is sent.
    bool isSubFocus() override { return m_focusSubscribed; }
    void subscribeFocusWindow(bool subscribe) override;
    VSTATUS getFocusVideoStatus() override;
    void setFocusWindow(WINDOW_MODE wm, short termId) override;
    void getFocusWindow(WINDOW_MODE& wm, short& termId) override;
    void subscribeVideos(const std::set<short>& termIds) override;
    // False for the own terminal and for the member who was in focus at the last subscribeVideos
    // call, even while they are shown: both are taken out of the set.
    bool isSubscribed(short termId) override { return m_wanted.count(termId) > 0; }
    void setVideoPolling(bool start, int interval) override;
    void updatePollingVideo(const QStringList& ids) override;
    void getPollingVideo() override;
    // The server's state: a setVideoPolling call alone does not change it.
    bool isPolling() override { return m_polling; }
    bool showAdInsteadOfVideo() override { return false; }
    void enableLocalVideoFeature(bool) override {}
    void reqOpenVideo(short termId) override;
    void setVideoLayout(VIDEOLAYOUTMODE vlo) override;
    // After a login without a chosen layout this is VLO_1; isVideoLayoutChosen tells the default
    // from a choice.
    VIDEOLAYOUTMODE getVideoLayout() override { return m_layout; }
    bool isVideoLayoutChosen() override { return m_layoutChosen; }
    // The number of pictures the layout shows, 0 for a value outside 1 to 9.
    int layoutVideoCount(VIDEOLAYOUTMODE vlo) override;
    QString getVideoQualityInfo() override;
    bool getMemberFrame(short termId, qint8 camId, VideoFrameData& frame) override;
    // False after each login until the server's s_enableUpload arrives.
    bool isUploadEnabled() override { return m_uploadEnabled; }
    virtual QString findDevByUiId(qint8 uiId);

    // Read by the encoder threads for every frame they send.
    bool isSelfInFocus() const { return m_selfInFocus.load(std::memory_order_relaxed); }

    // The quality row and frame rate a camera gets now (with the test overrides).
    void qualityFor(const QString& devId, VideoQualityDef& row, int& fps);
    // The cameras the module would run, in UI-id order.
    QStringList selectDevices();

    // For diagnosis and tests.
    const QList<CaptureItem>& captureItems() const { return m_items; }
    // Cameras taken out of captureItems whose threads have not both ended yet.
    int stoppingCount() const { return m_stopping.size(); }
    int cameraCount() const { return m_cameraCount; }
    bool isLocalOutput() const { return m_localOutput; }
    // Terminal to ticks left; at 0 the next tick sends the unsubscription.
    const std::map<short, int>& pendingExits() const { return m_pendingExits; }
    int focusCountdown() const { return m_focusCountdown; }
    KVideoDecoders* decoders() { return m_decoders; }
    KDeviceWatch* deviceWatch() { return m_watch; }
    short focusTerm() const { return m_focusTerm; }
    static void resetRunState();

  signals:
    // An inner step of getPollingVideo: the response object emits it on an Ice thread, and the
    // module's own slot turns it into the signals meant for the windows.
    void s_getVideoPollingState(bool b, int interval, QStringList res);

  private slots:
    void ss_needDownVLevel(VIDEO_LV_TYPE lv);
    void ss_deviceChange();
    void ss_capLocalFrame(qint8 camID);
    void ss_localEncodDat(QByteArray dat);
    void ss_entered(short termID, bool reEnter);
    void ss_left(short, Conference::Member member, std::string reason);
    void ss_updateStatus(short termId, VSTATUS vs, short opId);
    // Connected to the servant like the others, but this notification has no effect here.
    void ss_startVideoByManager() {}
    void ss_updateFocusWindow(WINDOW_MODE wm, short termId);
    void ss_enableUpload(bool bUpload);
    void ss_refuseOpenVideo(short opId);
    void ss_getVideoDeviceList_async(Conference::AMD_VideoCallback_getVideoDeviceListPtr amdPtr);
    void ss_setCamera(Conference::VideoDeviceInfo setDev, short opId);
    void ss_setCameraByID(short termID, short uiID, short opID);
    void ss_updateVLayout(VIDEOLAYOUTMODE vlo, short opId);
    void ss_startDevRslt(bool bSuccess);
    void ss_allowVideoWall(bool b, short opId);
    void ss_notifyOpenVideo(short opId);
    void ss_notifyEnableVideo(short termId, bool b, short opId);
    void ss_subFalseTimer();
    void ss_notifyVideoPolling(bool bStart, int interval, short opId);
    void ss_notifyPollingVideo(QStringList ids, short opId);
    void ss_notifyCameraNumberNumber(short ncount, short termId);
    void ss_notifyMultiCamera(bool b, short termId);
    void ss_getVideoPollingState(bool b, int interval, QStringList res);
    void ss_delayRefreshVideo();
    void ss_checkCPUFull();

  private:
    CMemberMgr* members();
    short myTermId();
    bool ownVideoEnabled();
    Conference::VideoCtrlPrx ctrlProxy();
    // Sends a request on the proxy taken afresh; without one writes noProxyLine (when
    // given) and sends nothing. False when nothing was sent.
    template <class Send> bool request(const char* noProxyLine, Send send)
    {
        // The local handle keeps the proxy alive until send has returned. send runs at once and on
        // the caller's thread, so it may capture the caller's variables by reference.
        Conference::VideoCtrlPrx proxy = ctrlProxy();
        if (!proxy) {
            if (noProxyLine)
                logNoProxy(noProxyLine);
            return false;
        }
        send(proxy);
        return true;
    }
    // Lies outside the template so that this header does not need the log's header.
    static void logNoProxy(const char* line);
    CAppDataSaveFile* settings();
    QString memberText(short termId);
    // Also updates m_selfInFocus; writing m_focusTerm directly would leave that flag stale.
    void setFocusTerm(short termId);
    // Rebuilds the list of terminals whose packets are decoded, from the member table as it is
    // now.
    void announceSenders();

    void delayRefresh();
    void storeCurrentDev(const QString& devId);
    void startDevice(const QString& devId, int uiId);
    void stopDevice(const QString& devId);
    void applyCaptureSettings(CaptureItem& item);
    void sendUiId(CaptureItem& item);
    void threadStopped(QObject* which);
    void initVideoStatus();
    int selectLevel(const QString& devId);
    bool smallMeeting();

    VideoPeers m_peers;
    // The number of cameras selected, not of those present or running.
    int m_cameraCount = 0;
    QString m_currentDev;
    bool m_uploadEnabled = false;
    int m_hdLevel = 0;
    int m_fpsType = 0;
    bool m_deNoise = true;
    bool m_deinterlace = false;
    bool m_multiCamera = false;
    bool m_useEncodedLocal = false;
    // While set, the server's close of the own video does not refresh the cameras.
    bool m_localSetting = false;
    bool m_polling = false;
    WINDOW_MODE m_focusMode = Conference::WM_SPEC;
    short m_focusTerm = 0;
    // Written on the GUI thread and read by the encoder threads, hence atomic.
    std::atomic<bool> m_selfInFocus{false};
    VIDEOLAYOUTMODE m_layout = Conference::VLO_5;
    // Separates a layout somebody picked from the VLO_1 that a login without a layout sets.
    bool m_layoutChosen = false;
    bool m_wallAllowed = false;
    // Reference counted, because Ice holds references of its own while requests are under way.
    KVideoLocalCallbackPtr m_callback;
    KVideoCallbackIPtr m_servant;
    // This and m_watch are created in the constructor and deleted in the destructor, so in between
    // neither is null.
    KVideoDecoders* m_decoders = nullptr;
    KDeviceWatch* m_watch = nullptr;
    QList<CaptureItem> m_items;
    // Cameras move here from m_items while their threads end; the destructor deletes what is left.
    QList<CaptureItem> m_stopping;
    bool m_localOutput = false;
    // The subscribed members, without the own terminal and the focus member. No id is here and in
    // m_pendingExits at once: subscribing takes it out there, dropping takes it out here.
    std::set<short> m_wanted;
    std::map<short, int> m_pendingExits;
    bool m_focusSubscribed = false;
    // Ticks until the focus window's unsubscription is sent; 0 when none is due.
    int m_focusCountdown = 0;
    // Connected and started by reInit, unlike the other two timers, which the constructor
    // connects.
    QTimer m_subTimer;
    QTimer m_refreshTimer;
    int m_lastCpuSample = 0;
    QTimer m_cpuTimer;
    // Set again at every login, together with the reset of m_lastCpuSample.
    bool m_cpuCheckArmed = false;
};
