// The video module against its fakes: which cameras run and under which UI ids, the
// camera count the server hears, the quality each camera gets, the advice to close HD,
// the delayed unsubscriptions, re-logins and line-off, and the requests' outcomes.
#include "VideoModuleTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace videomodtest;

namespace {

// Each test sets up the rig, calls build() to create the module on it, and mostly then login() to
// enter the meeting. What a test changes in the rig before build() or login() is what the module
// finds there. Terminal 1 is the own member in all tests, and 5 is a remote one.
class VideoModule : public ::testing::Test {
  protected:
    void SetUp() override { log = std::make_unique<LogCapture>(programDir()); }
    void TearDown() override
    {
        // The explicit order matters. Members are destroyed in reverse order of declaration, so
        // without these resets the log would go before the rig, and lines written while the module
        // shuts down would have no capture.
        rig.reset();
        log.reset();
    }
    VideoRig& r() { return *rig; }
    // Gives tests the object through which the server's notices arrive, so that they can emit
    // those notices themselves. The raw pointer comes out of the returned handle, so fetch it for
    // each use and do not keep it.
    KVideoCallbackI* servant()
    {
        return dynamic_cast<KVideoCallbackI*>(r().module->getCallbackServant().get());
    }
    // Plays the server's notice that terminal 1 opened its video. This notice starts the selected
    // cameras, even when openLocalVideo() was not called before it. The request alone only asks
    // the server.
    void openOwnVideo()
    {
        emit servant()->s_updateStatus(1, Conference::VS_OPENED, 1);
        r().settle();
    }
    // Runs one step of the unsubscription timer at once, so tests count ticks and need not wait
    // for real time. The slot is found by its name at run time: after a rename this still
    // compiles, but the call does nothing except warn.
    void tick() { QMetaObject::invokeMethod(r().module.get(), "ss_subFalseTimer", Qt::DirectConnection); }

    // Created together with the fixture, so a test body can fill in cameras, members and failures
    // before build(). The log follows in SetUp().
    std::unique_ptr<VideoRig> rig = std::make_unique<VideoRig>();
    std::unique_ptr<LogCapture> log;
};

} // namespace

TEST_F(VideoModule, SelectionPrefersStoredCamerasThenTheFirstRealOne)
{
    struct Case {
        const char* what;
        QList<FakeCameras::Camera> cameras;
        bool multi;
        QString extra;
        QString preferred;
        QStringList selected;
    };
    // In the first row "VCAM Virtual" and "Studio SoftCam" are passed over and "c" wins. In the
    // stored-list row "A;;B;C" loses A, which is not plugged in, and the empty part. B and C
    // remain in the stored order, although the cameras are listed as C, B.
    const Case cases[] = {
        {"first name without a virtual word",
         {{"a", "VCAM Virtual"}, {"b", "Studio SoftCam"}, {"c", "USB Camera"}},
         false,
         "",
         "",
         {"c"}},
        {"only virtual names: the last one",
         {{"a", "Virtual Camera"}, {"b", "DESKTOP Capture"}},
         false,
         "",
         "",
         {"b"}},
        {"stored lists, absent and empty parts dropped",
         {{"C", "Cam C"}, {"B", "Cam B"}},
         true,
         "A;;B;C",
         "B",
         {"B", "C"}},
        {"stored camera gone", {{"x", "Cam X"}}, false, "", "gone", {"x"}},
        {"no camera at all", {}, false, "", "", {}},
    };
    r().build();
    // The module starts without cameras, so each row's list reaches it only through the refresh in
    // the loop.
    r().cameras.set({});
    r().login();
    for (const Case& c : cases) {
        r().cameras.set(c.cameras);
        // Changing the fake's cameras is not enough: the module works from the watcher's list,
        // which is read again here.
        r().module->deviceWatch()->slot_getDevs();
        // All three settings are written for each row, empty values included, so that no row
        // inherits the choice of the one before it.
        getAppDataSaveFile()->setInt(AppData::multiCamera, c.multi ? 1 : 0);
        getAppDataSaveFile()->setString(AppData::videoDevSetEx, c.extra);
        getAppDataSaveFile()->setString(AppData::videoDevSet, c.preferred);
        EXPECT_EQ(r().module->selectDevices(), c.selected) << c.what;
    }
}

TEST_F(VideoModule, OpeningRunsTheSelectedCamerasAndAFailedOneIsRenumbered)
{
    // Both cameras are stored and multi-camera is on, so A is meant for UI id 1 and B for 2. A
    // then fails to open, which must bring B down to id 1 and leave id 2 empty.
    r().cameras.set({{"A", "Cam A"}, {"B", "Cam B"}});
    getAppDataSaveFile()->setInt(AppData::multiCamera, 1);
    getAppDataSaveFile()->setString(AppData::videoDevSetEx, "A;B");
    r().failing << "A";
    r().build();
    r().login();
    QSignalSpy results(r().module.get(), &VideoMgr::s_openDevRslt);
    EXPECT_TRUE(r().module->openLocalVideo());
    // The request travels on its own, so the test waits until the server has it before playing the
    // server's notice.
    EXPECT_TRUE(waitUntil([&] { return r().server->saw("startVideo"); }));
    openOwnVideo();
    // Each camera reports its own outcome, so two results mean that both attempts are over and the
    // renumbering can be checked.
    ASSERT_TRUE(waitUntil([&] { return results.count() >= 2; }, 20000));
    EXPECT_EQ(r().running(), QStringList{"B@1"}) << "the failed camera leaves, the other moves up";
    EXPECT_EQ(r().module->findDevByUiId(1), "B");
    EXPECT_EQ(r().module->findDevByUiId(2), "");
    // The order in which A and B report is not fixed, so the failure of A is looked for among all
    // the results.
    bool failedA = false;
    for (const QList<QVariant>& args : results)
        failedA = failedA || (args[0].toString() == "A" && !args[1].toBool());
    EXPECT_TRUE(failedA);

    // Closing stops every camera unless the settings preview runs.
    r().module->startLocalSetting();
    // The preview started just above is a second user of the cameras. Closing changes the member's
    // status to closed but leaves the cameras running until the preview ends too.
    r().module->closeLocalVideo();
    r().settle();
    EXPECT_EQ(r().members.getVideoStatus(1), Conference::VS_CLOSED);
    EXPECT_FALSE(r().running().isEmpty()) << "the preview keeps the cameras";
    r().module->stopLocalSetting();
    r().settle();
    EXPECT_TRUE(r().running().isEmpty());
    // Stopping has two stages: a camera leaves the running list first, and its capture task
    // finishes later. Waiting for zero keeps the test from ending while a task is still stopping.
    EXPECT_TRUE(waitUntil([&] { return r().module->stoppingCount() == 0; }, 20000));
}

// A new current camera takes UI id 1 and the list follows; a camera that fails later
// leaves the others numbered in that order, the current camera still first.
TEST_F(VideoModule, ACameraFailingAfterAReorderKeepsTheCurrentCameraFirst)
{
    r().cameras.set({{"A", "Cam A"}, {"B", "Cam B"}, {"C", "Cam C"}});
    getAppDataSaveFile()->setInt(AppData::multiCamera, 1);
    getAppDataSaveFile()->setString(AppData::videoDevSetEx, "A;B;C");
    r().build();
    r().login();
    QSignalSpy results(r().module.get(), &VideoMgr::s_openDevRslt);
    openOwnVideo();
    ASSERT_TRUE(waitUntil([&] { return r().running() == QStringList({"A@1", "B@2", "C@3"}); }));
    // All three opening results must be in before the failure is played below, or a late success
    // could mix with it.
    ASSERT_TRUE(waitUntil([&] { return results.count() >= 3; }, 20000));

    // C moves to the front and the others keep their order behind it: A@1, B@2, C@3 becomes C@1,
    // A@2, B@3.
    r().module->setCurrentDev("C");
    ASSERT_TRUE(waitUntil([&] { return r().module->findDevByUiId(1) == "C"; }));
    EXPECT_EQ(r().running(), QStringList({"C@1", "A@2", "B@3"}));

    KCapTask* taskA = nullptr;
    for (const KVideoMgr::CaptureItem& item : r().module->captureItems())
        if (item.devId == "A")
            taskA = item.capTask;
    ASSERT_NE(taskA, nullptr);
    // The failure is played by emitting the task's own result signal, long after A opened well. A
    // leaves and B moves from 3 to 2. Numbering from the stored order "A;B;C" instead would
    // wrongly put B before C.
    emit taskA->s_startDevRslt(false);
    EXPECT_EQ(r().running(), QStringList({"C@1", "B@2"}));
    EXPECT_EQ(r().module->findDevByUiId(1), "C");
}

// The server tells every member that the camera opened: without a camera nothing is
// asked of it, and a camera that fails to open with no other running tells the meeting
// that the camera closed, so that nobody waits for its pictures.
TEST_F(VideoModule, OnlyACameraThatOpensStaysAnnounced)
{
    r().cameras.set({});
    r().failing << "A";
    r().build();
    r().login();
    EXPECT_FALSE(r().module->openLocalVideo());
    EXPECT_EQ(log->count("OpenLocVideo failed, no camera!"), 1);
    // Pending work is run before the check, so that a request sent late would be seen as well.
    r().settle();
    EXPECT_FALSE(r().server->saw("startVideo"));

    r().cameras.set({{"A", "Cam A"}});
    // The module learns of the new camera only when the watcher lists again. The next attempt then
    // gets as far as the server, though the camera itself is set to fail.
    r().module->deviceWatch()->slot_getDevs();
    QSignalSpy results(r().module.get(), &VideoMgr::s_openDevRslt);
    EXPECT_TRUE(r().module->openLocalVideo());
    EXPECT_TRUE(waitUntil([&] { return r().server->saw("startVideo"); }));
    openOwnVideo();
    ASSERT_TRUE(waitUntil([&] { return results.count() >= 1; }, 20000));
    EXPECT_FALSE(results.first()[1].toBool());
    // The server already told the meeting that the video is open, so the failure has to be
    // followed by a request to take that back. The local status goes back to closed too.
    EXPECT_TRUE(waitUntil([&] { return r().server->saw("stopVideo"); }));
    EXPECT_EQ(r().members.getVideoStatus(1), Conference::VS_CLOSED);
    EXPECT_TRUE(r().running().isEmpty());
}

TEST_F(VideoModule, DisabledVideoOpensNothing)
{
    // A camera is present, so only the member's disabled video can be the reason for the refusal.
    r().members.enabled[1] = false;
    r().cameras.set({{"A", "Cam A"}});
    r().build();
    r().login();
    // Counted as a difference, so that lines logged before the call do not matter.
    const int before = log->count("open video task");
    EXPECT_FALSE(r().module->openLocalVideo());
    EXPECT_EQ(log->count("open video task"), before);
}

TEST_F(VideoModule, UnpluggingChangesTheCountTheServerHears)
{
    r().cameras.set({{"A", "Cam A"}, {"B", "Cam B"}});
    r().build();
    r().login();
    // Waits for all the requests that login sends, so that none of them arrives after the clear()
    // below and spoils the exact comparison. With two cameras plugged in the server still hears
    // the number 1.
    ASSERT_TRUE(r().requestsSeen(3));
    EXPECT_TRUE(r().server->saw("setDeviceStatus true"));
    EXPECT_TRUE(r().server->saw("setCameraNumberNumber 1"));
    EXPECT_EQ(r().module->getCurrentDev(), "A");
    QSignalSpy counts(r().module.get(), &VideoMgr::s_cammeraNumberChanged);

    // Nothing is cleared between here and the comparison at the end, so that list covers both
    // changes. Going from A and B to B alone keeps the announced number at 1 and sends nothing,
    // while the current camera falls over to B and the local signal fires.
    r().server->clear();
    r().cameras.set({{"B", "Cam B"}});
    r().module->deviceWatch()->slot_getDevs();
    EXPECT_EQ(r().module->cameraCount(), 1);
    EXPECT_EQ(r().module->getCurrentDev(), "B");
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts[0][0].toInt(), 1);
    EXPECT_EQ(counts[0][1].toInt(), 1);

    r().cameras.set({});
    r().module->deviceWatch()->slot_getDevs();
    ASSERT_TRUE(r().requestsSeen(2));
    EXPECT_EQ(r().server->requests(),
              (std::vector<std::string>{"setDeviceStatus false", "setCameraNumberNumber 0"}))
        << "only the change to no camera reaches the server";
    EXPECT_EQ(r().members.getVideoStatus(1), Conference::VS_NODEVICE);
    EXPECT_EQ(r().members.getCameraCount(1), 0);
}

TEST_F(VideoModule, QualityFollowsLayoutFocusAndSettings)
{
    struct Case {
        const char* what;
        int layout;
        bool wall;
        short focus;
        const char* camera;
        int hd;
        int fpsType;
        int business;
        int members;
        int lockCrf;
        int width, height, crfMin, crfMax, fps;
    };
    // The columns from width on are the expected results. Some rows come in pairs that differ in
    // one input: 16 and 17 members move crfMin from 24 to 25, and frame-rate type 1 gives 20
    // frames with HD on but stays at 12 with HD off. In the focus rows the current camera A gets
    // 448x252 and the second camera B only 144x80.
    const Case cases[] = {
        {"one tile", 1, true, 0, "A", 0, 0, 0, 3, 0, 640, 360, 24, 32, 12},
        {"own focus, current camera", 1, false, 1, "A", 0, 0, 0, 3, 0, 448, 252, 24, 32, 12},
        {"own focus, second camera", 1, false, 1, "B", 0, 0, 0, 3, 0, 144, 80, 24, 30, 12},
        {"education, 16 tiles", 8, true, 0, "A", 0, 0, 1, 3, 0, 448, 252, 24, 32, 12},
        {"HD asked, 480-line camera", 1, true, 0, "B", 2, 0, 0, 3, 0, 640, 360, 24, 32, 12},
        {"HD 720 with a 720-line camera", 1, true, 0, "A", 1, 1, 0, 3, 0, 1024, 576, 24, 31, 20},
        {"HD off ignores the frame-rate type", 1, true, 0, "A", 0, 1, 0, 3, 0, 640, 360, 24, 32, 12},
        {"16 members", 1, true, 0, "A", 0, 0, 0, 16, 0, 640, 360, 24, 32, 12},
        {"17 members", 1, true, 0, "A", 0, 0, 0, 17, 0, 640, 360, 25, 32, 12},
        {"locked crf", 1, true, 0, "A", 0, 0, 0, 3, 30, 640, 360, 30, 30, 12},
    };
    // The third value is the height the camera can deliver. B stops at 480 lines, so asking for HD
    // leaves it at the plain 640x360.
    r().cameras.set({{"A", "Cam A", 720}, {"B", "Cam B", 480}});
    r().build();
    for (const Case& c : cases) {
        r().layout = static_cast<Conference::VIDEOLAYOUTMODE>(c.layout);
        r().wall = c.wall;
        r().focus = c.focus;
        r().business = c.business;
        // Brings the member table to the row's exact size. The id is built from the current size,
        // so each added member gets a new one: going from 3 to 16 members adds 103 to 115.
        while (static_cast<int>(r().members.table.size()) < c.members)
            r().members.add(static_cast<short>(100 + r().members.table.size()), "x");
        while (static_cast<int>(r().members.table.size()) > c.members)
            r().members.table.erase(std::prev(r().members.table.end()));
        r().module->setHdMode(c.hd);
        r().module->setFPSType(c.fpsType);
        // Zero means no lock, and the row keeps its own range. A value of 30 replaces both ends,
        // giving 30 to 30.
        getAppDataSaveFile()->setInt(AppData::lockVCRF, c.lockCrf);
        // Login comes after the rig's values are set because the module takes over the meeting's
        // state, such as the layout, when it logs in.
        r().login();
        VideoQualityDef row;
        int fps = 0;
        r().module->qualityFor(c.camera, row, fps);
        EXPECT_EQ(row.width, c.width) << c.what;
        EXPECT_EQ(row.height, c.height) << c.what;
        EXPECT_EQ(row.crfMin, c.crfMin) << c.what;
        EXPECT_EQ(row.crfMax, c.crfMax) << c.what;
        EXPECT_EQ(fps, c.fps) << c.what;
    }
}

TEST_F(VideoModule, NetworkAdviceIsRationedAndPossibleRightAfterStart)
{
    r().build();
    r().module->setHdMode(1);
    QSignalSpy advice(r().module.get(), &VideoMgr::s_needToCloseHD);
    auto down = [&](int level) {
        QMetaObject::invokeMethod(r().module.get(), "ss_needDownVLevel", Qt::DirectConnection,
                                  Q_ARG(VIDEO_LV_TYPE, static_cast<VIDEO_LV_TYPE>(level)));
    };
    // This clock value is smaller than the gap between two advices. A last-advice time that simply
    // began at 0 would make the module hold back the first advice.
    r().tick = 100; // the machine started a moment ago
    down(3);
    EXPECT_EQ(advice.count(), 0) << "below level 4 nothing is advised";
    down(4);
    EXPECT_EQ(advice.count(), 1);
    // Exactly one gap after the first advice is still too early, since the gap has to be exceeded.
    // The loop below therefore adds one millisecond more each time.
    r().tick += KVideoMgr::kNetworkAdviceGapMs;
    down(6);
    EXPECT_EQ(advice.count(), 1) << "not again within 15 minutes";
    // The first two rounds bring the count from 1 to 3. The third is just as late but is refused,
    // because the limit on advices in a run is reached.
    for (int i = 0; i < 3; ++i) {
        r().tick += KVideoMgr::kNetworkAdviceGapMs + 1;
        down(5);
    }
    EXPECT_EQ(advice.count(), 3) << "three in a run at most";
    EXPECT_EQ(advice[0][0].value<VideoMgr::CLOSEHD_REASON>(), VideoMgr::CLOSEHD_NETWORK);
}

TEST_F(VideoModule, ProcessorAdviceNeedsTwoFullSamplesAndIsArmedAgainBySettings)
{
    r().build();
    r().login();
    r().module->setHdMode(1);
    QSignalSpy advice(r().module.get(), &VideoMgr::s_needToCloseHD);
    // Feeds one pair of processor loads, whole system and own share, and runs the check at once in
    // place of its timer.
    auto sample = [&](int sys, int app) {
        r().sysCpu = sys;
        r().appCpu = app;
        QMetaObject::invokeMethod(r().module.get(), "ss_checkCPUFull", Qt::DirectConnection);
    };
    // One full sample may be a passing peak, so nothing is advised until the second. With 70 of 95
    // used by the program itself the reason is its own load. Further down, 10 of 99 blames the
    // system.
    sample(95, 70);
    EXPECT_EQ(advice.count(), 0);
    sample(95, 70);
    ASSERT_EQ(advice.count(), 1);
    EXPECT_EQ(advice[0][0].value<VideoMgr::CLOSEHD_REASON>(), VideoMgr::CLOSEHD_CPU_SELF);
    sample(99, 10);
    EXPECT_EQ(advice.count(), 1) << "disarmed";
    // Setting the frame-rate type arms the advice again. One more sample is enough afterwards, so
    // full samples taken while disarmed still count.
    r().module->setFPSType(0);
    sample(99, 10);
    ASSERT_EQ(advice.count(), 2);
    EXPECT_EQ(advice[1][0].value<VideoMgr::CLOSEHD_REASON>(), VideoMgr::CLOSEHD_CPU_SYSTEM);
    sample(-1, -1);
    sample(99, 99);
    EXPECT_EQ(advice.count(), 2) << "no sample yet counts as quiet";
}

TEST_F(VideoModule, UnsubscribingWaitsForTheThirdTickAndTheFocusForTheFourth)
{
    r().focus = 9;
    r().members.add(9, "Ivy");
    r().build();
    r().login();
    ASSERT_TRUE(r().requestsSeen(3));
    r().server->clear();
    r().module->subscribeVideos({5});
    // Each call hands over the complete wanted set, and only the difference is sent: 5 is asked
    // for once although both calls contain it.
    r().module->subscribeVideos({5, 7});
    ASSERT_TRUE(r().requestsSeen(2));
    EXPECT_EQ(r().server->requests(),
              (std::vector<std::string>{"batchSubscribeVideo 5 true", "batchSubscribeVideo 7 true"}));

    r().server->clear();
    // Leaving 7 out only puts it on the waiting list. Two ticks bring its countdown to 0, and the
    // request to leave would go out on the tick after that.
    r().module->subscribeVideos({5});
    tick();
    tick();
    EXPECT_EQ(r().module->pendingExits().at(7), 0);
    r().module->subscribeVideos({5, 7}); // back in time: subscribed again, no exit
    EXPECT_TRUE(r().module->pendingExits().empty());
    tick();
    tick();
    tick();
    // Coming back within the delay still sends a subscription for 7, but no exit before it. The
    // three ticks above show that the old countdown is gone.
    ASSERT_TRUE(r().requestsSeen(1));
    r().module->subscribeVideos({5});
    tick();
    tick();
    EXPECT_EQ(r().server->requests(), (std::vector<std::string>{"batchSubscribeVideo 7 true"}));
    tick();
    ASSERT_TRUE(r().requestsSeen(2));
    EXPECT_EQ(r().server->requests().back(), "batchSubscribeVideo 7 false");

    // The focus member goes through the focus window, and leaves on the fourth tick.
    r().server->clear();
    // Three kinds of member in one set: 5 is subscribed already and sends nothing, 9 holds the
    // focus and goes through the focus window, and 1 is the own member, which needs no request and
    // only turns the local output on.
    r().module->subscribeVideos({5, 9, 1});
    EXPECT_TRUE(r().module->isLocalOutput());
    ASSERT_TRUE(r().requestsSeen(1));
    EXPECT_EQ(r().server->requests(), std::vector<std::string>{"subscribeFocusWindow true"});
    r().module->subscribeVideos({5});
    EXPECT_FALSE(r().module->isLocalOutput());
    for (int i = 0; i < 3; ++i)
        tick();
    // The focus has a countdown of its own. It stands at 1 after three ticks, when an ordinary
    // member would be gone already.
    EXPECT_EQ(r().module->focusCountdown(), 1);
    tick();
    ASSERT_TRUE(r().requestsSeen(2));
    EXPECT_EQ(r().server->requests().back(), "subscribeFocusWindow false");
}

TEST_F(VideoModule, ReloginResetsTheMeetingStateButNotTheWatcherAndLineOffKeepsCameras)
{
    r().cameras.set({{"A", "Cam A"}});
    r().layout = Conference::VLO_NONE;
    r().build();
    r().login();
    EXPECT_EQ(r().module->getVideoLayout(), Conference::VLO_1) << "no layout becomes one tile";
    openOwnVideo();
    EXPECT_EQ(r().running(), QStringList{"A@1"});

    // Decoders of a known member; line-off ends them but not the own camera.
    QByteArray packet(16, '\0');
    packet[2] = 1; // camera number 1
    r().module->decoders()->recvData(5, packet);
    EXPECT_EQ(r().module->decoders()->decoderCount(), 1);
    // Reason 0 is a lost line and the meeting may go on, so the own camera stays. Reasons 1 to 3
    // end it and stop the cameras, as the next test shows.
    r().module->lineOff(0);
    EXPECT_EQ(r().module->decoders()->decoderCount(), 0);
    EXPECT_EQ(r().running(), QStringList{"A@1"});

    // Z is plugged in without a call to the watcher's slot. The second login must not list the
    // cameras by itself, so the device list stays at A.
    r().cameras.set({{"A", "Cam A"}, {"Z", "Cam Z"}});
    r().server->clear();
    r().layout = Conference::VLO_25;
    r().module->subscribeVideos({5});
    // A second login on the same module: the layout is taken from the meeting again and the
    // subscription of 5 is forgotten.
    r().login();
    EXPECT_EQ(r().module->getVideoLayout(), Conference::VLO_25);
    EXPECT_FALSE(r().module->isSubscribed(5));
    EXPECT_EQ(r().module->getDevList(), QStringList{"A"}) << "the watcher lists once per run";
    ASSERT_TRUE(waitUntil([&] {
        return r().server->saw("setDeviceStatus true") && r().server->saw("setCameraNumberNumber 1");
    }));
    // One connection to the member module's leaving, however many logins.
    r().module->decoders()->recvData(5, packet);
    // DeleteDecoder logs its line even when there is no decoder to delete. If each login connected
    // the signal again, the count would rise by 2 here.
    const int before = log->count("DeleteDecoder: 5(Eve)");
    Conference::Member gone{};
    gone.termID = 5;
    emit r().members.s_left(0, gone, "bye");
    EXPECT_EQ(log->count("DeleteDecoder: 5(Eve)"), before + 1);
    EXPECT_EQ(r().module->decoders()->decoderCount(), 0);
}

TEST_F(VideoModule, TheMeetingsEndStopsTheCameras)
{
    r().cameras.set({{"A", "Cam A"}});
    r().build();
    // Leaving, the meeting's end, a removal.
    for (int reason : {1, 2, 3}) {
        SCOPED_TRACE(reason);
        // The same module logs in again for each reason, so the cameras must also start afresh
        // after an earlier end.
        r().login();
        openOwnVideo();
        ASSERT_EQ(r().running(), QStringList{"A@1"});
        r().module->lineOff(reason);
        // The running list is empty as soon as lineOff() returns. The capture tasks finish later,
        // hence the wait on the next line.
        EXPECT_TRUE(r().running().isEmpty());
        EXPECT_TRUE(waitUntil([&] { return r().module->stoppingCount() == 0; }, 20000));
    }
}

TEST_F(VideoModule, RequestsWithoutAProxyLogTheirLineAndChangeOnlyLocalState)
{
    r().build();
    r().withProxy = false;
    // The role and the closed status are chosen so that the calls for member 5 pass their other
    // checks and really get to the missing proxy. An ordinary role would send no member request at
    // all.
    r().members.myActor = 2;
    r().members.videoStatus[5] = Conference::VS_CLOSED;
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {[&] { r().module->getVideoDeviceList(5); }, "getVideoDeviceList failed, no proxy!"},
        {[&] { r().module->setCamera(5, {}); }, "setCamera failed, no proxy!"},
        {[&] { r().module->setCameraByID(5, 1); }, "setCamera failed, no proxy!"},
        {[&] { r().module->refuseOpenVideo(5); }, "refuseOpenVideo failed, no proxy!"},
        {[&] { EXPECT_FALSE(r().module->openLocalVideo()); }, "OpenLocVideo failed, no proxy!"},
        {[&] { r().module->closeLocalVideo(); }, "CloseLocVideo failed, no proxy!"},
        {[&] { r().module->startMemberVideo(5); }, "startMemberVideo failed, no proxy!"},
        {[&] { r().module->stopMemberVideo(5); }, "stopMemberVideo failed, no proxy!"},
        {[&] { r().module->setFocusWindow(Conference::WM_SPEC, 5); }, "setFocusWindow failed, no proxy!"},
        {[&] { r().module->allowVideoWall(true); }, "allowVideoWall failed, no proxy!"},
        {[&] { r().module->setVideoPolling(true, 30); }, "setVideoPolling failed, no proxy!"},
        {[&] { r().module->updatePollingVideo({"5"}); }, "updatePollingVideo failed, no proxy!"},
        {[&] { r().module->getPollingVideo(); }, "getPollingVideo failed, no proxy!"},
        {[&] { r().module->reqOpenVideo(5); }, "reqOpenVideo failed, no proxy!"},
        {[&] { r().module->setVideoLayout(Conference::VLO_9); }, "setVideoLayout failed, no proxy!"},
    };
    for (const Case& c : cases) {
        // Some calls share one log line, such as setCamera and setCameraByID, so the growth by one
        // is checked and not the total.
        const int before = log->count(c.line);
        c.call();
        EXPECT_EQ(log->count(c.line), before + 1) << c.line;
    }
    EXPECT_EQ(r().module->getVideoLayout(), Conference::VLO_9) << "the layout is set all the same";
    EXPECT_FALSE(r().module->isVideoWallAllowed()) << "the wall changes only with a proxy";
    EXPECT_TRUE(r().server->requests().empty());
}

TEST_F(VideoModule, RolesDecideWhichMemberRequestsGoOut)
{
    r().build();
    struct Case {
        unsigned char actor;
        int status5;
        bool start, stop, req;
    };
    // Role 0 may send nothing. Role 2 sends no request to open because the video of 5 is open
    // already. Role 8 may act too, as its stop shows, but a member without a device is neither
    // started nor asked.
    const Case cases[] = {
        {0, Conference::VS_CLOSED, false, false, false},
        {1, Conference::VS_CLOSED, true, true, true},
        {2, Conference::VS_OPENED, true, true, false},
        {8, Conference::VS_NODEVICE, false, true, false},
    };
    for (const Case& c : cases) {
        r().server->clear();
        r().members.myActor = c.actor;
        r().members.videoStatus[5] = c.status5;
        r().module->startMemberVideo(5);
        r().module->stopMemberVideo(5);
        r().module->reqOpenVideo(5);
        const size_t expected = (c.start ? 1 : 0) + (c.stop ? 1 : 0) + (c.req ? 1 : 0);
        ASSERT_TRUE(waitUntil([&] { return r().server->requests().size() >= expected; }));
        // The wait above ends as soon as the expected number is there, and at once when none is
        // expected. This pause gives a request that should not exist the time to arrive and be
        // noticed.
        QThread::msleep(50);
        EXPECT_EQ(r().server->saw("startVideoEx 5"), c.start) << int(c.actor);
        EXPECT_EQ(r().server->saw("stopVideoEx 5"), c.stop) << int(c.actor);
        EXPECT_EQ(r().server->saw("reqOpenVideo 5"), c.req) << int(c.actor);
    }
}

TEST_F(VideoModule, AnswersAndFailuresOfRequestsReachTheirListeners)
{
    r().build();
    r().server->deviceList = {{"Far Cam", "far:1"}};
    QSignalSpy lists(r().module.get(), &VideoMgr::s_getVideoDeviceList);
    QSignalSpy failed(r().module.get(), &VideoMgr::s_getVideoDeviceListFailed);
    QSignalSpy polling(r().module.get(), &VideoMgr::s_enableVideoPolling);
    QSignalSpy polled(r().module.get(), &VideoMgr::s_updateVideoPolling);
    r().module->getVideoDeviceList(5);
    // The answer to this one request reaches listeners as two signals, the polling state and the
    // list of members. The wait is for the list, and the state has been announced by then.
    r().module->getPollingVideo();
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 1 && polled.count() == 1; }));
    EXPECT_EQ(lists[0][1].toInt(), 5);
    EXPECT_EQ(lists[0][0].value<Conference::VideoDeviceList>().at(0).devID, "far:1");
    ASSERT_EQ(polling.count(), 1);
    EXPECT_EQ(polling[0][1].toInt(), 30);
    EXPECT_EQ(polling[0][2].toInt(), -1);
    EXPECT_EQ(polled[0][0].toStringList(), (QStringList{"5", "7"}));

    // Two refused requests with different outcomes: a refused device list is reported by a signal
    // naming the member, while for the refused camera change the test looks for a log line.
    r().server->refuse("getVideoDeviceList", Common::ConferenceError(3, "gone"));
    r().server->refuse("setCameraById", Common::ConferenceError(4, "no"));
    r().module->getVideoDeviceList(7);
    r().module->setCameraByID(7, 2);
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed[0][0].toInt(), 7) << "the failure names whose list it was";
    EXPECT_EQ(lists.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return log->count("mod:VIDEO, cmd:SETCAMERA") >= 1; }));
    EXPECT_GE(log->count("mod:VIDEO, cmd:GETVIDEODEVICELIST"), 1);

    EXPECT_STREQ(KVideoLocalCallback::methodName(0), "SETDEVICESTATUS");
    EXPECT_STREQ(KVideoLocalCallback::methodName(9), "SUBSCRIBEVIDEO");
    // Codes past the end of the names and negative ones give a fixed text, so a code of any value
    // can be logged.
    for (int code : {19, -1, 1000})
        EXPECT_STREQ(KVideoLocalCallback::methodName(code), "UNKOWN") << code;
}

TEST_F(VideoModule, NotificationsUpdateTheMemberTableAndTheWindows)
{
    r().build();
    r().login();
    QSignalSpy layout(r().module.get(), &VideoMgr::s_updateVideoLayout);
    QSignalSpy focus(r().module.get(), &VideoMgr::s_focusWindowChanged);
    QSignalSpy cameras(r().module.get(), &VideoMgr::s_cammeraNumberChanged);
    // The second value is the terminal that made the change. A change by terminal 1 comes back to
    // its own sender and raises no signal, while the same notice from 5 does.
    emit servant()->s_updateVLayout(Conference::VLO_4, 1); // the own echo
    emit servant()->s_updateVLayout(Conference::VLO_9, 5);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(r().module->getVideoLayout(), Conference::VLO_9);
    emit servant()->s_updateFocusWindow(Conference::WM_PRESENTER, 0);
    EXPECT_EQ(focus.count(), 0) << "a new mode alone is not a new member";
    emit servant()->s_updateFocusWindow(Conference::WM_SPEC, 1);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_TRUE(r().module->isSelfInFocus());
    // The repeated notice carries the same number for the same member, so listeners hear of it
    // once.
    emit servant()->s_notifyCameraNumberNumber(2, 5);
    emit servant()->s_notifyCameraNumberNumber(2, 5);
    EXPECT_EQ(cameras.count(), 1);
    EXPECT_EQ(r().members.getCameraCount(5), 2);

    QByteArray packet(16, '\0');
    r().module->decoders()->recvData(5, packet);
    emit servant()->s_updateStatus(5, Conference::VS_OPENED, 5);
    EXPECT_EQ(r().module->decoders()->decoderCount(), 1);
    // A video that is open but not shown delivers nothing to draw, so its decoder goes, while the
    // member table keeps the exact status. The plain opened status just before left the decoder
    // alone.
    emit servant()->s_updateStatus(5, Conference::VS_OPEN_UNSHOWN, 5);
    EXPECT_EQ(r().module->decoders()->decoderCount(), 0);
    EXPECT_EQ(r().members.getVideoStatus(5), Conference::VS_OPEN_UNSHOWN);
    EXPECT_EQ(r().module->layoutVideoCount(Conference::VLO_25), 25);
    // A value that is no known layout counts as zero tiles, the same as having no layout.
    EXPECT_EQ(r().module->layoutVideoCount(static_cast<Conference::VIDEOLAYOUTMODE>(10)), 0);
    EXPECT_EQ(r().module->layoutVideoCount(Conference::VLO_NONE), 0);
}
