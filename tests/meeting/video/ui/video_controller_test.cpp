// The video windows' controller: coalesced subscriptions, pictures routed to the tiles of
// their camera, the own camera in the settings preview, and the camera-open conversations
// with scripted answers.
#include "VideoUiTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace videouitest;

namespace {

class VideoController : public ::testing::Test {
  protected:
    void SetUp() override
    {
        rig.reset();
        for (short t = 1; t <= 6; ++t)
            rig.members->add(t, "M" + std::to_string(t));
    }
    Rig& rig = Rig::get();
    ControllerScope scope;
};

TEST_F(VideoController, FiveRegistrationsWithinTenMillisecondsMakeOneSubscription)
{
    std::vector<std::unique_ptr<KVideoUI>> tiles;
    for (short t = 2; t <= 6; ++t) {
        tiles.emplace_back(new KVideoUI(KVideoUiControl::WallTile, nullptr));
        tiles.back()->setTermCam(t, 1);
        tiles.back()->show();
    }
    ASSERT_TRUE(waitUntil([this] { return !rig.video->subscriptions.empty(); }));
    ASSERT_EQ(rig.video->subscriptions.size(), 1u);
    EXPECT_EQ(rig.video->subscriptions[0], (std::set<short>{2, 3, 4, 5, 6}));
    // The last tile of a member takes it out of the next set; one of two keeps it.
    KVideoUI second(KVideoUiControl::WallTile, nullptr);
    second.setTermCam(2, 1);
    second.show();
    tiles[0]->hide();
    tiles[1]->hide();
    ASSERT_TRUE(waitUntil([this] { return rig.video->subscriptions.size() == 2; }));
    EXPECT_EQ(rig.video->subscriptions[1], (std::set<short>{2, 4, 5, 6}));
    // An empty tile changes nothing and schedules nothing.
    scope.controller.registerTile(nullptr);
    KVideoUI empty(KVideoUiControl::WallTile, nullptr);
    empty.show();
    QTest::qWait(30);
    EXPECT_EQ(rig.video->subscriptions.size(), 2u);
}

// A new login is a new session on the server and the video module starts from nothing:
// the tiles that go on receiving register no change, so the login itself sends the whole
// set again, the own camera included, together with the tiles that change at the login.
TEST_F(VideoController, EveryLoginSendsTheWholeSetAgain)
{
    KVideoUI own(KVideoUiControl::WallTile, nullptr);
    KVideoUI other(KVideoUiControl::WallTile, nullptr);
    own.setTermCam(1, 1);
    other.setTermCam(3, 1);
    own.show();
    other.show();
    ASSERT_TRUE(waitUntil([this] { return rig.video->subscriptions.size() == 1; }));
    EXPECT_EQ(rig.video->subscriptions[0], (std::set<short>{1, 3}));

    scope.controller.ss_loginSuccess();
    ASSERT_TRUE(waitUntil([this] { return rig.video->subscriptions.size() == 2; }));
    EXPECT_EQ(rig.video->subscriptions[1], (std::set<short>{1, 3}));

    scope.controller.ss_loginSuccess();
    KVideoUI joined(KVideoUiControl::WallTile, nullptr);
    joined.setTermCam(4, 1);
    joined.show();
    ASSERT_TRUE(waitUntil([this] { return rig.video->subscriptions.size() == 3; }));
    EXPECT_EQ(rig.video->subscriptions[2], (std::set<short>{1, 3, 4}));
    QTest::qWait(30);
    EXPECT_EQ(rig.video->subscriptions.size(), 3u);
}

TEST_F(VideoController, PicturesGoOnlyToTheTilesOfTheirCamera)
{
    rig.members->cameras[3] = 2;
    rig.members->multi[3] = true;
    KVideoUI first(KVideoUiControl::WallTile, nullptr);
    KVideoUI twin(KVideoUiControl::WallTile, nullptr);
    KVideoUI secondCamera(KVideoUiControl::WallTile, nullptr);
    KVideoUI otherMember(KVideoUiControl::WallTile, nullptr);
    first.setTermCam(3, 1);
    twin.setTermCam(3, 1);
    secondCamera.setTermCam(3, 2);
    otherMember.setTermCam(4, 1);
    for (KVideoUI* t : {&first, &twin, &secondCamera, &otherMember})
        t->show();
    rig.video->deliver(3, 1, 8, 4, 0x7f);
    EXPECT_TRUE(first.hasFrame());
    EXPECT_TRUE(twin.hasFrame());
    EXPECT_EQ(first.image().size(), QSize(8, 4));
    EXPECT_FALSE(secondCamera.hasFrame());
    EXPECT_FALSE(otherMember.hasFrame());
    // A notification whose picture was already taken changes nothing.
    emit rig.video->s_memberVideoData(3, 2);
    EXPECT_FALSE(secondCamera.hasFrame());
    rig.video->deliver(3, 2, 4, 4, 0x11);
    EXPECT_TRUE(secondCamera.hasFrame());
    EXPECT_EQ(scope.controller.videoCameraKeyTexts(),
              QStringList({"1.1", "2.1", "3.1", "3.2", "4.1", "5.1", "6.1"}));
    rig.members->multi[3] = false;
    EXPECT_EQ(scope.controller.videoCameraKeyTextsOf(3), QStringList({"3.1"}));
}

TEST_F(VideoController, SettingsPreviewShowsTheOwnCamera)
{
    rig.members->status[1] = Conference::VS_CLOSED;
    QWidget host;
    QWidget* preview = scope.controller.createVideoUI(KVideoUiControl::SettingsPreview, &host, 1, 1);
    host.show();
    ASSERT_TRUE(waitUntil([this] { return !rig.video->subscriptions.empty(); }));
    EXPECT_EQ(rig.video->subscriptions.back(), std::set<short>{1});
    rig.video->deliver(1, 1, 16, 9, 0x42);
    auto* tile = qobject_cast<KVideoUI*>(preview);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->image().size(), QSize(16, 9));
    EXPECT_FALSE(tile->nameLabel()->isVisible() && !tile->nameLabel()->text().isEmpty());
}

TEST_F(VideoController, LoginOpensTheCameraOfPresentersAndHosts)
{
    struct Case {
        const char* property;
        unsigned char actor;
        int opens;
    } cases[] = {
        {"", Conference::DEMO_AT, 1},
        {"TRUE", Conference::HOST_AT, 1},
        {"false", Conference::HOST_AT, 0},
        {"yes", Conference::DEMO_AT, 0},
        {"", 0, 0},
        {"", Conference::ASSISTANT_AT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " actor " + std::to_string(c.actor));
        rig.video->opens = 0;
        rig.members->myActor = c.actor;
        rig.members->properties["video"] = c.property;
        scope.controller.ss_loginSuccess();
        EXPECT_EQ(rig.video->opens, c.opens);
    }
}

TEST_F(VideoController, OwnCameraAndRequestsToOthers)
{
    // Feature on: opens at once. Feature off: asks; Cancel does nothing, Ok switches first.
    scope.controller.openOwnCamera(false);
    EXPECT_EQ(rig.video->requests, QStringList({"openLocalVideo"}));
    rig.video->requests.clear();
    rig.members->enabled[1] = false;
    answerNextBox(ZTMsgBox::Cancel);
    scope.controller.openOwnCamera(false);
    EXPECT_TRUE(rig.video->requests.isEmpty());
    QString question;
    answerNextBox(ZTMsgBox::Ok, &question);
    scope.controller.openOwnCamera(false);
    EXPECT_EQ(question, "open camera will enable video feature, open or not?");
    EXPECT_EQ(rig.video->requests, QStringList({"enableLocalVideoFeature 1", "openLocalVideo"}));

    // Asking another member: not for attendees, not for oneself.
    rig.video->requests.clear();
    rig.members->enabled[1] = true;
    scope.controller.requestMemberCamera(4);
    rig.members->myActor = Conference::HOST_AT;
    scope.controller.requestMemberCamera(1);
    EXPECT_TRUE(rig.video->requests.isEmpty());
    scope.controller.requestMemberCamera(4);
    EXPECT_EQ(rig.video->requests, QStringList({"reqOpenVideo 4"}));
}

TEST_F(VideoController, RequestsFromOthers)
{
    rig.members->table[3].member.actor = Conference::HOST_AT;
    // Agreed: the camera opens.
    QString question;
    answerNextBox(ZTMsgBox::Ok, &question);
    scope.controller.ss_notifyOpenVideo(3);
    EXPECT_EQ(question, "M3 request you open camera, open or not?");
    EXPECT_EQ(rig.video->requests, QStringList({"openLocalVideo"}));

    // Refused by the user: the requester and those who asked meanwhile hear it.
    rig.video->requests.clear();
    QTimer::singleShot(0, [this] {
        scope.controller.ss_notifyOpenVideo(4);
        scope.controller.ss_notifyOpenVideo(4);
        answerNextBox(ZTMsgBox::Cancel);
    });
    scope.controller.ss_notifyOpenVideo(3);
    EXPECT_FALSE(scope.controller.isAsking());
    EXPECT_EQ(rig.video->requests, QStringList({"refuseOpenVideo 3", "refuseOpenVideo 4"}));

    // Agreed, but the module refuses to open: the user is told and the requester refused.
    rig.video->requests.clear();
    rig.video->openRefused = true;
    rig.members->enabled[1] = false;
    answerNextBox(ZTMsgBox::Ok, &question);
    scope.controller.ss_notifyOpenVideo(3);
    EXPECT_EQ(question, "M3 request you open camera, open video will enable video feature, open or not?");
    EXPECT_EQ(rig.video->requests,
              QStringList({"enableLocalVideoFeature 1", "openLocalVideo", "refuseOpenVideo 3"}));
    EXPECT_EQ(rig.ui.messages, QStringList({"Your camera could not be opened."}));
}

TEST_F(VideoController, BridgeTerminalOpensOnlyForMembersWithARole)
{
    rig.login->bridge = true;
    rig.members->table[3].member.actor = Conference::HOST_AT;
    scope.controller.ss_notifyOpenVideo(3);
    EXPECT_EQ(rig.video->requests, QStringList({"openLocalVideo"}));
    rig.video->requests.clear();
    scope.controller.ss_notifyOpenVideo(4);
    EXPECT_EQ(rig.video->requests, QStringList({"refuseOpenVideo 4"}));
}

TEST_F(VideoController, RefusalsAndFailedDevices)
{
    scope.controller.ss_refuseOpenVideo(4);
    EXPECT_EQ(rig.ui.messages, QStringList({"M4 refuse open camera"}));
    struct Case {
        bool multi;
        QStringList devices;
        bool closes;
    } cases[] = {
        {false, {"a"}, true}, {true, {"a"}, true}, {false, {"a", "b"}, true}, {true, {"a", "b"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devices.join(",").toStdString());
        rig.ui.messages.clear();
        rig.video->requests.clear();
        rig.video->multi = c.multi;
        rig.video->devices = c.devices;
        scope.controller.ss_openDevRslt("a", false);
        EXPECT_EQ(rig.ui.messages, QStringList({"Open your 'Camera a' Camera Failed!"}));
        EXPECT_EQ(rig.video->requests.contains("closeLocalVideo"), c.closes);
        auto* box = rig.ui.window->findChild<ZTMsgBox*>("cameraFailureBox");
        ASSERT_NE(box, nullptr);
        delete box;
    }
    rig.video->requests.clear();
    scope.controller.ss_openDevRslt("a", true);
    EXPECT_TRUE(rig.video->requests.isEmpty());
}

} // namespace
