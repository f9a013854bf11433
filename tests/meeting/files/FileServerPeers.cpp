/*
 * Starts the test servers and hands out engines that share one communicator, which is destroyed
 * before the server processes' own member goes.
 */
#include "FileServerPeers.h"

#include <QByteArray>

FileServerPeers::~FileServerPeers()
{
    if (m_communicator)
        m_communicator->destroy();
}

bool FileServerPeers::start(int count, bool sharedStore)
{
    // Set before the processes start, since that is when the count and store mode must be in
    // place.
    qputenv("ZT_PEERS_FILE_SERVERS", QByteArray::number(count));
    if (sharedStore)
        qputenv("ZT_PEERS_FS_SHARED", "1");
    else
        qunsetenv("ZT_PEERS_FS_SHARED");
    if (!m_processes.start(std::string(), peers::PeerProcesses::NoExtras))
        return false;
    m_communicator = makeClientCommunicator();
    FileEngineHarness::useShortTimings();
    return true;
}

std::unique_ptr<FileEngineHarness> FileServerPeers::member(const FileEngineOptions& options) const
{
    return std::make_unique<FileEngineHarness>(m_communicator, fileServerProxies(dir()), fileServerKey(dir()),
                                               options);
}
