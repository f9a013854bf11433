// A test suite against the local peers: they start once for the suite (without the
// portal stub and the relay), and every test begins with the control server's script
// reset.
#pragma once

#include "tests/peers/PeerProcesses.h"
#include "tests/peers/ScriptConnection.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

namespace peers {

class ScriptedPeersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        peers_ = new PeerProcesses();
        ASSERT_TRUE(peers_->start(std::string(), PeerProcesses::NoExtras)) << "the local peers did not start";
    }
    static void TearDownTestSuite()
    {
        delete peers_;
        peers_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(peers_, nullptr);
        script_ = openScript(*peers_, ic_, 10000);
        ASSERT_TRUE(script_);
    }
    void TearDown() override
    {
        if (ic_)
            ic_->destroy();
    }

    inline static PeerProcesses* peers_ = nullptr;
    Ice::CommunicatorPtr ic_;
    ZtPeers::ScriptPrx script_;
};

} // namespace peers
