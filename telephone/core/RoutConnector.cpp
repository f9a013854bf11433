#include "telephone/core/RoutConnector.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/login/LoginEnv.h"

namespace telcon {

namespace {

// The communicator knows one "CallbackAdapter" at a time: an abandoned connector
// destroying its adapter and a new one creating its own take turns.
std::mutex g_adapterNameLock;

} // namespace

RoutConnector::RoutConnector(const std::vector<AccessDetectRslt>& candidates, bool tmpConn, int meetId)
    : m_candidates(candidates), m_tmpConn(tmpConn), m_meetId(meetId)
{
    qRegisterMetaType<RSLT_CODE>("RoutConnector::RSLT_CODE");
}

RoutConnector::~RoutConnector()
{
    // Only ever deleted once the thread has ended.
    wait();
}

std::string RoutConnector::userName(bool tmpConn, int meetId)
{
    return (tmpConn ? "T" : "N") + std::to_string(meetId);
}

void RoutConnector::abandon()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_abandoned = true;
}

void RoutConnector::releaseResult()
{
    std::lock_guard<std::mutex> lock(m_lock);
    dropResult();
}

void RoutConnector::dropResult()
{
    if (m_result.adapter) {
        std::lock_guard<std::mutex> names(g_adapterNameLock);
        try {
            m_result.adapter->destroy();
        } catch (const Ice::Exception&) {
        }
        m_result.adapter = nullptr;
    }
    closeCached(m_result.router);
    m_result.router = nullptr;
    m_code = Failed;
}

RoutConnector::RSLT_CODE RoutConnector::connectOne(const AccessDetectRslt& candidate)
{
    m_result = ConnectResult();
    m_result.access = candidate;
    try {
        const std::string text = loginenv::routerIdentityText(candidate.id) + ":tcp -h " + candidate.host +
                                 " -p " + std::to_string(candidate.routerPort);
        m_result.router = Glacier2::RouterPrx::uncheckedCast(
            loginenv::IceSeam::stringToProxy(text, false, loginenv::timings().proxyTimeoutMs));
        if (!m_result.router) {
            zlog::Login.warning("ConnAccess failed! (invalid router proxy %s)", text.c_str());
            return Failed;
        }
        const std::string user = userName(m_tmpConn, m_meetId);
        zlog::Login.info("connect to access %d(%s)...", candidate.id, user.c_str());
        try {
            m_result.router->createSession(user, "");
        } catch (const Glacier2::CannotCreateSessionException& e) {
            zlog::Login.warning("createSession failed! (reason:%s)", e.reason.c_str());
            return e.reason == "MemberOverflowError" ? MemberOverflow : Failed;
        }
        zlog::Login.detail("getCategory from access %d...", candidate.id);
        m_result.category = m_result.router->getCategoryForClient();
        zlog::Login.detail("create callbackAdapter from access %d...", candidate.id);
        Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator();
        if (!ic)
            throw Ice::CommunicatorDestroyedException(__FILE__, __LINE__);
        std::lock_guard<std::mutex> names(g_adapterNameLock);
        m_result.adapter = ic->createObjectAdapterWithRouter("CallbackAdapter", m_result.router);
        zlog::Login.detail("create callbackAdapter from access success!");
        return Connected;
    } catch (const Ice::Exception& e) {
        zlog::Login.warning("ConnAccess failed! (%s)", e.what());
    } catch (const std::exception& e) {
        zlog::Login.warning("ConnAccess failed! (%s)", e.what());
    } catch (...) {
        zlog::Login.error("ConnAccess failed! unknow err!");
    }
    return Failed;
}

void RoutConnector::run()
{
    m_code = Failed;
    for (const AccessDetectRslt& candidate : m_candidates) {
        if (m_abandoned)
            break;
        m_code = connectOne(candidate);
        if (m_code == Connected)
            break;
        closeCached(m_result.router);
        m_result.router = nullptr;
    }
    {
        // Abandoned while connecting: nobody takes the connection over.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_abandoned && m_code == Connected)
            dropResult();
    }
    zlog::Login.detail("RoutConnector::run finished.");
}

} // namespace telcon
