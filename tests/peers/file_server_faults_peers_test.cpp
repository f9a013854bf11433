// Three test file servers sharing one store, as real ones synchronise theirs: a file or
// a partial upload stored through one is served by the others, and each server applies
// the faults scripted in its fault file.
#include "FileServerClient.h"
#include "PeerProcesses.h"
#include "servers/FileServerTicket.h"
#include "tests/support/LocalPeersSuite.h"

#include <Ice/Ice.h>

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

typedef std::vector<Ice::Byte> Bytes;
constexpr long long kFaultsMeeting = 5151;
constexpr short kOwner = 31;

class FileServerFaults : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    static void SetUpTestSuite()
    {
        ::setenv("ZT_PEERS_FILE_SERVERS", "3", 1);
        ::setenv("ZT_PEERS_FS_SHARED", "1", 1);
        // A window of two unanswered pulls per session, so that a test can fill it.
        ::setenv("ZT_PEERS_FS_PULL_WINDOW", "2", 1);
        LocalPeersSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        init.properties->setProperty("Ice.MessageSizeMax", "10240");
        communicator_ = Ice::initialize(init);
    }
    static void TearDownTestSuite()
    {
        communicator_->destroy();
        LocalPeersSuite::TearDownTestSuite();
    }
    void TearDown() override
    {
        for (int n = 1; n <= 3; ++n)
            script(n, "");
    }
    static void script(int n, const std::string& lines)
    {
        std::ofstream(peers_->value("FILE_SERVER" + std::to_string(n) + "_FAULTS"), std::ios::trunc) << lines;
    }
    static Conference::FileServerInfo server(int n)
    {
        peers::FileServerTicket ticket;
        ticket.meetID = kFaultsMeeting;
        ticket.termID = kOwner;
        return {peers_->value("FILE_SERVER" + std::to_string(n) + "_PROXY"),
                peers::signTicket(ticket, peers::readKeyFile(peers_->dir() + "/fileserver.key"))};
    }
    // Whether server n's output holds the text.
    static bool logHas(int n, const std::string& text)
    {
        std::ifstream log(peers_->dir() + "/fileserver" + std::to_string(n) + ".log");
        for (std::string line; std::getline(log, line);)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    static FileServer::FSClientPrx login(int n)
    {
        return peers::loginToFileServer(communicator_, server(n), kFaultsMeeting, kOwner);
    }
    static Bytes bytes(size_t size)
    {
        Bytes data(size);
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<Ice::Byte>((i * 2654435761u) >> 11);
        return data;
    }

    static Ice::CommunicatorPtr communicator_;
};

Ice::CommunicatorPtr FileServerFaults::communicator_;

TEST_F(FileServerFaults, OneStoreBehindEveryServer)
{
    const Bytes data = bytes(300000);
    const long long half = 150000;
    EXPECT_EQ(
        peers::pushFile(login(1), kOwner, "shared.bin", FileServer::FT_SHARE_FILE, data, half).pushedBytes,
        half);
    // Another server takes the upload up where the first one's copy ends.
    const peers::PushOutcome resumed =
        peers::pushFile(login(2), kOwner, "shared.bin", FileServer::FT_SHARE_FILE, data);
    EXPECT_EQ(resumed.begin.startpos, half);

    const FileServer::FSClientPrx third = login(3);
    const auto info = third->queryFileInfoMany({{kOwner, "shared.bin", FileServer::FT_SHARE_FILE}});
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].fstatus, FileServer::FILE_FINISHED);
    const Bytes fetched = peers::pullFile({login(1), login(2), third}, kOwner, "shared.bin",
                                          FileServer::FT_SHARE_FILE, info[0].md5, info[0].size);
    EXPECT_EQ(peers::md5Of(fetched), peers::md5Of(data));
    ASSERT_EQ(third->list().userFiles.size(), 1u);

    login(2)->delFile({kOwner, FileServer::FT_SHARE_FILE, "shared.bin"});
    EXPECT_TRUE(login(1)->queryFileInfoMany({{kOwner, "shared.bin", FileServer::FT_SHARE_FILE}}).empty());
}

TEST_F(FileServerFaults, ScriptedFaultsApplyAsWritten)
{
    const Bytes data = bytes(1000);
    peers::pushFile(login(1), kOwner, "faults.bin", FileServer::FT_SHARE_FILE, data);
    const std::string md5 = peers::md5Of(data);
    const FileServer::PullDataRequest pull{kOwner, "faults.bin", md5, FileServer::FT_SHARE_FILE, 0, 100};

    script(1, "pullData short 10 1\n");
    FileServer::FSClientPrx fs = login(1);
    EXPECT_EQ(fs->pullData(pull).size(), 10u);
    EXPECT_EQ(fs->pullData(pull).size(), 100u); // the line applied once

    script(1, "pullData long\n");
    EXPECT_EQ(fs->pullData(pull).size(), 101u);

    script(1, "pullData error 19 1\n");
    EXPECT_EQ(peers::fsErrorOf([&] { fs->pullData(pull); }), FileServer::FS_BUSY);

    script(1, "queryFileInfoMany unfinished\n");
    const auto info = fs->queryFileInfoMany({{kOwner, "faults.bin", FileServer::FT_SHARE_FILE}});
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].fstatus, FileServer::FILE_UNFINISHED);

    // The silent requests stay open: with one held, the next pull is within the window
    // of two; with two held, the next one is beyond it.
    const std::string beyond = "pullData beyond the window";
    const FileServer::FSClientPrx impatient =
        FileServer::FSClientPrx::uncheckedCast(fs->ice_invocationTimeout(500));
    script(1, "pullData silence 0 1\n");
    EXPECT_THROW(impatient->pullData(pull), Ice::InvocationTimeoutException);
    EXPECT_EQ(fs->pullData(pull).size(), 100u);
    EXPECT_FALSE(logHas(1, beyond));
    script(1, "pullData silence 1 1\n");
    EXPECT_THROW(impatient->pullData(pull), Ice::InvocationTimeoutException);
    EXPECT_EQ(fs->pullData(pull).size(), 100u);
    EXPECT_TRUE(logHas(1, beyond));

    script(2, "login4Client null 0 1\n");
    EXPECT_FALSE(login(2));
    EXPECT_TRUE(login(2));
}

} // namespace
