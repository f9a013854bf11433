// The test control server's video servants, end to end through the real glacier2router
// with two logged-in terminals, a host and an attendee: roles decide who may open or
// switch another's camera, opening and watching reach the member concerned, and a camera
// list is asked of the member's own client.
#include "support/WaitUntil.h"
#include "tests/peers/RoutedTerminal.h"
#include "tests/peers/ScriptedPeersTest.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Conference.h>
#include <ice/Control/Video.h>
#include <tests/peers/slice/PeerScript.h>

namespace {

// Logs a host and an attendee in to one test server, each with a callback object that writes the
// server's calls down as text lines. A test calls the VideoCtrl proxy of one terminal and looks
// for the exact line in a terminal's record. Callbacks arrive on Ice's own threads, so notices are
// awaited with waitUntil. The terminal ids set in SetUp, 1 for the host and 2 for the attendee,
// are built into the expected lines.
class VideoCallbackI : public Conference::VideoCallback, public peers::CallRecord {
  public:
    void notifyAllowVideoWall(bool b, Ice::Short opId, const Ice::Current&) override
    {
        add("notifyAllowVideoWall " + flag(b) + " " + std::to_string(opId));
    }
    void updateStatus(Ice::Short termId, Conference::VSTATUS vs, Ice::Short opId,
                      const Ice::Current&) override
    {
        // The order is terminal, status number, operator: "updateStatus 2 3 1" says that terminal
        // 1 brought terminal 2 to status 3. The tests compare whole lines, so the format must
        // stay.
        add("updateStatus " + std::to_string(termId) + " " + std::to_string(int(vs)) + " " +
            std::to_string(opId));
    }
    void notifyOpenVideo(Ice::Short opId, const Ice::Current&) override
    {
        add("notifyOpenVideo " + std::to_string(opId));
    }
    void startVideoByManager(const Ice::Current&) override { add("startVideoByManager"); }
    void notifyEnableVideo(Ice::Short, bool, Ice::Short, const Ice::Current&) override {}
    void updateFocusWindow(Conference::WINDOW_MODE, Ice::Short, const Ice::Current&) override {}
    void updateVLayout(Conference::VIDEOLAYOUTMODE, Ice::Short, const Ice::Current&) override {}
    void enableUpload(bool bUpload, const Ice::Current&) override { add("enableUpload " + flag(bUpload)); }
    void generateIFrame(const Ice::Current&) override {}
    void notifyRefuseOpenVideo(Ice::Short, const Ice::Current&) override {}
    void getVideoDeviceList_async(const Conference::AMD_VideoCallback_getVideoDeviceListPtr& cb,
                                  const Ice::Current&) override
    {
        add("getVideoDeviceList");
        // The answer goes out through cb, not as a return value. The call is recorded first, so
        // whoever holds the answer can already find the line in the record.
        cb->ice_response({{"Desk Cam", "cam:0"}});
    }
    void setCamera(const Conference::VideoDeviceInfo& dev, Ice::Short opId, const Ice::Current&) override
    {
        add("setCamera " + dev.devID + " " + std::to_string(opId));
    }
    void setCameraById(Ice::Short termID, Ice::Short camID, Ice::Short opId, const Ice::Current&) override
    {
        add("setCameraById " + std::to_string(termID) + " " + std::to_string(camID) + " " +
            std::to_string(opId));
    }
    void notifyVideoPolling(Ice::Short opId, bool bStart, Ice::Int interval, const Ice::Current&) override
    {
        add("notifyVideoPolling " + std::to_string(opId) + " " + flag(bStart) + " " +
            std::to_string(interval));
    }
    void notifyPollingVideo(Ice::Short, const Ice::StringSeq&, const Ice::Current&) override {}
    void notifyCameraNumberNumber(Ice::Short ncount, Ice::Short termId, const Ice::Current&) override
    {
        add("notifyCameraNumberNumber " + std::to_string(ncount) + " " + std::to_string(termId));
    }
    void notifyMultiCameras(bool, Ice::Short, const Ice::Current&) override {}
};
typedef IceUtil::Handle<VideoCallbackI> VideoCallbackIPtr;

struct Terminal : peers::RoutedTerminal {
    VideoCallbackIPtr callback = new VideoCallbackI();
    Conference::VideoCtrlPrx video;

    // Hides the base login and adds the video callback and session proxy. uncheckedCast asks
    // nothing of the server, so a session of the wrong type would only show at the first call
    // through it.
    void login(const std::string& routerProxy, const std::string& nickname)
    {
        auto rsp = RoutedTerminal::login(routerProxy, nickname, "VideoCallback", callback);
        video = Conference::VideoCtrlPrx::uncheckedCast(rsp.sessions["VideoCtrl"]);
    }
};

class VideoServants : public peers::ScriptedPeersTest {
  protected:
    void SetUp() override
    {
        ScriptedPeersTest::SetUp();
        // Both logins are set up through the same two keys, so each configure must come right
        // before its own login. The host gets id 1 and actor 2, the attendee id 2 and actor 0.
        script_->configure({{"Login.TermID", "1"}, {"Login.Actor", "2"}});
        host_.login(peers_->value("ROUTER_PROXY"), "Hal");
        script_->configure({{"Login.TermID", "2"}, {"Login.Actor", "0"}});
        attendee_.login(peers_->value("ROUTER_PROXY"), "Ada");
        ASSERT_TRUE(host_.video && attendee_.video);
    }
    bool recorded(const std::string& line)
    {
        // Looks for one whole line, with the caller first: "VideoCtrl.startVideoEx 1 2" is
        // terminal 1 opening terminal 2.
        const auto requests = script_->requests();
        return std::find(requests.begin(), requests.end(), line) != requests.end();
    }

    Terminal host_;
    Terminal attendee_;
};

} // namespace

TEST_F(VideoServants, OnlyPresentersAndHostsOpenOrSwitchAnothersCamera)
{
    // Gives the attendee a camera in status 2, which the host's startVideoEx needs below. The
    // awaited line ends in 2 because the attendee reported it itself.
    attendee_.video->setDeviceStatus(true);
    ASSERT_TRUE(waitUntil([&] { return host_.callback->saw("updateStatus 2 2 2"); }));

    // Refused for the attendee, whatever the target.
    EXPECT_THROW(attendee_.video->startVideoEx(1), Common::ConferenceError);
    EXPECT_THROW(attendee_.video->setCameraById(1, 1), Common::ConferenceError);
    EXPECT_THROW(attendee_.video->setCamera(1, {"Cam", "cam:1"}), Common::ConferenceError);

    // The host opens the attendee's closed camera; the attendee hears of it first.
    host_.video->startVideoEx(2);
    EXPECT_TRUE(waitUntil([&] {
        return attendee_.callback->saw("startVideoByManager") &&
               attendee_.callback->saw("updateStatus 2 3 1") && host_.callback->saw("updateStatus 2 3 1");
    }));
    // The first call moved the camera from status 2 to 3, so even the host is refused now.
    EXPECT_THROW(host_.video->startVideoEx(2), Common::ConferenceError) << "no closed camera left to open";

    host_.video->setCameraById(2, 2);
    EXPECT_TRUE(waitUntil([&] { return attendee_.callback->saw("setCameraById 2 2 1"); }));
    EXPECT_TRUE(recorded("VideoCtrl.startVideoEx 1 2"));
}

TEST_F(VideoServants, WatchingDrivesTheUploadAndCameraListsComeFromTheMember)
{
    attendee_.video->setDeviceStatus(true);
    host_.video->startVideoEx(2);
    host_.video->batchSubscribeVideo({2}, true);
    EXPECT_TRUE(waitUntil([&] { return attendee_.callback->saw("enableUpload true"); }));
    host_.video->batchSubscribeVideo({2}, false);
    EXPECT_TRUE(waitUntil([&] { return attendee_.callback->saw("enableUpload false"); }));

    // Returns only after the attendee's client has answered, so its record can be checked below
    // without waiting. The id "cam:0" is the one that client's callback hands out.
    const Conference::VideoDeviceList list = host_.video->getVideoDeviceList(2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].devID, "cam:0");
    EXPECT_TRUE(attendee_.callback->saw("getVideoDeviceList"));

    attendee_.video->setCameraNumberNumber(2);
    EXPECT_TRUE(waitUntil([&] { return host_.callback->saw("notifyCameraNumberNumber 2 2"); }));
    EXPECT_TRUE(recorded("VideoCtrl.setCameraNumberNumber 2 2"));
    host_.video->setVideoPolling(true, 30);
    EXPECT_TRUE(waitUntil([&] { return attendee_.callback->saw("notifyVideoPolling 1 true 30"); }));
}

// The owner reports its camera while the host opens it, on two threads of the server: the
// owner's "closed", decided first, must not reach the members after the host's "opened",
// or everyone takes the open camera for closed (and its owner never starts it).
TEST_F(VideoServants, StatusNotificationsFollowTheOrderTheStateChanged)
{
    attendee_.video->setDeviceStatus(true);
    ASSERT_TRUE(waitUntil([&] { return host_.callback->saw("updateStatus 2 2 2"); }));
    // Walks the record from its end to the newest status line about terminal 2. rfind at position
    // 0 tests only the start of the string, and the space after the 2 keeps ids such as 20 out.
    auto lastStatus = [](VideoCallbackI& callback) {
        const std::vector<std::string> calls = callback.calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->rfind("updateStatus 2 ", 0) == 0)
                return *it;
        return std::string();
    };
    // Thread timing decides which request the server takes first, so one round proves little.
    for (int round = 1; round <= 40; ++round) {
        SCOPED_TRACE(round);
        Ice::AsyncResultPtr owner = attendee_.video->begin_setDeviceStatus(true);
        Ice::AsyncResultPtr host = host_.video->begin_startVideoEx(2);
        attendee_.video->end_setDeviceStatus(owner);
        host_.video->end_startVideoEx(host);
        // Decided after both: its notice comes after theirs.
        const std::string marker = "notifyCameraNumberNumber " + std::to_string(round) + " 2";
        // The round number makes the marker unique, so a line left from an earlier round cannot
        // end the wait early.
        attendee_.video->setCameraNumberNumber(static_cast<short>(round));
        ASSERT_TRUE(
            waitUntil([&] { return host_.callback->saw(marker) && attendee_.callback->saw(marker); }));
        EXPECT_EQ(lastStatus(*host_.callback), "updateStatus 2 3 1");
        EXPECT_EQ(lastStatus(*attendee_.callback), "updateStatus 2 3 1");
        // Closes the camera for the next round, whose startVideoEx would be refused on an open
        // one. The awaited line ends in 1 because the host closed it.
        host_.video->stopVideoEx(2);
        ASSERT_TRUE(waitUntil([&] { return lastStatus(*host_.callback) == "updateStatus 2 2 1"; }));
    }
}
