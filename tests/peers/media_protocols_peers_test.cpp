// The video, screen-share, whiteboard and media protocols end to end through the real
// glacier2router: three members (Alice a host, Bob and Carol without a role) log in to
// the test control server, make requests and receive its call-backs.
#include "RecordingMember.h"
#include "tests/support/LocalPeersSuite.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using peers::RecordingMember;

constexpr int kMediaMeeting = 8080;

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class MediaProtocolsPeers : public peers::LocalPeersSuite<> {
  protected:
    void SetUp() override
    {
        alice_ = member(11, "Alice");
        bob_ = member(12, "Bob");
        carol_ = member(13, "Carol");
        script_ = resetScript(*alice_);
        script_->configure({{"Login.Actor.11", "2"}});
        bob_->cameras = {{"Cam", "/dev/video0"}, {"Other", "/dev/video1"}};
        alice_->login(kMediaMeeting);
        bob_->login(kMediaMeeting);
        carol_->login(kMediaMeeting);
        ASSERT_EQ(alice_->termID(), 1);
        ASSERT_EQ(bob_->termID(), 2);
        ASSERT_EQ(carol_->termID(), 3);
    }
    void TearDown() override
    {
        carol_.reset();
        bob_.reset();
        alice_.reset();
    }

    std::vector<RecordingMember*> everyone() { return {alice_.get(), bob_.get(), carol_.get()}; }
    // Waits until every member received the line.
    bool allReceived(const std::string& line)
    {
        for (RecordingMember* m : everyone())
            if (!m->log().waitForLine(line))
                return false;
        return true;
    }
    static Conference::WhiteBoardDescribe board(short owner, short index, const std::string& name)
    {
        Conference::WhiteBoardDescribe d{};
        d.tid = {owner, index};
        d.type = Conference::WBT_WHITEBOARD;
        d.format = Conference::WBDT_TYPE0;
        d.name = name;
        d.width = 1280;
        d.height = 720;
        d.scale = Conference::WBS_STEP1;
        d.rotate = Conference::WBR_0;
        d.pageCount = 1;
        d.curPage = d.animId = d.animFrames = 0;
        d.showThum = d.allAllow = false;
        return d;
    }
    static Conference::ElementData element(short term, short serial)
    {
        Conference::ElementData e{};
        e.id = {term, serial};
        e.zValue = 10000000;
        e.x = 10;
        e.y = 20;
        e.textWidth = 0;
        e.reserved = 0;
        e.paintInfo = {1, 2, 3};
        return e;
    }

    std::unique_ptr<RecordingMember> alice_, bob_, carol_;
    ZtPeers::ScriptPrx script_;
};

// Each row: a request the rules refuse to one member and grant another, in a meeting
// where Bob shares his screen (Carol controls it), plays a film and created board 2-1.
TEST_F(MediaProtocolsPeers, RulesRefuseAndGrantAsTheirTablesSay)
{
    bob_->screenShare()->startScreenShare();
    bob_->screenShare()->giveCtrlRight(3);
    bob_->media()->startPlayMedia("film.mp4");
    bob_->whiteBoard()->create(board(2, 1, "Bob's"));
    const Conference::TabID bobs{2, 1};

    struct Case {
        const char* name;
        RecordingMember* refused;
        RecordingMember* granted;
        std::function<void(RecordingMember&)> call;
    };
    RecordingMember* alice = alice_.get();
    RecordingMember* bob = bob_.get();
    RecordingMember* carol = carol_.get();
    const std::vector<Case> cases = {
        {"ctrlMsg by the controller only", alice, carol,
         [](RecordingMember& m) {
             m.screenShare()->ctrlMsg({0, 65, 0, 0});
         }},
        {"rejectCtrlReq by the sharer only", carol, bob,
         [](RecordingMember& m) { m.screenShare()->rejectCtrlReq(3, Conference::SSRE_REJECT); }},
        {"giveCtrlRight by the sharer only", alice, bob,
         [](RecordingMember& m) { m.screenShare()->giveCtrlRight(3); }},
        {"setCtrlReqState by the sharer only", carol, bob,
         [](RecordingMember& m) { m.screenShare()->setCtrlReqState(true); }},
        {"setCamera by a presenter or a host", carol, alice,
         [](RecordingMember& m) {
             m.video()->setCamera(2, {"Other", "/dev/video1"});
         }},
        {"setCameraById by a presenter or a host", bob, alice,
         [](RecordingMember& m) { m.video()->setCameraById(2, 1); }},
        {"stopVideoEx by a presenter or a host", carol, alice,
         [](RecordingMember& m) { m.video()->stopVideoEx(2); }},
        {"setFocusWindow by a presenter or a host", bob, alice,
         [](RecordingMember& m) { m.video()->setFocusWindow(Conference::WM_SPEC, 2); }},
        {"changeName by the creator or a host", carol, alice,
         [bobs](RecordingMember& m) { m.whiteBoard()->changeName(bobs, "Renamed"); }},
        {"setMarkTerms by the creator or a host", carol, bob,
         [bobs](RecordingMember& m) { m.whiteBoard()->setMarkTerms(bobs, false, {3}); }},
        {"pausePlayMedia by the sharer or a host", carol, alice,
         [](RecordingMember& m) { m.media()->pausePlayMedia(true); }},
        {"stopPlayMedia by the sharer or a host", carol, bob,
         [](RecordingMember& m) { m.media()->stopPlayMedia(); }},
        {"close by the creator or a host", carol, bob,
         [bobs](RecordingMember& m) { m.whiteBoard()->close(bobs); }},
        {"releaseCtrlRight by the sharer, the controller or a host", nullptr, carol,
         [](RecordingMember& m) { m.screenShare()->releaseCtrlRight(); }},
        {"stopScreenShare by the sharer or a host", carol, alice,
         [](RecordingMember& m) { m.screenShare()->stopScreenShare(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused) {
            try {
                c.call(*c.refused);
                ADD_FAILURE() << "not refused";
            } catch (const Conference::NotPermitError& ex) {
                EXPECT_EQ(ex.code, 403);
                EXPECT_FALSE(ex.description.empty());
            }
        }
        EXPECT_NO_THROW(c.call(*c.granted));
    }
    // The one granted stop reached everybody with the host as its operator.
    EXPECT_TRUE(allReceived("ScreenShareClient.notifyStopScreenShare 1"));
    EXPECT_TRUE(allReceived("MediaCallback.notifyStopPlayMedia 2"));
    EXPECT_TRUE(allReceived("WhiteBoardCallback.notifyClose {2,1} 2"));
}

TEST_F(MediaProtocolsPeers, OnlyTheControllersKeyMessagesReachTheSharer)
{
    bob_->screenShare()->startScreenShare();
    ASSERT_TRUE(allReceived("ScreenShareClient.notifyStartScreenShare {state 1 sharer 2 controller 0}"));
    carol_->screenShare()->requestCtrlRight();
    ASSERT_TRUE(bob_->log().waitForLine("ScreenShareClient.notifyRequestCtrlRight 3"));
    bob_->screenShare()->giveCtrlRight(3);
    ASSERT_TRUE(allReceived("ScreenShareClient.notifyGiveCtrlRight 2 3"));

    carol_->screenShare()->ctrlMsg({0, 65, 1, 0});
    EXPECT_THROW(alice_->screenShare()->ctrlMsg({0, 66, 1, 0}), Conference::NotPermitError);
    carol_->screenShare()->ctrlMsg({0, 67, 1, 0});
    ASSERT_TRUE(bob_->log().waitFor([](const std::vector<std::string>& lines) {
        return has(lines, "ScreenShareClient.notifyCtrlMsg 3 [0 67 1 0]");
    }));
    EXPECT_EQ(bob_->log().matching("ScreenShareClient.notifyCtrlMsg"),
              (std::vector<std::string>{"ScreenShareClient.notifyCtrlMsg 3 [0 65 1 0]",
                                        "ScreenShareClient.notifyCtrlMsg 3 [0 67 1 0]"}));
    // Only the sharer hears the requests and the messages.
    EXPECT_TRUE(carol_->log().matching("ScreenShareClient.notifyCtrlMsg").empty());
    EXPECT_TRUE(alice_->log().matching("ScreenShareClient.notifyRequestCtrlRight").empty());

    // A second share while Bob shares names him.
    try {
        carol_->screenShare()->startScreenShare();
        FAIL() << "second share accepted";
    } catch (const Conference::AlreadySharedException& ex) {
        EXPECT_EQ(ex.sharer, 2);
    }
    // Marks are kept with their author's id, whatever the sender claims.
    bob_->screenShare()->sendMarkData({3, 0xFF, {1, 2}});
    const Conference::MarkDataSeq marks = carol_->screenShare()->getAllMarkData();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].termID, 2);
    EXPECT_THROW(carol_->screenShare()->sendMarkData({3, 0xFF, {1}}), Conference::NotPermitError);
}

TEST_F(MediaProtocolsPeers, BoardChangesEchoToEveryoneWithServerStackingValues)
{
    const Conference::TabID id{1, 1};
    alice_->whiteBoard()->create(board(1, 1, "Plan"));
    alice_->whiteBoard()->addElement(id, 0, element(1, 1));
    bob_->whiteBoard()->addElement(id, 0, element(2, 1));
    alice_->whiteBoard()->addElement(id, 1, element(1, 2));
    EXPECT_TRUE(allReceived("WhiteBoardCallback.notifyCreate {{1,1} \"Plan\"} 1"));
    EXPECT_TRUE(allReceived("WhiteBoardCallback.notifyAddElement {1,1} 0 {1-1 z=1} 1"));
    EXPECT_TRUE(allReceived("WhiteBoardCallback.notifyAddElement {1,1} 0 {2-1 z=2} 2"));
    EXPECT_TRUE(allReceived("WhiteBoardCallback.notifyAddElement {1,1} 1 {1-2 z=1} 1"));

    // Every page at once, compressed, asking the router to forward it compressed.
    Ice::Context fwd;
    fwd["_fwd"] = "z";
    auto compressed = Conference::WhiteBoardCtrlPrx::uncheckedCast(carol_->whiteBoard()->ice_compress(true));
    const Conference::PageToDatas pages = compressed->queryElementByIDs(id, {0, 1, 2}, fwd);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages.at(0).esData.size(), 2u);
    EXPECT_EQ(pages.at(0).esData[1].zValue, 2);
    EXPECT_EQ(pages.at(0).esData[1].paintInfo, (Conference::ByteList{1, 2, 3}));
    // The router takes "_fwd" for itself: the server sees the request, not the key.
    EXPECT_EQ(script_->requests().back().rfind("WhiteBoardCtrl.queryElementByIDs 3 {1,1} {3}", 0), 0u);

    // A modification keeps the server's stacking value; unknown elements and boards refuse.
    Conference::ElementData moved = element(2, 1);
    moved.x = 99;
    bob_->whiteBoard()->modifyElement(id, 0, moved);
    EXPECT_TRUE(allReceived("WhiteBoardCallback.notifyModifyElement {1,1} 0 {2-1 z=2} 2"));
    EXPECT_THROW(bob_->whiteBoard()->modifyElement(id, 0, element(2, 9)), Conference::WBElementNoExistError);
    EXPECT_THROW(bob_->whiteBoard()->changeScale({9, 9}, Conference::WBS_STEP2), Conference::WBNotExistError);

    // Page pictures are named by their file name alone.
    Conference::PageData page{};
    page.iPage = 2;
    page.bakImgType = Conference::WB_BAKIMG_DOCPAGE;
    for (const char* bad : {"../x.jpg", "sub/x.jpg", "C:x.jpg", ".."}) {
        SCOPED_TRACE(bad);
        page.bakImgName = bad;
        EXPECT_THROW(alice_->whiteBoard()->importPage(id, {page}), Common::ConferenceError);
    }
    page.bakImgName = "p2.jpg";
    alice_->whiteBoard()->importPage(id, {page});
    EXPECT_TRUE(allReceived("WhiteBoardCallback.notifyImportPage {1,1} [{page 2 1 \"p2.jpg\"}] 1"));

    // A board's id carries its creator; a later login gets the boards and its own last serial.
    EXPECT_THROW(bob_->whiteBoard()->create(board(1, 2, "Forged")), Common::ConferenceError);
    RecordingMember late(peers_->value("ROUTER_PROXY"), 11, "Alice");
    const Conference::LoginResponse rsp = late.login(kMediaMeeting);
    EXPECT_EQ(rsp.termID, 1);
    ASSERT_EQ(rsp.boards.size(), 1u);
    EXPECT_EQ(rsp.boards[0].name, "Plan");
    EXPECT_EQ(rsp.boards[0].pageCount, 3);
    EXPECT_EQ(rsp.lastElementID, 2);
}

TEST_F(MediaProtocolsPeers, OnePlaybackAtATimeAndTheSharerHearsWhetherItIsWanted)
{
    alice_->media()->subscribeMedia(true);
    bob_->media()->startPlayMedia("film.mp4");
    ASSERT_TRUE(allReceived("MediaCallback.notifyStartPlayMedia {2 0 \"film.mp4\"}"));
    EXPECT_TRUE(bob_->log().waitForLine("MediaCallback.notifySubscribeMedia true"));
    EXPECT_THROW(carol_->media()->startPlayMedia("other.mp4"), Conference::SameTimeStartMediaError);
    const Conference::MediaInfo info = carol_->media()->getMediaInfo();
    EXPECT_EQ(info.operID, 2);
    EXPECT_EQ(info.mediaName, "film.mp4");

    alice_->media()->subscribeMedia(false);
    EXPECT_TRUE(bob_->log().waitForLine("MediaCallback.notifySubscribeMedia false"));
    EXPECT_TRUE(alice_->log().matching("MediaCallback.notifySubscribeMedia").empty());
    alice_->media()->pausePlayMedia(true);
    EXPECT_TRUE(allReceived("MediaCallback.notifyPausePlayMedia 1 true"));
    EXPECT_EQ(carol_->media()->getMediaInfo().state, Conference::MEDIA_PAUSED);
}

TEST_F(MediaProtocolsPeers, VideoRequestsReachTheirTargetAndWatchingDrivesUpload)
{
    // The camera list comes from the asked member's own client.
    const Conference::VideoDeviceList cams = alice_->video()->getVideoDeviceList(2);
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(cams[1].devID, "/dev/video1");
    EXPECT_TRUE(bob_->log().waitForLine("VideoCallback.getVideoDeviceList"));
    EXPECT_THROW(alice_->video()->getVideoDeviceList(9), Common::ConferenceError);

    alice_->video()->setCamera(2, cams[1]);
    EXPECT_TRUE(bob_->log().waitForLine("VideoCallback.setCamera {Other|/dev/video1} 1"));
    EXPECT_THROW(carol_->video()->reqOpenVideo(2), Conference::NotPermitError);
    carol_->video()->refuseOpenVideo(1);
    EXPECT_TRUE(alice_->log().waitForLine("VideoCallback.notifyRefuseOpenVideo 3"));
    EXPECT_TRUE(bob_->log().matching("VideoCallback.notifyOpenVideo").empty());

    // The first watcher switches the upload on, the last one off.
    bob_->video()->batchSubscribeVideo({1}, true);
    carol_->video()->batchSubscribeVideo({1, 3}, true);
    bob_->video()->batchSubscribeVideo({1}, false);
    carol_->video()->subscribeVideo(1, false);
    ASSERT_TRUE(alice_->log().waitForLine("VideoCallback.enableUpload false"));
    EXPECT_EQ(
        alice_->log().matching("VideoCallback.enableUpload"),
        (std::vector<std::string>{"VideoCallback.enableUpload true", "VideoCallback.enableUpload false"}));
    EXPECT_TRUE(carol_->log().matching("VideoCallback.enableUpload").empty());

    // State changes reach everybody, and a later login finds them.
    bob_->video()->setDeviceStatus(true);
    alice_->video()->startVideoEx(2);
    EXPECT_TRUE(bob_->log().waitForLine("VideoCallback.startVideoByManager"));
    EXPECT_TRUE(allReceived("VideoCallback.updateStatus 2 3 1"));
    alice_->video()->setVLayout(Conference::VLO_9);
    EXPECT_TRUE(allReceived("VideoCallback.updateVLayout 6 1"));
    EXPECT_THROW(carol_->video()->setVLayout(Conference::VLO_1), Conference::NotPermitError);
    RecordingMember late(peers_->value("ROUTER_PROXY"), 13, "Carol");
    const Conference::LoginResponse rsp = late.login(kMediaMeeting);
    EXPECT_EQ(rsp.videoLayout, Conference::VLO_9);
    bool bobOpen = false;
    for (const Conference::Member& m : rsp.members)
        bobOpen |= m.termID == 2 && m.videoStatus == Conference::VS_OPENED;
    EXPECT_TRUE(bobOpen);
}

TEST_F(MediaProtocolsPeers, ScriptedAnswersAndCallBacksOnAChosenMember)
{
    // A scripted refusal answers instead of the rules and changes nothing.
    script_->configure({{"Op.VideoCtrl.startVideo.Exception", "Conference::NotPermitError"},
                        {"Op.VideoCtrl.startVideo.Code", "7"}});
    try {
        bob_->video()->startVideo();
        FAIL() << "not refused";
    } catch (const Conference::NotPermitError& ex) {
        EXPECT_EQ(ex.code, 7);
    }
    const std::vector<std::string> requests = script_->requests();
    EXPECT_TRUE(has(requests, "VideoCtrl.startVideo 2"));

    // The server's names are the only ones it answers.
    std::vector<Ice::Byte> out;
    EXPECT_THROW(alice_->whiteBoard()->ice_invoke("changeRotate", Ice::Normal, std::vector<Ice::Byte>(), out),
                 Ice::OperationNotExistException);

    // Call-backs on one member, values the generated proxies would refuse included.
    EXPECT_EQ(script_->memberCallback(2, "VideoCallback.updateStatus", {"2", "4", "1"}), "");
    EXPECT_TRUE(bob_->log().waitForLine("VideoCallback.updateStatus 2 4 1"));
    EXPECT_EQ(script_->memberCallback(2, "VideoCallback.updateStatus", {"2", "5", "1"}),
              "exception ::Ice::UnknownLocalException");
    EXPECT_EQ(script_->memberCallback(2, "VideoCallback.getVideoDeviceList", {}),
              "Cam|/dev/video0;Other|/dev/video1");
    EXPECT_EQ(script_->memberCallback(3, "WhiteBoardCallback.notifyAddElementEx",
                                      {"1", "1", "0", "1,5,9,0,0,0,0", "1"}),
              "");
    EXPECT_TRUE(carol_->log().waitForLine("WhiteBoardCallback.notifyAddElementEx {1,1} 0 [{1-5 z=9}] 1"));
    EXPECT_TRUE(alice_->log().matching("WhiteBoardCallback.").empty());
    EXPECT_THROW(script_->memberCallback(9, "MediaCallback.notifyMakeIFrame", {}), ZtPeers::CallbackFailed);
    EXPECT_THROW(script_->memberCallback(1, "VideoCallback.updateStatus", {"x"}), ZtPeers::CallbackFailed);
    EXPECT_THROW(script_->memberCallback(1, "MediaCallback.notifyNothing", {}), ZtPeers::CallbackFailed);
}

// Every call-back the script offers, with its arguments left out, is read by the
// member exactly as written: the client answers each one without a refusal.
TEST_F(MediaProtocolsPeers, EveryScriptedCallBackIsReadAsWritten)
{
    const std::vector<std::string> calls = {"VideoCallback.notifyAllowVideoWall",
                                            "VideoCallback.updateStatus",
                                            "VideoCallback.notifyOpenVideo",
                                            "VideoCallback.startVideoByManager",
                                            "VideoCallback.notifyEnableVideo",
                                            "VideoCallback.updateFocusWindow",
                                            "VideoCallback.updateVLayout",
                                            "VideoCallback.enableUpload",
                                            "VideoCallback.generateIFrame",
                                            "VideoCallback.notifyRefuseOpenVideo",
                                            "VideoCallback.setCamera",
                                            "VideoCallback.setCameraById",
                                            "VideoCallback.notifyVideoPolling",
                                            "VideoCallback.notifyPollingVideo",
                                            "VideoCallback.notifyCameraNumberNumber",
                                            "VideoCallback.notifyMultiCameras",
                                            "ScreenShareClient.notifyStartScreenShare",
                                            "ScreenShareClient.notifyStopScreenShare",
                                            "ScreenShareClient.notifyCtrlReqState",
                                            "ScreenShareClient.notifyRequestCtrlRight",
                                            "ScreenShareClient.notifyCancelCtrlReq",
                                            "ScreenShareClient.notifyRejectCtrlReq",
                                            "ScreenShareClient.notifyGiveCtrlRight",
                                            "ScreenShareClient.notifyReleaseCtrlRight",
                                            "ScreenShareClient.notifyCtrlMsg",
                                            "ScreenShareClient.notifyTmpSetRemoteCtrlState",
                                            "ScreenShareClient.notifyRequestMarked",
                                            "ScreenShareClient.notifyCancelMarkedReq",
                                            "ScreenShareClient.notifyStartMarked",
                                            "ScreenShareClient.notifyStopMarked",
                                            "ScreenShareClient.notifyEnableOtherMarked",
                                            "ScreenShareClient.notifyMakeIFrame",
                                            "ScreenShareClient.notifyMarkData",
                                            "ScreenShareClient.notifyClearAllMarks",
                                            "WhiteBoardCallback.notifyCreate",
                                            "WhiteBoardCallback.notifyImportPage",
                                            "WhiteBoardCallback.notifyClose",
                                            "WhiteBoardCallback.notifyChangeName",
                                            "WhiteBoardCallback.notifyChangeScale",
                                            "WhiteBoardCallback.notifyChangeRotate",
                                            "WhiteBoardCallback.notifySetCurrentPage",
                                            "WhiteBoardCallback.notifyShowThumPage",
                                            "WhiteBoardCallback.notifyAddElement",
                                            "WhiteBoardCallback.notifyAddElementEx",
                                            "WhiteBoardCallback.notifyMoveElement",
                                            "WhiteBoardCallback.notifyModifyElement",
                                            "WhiteBoardCallback.notifyDelElement",
                                            "WhiteBoardCallback.notifySetElementZPos",
                                            "WhiteBoardCallback.notifySetIndicator",
                                            "WhiteBoardCallback.notifySetHotspot",
                                            "WhiteBoardCallback.notifySetMarkTerms",
                                            "MediaCallback.notifyStartPlayMedia",
                                            "MediaCallback.notifyStopPlayMedia",
                                            "MediaCallback.notifyPausePlayMedia",
                                            "MediaCallback.notifyMakeIFrame",
                                            "MediaCallback.notifySubscribeMedia"};
    for (const std::string& call : calls) {
        SCOPED_TRACE(call);
        EXPECT_EQ(script_->memberCallback(3, call, {}), "");
    }
    // Each arrived once, in the order sent.
    std::vector<std::string> arrived;
    for (const std::string& line : carol_->log().lines())
        arrived.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(arrived, calls);
}

} // namespace
