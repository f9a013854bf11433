// Honest stand-ins for what the settings dialog reaches outside itself: an audio module
// and a video module that keep what they are told and record the calls, and a
// second-monitor manager with registered items.
#pragma once

#include "meeting/core/modules/DualDisplayMgr.h"
#include "meeting/core/modules/VideoMgr.h"
#include "support/FakeAudio.h"

#include <QMap>
#include <QStringList>

// Setters the tests look at keep their value and append a line to calls in the order they arrive;
// the tests compare those lines word for word. setMultiCamera goes to multiCalls instead, so an
// order check on calls does not see it. Most other members return a fixed neutral value.
class FakeVideo : public VideoMgr {
  public:
    QStringList devices;
    QMap<QString, int> maxLevel; // per camera; absent cameras support 0
    QString current;
    int hd = 0;
    int fps = 0;
    bool denoise = false;
    bool deinterlace = false;
    bool multi = false;
    QStringList sorted;
    QStringList calls;
    // One entry per setMultiCamera call, so the size tells how often it was called and an empty
    // list means the mode was left alone.
    QList<QStringList> multiCalls;

    int getModuleId() override { return 7; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    QStringList getDevList() override { return devices; }
    // The name is built from the id, "v0" giving "Camera v0", so a shown name can't be mistaken
    // for the id stored behind it.
    QString getDevName(const QString& id) override { return QStringLiteral("Camera ") + id; }
    QString findDevByCamId(qint8) override { return {}; }
    bool isDevCapturing(const QString&) override { return false; }
    void createAdvOption(const QString& id, void*) override { calls << "adv " + id; }
    QStringList withSettings; // the cameras that have a settings window
    // Looked up afresh at each call, so a test can give a camera its settings window while the
    // dialog is open.
    bool hasAdvOption(const QString& id) override { return withSettings.contains(id); }
    void startLocalSetting() override { calls << "startLocalSetting"; }
    void stopLocalSetting() override { calls << "stopLocalSetting"; }
    // The value is stored without a range check; -1 is kept and read back like any other.
    void setFPSType(int type) override
    {
        fps = type;
        calls << QStringLiteral("setFPSType %1").arg(type);
    }
    int getFPSType() override { return fps; }
    void setMultiCamera(bool on, const QStringList& ids) override
    {
        multi = on;
        sorted = ids;
        multiCalls << ids;
    }
    bool isMultiCamera() override { return multi; }
    QStringList getSortedDevList() override { return sorted; }
    // Accepts an id that is not in devices and emits nothing. A test that needs the result of
    // opening a camera emits s_openDevRslt itself.
    void setCurrentDev(const QString& id) override
    {
        current = id;
        calls << "setCurrentDev " + id;
    }
    QString getCurrentDev() override { return current; }
    bool openLocalVideo() override { return true; }
    void closeLocalVideo() override {}
    void getVideoDeviceList(short) override {}
    void setCamera(short, const Conference::VideoDeviceInfo&) override {}
    void setCameraByID(short, short) override {}
    void refuseOpenVideo(short) override {}
    // Starts from 0, so an empty list or a camera without an entry yields 0. With maxLevel {v1:
    // 1}, the list v0, v1, v2 gives 1 and v0 alone gives 0.
    int getDevsMaxHdLevel(const QStringList& ids) override
    {
        int best = 0;
        for (const QString& id : ids)
            best = std::max(best, maxLevel.value(id, 0));
        return best;
    }
    // Takes any level without asking getDevsMaxHdLevel, so when an unsupported level is missing
    // from hd, the refusal came from the code under test.
    void setHdMode(int level) override
    {
        hd = level;
        calls << QStringLiteral("setHdMode %1").arg(level);
    }
    int getHdMode() override { return hd; }
    void setDeNoise(bool on) override
    {
        denoise = on;
        calls << QStringLiteral("setDeNoise %1").arg(on);
    }
    bool isDeNoise() override { return denoise; }
    void setDeinterlace(bool on) override
    {
        deinterlace = on;
        calls << QStringLiteral("setDeinterlace %1").arg(on);
    }
    bool isDeinterlace() override { return deinterlace; }
    void allowVideoWall(bool) override {}
    bool isVideoWallAllowed() override { return false; }
    void startMemberVideo(short) override {}
    void stopMemberVideo(short) override {}
    bool isSubFocus() override { return false; }
    void subscribeFocusWindow(bool) override {}
    VSTATUS getFocusVideoStatus() override { return VSTATUS(); }
    void setFocusWindow(WINDOW_MODE, short) override {}
    void getFocusWindow(WINDOW_MODE&, short&) override {}
    void subscribeVideos(const std::set<short>&) override {}
    bool isSubscribed(short) override { return false; }
    void setVideoPolling(bool, int) override {}
    void updatePollingVideo(const QStringList&) override {}
    void getPollingVideo() override {}
    bool isPolling() override { return false; }
    bool showAdInsteadOfVideo() override { return false; }
    void enableLocalVideoFeature(bool) override {}
    void reqOpenVideo(short) override {}
    void setVideoLayout(VIDEOLAYOUTMODE) override {}
    VIDEOLAYOUTMODE getVideoLayout() override { return VIDEOLAYOUTMODE(); }
    int layoutVideoCount(VIDEOLAYOUTMODE) override { return 0; }
    QString getVideoQualityInfo() override { return {}; }
    bool getMemberFrame(short, qint8, VideoFrameData&) override { return false; }
    bool isUploadEnabled() override { return false; }
};

// Items live in a map that tests fill directly or through registerItem. A start is recorded but
// does not change current, so current stays what the test set.
class FakeDualDisplay : public DualDisplayMgr {
  public:
    QMap<int, QString> items;
    int current = 0;
    bool refuse = false;
    QList<int> started;

    void registerItem(int item, const QString& name) override { items[item] = name; }
    void unregisterItem(int item) override { items.remove(item); }
    // QMap returns its keys in ascending order, which fixes the order of the choices: items 2 and
    // 6 give item 6 at index 1.
    QList<int> getItems() override { return items.keys(); }
    QString getItemName(int item) override { return items.value(item); }
    int getCurrentItem() override { return current; }
    bool startDualDisplay(int item) override
    {
        // Recorded before the answer is given, so a refused start can still be seen in the list.
        started << item;
        return !refuse;
    }
};
