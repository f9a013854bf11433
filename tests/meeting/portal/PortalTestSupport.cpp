/*
 * Runs a portal stub as a child process and steers it over HTTP, and stands in for the resolver
 * and the environment that the portal client uses. Rules, address-book answers, request listings
 * and resets all travel through one helper, which sends a body or none to a path below /__stub and
 * returns the raw answer. Accepted name look-ups are answered by signal from a table, on a later
 * turn of the event loop or when the test releases them. The environment installs itself for the
 * whole process while it lives, so two of them must not overlap.
 */
#include "PortalTestSupport.h"
#include "support/PortLine.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// ---------------------------------------------------------------------------

PortalStub::PortalStub(const QStringList& extraArguments)
{
    m_process.setProgram(QStringLiteral(PORTAL_STUB_PYTHON));
    m_process.setArguments(QStringList{QString::fromUtf8(PORTAL_STUB_SCRIPT)} + extraArguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    m_port = readPortLine(m_process);
}

PortalStub::~PortalStub()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString PortalStub::url(const QString& host) const
{
    return QStringLiteral("http://%1:%2").arg(host).arg(m_port);
}

namespace {
size_t collect(char* data, size_t size, size_t count, void* user)
{
    // libcurl may hand over the answer in several pieces, so each is appended; returning anything
    // but the full size would make it abort the transfer.
    static_cast<QByteArray*>(user)->append(data, static_cast<int>(size * count));
    return size * count;
}
} // namespace

QByteArray PortalStub::control(const QString& path, const QByteArray& body) const
{
    QByteArray answer;
    CURL* easy = curl_easy_init();
    const QByteArray address = (url() + path).toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, address.constData());
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    // A null body leaves the request a GET and a non-null one, even of length zero, makes it a
    // POST. libcurl does not copy the bytes, which works here because body outlives the transfer.
    if (!body.isNull()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    // The result code is dropped: a failed transfer shows only as an empty or partial answer, from
    // which requests() gets an empty array.
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return answer;
}

void PortalStub::script(const QString& path, const Reply& reply)
{
    QJsonObject rule{{"path", path},
                     {"status", reply.status},
                     {"body", QString::fromUtf8(reply.body)},
                     {"delayMs", reply.delayMs},
                     {"mode", reply.mode}};
    if (reply.times > 0)
        rule.insert(QStringLiteral("times"), reply.times);
    if (reply.gapMs > 0)
        rule.insert(QStringLiteral("gapMs"), reply.gapMs);
    control(QStringLiteral("/__stub/script"), QJsonDocument(rule).toJson(QJsonDocument::Compact));
}

void PortalStub::addressBookAnswer(int status, int errCode)
{
    QJsonObject answer;
    answer.insert(QStringLiteral("status"), status);
    answer.insert(QStringLiteral("errCode"), errCode);
    control(QStringLiteral("/__stub/addressbook"), QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

void PortalStub::script(const QString& path, int status, const QByteArray& body, int times)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.times = times;
    script(path, reply);
}

QJsonArray PortalStub::requests() const
{
    return QJsonDocument::fromJson(control(QStringLiteral("/__stub/requests"), QByteArray())).array();
}

QJsonArray PortalStub::requests(const QString& path) const
{
    QJsonArray matching;
    for (const QJsonValue& request : requests()) {
        if (request.toObject().value(QStringLiteral("path")).toString().endsWith(path))
            matching.append(request);
    }
    return matching;
}

void PortalStub::reset()
{
    control(QStringLiteral("/__stub/reset"), QByteArray(""));
}

// ---------------------------------------------------------------------------

bool ScriptedResolver::explainDomain(const void* requester, const QString& domain)
{
    asked.append(domain);
    if (refuse)
        return false;
    // The requester is kept as a number and only handed back, never dereferenced. Unless held, the
    // answer waits for the event loop, so the caller has its return value before the signal comes;
    // with this as context, the timer does not fire after the resolver is gone.
    const Pending pending{reinterpret_cast<quintptr>(requester), domain};
    if (hold)
        m_held.append(pending);
    else
        QTimer::singleShot(0, this, [this, pending] { answer(pending); });
    return true;
}

void ScriptedResolver::release()
{
    hold = false;
    // The list is copied and emptied before the first signal, so a slot that starts another
    // look-up or calls release() again neither disturbs the loop nor gets an answer twice.
    const QList<Pending> held = m_held;
    m_held.clear();
    for (const Pending& pending : held)
        answer(pending);
}

void ScriptedResolver::answer(const Pending& pending)
{
    // The table is read when the answer goes out, so an address added while a look-up is held
    // still counts.
    const auto found = addresses.constFind(pending.domain);
    if (found == addresses.constEnd())
        emit s_domainExplained(pending.requester, pending.domain, 0, 11001);
    else
        emit s_domainExplained(pending.requester, pending.domain, static_cast<int>(*found), 0);
}

quint32 loopbackAddress()
{
    return htonl(INADDR_LOOPBACK);
}

int closedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname() reads
    // back. The socket never listens, so once it is closed a connection to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t length = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// ---------------------------------------------------------------------------

TestPortalEnvironment::TestPortalEnvironment()
{
    setPortalEnvironment(this);
}

TestPortalEnvironment::~TestPortalEnvironment()
{
    setPortalEnvironment(nullptr);
}

namespace {
QString iniKey(const QString& section, const QString& key, const QString& iniFile)
{
    // For example, UserCfg.ini with CFG and TrustedServers gives "UserCfg.ini|cfg|trustedservers".
    // The file name keeps its case, so a test filling ini directly must spell it exactly as the
    // client does.
    return iniFile + QLatin1Char('|') + section.toLower() + QLatin1Char('|') + key.toLower();
}
} // namespace

QString TestPortalEnvironment::readIniString(const QString& section, const QString& key,
                                             const QString& iniFile)
{
    return ini.value(iniKey(section, key, iniFile));
}

bool TestPortalEnvironment::writeIniString(const QString& section, const QString& key, const QString& value,
                                           const QString& iniFile)
{
    ini.insert(iniKey(section, key, iniFile), value);
    return true;
}

int TestPortalEnvironment::getProxyConfig(HttpProxyConfig& out)
{
    out = proxy;
    return proxyResult;
}

QString TestPortalEnvironment::urlPath(int id)
{
    static const QMap<int, QString> paths = {
        {20, "/servlet/HistoryMeeting"},
        {21, "/servlet/joinconference"},
        {22, "/servlet/ClientLogin"},
        {23, "/servlet/ClientStartMeet"},
        {24, "/servlet/ClientStartMeet2"},
        {25, "/servlet/ClientCreateNetMeet"},
        {26, "/servlet/ClientCreatePstnMeet"},
        {27, "/servlet/ClientGetMeetKey"},
        {28, "/servlet/GetInvitedMeets"},
        {29, "/servlet/HandShake"},
        {33, "/servlet/httpping"},
    };
    // An id outside the table, such as 30, gives a null string.
    return paths.value(id);
}
