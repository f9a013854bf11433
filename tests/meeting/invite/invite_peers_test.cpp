// The invitation module against the test control server through the router, with the
// real member module carrying the call states: request lines and server records, the
// tables, the scripted calls that end in a bound telephone member, hang-up, the
// answers with other id counts, refusals, lists, renames and the state texts.
#include "meeting/invite/AliceMemberPeersTest.h"
#include "meeting/invite/InviteLib.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/RecordingMember.h"

#include <tests/peers/slice/PeerScript.h>

#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace C = Conference;

namespace invitepeers_test {

constexpr int kMeeting = 8140;
// Used both as the login account and as the id of Alice's own contact. The script key
// "Login.Actor.11" in SetUp spells the number out, so the two have to change together.
constexpr int kAliceAccount = 11;

// Value initialisation leaves the fields without a parameter at zero or empty, so an id of 0 means
// that the contact brings no id of its own.
C::Contact contact(int id, int type, const char* name, const char* phone)
{
    C::Contact c{};
    c.id = id;
    c.type = static_cast<Ice::Byte>(type);
    c.name = name;
    c.phone = phone;
    return c;
}

// Call states as "<phone>:<state>" lines, in arrival order.
struct StateLog : public QObject {
    // Each line also starts with the number of the invitation type, so a ringing call reads "0
    // 0086755222:2" and an SMS line starts with "1 ". Passing this as the context object ends the
    // connection when the log is destroyed.
    explicit StateLog(CInvite* invite)
    {
        connect(invite, &CInvite::s_inviteStateChanged, this,
                [this](C::INVITE_TYPE type, C::InvitedMember m) {
                    lines << QString("%1 %2:%3")
                                 .arg(int(type))
                                 .arg(QString::fromStdString(m.contact.phone))
                                 .arg(m.state);
                });
    }
    QStringList lines;
};

class InvitePeers_ : public AliceMemberPeersTest {
  protected:
    // The order matters: the member module must exist before the login, because its callback
    // servant is handed over with it, and both modules are then initialised from the login
    // response. The state log comes last since it connects to the finished invitation module.
    void SetUp() override
    {
        startAlice(kAliceAccount);
        script_->configure({{"Login.Actor.11", "2"}});

        makeMembers();
        C::ModuleDict extra;
        extra["ConferenceCallback"] = alice_->publish(members_->getCallbackServant(), "ConferenceCallback");
        alice_->login(kMeeting, extra);
        members_->reInit(alice_->response());

        InvitePeers ip;
        // These lambdas capture the fixture and read its fields on every call. A test can
        // therefore change hasProxy_, loginState_ or option_ after the module has been built and
        // see the effect at the next request.
        ip.sessionProxy = [this] {
            return hasProxy_ ? alice_->session("ConferenceSession") : Ice::ObjectPrx();
        };
        ip.loginState = [this] { return loginState_.load(); };
        ip.myTermID = [this] { return members_->getMyTermID(); };
        ip.option = [this] { return option_; };
        ip.members = members_.get();
        invite_ = std::make_unique<InviteLib>(ip);
        invite_->reInit(alice_->response());
        states_ = std::make_unique<StateLog>(invite_.get());
    }
    // Teardown runs against the order of SetUp. The invitation module holds a plain pointer to the
    // member module and lambdas that reach into the fixture, so it has to go before the base class
    // takes down its own part.
    void TearDown() override
    {
        states_.reset();
        invite_.reset();
        AliceMemberPeersTest::TearDown();
    }

    std::vector<std::string> serverRequests(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // Calling rfind with position 0 matches at the start of the record only. A prefix also
        // finds longer operation names that begin with it.
        for (const std::string& r : script_->requests())
            if (r.rfind(prefix, 0) == 0)
                out.push_back(r);
        return out;
    }

    std::atomic<bool> hasProxy_{true};
    int option_ = 0;
    std::unique_ptr<InviteLib> invite_;
    std::unique_ptr<StateLog> states_;
};

TEST_F(InvitePeers_, ACallRunsItsStatesAndTheConnectedAccountEntersBoundThenHangsUp)
{
    // Only the number 0086755222 gets its own state sequence here; Alice's number runs 1, 2, 3.
    // New ids start at 500 and go to contacts sent with id 0, so Bob gets 500 and Bob two 501,
    // while Alice keeps 11.
    script_->configure({{"Invite.States.0086755222", "1,8"}, {"Op.InviteFirstId", "500"}});
    // The spies are created before the call, so that no signal can slip by before counting starts.
    QSignalSpy ids(invite_.get(), &CInvite::s_rspInviteID);
    QSignalSpy entered(members_.get(), &CMemberMgr::s_entered);
    QSignalSpy left(members_.get(), &CMemberMgr::s_left);
    // Three contacts share two numbers. The table is keyed by phone and ends up with two entries,
    // while the request and its answer still carry all three contacts in this order.
    const C::ContactSeq contacts = {contact(kAliceAccount, 1, "Alice phone", "008613800000011"),
                                    contact(0, 6, "Bob", "0086755222"),
                                    contact(0, 6, "Bob two", "0086755222")};
    invite_->callInvite(contacts, true);

    // One entry per number, the later contact's, stored before any answer.
    ASSERT_EQ(invite_->getInvitees().size(), 2);
    EXPECT_EQ(invite_->findInvitee("0086755222")->contact.name, "Bob two");
    EXPECT_EQ(invite_->findInvitee("0086755222")->state, 0);
    EXPECT_TRUE(logged("callInvite, FailedSendSms:1, members:(name:Alice phone, contactid:11, "
                       "phone:008613800000011);(name:Bob, contactid:0, phone:0086755222);"
                       "(name:Bob two, contactid:0, phone:0086755222);"));

    ASSERT_TRUE(waitUntil([&] { return ids.count() == 1; }));
    const C::ContactSeq answered = ids.at(0).at(1).value<C::ContactSeq>();
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered[0].id, kAliceAccount);
    EXPECT_EQ(answered[1].id, 500);
    EXPECT_EQ(answered[2].id, 501);
    // Both Bobs were answered, but the single entry for their number takes the id of the later
    // one, 501 and not 500.
    EXPECT_EQ(invite_->findInvitee("0086755222")->contact.id, 501);
    EXPECT_TRUE(logged("rspInviteResp(callInvite):Alice phone(contactid:11);Bob(contactid:500);"
                       "Bob two(contactid:501);"));
    EXPECT_EQ(serverRequests("callInvite").size(), 1u);

    // Seven lines are three for Alice's number plus two for each of the two contacts on the other
    // number. The lines are then filtered by phone, because the order between separate calls is
    // not fixed, only the order within one number.
    ASSERT_TRUE(waitUntil([&] { return states_->lines.size() >= 7; }));
    EXPECT_EQ(states_->lines.filter("008613800000011"),
              QStringList({"0 008613800000011:1", "0 008613800000011:2", "0 008613800000011:3"}));
    EXPECT_EQ(states_->lines.filter("0086755222"),
              QStringList({"0 0086755222:1", "0 0086755222:8", "0 0086755222:1", "0 0086755222:8"}));

    // The connected account enters as a telephone member bound to its owner.
    ASSERT_TRUE(waitUntil([&] { return entered.count() == 1; }));
    // The first argument of the signal is the terminal id of the new member, which is the key for
    // looking it up in the member module.
    const short phoneTerm = entered.at(0).at(0).value<short>();
    MemberInfo* phone = members_->getMemberInfo(phoneTerm);
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->member.termType, C::TERM_PHONE);
    EXPECT_EQ(phone->member.bindID, alice_->termID());
    EXPECT_EQ(phone->member.phoneNumber, "008613800000011");
    EXPECT_EQ(phone->member.contactId.id, kAliceAccount);

    // Hanging up ends the call and the telephone member leaves.
    C::ContactIdType id{};
    // A call is ended by contact id and type, not by phone. These are the values of the first
    // contact in the invitation above.
    id.id = kAliceAccount;
    id.type = 1;
    invite_->cancelCall(id);
    // The eighth line is the hang-up, state 4, after the seven seen before. The state and the
    // leaving member are reported by different modules, so the wait covers both before either is
    // checked.
    ASSERT_TRUE(waitUntil([&] { return left.count() == 1 && states_->lines.size() >= 8; }));
    EXPECT_EQ(states_->lines.last(), "0 008613800000011:4");
    EXPECT_EQ(left.at(0).at(1).value<C::Member>().termID, phoneTerm);
    EXPECT_TRUE(logged("Rsp: cancelCallResp."));
}

TEST_F(InvitePeers_, AnswersWithAnotherIdCount)
{
    struct Case {
        const char* name;
        bool sms;
        int ids;
        bool signal;
        const char* line;
    };
    // Too few ids are handled by kind. For calls it is an error and no signal follows; for SMS the
    // ids that did come are applied in order and the signal is sent. With four ids for three SMS,
    // 4 - 3 = 1 is ignored and the rest is used.
    const Case cases[] = {
        {"2 ids for 3 calls", false, 2, false, "rspInviteResp(addPSTNInvite) error(reqCount:3, rspCount:2)."},
        {"2 ids for 3 SMS", true, 2, true, "rspInviteResp(smsInvite):A(contactid:700);B(contactid:701);"},
        {"4 ids for 3 SMS", true, 4, true,
         "rspInviteResp(smsInvite) ignores 1 surplus ids (reqCount:3, rspCount:4)."},
    };
    // C brings its own id, 9, which makes it visible whether an entry kept the id from the
    // request.
    const C::ContactSeq contacts = {contact(0, 6, "A", "0086755001"), contact(0, 6, "B", "0086755002"),
                                    contact(9, 6, "C", "0086755003")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script_->configure({{"Op.InviteIdCount", std::to_string(c.ids)}, {"Op.InviteFirstId", "700"}});
        // A fresh spy in each round starts from zero, so signals of earlier rounds are not counted
        // again.
        QSignalSpy ids(invite_.get(), &CInvite::s_rspInviteID);
        if (c.sms)
            invite_->smsInvite(contacts);
        else
            invite_->addPSTNInvite(contacts, false);
        // The log line is checked first because the failing case has no signal that could be
        // waited for.
        ASSERT_TRUE(logged(c.line));
        if (!c.signal) {
            // The pending entries keep state 0 and their request ids.
            EXPECT_EQ(ids.count(), 0);
            EXPECT_EQ(invite_->findInvitee("0086755003")->contact.id, 9);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return ids.count() == 1; }));
        const C::ContactSeq answered = ids.at(0).at(1).value<C::ContactSeq>();
        ASSERT_EQ(answered.size(), 3u);
        EXPECT_EQ(answered[0].id, 700);
        EXPECT_EQ(answered[1].id, 701);
        // C ends with 9 in both SMS rounds. With two ids, 700 and 701 are used up by A and B, and
        // C keeps the id it was sent with.
        EXPECT_EQ(answered[2].id, c.ids > 2 ? 9 : 9);
        EXPECT_EQ(invite_->getSmsInvitees().value("0086755002").contact.id, 701);
    }
    EXPECT_TRUE(logged("addPSTNInvite, FailedSendSms:0, members:A(0086755001);B(0086755002);C(0086755003);"));
    // The SMS reached every number as sent.
    ASSERT_TRUE(waitUntil([&] { return states_->lines.filter("1 0086755003:1").size() == 2; }));
}

TEST_F(InvitePeers_, ARefusedInvitationDropsItsInvitees)
{
    // The two extra values fill the exception's fields and come back in the log line below as name
    // "phone" and value "0086755001".
    script_->configure({{"Op.callInvite.Exception", "Conference::FieldDuplicatedError"},
                        {"Op.callInvite.Extra1", "phone"},
                        {"Op.callInvite.Extra2", "0086755001"}});
    QSignalSpy failed(invite_.get(), &CInvite::s_invitedFail);
    invite_->callInvite({contact(0, 6, "A", "0086755001")}, false);
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    // Only the presence of a text is checked, not its wording. The signal also returns the
    // contacts that were refused, so a receiver can tell which invitation failed after the table
    // entry is gone.
    EXPECT_FALSE(failed.at(0).at(2).toString().isEmpty());
    EXPECT_EQ(failed.at(0).at(1).value<C::ContactSeq>().size(), 1u);
    EXPECT_TRUE(invite_->getInvitees().isEmpty());
    EXPECT_TRUE(logged(QString("Member(%1), function:callInvite failed! name:phone ,value:0086755001")
                           .arg(alice_->termID())));
}

TEST_F(InvitePeers_, ListsRefillBothTablesAndSelfInfoComesFromThem)
{
    QSignalSpy lists(invite_.get(), &CInvite::s_getInviteMembers);
    QSignalSpy ids(invite_.get(), &CInvite::s_rspInviteID);
    script_->configure({{"Invite.States", "1"}});
    invite_->smsInvite({contact(0, 6, "S", "0086755101")});
    invite_->callInvite({contact(kAliceAccount, 1, "Me", "0086755102")}, false);
    // Both answers must be in before the tables are cleared. Otherwise the server might not yet
    // know both invitees when its list is requested.
    ASSERT_TRUE(waitUntil([&] { return ids.count() == 2; }));
    // A later login starts from empty tables; the server's lists bring them back.
    invite_->reInit(alice_->response());
    EXPECT_TRUE(invite_->getInvitees().isEmpty());
    invite_->getInviteMembers();
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 1; }));
    EXPECT_TRUE(lists.at(0).at(0).toBool());
    // Call and SMS invitees live in separate tables, and each entry returns to the table of its
    // kind. Both hasCallInvitee and isInvitee look at calls only, so the SMS number ending in 101
    // is unknown to them.
    EXPECT_EQ(invite_->getSmsInvitees().keys(), QStringList({"0086755101"}));
    EXPECT_EQ(invite_->getInvitees().keys(), QStringList({"0086755102"}));
    EXPECT_TRUE(invite_->hasCallInvitee("0086755102"));
    EXPECT_FALSE(invite_->hasCallInvitee("0086755101"));
    EXPECT_FALSE(invite_->isInvitee("0086755101"));

    QSignalSpy self(invite_.get(), &CInvite::s_getSelfInviteInfo);
    invite_->getSelfInviteInfo();
    ASSERT_TRUE(waitUntil([&] { return self.count() == 1; }));
    EXPECT_EQ(self.at(0).at(0).toInt(), 1);

    // A list with the third kind and an empty one, as answers.
    C::InvitedMembersDict three;
    C::InvitedMember m{};
    m.contact = contact(1, 6, "X", "0086755201");
    m.state = 2;
    // The list stores a copy, so the same variable can be given the next phone number without
    // changing the entries already added.
    three[C::INV_TYPE_PSTN].push_back(m);
    m.contact.phone = "0086755202";
    three[C::INV_TYPE_SMS].push_back(m);
    m.contact.phone = "0086755203";
    three[C::INV_TYPE_EMAIL].push_back(m);
    InviteCooksPtr cookie = new InviteCooks(1, "getInviteMembers", 0, {});
    // The answer is handed straight to the response handler without a request, which allows lists
    // of a chosen shape. The same cookie serves the empty list further down.
    invite_->responses().getInviteMembersResp(three, cookie);
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 2; }));
    // A list replaces the tables instead of adding to them: the number ending in 102 is gone. The
    // third kind has no table, so the number ending in 203 appears in neither.
    EXPECT_EQ(invite_->getInvitees().keys(), QStringList({"0086755201"}));
    EXPECT_EQ(invite_->getInvitees().first().state, 2);
    EXPECT_EQ(invite_->getSmsInvitees().keys(), QStringList({"0086755202"}));
    invite_->responses().getInviteMembersResp(C::InvitedMembersDict(), cookie);
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 3; }));
    // An empty list still counts as success. It clears both tables and reports true, unlike the
    // failed request below, which reports false.
    EXPECT_TRUE(lists.at(2).at(0).toBool());
    EXPECT_TRUE(invite_->getInvitees().isEmpty() && invite_->getSmsInvitees().isEmpty());

    script_->configure({{"Op.getInviteMembers.Exception", "Common::ConferenceError"}});
    // The tables are empty at this point, so one SMS entry is put in by hand. It shows that a
    // failed request leaves the table as it was; without it, the size check could not tell keeping
    // from clearing.
    invite_->updateInvitee(C::INV_TYPE_SMS, m);
    invite_->getInviteMembers();
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 4; }));
    EXPECT_FALSE(lists.at(3).at(0).toBool());
    EXPECT_EQ(invite_->getSmsInvitees().size(), 1);
}

TEST_F(InvitePeers_, WithoutAProxyNothingIsSentAndNothingSignalled)
{
    // From here on the sessionProxy lambda returns a null proxy, although Alice is still logged
    // in.
    hasProxy_ = false;
    QSignalSpy any(invite_.get(), &CInvite::s_invitedFail);
    QSignalSpy removed(invite_.get(), &CInvite::s_removeInviteeFail);
    const C::Contact a = contact(0, 6, "A", "0086755301");
    invite_->getInviteMembers();
    invite_->getSelfInviteInfo();
    invite_->addPSTNInvite({a}, false);
    invite_->callInvite({a}, false);
    invite_->smsInvite({a});
    // The same contact was stored by the call above. The entry is taken out only when the removal
    // can be sent, so without a proxy it has to remain.
    invite_->removeInvitee(C::INV_TYPE_PSTN, a);
    invite_->cancelCall(C::ContactIdType());
    invite_->callCustomerService();
    invite_->modifyPSTNInviteeSync(C::INV_TYPE_PSTN, a);
    // Every operation called above must log its own line exactly once, so a new operation in this
    // test needs an entry in this list as well.
    for (const char* op :
         {"getInviteMembers", "getSelfInviteInfo", "addPSTNInvite", "callInvite", "smsInvite",
          "removeInvitee", "cancelCall", "callCustomerService", "modifyPSTNInviteeSync"})
        EXPECT_EQ(newLines(QString("Req: %1 failed, no proxy!").arg(op)).size(), 1) << op;
    // The stores come first and stay; the removal kept its entry.
    EXPECT_TRUE(invite_->isInvitee("0086755301"));
    EXPECT_EQ(invite_->getSmsInvitees().size(), 1);
    // Signals may be queued for the event loop. Running it once before counting makes sure that a
    // zero does not just mean "not delivered yet".
    QCoreApplication::processEvents();
    EXPECT_EQ(any.count() + removed.count(), 0);
    EXPECT_TRUE(serverRequests("callInvite").empty());
    EXPECT_TRUE(serverRequests("smsInvite").empty());
}

TEST_F(InvitePeers_, CallStatesPassOnlyWhileLoggedIn)
{
    script_->configure({{"Invite.States", "1,2"}});
    // The module asks for the login state when a call state arrives. Of the two values used in
    // this test, 1 blocks the signal and 2 lets it through.
    loginState_ = 1;
    invite_->callInvite({contact(0, 6, "A", "0086755401")}, false);
    // Two logged lines prove that both scripted states reached the module. The empty list below
    // therefore means they were held back, not that they were still on their way.
    ASSERT_TRUE(logged("inviteStateChanged(type:0", 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(states_->lines.isEmpty());
    loginState_ = 2;
    invite_->callInvite({contact(0, 6, "A", "0086755401")}, false);
    // Exactly two lines arrive, those of the second call. The states dropped before the login
    // state changed are not delivered later.
    ASSERT_TRUE(waitUntil([&] { return states_->lines.size() == 2; }));
    EXPECT_EQ(states_->lines, QStringList({"0 0086755401:1", "0 0086755401:2"}));
}

TEST_F(InvitePeers_, RenamesAndRemovals)
{
    QSignalSpy renamed(invite_.get(), &CInvite::s_modifyPSTNInvitee);
    QSignalSpy renameFailed(invite_.get(), &CInvite::s_modifyPSTNInviteeFail);
    QSignalSpy removed(invite_.get(), &CInvite::s_removeInvitee);
    QSignalSpy removeFailed(invite_.get(), &CInvite::s_removeInviteeFail);
    script_->configure({{"Invite.States", ""}});
    invite_->addPSTNInvite({contact(0, 6, "Old", "0086755501")}, false);
    // The invitation has to be answered first, so that the rename works on a settled entry and its
    // answer cannot mix with the one for the invitation.
    ASSERT_TRUE(logged("rspInviteResp(addPSTNInvite)"));

    invite_->modifyPSTNInviteeSync(C::INV_TYPE_PSTN, contact(0, 6, "New", "0086755501"));
    ASSERT_TRUE(waitUntil([&] { return renamed.count() == 1; }));
    // The signal carries the contact before and after the change. The old one comes from the
    // table, since the request itself contains only the new name.
    EXPECT_EQ(renamed.at(0).at(1).value<C::Contact>().name, "Old");
    EXPECT_EQ(renamed.at(0).at(2).value<C::Contact>().name, "New");
    EXPECT_EQ(invite_->findInvitee("0086755501")->contact.name, "New");

    // A number the table lacks, and the third kind: answered, but nothing to tell.
    invite_->modifyPSTNInviteeSync(C::INV_TYPE_PSTN, contact(0, 6, "Who", "0086755599"));
    // The phone does exist among the calls, but the type given here has no table, so the entry
    // named "New" must not be touched or reported.
    invite_->modifyPSTNInviteeSync(C::INV_TYPE_EMAIL, contact(0, 6, "Who", "0086755501"));
    // Three answers are one per rename so far, including the successful one. The sum below stays
    // at 1 because only that first rename produced a signal.
    ASSERT_TRUE(logged("Rsp: modifyPSTNInviteeResp.", 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(renamed.count() + renameFailed.count(), 1);

    script_->configure({{"Op.modifyPSTNInvitee.Exception", "Common::ConferenceError"},
                        {"Op.removeInvitee.Exception", "Conference::InviteeNotFoundError"}});
    invite_->modifyPSTNInviteeSync(C::INV_TYPE_PSTN, contact(0, 6, "Newer", "0086755501"));
    ASSERT_TRUE(waitUntil([&] { return renameFailed.count() == 1; }));
    // The table takes a new name only once the server has accepted it, so after the refusal "New"
    // is still there and not "Newer".
    EXPECT_EQ(invite_->findInvitee("0086755501")->contact.name, "New");

    // The entry goes when the removal is sent; a refusal does not bring it back.
    invite_->removeInvitee(C::INV_TYPE_PSTN, contact(1000, 6, "New", "0086755501"));
    // Checked without waiting, since the entry is dropped during the call itself and not when the
    // answer comes.
    EXPECT_FALSE(invite_->isInvitee("0086755501"));
    ASSERT_TRUE(waitUntil([&] { return removeFailed.count() == 1; }));
    EXPECT_FALSE(invite_->isInvitee("0086755501"));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(logged("removeInvitee, inviteType:0, id:1000, memberType:6"));
}

TEST_F(InvitePeers_, StateTextsAndTheCallOption)
{
    struct Case {
        int state;
        const char* call;
        const char* invitee;
    };
    // The two texts know different states. The negative ones have their own call text but give the
    // general failure text for an invitee, and 100 and 102 read the same in both because they do
    // not mention the person. State 9 is unknown to both and shows the fallback of each.
    const Case cases[] = {
        {-3, "Hunging up ...", "Invitation Ann failed"},
        {-2, "Submit failed", "Invitation Ann failed"},
        {-1, "Submitting ...", "Invitation Ann failed"},
        {0, "Waiting for a call", "Waiting for a call"},
        {1, "Call in progress ...", "Is calling to Ann..."},
        {2, "Ringing ...", "Ann is Ringing..."},
        {3, "Call connected", "Ann is connected"},
        {4, "Call ended", "Ann has hung up"},
        {5, "No answer", "Ann no answer"},
        {6, "Rejected", "Ann rejected"},
        {7, "Call failed", "Call to Ann failed"},
        {8, "User busy", "Ann is busy"},
        {100, "Billing account number is invalid", "Billing account number is invalid"},
        {101, "Call permission is not authorized", "Not allowed to call Ann"},
        {102, "Enterprise has insufficient account balance", "Enterprise has insufficient account balance"},
        {9, "Invitation failed", "Invitation Ann failed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(invite_->getCallStateText(c.state), c.call) << c.state;
        EXPECT_EQ(invite_->getInviteeStateText("Ann", c.state), c.invitee) << c.state;
    }
    // State 9 is logged twice, once by each of the two functions. For -1 the call text exists, so
    // its line comes from the invitee text. The spelling has to match the logged text exactly.
    EXPECT_TRUE(logged("getStateStr unkonwn state: 9", 2));
    EXPECT_TRUE(logged("getStateStr unkonwn state: -1"));
    // Bit 0x8 alone decides. The first value is 0x17, with several other bits set but not this
    // one, and gives false; the second is 0x9, which contains it, and gives true.
    option_ = 0x17 & ~0x8;
    EXPECT_FALSE(invite_->isPstnCallOption());
    option_ = 0x8 | 0x1;
    EXPECT_TRUE(invite_->isPstnCallOption());
    EXPECT_EQ(invite_->getModuleId(), 3);
}

} // namespace invitepeers_test
