// The two test file servers as members reach them: a login only with a fresh challenge
// and the control server's signed word, an upload cut half way and resumed, ranges from
// both servers adding up to one MD5, delete rights, a PDF's pages, silent sessions
// dropped, and the synchronising login.
#include "FileServerClient.h"
#include "RecordingMember.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/FileTransferNotify.h>
#include <tests/peers/slice/PeerScript.h>

#include "tests/support/LocalPeersSuite.h"
#include "tests/support/WaitUntil.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using peers::RecordingMember;
typedef std::vector<Ice::Byte> Bytes;

constexpr int kFileMeeting = 6060;
constexpr int kSessionTimeoutMs = 4000;

// A PDF of `pages` empty 200x100 pages.
Bytes pdfOf(int pages)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(3 + i) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return Bytes(out.begin(), out.end());
}

class FileServerPeers : public peers::LocalPeersSuite<> {
  protected:
    static void SetUpTestSuite()
    {
        ::setenv("ZT_PEERS_FS_SESSION_TIMEOUT_MS", std::to_string(kSessionTimeoutMs).c_str(), 1);
        LocalPeersSuite::SetUpTestSuite();
    }

    void SetUp() override
    {
        alice_ = member(21, "Alice");
        bob_ = member(22, "Bob");
        carol_ = member(23, "Carol");
        resetScript(*alice_)->configure({{"Login.Actor.21", std::to_string(Conference::HOST_AT)}});
        for (RecordingMember* m : {alice_.get(), bob_.get(), carol_.get()})
            m->login(kFileMeeting);
        ASSERT_EQ(alice_->response().fileServers.size(), 2u);
    }

    FileServer::FSClientPrx login(RecordingMember& m, size_t server)
    {
        return peers::loginToFileServer(m.communicator(), m.response().fileServers.at(server), kFileMeeting,
                                        m.termID());
    }
    FileServer::FSWorkerPrx worker(size_t server)
    {
        return FileServer::FSWorkerPrx::uncheckedCast(
            alice_->communicator()
                ->stringToProxy(alice_->response().fileServers.at(server).proxy)
                ->ice_router(nullptr));
    }
    static int codeOf(const std::function<void()>& call) { return peers::fsErrorOf(call); }

    std::unique_ptr<RecordingMember> alice_, bob_, carol_;
};

TEST_F(FileServerPeers, LoginNeedsAFreshChallengeAndTheControlServersWord)
{
    const std::string aliceInfo = alice_->response().fileServers[0].extra;
    const std::string bobInfo = bob_->response().fileServers[0].extra;
    std::string forgedHost = bobInfo;
    forgedHost[forgedHost.find(":0:") + 1] = '1'; // Bob claims to be a host
    const FileServer::FSWorkerPrx fs = worker(0);
    const short a = alice_->termID(), b = bob_->termID();
    struct Case {
        const char* what;
        std::function<FileServer::LoginRequest()> request;
        int code;
    };
    const std::vector<Case> cases = {
        {"a challenge never given",
         [&] {
             return FileServer::LoginRequest{kFileMeeting, a, {"0123", aliceInfo}};
         },
         FileServer::FS_BAD_CHALLENGE},
        {"another terminal's challenge",
         [&] {
             return FileServer::LoginRequest{kFileMeeting, a, {fs->getChallengeStr(b), aliceInfo}};
         },
         FileServer::FS_BAD_CHALLENGE},
        {"a challenge used before",
         [&] {
             FileServer::LoginRequest r{kFileMeeting, a, {fs->getChallengeStr(a), aliceInfo}};
             fs->login4Client(r);
             return r;
         },
         FileServer::FS_BAD_CHALLENGE},
        {"another member's loginInfo",
         [&] {
             return FileServer::LoginRequest{kFileMeeting, a, {fs->getChallengeStr(a), bobInfo}};
         },
         FileServer::FS_BAD_LOGIN_INFO},
        {"a loginInfo changed by its member",
         [&] {
             return FileServer::LoginRequest{kFileMeeting, b, {fs->getChallengeStr(b), forgedHost}};
         },
         FileServer::FS_BAD_LOGIN_INFO},
        {"another meeting",
         [&] {
             return FileServer::LoginRequest{kFileMeeting + 1, a, {fs->getChallengeStr(a), aliceInfo}};
         },
         FileServer::FS_BAD_LOGIN_INFO},
        {"no loginInfo",
         [&] {
             return FileServer::LoginRequest{kFileMeeting, a, {fs->getChallengeStr(a), ""}};
         },
         FileServer::FS_BAD_LOGIN_INFO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileServer::LoginRequest r = c.request();
        EXPECT_EQ(codeOf([&] { fs->login4Client(r); }), c.code);
    }
    const FileServer::FSClientPrx good = login(*alice_, 0);
    ASSERT_TRUE(good);
    EXPECT_NO_THROW(good->refresh());
    EXPECT_NO_THROW(good->stat());
}

TEST_F(FileServerPeers, UploadCutHalfWayResumesAndBothServersServeOneFile)
{
    Bytes data(5 * 1000 * 1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<Ice::Byte>((i * 2654435761u) >> 13);
    const short me = bob_->termID();
    FileServer::FSClientPrx first = login(*bob_, 0);
    const long long half = static_cast<long long>(data.size()) / 2;
    EXPECT_EQ(peers::pushFile(first, me, "big.bin", FileServer::FT_SHARE_FILE, data, half).pushedBytes, half);
    first->ice_getConnection()->close(Ice::ConnectionCloseForcefully);

    first = login(*bob_, 0);
    const peers::PushOutcome resumed = peers::pushFile(first, me, "big.bin", FileServer::FT_SHARE_FILE, data);
    EXPECT_EQ(resumed.begin.startpos, half);
    EXPECT_EQ(resumed.pushedBytes, static_cast<long long>(data.size()) - half);
    const FileServer::FSClientPrx second = login(*bob_, 1);
    peers::pushFile(second, me, "big.bin", FileServer::FT_SHARE_FILE, data);
    bob_->as<Conference::FileTransferSessionPrx>("FileTransferSession")
        ->fileTransferFinished(me, "big.bin", FileServer::FT_SHARE_FILE);

    // Carol fetches it in ranges from both servers.
    const std::vector<FileServer::FSClientPrx> both = {login(*carol_, 0), login(*carol_, 1)};
    const FileServer::UserFileInfoSeq info = both[1]->queryFileInfoMany(
        {{me, "big.bin", FileServer::FT_SHARE_FILE}, {me, "none", FileServer::FT_SHARE_FILE}});
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].fstatus, FileServer::FILE_FINISHED);
    EXPECT_EQ(info[0].md5, peers::md5Of(data));
    const Bytes fetched =
        peers::pullFile(both, me, "big.bin", FileServer::FT_SHARE_FILE, info[0].md5, info[0].size);
    EXPECT_EQ(peers::md5Of(fetched), peers::md5Of(data));
    EXPECT_TRUE(carol_->log().waitForLine("FileTransferCallback.OnFileTransferFinished 2 \"big.bin\" 0"));
    EXPECT_TRUE(alice_->log().waitForLine("FileTransferCallback.OnFileTransferFinished 2 \"big.bin\" 0"));
    EXPECT_TRUE(bob_->log().matching("FileTransferCallback.").empty()); // the uploader is not told
}

TEST_F(FileServerPeers, OnlyTheOwnerOrAHostDeletesAtTheServersAndInTheNotice)
{
    const FileServer::FSClientPrx bobFs = login(*bob_, 0);
    peers::pushFile(bobFs, bob_->termID(), "notes.txt", FileServer::FT_SHARE_FILE, {'h', 'i'});
    const FileServer::DelRequest del{bob_->termID(), FileServer::FT_SHARE_FILE, "notes.txt"};
    EXPECT_EQ(codeOf([&] { login(*carol_, 0)->delFile(del); }), FileServer::FS_NO_RIGHT);
    auto notice = [](RecordingMember& m) {
        return m.as<Conference::FileTransferSessionPrx>("FileTransferSession");
    };
    EXPECT_THROW(notice(*carol_)->delFileNotify(bob_->termID(), "notes.txt", FileServer::FT_SHARE_FILE),
                 Conference::NotPermitError);
    EXPECT_THROW(
        notice(*carol_)->fileTransferFinished(bob_->termID(), "notes.txt", FileServer::FT_SHARE_FILE),
        Conference::NotPermitError);
    EXPECT_THROW(
        notice(*bob_)->fileTransferFinished(bob_->termID(), "../notes.txt", FileServer::FT_SHARE_FILE),
        Common::ConferenceError);

    EXPECT_NO_THROW(login(*alice_, 0)->delFile(del));
    notice(*alice_)->delFileNotify(bob_->termID(), "notes.txt", FileServer::FT_SHARE_FILE);
    for (RecordingMember* m : {alice_.get(), bob_.get(), carol_.get()})
        EXPECT_TRUE(m->log().waitForLine("FileTransferCallback.OnDelFileNotify 1 2 \"notes.txt\" 0"));
    EXPECT_TRUE(bobFs->queryFileInfoMany({{bob_->termID(), "notes.txt", FileServer::FT_SHARE_FILE}}).empty());
}

TEST_F(FileServerPeers, APdfIsRenderedIntoItsOwnersPages)
{
    const FileServer::FSClientPrx fs = login(*alice_, 0);
    const short me = alice_->termID();
    const Bytes pdf = pdfOf(3);
    peers::pushFile(fs, me, "deck.pdf", FileServer::FT_CONTENT_FILE, pdf);
    DocConverter::DocConvertRequest request{kFileMeeting,
                                            me,
                                            "deck.pdf",
                                            peers::md5Of(pdf),
                                            FileServer::FT_CONTENT_FILE,
                                            static_cast<Ice::Long>(pdf.size()),
                                            static_cast<Ice::Long>(pdf.size()),
                                            {}};
    std::vector<DocConverter::TaskState> states;
    const DocConverter::DocConvertResponse result = peers::waitForConversion(
        fs, fs->convert(request), [&states](DocConverter::TaskState s) { states.push_back(s); });
    ASSERT_EQ(result.fileList.size(), 3u);
    EXPECT_EQ(result.pageWidth, 200);
    EXPECT_EQ(result.pageHeight, 100);
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
    // Any member fetches the pages as the owner's content files.
    const FileServer::FSClientPrx bobFs = login(*bob_, 0);
    for (const std::string& page : result.fileList) {
        SCOPED_TRACE(page);
        const FileServer::UserFileInfoSeq info =
            bobFs->queryFileInfoMany({{me, page, FileServer::FT_CONTENT_FILE}});
        ASSERT_EQ(info.size(), 1u);
        const Bytes png =
            peers::pullFile({bobFs}, me, page, FileServer::FT_CONTENT_FILE, info[0].md5, info[0].size);
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(Bytes(png.begin(), png.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
    }
    // Bob may not convert Alice's file; a text is no PDF.
    EXPECT_EQ(codeOf([&] { bobFs->convert(request); }), FileServer::FS_NO_RIGHT);
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    peers::pushFile(fs, me, "note.txt", FileServer::FT_CONTENT_FILE, text);
    request.fileName = "note.txt";
    request.md5 = peers::md5Of(text);
    EXPECT_THROW(peers::waitForConversion(fs, fs->convert(request), nullptr),
                 FileServer::DocConversionException);
    DocConverter::DocConvertResponse none{};
    EXPECT_EQ(codeOf([&] { fs->convertTaskState("task-unknown", none); }), FileServer::FS_NO_SUCH_TASK);
}

TEST_F(FileServerPeers, SilentSessionsAreDroppedAndRefreshedOnesKept)
{
    const FileServer::FSClientPrx silent = login(*bob_, 1);
    const FileServer::FSClientPrx lively = login(*carol_, 1);
    EXPECT_TRUE(waitUntil(
        [&] {
            lively->refresh();
            try {
                silent->ice_ping(); // answered by the object, without counting as the member's request
                return false;
            } catch (const Ice::ObjectNotExistException&) {
                return true;
            }
        },
        60000, 200));
    EXPECT_NO_THROW(lively->stat());
}

TEST_F(FileServerPeers, SyncLoginGivesARecordingSession)
{
    const FileServer::FSWorkerPrx fs = worker(1);
    const Conference::FileServerInfo& info = alice_->response().fileServers[1];
    FileServer::LoginRequest request{
        kFileMeeting, alice_->termID(), {fs->getChallengeStr(alice_->termID()), info.extra}};
    const FileServer::FSSyncPrx sync =
        FileServer::FSSyncPrx::uncheckedCast(fs->login4Sync(request)->ice_router(nullptr));
    sync->notifySync(FileServer::SyncNotification{42, FileServer::SYNC_ADD, "a.txt", {{"k", "v"}}});
    const FileServer::DataSeq recorded = sync->getSyncFileData();
    EXPECT_EQ(std::string(recorded.begin(), recorded.end()), "notifySync 42 0 a.txt 1\n");
    EXPECT_EQ(fs->getSessionTimeout(), kSessionTimeoutMs);
}

} // namespace
