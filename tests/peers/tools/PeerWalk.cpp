// zt_peer_walk DIR [--upload FILE] [--convert DOC.pdf]: walks the video, screen-share,
// whiteboard, media, file-notice, chat, question, notice, roll-call and bridge protocols
// against the local peers that "peers.sh start DIR" started. Two members log in through
// the router (Alice as host, Bob without a role) and a bridge terminal joins; each
// interface gets one request, and every call-back each member received is printed; then
// Bob tries requests the rules refuse.
// --upload: Alice uploads FILE to the first file server, the connection is cut half way
// and the upload resumes where the server stopped (its startpos is printed); she uploads
// it to the second one too, and the file is fetched in ranges from both, with its MD5.
// --convert: Alice uploads the PDF, has the first file server convert it and lists the
// pages, each fetched with its MD5.
// The walk starts from a clean meeting: it resets the control server's script.
// Exit code 1 when a step fails or a call-back does not arrive.
#include "tests/peers/FileServerClient.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/PeerPrograms.h"
#include "tests/peers/RecordingMember.h"

#include <ice/Control/FileTransferNotify.h>
#include <ice/Control/IM.h>
#include <ice/Control/MeetBridge.h>
#include <ice/Control/Notice.h>
#include <ice/Control/Question.h>
#include <ice/Control/rollcall.h>
#include <tests/peers/slice/PeerScript.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

namespace {

void print(peers::RecordingMember& m, const std::string& who)
{
    std::cout << "member " << m.termID() << " (" << who << ") received:\n";
    for (const std::string& line : m.log().lines())
        std::cout << "  " << line << "\n";
}

std::vector<Ice::Byte> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<Ice::Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string baseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Alice's upload of FILE: cut half way on the first server, resumed, then fetched in
// ranges from both servers.
bool upload(peers::RecordingMember& alice, int meeting, const std::string& path)
{
    const std::vector<Ice::Byte> bytes = readFile(path);
    const std::string name = baseName(path);
    const Conference::FileServerSeq& servers = alice.response().fileServers;
    if (servers.size() < 2) {
        std::cerr << "zt_peer_walk: the login named " << servers.size() << " file servers, not 2\n";
        return false;
    }
    const short me = alice.termID();
    FileServer::FSClientPrx first = peers::loginToFileServer(alice.communicator(), servers[0], meeting, me);
    const long long half = static_cast<long long>(bytes.size()) / 2;
    std::cout << "Alice: upload " << name << " (" << bytes.size() << " bytes, md5 " << peers::md5Of(bytes)
              << ") to file server 1, cut after " << half << " bytes\n";
    peers::pushFile(first, me, name, FileServer::FT_SHARE_FILE, bytes, half);
    first->ice_getConnection()->close(Ice::ConnectionCloseForcefully);
    first = peers::loginToFileServer(alice.communicator(), servers[0], meeting, me);
    const peers::PushOutcome resumed = peers::pushFile(first, me, name, FileServer::FT_SHARE_FILE, bytes);
    std::cout << "  logged in again; beginPush answered startpos " << resumed.begin.startpos << ", "
              << resumed.pushedBytes << " bytes pushed to finish\n";
    const FileServer::FSClientPrx second =
        peers::loginToFileServer(alice.communicator(), servers[1], meeting, me);
    peers::pushFile(second, me, name, FileServer::FT_SHARE_FILE, bytes);
    std::cout << "Alice: upload " << name << " to file server 2\n";
    alice.as<Conference::FileTransferSessionPrx>("FileTransferSession")
        ->fileTransferFinished(me, name, FileServer::FT_SHARE_FILE);

    FileServer::QueryFileInfoRequest query{me, name, FileServer::FT_SHARE_FILE};
    const FileServer::UserFileInfoSeq info = second->queryFileInfoMany({query});
    if (info.empty() || info.front().fstatus != FileServer::FILE_FINISHED) {
        std::cerr << "zt_peer_walk: file server 2 does not hold the finished file\n";
        return false;
    }
    const std::vector<Ice::Byte> fetched = peers::pullFile(
        {first, second}, me, name, FileServer::FT_SHARE_FILE, info.front().md5, info.front().size);
    std::cout << "Alice: fetched " << fetched.size() << " bytes in ranges from both servers, md5 "
              << peers::md5Of(fetched) << (fetched == bytes ? " (same as the source)\n" : " (DIFFERS)\n");
    for (size_t i = 0; i < 2; ++i) {
        const FileServer::ListResponse list = (i ? second : first)->list();
        std::cout << "  file server " << i + 1 << " lists";
        for (const auto& owner : list.userFiles)
            for (const auto& f : owner.files)
                std::cout << " " << owner.ownerId << "/" << f.fileName << " (" << f.size << " bytes)";
        std::cout << "; " << list.usedSpace << " of " << list.totalSpace << " KiB used\n";
    }
    return fetched == bytes;
}

// Alice's conversion of a PDF on the first file server: the pages it lists, each fetched.
bool convert(peers::RecordingMember& alice, int meeting, const std::string& path)
{
    const std::vector<Ice::Byte> bytes = readFile(path);
    const std::string name = baseName(path);
    const short me = alice.termID();
    const Conference::FileServerSeq& servers = alice.response().fileServers;
    if (servers.empty()) {
        std::cerr << "zt_peer_walk: the login named no file server\n";
        return false;
    }
    const FileServer::FSClientPrx fs =
        peers::loginToFileServer(alice.communicator(), servers[0], meeting, me);
    try {
        peers::pushFile(fs, me, name, FileServer::FT_CONTENT_FILE, bytes);
    } catch (const FileServer::FSExcept& ex) {
        if (ex.errCode != FileServer::FS_FILE_ALREADY_EXISTS)
            throw;
    }
    DocConverter::DocConvertRequest request{};
    request.meetId = meeting;
    request.ownerId = me;
    request.fileName = name;
    request.md5 = peers::md5Of(bytes);
    request.fileType = FileServer::FT_CONTENT_FILE;
    request.fileSize = request.origSize = static_cast<Ice::Long>(bytes.size());
    const std::string task = fs->convert(request);
    std::cout << "Alice: convert " << name << " -> task " << task << "; states";
    DocConverter::TaskState last = DocConverter::TaskIdle;
    const DocConverter::DocConvertResponse result = peers::waitForConversion(fs, task, [&last](auto state) {
        if (state != last)
            std::cout << " " << int(state);
        last = state;
    });
    std::cout << "\n  " << result.fileList.size() << " pages of " << result.pageWidth << "x"
              << result.pageHeight << ":\n";
    FileServer::QueryFileInfoRequestSeq queries;
    for (const std::string& page : result.fileList)
        queries.push_back({me, page, FileServer::FT_CONTENT_FILE});
    for (const FileServer::UserFileInfo& page : fs->queryFileInfoMany(queries)) {
        const std::vector<Ice::Byte> png =
            peers::pullFile({fs}, me, page.fileName, FileServer::FT_CONTENT_FILE, page.md5, page.size);
        std::cout << "  " << page.fileName << " " << png.size() << " bytes, md5 " << peers::md5Of(png)
                  << "\n";
    }
    return !result.fileList.empty();
}

} // namespace

int peers::peerWalkMain(int argc, char** argv)
{
    std::string uploadPath, convertPath;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--upload")
            uploadPath = argv[i + 1];
        else if (option == "--convert")
            convertPath = argv[i + 1];
    }
    if (argc < 2 || argc % 2 != 0) {
        std::cerr << "usage: zt_peer_walk <peers dir> [--upload FILE] [--convert DOC.pdf]\n";
        return 2;
    }
    std::map<std::string, std::string> env = peers::readPeersEnv(argv[1]);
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
        script->configure({{"Login.Actor.901", std::to_string(Conference::HOST_AT)},
                           {"Bridge.Member.903", "1003"},
                           {"Bridge.Online", "1003|Room 3|4711|Alice|Plan;1004|Room 4|0||"}});
        alice.login(kMeeting);
        bob.login(kMeeting);
        peers::RecordingMember room(env["ROUTER_PROXY"], 903, "Room 3");
        room.login(kMeeting);
        std::cout << "Alice is member " << alice.termID() << " (host), Bob is member " << bob.termID()
                  << ", the bridge terminal Room 3 is member " << room.termID() << "\n";

        std::cout << "Alice: VideoCtrl.startVideo\n";
        alice.video()->startVideo();
        std::cout << "Alice: ScreenShareCtrl.startScreenShare\n";
        alice.screenShare()->startScreenShare();
        Conference::WhiteBoardDescribe board{};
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

        std::cout << "Bob: FileTransferSession.fileTransferFinished notes.txt\n";
        bob.as<Conference::FileTransferSessionPrx>("FileTransferSession")
            ->fileTransferFinished(bob.termID(), "notes.txt", FileServer::FT_SHARE_FILE);
        std::cout << "Alice: FileTransferSession.delFileNotify " << bob.termID() << "/notes.txt\n";
        alice.as<Conference::FileTransferSessionPrx>("FileTransferSession")
            ->delFileNotify(bob.termID(), "notes.txt", FileServer::FT_SHARE_FILE);
        std::cout << "Alice: IMSession.sendIMMsg to all \"hello\"\n";
        Conference::InIMMsgInfo hello{32767, "All", {static_cast<Ice::Int>(0xFF000000), 10}, "hello", 0};
        alice.as<Conference::IMSessionPrx>("IMSession")->sendIMMsg(hello);
        std::cout << "Bob: AnsQuesCtrl.askQues \"When is lunch?\"\n";
        bob.as<Conference::AnsQuesCtrlPrx>("AnsQuesCtrl")
            ->askQues(Conference::QuesAsk{"", 0, bob.termID(), "When is lunch?"});
        std::cout << "Alice: NoticeSession.startNoticeMsg \"Break at noon\"\n";
        alice.as<Conference::NoticeSessionPrx>("NoticeSession")
            ->startNoticeMsg(Conference::NoticeInfo{1, Conference::FONT_NORMAL, true, 1, 2, "Break at noon"});
        std::cout << "Alice: RollCallSession.startRollCall, Bob: confirmRollCall\n";
        alice.as<Conference::RollCallSessionPrx>("RollCallSession")->startRollCall();
        bob.as<Conference::RollCallSessionPrx>("RollCallSession")->confirmRollCall();
        std::cout << "Alice: MeetBridge.setOutPutType " << room.termID() << " 4\n";
        alice.as<Conference::MeetBridgePrx>("BridgeCallBack")->setOutPutType(room.termID(), 4);

        // One notification of each interface reaches each member.
        const auto all = [](const std::vector<std::string>& lines) {
            int seen = 0;
            const char* const prefixes[] = {
                "VideoCallback.",        "ScreenShareClient.", "WhiteBoardCallback.", "MediaCallback.",
                "FileTransferCallback.", "IMCallback.",        "AnsQueCallback.",     "NoticeCallback.",
                "RollCallCallback.",     "MeetBridgeCallback."};
            for (const char* prefix : prefixes)
                for (const std::string& l : lines)
                    if (l.rfind(prefix, 0) == 0) {
                        ++seen;
                        break;
                    }
            return seen == int(std::size(prefixes));
        };
        const bool complete = alice.log().waitFor(all) && bob.log().waitFor(all);
        print(alice, "Alice, host");
        print(bob, "Bob");

        std::cout << "Bob: ScreenShareCtrl.stopScreenShare (not the sharer, not a host)\n";
        try {
            bob.screenShare()->stopScreenShare();
            std::cout << "  accepted\n";
        } catch (const Common::ConferenceError& ex) {
            std::cout << "  refused: " << ex.ice_id() << " " << ex.code << " \"" << ex.description << "\"\n";
        }
        std::cout << "Bob: RollCallSession.stopRollCall (not the sponsor, not a host)\n";
        try {
            bob.as<Conference::RollCallSessionPrx>("RollCallSession")->stopRollCall();
            std::cout << "  accepted\n";
        } catch (const Common::ConferenceError& ex) {
            std::cout << "  refused: " << ex.ice_id() << " " << ex.code << " \"" << ex.description << "\"\n";
        }
        if (!complete) {
            std::cerr << "zt_peer_walk: not every call-back arrived\n";
            return 1;
        }
        if (!uploadPath.empty() && !upload(alice, kMeeting, uploadPath))
            return 1;
        if (!convertPath.empty() && !convert(alice, kMeeting, convertPath))
            return 1;
    } catch (const Ice::Exception& ex) {
        std::cerr << "zt_peer_walk: " << ex << "\n";
        return 1;
    } catch (const std::exception& ex) {
        std::cerr << "zt_peer_walk: " << ex.what() << "\n";
        return 1;
    }
    return 0;
}
