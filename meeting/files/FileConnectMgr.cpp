#include "meeting/files/FileConnectMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/files/FileTimings.h"

#include <Ice/Connection.h>
#include <Ice/Exception.h>

FileConnectMgr::FileConnectMgr(FilePeers peers) : m_peers(std::move(peers))
{
    m_checkTimer.setInterval(fileTimings().checkConnectMs);
    m_keepTimer.setInterval(fileTimings().keepAliveMs);
    shareSecondWakeups(m_checkTimer);
    shareSecondWakeups(m_keepTimer);
    connect(&m_checkTimer, &QTimer::timeout, this, &FileConnectMgr::slot_checkConnect);
    connect(&m_keepTimer, &QTimer::timeout, this, &FileConnectMgr::slot_keepConnect);
    connect(&m_rsp, &fileconnCallRsp::s_refreshRsp, this, &FileConnectMgr::slot_keepConnectRsp);
    connect(&m_rsp, &fileconnCallRsp::s_GetChaStr, this, &FileConnectMgr::slot_GetChaStr);
    connect(&m_rsp, &fileconnCallRsp::s_Logined, this, &FileConnectMgr::slot_Logined);
    connect(&m_rsp, &fileconnCallRsp::s_connErr, this, &FileConnectMgr::slot_ConnErr);
}

FileConnectMgr::~FileConnectMgr()
{
    // Closed connections fail their pending calls at once; their answers must not find
    // the response object gone.
    stop();
    waitForPendingCalls(m_rsp, 5000);
}

void FileConnectMgr::setServers(const Conference::FileServerSeq& servers)
{
    disconnectAll();
    m_conns.clear();
    int no = 0;
    for (const Conference::FileServerInfo& entry : servers) {
        FSConnInfo info;
        info.svrId = m_nextId++;
        info.proxy = entry.proxy;
        info.loginInfo = entry.extra;
        zlog::FileTran.info("fs(%d)(no:%d; proxy:%s)", info.svrId, no++, info.proxy.c_str());
        m_conns.emplace(info.svrId, std::move(info));
    }
}

void FileConnectMgr::start()
{
    slot_checkConnect();
    m_checkTimer.start();
    m_keepTimer.start();
}

void FileConnectMgr::stop()
{
    m_checkTimer.stop();
    m_keepTimer.stop();
    disconnectAll();
}

void FileConnectMgr::disconnectAll()
{
    for (auto& [id, info] : m_conns)
        closeConn(info);
}

void FileConnectMgr::disconnect(int id)
{
    auto it = m_conns.find(id);
    if (it == m_conns.end()) {
        emit s_disConnected(id);
        return;
    }
    closeConn(it->second);
}

void FileConnectMgr::addFailure(int id)
{
    auto it = m_conns.find(id);
    if (it == m_conns.end())
        return;
    it->second.failCount += 1;
    it->second.lastTick = fileTick();
    closeConn(it->second);
}

void FileConnectMgr::clearFailures(int id)
{
    auto it = m_conns.find(id);
    if (it != m_conns.end())
        it->second.failCount = 0;
}

FSConnInfo* FileConnectMgr::getConn(int id)
{
    auto it = m_conns.find(id);
    return it == m_conns.end() ? nullptr : &it->second;
}

FSConnInfo* FileConnectMgr::chooseConn()
{
    FSConnInfo* chosen = nullptr;
    uint32_t limit = 60000;
    for (auto& [id, info] : m_conns) {
        if (info.clientPrx && info.usedTime < limit) {
            chosen = &info;
            limit = info.usedTime;
        }
    }
    return chosen;
}

int FileConnectMgr::reconnectDelay(const FSConnInfo& info)
{
    const int n = info.errCount + info.failCount;
    if (n <= 0)
        return 0;
    if (n <= 5)
        return n * 1000;
    return 30000;
}

void FileConnectMgr::closeConn(FSConnInfo& info)
{
    auto closeCached = [](const Ice::ObjectPrx& proxy) {
        if (!proxy)
            return;
        try {
            if (Ice::ConnectionPtr connection = proxy->ice_getCachedConnection())
                connection->close(Ice::ConnectionCloseForcefully);
        } catch (const Ice::Exception&) {
        }
    };
    closeCached(info.workerPrx);
    info.workerPrx = nullptr;
    closeCached(info.clientPrx);
    info.clientPrx = nullptr;
    zlog::FileTran.info("fs(%d)(%s) disconnected!", info.svrId, info.proxy.c_str());
    emit s_disConnected(info.svrId);
}

void FileConnectMgr::slot_checkConnect()
{
    if (!m_peers.communicatorReady || !m_peers.communicatorReady())
        return;
    const uint32_t now = fileTick();
    for (auto& [id, info] : m_conns) {
        if (info.workerPrx)
            continue;
        if (static_cast<int64_t>(static_cast<uint32_t>(now - info.lastTick)) < reconnectDelay(info))
            continue;
        try {
            Ice::ObjectPrx proxy = m_peers.stringToProxy(info.proxy, fileTimings().proxyTimeoutMs);
            if (!proxy) {
                // A text that gives no proxy waits for its own retry; the others go on.
                info.lastTick = fileTick();
                zlog::FileTran.error("stringToProxy fail!");
                continue;
            }
            info.workerPrx = FileServer::FSWorkerPrx::uncheckedCast(proxy);
        } catch (const Ice::Exception& ex) {
            info.lastTick = fileTick();
            zlog::FileTran.warning("stringToProxy fail %s", ex.what());
            continue;
        }
        FSConnCookiePtr cookie = new FSConnCookie(id, "begin_getChallengeStr", 0);
        zlog::FileTran.detail("fs(%d)(%s),get challengeStr...", id, info.proxy.c_str());
        const short termId = m_peers.myTermId ? m_peers.myTermId() : short(0);
        try {
            info.workerPrx->begin_getChallengeStr(
                termId,
                FileServer::newCallback_FSWorker_getChallengeStr(&m_rsp, &fileconnCallRsp::getChallengeStr,
                                                                 &fileconnCallRsp::connExcb),
                cookie);
        } catch (const Ice::Exception& ex) {
            m_rsp.connExcb(ex, cookie);
        }
    }
}

void FileConnectMgr::slot_GetChaStr(std::string chaStr, FSConnCookiePtr c)
{
    FSConnInfo* info = getConn(c->svrId);
    if (!info || !info->workerPrx)
        return;
    zlog::FileTran.detail("fs(%d), rev challengeStr...in", info->svrId);
    if (info->clientPrx)
        return;
    info->usedTime = UINT32_MAX;
    zlog::FileTran.detail("fs(%d), login...", info->svrId);
    FileServer::LoginRequest request;
    request.confId = m_peers.meetId ? m_peers.meetId() : 0;
    request.termId = m_peers.myTermId ? m_peers.myTermId() : short(0);
    request.auth.challenge = chaStr;
    request.auth.loginInfo = info->loginInfo;
    FSConnCookiePtr cookie = new FSConnCookie(info->svrId, "begin_login4Client", fileTick());
    try {
        info->workerPrx->begin_login4Client(
            request,
            FileServer::newCallback_FSWorker_login4Client(&m_rsp, &fileconnCallRsp::login4Client,
                                                          &fileconnCallRsp::connExcb),
            cookie);
    } catch (const Ice::Exception& ex) {
        m_rsp.connExcb(ex, cookie);
    }
}

void FileConnectMgr::slot_Logined(FileServer::FSClientPrx cpx, FSConnCookiePtr c)
{
    FSConnInfo* info = getConn(c->svrId);
    if (!info || !info->workerPrx)
        return;
    if (!cpx) {
        // A login that hands back no session is no login: count it like a failed one.
        zlog::FileTran.error("fs(%d)(%s) login answered no proxy!", info->svrId, info->proxy.c_str());
        slot_ConnErr(c);
        return;
    }
    info->clientPrx = FileServer::FSClientPrx::uncheckedCast(cpx->ice_router(nullptr));
    info->usedTime = fileTick() - c->startTick;
    info->errCount = 0;
    info->lastTick = 0;
    zlog::FileTran.detail("fs(%d)(%s) login success! usedTime:%d", info->svrId, info->proxy.c_str(),
                          static_cast<int>(info->usedTime));
    emit s_connected(info->svrId);
}

void FileConnectMgr::slot_keepConnect()
{
    for (auto& [id, info] : m_conns) {
        if (!info.clientPrx)
            continue;
        FSConnCookiePtr cookie = new FSConnCookie(id, "begin_refresh", fileTick());
        try {
            info.clientPrx->begin_refresh(FileServer::newCallback_SessionBase_refresh(
                                              &m_rsp, &fileconnCallRsp::refresh, &fileconnCallRsp::connExcb),
                                          cookie);
        } catch (const Ice::Exception& ex) {
            m_rsp.connExcb(ex, cookie);
        }
    }
}

void FileConnectMgr::slot_keepConnectRsp(FSConnCookiePtr c, int recvTime)
{
    FSConnInfo* info = getConn(c->svrId);
    if (!info || !info->workerPrx)
        return;
    info->usedTime = static_cast<uint32_t>(recvTime) - c->startTick;
    zlog::FileTran.detail("fs(%d), refresh usedTime:%d", info->svrId, static_cast<int>(info->usedTime));
}

void FileConnectMgr::slot_ConnErr(FSConnCookiePtr c)
{
    FSConnInfo* info = getConn(c->svrId);
    if (!info || !info->workerPrx)
        return;
    info->errCount += 1;
    info->lastTick = fileTick();
    closeConn(*info);
}
