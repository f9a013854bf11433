// The exchange of one request over libcurl: the URL, the options and the phase limits,
// the header and body callbacks, and the text helpers of the answers.
#include "platform/winhttp/WinHttpState.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace winhttp {

// The object name as a URL path and query: characters a URL cannot carry are escaped,
// and escapes the caller already made ("%26") pass unchanged, as WinHTTP leaves them.
QByteArray encodeObjectName(const QString& object)
{
    const QByteArray utf8 = object.toUtf8();
    QByteArray out;
    for (int i = 0; i < utf8.size(); ++i) {
        const bool escaped = utf8[i] == '%' && i + 2 < utf8.size() &&
                             isxdigit(static_cast<unsigned char>(utf8[i + 1])) &&
                             isxdigit(static_cast<unsigned char>(utf8[i + 2]));
        out += escaped ? QByteArray(1, '%') : QByteArray(1, utf8[i]).toPercentEncoding("/?&=:;,+@!$'()*[]~");
    }
    return out;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<RequestState*>(user);
    const size_t bytes = size * count;
    QByteArray line = QByteArray(data, static_cast<int>(bytes)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line: an interim answer, a redirect or a login challenge came before,
        // and what it carried is not the answer's.
        request->responseHeaders.clear();
        request->responseBody.clear();
        const int first = line.indexOf(' ');
        const int second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        request->statusText = second < 0 ? QByteArray() : line.mid(second + 1);
        if (first > 0 && line.mid(first + 1, second < 0 ? -1 : second - first - 1) == "407")
            ++request->proxyChallenges;
    } else if (!line.isEmpty()) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            request->responseHeaders.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return bytes;
}

size_t onBodyData(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<RequestState*>(user);
    const size_t bytes = size * count;
    if (request->responseBody.size() + static_cast<qint64>(bytes) > ZT_WinHttpRequest::kMaxBodyBytes) {
        request->bodyTooLarge = true;
        return 0;
    }
    request->responseBody.append(data, static_cast<int>(bytes));
    return bytes;
}

int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Which phase the exchange is in and whether it overran that phase's limit: the name
// look-up (until a socket is made), the connect (until the connection is up, reused
// connections skip both), the sending (no byte written for the send limit) and the
// receiving (no byte read for the receive limit, counted from the end of sending).
bool phaseOverrun(RequestState& request, curl_off_t uploadTotal, curl_off_t uploaded, curl_off_t downloaded)
{
    const int64_t now = nowMs();
    if (request.connectedMs == 0) {
        if (request.connectStartMs == 0)
            return now - request.phaseStartMs > request.resolveTimeoutMs;
        return now - request.connectStartMs > request.connectTimeoutMs;
    }
    if (request.lastUploaded < 0) {
        request.lastUploaded = 0;
        request.lastUploadMs = request.connectedMs;
    }
    if (uploaded != request.lastUploaded) {
        request.lastUploaded = uploaded;
        request.lastUploadMs = now;
    }
    if (uploaded < uploadTotal)
        return now - request.lastUploadMs > request.sendTimeoutMs;
    if (request.lastDownloaded < 0) {
        request.lastDownloaded = downloaded;
        request.lastDownloadMs = now;
    }
    if (downloaded != request.lastDownloaded) {
        request.lastDownloaded = downloaded;
        request.lastDownloadMs = now;
    }
    return now - request.lastDownloadMs > request.receiveTimeoutMs;
}

// A socket for the connect exists: the look-up is over.
int onSocketMade(void* user, curl_socket_t, curlsocktype)
{
    static_cast<RequestState*>(user)->connectStartMs = nowMs();
    return CURL_SOCKOPT_OK;
}

// The connection is up (made now or reused); the request goes out next.
int onConnected(void* user, char*, char*, int, int)
{
    static_cast<RequestState*>(user)->connectedMs = nowMs();
    return CURL_PREREQFUNC_OK;
}

int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto* request = static_cast<RequestState*>(user);
    if (request->closed || request->connection->closed)
        return 1;
    if (phaseOverrun(*request, uploadTotal, uploaded, downloaded)) {
        request->timedOut = true;
        return 1;
    }
    return 0;
}

curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address)
{
    auto* connection = static_cast<ConnectionState*>(user);
    std::lock_guard<std::mutex> lock(connection->socketMutex);
    if (connection->closed)
        return CURL_SOCKET_BAD;
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd != CURL_SOCKET_BAD)
        connection->sockets.insert(fd);
    return fd;
}

int onCloseSocket(void* user, curl_socket_t fd)
{
    auto* connection = static_cast<ConnectionState*>(user);
    std::lock_guard<std::mutex> lock(connection->socketMutex);
    connection->sockets.erase(fd);
    return ::close(fd);
}

// "http=host:port" entries win over bare "host:port" entries, as WinHTTP reads them
// for http requests.
QByteArray proxyUrlFromList(const QString& list)
{
    QString chosen;
    const QStringList entries = list.split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const int equals = entry.indexOf('=');
        if (equals < 0) {
            if (chosen.isEmpty())
                chosen = entry;
        } else if (entry.left(equals).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) {
            chosen = entry.mid(equals + 1);
            break;
        }
    }
    if (chosen.isEmpty())
        return QByteArray();
    if (!chosen.contains(QLatin1String("://")))
        chosen.prepend(QLatin1String("http://"));
    return chosen.toUtf8();
}

void applyTrustStore(CURL* easy)
{
    // libcurl reads neither variable itself: its built-in bundle and folder (the
    // system's) would win over them.
    const char* file = std::getenv("SSL_CERT_FILE");
    if (file && *file)
        curl_easy_setopt(easy, CURLOPT_CAINFO, file);
    const char* dir = std::getenv("SSL_CERT_DIR");
    if (dir && *dir)
        curl_easy_setopt(easy, CURLOPT_CAPATH, dir);
}

long refusedTunnelStatus(CURL* easy, CURLcode result)
{
    if (result == CURLE_OK || result == CURLE_ABORTED_BY_CALLBACK)
        return 0;
    long status = 0;
    if (curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &status) != CURLE_OK)
        return 0;
    // A tunnel's refusal is the proxy's own: a 401 there is its login refused.
    return status == 401 ? 407 : status >= 300 ? status : 0;
}

long proxyLoginStatus(const RequestState& request, long status)
{
    if (status != 401 || request.secure)
        return status;
    const SessionState& session = *request.connection->session;
    if (session.proxyUrl.isEmpty())
        return status;
    // Debian's tinyproxy refuses a wrong login with 401 instead of 407 (its challenge in
    // Proxy-Authenticate or WWW-Authenticate): through a proxy that was sent a login, a
    // 401 is the proxy's, as the portal and the update servers ask no login of their own.
    const bool challengesProxy = request.responseHeader("Proxy-Authenticate") != nullptr;
    return challengesProxy || !session.proxyUser.isEmpty() ? 407 : status;
}

DWORD copyText(const QByteArray& text, char* buffer, DWORD* size)
{
    if (!size)
        return ERROR_INVALID_PARAMETER;
    const DWORD needed = static_cast<DWORD>(text.size()) + 1;
    if (!buffer || *size < needed) {
        *size = needed;
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(buffer, text.constData(), text.size());
    buffer[text.size()] = '\0';
    *size = needed - 1;
    return 0;
}

DWORD parseNumber(const QByteArray& text, DWORD* value)
{
    bool ok = false;
    const qulonglong number = text.trimmed().toULongLong(&ok);
    if (!ok || number > 0xFFFFFFFFull)
        return ERROR_WINHTTP_INVALID_QUERY_REQUEST;
    *value = static_cast<DWORD>(number);
    return 0;
}

// Sets every option of the connection's handle for this request; the header list must
// live until the exchange ends.
CurlList configureEasy(RequestState& state)
{
    ConnectionState& connection = *state.connection;
    CURL* easy = connection.easy.get();
    // Options start afresh for every request; the live connection stays.
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, state.url.constData());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    const DWORD redirects = connection.session->redirectPolicy.load();
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION,
                     redirects == WINHTTP_OPTION_REDIRECT_POLICY_NEVER ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // A secure request never continues over plain http unless the session says so.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     state.secure && redirects != WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS ? "https"
                                                                                        : "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    applyTrustStore(easy);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, connection.session->agent.constData());
    // An empty proxy text also keeps libcurl from taking one from the environment:
    // the session's proxy setting is the only one that counts.
    curl_easy_setopt(easy, CURLOPT_PROXY, connection.session->proxyUrl.constData());
    if (!connection.session->proxyBypass.isEmpty())
        curl_easy_setopt(easy, CURLOPT_NOPROXY, connection.session->proxyBypass.constData());
    if (!connection.session->proxyUrl.isEmpty() && !connection.session->proxyUser.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, connection.session->proxyUser.constData());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, connection.session->proxyPassword.constData());
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
    // The proxy's answer to a tunnel request is not the server's answer.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // libcurl counts the look-up inside its connect time-out: a backstop for the two;
    // the progress call-back holds each phase to its own limit.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(state.resolveTimeoutMs) + static_cast<long>(state.connectTimeoutMs));
    if (state.verb == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (state.verb == "POST")
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, state.verb.constData());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state.body.constData());
    }

    curl_slist* rawList = nullptr;
    bool hasContentType = false;
    for (const auto& header : state.headers) {
        hasContentType = hasContentType || header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        rawList = curl_slist_append(rawList, (header.first + ": " + header.second).constData());
    }
    // Only the headers the caller added: no "Expect" hand-shake, no default type.
    rawList = curl_slist_append(rawList, "Expect:");
    if (!hasContentType)
        rawList = curl_slist_append(rawList, "Content-Type:");
    CurlList headerList(rawList);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList.get());

    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBodyData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &connection);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &connection);

    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, onSocketMade);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &state);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, onConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &state);
    state.phaseStartMs = nowMs();
    state.connectStartMs = 0;
    state.connectedMs = 0;
    state.lastUploaded = -1;
    state.lastDownloaded = -1;
    state.timedOut = false;

    return headerList;
}

} // namespace winhttp
