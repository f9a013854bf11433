// A test suite against the local peers: they start once for the suite (without the
// portal stub and the relay), and every test begins with the control server's script
// reset.
#pragma once

#include "tests/peers/ScriptConnection.h"
#include "tests/support/LocalPeersSuite.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

namespace peers {

class ScriptedPeersTest : public LocalPeersSuite<::testing::Test, PeerProcesses::NoExtras> {
  protected:
    void SetUp() override
    {
        script_ = openScript(*peers_, ic_, 10000);
        ASSERT_TRUE(script_);
    }
    void TearDown() override
    {
        if (ic_)
            ic_->destroy();
    }

    Ice::CommunicatorPtr ic_;
    ZtPeers::ScriptPrx script_;
};

} // namespace peers
