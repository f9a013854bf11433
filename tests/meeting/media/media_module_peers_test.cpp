// The media module against the test control server through the router: Bob's and Carol's
// modules, Alice a host with a recording member. Playback start, film wanted, pause,
// refused and granted stops, a login into a paused playback, notifications that overtake
// the login's answer, the end of the file and the line going off, as each module's record
// and signals show them.
#include "ClipWriter.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KMediaMgr.h"
#include "support/LocalPeersSuite.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/RecordingMember.h"

#include <tests/peers/slice/PeerScript.h>

#include <QDir>
#include <QSignalSpy>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace mediatest;
using peers::RecordingMember;

namespace mediamodulepeers_test {

constexpr int kMeeting = 8090;

// One client: a recording member for the login and the module on its session.
struct Client {
    Client(const std::string& router, int memberId, const char* name, CAppDataSaveFile* settings)
        : member(router, memberId, name)
    {
        MediaPeers peers;
        peers.myTermId = [this] { return member.termID(); };
        peers.isHost = [this] { return host; };
        peers.mediaProxy = [this] { return Ice::ObjectPrx(member.media()); };
        peers.registerFilmReceiver = false;
        peers.decoderOptions = [settings] {
            FileDecoderOptions o;
            o.attachAudio = [](MediaStream*) {};
            o.settings = settings;
            return o;
        };
        peers.encoderOptions = [this, settings] {
            MediaEncoderOptions o;
            o.port.isReady = [] { return true; };
            o.port.sendingSize = [] { return 0u; };
            o.port.delayMs = [] { return 0u; };
            o.port.confirmMs = [] { return 0u; };
            o.port.send = [this](unsigned char*, unsigned, bool) {
                ++films;
                return true;
            };
            o.settings = settings;
            return o;
        };
        module = std::make_unique<KMediaMgr>(peers);
        starts = std::make_unique<QSignalSpy>(module.get(), &MediaMgr::s_mediaStart);
        stops = std::make_unique<QSignalSpy>(module.get(), &MediaMgr::s_mediaStop);
        pauses = std::make_unique<QSignalSpy>(module.get(), &MediaMgr::s_mediaPause);
    }
    ~Client()
    {
        starts.reset();
        stops.reset();
        pauses.reset();
        module->unInit();
        module.reset();
    }

    void login()
    {
        Conference::ModuleDict extra;
        extra["MediaCallback"] = member.publish(module->getCallbackServant(), "ModuleMediaCallback");
        member.login(kMeeting, extra);
        module->reInit(member.response());
    }

    Conference::MEDIA_STATE state() { return module->getMediaState()->state; }
    short sharer() { return module->getMediaState()->operID; }

    RecordingMember member;
    bool host = false;
    std::atomic<int> films{0};
    std::unique_ptr<KMediaMgr> module;
    std::unique_ptr<QSignalSpy> starts, stops, pauses;
};

class MediaModulePeers : public peers::LocalPeersSuite<ProgramDirTest> {
  protected:
    void SetUp() override
    {
        const std::string router = peers_->value("ROUTER_PROXY");
        alice = member(11, "Alice");
        resetScript(*alice)->configure({{"Login.Actor.11", "2"}});
        alice->login(kMeeting);
        bob = std::make_unique<Client>(router, 12, "Bob", &settings);
        carol = std::make_unique<Client>(router, 13, "Carol", &settings);
        bob->login();
        carol->login();
        ASSERT_EQ(alice->termID(), 1);
        ASSERT_EQ(bob->member.termID(), 2);
        ASSERT_EQ(carol->member.termID(), 3);
        // A private folder name that must never leave Bob's machine.
        QDir().mkpath(programDir.file("Bob Private"));
        ClipSpec spec;
        spec.seconds = 30;
        spec.tonesHz.clear();
        clip = programDir.file("Bob Private/holiday film.mp4");
        std::string error;
        ASSERT_TRUE(ClipWriter::write(clip, spec, &error)) << error;
    }
    void TearDown() override
    {
        carol.reset();
        bob.reset();
        alice.reset();
    }

    CAppDataSaveFileI settings{programDir.path()};
    std::unique_ptr<RecordingMember> alice;
    std::unique_ptr<Client> bob, carol;
    QString clip;
};

TEST_F(MediaModulePeers, APlaybackFromStartToAHostsStop)
{
    bob->module->startPlayMedia(clip);
    ASSERT_EQ(bob->starts->count(), 1);
    EXPECT_EQ(bob->state(), Conference::MEDIA_PLAYING);
    EXPECT_EQ(bob->sharer(), 2);
    ASSERT_TRUE(waitUntil([&] { return carol->starts->count() == 1; }));
    EXPECT_EQ(carol->starts->at(0).at(0).value<short>(), 2);
    EXPECT_EQ(carol->sharer(), 2);
    // Only the file's name reaches the server and the others.
    EXPECT_EQ(carol->module->getMediaState()->mediaName, "holiday film.mp4");
    EXPECT_EQ(bob->module->getMediaState()->mediaName, "holiday film.mp4");
    ASSERT_TRUE(alice->log().waitForLine("MediaCallback.notifyStartPlayMedia"));
    for (const std::string& line : alice->log().matching("MediaCallback.notifyStartPlayMedia"))
        EXPECT_EQ(line.find("Private"), std::string::npos) << line;
    MediaFrame none;
    EXPECT_FALSE(carol->module->getMediaFrame(3, none));

    // Carol subscribed: the server wants Bob's film and his encoder sends it.
    ASSERT_TRUE(waitUntil([&] { return bob->module->subscribed(); }));
    EXPECT_TRUE(waitUntil([&] { return bob->films.load() >= 3; }));
    MediaFrame own;
    EXPECT_TRUE(waitUntil([&] { return bob->module->getMediaFrame(2, own); }));
    EXPECT_EQ(own.width, 160u);

    // A second start while playing does nothing.
    bob->module->startPlayMedia(clip);
    EXPECT_EQ(bob->starts->count(), 1);

    // Carol is neither the sharer nor a host: her stop is refused and her view stays.
    carol->module->closeMedia();
    EXPECT_EQ(carol->stops->count(), 0);
    EXPECT_EQ(carol->state(), Conference::MEDIA_PLAYING);

    bob->module->pausePlayMedia(true);
    ASSERT_TRUE(waitUntil([&] { return carol->pauses->count() == 1; }));
    EXPECT_EQ(carol->state(), Conference::MEDIA_PAUSED);
    EXPECT_EQ(carol->pauses->at(0).at(1).toBool(), true);

    // A login into the paused playback: started, then paused.
    {
        Client dave(peers_->value("ROUTER_PROXY"), 14, "Dave", &settings);
        dave.login();
        ASSERT_TRUE(waitUntil([&] { return dave.pauses->count() == 1; }));
        ASSERT_EQ(dave.starts->count(), 1);
        EXPECT_EQ(dave.starts->at(0).at(0).value<short>(), 2);
        EXPECT_EQ(dave.state(), Conference::MEDIA_PAUSED);
    }
    bob->module->pausePlayMedia(false);
    ASSERT_TRUE(waitUntil([&] { return carol->pauses->count() == 2; }));
    EXPECT_EQ(carol->state(), Conference::MEDIA_PLAYING);

    // The host ends Bob's playback: both workers stop on Bob's side, everyone is idle.
    alice->media()->stopPlayMedia();
    ASSERT_TRUE(waitUntil([&] { return bob->stops->count() == 1 && carol->stops->count() == 1; }));
    EXPECT_EQ(bob->stops->at(0).at(0).value<short>(), 1);
    EXPECT_EQ(bob->stops->at(0).at(1).value<MediaMgr::STOP_REASON>(), MediaMgr::STOP_NORMAL);
    EXPECT_EQ(bob->stops->at(0).at(2).toString(), "MEDIA_CLOSE");
    EXPECT_EQ(bob->module->fileDecoder(), nullptr);
    EXPECT_EQ(bob->module->encoder(), nullptr);
    EXPECT_EQ(bob->state(), Conference::MEDIA_IDLE);
    EXPECT_EQ(carol->state(), Conference::MEDIA_IDLE);
    EXPECT_EQ(carol->stops->at(0).at(0).value<short>(), 1);
}

// Dave, a host with a module of his own (as when he takes the presenter's part while Bob
// plays), ends Bob's playback: the server names Dave as the one who stopped it, and Dave's
// own view ends with everybody's, so that he can play a file himself afterwards.
TEST_F(MediaModulePeers, AHostsStopOfAnotherMembersPlaybackEndsItForTheHostToo)
{
    auto script = ZtPeers::ScriptPrx::uncheckedCast(
        alice->communicator()->stringToProxy(peers_->value("SCRIPT_PROXY"))->ice_router(nullptr));
    script->configure({{"Login.Actor.14", "2"}});
    Client dave(peers_->value("ROUTER_PROXY"), 14, "Dave", &settings);
    dave.host = true;
    dave.login();
    const short daveId = dave.member.termID();

    bob->module->startPlayMedia(clip);
    ASSERT_TRUE(waitUntil([&] { return dave.starts->count() == 1 && carol->starts->count() == 1; }));
    EXPECT_EQ(dave.sharer(), 2);

    dave.module->closeMedia();
    ASSERT_TRUE(waitUntil([&] { return bob->stops->count() == 1 && carol->stops->count() == 1; }));
    EXPECT_EQ(bob->state(), Conference::MEDIA_IDLE);
    EXPECT_EQ(carol->stops->at(0).at(0).value<short>(), daveId);
    ASSERT_TRUE(waitUntil([&] { return dave.stops->count() == 1; }));
    EXPECT_EQ(dave.state(), Conference::MEDIA_IDLE);
    EXPECT_EQ(dave.sharer(), 0);
    EXPECT_EQ(dave.stops->at(0).at(0).value<short>(), daveId);
    EXPECT_EQ(dave.stops->at(0).at(1).value<MediaMgr::STOP_REASON>(), MediaMgr::STOP_NORMAL);
    EXPECT_EQ(dave.stops->at(0).at(2).toString(), "MEDIA_CLOSE");

    dave.module->startPlayMedia(clip);
    EXPECT_EQ(dave.state(), Conference::MEDIA_PLAYING);
    ASSERT_TRUE(waitUntil([&] { return carol->starts->count() == 2; }));
    EXPECT_EQ(carol->sharer(), daveId);
    // His own stop, told back to him by the server, is not a second end.
    dave.module->closeMedia();
    ASSERT_TRUE(waitUntil([&] { return carol->stops->count() == 2; }));
    EXPECT_EQ(dave.stops->count(), 2);
}

// The answer to the login's request and the notifications travel apart: a stop, a pause
// or another member's start told before the answer (which the server took while Bob
// played) arrived still hold once it came, and the answer tells nothing they did not.
TEST_F(MediaModulePeers, NotificationsBeforeTheLoginsAnswerAreKept)
{
    LogCapture log(programDir.path());
    bob->module->startPlayMedia(clip);
    ASSERT_TRUE(waitUntil([&] { return carol->starts->count() == 1; }));
    const Conference::MediaInfo carols{3, Conference::MEDIA_PLAYING, "other.mp4"};
    const struct {
        const char* name;
        std::function<void(MediaCallbackI&)> tell;
        int toldStarts;
        Conference::MEDIA_STATE state;
        short sharer;
        int starts, pauses;
    } cases[] = {
        {"stopped", [](MediaCallbackI& s) { s.notifyStopPlayMedia(2, Ice::Current()); }, 0,
         Conference::MEDIA_IDLE, 0, 0, 0},
        // Told while nothing played here: it pauses the playback the answer brings.
        {"paused", [](MediaCallbackI& s) { s.notifyPausePlayMedia(2, true, Ice::Current()); }, 0,
         Conference::MEDIA_PAUSED, 2, 1, 1},
        {"stopped, then another started",
         [&](MediaCallbackI& s) {
             s.notifyStopPlayMedia(2, Ice::Current());
             s.notifyStartPlayMedia(carols, Ice::Current());
         },
         1, Conference::MEDIA_PLAYING, 3, 1, 0},
    };
    const QString replayed = "getMediaInfo answered after";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int replays = log.count(replayed);
        Client dave(peers_->value("ROUTER_PROXY"), 14, "Dave", &settings);
        dave.login();
        // Told on this thread before the answer, which comes queued, is taken.
        auto* servant = dynamic_cast<MediaCallbackI*>(dave.module->getCallbackServant().get());
        ASSERT_NE(servant, nullptr);
        c.tell(*servant);
        ASSERT_TRUE(
            waitUntil([&] { return log.count(replayed) > replays || dave.starts->count() > c.toldStarts; }));
        EXPECT_EQ(dave.state(), c.state);
        EXPECT_EQ(dave.sharer(), c.sharer);
        EXPECT_EQ(dave.starts->count(), c.starts);
        EXPECT_EQ(dave.pauses->count(), c.pauses);
    }
    bob->module->closeMedia();
}

TEST_F(MediaModulePeers, EndOfFileAndLineOffEndThePlaybackForEverybody)
{
    ClipSpec spec;
    spec.seconds = 1;
    spec.tonesHz.clear();
    const QString shortClip = programDir.file("short.mp4");
    ASSERT_TRUE(ClipWriter::write(shortClip, spec));
    bob->module->startPlayMedia(shortClip);
    ASSERT_TRUE(waitUntil([&] { return bob->stops->count() == 1; }));
    EXPECT_EQ(bob->stops->at(0).at(1).value<MediaMgr::STOP_REASON>(), MediaMgr::STOP_FINISHED);
    EXPECT_EQ(bob->stops->at(0).at(2).toString(), "MEDIA_FINI");
    ASSERT_TRUE(waitUntil([&] { return carol->stops->count() == 1; }));
    EXPECT_EQ(carol->state(), Conference::MEDIA_IDLE);

    // The sharer's line goes off: its playback ends for the others too.
    bob->module->startPlayMedia(clip);
    ASSERT_TRUE(waitUntil([&] { return carol->starts->count() == 2; }));
    bob->module->lineOff(0);
    EXPECT_EQ(bob->state(), Conference::MEDIA_IDLE);
    ASSERT_TRUE(waitUntil([&] { return carol->stops->count() == 2; }));

    // A viewer's line goes off: its view ends locally.
    bob->module->startPlayMedia(clip);
    ASSERT_TRUE(waitUntil([&] { return carol->starts->count() == 3; }));
    carol->module->lineOff(0);
    EXPECT_EQ(carol->state(), Conference::MEDIA_IDLE);
    EXPECT_EQ(carol->stops->count(), 3);
    EXPECT_EQ(bob->state(), Conference::MEDIA_PLAYING);
    bob->module->closeMedia();
    EXPECT_EQ(bob->state(), Conference::MEDIA_IDLE);
}

TEST_F(MediaModulePeers, DefinitionLevels)
{
    struct Case {
        int set;
        int stored;
    } cases[] = {{0, 0}, {3, 3}, {7, 1}, {4, 1}, {-1, 1}};
    for (const Case& c : cases) {
        bob->module->setVDefinition(c.set);
        EXPECT_EQ(bob->module->getVDefinition(), c.stored) << c.set;
    }
    EXPECT_EQ(bob->module->getDefinitionName(2), "HD");
    EXPECT_EQ(bob->module->getDefinitionName(5), "");
    EXPECT_EQ(bob->module->getDefinitionName(-1), "");
}

} // namespace mediamodulepeers_test
