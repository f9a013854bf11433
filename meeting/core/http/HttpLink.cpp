/*
 * Sets up a link to one web server and passes requests and answers between its callers and a
 * worker. Creation opens a session, applies the proxy and builds the worker, which starts at once
 * unless a direct link must first resolve a domain name. In that case the resolver's answer, or
 * the address stored from an earlier run, starts it. A start or look-up that fails releases the
 * worker and keeps the reason, with which later requests fail. The helpers parse server addresses,
 * convert JSON and hide secrets in log text.
 */
#include "meeting/core/http/HttpLink.h"

#include "meeting/core/base/DNSExplainService.h"
#include "meeting/core/base/ModuleLog.h"
#include "platform/TextHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <cerrno>
#include <new>

namespace {

// Touched on the GUI thread only.
int g_linkCounter = 0;

const char kUserCfgIni[] = "UserCfg.ini";
// Maps each host name to the address it last resolved to, the fallback when a look-up fails.
const char kLastDomainSection[] = "LASTDOMAIN";

} // namespace

httpLink* createHttpLink(const QString& serverAddr, const HttpProxyConfig& proxy, bool useResolvedAddress)
{
    // The index is used up even when init() fails, so link numbers in the log can have gaps.
    auto* link = new httpLink_imp(g_linkCounter++);
    if (!link->init(serverAddr, proxy, useResolvedAddress)) {
        delete link;
        return nullptr;
    }
    return link;
}

// Cuts the text from the outside in: scheme, path, then port. For example, host:8443/a gives the
// path /a, the port 8443 and the host name host.
HttpServerAddr parseServerAddr(const QString& text)
{
    HttpServerAddr addr;
    addr.addr = text;
    QString rest = text;
    const int schemeEnd = rest.indexOf(QLatin1String("://"));
    if (schemeEnd >= 1) {
        // https stays https; any other scheme is spoken as plain http.
        addr.secure = rest.left(schemeEnd).compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        rest = rest.mid(schemeEnd + 3);
    }
    // The path is cut off before the colon is searched, so a colon inside the path is not taken
    // for the port separator.
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 1) {
        addr.path = rest.mid(slash);
        rest = rest.left(slash);
    }
    addr.port = addr.secure ? 443 : 80;
    const int colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        addr.host = rest.left(colon);
        bool ok = false;
        const uint port = rest.mid(colon + 1).toUInt(&ok);
        // A port that is no number or exceeds 65535 becomes 0 instead of the default: host:70000
        // gives 0, while host alone gives 80.
        addr.port = ok && port <= 0xFFFF ? static_cast<quint16>(port) : 0;
    } else {
        addr.host = rest;
    }
    return addr;
}

QByteArray CoverJsonToString(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QByteArray();
    // A document holds only an object or an array, so a variant with a bare number or string gives
    // a null document and thus empty text.
    const QJsonDocument document = QJsonDocument::fromVariant(value);
    if (document.isNull())
        return QByteArray();
    return document.toJson(QJsonDocument::Compact);
}

QVariant CoverStringToJson(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        // The text may hold passwords even when it does not parse, so it is logged in redacted
        // form only.
        zlog::HttpLink.write(LogError, "CoverStringToJson failed! data:%s",
                             redactPortalSecrets(text).constData());
        return QVariant();
    }
    return document.toVariant();
}

bool isPortalSecretKey(const QString& key)
{
    static const char* const kSecretKeys[] = {"UserPswd", "MeetPswd",  "Pswd",    "MeetKey",
                                              "ZTMTStr",  "AccessKey", "Password"};
    for (const char* secret : kSecretKeys) {
        // The whole key must match: meetkey counts as a secret, MeetKeyId does not.
        if (key.compare(QLatin1String(secret), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// Rebuilds the value recursively, so secrets nested in objects and arrays are found too. Below a
// secret key nothing is walked; the whole value is replaced, whatever its type.
QJsonValue redactJson(const QJsonValue& value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(redactJson(item));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (isPortalSecretKey(it.key())) {
            // A value that is no string is wrapped in an array because QJsonDocument cannot hold a
            // bare number or boolean.
            const QByteArray text = it.value().isString() ? it.value().toString().toUtf8()
                                                          : QJsonDocument(QJsonArray{it.value()}).toJson();
            it.value() = QString::fromUtf8(redactSecret(text));
        } else {
            it.value() = redactJson(it.value());
        }
    }
    return object;
}

} // namespace

QByteArray redactPortalSecrets(const QByteArray& text)
{
    // Parsing finds every key however it is written (escaped names, any length); text
    // that does not parse cannot be judged, so only its size and start are shown.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && !document.isNull()) {
        const QJsonValue redacted =
            redactJson(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        return (redacted.isArray() ? QJsonDocument(redacted.toArray()) : QJsonDocument(redacted.toObject()))
            .toJson(QJsonDocument::Compact);
    }
    constexpr int kShownBytes = 16;
    QByteArray start = text.left(kShownBytes);
    for (char& c : start) {
        // Control and non-ASCII bytes become dots, so the excerpt cannot break the log line: the
        // three bytes a, b and newline are shown as <3 bytes, not JSON: ab.>.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            c = '.';
    }
    return "<" + QByteArray::number(text.size()) + " bytes, not JSON: " + start + ">";
}

// ---------------------------------------------------------------------------

httpLink_imp::httpLink_imp(int linkIndex) : m_linkIndex(linkIndex)
{
    qRegisterMetaType<DWORD>("DWORD");
    // Connected before init() asks for a look-up, so the answer cannot be missed. Answers for
    // other links arrive here as well and are filtered in the slot.
    connect(portalEnvironment()->resolver(), &PortalResolver::s_domainExplained, this,
            &httpLink_imp::slot_OnDomainExplained);
}

httpLink_imp::~httpLink_imp()
{
    // The worker holds a plain pointer to the session, so it is stopped and destroyed before the
    // session is closed.
    if (m_worker) {
        m_worker->stopLink(0);
        m_worker.reset();
    }
    if (m_session) {
        m_session->close();
        m_session.reset();
    }
}

// Returns true also when the worker is not running yet and waits for a name look-up. After false
// the link is of no use, and createHttpLink() deletes it.
bool httpLink_imp::init(const QString& serverAddr, const HttpProxyConfig& proxy, bool useResolvedAddress)
{
    m_session.reset(new (std::nothrow) ZT_WinHttpSession);
    if (!m_session) {
        zlog::HttpLink.write(LogError, "[link:%d] new ZT_WinHttpSession failed! (err:0x%x)", m_linkIndex,
                             static_cast<unsigned>(ENOMEM));
        return false;
    }
    DWORD error = m_session->open(QStringLiteral("ZTMeetingClient"), false);
    if (error) {
        zlog::HttpLink.write(LogError, "[link:%d] Init http session failed! (err:0x%x)", m_linkIndex, error);
        return false;
    }
    m_proxyInfo = makeProxyInfo(proxy);
    // Type 1 without a host also comes here: the session is then set to no proxy and the
    // credentials are skipped.
    if (proxy.type == 1 || proxy.type == 2) {
        error = m_session->setProxy(m_proxyInfo);
        if (!error && m_proxyInfo.accessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY)
            error = m_session->setProxyCredentials(QString::fromLocal8Bit(proxy.user.c_str()),
                                                   QString::fromLocal8Bit(proxy.password.c_str()));
        if (error) {
            zlog::HttpLink.write(LogError, "[link:%d] set proxy failed! (err:0x%x)", m_linkIndex, error);
            return false;
        }
    }
    m_worker.reset(new (std::nothrow) ZT_WinHttp_Link(m_linkIndex));
    if (!m_worker) {
        zlog::HttpLink.write(LogError, "[link:%d] new ZT_WinHttp_Link failed! (err:0x%x)", m_linkIndex,
                             static_cast<unsigned>(ENOMEM));
        return false;
    }
    // The queued type brings the worker's signals to the link's own thread and event loop. Both
    // connections are made before startLink(), so no early answer is lost.
    connect(m_worker.get(), &ZT_WinHttp_Link::s_httpRsp, this, &httpLink_imp::slot_OnHttpSuccess,
            Qt::QueuedConnection);
    connect(m_worker.get(), &ZT_WinHttp_Link::s_httpEx, this, &httpLink_imp::slot_OnHttpFailed,
            Qt::QueuedConnection);

    // Must be set before the look-up starts, because the slot compares the answer's domain with
    // this host.
    m_serverAddr = parseServerAddr(serverAddr);
    m_resolvedAddress.clear();
    m_useResolvedAddress = useResolvedAddress;

    // Behind a named proxy the name is not resolved here; the worker gets it as it stands.
    if (m_proxyInfo.accessType == WINHTTP_ACCESS_TYPE_NO_PROXY && isDomainName(m_serverAddr.host)) {
        if (!portalEnvironment()->resolver()->explainDomain(this, m_serverAddr.host)) {
            // No answer will come: go on as after a failed look-up (stored address or failure).
            const QString host = m_serverAddr.host;
            // Deferred so that the creator has the link before a failure is handled. With the link
            // as context object, the call is dropped if the link is deleted first. The link's own
            // address and host get it past the slot's filter.
            QTimer::singleShot(0, this, [this, host] {
                slot_OnDomainExplained(reinterpret_cast<quintptr>(this), host, 0,
                                       ERROR_WINHTTP_NAME_NOT_RESOLVED);
            });
        }
        return true;
    }
    error = m_worker->startLink(m_session.get(), m_serverAddr);
    if (error) {
        releaseWorker(error);
        return false;
    }
    return true;
}

WinHttpProxyInfo httpLink_imp::makeProxyInfo(const HttpProxyConfig& proxy)
{
    WinHttpProxyInfo info;
    info.accessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
    // For type 1 an empty host means that there is no proxy to use, and the link connects
    // directly.
    const bool named = (proxy.type == 1 && !proxy.host.empty()) || proxy.type == 2;
    if (named) {
        info.accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
        // Host proxy and port 3128 give http=proxy:3128; proxyAddress() strips the prefix again.
        info.proxy =
            QStringLiteral("http=%1:%2")
                .arg(QString::fromLocal8Bit(proxy.host.c_str()), QString::fromLocal8Bit(proxy.port.c_str()));
    }
    return info;
}

QString httpLink_imp::proxyAddress() const
{
    if (m_proxyInfo.accessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY)
        return QString();
    QString text = m_proxyInfo.proxy;
    if (text.startsWith(QLatin1String("http=")))
        text = text.mid(5);
    return text;
}

bool httpLink_imp::getHostPort(QString& host, WORD& port)
{
    if (!m_worker)
        return false;
    host = m_resolvedAddress.isEmpty() ? m_serverAddr.host : m_resolvedAddress;
    port = m_serverAddr.port;
    return true;
}

// The return value is true in both branches; the outcome is told by signal alone. Requests are
// handed to the worker even while the look-up is still running.
bool httpLink_imp::postRequest(const QString& reqID, const QString& path, const QByteArray& body)
{
    if (!m_worker) {
        // The worker is gone with its queue: fail the request the way a queued one failed.
        const DWORD code = m_releaseCode;
        // Emitting later lets the caller return from this call before the failure for its request
        // id arrives.
        QTimer::singleShot(0, this, [this, reqID, code] { emit s_httpEx(reqID, code); });
        return true;
    }
    httpTaskMgr::httpCmd cmd;
    cmd.contentType = QStringLiteral("application/json;charset=UTF-8");
    cmd.path = path;
    cmd.body = body;
    cmd.reqID = reqID;
    m_worker->addCmd(cmd);
    return true;
}

void httpLink_imp::slot_OnDomainExplained(quintptr requester, QString domain, int ip, int errcode)
{
    // Passes only this link's own answer for its current host. A second or late answer finds the
    // worker running or released and changes nothing.
    if (requester != reinterpret_cast<quintptr>(this) || domain != m_serverAddr.host || !m_worker ||
        m_worker->isRunning())
        return;
    PortalEnvironment* environment = portalEnvironment();
    const QString iniFile = environment->exeDir() + QLatin1String(kUserCfgIni);
    const QByteArray host = m_serverAddr.host.toUtf8();
    if (ip != 0) {
        m_resolvedAddress = ipv4ToString(static_cast<quint32>(ip));
        // Equal texts mean that the host was already a numeric address, so there is nothing to
        // store.
        if (m_resolvedAddress != m_serverAddr.host) {
            environment->writeIniString(QLatin1String(kLastDomainSection), m_serverAddr.host,
                                        m_resolvedAddress, iniFile);
            zlog::HttpLink.write(LogDetail, "[link:%d] Domain(%s) explained: %s", m_linkIndex,
                                 host.constData(), m_resolvedAddress.toUtf8().constData());
        }
    } else {
        // A failed look-up need not end the link: the address stored by an earlier success is
        // tried before giving up.
        const QString stored =
            environment->readIniString(QLatin1String(kLastDomainSection), m_serverAddr.host, iniFile);
        if (stored.isEmpty()) {
            zlog::HttpLink.write(LogWarning, "[link:%d] Domain(%s) explained failed! (errcode:0x%X)",
                                 m_linkIndex, host.constData(), static_cast<unsigned>(errcode));
            releaseWorker(static_cast<DWORD>(errcode));
            return;
        }
        m_resolvedAddress = stored;
        zlog::HttpLink.write(LogDetail, "[link:%d] Domain(%s) explained failed, use back-ip:%s", m_linkIndex,
                             host.constData(), stored.toUtf8().constData());
    }
    // Only the copy gets the numeric address; m_serverAddr keeps the name, which is the key in the
    // INI file and the value later answers are compared with.
    HttpServerAddr target = m_serverAddr;
    if (m_useResolvedAddress)
        target.host = m_resolvedAddress;
    startWorker(target);
}

// Runs from the resolver's answer, when no creator is left to take a false result, so an error is
// kept through releaseWorker() for the requests that follow.
void httpLink_imp::startWorker(const HttpServerAddr& addr)
{
    const DWORD error = m_worker->startLink(m_session.get(), addr);
    if (error)
        releaseWorker(error);
}

void httpLink_imp::releaseWorker(DWORD code)
{
    if (!m_worker)
        return;
    // Later requests report this code as their failure, so zero is replaced by a real error
    // number, while stopLink() gets the code unchanged. Signals the worker has already queued are
    // still delivered after it is deleted, since they wait at the receiver.
    m_releaseCode = code ? code : ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    m_worker->stopLink(code);
    m_worker.reset();
}

void httpLink_imp::slot_OnHttpSuccess(httpTaskMgr::httpCmd cmd, DWORD rspCode, QByteArray content)
{
    // Receivers ask while the signal is delivered; a receiver that deletes the link
    // returns to no member access here.
    QPointer<httpLink_imp> alive(this);
    // The flag holds only during the emit, so a receiver connected with a queued connection would
    // find it reset.
    m_tunnelRefusal = cmd.tunnelRefused;
    emit s_httpRsp(cmd.reqID.toString(), rspCode, content);
    if (alive)
        m_tunnelRefusal = false;
}

void httpLink_imp::slot_OnHttpFailed(httpTaskMgr::httpCmd cmd, DWORD hRsult)
{
    emit s_httpEx(cmd.reqID.toString(), hRsult);
}
