// zt_peer_walk as a user runs it: against peers started in a folder, it prints the
// call-backs both members received and the refusal, and ends with 0.
#include "PeerProcesses.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A shell command's output is collected here together with its end status, and the test judges
// zt_peer_walk by these two alone. One set of peers serves the first two runs, a plain one and one
// with files to upload and convert; the last run points at a folder that does not exist. The peers
// object has to live through the first two, since both take its folder as their argument.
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
    // The bytes are appended by count, as fread puts no terminating zero in the buffer. Reading
    // goes on to the end of the output before pclose waits for the command.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    // This is a wait status, not the plain exit code: an exit with 1 arrives as 256 on Linux.
    // Comparing it with 0 is therefore all the test does.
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
    // Each text is searched for on its own, so the order between entries is not checked. Where an
    // entry spans a line break, it ties a member's heading to the first call-back printed under
    // it.
    for (const char* line :
         {"member 1 (Alice, host) received:\n  VideoCallback.updateStatus 1 3 1\n",
          "member 2 (Bob) received:\n  VideoCallback.updateStatus 1 3 1\n",
          "  ScreenShareClient.notifyStartScreenShare {state 1 sharer 1 controller 0}\n",
          "  WhiteBoardCallback.notifyCreate {{1,1} \"Plan\"} 1\n",
          "  MediaCallback.notifyStartPlayMedia {2 0 \"film.mp4\"}\n",
          "  IMCallback.receiveIMMsg {#1 from 1 \"Alice\" to 32767 \"hello\"}\n",
          "  AnsQueCallback.askQuesNotify 1 {\"\" by 2 \"When is lunch?\"}\n",
          "  NoticeCallback.noticeReceived {#1 \"Break at noon\"}\n",
          "  RollCallCallback.rollCallConfirmed 2\n", "  MeetBridgeCallback.notifySetOutPutType 3 4 1\n",
          "  FileTransferCallback.OnFileTransferFinished 2 \"notes.txt\" 0\n",
          "refused: ::Conference::NotPermitError 403 \"only the sharer or a host stops a share\"",
          "refused: ::Conference::NotPermitError 403 \"only the sponsor or a host stops a roll call\""}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n--- output:\n" << out;
    }
    // An upload cut half way resumes where the server stopped; a PDF's pages are listed.
    const std::string upload = peers.dir() + "/walk-upload.bin";
    // Half of these 300000 bytes is 150000, which is why the output below must name 150000 both as
    // the start position and as the bytes still pushed.
    std::ofstream(upload, std::ios::binary) << std::string(300000, 'u');
    const std::string pdf = peers.dir() + "/walk.pdf";
    // A minimal document with one page; its MediaBox of 300 by 200 gives the expected "1 pages of
    // 300x200", and its file name the start of walk.pdf.1.png.
    std::ofstream(pdf, std::ios::binary)
        << "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids "
           "[3 0 R] /Count 1 >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] "
           ">>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    const std::string files = run(std::string(ZT_PEERS_BIN) + "/zt_peer_walk '" + peers.dir() +
                                      "' --upload '" + upload + "' --convert '" + pdf + "' 2>&1",
                                  status);
    EXPECT_EQ(status, 0) << files;
    for (const char* line : {"beginPush answered startpos 150000, 150000 bytes pushed to finish",
                             "fetched 300000 bytes in ranges from both servers", "(same as the source)",
                             "1 pages of 300x200:\n  walk.pdf.1.png"}) {
        EXPECT_NE(files.find(line), std::string::npos) << line << "\n--- output:\n" << files;
    }
    // Without started peers it says so and fails.
    const std::string none = run(std::string(ZT_PEERS_BIN) + "/zt_peer_walk /nonexistent 2>&1", status);
    EXPECT_NE(status, 0);
    // A non-zero status could have other causes, so the output must also name the command that
    // starts the peers.
    EXPECT_NE(none.find("peers.sh start"), std::string::npos) << none;
}

} // namespace
