// zt_peer_walk DIR: walks the video, screen-share, whiteboard and media protocols against
// the local peers that "peers.sh start DIR" started. Two members log in through the
// router (Alice as host, Bob without a role), each interface gets one request, and every
// call-back each member received is printed; then Bob tries one request the rules refuse.
// The walk starts from a clean meeting: it resets the control server's script.
// Exit code 1 when a step fails or a call-back does not arrive.
#include "tests/peers/RecordingMember.h"

#include <tests/peers/slice/PeerScript.h>

#include <fstream>
#include <iostream>
#include <map>

namespace {

std::map<std::string, std::string> readEnv(const std::string& path)
{
    std::map<std::string, std::string> env;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return env;
}

void print(peers::RecordingMember& m, const std::string& who)
{
    std::cout << "member " << m.termID() << " (" << who << ") received:\n";
    for (const std::string& line : m.log().lines())
        std::cout << "  " << line << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: zt_peer_walk <peers dir>\n";
        return 2;
    }
    std::map<std::string, std::string> env = readEnv(std::string(argv[1]) + "/peers.env");
    if (env["ROUTER_PROXY"].empty() || env["SCRIPT_PROXY"].empty()) {
        std::cerr << "zt_peer_walk: no peers.env in " << argv[1] << " (run peers.sh start first)\n";
        return 1;
    }
    try {
        constexpr int kMeeting = 4711;
        peers::RecordingMember alice(env["ROUTER_PROXY"], 901, "Alice");
        peers::RecordingMember bob(env["ROUTER_PROXY"], 902, "Bob");
        const ZtPeers::ScriptPrx script = ZtPeers::ScriptPrx::uncheckedCast(
            alice.communicator()->stringToProxy(env["SCRIPT_PROXY"])->ice_router(nullptr));
        script->reset();
        script->configure({{"Login.Actor.901", std::to_string(Conference::HOST_AT)}});
        alice.login(kMeeting);
        bob.login(kMeeting);
        std::cout << "Alice is member " << alice.termID() << " (host), Bob is member " << bob.termID()
                  << "\n";

        std::cout << "Alice: VideoCtrl.startVideo\n";
        alice.video()->startVideo();
        std::cout << "Alice: ScreenShareCtrl.startScreenShare\n";
        alice.screenShare()->startScreenShare();
        Conference::WhiteBoardDescribe board;
        board.tid.ownerID = alice.termID();
        board.tid.index = 1;
        board.type = Conference::WBT_WHITEBOARD;
        board.format = Conference::WBDT_TYPE0;
        board.name = "Plan";
        board.width = 1280;
        board.height = 720;
        board.scale = Conference::WBS_STEP1;
        board.rotate = Conference::WBR_0;
        board.pageCount = 1;
        board.curPage = board.animId = board.animFrames = 0;
        board.showThum = board.allAllow = false;
        std::cout << "Alice: WhiteBoardCtrl.create " << board.name << "\n";
        alice.whiteBoard()->create(board);
        std::cout << "Bob: MediaCtrl.startPlayMedia film.mp4\n";
        bob.media()->startPlayMedia("film.mp4");

        // One notification of each interface reaches each member.
        const auto allFour = [](const std::vector<std::string>& lines) {
            int seen = 0;
            for (const char* prefix :
                 {"VideoCallback.", "ScreenShareClient.", "WhiteBoardCallback.", "MediaCallback."})
                for (const std::string& l : lines)
                    if (l.rfind(prefix, 0) == 0) {
                        ++seen;
                        break;
                    }
            return seen == 4;
        };
        const bool complete = alice.log().waitFor(allFour) && bob.log().waitFor(allFour);
        print(alice, "Alice, host");
        print(bob, "Bob");

        std::cout << "Bob: ScreenShareCtrl.stopScreenShare (not the sharer, not a host)\n";
        try {
            bob.screenShare()->stopScreenShare();
            std::cout << "  accepted\n";
        } catch (const Common::ConferenceError& ex) {
            std::cout << "  refused: " << ex.ice_id() << " " << ex.code << " \"" << ex.description << "\"\n";
        }
        if (!complete) {
            std::cerr << "zt_peer_walk: not every call-back arrived\n";
            return 1;
        }
    } catch (const Ice::Exception& ex) {
        std::cerr << "zt_peer_walk: " << ex << "\n";
        return 1;
    }
    return 0;
}
