/*
 * Builds a ShareFile engine whose surroundings are lambdas and recorders, then drives its login.
 * The constructor hands the engine its callbacks and a login response with one signed ticket entry
 * per server; start() triggers the login and waits until each connection holds a client proxy.
 * Transfers report back as posted Qt events, which the recorder stores before it calls its hooks.
 */
#include "FileEngineHarness.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/servers/FileServerTicket.h"
#include "tests/support/WaitUntil.h"

#include <QCryptographicHash>

#include <fstream>
#include <map>

bool TransferRecorder::event(QEvent* e)
{
    if (e->type() == kFileProgressEventType) {
        progress.push_back(static_cast<QFileProgressEvent*>(e)->percent);
        if (onProgress)
            onProgress();
        return true;
    }
    // Fields are filled before onSettled runs, so a hook that ends a wait loop can already read
    // the outcome.
    if (e->type() == kFileFailEventType) {
        failures.push_back(static_cast<QFileFailEvent*>(e)->errInfo);
        if (onSettled)
            onSettled();
        return true;
    }
    if (e->type() == kFileFinishEventType) {
        auto* f = static_cast<QFileFinishEvent*>(e);
        ++finishes;
        finishMd5 = f->md5;
        finishSize = f->size;
        finishSvrId = f->svrId;
        if (onSettled)
            onSettled();
        return true;
    }
    return QObject::event(e);
}

void FileEngineHarness::useShortTimings()
{
    // Writes through a reference to settings that engines share, so the short waits stay in force
    // after the caller returns.
    FileTimings& t = fileTimings();
    t.checkConnectMs = 100;
    t.keepAliveMs = 1000;
    t.monitorMs = 200;
    t.noAnswerMs = 1500;
    t.rebindMs = 2000;
    t.cycInfoMs = 500;
    t.speedMs = 300;
}

FileEngineHarness::FileEngineHarness(const Ice::CommunicatorPtr& communicator,
                                     const std::vector<std::string>& servers, const std::string& key,
                                     const FileEngineOptions& options)
{
    FilePeers peers;
    // The lambda holds the shared int itself, so a later setLoginState() is what the engine reads
    // at its next query.
    std::shared_ptr<int> state = m_loginState;
    peers.loginState = [state] { return *state; };
    peers.myTermId = [options] { return options.termId; };
    peers.meetId = [options] { return static_cast<int>(options.meetId); };
    peers.communicatorReady = [] { return true; };
    peers.stringToProxy = [communicator](const std::string& text, int timeoutMs) -> Ice::ObjectPrx {
        try {
            // The null router makes the proxy connect directly; text that Ice cannot parse ends as
            // a null proxy instead of an exception.
            return communicator->stringToProxy(text)->ice_router(nullptr)->ice_invocationTimeout(timeoutMs);
        } catch (const Ice::Exception&) {
            return nullptr;
        }
    };
    const qint64 freeBytes = options.freeBytes;
    peers.folderSpace = [freeBytes](const QString& folder) {
        FileFolderSpace space = folderSpaceOf(folder);
        // Zero counts as a real figure and simulates a full disk; only negative values keep the
        // measured space.
        if (freeBytes >= 0) {
            space.known = true;
            space.freeBytes = freeBytes;
        }
        return space;
    };
    RecordingNotifier* notifier = &m_notifier;
    peers.notifier = [notifier] { return notifier; };
    m_engine.reset(new ShareFile(peers));

    peers::FileServerTicket ticket;
    ticket.meetID = options.meetId;
    ticket.termID = options.termId;
    ticket.host = options.host;
    Conference::LoginResponse response{};
    for (const std::string& proxy : servers)
        response.fileServers.push_back(Conference::FileServerInfo{proxy, peers::signTicket(ticket, key)});
    m_servers = response.fileServers;
    m_engine->reInit(response);
}

FileEngineHarness::~FileEngineHarness()
{
    m_engine->unInit();
}

int FileEngineHarness::loggedInCount() const
{
    int n = 0;
    for (const auto& [id, info] : m_engine->connectMgr()->connections())
        n += info.clientPrx ? 1 : 0;
    return n;
}

bool FileEngineHarness::start(int limitMs)
{
    m_engine->slot_loginSuccess();
    // Counted after the login slot has run; with an empty connection list the wait succeeds at
    // once, as 0 == 0.
    const int all = static_cast<int>(m_engine->connectMgr()->connections().size());
    return waitUntil([&] { return loggedInCount() == all; }, limitMs);
}

std::vector<std::string> fileServerProxies(const std::string& peersDir)
{
    const auto env = peers::readPeersEnv(peersDir);
    std::vector<std::string> out;
    // Numbering starts at 1 and ends at the first gap: with entries 1, 2 and 4, only two proxies
    // are returned.
    for (int n = 1;; ++n) {
        auto it = env.find("FILE_SERVER" + std::to_string(n) + "_PROXY");
        if (it == env.end())
            return out;
        out.push_back(it->second);
    }
}

std::string fileServerKey(const std::string& peersDir)
{
    return peers::readKeyFile(peersDir + "/fileserver.key");
}

Ice::CommunicatorPtr makeClientCommunicator()
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    // Ice counts this in kilobytes, so a message may reach 10 MiB.
    init.properties->setProperty("Ice.MessageSizeMax", "10240");
    init.properties->setProperty("Ice.Warn.Connections", "0");
    // Keeps messages from one connection in order even if the client pool has several threads.
    init.properties->setProperty("Ice.ThreadPool.Client.Serialize", "1");
    return Ice::initialize(init);
}

std::string md5OfBytes(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}
