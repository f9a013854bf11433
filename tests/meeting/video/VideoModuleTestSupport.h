// Honest fakes around the video module: a camera list the test edits, a member table with
// the video fields, a control server's VideoCtrl that records each request as it arrives
// (with its arguments) and answers or refuses it, a transport that drops what it is given,
// and one program directory for the whole test program.
#pragma once

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/MemberLib.h"
#include "meeting/video/KVideoInputDeviceSynthetic.h"
#include "meeting/video/KVideoMgr.h"
#include "meeting/video/VideoSendPort.h"
#include "support/LogCapture.h"
#include "support/ModuleFakes.h"
#include "support/WaitUntil.h"

#include <Ice/Ice.h>

#include <QTemporaryDir>

#include <map>
#include <mutex>

namespace videomodtest {

inline QString programDir()
{
    return sharedProgramDir();
}

// Empties the listed settings so that one test's values don't reach the next. A test that sets
// another video setting has to add its id to this list.
inline void clearVideoSettings()
{
    // Called for its effect alone, ahead of the first use of the settings object.
    programDir();
    CAppDataSaveFile* s = getAppDataSaveFile();
    for (int id : {AppData::videoDevSet, AppData::multiCamera, AppData::videoDevSetEx, AppData::EnableHD,
                   AppData::videoFPS, AppData::VDeinterlace, AppData::VNoDenoise, AppData::locUseEncVideo,
                   AppData::lockVFPS, AppData::lockVPRESET, AppData::lockVCRF, AppData::lockMaxbps,
                   AppData::ignoreMaxbps})
        s->setString(id, QString());
}

// Cameras with names and largest capture heights; the test plugs and unplugs them.
class FakeCameras : public CameraEnumerator {
  public:
    struct Camera {
        QString id;
        QString name;
        int maxHeight = 480;
    };
    bool fail = false;
    QList<Camera> cameras;

    // Tells nobody: the change is seen at the next listCameras() or cameraCaps() call.
    void set(const QList<Camera>& list) { cameras = list; }
    bool listCameras(QList<QPair<QString, QString>>& out) override
    {
        // A failed listing leaves `out` untouched and differs from no cameras at all, which
        // returns true with nothing added.
        if (fail)
            return false;
        for (const Camera& c : cameras)
            out.append({c.id, c.name});
        return true;
    }
    // Offers a single 16:9 format at 30 fps. The division rounds down: a height of 720 gives
    // 1280x720, and 480 gives 853x480.
    bool cameraCaps(const QString& id, Capabilities& caps) override
    {
        for (const Camera& c : cameras) {
            if (c.id != id)
                continue;
            FrameInfo f;
            f.width = c.maxHeight * 16 / 9;
            f.height = c.maxHeight;
            f.fps = 30;
            caps.formats.append(f);
            caps.finish();
            return true;
        }
        // An id that is no longer in the list, as after unplugging, has no capabilities.
        return false;
    }
};

// The member table's video fields, as the member module keeps them.
class FakeMembers : public FakeMemberTable {
  public:
    std::map<short, int> videoStatus;
    std::map<short, bool> enabled;
    std::map<short, short> cameraCount;
    std::map<short, bool> multi;

    // Adding an id again replaces its member entry, status and enabled flag, but leaves its camera
    // count and multi-camera flag as they were.
    void add(short termId, const char* nickname, int status = Conference::VS_CLOSED)
    {
        MemberInfo m;
        m.member.termID = termId;
        m.member.nickname = nickname;
        table[termId] = m;
        videoStatus[termId] = status;
        enabled[termId] = true;
    }

    // The first argument is ignored: the status is filed under the second, the terminal it belongs
    // to.
    void setVideoStatus(short, short termId, Conference::VSTATUS status) override
    {
        videoStatus[termId] = status;
    }
    Conference::VSTATUS getVideoStatus(short termId) override
    {
        auto it = videoStatus.find(termId);
        // A terminal without an entry reads as status 1. Looking it up with find() keeps the
        // question from adding an entry to the map.
        return static_cast<Conference::VSTATUS>(it == videoStatus.end() ? 1 : it->second);
    }
    void setEnableVideo(short termId, bool on) override { enabled[termId] = on; }
    // count() comes first because operator[] alone would insert an unknown terminal; the getters
    // below do the same.
    bool getEnableVideo(short termId) override { return enabled.count(termId) && enabled[termId]; }
    void setCameraCount(short count, short termId) override { cameraCount[termId] = count; }
    short getCameraCount(short termId) override
    {
        return cameraCount.count(termId) ? cameraCount[termId] : 0;
    }
    void setMultiCamera(bool on, short termId) override { multi[termId] = on; }
    bool getMultiCamera(short termId) override { return multi.count(termId) && multi[termId]; }
};

// A control server's VideoCtrl on a loopback adapter: records each request as
// "operation args" and answers it, or refuses it with a scripted exception.
class RecordingVideoCtrl : public RecordingCtrl {
  public:
    Conference::VideoDeviceList deviceList;
    bool polling = true;
    Ice::StringSeq pollIds{"5", "7"};

  protected:
    // Ice data carries no type marks, so the order and types of these writes must match what the
    // caller's proxy reads: the ids, the number, then the flag. Operations not named here write no
    // results.
    void answer(const std::string& operation, Ice::OutputStream& out) override
    {
        if (operation == "getVideoDeviceList") {
            out.write(deviceList);
        } else if (operation == "getVideoPollingState") {
            out.write(pollIds);
            out.write(Ice::Int(30));
            out.write(polling);
        }
    }
    // Reads the arguments in the order and types the operation declares, since a wrong read would
    // misinterpret the bytes after it. Each argument's text starts with a space, ready to follow
    // the operation's name; an operation not listed gives an empty text.
    std::string describe(const std::string& op, Ice::InputStream& in) override
    {
        std::string text;
        if (op == "batchSubscribeVideo") {
            Ice::ShortSeq ids;
            bool on = false;
            in.read(ids);
            in.read(on);
            // Ids 5 and 7 switched on become " 5 7 true".
            for (short id : ids)
                text += " " + std::to_string(id);
            text += on ? " true" : " false";
        } else if (op == "setDeviceStatus" || op == "subscribeFocusWindow" || op == "allowVideoWall") {
            bool on = false;
            in.read(on);
            text = on ? " true" : " false";
        } else if (op == "setCameraNumberNumber" || op == "startVideoEx" || op == "stopVideoEx" ||
                   op == "reqOpenVideo" || op == "getVideoDeviceList" || op == "refuseOpenVideo") {
            Ice::Short n = 0;
            in.read(n);
            text = " " + std::to_string(n);
        } else if (op == "setMultiCameras") {
            bool on = false;
            Ice::Short id = 0;
            in.read(on);
            in.read(id);
            text = std::string(on ? " true " : " false ") + std::to_string(id);
        }
        return text;
    }
};

// Accepts each packet and reports no backlog, delay or latency, so the sender sees an idle link.
class NullSendPort : public VideoSendPort {
  public:
    bool sendVideo(unsigned char*, unsigned, bool, bool) override { return true; }
    void setMaxSendRate(unsigned) override {}
    unsigned sendingSize() override { return 0; }
    unsigned sendDelayMs() override { return 0; }
    unsigned confirmLatencyMs() override { return 0; }
};

// The module with its fakes around it; the VideoCtrl proxy is there while withProxy is.
struct VideoRig {
    // Leaves `module` empty, so that a test can change the fields first and then call build() and
    // login(). Terminals 5 and 7 are the ones the server's default polling list names.
    VideoRig()
    {
        clearVideoSettings();
        KVideoMgr::resetRunState();
        server = new RecordingVideoCtrl();
        // This object ends with the constructor; the communicator and proxy handles are copied
        // into members to outlast it.
        const LoopbackServant loopback("Video", server, "VideoCtrl");
        communicator = loopback.communicator;
        proxy = loopback.proxy;
        members.add(1, "Me");
        members.add(5, "Eve");
        members.add(7, "Gus");
    }
    ~VideoRig()
    {
        if (module)
            module->unInit();
        // Waits until the module counts nothing as still stopping, for 20 seconds at most, and
        // then goes on in either case.
        waitUntil([&] { return !module || module->stoppingCount() == 0; }, 20000);
        // Requests still under way end before the module their answers go to.
        communicator->destroy();
        module.reset();
    }
    // The call-backs capture the rig and read its fields at each call, so a test can change
    // `tick`, the CPU figures or `withProxy` after building. The rig must therefore stay where it
    // is while the module lives.
    void build()
    {
        VideoPeers peers;
        peers.members = [this] { return &members; };
        peers.videoProxy = [this] { return withProxy ? proxy : Ice::ObjectPrx(); };
        peers.tickMs = [this] { return tick; };
        peers.sysCpuUsage = [this] { return sysCpu; };
        peers.appCpuUsage = [this] { return appCpu; };
        peers.businessType = [this] { return business; };
        peers.processorCount = [] { return 2; };
        peers.watchEnv.enumerator = &cameras;
        peers.watchEnv.rereadDelayMs = 0;
        peers.watchEnv.useUdev = false;
        peers.decodersEnv.setReceiver = [](FLKVideoCallback*) {};
        peers.capEnv.createDevice = [this](const QString& id) -> KVideoInputDevice* {
            // An id listed in `failing` gets no device, which plays a camera that cannot be
            // opened.
            if (failing.contains(id))
                return nullptr;
            // The hash gives a number from 1 to 4 that stays the same for an id, however often its
            // device is made again.
            return new KVideoInputDeviceSynthetic(nullptr, 1 + static_cast<int>(qHash(id) % 4));
        };
        peers.sendPort = &port;
        module = std::make_unique<KVideoMgr>(peers);
    }
    // Needs build() first. The response starts zeroed, and `layout`, `focus` and `wall` are read
    // now, so later changes to them need another login.
    void login()
    {
        Conference::LoginResponse rsp{};
        rsp.videoLayout = layout;
        rsp.focusTermID = focus;
        rsp.videoWallAllowed = wall;
        module->reInit(rsp);
    }
    // Runs the queued refresh and the signals of the camera threads.
    void settle()
    {
        // The first pass runs what is queued already, the sleep lets other threads post their
        // signals, and the second pass delivers those. Work that may take longer than 20 ms needs
        // waitUntil() instead.
        QCoreApplication::processEvents();
        QThread::msleep(20);
        QCoreApplication::processEvents();
    }
    bool requestsSeen(size_t count)
    {
        // Counts all requests in the server's list, not just those made since this call.
        return waitUntil([&] { return server->requests().size() >= count; });
    }
    QStringList running()
    {
        QStringList ids;
        // Gives entries such as "cam@1", in the module's own order.
        for (const KVideoMgr::CaptureItem& item : module->captureItems())
            ids << item.devId + "@" + QString::number(item.uiId);
        return ids;
    }

    FakeCameras cameras;
    FakeMembers members;
    NullSendPort port;
    QStringList failing;
    bool withProxy = true;
    uint32_t tick = 100;
    int sysCpu = -1;
    int appCpu = -1;
    int business = 0;
    Conference::VIDEOLAYOUTMODE layout = Conference::VLO_1;
    short focus = 0;
    bool wall = false;
    Ice::CommunicatorPtr communicator;
    IceUtil::Handle<RecordingVideoCtrl> server;
    Ice::ObjectPrx proxy;
    // Declared last, so the fakes it points to are destroyed after it.
    std::unique_ptr<KVideoMgr> module;
};

} // namespace videomodtest
