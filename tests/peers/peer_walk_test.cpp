// zt_peer_walk as a user runs it: against peers started in a folder, it prints the
// call-backs both members received and the refusal, and ends with 0.
#include "PeerProcesses.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& command, int& status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    status = ::pclose(pipe);
    return out;
}

TEST(PeerWalk, PrintsWhatEachMemberReceivedAndTheRefusal)
{
    peers::PeerProcesses peers;
    ASSERT_TRUE(peers.start());
    int status = 0;
    const std::string out =
        run(std::string(ZT_PEERS_BIN) + "/zt_peer_walk '" + peers.dir() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    for (const char* line :
         {"member 1 (Alice, host) received:\n  VideoCallback.updateStatus 1 3 1\n",
          "member 2 (Bob) received:\n  VideoCallback.updateStatus 1 3 1\n",
          "  ScreenShareClient.notifyStartScreenShare {state 1 sharer 1 controller 0}\n",
          "  WhiteBoardCallback.notifyCreate {{1,1} \"Plan\"} 1\n",
          "  MediaCallback.notifyStartPlayMedia {2 0 \"film.mp4\"}\n",
          "refused: ::Conference::NotPermitError 403 \"only the sharer or a host stops a share\""}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n--- output:\n" << out;
    }
    // Without started peers it says so and fails.
    const std::string none = run(std::string(ZT_PEERS_BIN) + "/zt_peer_walk /nonexistent 2>&1", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(none.find("peers.sh start"), std::string::npos) << none;
}

} // namespace
