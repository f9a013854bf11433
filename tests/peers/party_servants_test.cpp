// The control server's entries for the other parties (telephone switch, accounting,
// web administration): what they record and how the script makes them answer.
#include "tests/peers/ScriptedPeersTest.h"

#include <gtest/gtest.h>

#include <Ice/Ice.h>
#include <ice/Control/Conference.h>
#include <tests/peers/slice/PeerScript.h>

namespace {

// Each test builds direct proxies to three servants on the control server's own port and calls
// them as the outside party would. The fixture's script_ steers the same server from the side:
// configure sets the answers and has to run before the calls it shapes, and requests gives back
// what was recorded. Between them the tests cover normal answers, scripted refusals and the types
// and operation names served.
class PartyServants : public peers::ScriptedPeersTest {
  protected:
    Ice::ObjectPrx entry(const std::string& name)
    {
        return ic_->stringToProxy(name + ":tcp -h 127.0.0.1 -p " + peers_->value("CONTROL_PORT"));
    }
};

TEST_F(PartyServants, CallsAreRecordedAndAnsweredAsScripted)
{
    // checkedCast asks the server for the type and gives a null proxy when it says no, so the
    // assertion below tests all three entries before a call is made.
    auto soft = Conference::SoftSwitchUserPrx::checkedCast(entry("SoftSwitchUser"));
    auto aaa = Conference::AAAReportPrx::checkedCast(entry("AAAReport"));
    auto admin = Conference::WebAdminPrx::checkedCast(entry("WebAdmin"));
    ASSERT_TRUE(soft && aaa && admin) << "each entry answers for its own type";

    script_->configure(
        {{"Op.ssLogin.TermID", "9"}, {"Op.ssLogin.Began", "0"}, {"Op.getConfStatus.Result", "running"}});
    Conference::SSLoginRequest request{};
    request.account = "sw1";
    request.meetID = 4321;
    request.memberType = 3;
    // The expected record holds the account, 4321, 3, 2 and the caller number, but not this text;
    // the exact comparison at the end fails if the password gets into it.
    request.password = "pw-not-recorded";
    request.accessID = 2;
    request.callerNumber = "+4930123";
    const Conference::SSLoginResponse rsp = soft->login(request);
    EXPECT_EQ(rsp.termID, 9);
    EXPECT_FALSE(rsp.conferenceBegan);
    soft->callProgress(1, 2, "ringing");
    aaa->callBalanceLess("acct", "low");
    admin->refresInvitees();
    admin->refreshOptions();
    EXPECT_EQ(admin->getConfStatus(), "running");

    const std::vector<std::string> expected = {"ssLogin \"sw1\" 4321 3 2 \"+4930123\"",
                                               "callProgress 1 2 \"ringing\"",
                                               "callBalanceLess \"acct\" \"low\"",
                                               "refresInvitees",
                                               "refreshOptions",
                                               "getConfStatus"};
    // Whole vectors are compared, so order counts, and so would an additional request: the type
    // checks and the configure call must leave no entry.
    EXPECT_EQ(script_->requests(), expected);
}

TEST_F(PartyServants, ScriptedRefusalsReachTheCaller)
{
    auto soft = Conference::SoftSwitchUserPrx::uncheckedCast(entry("SoftSwitchUser"));
    auto aaa = Conference::AAAReportPrx::uncheckedCast(entry("AAAReport"));
    auto admin = Conference::WebAdminPrx::uncheckedCast(entry("WebAdmin"));
    // Refusals are set per operation, by the exception's scoped Slice name. refresInvitees gets
    // none, and the last call shows that it still succeeds.
    script_->configure({{"Op.ssLogin.Exception", "Conference::RoomLockedError"},
                        {"Op.callBalanceLess.Exception", "Common::ConferenceError"},
                        {"Op.callBalanceLess.Code", "17"},
                        {"Op.refreshOptions.Exception", "Conference::AuthError"},
                        {"Op.getConfStatus.Exception", "Conference::AuthError"}});
    EXPECT_THROW(soft->login(Conference::SSLoginRequest()), Conference::RoomLockedError);
    // EXPECT_THROW cannot look into the exception, so the scripted code 17 is read in a catch;
    // ADD_FAILURE covers a call that returns normally.
    try {
        aaa->callBalanceLess("a", "b");
        ADD_FAILURE() << "no refusal";
    } catch (const Common::ConferenceError& e) {
        EXPECT_EQ(e.code, 17);
    }
    EXPECT_THROW(admin->refreshOptions(), Conference::AuthError);
    // getConfStatus declares no exception: the caller learns only the name.
    EXPECT_THROW(admin->getConfStatus(), Ice::UnknownUserException);
    EXPECT_NO_THROW(admin->refresInvitees());
}

TEST_F(PartyServants, OnlyTheWireNameOfTheInviteeRefreshIsServed)
{
    const Ice::ByteSeq empty;
    Ice::ByteSeq out;
    // The generated proxy offers only the spelling refresInvitees, so the other one is sent by
    // name through ice_invoke, with no parameters to encode.
    EXPECT_THROW(entry("WebAdmin")->ice_invoke("refreshInvitees", Ice::Normal, empty, out),
                 Ice::OperationNotExistException);
    EXPECT_FALSE(entry("WebAdmin")->ice_isA("::Conference::AAAReport"));
    EXPECT_TRUE(entry("AAAReport")->ice_isA("::Conference::AAAReport"));
}

} // namespace
