// The server's side of the media streams end to end: the client logs in through the real
// glacier2router with the media bridge module, its transport links to the media relay,
// and the test control server allocates, changes and frees the client's streams through
// the MS::Ferrylink servant the login published.
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/core/transport/FlkIncLib.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginLib.h"
#include "meeting/login/LoginModule.h"
#include "platform/FileHelpers.h"

#include "external/ferrylink/TransportTestSupport.h"
#include "support/LocalPeersSuite.h"
#include "support/TempProgramDir.h"
#include "tests/peers/PeerProcesses.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <tests/peers/slice/PeerScript.h>

namespace ferrylinkpeers_test {

using flktest::waitUntil;

// Lets a control server call the client's published stream servant and checks the outcome from
// three sides: the text answers, the relay's own stream count and the control server's record.
// Parameters, modules and communicator are process-wide and built once for the suite, while
// SetUp() and TearDown() wrap each test in its own login and logout. The meeting number must be
// the same in the start parameters, the relay queries and the second terminal's join, or they
// would look at different meetings.
constexpr int kMeetId = 4321;

class FerrylinkPeers : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::AllExtras> {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        LocalPeersSuite::SetUpTestSuite();
        // A fatal assertion in the base set-up returns only from that function, so it is looked up
        // here before peers_ is used.
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(peers_->value("ACSSVR").empty()) << "the media relay did not start";
        MeetParamList& params = MeetParamList::instance();
        params.setValue("-ACSSVR", peers_->value("ACSSVR").c_str());
        params.setValue("-MEET", QByteArray::number(kMeetId) + ";s3cret");
        // The name is passed as the hex of its UTF-8 bytes, so the value reads 77;1;acc;5a6fc3ab.
        params.setValue("-ACNT", "77;1;acc;" + QByteArray("Zo\xc3\xab").toHex());
        params.setValue("-DOMAIN", "5");
        writeIniString("CFG", "routerIdentity", "Access/router", getExeDir() + "TestCfg.ini");

        // The login and the media bridge as the meeting run has them: path detection and
        // the media link go to the relay.
        registerFerrylinkModule();
        registerLoginModule();
        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.setRunFacts(
            std::make_shared<SharedRunFacts>(RunFacts::fromStartParameters(params, "en_US")));
        registerModuleFactories(registry);
        ASSERT_TRUE(registry.createAll());

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // Ice reads its properties when the communicator is created, so they are filled in before
        // Ice::initialize().
        loginenv::IceSeam::applyClientProperties(init.properties);
        loginenv::IceSeam::setCommunicator(Ice::initialize(init));
    }
    static void TearDownTestSuite()
    {
        // The order matters: the modules finish while the communicator still works, the seam lets
        // go of it before it is destroyed, and the servers and then the program folder go last.
        ModuleRegistry::instance().unitAll();
        if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
            loginenv::IceSeam::setCommunicator(nullptr);
            ic->destroy();
        }
        LocalPeersSuite::TearDownTestSuite();
        delete dir_;
    }

    void SetUp() override
    {
        ASSERT_TRUE(peers_ && !peers_->value("MEDIA_PORT").empty());
        // uncheckedCast() sends nothing, and ice_router(nullptr) takes off a router the proxy may
        // have from the communicator, so script calls reach the control server directly.
        script_ = ZtPeers::ScriptPrx::uncheckedCast(loginenv::IceSeam::communicator()
                                                        ->stringToProxy(peers_->value("SCRIPT_PROXY"))
                                                        ->ice_router(nullptr));
        // The reset has to come before the login: after one, stream calls are refused until the
        // client has logged in again.
        script_->reset();
        QSignalSpy ok(&login(), &CLoginMgr::s_loginSuccess);
        QSignalSpy failed(&login(), &CLoginMgr::s_loginFailed);
        login().startLogin();
        // wait() returns true only for a signal that arrives while it waits, so isEmpty() covers a
        // login that was already answered.
        ASSERT_TRUE(ok.wait(20000) || !ok.isEmpty()) << failed.value(0).value(0).toString().toStdString();
        ASSERT_EQ(login().getLoginState(), 2);
        ASSERT_TRUE(waitUntil([] { return DLL::FLKDefaultInstance().IsLinked(); }, 10000));
    }
    void TearDown() override { login().logout(); }

    static LoginLib& login() { return *static_cast<LoginLib*>(LoginLib::instance()); }

    std::string streams(short term)
    {
        return peers_->relayCommand("STREAMS " + std::to_string(kMeetId) + " " + std::to_string(term));
    }
    std::vector<std::string> ferrylinkLines()
    {
        std::vector<std::string> out;
        // The record holds other requests too; keeping only these, in their order, lets the tests
        // index the calls from 0.
        for (const std::string& r : script_->requests())
            if (r.rfind("ferrylink ", 0) == 0)
                out.push_back(r);
        return out;
    }

    static TempProgramDir* dir_;
    ZtPeers::ScriptPrx script_;
};
TempProgramDir* FerrylinkPeers::dir_ = nullptr;

TEST_F(FerrylinkPeers, ServerAllocatesModifiesAndFreesStreamsThroughTheRouter)
{
    ASSERT_EQ(script_->lastLogin().servants.count("MS.Ferrylink"), 1u);
    const short self = static_cast<short>(getAppDataSaveFile()->getInt(AppData::termID, 0));
    ASSERT_EQ(self, 1);

    // Audio send/receive, codec 3, and our own camera sent.
    const std::string audio = script_->ferrylink("AudioAllocRaw", {"3", "1", "3", "32000"});
    const std::string video = script_->ferrylink("VideoAllocRaw", {"0", "1", "1", "1"});
    // Results come back as decimal text and are kept so, because later calls pass the id as a
    // string argument.
    ASSERT_GT(std::stoi(audio), 0) << audio;
    ASSERT_GT(std::stoi(video), 0) << video;
    EXPECT_NE(audio, video);
    EXPECT_TRUE(waitUntil([&] { return streams(self) == "OK 2"; })) << streams(self);

    // A second terminal of the meeting hears the server-allocated audio stream.
    DLL::FLKInstance b;
    flktest::Recorder recB;
    flktest::attach(b, recB);
    ASSERT_TRUE(
        flktest::join(b, static_cast<unsigned short>(std::stoi(peers_->value("MEDIA_PORT"))), kMeetId, 2));
    DLL::AudioStreamParam recvAudio;
    recvAudio.ioMode = DLL::FLK_IO_SENDRECV;
    ASSERT_GT(b.GetStreamService()->AudioAllocRaw(recvAudio, true), 0);
    // Waiting for the relay to know this stream keeps the first frames from being sent too early,
    // which the exact count below depends on.
    ASSERT_TRUE(waitUntil([&] { return streams(2) == "OK 1"; }));
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        const auto frame = flktest::pattern(60 + i, 7 + i);
        FLKSendAudio(frame.data(), static_cast<int>(frame.size()));
    }
    EXPECT_TRUE(waitUntil([&] { return recB.count(recB.audio) == n; })) << recB.count(recB.audio);
    // recB is declared after b and so is destroyed before it; detaching first keeps b from holding
    // a recorder that is gone.
    flktest::detach(b);
    b.Clean();

    // These operations return nothing, so an empty string is success; a failed call would come
    // back as text starting with "exception ".
    EXPECT_EQ(script_->ferrylink("ModifyIOMode", {video, "3"}), "");
    EXPECT_EQ(script_->ferrylink("ModifyPeerAddr", {audio, "127.0.0.1", "0", "0"}), "");
    EXPECT_EQ(script_->ferrylink("DisableSendVideo2Internet", {}), "");
    EXPECT_EQ(script_->ferrylink("EnableSendVideo2Internet", {}), "");
    EXPECT_EQ(script_->ferrylink("Free", {video}), "");
    EXPECT_TRUE(waitUntil([&] { return streams(self) == "OK 1"; })) << streams(self);
    EXPECT_EQ(script_->ferrylink("Free", {audio}), "");
    EXPECT_TRUE(waitUntil([&] { return streams(self) == "OK 0"; })) << streams(self);
    EXPECT_EQ(DLL::FLKGetStreamService()->StreamCount(), 0);

    // Every call and its answer is in the server's record.
    const std::vector<std::string> lines = ferrylinkLines();
    // Two allocations, two modifications, the Internet video switch off and on, and two frees make
    // eight; the video stream's free is therefore entry 6.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "ferrylink \"AudioAllocRaw\" \"3,1,3,32000\" \"" + audio + "\"");
    EXPECT_EQ(lines[1], "ferrylink \"VideoAllocRaw\" \"0,1,1,1\" \"" + video + "\"");
    EXPECT_EQ(lines[6], "ferrylink \"Free\" \"" + video + "\" \"\"");
}

TEST_F(FerrylinkPeers, AnUnreadableRequestIsAnsweredWithAnException)
{
    const std::string audio = script_->ferrylink("AudioAllocRaw", {"0", "0", "1"});
    ASSERT_GT(std::stoi(audio), 0) << audio;

    // An I/O mode outside the enumeration: the client answers, it does not leave the
    // server waiting, and it keeps serving afterwards.
    const std::string refused = script_->ferrylink("ModifyIOMode", {audio, "9"});
    // Ice answers a local exception raised while a request is dispatched with
    // UnknownLocalException, and ferrylink() hands that back as text instead of throwing.
    EXPECT_EQ(refused, "exception ::Ice::UnknownLocalException");
    EXPECT_EQ(script_->ferrylink("Free", {audio}), "");
    const std::vector<std::string> lines = ferrylinkLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "ferrylink \"ModifyIOMode\" \"" + audio + ",9\" \"" + refused + "\"");

    // Requests the server cannot make are refused by the server itself.
    EXPECT_THROW(script_->ferrylink("Allocate", {}), ZtPeers::CallbackFailed);
    EXPECT_THROW(script_->ferrylink("Free", {"x"}), ZtPeers::CallbackFailed);
    // A well-formed Free is refused too once reset() has cleared the script's state.
    script_->reset();
    EXPECT_THROW(script_->ferrylink("Free", {audio}), ZtPeers::CallbackFailed);
}

} // namespace ferrylinkpeers_test
