/*
 * Answers three small interfaces of the test control server from a script that the test fills in.
 * Each operation first records its request as one line, then passes a closure holding the reply to
 * the script's answer() under the key "Op." plus the recorded name. The servants keep no state of
 * their own: all three share the one script handle given to addPartyServants, which also registers
 * them with the adapter.
 */
#include "PartyServants.h"

#include "Servants.h"

namespace peers {

namespace {

// Recorded as "ssLogin <account> <meetID> <memberType> <accessID> <callerNumber>"; the
// password stays out of the record. Scripted: "Op.ssLogin.TermID", ".Actor",
// ".TermType", ".Options", ".Began" (0 or 1), ".AudioStatus".
class SoftSwitchUserI : public Conference::SoftSwitchUser {
  public:
    explicit SoftSwitchUserI(const ScriptStatePtr& script) : script_(script) {}

    void login_async(const Conference::AMD_SoftSwitchUser_loginPtr& cb,
                     const Conference::SSLoginRequest& request, const Ice::Current&) override
    {
        script_->record(requestLine("ssLogin", request.account, request.meetID, int(request.memberType),
                                    request.accessID, request.callerNumber));
        // Without any scripting the caller becomes terminal 1 with actor 0 in an unlocked
        // conference that has begun. The lock flag is fixed and has no script key.
        Conference::SSLoginResponse rsp{};
        // The script holds plain ints, so the casts narrow without a check: a TermID of 65537
        // would arrive as 1.
        rsp.termID = static_cast<Ice::Short>(script_->getInt("Op.ssLogin.TermID", 1));
        rsp.actor = static_cast<Ice::Byte>(script_->getInt("Op.ssLogin.Actor", 0));
        rsp.roomLocked = false;
        rsp.termType = static_cast<Ice::Byte>(script_->getInt("Op.ssLogin.TermType", 0));
        rsp.options = script_->getInt("Op.ssLogin.Options", 0);
        rsp.conferenceBegan = script_->getInt("Op.ssLogin.Began", 1) != 0;
        rsp.audioStatus = static_cast<Conference::ASTATUS>(script_->getInt("Op.ssLogin.AudioStatus", 0));
        // The reply was filled from the script above and is captured by value, so script changes
        // made after this point do not affect it. The key uses the recorded name ssLogin, not the
        // operation's name login.
        script_->answer("Op.ssLogin", cb, [cb, rsp] { cb->ice_response(rsp); });
    }
    void callProgress_async(const Conference::AMD_SoftSwitchUser_callProgressPtr& cb, Ice::Int value1,
                            Ice::Int value2, const std::string& text, const Ice::Current&) override
    {
        script_->record(requestLine("callProgress", value1, value2, text));
        script_->answer("Op.callProgress", cb, [cb] { cb->ice_response(); });
    }

  private:
    ScriptStatePtr script_;
};

class AAAReportI : public Conference::AAAReport {
  public:
    explicit AAAReportI(const ScriptStatePtr& script) : script_(script) {}

    void callBalanceLess_async(const Conference::AMD_AAAReport_callBalanceLessPtr& cb,
                               const std::string& text1, const std::string& text2,
                               const Ice::Current&) override
    {
        script_->record(requestLine("callBalanceLess", text1, text2));
        script_->answer("Op.callBalanceLess", cb, [cb] { cb->ice_response(); });
    }

  private:
    ScriptStatePtr script_;
};

// "Op.getConfStatus.Result" is the status text; "" when none is scripted.
class WebAdminI : public Conference::WebAdmin {
  public:
    explicit WebAdminI(const ScriptStatePtr& script) : script_(script) {}

    void refresInvitees_async(const Conference::AMD_WebAdmin_refresInviteesPtr& cb,
                              const Ice::Current&) override
    {
        script_->record(requestLine("refresInvitees"));
        script_->answer("Op.refresInvitees", cb, [cb] { cb->ice_response(); });
    }
    void refreshOptions_async(const Conference::AMD_WebAdmin_refreshOptionsPtr& cb,
                              const Ice::Current&) override
    {
        script_->record(requestLine("refreshOptions"));
        script_->answer("Op.refreshOptions", cb, [cb] { cb->ice_response(); });
    }
    void getConfStatus_async(const Conference::AMD_WebAdmin_getConfStatusPtr& cb,
                             const Ice::Current&) override
    {
        script_->record(requestLine("getConfStatus"));
        // Read before answer() is called, so the text is the one scripted when the request came
        // in.
        const std::string status = script_->get("Op.getConfStatus.Result");
        script_->answer("Op.getConfStatus", cb, [cb, status] { cb->ice_response(status); });
    }

  private:
    ScriptStatePtr script_;
};

} // namespace

void addPartyServants(const Ice::ObjectAdapterPtr& adapter, const ScriptStatePtr& script)
{
    // Clients must use exactly these identities, which have no category. The adapter holds the
    // servants by counted handles, so nothing here deletes them. Registering an identity that the
    // adapter already has throws Ice::AlreadyRegisteredException, so this runs once per adapter.
    adapter->add(new SoftSwitchUserI(script), Ice::stringToIdentity("SoftSwitchUser"));
    adapter->add(new AAAReportI(script), Ice::stringToIdentity("AAAReport"));
    adapter->add(new WebAdminI(script), Ice::stringToIdentity("WebAdmin"));
}

} // namespace peers
