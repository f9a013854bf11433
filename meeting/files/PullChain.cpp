/*
 * Sends ranges to file servers and chains the next one onto an answer. The GUI thread parks a
 * range with reserve; pullData, on an Ice thread, moves it from reserved to sentOn, sends it, and
 * only then passes the answer to m_response. The GUI thread has to call takeSentOn for that
 * answer, since a filled sentOn blocks further reservations. m_mutex guards both slots and is
 * released before send or m_response is called.
 */
#include "meeting/files/PullChain.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/files/FileTimings.h"

#include <utility>

PullChain::PullChain(FileCallResponse& response) : m_response(response)
{
    // The Ice callbacks hold counted references to this object; without this, the last one
    // released would delete an object that its owner still holds.
    __setNoDelete(true);
}

void PullChain::send(const FileServer::FSClientPrx& prx, int svrId, const BlockRequest& request)
{
    FileServer::PullDataRequest pull;
    pull.ownerId = request.fileID.ownerId;
    pull.fileName = request.fileID.fileName.toStdString();
    pull.md5 = request.md5.toStdString();
    pull.fileType = static_cast<FileServer::FileType>(request.fileID.fileType());
    pull.startPos = request.startPos;
    pull.len = request.len;
    FileCookiePtr cookie =
        new FileCookie(request.fileID, request.startPos, request.len, svrId, "begin_pullData");
    zlog::FileTran.detail("fs(%d), begin_pullData... startPos:%lld, len:%lld, fileID:%s", svrId,
                          static_cast<long long>(request.startPos), static_cast<long long>(request.len),
                          request.fileID.toString().constData());
    try {
        prx->begin_pullData(
            pull, FileServer::newCallback_FSClient_pullData(this, &PullChain::pullData, &PullChain::pullExcb),
            cookie);
    } catch (const Ice::Exception& ex) {
        // A call that fails at once takes the same path as one that fails later, so the caller has
        // one place to handle both.
        pullExcb(ex, cookie);
    }
}

bool PullChain::canReserve(int svrId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_servers.find(svrId);
    return it == m_servers.end() || (!it->second.reserved && !it->second.sentOn);
}

bool PullChain::reserve(const FileServer::FSClientPrx& prx, int svrId, const BlockRequest& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Server& server = m_servers[svrId];
    if (server.reserved || server.sentOn)
        return false;
    server.prx = prx;
    server.reserved = request;
    return true;
}

std::optional<BlockRequest> PullChain::take(int svrId, std::optional<BlockRequest> Server::*which)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_servers.find(svrId);
    if (it == m_servers.end())
        return std::nullopt;
    // Emptied under the lock, so a range is handed out once, either here or by pullData.
    return std::exchange(it->second.*which, std::nullopt);
}

std::optional<BlockRequest> PullChain::takeSentOn(int svrId)
{
    return take(svrId, &Server::sentOn);
}

std::optional<BlockRequest> PullChain::takeReserved(int svrId)
{
    return take(svrId, &Server::reserved);
}

QList<BlockRequest> PullChain::takeReservedOf(const TransFileID& fileID)
{
    QList<BlockRequest> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [id, server] : m_servers) {
        if (server.reserved && server.reserved->fileID == fileID)
            taken.append(*std::exchange(server.reserved, std::nullopt));
    }
    return taken;
}

QList<BlockRequest> PullChain::forget(int svrId)
{
    QList<BlockRequest> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_servers.find(svrId);
    if (it == m_servers.end())
        return taken;
    if (it->second.reserved)
        taken.append(*it->second.reserved);
    if (it->second.sentOn)
        taken.append(*it->second.sentOn);
    m_servers.erase(it);
    return taken;
}

void PullChain::forgetAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_servers.clear();
}

void PullChain::pullData(const FileServer::DataSeq& data, const FileCookiePtr& c)
{
    std::optional<BlockRequest> next;
    FileServer::FSClientPrx prx;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_servers.find(c->svrId);
        // After forget there is no entry, so a late answer sends nothing more.
        if (it != m_servers.end() && it->second.reserved && !it->second.sentOn) {
            next = std::exchange(it->second.reserved, std::nullopt);
            // Stamped now, not when reserved: the time spent waiting behind the earlier range must
            // not count as the server's delay.
            next->sentTick = fileTick();
            it->second.sentOn = next;
            prx = it->second.prx;
        }
    }
    if (next)
        send(prx, c->svrId, *next);
    m_response.pullData(data, c);
}

void PullChain::pullExcb(const Ice::Exception& ex, const FileCookiePtr& c)
{
    // A failure sends nothing on; the reservation stays until takeReserved, takeReservedOf or
    // forget collects it.
    m_response.pullExcb(ex, c);
}
