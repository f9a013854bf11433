/*
 * Turns a "host:port" text into an Ice proxy and sends each kind of record as an asynchronous call
 * whose outcome is emitted as s_reportRslt. setServer resolves the host and slot_domainExplained
 * stores the proxy text; the proxy itself is built by ensureProxy at the next send. Servers are
 * set and records sent from different threads, so m_mutex guards the pending host, the text and
 * the proxy. Answers come back through m_rsp on an Ice thread.
 */
#include "meeting/core/report/LogReportImpl.h"

#include "meeting/core/base/ModuleLog.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QList>

namespace {

// Two minutes. A call the server does not answer then ends in onFailure; without a limit the store
// could wait for its result indefinitely.
constexpr int kCallTimeoutMs = 120000;
constexpr size_t kProxyTextMax = 260;

Ice::ByteSeq toSeq(const QByteArray& bytes)
{
    return Ice::ByteSeq(bytes.constBegin(), bytes.constEnd());
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

LogReportRsp::LogReportRsp()
{
    // Lives inside the uploader: the last Ice reference going away must not delete it.
    __setNoDelete(true);
}

// Called on an Ice thread. The signal carries just the low 16 bits of the id, so 65537 arrives as
// 1; slot_reportRslt does not use it.
void LogReportRsp::onSuccess(const LogReportCookiePtr& cookie)
{
    zlog::LogReport.detail("report log success! (cmd:%s)", cookie->tag.c_str());
    emit s_reportRslt(static_cast<int16_t>(cookie->id & 0xFFFF), true);
}

// Timeouts and lost connections arrive here too. The false result makes the store keep the record
// and retry it.
void LogReportRsp::onFailure(const Ice::Exception& ex, const LogReportCookiePtr& cookie)
{
    zlog::LogReport.warning("report log failed! (cmd:%s, err:%s)", cookie->tag.c_str(), ex.what());
    emit s_reportRslt(static_cast<int16_t>(cookie->id & 0xFFFF), false);
}

logReportImpl::logReportImpl(Ice::CommunicatorPtr communicator) : m_communicator(communicator)
{
    // The answer is handed on from the Ice thread it arrives on, not through the thread
    // this uploader belongs to: that thread may be the one waiting for it (a run's last
    // report). The store takes it queued on its own thread.
    connect(&m_rsp, &LogReportRsp::s_reportRslt, this, &logReportImpl::slot_reportRslt, Qt::DirectConnection);
}

// Closes forcefully so that calls under way are not waited for, and swallows Ice errors because a
// destructor must not throw. A communicator passed in by the caller is left running; one made by
// ensureProxy is destroyed.
logReportImpl::~logReportImpl()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_logPrx) {
        try {
            if (Ice::ConnectionPtr con = m_logPrx->ice_getCachedConnection())
                con->close(Ice::ICE_ENUM(ConnectionClose, ConnectionCloseForcefully));
        } catch (const Ice::Exception&) {
        }
    }
    m_logPrx = nullptr;
    m_proxyText.clear();
    if (m_ownCommunicator && m_communicator)
        m_communicator->destroy();
}

std::string logReportImpl::proxyText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_proxyText;
}

// A host still being looked up counts as a server. A record sent in that time finds no proxy, is
// answered with false and goes out again with the store's retry.
bool logReportImpl::hasServer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_proxyText.empty() || !m_pendingHost.isEmpty();
}

// "loghost:9000" gives host "loghost" and port "9000"; further parts are ignored. Text without a
// colon is logged and leaves the current server in place.
void logReportImpl::setServer(const QByteArray& server)
{
    const QList<QByteArray> parts = server.split(':');
    if (parts.size() < 2) {
        zlog::LogReport.error("logsvr info param err! (%s)", server.constData());
        return;
    }
    const QString host = QString::fromUtf8(parts[0]);
    const QByteArray port = parts[1];
    {
        // The lock ends with this block because slot_domainExplained, called directly below, takes
        // the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pendingHost = host;
    }
    QHostAddress address;
    // An IPv4 literal needs no lookup and takes effect before setServer returns.
    if (address.setAddress(host) && address.protocol() == QHostAddress::IPv4Protocol) {
        slot_domainExplained(host, address.toIPv4Address(), 0, port);
        return;
    }
    // Passing this as context drops the answer if the uploader is gone by then, and delivers it on
    // the uploader's thread, which needs a running event loop. The first IPv4 address is used;
    // with none, ip stays 0 and counts as a failure.
    QHostInfo::lookupHost(host, this, [this, host, port](const QHostInfo& info) {
        quint32 ip = 0;
        for (const QHostAddress& a : info.addresses()) {
            if (a.protocol() == QHostAddress::IPv4Protocol) {
                ip = a.toIPv4Address();
                break;
            }
        }
        slot_domainExplained(host, ip, static_cast<int>(info.error()), port);
    });
}

// Accepts only the answer for the latest host: if A is replaced by B during A's lookup, A's answer
// no longer matches and is ignored. A failed lookup leaves the earlier proxy text in use, or no
// server if there was none.
void logReportImpl::slot_domainExplained(const QString& host, quint32 ip, int errcode, const QByteArray& port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (host != m_pendingHost)
        return; // an answer for an address replaced since
    m_pendingHost.clear();
    if (ip == 0) {
        zlog::LogReport.warning("logsvr domain explain failed! (host:%s, errcode:0x%x)", qPrintable(host),
                                static_cast<unsigned>(errcode));
        return;
    }
    const std::string text = "Log.ClientLogServer:tcp -h " + QHostAddress(ip).toString().toStdString() +
                             " -p " + port.toStdString();
    // The longest text accepted is 259 characters.
    if (text.size() >= kProxyTextMax) {
        zlog::LogReport.error("logsvr info param err! (%s)", port.constData());
        return;
    }
    zlog::LogReport.detail("%s", text.c_str());
    m_proxyText = text;
    // Dropping the cached proxy makes the next send build one from the new text.
    m_logPrx = nullptr;
}

// Builds the proxy on first need and caches it. Null means no server text yet or text Ice rejects;
// a failure is not remembered, so the next send tries again.
LogSpace::ClientLogServerPrx logReportImpl::ensureProxy()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_logPrx || m_proxyText.empty())
        return m_logPrx;
    try {
        if (!m_communicator) {
            Ice::InitializationData init;
            init.properties = Ice::createProperties();
            // Has to be set before initialize, which reads the properties as it creates the
            // communicator.
            init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
            m_communicator = Ice::initialize(init);
            m_ownCommunicator = true;
        }
        // Throws on text it cannot parse, such as a port that is no number; the handler below
        // turns that into a null proxy.
        Ice::ObjectPrx base = m_communicator->stringToProxy(m_proxyText);
        // The text's "Log.ClientLogServer" would parse as one name; the server's object
        // is name "ClientLogServer" in category "Log".
        if (base)
            base = base->ice_identity(Ice::stringToIdentity("Log/ClientLogServer"))
                       ->ice_router(nullptr)
                       ->ice_invocationTimeout(kCallTimeoutMs);
        // The unchecked cast does not contact the server, so holding the mutex here costs no
        // network wait. An unreachable server shows up in the answer to the call.
        m_logPrx = LogSpace::ClientLogServerPrx::uncheckedCast(base);
    } catch (const Ice::Exception& ex) {
        zlog::LogReport.error("logsvr proxy err! (%s)", ex.what());
        m_logPrx = nullptr;
    }
    return m_logPrx;
}

// Without a proxy the failure is emitted inside this call, on the caller's thread. Otherwise the
// call returns at once and the result follows through m_rsp; the other report methods work the
// same way.
void logReportImpl::reportLog(const QByteArray& data)
{
    LogSpace::ClientLogServerPrx prx = ensureProxy();
    if (!prx) {
        zlog::LogReport.warning("logPrx is null, reportLog failed!");
        emit s_reportRslt(false);
        return;
    }
    prx->begin_log(
        toSeq(data),
        LogSpace::newCallback_ClientLogServer_log(&m_rsp, &LogReportRsp::onSuccess, &LogReportRsp::onFailure),
        new LogReportCookie("reportLog"));
}

void logReportImpl::reportDetail(const logRsp::detailLogInfo& info)
{
    LogSpace::ClientLogServerPrx prx = ensureProxy();
    if (!prx) {
        zlog::LogReport.warning("logPrx is null, reportDetail failed!");
        emit s_reportRslt(false);
        return;
    }
    prx->begin_logDetail(info.meetId, utf8(info.fileName), toSeq(info.data),
                         LogSpace::newCallback_ClientLogServer_logDetail(&m_rsp, &LogReportRsp::onSuccess,
                                                                         &LogReportRsp::onFailure),
                         new LogReportCookie("reportDetail"));
}

void logReportImpl::usrReport(const logRsp::userReport& report)
{
    // No result is emitted on this path, so a caller that waits for one must filter such reports
    // first, as logRWTF::dispatch does.
    if (report.description.isEmpty())
        return;
    LogSpace::ClientLogServerPrx prx = ensureProxy();
    if (!prx) {
        zlog::LogReport.warning("logPrx is null, usrReport failed!");
        emit s_reportRslt(false);
        return;
    }
    LogSpace::UsrReportInfo info;
    info.version = utf8(report.version);
    info.meetId = report.meetId;
    info.termId = report.termId;
    info.client = utf8(report.client);
    info.ip = utf8(report.ip);
    info.time = utf8(report.time);
    info.contact = utf8(report.contact);
    info.description = utf8(report.description);
    for (const logRsp::reportPic& pic : report.pics) {
        LogSpace::AppendData d;
        d.name = utf8(pic.name);
        d.format = utf8(pic.format);
        d.data = toSeq(pic.data);
        info.pics.push_back(d);
    }
    prx->begin_usrReport(info,
                         LogSpace::newCallback_ClientLogServer_usrReport(&m_rsp, &LogReportRsp::onSuccess,
                                                                         &LogReportRsp::onFailure),
                         new LogReportCookie("usrReport"));
}

// The dump bytes were already compressed when the dump was imported and are passed on as they are.
void logReportImpl::reportDumps(const logRsp::FatalLogInfo& fatal)
{
    LogSpace::ClientLogServerPrx prx = ensureProxy();
    if (!prx) {
        zlog::LogReport.warning("logPrx is null, reportDumps failed!");
        emit s_reportRslt(false);
        return;
    }
    LogSpace::FatalLogInfo info;
    info.meetVer = utf8(fatal.meetVer);
    info.meetId = fatal.meetId;
    info.memberId = fatal.memberId;
    info.client = utf8(fatal.client);
    info.ip = utf8(fatal.ip);
    info.dumpTime = utf8(fatal.dumpTime);
    info.exceptInfo = utf8(fatal.exceptInfo);
    info.dumpData = toSeq(fatal.dumpData);
    prx->begin_logFatal(info,
                        LogSpace::newCallback_ClientLogServer_logFatal(&m_rsp, &LogReportRsp::onSuccess,
                                                                       &LogReportRsp::onFailure),
                        new LogReportCookie("reportDump"));
}

// The id can be dropped because the store has one record outstanding at a time, so a result needs
// no matching.
void logReportImpl::slot_reportRslt(int id, bool bSuccess)
{
    Q_UNUSED(id);
    emit s_reportRslt(bSuccess);
}

// The caller owns the result; logRWTF keeps it in m_ownedUploader.
LogUploader* createDefaultLogUploader()
{
    return new logReportImpl();
}
