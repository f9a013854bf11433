// A test suite against the local test servers: they start once, before the suite's first
// test, with the extra servers the suite names, and end after its last test. When they do
// not start, the suite fails and none of its tests runs.
#pragma once

#include "tests/peers/PeerProcesses.h"
#include "tests/peers/RecordingMember.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

#include <memory>
#include <string>

namespace peers {

template <class Base = ::testing::Test, unsigned kExtras = PeerProcesses::AllExtras>
class LocalPeersSuite : public Base {
  protected:
    // A suite that prepares more (variables the servers read, a communicator of its own)
    // defines its own and calls this one.
    static void SetUpTestSuite()
    {
        peers_ = new PeerProcesses();
        ASSERT_TRUE(peers_->start(std::string(), kExtras)) << "the local peers did not start";
    }
    static void TearDownTestSuite()
    {
        delete peers_;
        peers_ = nullptr;
    }

    // A member that logs in through the servers' router.
    static std::unique_ptr<RecordingMember> member(int memberId, const char* nickname)
    {
        return std::make_unique<RecordingMember>(peers_->value("ROUTER_PROXY"), memberId, nickname);
    }
    // The control server's script, reached with `through`'s communicator but not through
    // the router, and emptied of what earlier tests scripted.
    static ZtPeers::ScriptPrx resetScript(const RecordingMember& through)
    {
        auto script = ZtPeers::ScriptPrx::uncheckedCast(
            through.communicator()->stringToProxy(peers_->value("SCRIPT_PROXY"))->ice_router(nullptr));
        script->reset();
        return script;
    }

    inline static PeerProcesses* peers_ = nullptr;
};

} // namespace peers
