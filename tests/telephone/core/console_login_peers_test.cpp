// The console's login module end to end against the real glacier2router and the test
// control server: the resource manager's choice, the request the server sees, the
// modules' first requests, the replies it sorts, keep-alive, leaving and ending.
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/invite/InviteLib.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/members/MemberLib.h"
#include "platform/FileHelpers.h"
#include "telephone/core/LoginLib.h"
#include "telephone/core/PSTN_CtrolLib.h"
#include "telephone/core/VoiceCtlLib.h"

#include "support/LocalPeersSuite.h"
#include "support/LogCapture.h"
#include "support/LoginPeersSupport.h"
#include "support/NullConferenceCallback.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <tests/peers/slice/PeerScript.h>

namespace consoleloginpeers_test {

using telcon::LoginLib;

// The console's detection also refreshes while logged in.
class FakeTransport : public loginpeers::FakeTransport {
  public:
    // Makes server 2 the slower one. The value shows up in the locate request as "2:20/1", next to
    // "1:10/1" for server 1.
    FakeTransport() { rttMs[2] = 20; }
    // A detection refresh while logged in, with the loss of each server.
    void refresh(int lossOfFirst, int lossOfSecond)
    {
        // The entries are keyed by host name, because both servers have the same public address.
        // The loss comes first in each entry and is the one value the tests vary.
        emit s_DetectReFresh({{"127.0.0.1", {lossOfFirst, 10, 1, "127.0.0.1"}},
                              {"localhost", {lossOfSecond, 10, 1, "127.0.0.1"}}},
                             false, "127.0.0.1");
    }
};

// Module 4 as far as the login sees it: a servant to register and its line-offs.
using TransportModule = loginpeers::StubModule<MODULE_FERRYLINK>;

using loginpeers::kMeetId;

// The modules are singletons, registered and created once for the suite, so what a test leaves in
// them reaches the next one. SetUp therefore resets timings, script and transport stub, and
// TearDown logs out.
class ConsoleLoginPeers : public loginpeers::LoginPeersSuite<FakeTransport> {
  protected:
    static void SetUpTestSuite()
    {
        if (!startFolderAndServers())
            return;
        // Two access servers: the same router under two host names.
        const QByteArray port = peers_->value("ROUTER_PORT").c_str();
        loginpeers::setMeetingParams("1:127.0.0.1:0:" + port + ";2:localhost:0:" + port, "Console");

        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_LOGIN, &LoginLib::instance);
        registry.addFactory(MODULE_MEMBER, &MemberLib::instance);
        // These two slots are crossed: MODULE_INVITE yields PSTN_CtrolLib and MODULE_PSTNCTL
        // yields InviteLib. Code that wants CInvite has to ask for MODULE_PSTNCTL, as the
        // conference test below does.
        registry.addFactory(MODULE_INVITE, &telcon::PSTN_CtrolLib::instance);
        registry.addFactory(MODULE_PSTNCTL, &InviteLib::instance);
        registry.addFactory(MODULE_AUDIO, &telcon::VoiceCtlLib::instance);
        // Set before the modules are created, so that the stub has a servant to give when a login
        // collects them.
        TransportModule::get().servant = new NullConferenceCallback();
        registry.addFactory(MODULE_FERRYLINK, &TransportModule::create);
        registry.createAll();
        startLoginSeams();
    }

    void SetUp() override
    {
        // Some tests shorten the delays. Left in place, a login timeout of 300 ms, for example,
        // would make later logins fail.
        loginenv::timings() = loginenv::Timings();
        resetScript();
        transportModule().failReInit = false;
        transportModule().lineOffs.clear();
    }
    void TearDown() override
    {
        // Also runs after tests that have already logged out or failed to log in, so logout() has
        // to be harmless in state 0. The check keeps one test's session from reaching the next.
        login().logout();
        ASSERT_EQ(login().getLoginState(), 0);
    }

    static LoginLib& login() { return *static_cast<LoginLib*>(LoginLib::instance()); }
    static TransportModule& transportModule() { return TransportModule::get(); }
    static telcon::VoiceCtlLib& voice()
    {
        return *static_cast<telcon::VoiceCtlLib*>(telcon::VoiceCtlLib::instance());
    }

    void loginOk() { loginpeers::loginOk(login()); }
    // Gives the message text first and the server's exception name second; the name is empty when
    // the failure is not reported under one.
    std::pair<QString, QString> loginFails() { return loginpeers::loginFails(login()); }
};

TEST_F(ConsoleLoginPeers, LoginSendsTheConsolesRequestAndStartsEveryModule)
{
    // The language setting goes with the request, as the meeting run sends it.
    getAppDataSaveFile()->setString(AppData::Language, "de_DE");
    loginOk();
    const std::vector<std::string> requests = script_->requests();
    // The locate request and the login at least. It has to be an ASSERT because the next line
    // indexes the list.
    ASSERT_GE(requests.size(), 2u);
    // Both candidates, their public address once.
    EXPECT_EQ(requests[0],
              "locate 5 4321 \"1:10/1;2:20/1;\" \"127.0.0.1;\" \"" + getUsrID().toStdString() + "\"");
    EXPECT_EQ(transport_->initIds, std::vector<int>{1});

    const Conference::LoginRequest seen = script_->lastLogin();
    EXPECT_EQ(seen.meetID, kMeetId);
    EXPECT_EQ(seen.meetKey, "s3cret");
    EXPECT_EQ(seen.memberID, 77);
    // The console is no participant: a one-character name of code 1, whatever the user's.
    EXPECT_EQ(seen.nickName, std::string(1, '\x01'));
    EXPECT_EQ(seen.clientProps.at("client_pdType"), "1");
    EXPECT_EQ(seen.clientProps.at("client_platform"), "0");
    EXPECT_EQ(seen.clientProps.at("client_lang"), "de_DE");
    std::vector<std::string> servants;
    // The servants come out of a map sorted by name, which is why the expected list below is in
    // alphabetical order and not in the order of the modules.
    for (const auto& [name, proxy] : seen.servants) {
        servants.push_back(name);
        ASSERT_TRUE(proxy);
        // The servants must carry the category of this login's router session, or the router would
        // not pass the server's callbacks on to them.
        EXPECT_EQ(proxy->ice_getIdentity().category, login().getCallbackCategory());
    }
    EXPECT_EQ(servants, (std::vector<std::string>{"AudioCallback", "ConferenceCallback", "MS.Ferrylink"}));
    EXPECT_EQ(seen.accessID, 1);

    // Each module's first requests after the response.
    EXPECT_TRUE(waitUntil([&] {
        // The requests go out after the login has been reported, so they are waited for. Exactly
        // one of each is expected, and the counts are printed if the wait runs out.
        return count("getInviteMembers") == 1 && count("getPSTNHostActor") == 1 &&
               count("AudioCtrl.getMusicList") == 1;
    })) << count("getInviteMembers")
        << count("getPSTNHostActor") << count("AudioCtrl.getMusicList");
    EXPECT_TRUE(login().getModuleProxy(0));
    EXPECT_TRUE(login().getModuleProxy(8));
    // Session type 5 names nothing in the console; neither does anything above 14.
    EXPECT_FALSE(login().getModuleProxy(5));
    EXPECT_FALSE(login().getModuleProxy(15));

    // Leaving: the modules go off line first, the exit reaches the server.
    login().logout();
    EXPECT_EQ(login().getLoginState(), 0);
    // The number tells the modules why they go off line: 1 for leaving, as here, 2 after ending
    // the meeting and 0 after a lost connection.
    EXPECT_EQ(transportModule().lineOffs, std::vector<int>{1});
    // logout() has already returned with state 0 at this point, while the server may see the exit
    // a little later.
    EXPECT_TRUE(waitUntil([&] { return count("exit") == 1; }));
    EXPECT_FALSE(login().getModuleProxy(0));
}

TEST_F(ConsoleLoginPeers, KeepAliveRepeatsWhileLoggedIn)
{
    // Set before the login, so that the keep-alive begins with the short period.
    loginenv::timings().keepAliveMs = 100;
    loginOk();
    // Waiting for three shows that the timer repeats; a single shot would stop at one.
    EXPECT_TRUE(waitUntil([&] { return count("keepAlive") >= 3; }, 20000)) << count("keepAlive");
    login().logout();
    const int sent = count("keepAlive");
    // After a line-off none follows; give a late timer the chance to show itself.
    QTest::qWait(300);
    EXPECT_EQ(count("keepAlive"), sent);
}

TEST_F(ConsoleLoginPeers, ServerRefusalsReachTheDialogWithTheirNames)
{
    struct Case {
        const char* exception;
        const char* errName;
    };
    const Case cases[] = {
        {"Conference::RoomLockedError", "Conference::RoomLockedError"},
        {"Conference::AuthError", "Conference::AuthError"},
        {"Conference::BalanceLessError", "Conference::BalanceLessError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exception);
        // The same login object serves every row. Each refusal has to bring it back to state 0, or
        // the next row could not start a new attempt.
        script_->configure({{"Login.Exception", c.exception}});
        const auto [errInfo, errName] = loginFails();
        EXPECT_EQ(errName, c.errName);
        EXPECT_FALSE(errInfo.isEmpty());
        EXPECT_EQ(login().getLoginState(), 0);
        // The failed attempt's connection is released: no router session is left.
        EXPECT_FALSE(login().accessConnection().router());
    }
}

TEST_F(ConsoleLoginPeers, ServiceNotReadyElevenRetriesThenFails)
{
    // With 10 ms between the tries the eleven waits add up to about 110 ms.
    loginenv::timings().retryDelayMs = 10;
    script_->configure({{"Login.Exception", "Conference::ConferencePrepareError"}});
    const auto [errInfo, errName] = loginFails();
    // The first try plus eleven retries.
    EXPECT_EQ(count("login"), 12);
    EXPECT_EQ(errInfo, "The Meeting is not ready");
    // The server's exception name is not passed on here: once the retries are used up the dialog
    // gets the text alone.
    EXPECT_EQ(errName, "");
}

TEST_F(ConsoleLoginPeers, VisitorOfferAndVersionDemand)
{
    // The login repeats itself as a visitor after this refusal. The delay leaves 300 ms between
    // the arrival of a request and its answer, which the test uses to withdraw the refusal once
    // the second request is counted.
    script_->configure({{"Login.Exception", "Conference::MemberAlreadyInCanTryVisitor"},
                        {"Login.Description", "visitor-acc"},
                        {"Login.DelayMs", "300"}});
    QSignalSpy ok(&login(), &CLoginMgr::s_loginSuccess);
    login().startLogin();
    ASSERT_TRUE(waitUntil([&] { return script_->loginCount() >= 2; }));
    script_->configure({{"Login.Exception", ""}});
    ASSERT_TRUE(waitUntil([&] { return !ok.isEmpty(); }, 20000));
    const Conference::LoginRequest seen = script_->lastLogin();
    // The repeated request no longer carries the member id 77 but 0, together with the member type
    // 6.
    EXPECT_EQ(seen.memberID, 0);
    EXPECT_EQ(seen.memberType, 6);
    EXPECT_TRUE(login().isMemberTypeChanged());
    login().logout();
    // The run facts outlive the login, so the member id 77 is put back after the visitor's login;
    // other tests expect it in their requests.
    login().sharedRunFacts().setLogin(77, 1, "acc");

    // A version demand: the version first, then the failure.
    script_->configure({{"Login.Exception", "Conference::MismatchClientVersion"}, {"Login.Extra1", "9.9.9"}});
    QSignalSpy version(&login(), &CLoginMgr::s_needUpdateClientVer);
    const auto [errInfo, errName] = loginFails();
    ASSERT_EQ(version.size(), 1);
    EXPECT_EQ(version.value(0).value(0).toString(), "9.9.9");
    EXPECT_EQ(errName, "Conference::MismatchClientVersion");
}

TEST_F(ConsoleLoginPeers, LocateChoosingAnUnknownServerFails)
{
    // The console knows servers 1 and 2, so an answer of 9 matches neither. It ends with the same
    // text as a locate call that throws.
    script_->configure({{"Locate.Result", "9"}});
    EXPECT_EQ(loginFails().first, "No server avalible");
    script_->configure({{"Locate.Exception", "Resm::ResmError"}});
    EXPECT_EQ(loginFails().first, "No server avalible");
    // Covers both attempts: without a server chosen no login request is sent.
    EXPECT_EQ(count("login"), 0);
}

TEST_F(ConsoleLoginPeers, AModuleRefusingTheResponseUndoesTheOthers)
{
    // The server accepts this login; it is the transport stub that then refuses the response. The
    // attempt must end like a refused one, with state 0, no module proxies and no success signal.
    transportModule().failReInit = true;
    QSignalSpy ok(&login(), &CLoginMgr::s_loginSuccess);
    EXPECT_EQ(loginFails().first, "Program initialization failed");
    EXPECT_TRUE(ok.isEmpty());
    EXPECT_EQ(login().getLoginState(), 0);
    EXPECT_FALSE(login().getModuleProxy(0));
}

TEST_F(ConsoleLoginPeers, EndMeetingOnceWhileTheFirstRequestIsOut)
{
    loginOk();
    // Keeps the first request unanswered for 300 ms, so that the second endMeet() below falls into
    // that time.
    script_->configure({{"Op.endConference.DelayMs", "300"}});
    QSignalSpy ended(&login(), &CLoginMgr::s_endMeetResult);
    login().endMeet();
    // endMeet() changes the state at once, before the server has answered: 2 is logged in, 4 is
    // ending and 0 is logged out. State 4 is what the second call finds.
    EXPECT_EQ(login().getLoginState(), 4);
    login().endMeet();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 10000));
    EXPECT_EQ(count("endConference"), 1);
    EXPECT_TRUE(ended.value(0).value(0).toBool());
    EXPECT_EQ(login().getLoginState(), 0);
    EXPECT_EQ(transportModule().lineOffs, std::vector<int>{2});
}

TEST_F(ConsoleLoginPeers, AnswersOfAnEarlierAttemptAreIgnored)
{
    loginOk();
    // Each attempt has its own id, and an answer counts only if it carries the current one. With
    // current - 1 neither a late failure nor a late success may touch the running session.
    const int current = login().loginID();
    Conference::LoginResponse stale{};
    stale.termID = 99;
    login().OnLoginFailed(current - 1, "late", "Conference::AuthError");
    EXPECT_EQ(login().getLoginState(), 2);
    login().OnLoginSuccess(current - 1, stale);
    EXPECT_EQ(login().getLoginState(), 2);
    // A second start while logged in changes nothing.
    login().startLogin();
    // An unchanged id shows that no new attempt was begun.
    EXPECT_EQ(login().loginID(), current);
}

TEST_F(ConsoleLoginPeers, RecordingAnswersAndFailures)
{
    loginOk();
    QSignalSpy changed(&voice(), &AudioMgr::s_recordStateChange);
    QSignalSpy failed(&voice(), &AudioMgr::s_startRecordFailed);
    voice().startRecord();
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); }));
    // The flag is read after the state change has been signalled, not directly after
    // startRecord(), since the server has to answer first.
    EXPECT_TRUE(voice().isRecording());
    script_->configure({{"Op.AudioCtrl.stopRecord.Exception", "Conference::StartRecordError"}});
    QSignalSpy stopFailed(&voice(), &AudioMgr::s_stopRecordFailed);
    voice().stopRecord();
    ASSERT_TRUE(waitUntil([&] { return !stopFailed.isEmpty(); }));
    EXPECT_TRUE(voice().isRecording()) << "a failed stop leaves the flag";
    // A failed stop has a signal of its own and must not be reported as a failed start.
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(ConsoleLoginPeers, BeginningTheConferenceCallsTheHostWhoBecomesTelephoneHost)
{
    loginOk();
    auto& pstn = *static_cast<telcon::PSTN_CtrolLib*>(telcon::PSTN_CtrolLib::instance());
    // The number ending in 2 is scripted to go through state 1 to state 8, with 10 ms between
    // steps. The host's number has no script of its own, and its call gets through.
    script_->configure({{"Invite.StepMs", "10"}, {"Invite.States.8613900000002", "1,8"}});
    QSignalSpy answered(&pstn, &VPstnCtrol::s_beginConferenceRsp);
    QSignalSpy began(&pstn, &VPstnCtrol::s_conferenceBegin);
    QSignalSpy hostChanged(&pstn, &VPstnCtrol::s_PSTNHostChanged);
    Conference::Contact host{};
    host.id = 501;
    host.type = 1;
    host.name = "Host";
    host.phone = "8613800000001";
    pstn.beginConference(host);
    ASSERT_TRUE(waitUntil([&] { return !began.isEmpty(); }, 20000));
    // By the time the conference has begun the answer to the request must have arrived, and once
    // only.
    ASSERT_EQ(answered.size(), 1);
    EXPECT_EQ(answered[0][0].value<Conference::ContactIdType>().id, 501);
    EXPECT_EQ(answered[0][1].toString(), "8613800000001") << "the called number comes back with the answer";
    EXPECT_TRUE(pstn.isConferenceBegan());
    // The host entered as a telephone terminal with its number and took the role bits 4.
    EXPECT_EQ(pstn.getPSTNHostPhone(), "8613800000001");
    EXPECT_FALSE(hostChanged.isEmpty());
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    ASSERT_TRUE(members);
    // Members entered by telephone are found by contact, that is by id and type together: {501, 1}
    // is the host given above.
    MemberInfo* entered = members->findMemberByContactId(Conference::ContactIdType{501, 1});
    ASSERT_TRUE(entered);
    // Terminal type 2 is the telephone.
    EXPECT_EQ(entered->member.termType, 2);
    EXPECT_EQ(entered->member.phoneNumber, "8613800000001");

    // The server asked for the host answers with it; a busy number never enters.
    Conference::Contact busy{};
    busy.id = 502;
    busy.type = 1;
    busy.phone = "8613900000002";
    auto* invite = moduleAs<CInvite>(MODULE_PSTNCTL);
    ASSERT_TRUE(invite);
    QSignalSpy states(invite, &CInvite::s_inviteStateChanged);
    invite->callInvite(Conference::ContactSeq{busy}, false);
    ASSERT_TRUE(waitUntil(
        [&] {
            // Every state the call passes through is signalled, so all the recorded signals are
            // searched for this number in state 8 instead of just the first.
            for (const QList<QVariant>& told : states) {
                const auto member = told[1].value<Conference::InvitedMember>();
                if (member.contact.phone == "8613900000002" && member.state == 8)
                    return true;
            }
            return false;
        },
        20000));
    // Checked after the final state has been seen; before that, a missing member would prove
    // nothing.
    EXPECT_FALSE(members->findMemberByContactId(Conference::ContactIdType{502, 1}));

    // Hanging the host up: the call ends and the telephone terminal leaves.
    Conference::ConferenceSessionPrx::uncheckedCast(login().getModuleProxy(1))
        ->cancelCall(Conference::ContactIdType{501, 1});
    // The cancel call returns before the member list has changed here, so the member's leaving is
    // waited for.
    EXPECT_TRUE(waitUntil([&] {
        return !members->findMemberByContactId(Conference::ContactIdType{501, 1});
    }));
}

TEST_F(ConsoleLoginPeers, ALostConnectionDropsTheSessionAndALoginFollows)
{
    loginOk();
    QSignalSpy dropped(&login(), &CLoginMgr::s_systemDropped);
    // The signal is raised by hand and the real connection stays up. What is tested is the
    // reaction to the report, not how a loss is noticed.
    emit IceExceptionDeal::instance().s_iceNetworkException("connection lost");
    ASSERT_TRUE(waitUntil([&] { return !dropped.isEmpty(); }));
    EXPECT_EQ(login().getLoginState(), 0);
    EXPECT_EQ(transportModule().lineOffs, std::vector<int>{0});
    EXPECT_FALSE(login().getModuleProxy(0));
    EXPECT_FALSE(login().accessConnection().router());
    // The dialog's next attempt logs in again.
    loginOk();
    // One for each loginOk() above: the drop by itself does not start a login.
    EXPECT_EQ(script_->loginCount(), 2);
}

TEST_F(ConsoleLoginPeers, ARefreshSwitchesOnlyWhenTheServerInUseIsTwoLevelsWorse)
{
    loginOk();
    ASSERT_EQ(login().getAccessId(), 1);
    // Kept as a starting value, so that the comparison at the end does not depend on how many
    // detections ran before.
    const int detections = transport_->detections;
    // Level 1 against level 0: the session stays, nobody is asked.
    transport_->refresh(6, 0);
    QTest::qWait(200);
    // The one request is the login's own. The wait before it gives an unwanted second one time to
    // arrive.
    EXPECT_EQ(count("locate"), 1);
    EXPECT_EQ(login().getLoginState(), 2);

    // Level 4 against level 0: the resource manager is asked again and names server 2.
    script_->configure({{"Locate.Result", "2"}});
    QSignalSpy dropped(&login(), &CLoginMgr::s_systemDropped);
    transport_->refresh(25, 0);
    ASSERT_TRUE(waitUntil([&] { return !dropped.isEmpty(); }));
    EXPECT_EQ(count("locate"), 2);
    EXPECT_EQ(login().getLoginState(), 0);
    // The switch leaves the old session properly: the server gets its exit, although the drop has
    // been signalled already.
    EXPECT_TRUE(waitUntil([&] { return count("exit") == 1; }));
    // The next login goes to the chosen server at once, without a new detection.
    loginOk();
    EXPECT_EQ(login().getAccessId(), 2);
    // The server chosen during the refresh is remembered for the next login, so neither the
    // detections nor the locate requests grow.
    EXPECT_EQ(transport_->detections, detections);
    EXPECT_EQ(count("locate"), 2);
}

TEST_F(ConsoleLoginPeers, ARefreshDuringALoginLeavesItsRoadAlone)
{
    // A refresh while the login request is out, and one while the switch's login
    // connects the chosen server: each attempt goes on and logs in.
    script_->configure({{"Login.DelayMs", "1500"}});
    QSignalSpy ok(&login(), &CLoginMgr::s_loginSuccess);
    QSignalSpy failed(&login(), &CLoginMgr::s_loginFailed);
    login().startLogin();
    // The request has reached the server and its answer is 1.5 s away, so the refresh falls in
    // between.
    ASSERT_TRUE(waitUntil([&] { return count("login") == 1; }, 20000));
    transport_->refresh(0, 0);
    // Either outcome ends the wait, so a failed login shows up at once with its message and not as
    // a 20 s timeout.
    ASSERT_TRUE(waitUntil([&] { return !ok.isEmpty() || !failed.isEmpty(); }, 20000));
    ASSERT_TRUE(failed.isEmpty()) << failed.value(0).value(0).toString().toStdString();
    EXPECT_EQ(count("locate"), 1);

    script_->configure({{"Login.DelayMs", "0"}, {"Locate.Result", "2"}});
    QSignalSpy dropped(&login(), &CLoginMgr::s_systemDropped);
    transport_->refresh(25, 0);
    ASSERT_TRUE(waitUntil([&] { return !dropped.isEmpty(); }));
    login().startLogin();
    // Follows the start without a turn of the event loop, so the new attempt is still under way
    // when the refresh arrives.
    transport_->refresh(0, 0);
    // The spy has been there since the first login, so the second success makes two.
    ASSERT_TRUE(waitUntil([&] { return ok.size() == 2 || !failed.isEmpty(); }, 20000));
    ASSERT_TRUE(failed.isEmpty()) << failed.value(0).value(0).toString().toStdString();
    EXPECT_EQ(login().getAccessId(), 2);
    // One request from the first login and one from the switch. The two refreshes without loss add
    // none.
    EXPECT_EQ(count("locate"), 2);
}

TEST_F(ConsoleLoginPeers, TunnelModeResolvesTheWebServersHostFirst)
{
    MeetParamList& params = MeetParamList::instance();
    params.setValue("-TUNNEL", "1");
    params.setValue("-WEBSVR", "localhost:8080;elsewhere.invalid:80");
    // The parameters take effect through the run facts, so these are handed over again after each
    // change, here and at the end.
    loginpeers::handRunFacts();
    transport_->bound.clear();
    loginOk();
    EXPECT_EQ(transport_->bound, std::vector<std::string>{"127.0.0.1"});
    // The parameter list is a singleton, so tunnel mode would otherwise stay on for the tests that
    // follow.
    params.setValue("-TUNNEL", "0");
    loginpeers::handRunFacts();
}

TEST_F(ConsoleLoginPeers, ModulesTakeTheAnswerUpwardsAndGoOffLineDownwards)
{
    const QStringList reinits = {"reinit: LOGIN",   "reinit: MEMBER",    "reinit: INVITE",
                                 "reinit: PSTNCTL", "reinit: Ferrylink", "reinit: AUDIO"};
    const QStringList lineOffs = {"notify AUDIO lineOff...", "notify Ferrylink lineOff...",
                                  "notify PSTNCTL lineOff...", "notify INVITE lineOff...",
                                  "notify MEMBER lineOff..."};
    // The log already holds lines from earlier logins. Their number is remembered so that only
    // what this login and logout add is compared.
    const int before = log_->matching(reinits + lineOffs).size();
    loginOk();
    login().logout();
    // Comparing the whole remainder checks order and completeness together: a line that is
    // missing, repeated or out of place breaks the equality.
    EXPECT_EQ(log_->matching(reinits + lineOffs).mid(before), reinits + lineOffs);
    EXPECT_EQ(log_->count("notify LOGIN lineOff..."), 0);
}

TEST_F(ConsoleLoginPeers, AnUnansweredLoginFailsAfterItsTime)
{
    // The answer is held back for 3000 ms, ten times the 300 ms allowed, so the timeout comes
    // first.
    loginenv::timings().loginTimeoutMs = 300;
    script_->configure({{"Login.DelayMs", "3000"}});
    const auto [errInfo, errName] = loginFails();
    EXPECT_EQ(errInfo, "Server no response");
    EXPECT_EQ(login().getLoginState(), 0);
    // The attempt's router connection is gone with it: its answer cannot open a session.
    EXPECT_FALSE(login().accessConnection().router());
    EXPECT_EQ(log_->count("OnLoginTimeout(curLoginID:"), 1);
}

} // namespace consoleloginpeers_test
