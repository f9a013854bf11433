// The console's modules without servers: the access ranking, the voice control's
// table and microphone rules and the conference control's host and no-proxy rules, over
// a login module whose state the test sets.
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/invite/InviteLib.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/members/MemberLib.h"
#include "telephone/core/LoginLib.h"
#include "telephone/core/PSTN_CtrolLib.h"
#include "telephone/core/VoiceCtlLib.h"

#include "support/FakeLoginMgr.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace consolemodules_test {

using telcon::PSTN_CtrolLib;
using telcon::VoiceCtlLib;

using FakeLogin = FakeLoginMgr;

// Builds one row of the member table. The nickname follows the id, so terminal 5 is "m5", and the
// contact type is fixed at 1, which the telephone host test repeats when it names a contact by id
// and type.
Conference::Member member(short termID, char termType, Conference::ASTATUS audio, int contactId,
                          const char* phone)
{
    Conference::Member m{};
    m.termID = termID;
    m.bindID = 0;
    m.termType = termType;
    m.nickname = "m" + std::to_string(termID);
    m.actor = 0;
    m.audioStatus = audio;
    m.videoStatus = Conference::VSTATUS();
    m.enableVideo = false;
    m.contactId.id = contactId;
    m.contactId.type = 1;
    m.phoneNumber = phone;
    return m;
}

// The modules are created once for the suite and keep their state between tests, so SetUp has to
// bring the login state, the proxies, the member table and the voice control back to a known start
// each time.
class ConsoleModules : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        // The factories must be registered before createAll, which builds the modules from them.
        // The ids read crosswise: MODULE_INVITE holds the conference control and MODULE_PSTNCTL
        // the invitation module. TelephoneHostFollowsAnswersAndRoles looks up CInvite under
        // MODULE_PSTNCTL and depends on this.
        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_LOGIN, &FakeLogin::create);
        registry.addFactory(MODULE_MEMBER, &MemberLib::instance);
        registry.addFactory(MODULE_INVITE, &PSTN_CtrolLib::instance);
        registry.addFactory(MODULE_PSTNCTL, &InviteLib::instance);
        registry.addFactory(MODULE_AUDIO, &VoiceCtlLib::instance);
        registry.createAll();
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // The properties have to be complete before Ice::initialize, since the communicator is
        // built from them. The connect timeout is set last, so it wins over a value set by
        // applyClientProperties. It is in milliseconds: a connection attempt gives up after 2
        // seconds.
        loginenv::IceSeam::applyClientProperties(init.properties);
        init.properties->setProperty("Ice.Override.ConnectTimeout", "2000");
        loginenv::IceSeam::setCommunicator(Ice::initialize(init));
    }
    static void TearDownTestSuite()
    {
        // The local handle keeps the communicator alive while the seam is emptied, so whoever asks
        // the seam during destroy() gets null and not a communicator that is shutting down.
        if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
            loginenv::IceSeam::setCommunicator(nullptr);
            ic->destroy();
        }
        delete dir_;
    }

    void SetUp() override
    {
        // State 2 is the logged-in state, and the tests switch to 1 to leave it. With the proxies
        // cleared, each test starts without a server and adds a proxy itself if it needs one.
        login().state = 2;
        login().proxies.clear();
        login().starts = 0;
        // Own terminal 1; 5 speaks, 6 has no microphone, 7 asks to speak; 8 is a phone.
        Conference::LoginResponse rsp{};
        rsp.termID = 1;
        rsp.self.id = 100;
        rsp.members = {member(1, 1, Conference::ASTATUS(2), 100, ""),
                       member(5, 1, Conference::ASTATUS(3), 105, "555"),
                       member(6, 1, Conference::ASTATUS(1), 106, "666"),
                       member(7, 1, Conference::ASTATUS(4), 107, "777"),
                       member(8, 2, Conference::ASTATUS(3), 108, "888")};
        rsp.conferenceBegan = false;
        rsp.countdown = 45;
        members().reInit(rsp);
        voice().reInit(rsp);
    }
    // The voice control outlives the test. The line-off cuts it from its servant's notices, so
    // none reaches it between this test and the next reInit.
    void TearDown() override { voice().lineOff(0); }

    // These accessors fetch the same objects the registry got from its factories. State set
    // through them is therefore what the modules see.
    static FakeLogin& login() { return *static_cast<FakeLogin*>(FakeLogin::create()); }
    static MemberLib& members() { return *static_cast<MemberLib*>(MemberLib::instance()); }
    static VoiceCtlLib& voice() { return *static_cast<VoiceCtlLib*>(VoiceCtlLib::instance()); }
    static PSTN_CtrolLib& pstn() { return *static_cast<PSTN_CtrolLib*>(PSTN_CtrolLib::instance()); }

    // A proxy whose requests fail: nothing listens there.
    static Ice::ObjectPrx deadProxy(const char* name)
    {
        // stringToProxy only parses the text and connects to nothing. The failure comes with the
        // first request, so a module finds a proxy present and learns later that the server is out
        // of reach. The communicator must already exist.
        return loginenv::IceSeam::communicator()->stringToProxy(std::string(name) + ":tcp -h 127.0.0.1 -p 1");
    }

    static TempProgramDir* dir_;
};
TempProgramDir* ConsoleModules::dir_ = nullptr;

TEST_F(ConsoleModules, CandidatesAreRankedByLevelLossAndDelay)
{
    const QList<AccessServerEntry> servers = {
        {"a", 1, 11, 1}, {"b", 2, 12, 2}, {"c", 3, 13, 3}, {"d", 4, 14, 4}, {"e", 5, 15, 5}};
    // The results are keyed by host name, while the expected order lists the server ids. A
    // lastFailed of -1 matches no server.
    struct Case {
        const char* name;
        AccessDetectRsltMap results;
        int lastFailed;
        std::vector<int> order;
    };
    // A result starts with loss, delay and a reachable flag. In the first case "a" has the
    // shortest delay, 10, but its loss of 40 puts it last. In the second, "b" leads with loss 5
    // despite the longest delay, and the tie at loss 6 goes to "c" with 150 before "a" with 200.
    const Case cases[] = {
        // lost 4 / delay 99 is level 0, lost 5 / delay 99 level 1, lost 40 level 5.
        {"levels", {{"a", {40, 10, 1, ""}}, {"b", {5, 99, 1, ""}}, {"c", {4, 99, 1, ""}}}, -1, {3, 2, 1}},
        {"same level: loss, then delay",
         {{"a", {6, 200, 1, ""}}, {"b", {5, 250, 1, ""}}, {"c", {6, 150, 1, ""}}},
         -1,
         {2, 3, 1}},
        {"unreachable and unknown hosts stay out",
         {{"a", {0, 10, 0, ""}}, {"b", {0, 10, 1, ""}}, {"x", {0, 1, 1, ""}}},
         -1,
         {2}},
        {"the last failed one is skipped once", {{"a", {0, 10, 1, ""}}, {"b", {0, 20, 1, ""}}}, 1, {2}},
        {"but not when it is the only one", {{"a", {0, 10, 1, ""}}}, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> order;
        for (const AccessDetectRslt& r : telcon::LoginLib::rankCandidates(servers, c.results, c.lastFailed))
            order.push_back(r.id);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(ConsoleModules, EnergyTableFollowsTheReports)
{
    using Report = Conference::TerminalEnergy;
    // The reports are fed in order to one table. Each emitted triple is the terminal id, the old
    // energy and the new one.
    struct Case {
        const char* name;
        std::vector<Report> reports;
        std::vector<std::vector<int>> emitted; // id, old, new
        int finalEnergy;
    };
    // A signal is due only when the stored value changes, so the second 7 in a row is silent. The
    // negative case emits 5, 7, -1, yet the energy read afterwards is 0, because a terminal
    // without an entry counts as silent.
    const Case cases[] = {
        {"silence adds nothing", {{{5, 0}}}, {}, 0},
        {"a value once", {{{5, 7}}, {{5, 7}}}, {{5, 0, 7}}, 7},
        {"back to silence", {{{5, 7}}, {{5, 0}}}, {{5, 0, 7}, {5, 7, 0}}, 0},
        {"a negative value removes", {{{5, 7}}, {{5, -1}}}, {{5, 0, 7}, {5, 7, -1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The re-initialisation empties the table. Otherwise the 7 left by the second case would
        // swallow the 0 to 7 change the third one expects. The spy is created afterwards, so it
        // counts only what the reports cause.
        voice().reInit(Conference::LoginResponse());
        QSignalSpy spy(&voice(), &AudioMgr::s_inputEnergyUpdate);
        for (const Report& r : c.reports)
            voice().On_UpdateVoiceEnergy(r);
        std::vector<std::vector<int>> seen;
        for (const QList<QVariant>& s : spy)
            seen.push_back({s[0].toInt(), s[1].toInt(), s[2].toInt()});
        EXPECT_EQ(seen, c.emitted);
        EXPECT_EQ(voice().getMemberEnergy(5), c.finalEnergy);
    }
    // Outside the logged-in state the reports are dropped.
    voice().reInit(Conference::LoginResponse());
    // The table was emptied just before, so a 0 after a report of 9 can only mean that the report
    // was dropped.
    login().state = 1;
    voice().On_UpdateVoiceEnergy({{5, 9}});
    EXPECT_EQ(voice().getMemberEnergy(5), 0);
}

TEST_F(ConsoleModules, LoudestMemberNeedsMoreThanTwo)
{
    // The result 0 stands for nobody. Two members at 2 do not pass the threshold, a tie at 10 goes
    // to terminal 3, and 11 beats 10, so terminal 9 wins.
    const std::pair<Conference::TerminalEnergy, short> cases[] = {
        {{{3, 2}, {9, 2}}, 0}, {{{3, 10}, {9, 10}}, 3}, {{{3, 10}, {9, 11}}, 9}};
    for (const auto& [report, loudest] : cases) {
        voice().reInit(Conference::LoginResponse());
        voice().On_UpdateVoiceEnergy(report);
        EXPECT_EQ(voice().getMaxEnergyMember(), loudest);
    }
}

TEST_F(ConsoleModules, MicrophoneRequestsCheckTheMembersState)
{
    // The voice control finds its server proxy under key 8. It must be present here: without one a
    // request changes nothing anyway, and the refusals below would not show that the member's
    // state was checked.
    login().proxies[8] = deadProxy("AudioCtrl");
    // Refused by state: nothing changes.
    for (short id : {short(6), short(1), short(99)}) {
        voice().closeMicEx(id);
        EXPECT_EQ(members().getAudioStatus(id), id == 1 ? Conference::ASTATUS(2) : Conference::ASTATUS(1));
    }

    // Closing a speaking member: closed at once, and the closed member (not the console)
    // falls silent in the table.
    voice().On_UpdateVoiceEnergy({{5, 7}});
    // Created after the report of 7, so the one signal counted is the fall to 0 caused by the
    // close.
    QSignalSpy energy(&voice(), &AudioMgr::s_inputEnergyUpdate);
    voice().closeMicEx(5);
    EXPECT_EQ(members().getAudioStatus(5), Conference::ASTATUS(2));
    ASSERT_EQ(energy.size(), 1);
    EXPECT_EQ(energy[0][0].toInt(), 5);
    EXPECT_EQ(energy[0][2].toInt(), 0);
    EXPECT_EQ(voice().getMemberEnergy(1), 0);
    // The server cannot be reached: the member speaks again, as before the request.
    EXPECT_TRUE(waitUntil([] { return members().getAudioStatus(5) == Conference::ASTATUS(3); }, 20000));

    // Without a proxy nothing changes locally.
    login().proxies.clear();
    // Terminal 8 is speaking, so its state would allow the close. The unchanged status is
    // therefore due to the missing proxy.
    voice().closeMicEx(8);
    EXPECT_EQ(members().getAudioStatus(8), Conference::ASTATUS(3));
}

TEST_F(ConsoleModules, RecordingWithoutServerAndRepeatedReInit)
{
    QSignalSpy failed(&voice(), &AudioMgr::s_startRecordFailed);
    QSignalSpy changed(&voice(), &AudioMgr::s_recordStateChange);
    voice().startRecord();
    // The failure may arrive through the event loop, hence the wait. The assertion also guards the
    // access to failed[0] below.
    ASSERT_TRUE(waitUntil([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed[0][0].toString(), "Network exception");
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(voice().isRecording());
    EXPECT_TRUE(voice().getMusicList().empty());

    // Two re-initialisations without a line-off: each notice arrives once.
    voice().reInit(Conference::LoginResponse());
    // SetUp made the first re-initialisation and the line above the second. If reInit added its
    // connections again, the single servant signal below would be counted twice.
    QSignalSpy speaker(&voice(), &AudioMgr::s_speakerChanged);
    QSignalSpy music(&voice(), &AudioMgr::s_playBackgroundMusic);
    // Emitting the servant's signal directly takes the place of a notice from the server.
    emit voice().servant().s_updateSpeaker(5);
    EXPECT_EQ(speaker.size(), 1);
    // Not logged in: speakers are dropped, background music still reaches the windows.
    login().state = 1;
    // The spies keep counting, so a speaker count still at 1 means this notice was dropped, while
    // the music count rises from 0 to 1.
    emit voice().servant().s_updateSpeaker(5);
    emit voice().servant().s_playBackgroundMusic(5, true);
    EXPECT_EQ(speaker.size(), 1);
    EXPECT_EQ(music.size(), 1);
    // After a line-off nothing arrives.
    login().state = 2;
    // The state is back at 2 before the line-off, so the silence that follows comes from the cut
    // connections and not from the login check.
    voice().lineOff(0);
    emit voice().servant().s_updateSpeaker(5);
    EXPECT_EQ(speaker.size(), 1);
}

TEST_F(ConsoleModules, ConferenceControlWithoutProxyAnswersAtOnce)
{
    QSignalSpy beginFailed(&pstn(), &VPstnCtrol::s_beginConferenceFail);
    QSignalSpy hostFailed(&pstn(), &VPstnCtrol::s_setPSTNHostFail);
    // The signal is overloaded, so qOverload picks the variant that carries the success flag.
    QSignalSpy countdown(&pstn(), qOverload<bool>(&VPstnCtrol::s_cancelCountdown));
    Conference::Contact contact{};
    contact.id = 42;
    contact.phone = "12345";
    pstn().beginConference(contact);
    pstn().setPSTNHostSync(contact);
    pstn().cancelCountdownSync();
    pstn().getBalanceSync();
    // No event loop runs between the calls and these checks, so the answers must be emitted inside
    // the calls themselves. The balance query has no answer to check; it only has to return.
    ASSERT_EQ(beginFailed.size(), 1);
    EXPECT_EQ(beginFailed[0][0].toString(), "Network exception");
    EXPECT_EQ(hostFailed.size(), 1);
    ASSERT_EQ(countdown.size(), 1);
    EXPECT_FALSE(countdown[0][0].toBool());
}

TEST_F(ConsoleModules, TelephoneHostFollowsAnswersAndRoles)
{
    // An invitee the invitation module (module 3) knows.
    Conference::InvitedMember invitee{};
    // No member in the table has contact id 300, so the number 300300 can only come from the
    // invitation module.
    invitee.contact.id = 300;
    invitee.contact.phone = "300300";
    invitee.flag = false;
    invitee.state = 0;
    auto* invite = moduleAs<CInvite>(MODULE_PSTNCTL);
    ASSERT_TRUE(invite);
    invite->updateInvitee(Conference::INV_TYPE_PSTN, invitee);
    // The spy must exist before reInit, which emits the meeting data while it runs. The second
    // argument is the countdown, 45 here.
    QSignalSpy data(&pstn(), &VPstnCtrol::s_pstnMeetData);
    Conference::LoginResponse rsp{};
    rsp.conferenceBegan = false;
    rsp.countdown = 45;
    pstn().reInit(rsp);
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data[0][1].toInt(), 45);
    EXPECT_TRUE(pstn().getPSTNHostPhone().isEmpty());

    QSignalSpy changed(&pstn(), &VPstnCtrol::s_PSTNHostChanged);
    const auto host = [](int id, int type) {
        Conference::ContactIdType c{};
        c.id = id;
        c.type = static_cast<Ice::Byte>(type);
        return c;
    };
    // A telephone member with that contact; the same contact on a computer does not count.
    pstn().slot_getPSTNHostSync(host(108, 1));
    EXPECT_EQ(pstn().getPSTNHostPhone(), "888");
    pstn().slot_getPSTNHostSync(host(105, 1));
    EXPECT_EQ(pstn().getPSTNHostPhone(), "888");
    // An invitee by id alone; then the same answer again still tells it.
    pstn().slot_getPSTNHostSync(host(300, 9));
    pstn().slot_getPSTNHostSync(host(300, 9));
    EXPECT_EQ(pstn().getPSTNHostPhone(), "300300");
    // Four answers give three signals: one for 888, none for the computer member and two for
    // 300300. The last has equal old and new numbers.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[2][0].toString(), changed[2][1].toString());

    // Roles: exactly 4 makes the telephone host, 6 does not.
    emit members().s_actorTypeChanged(5, 0, 6);
    EXPECT_EQ(pstn().getPSTNHostPhone(), "300300");
    emit members().s_actorTypeChanged(5, 0, 4);
    EXPECT_EQ(pstn().getPSTNHostPhone(), "555");

    // The same number again sends nothing and tells nothing.
    Conference::Contact same{};
    same.phone = "555";
    QSignalSpy hostFailed(&pstn(), &VPstnCtrol::s_setPSTNHostFail);
    // There is no proxy, so a request for a new number would raise s_setPSTNHostFail at once. The
    // empty spy shows that the call returned before it tried to send.
    pstn().setPSTNHostSync(same);
    EXPECT_TRUE(hostFailed.isEmpty());
}

TEST_F(ConsoleModules, ConferenceBeginsOnlyWhileLoggedIn)
{
    pstn().reInit(Conference::LoginResponse());
    login().state = 1;
    emit members().s_conferenceBegan_ForPSTN();
    EXPECT_FALSE(pstn().isConferenceBegan());
    login().state = 2;
    // Created after the notice dropped in state 1, so the count of 1 belongs to the second notice
    // alone.
    QSignalSpy began(&pstn(), &VPstnCtrol::s_conferenceBegin);
    emit members().s_conferenceBegan_ForPSTN();
    EXPECT_TRUE(pstn().isConferenceBegan());
    EXPECT_EQ(began.size(), 1);
}

} // namespace consolemodules_test
