// A suite against the local peers (started once, without the portal stub and the relay)
// with a program directory and its log: every test has Alice as a recording member of
// the router, the control server's script reset, and Alice's member module on her
// session once the test makes it.
#pragma once

#include "meeting/members/MemberLib.h"
#include "support/LocalPeersSuite.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/RecordingMember.h"

#include <tests/peers/slice/PeerScript.h>

#include <atomic>
#include <gtest/gtest.h>
#include <memory>

class AliceMemberPeersTest : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        log_ = new LogCapture(dir_->path());
        LocalPeersSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
    }
    static void TearDownTestSuite()
    {
        LocalPeersSuite::TearDownTestSuite();
        delete log_;
        delete dir_;
    }

    // Alice as a recording member with the given account; the script reset.
    void startAlice(int account)
    {
        ASSERT_NE(peers_, nullptr);
        logStart_ = log_->lines().size();
        alice_ = std::make_unique<peers::RecordingMember>(router(), account, "Alice");
        script_ = ZtPeers::ScriptPrx::uncheckedCast(
            alice_->communicator()->stringToProxy(peers_->value("SCRIPT_PROXY"))->ice_router(nullptr));
        script_->reset();
    }
    // Alice's member module on her conference session (not yet logged in).
    void makeMembers()
    {
        MemberPeers mp;
        mp.loginState = [this] { return loginState_.load(); };
        mp.sessionProxy = [this] { return alice_->session("ConferenceSession"); };
        mp.callbackCategory = [] { return std::string(); };
        mp.isWifi = [] { return false; };
        mp.netState = [] { return 10; };
        mp.updateTermNum = [](int) {};
        members_ = std::make_unique<MemberLib>(mp);
    }
    void TearDown() override
    {
        alice_.reset();
        members_.reset();
    }

    static std::string router() { return peers_->value("ROUTER_PROXY"); }
    // Log lines written by this test that contain text.
    QStringList newLines(const QString& text) const { return log_->lines().mid(logStart_).filter(text); }
    bool logged(const QString& text, int count = 1) const
    {
        return waitUntil([&] { return newLines(text).size() >= count; }, 30000, 10);
    }

    inline static TempProgramDir* dir_ = nullptr;
    inline static LogCapture* log_ = nullptr;
    int logStart_ = 0;
    std::atomic<int> loginState_{2};
    std::unique_ptr<peers::RecordingMember> alice_;
    ZtPeers::ScriptPrx script_;
    std::unique_ptr<MemberLib> members_;
};
