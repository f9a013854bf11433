// The local test servers with their file servers and a client communicator that speaks
// to them: what the engine's tests against the servers start once per suite.
#pragma once

#include "FileEngineHarness.h"

#include "tests/peers/PeerProcesses.h"
#include "tests/support/TempProgramDir.h"

#include <Ice/Ice.h>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <string>

class FileServerPeers {
  public:
    FileServerPeers() = default;
    FileServerPeers(const FileServerPeers&) = delete;
    FileServerPeers& operator=(const FileServerPeers&) = delete;
    ~FileServerPeers();

    // Starts the peers with count file servers, which share one store when sharedStore
    // (as real ones synchronise theirs), and shortens the engines' waits; false when the
    // servers did not start.
    bool start(int count, bool sharedStore);

    const std::string& dir() const { return m_processes.dir(); }
    const Ice::CommunicatorPtr& communicator() const { return m_communicator; }
    // An engine of the member the options name, given every file server; not logged in yet.
    std::unique_ptr<FileEngineHarness> member(const FileEngineOptions& options) const;

  private:
    peers::PeerProcesses m_processes;
    Ice::CommunicatorPtr m_communicator;
};

// A suite against count file servers (sharing one store when sharedStore), started once
// for the suite and stopped after its last test.
template <int count, bool sharedStore> class FileServerPeersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        s_peers = new FileServerPeers;
        ASSERT_TRUE(s_peers->start(count, sharedStore));
    }
    static void TearDownTestSuite()
    {
        delete s_peers;
        s_peers = nullptr;
    }

    static inline FileServerPeers* s_peers = nullptr;
};

// Writes bytes to the file name in the test's folder (a test failure when it cannot): its path.
inline QString writeFileIn(const TempProgramDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.file(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) << path.toStdString();
    return path;
}
