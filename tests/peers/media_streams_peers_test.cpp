// The streams behind the video, screen-share and media protocols: two members log in
// through the real glacier2router with a stream servant on their own media transport,
// linked to the media relay. The control server puts their streams on the relay as the
// members watch, share and play, and frames flow only while it does.
#include "RecordingMember.h"
#include "tests/support/LocalPeersSuite.h"

#include "TransportTestSupport.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/MS/MS.h>
#include <tests/peers/slice/PeerScript.h>

#include <memory>

namespace {

using flktest::waitUntil;
using peers::RecordingMember;

constexpr int kMeeting = 9090;

// The member's stream servant: the server's allocations go to its own transport.
class StreamServant : public MS::Ferrylink {
  public:
    explicit StreamServant(DLL::FLKInstance& flk) : flk_(flk) {}
    void VideoAllocRaw_async(const MS::AMD_Ferrylink_VideoAllocRawPtr& cb, const MS::VideoStreamParam& param,
                             bool srcSelf, const Ice::Current&) override
    {
        DLL::VideoStreamParam p;
        p.contentType = param.contentType;
        p.srcTermID = param.srcTermID;
        p.ioMode = param.ioMode;
        p.subscribeFlag = param.subscribeFlag;
        cb->ice_response(flk_.GetStreamService()->VideoAllocRaw(p, srcSelf));
    }
    void Free_async(const MS::AMD_Ferrylink_FreePtr& cb, Ice::Int msid, const Ice::Current&) override
    {
        flk_.GetStreamService()->Free(msid);
        cb->ice_response();
    }
#define ZT_UNUSED_RESULT(op, ...)                                                                            \
    void op##_async(const MS::AMD_Ferrylink_##op##Ptr& cb, ##__VA_ARGS__, const Ice::Current&) override      \
    {                                                                                                        \
        cb->ice_response(0);                                                                                 \
    }
#define ZT_UNUSED(op, ...)                                                                                   \
    void op##_async(const MS::AMD_Ferrylink_##op##Ptr& cb, ##__VA_ARGS__, const Ice::Current&) override      \
    {                                                                                                        \
        cb->ice_response();                                                                                  \
    }
    ZT_UNUSED_RESULT(AudioAllocRaw, const MS::AudioStreamParam&)
    ZT_UNUSED_RESULT(AudioAlloc, const MS::AudioStreamParam&, const MS::MediaStreamAddr&)
    ZT_UNUSED_RESULT(VideoAlloc, const MS::VideoStreamParam&, bool, const MS::MediaStreamAddr&)
    ZT_UNUSED(ModifyPeerAddr, Ice::Int, const MS::MediaStreamAddr&)
    ZT_UNUSED(ModifyIOMode, Ice::Int, MS::MediaStreamIOMode)
    ZT_UNUSED(StartLanThrough, Ice::Int, Ice::Int, const std::string&)
    ZT_UNUSED(StopLanThrough, Ice::Int)
    ZT_UNUSED(LanDetect, const MS::TermSeq&)
#undef ZT_UNUSED_RESULT
#undef ZT_UNUSED
    void EnableSendVideo2Internet_async(const MS::AMD_Ferrylink_EnableSendVideo2InternetPtr& cb,
                                        const Ice::Current&) override
    {
        cb->ice_response();
    }
    void DisableSendVideo2Internet_async(const MS::AMD_Ferrylink_DisableSendVideo2InternetPtr& cb,
                                         const Ice::Current&) override
    {
        cb->ice_response();
    }
    void EnableSendScreen2Internet_async(const MS::AMD_Ferrylink_EnableSendScreen2InternetPtr& cb,
                                         const Ice::Current&) override
    {
        cb->ice_response();
    }
    void DisableSendScreen2Internet_async(const MS::AMD_Ferrylink_DisableSendScreen2InternetPtr& cb,
                                          const Ice::Current&) override
    {
        cb->ice_response();
    }
    void EnableSendFilm2Internet_async(const MS::AMD_Ferrylink_EnableSendFilm2InternetPtr& cb,
                                       const Ice::Current&) override
    {
        cb->ice_response();
    }
    void DisableSendFilm2Internet_async(const MS::AMD_Ferrylink_DisableSendFilm2InternetPtr& cb,
                                        const Ice::Current&) override
    {
        cb->ice_response();
    }

  private:
    DLL::FLKInstance& flk_;
};

class MediaStreamsPeers : public peers::LocalPeersSuite<> {
  protected:
    static void SetUpTestSuite()
    {
        LocalPeersSuite::SetUpTestSuite();
        relay_ = new flktest::RelayProcess();
        ASSERT_TRUE(relay_->ok()) << "the media relay did not start";
    }
    static void TearDownTestSuite()
    {
        delete relay_;
        relay_ = nullptr;
        LocalPeersSuite::TearDownTestSuite();
    }

    void SetUp() override
    {
        ASSERT_TRUE(relay_ && relay_->ok());
        alice_ = member(21, "Alice");
        bob_ = member(22, "Bob");
        resetScript(*alice_);
        login(*alice_, flkA_, recA_);
        login(*bob_, flkB_, recB_);
        ASSERT_EQ(alice_->termID(), 1);
        ASSERT_EQ(bob_->termID(), 2);
    }
    void TearDown() override
    {
        bob_.reset();
        alice_.reset();
        for (DLL::FLKInstance* flk : {&flkA_, &flkB_}) {
            flktest::detach(*flk);
            flk->Clean();
        }
    }

    void login(RecordingMember& member, DLL::FLKInstance& flk, flktest::Recorder& rec)
    {
        const Ice::ObjectPrx streams = member.publish(new StreamServant(flk), "MS.Ferrylink");
        member.login(kMeeting, {{"MS.Ferrylink", streams}});
        flktest::attach(flk, rec);
        ASSERT_TRUE(flktest::join(flk, relay_->port(), kMeeting, member.termID(), DLL::FLK_PROTO_TCP));
    }
    std::string streams(short term)
    {
        return relay_->command("STREAMS " + std::to_string(kMeeting) + " " + std::to_string(term));
    }

    static flktest::RelayProcess* relay_;
    std::unique_ptr<RecordingMember> alice_, bob_;
    DLL::FLKInstance flkA_, flkB_;
    flktest::Recorder recA_, recB_;
};

flktest::RelayProcess* MediaStreamsPeers::relay_ = nullptr;

TEST_F(MediaStreamsPeers, CameraScreenAndFilmReachTheOtherMemberOnlyWhileWanted)
{
    auto frame = flktest::pattern(600, 1);
    auto sendVideo = [&](int n) {
        for (int i = 0; i < n; ++i)
            flkA_.SendVideo(frame.data(), static_cast<unsigned>(frame.size()), true, false);
    };

    // Camera: nothing before Bob watches. The relay has taken these frames once it has
    // acknowledged them; until then they could still reach it after Bob's stream is up.
    sendVideo(3);
    ASSERT_TRUE(waitUntil([&] { return flkA_.GetVideoSendingSize() == 0; })) << flkA_.GetVideoSendingSize();
    bob_->video()->batchSubscribeVideo({1}, true);
    ASSERT_TRUE(alice_->log().waitForLine("VideoCallback.enableUpload true"));
    ASSERT_TRUE(waitUntil([&] { return streams(2) == "OK 1" && streams(1) == "OK 1"; })) << streams(2);
    sendVideo(4);
    ASSERT_TRUE(waitUntil([&] { return recB_.count(recB_.video) >= 4; })) << recB_.count(recB_.video);
    EXPECT_EQ(recB_.count(recB_.video), 4u);

    // Watching stopped: the streams go, and camera frames sent afterwards stay away,
    // while the screen that Alice then shares arrives.
    bob_->video()->batchSubscribeVideo({1}, false);
    ASSERT_TRUE(alice_->log().waitForLine("VideoCallback.enableUpload false"));
    ASSERT_TRUE(waitUntil([&] { return streams(2) == "OK 0"; })) << streams(2);
    sendVideo(2);
    alice_->screenShare()->startScreenShare();
    ASSERT_TRUE(waitUntil([&] { return streams(2) == "OK 1"; })) << streams(2);
    auto screen = flktest::pattern(900, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(flkA_.SendScreen(screen.data(), static_cast<unsigned>(screen.size()), i == 0));
    ASSERT_TRUE(waitUntil([&] { return recB_.count(recB_.screen) == 3; })) << recB_.count(recB_.screen);
    EXPECT_EQ(recB_.count(recB_.video), 4u);
    alice_->screenShare()->stopScreenShare();
    ASSERT_TRUE(waitUntil([&] { return streams(2) == "OK 0" && streams(1) == "OK 0"; }));

    // Film: Bob wants it before Alice plays; it stops with the playback.
    bob_->media()->subscribeMedia(true);
    alice_->media()->startPlayMedia("film.mp4");
    ASSERT_TRUE(alice_->log().waitForLine("MediaCallback.notifySubscribeMedia true"));
    ASSERT_TRUE(waitUntil([&] { return streams(2) == "OK 1"; })) << streams(2);
    auto film = flktest::pattern(700, 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(flkA_.SendFilm(film.data(), static_cast<unsigned>(film.size()), i == 0));
    ASSERT_TRUE(waitUntil([&] { return recB_.count(recB_.film) == 2; })) << recB_.count(recB_.film);
    std::lock_guard<std::mutex> lock(recB_.mu);
    EXPECT_EQ(recB_.film[1].src, 1);
    EXPECT_EQ(recB_.film[1].data, film);
    EXPECT_EQ(recB_.screen[0].data, screen);
}

// A member who logs in while a share runs receives it as those present at its start do:
// the server opens its stream once the login's answer has gone out, the relay asks the
// sharer for a key frame, and the stream goes with the share.
TEST_F(MediaStreamsPeers, AMemberWhoLogsInDuringAShareReceivesIt)
{
    alice_->screenShare()->startScreenShare();
    ASSERT_TRUE(waitUntil([&] { return streams(2) == "OK 1"; })) << streams(2);
    // Bob's new stream asked Alice for a key frame; taken here, so that Cy's shows.
    ASSERT_TRUE(waitUntil([&] { return flkA_.ScreenIFrameRequestCheck(); }));

    std::unique_ptr<RecordingMember> cy = member(23, "Cy");
    DLL::FLKInstance flkC;
    flktest::Recorder recC;
    login(*cy, flkC, recC);
    ASSERT_EQ(cy->termID(), 3);
    ASSERT_TRUE(waitUntil([&] { return streams(3) == "OK 1"; })) << streams(3);
    EXPECT_TRUE(waitUntil([&] { return flkA_.ScreenIFrameRequestCheck(); }))
        << "the relay asked the sharer for no key frame for the late member";
    auto screen = flktest::pattern(900, 4);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(flkA_.SendScreen(screen.data(), static_cast<unsigned>(screen.size()), i == 0));
    ASSERT_TRUE(waitUntil([&] { return recC.count(recC.screen) == 2; })) << recC.count(recC.screen);
    {
        std::lock_guard<std::mutex> lock(recC.mu);
        EXPECT_EQ(recC.screen[0].src, 1);
        EXPECT_EQ(recC.screen[0].data, screen);
    }

    alice_->screenShare()->stopScreenShare();
    EXPECT_TRUE(waitUntil([&] { return streams(3) == "OK 0" && streams(2) == "OK 0"; })) << streams(3);
    cy.reset();
    flktest::detach(flkC);
    flkC.Clean();
}

} // namespace
