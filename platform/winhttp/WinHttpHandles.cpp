#include "platform/winhttp/WinHttpHandles.h"

#include <curl/curl.h>

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <cctype>

namespace {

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

} // namespace

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// What a handle refers to. Shared so that an exchange running on one thread keeps
// its objects alive while another thread closes the handle.
struct HttpHandleState : std::enable_shared_from_this<HttpHandleState> {
    virtual ~HttpHandleState() = default;
    // Cancels whatever runs on the handle.
    virtual void cancel() { closed = true; }
    std::atomic<bool> closed{false};
};

namespace {

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class AsyncEngine;

struct SessionState : HttpHandleState {
    QByteArray agent;
    QByteArray proxyUrl; // empty: connect directly
    QByteArray proxyBypass;
    std::atomic<DWORD> redirectPolicy{WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP};
    // Asynchronous sessions only: the thread that runs their requests.
    std::shared_ptr<AsyncEngine> engine;

    ~SessionState() override;
    void cancel() override;
};

struct ConnectionState : HttpHandleState {
    std::shared_ptr<SessionState> session;
    CurlEasy easy;
    QString host;
    WORD port = 0;

    // The sockets libcurl holds open for this handle, so that a close from another
    // thread can wake a blocked exchange at once.
    std::mutex socketMutex;
    std::set<curl_socket_t> sockets;

    // The handle goes first: its clean-up still closes sockets through the set.
    ~ConnectionState() override { easy.reset(); }

    void cancel() override
    {
        closed = true;
        shutdownSockets();
    }

    void shutdownSockets()
    {
        std::lock_guard<std::mutex> lock(socketMutex);
        for (curl_socket_t fd : sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
};

struct RequestState : HttpHandleState {
    std::shared_ptr<ConnectionState> connection;
    QByteArray verb;
    QByteArray url;
    bool secure = false;
    // Each phase has its own limit, as WinHTTP counts them.
    int resolveTimeoutMs = 20000;
    int connectTimeoutMs = 20000;
    int sendTimeoutMs = 20000;
    int receiveTimeoutMs = 20000;
    // Progress of the exchange under way, for the phase limits (steady clock, ms).
    int64_t phaseStartMs = 0;
    int64_t connectStartMs = 0;
    int64_t connectedMs = 0;
    int64_t lastUploadMs = 0;
    int64_t lastDownloadMs = 0;
    curl_off_t lastUploaded = -1;
    curl_off_t lastDownloaded = -1;
    bool timedOut = false;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    bool sent = false;
    DWORD totalLength = 0;
    QByteArray body;

    bool received = false;
    long status = 0;
    QByteArray statusText;
    std::vector<std::pair<QByteArray, QByteArray>> responseHeaders;
    QByteArray responseBody;
    int readOffset = 0;
    bool bodyTooLarge = false;
    // A failure after the headers had arrived surfaces in the read loop, once the
    // data that did arrive is consumed, as it would with a streaming reader.
    DWORD deferredError = 0;

    // True while an exchange runs on the connection for this request.
    std::atomic<bool> busy{false};

    // Asynchronous requests: the session's engine and the owner of the notifications
    // (cleared before the handle-closing one, so nothing follows it).
    std::shared_ptr<AsyncEngine> engine;
    std::atomic<ZT_RequestCallBack*> owner{nullptr};
    // Held while a notification runs, so that detaching the owner waits for it.
    std::recursive_mutex delivery;
    // Touched only on the engine's thread.
    struct Async {
        bool inMulti = false;
        bool headersReady = false;
        bool headersDone = false;
        bool done = false;
        DWORD doneError = 0;
        QByteArray pending; // body received and not yet read
        bool paused = false;
        bool wantAvailable = false;
        char* readBuffer = nullptr;
        DWORD readSize = 0;
        bool readPending = false;
        bool closingSent = false;
        QByteArray redirect;
        CurlList headerList;
    } async;

    void cancel() override;

    const QByteArray* responseHeader(const QByteArray& name) const
    {
        for (const auto& header : responseHeaders) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return &header.second;
        }
        return nullptr;
    }
};

size_t onHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<RequestState*>(user);
    const size_t bytes = size * count;
    QByteArray line = QByteArray(data, static_cast<int>(bytes)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line: an interim answer or a redirect came before.
        request->responseHeaders.clear();
        const int first = line.indexOf(' ');
        const int second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        request->statusText = second < 0 ? QByteArray() : line.mid(second + 1);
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
    curl_easy_setopt(easy, CURLOPT_USERAGENT, connection.session->agent.constData());
    // An empty proxy text also keeps libcurl from taking one from the environment:
    // the session's proxy setting is the only one that counts.
    curl_easy_setopt(easy, CURLOPT_PROXY, connection.session->proxyUrl.constData());
    if (!connection.session->proxyBypass.isEmpty())
        curl_easy_setopt(easy, CURLOPT_NOPROXY, connection.session->proxyBypass.constData());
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

// Runs the requests of one asynchronous session on its own thread with a libcurl multi
// handle. Callers post commands; the thread carries them out, moves the transfers and
// delivers the notifications, so an owner sees them one at a time on this thread and
// may call the request's operations from inside a notification (they are queued).
class AsyncEngine : public std::enable_shared_from_this<AsyncEngine> {
  public:
    // Received body kept per request before the transfer is paused: a reader that does
    // not read holds the server back instead of growing memory.
    static constexpr int kPendingLimitBytes = 64 * 1024;

    AsyncEngine() : m_multi(curl_multi_init()) {}
    ~AsyncEngine()
    {
        stop();
        if (m_multi)
            curl_multi_cleanup(m_multi);
    }

    bool start()
    {
        if (!m_multi)
            return false;
        m_thread = std::thread([this] { loop(); });
        return true;
    }

    void post(std::function<void()> command)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
            m_commands.push_back(std::move(command));
        }
        curl_multi_wakeup(m_multi);
    }

    // Ends every request (each gets its handle-closing notification) and the thread.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        if (m_multi)
            curl_multi_wakeup(m_multi);
        if (m_thread.joinable()) {
            if (m_thread.get_id() == std::this_thread::get_id())
                m_thread.detach();
            else
                m_thread.join();
        }
    }

    bool onEngineThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

    void addRequest(const std::shared_ptr<RequestState>& request);
    void startTransfer(const std::shared_ptr<RequestState>& request);
    void closeRequest(const std::shared_ptr<RequestState>& request);
    void wantAvailable(const std::shared_ptr<RequestState>& request);
    void read(const std::shared_ptr<RequestState>& request, char* buffer, DWORD size);
    void notifySendComplete(const std::shared_ptr<RequestState>& request);
    void notifyWriteComplete(const std::shared_ptr<RequestState>& request, DWORD written);

  private:
    void loop();
    void pump(RequestState& request);
    void finish(CURL* easy, CURLcode result);

    CURLM* m_multi;
    std::thread m_thread;
    std::mutex m_mutex;
    bool m_stopping = false;
    std::vector<std::function<void()>> m_commands;
    // Requests that are open on this session and may still receive notifications.
    std::map<RequestState*, std::shared_ptr<RequestState>> m_requests;
};

size_t onAsyncHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<RequestState*>(user);
    const size_t bytes = size * count;
    onHeaderLine(data, size, count, user);
    const QByteArray line = QByteArray(data, static_cast<int>(bytes)).trimmed();
    if (!line.isEmpty())
        return bytes;
    // The end of one answer's head: the last one unless libcurl follows a redirect.
    long status = 0;
    curl_easy_getinfo(request->connection->easy.get(), CURLINFO_RESPONSE_CODE, &status);
    const QByteArray* location = request->responseHeader("Location");
    if (status / 100 == 1)
        return bytes;
    if (status / 100 == 3 && location && !location->isEmpty() &&
        request->connection->session->redirectPolicy.load() != WINHTTP_OPTION_REDIRECT_POLICY_NEVER) {
        request->async.redirect = *location;
        return bytes;
    }
    request->status = status;
    request->async.headersReady = true;
    return bytes;
}

size_t onAsyncBodyData(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<RequestState*>(user);
    const size_t bytes = size * count;
    if (request->closed)
        return 0;
    if (request->async.pending.size() >= AsyncEngine::kPendingLimitBytes) {
        request->async.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    request->async.pending.append(data, static_cast<int>(bytes));
    return bytes;
}

void AsyncEngine::loop()
{
    for (;;) {
        std::vector<std::function<void()>> commands;
        bool stopping = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            commands.swap(m_commands);
            stopping = m_stopping;
        }
        for (auto& command : commands)
            command();
        if (stopping) {
            while (!m_requests.empty())
                closeRequest(m_requests.begin()->second);
            return;
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result);
        }
        // Copies: a notification may close requests.
        std::vector<std::shared_ptr<RequestState>> requests;
        for (const auto& entry : m_requests)
            requests.push_back(entry.second);
        for (const auto& request : requests)
            pump(*request);
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
}

void AsyncEngine::finish(CURL* easy, CURLcode result)
{
    for (const auto& entry : m_requests) {
        RequestState& request = *entry.second;
        if (!request.async.inMulti || request.connection->easy.get() != easy)
            continue;
        curl_multi_remove_handle(m_multi, easy);
        request.async.inMulti = false;
        request.async.done = true;
        request.async.doneError = request.closed     ? ERROR_WINHTTP_OPERATION_CANCELLED
                                  : request.timedOut ? ERROR_WINHTTP_TIMEOUT
                                                     : winHttpErrorFromCurl(result);
        if (!request.async.headersReady && request.async.doneError == 0) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.status);
            request.async.headersReady = request.status > 0;
            if (!request.async.headersReady)
                request.async.doneError = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
        }
        return;
    }
}

void AsyncEngine::pump(RequestState& request)
{
    auto& a = request.async;
    std::lock_guard<std::recursive_mutex> delivering(request.delivery);
    ZT_RequestCallBack* owner = request.owner;
    if (request.closed || !owner)
        return;
    if (!a.redirect.isEmpty()) {
        const QString url = QString::fromUtf8(a.redirect);
        a.redirect.clear();
        owner->onRedirect(url);
    }
    if (!a.headersDone) {
        if (a.headersReady) {
            a.headersDone = true;
            request.received = true;
            owner->onHeadersAvailable();
        } else if (a.done) {
            a.headersDone = true; // no head will come: reported once
            owner->onRequestError(WINHTTP_API_RECEIVE_RESPONSE, a.doneError);
        }
        return;
    }
    if (a.wantAvailable) {
        if (!a.pending.isEmpty() || a.done) {
            a.wantAvailable = false;
            if (a.pending.isEmpty() && a.doneError)
                owner->onRequestError(WINHTTP_API_QUERY_DATA_AVAILABLE, a.doneError);
            else
                owner->onDataAvailable(static_cast<DWORD>(a.pending.size()));
            return;
        }
    }
    if (a.readPending && (!a.pending.isEmpty() || a.done)) {
        a.readPending = false;
        if (a.pending.isEmpty() && a.doneError) {
            owner->onRequestError(WINHTTP_API_READ_DATA, a.doneError);
            return;
        }
        const int taken =
            std::min<int>(a.pending.size(), static_cast<int>(std::min<DWORD>(a.readSize, 0x7FFFFFFF)));
        if (taken > 0)
            std::memcpy(a.readBuffer, a.pending.constData(), static_cast<size_t>(taken));
        a.pending.remove(0, taken);
        if (a.paused && a.pending.size() < kPendingLimitBytes && a.inMulti) {
            a.paused = false;
            curl_easy_pause(request.connection->easy.get(), CURLPAUSE_CONT);
        }
        owner->onReadComplete(static_cast<DWORD>(taken));
    }
}

void AsyncEngine::startTransfer(const std::shared_ptr<RequestState>& request)
{
    post([this, request] {
        if (request->closed || request->connection->closed) {
            request->async.done = true;
            request->async.doneError = ERROR_WINHTTP_OPERATION_CANCELLED;
            return;
        }
        CURL* easy = request->connection->easy.get();
        request->async.headerList = configureEasy(*request);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onAsyncHeaderLine);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onAsyncBodyData);
        // Live connections belong to the multi handle's cache and outlive this
        // connection object: they keep libcurl's own socket functions. A close is a
        // removal from the multi handle, which needs no socket of ours.
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, nullptr);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, nullptr);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, nullptr);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, nullptr);
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            request->async.done = true;
            request->async.doneError = ERROR_WINHTTP_INTERNAL_ERROR;
            return;
        }
        request->async.inMulti = true;
    });
}

void AsyncEngine::closeRequest(const std::shared_ptr<RequestState>& request)
{
    const auto it = m_requests.find(request.get());
    if (it == m_requests.end())
        return;
    std::shared_ptr<RequestState> keep = it->second;
    m_requests.erase(it);
    if (keep->async.inMulti) {
        curl_multi_remove_handle(m_multi, keep->connection->easy.get());
        keep->async.inMulti = false;
    }
    std::lock_guard<std::recursive_mutex> delivering(keep->delivery);
    ZT_RequestCallBack* owner = keep->owner.exchange(nullptr);
    if (!keep->async.closingSent && owner) {
        keep->async.closingSent = true;
        owner->onHandleClosing();
    }
}

void AsyncEngine::wantAvailable(const std::shared_ptr<RequestState>& request)
{
    post([request] { request->async.wantAvailable = true; });
}

void AsyncEngine::read(const std::shared_ptr<RequestState>& request, char* buffer, DWORD size)
{
    post([request, buffer, size] {
        request->async.readBuffer = buffer;
        request->async.readSize = size;
        request->async.readPending = true;
    });
}

void AsyncEngine::addRequest(const std::shared_ptr<RequestState>& request)
{
    // Registered even when closed meanwhile: the close that follows in the queue then
    // still brings the handle-closing notification its owner waits for.
    post([this, request] { m_requests.emplace(request.get(), request); });
}

void AsyncEngine::notifySendComplete(const std::shared_ptr<RequestState>& request)
{
    post([request] {
        std::lock_guard<std::recursive_mutex> delivering(request->delivery);
        if (ZT_RequestCallBack* owner = request->owner; owner && !request->closed)
            owner->onSendRequestComplete();
    });
}

void AsyncEngine::notifyWriteComplete(const std::shared_ptr<RequestState>& request, DWORD written)
{
    post([request, written] {
        std::lock_guard<std::recursive_mutex> delivering(request->delivery);
        if (ZT_RequestCallBack* owner = request->owner; owner && !request->closed)
            owner->onWriteComplete(written);
    });
}

SessionState::~SessionState()
{
    if (engine)
        engine->stop();
}

void SessionState::cancel()
{
    closed = true;
    if (engine)
        engine->stop();
}

void RequestState::cancel()
{
    closed = true;
    if (engine) {
        // The handle-closing notification comes from the engine's thread, once.
        std::weak_ptr<RequestState> weak = std::static_pointer_cast<RequestState>(shared_from_this());
        std::shared_ptr<AsyncEngine> e = engine;
        e->post([e, weak] {
            if (auto request = weak.lock())
                e->closeRequest(request);
        });
        return;
    }
    // The connection itself stays usable for the next request; only a transfer
    // in progress is cut.
    if (busy && connection)
        connection->shutdownSockets();
}

} // namespace

// ---------------------------------------------------------------------------

ZT_WinHttpHandle::~ZT_WinHttpHandle()
{
    ZT_WinHttpHandle::close();
}

DWORD ZT_WinHttpHandle::close()
{
    std::shared_ptr<HttpHandleState> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old.swap(m_handle);
    }
    if (old)
        old->cancel();
    return 0;
}

bool ZT_WinHttpHandle::isOpen() const
{
    return handle() != nullptr;
}

std::shared_ptr<HttpHandleState> ZT_WinHttpHandle::handle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handle;
}

void ZT_WinHttpHandle::setHandle(std::shared_ptr<HttpHandleState> handle)
{
    std::shared_ptr<HttpHandleState> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = std::move(m_handle);
        m_handle = std::move(handle);
    }
    if (old)
        old->cancel();
}

// ---------------------------------------------------------------------------

DWORD ZT_WinHttpSession::open(const QString& agent, bool async)
{
    initCurlOnce();
    auto state = std::make_shared<SessionState>();
    state->agent = agent.toUtf8();
    if (async) {
        state->engine = std::make_shared<AsyncEngine>();
        if (!state->engine->start())
            return ERROR_WINHTTP_INTERNAL_ERROR;
    }
    m_async = async;
    setHandle(std::move(state));
    return 0;
}

DWORD ZT_WinHttpSession::setProxy(const WinHttpProxyInfo& info)
{
    auto state = std::static_pointer_cast<SessionState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (info.accessType == WINHTTP_ACCESS_TYPE_NO_PROXY) {
        state->proxyUrl.clear();
        state->proxyBypass.clear();
        return 0;
    }
    if (info.accessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY)
        return ERROR_INVALID_PARAMETER;
    const QByteArray url = proxyUrlFromList(info.proxy);
    if (url.isEmpty())
        return ERROR_INVALID_PARAMETER;
    state->proxyUrl = url;
    state->proxyBypass = info.proxyBypass.toUtf8().replace(';', ',');
    return 0;
}

DWORD ZT_WinHttpSession::setRedirectPolicy(DWORD policy)
{
    auto state = std::static_pointer_cast<SessionState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (policy > WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS)
        return ERROR_INVALID_PARAMETER;
    state->redirectPolicy = policy;
    return 0;
}

// ---------------------------------------------------------------------------

DWORD ZT_WinHttpConnection::connect(ZT_WinHttpSession* session, const QString& host, WORD port)
{
    auto sessionState = session ? std::static_pointer_cast<SessionState>(session->handle()) : nullptr;
    if (!sessionState)
        return ERROR_INVALID_HANDLE;
    if (host.isEmpty() || host.contains(QRegularExpression(QStringLiteral("[\\s/?#@]"))))
        return ERROR_WINHTTP_INVALID_URL;
    auto state = std::make_shared<ConnectionState>();
    state->easy.reset(curl_easy_init());
    if (!state->easy)
        return ERROR_WINHTTP_INTERNAL_ERROR;
    state->session = std::move(sessionState);
    state->host = host;
    state->port = port;
    m_session = session;
    setHandle(std::move(state));
    return 0;
}

// ---------------------------------------------------------------------------

DWORD ZT_WinHttpRequest::open(const QString& verb, const QString& objectName,
                              ZT_WinHttpConnection* connection, DWORD flags)
{
    auto connectionState =
        connection ? std::static_pointer_cast<ConnectionState>(connection->handle()) : nullptr;
    if (!connectionState || connectionState->closed)
        return ERROR_INVALID_HANDLE;
    auto state = std::make_shared<RequestState>();
    state->connection = connectionState;
    state->engine = connectionState->session->engine;
    state->verb = verb.isEmpty() ? QByteArray("GET") : verb.toLatin1();
    state->secure = (flags & WINHTTP_FLAG_SECURE) != 0;
    QString host = connectionState->host;
    if (host.contains(':'))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString object = objectName;
    if (!object.startsWith('/'))
        object.prepend('/');
    state->url = QStringLiteral("%1://%2:%3")
                     .arg(state->secure ? QLatin1String("https") : QLatin1String("http"), host)
                     .arg(connectionState->port)
                     .toUtf8() +
                 encodeObjectName(object);
    m_connection = connection;
    setHandle(std::move(state));
    setTimeouts(20000, 20000, 20000, 20000);
    return 0;
}

DWORD ZT_WinHttpRequest::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    state->resolveTimeoutMs = std::max(0, resolveMs);
    state->connectTimeoutMs = std::max(0, connectMs);
    state->sendTimeoutMs = std::max(0, sendMs);
    state->receiveTimeoutMs = std::max(0, receiveMs);
    return 0;
}

DWORD ZT_WinHttpRequest::addHeaders(const char* text, int length)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!text)
        return ERROR_INVALID_PARAMETER;
    if (state->sent)
        return ERROR_WINHTTP_CANNOT_CALL_AFTER_SEND;
    const QByteArray all = length < 0 ? QByteArray(text) : QByteArray(text, length);
    for (const QByteArray& rawLine : all.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return ERROR_INVALID_PARAMETER;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        auto same = std::find_if(state->headers.begin(), state->headers.end(), [&](const auto& header) {
            return header.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (same != state->headers.end())
            same->second = value;
        else
            state->headers.emplace_back(name, value);
    }
    return 0;
}

DWORD ZT_WinHttpRequest::send(DWORD totalLength)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (state->sent)
        return ERROR_WINHTTP_CANNOT_CALL_AFTER_SEND;
    state->sent = true;
    state->totalLength = totalLength;
    if (state->engine)
        state->engine->notifySendComplete(state);
    return 0;
}

DWORD ZT_WinHttpRequest::writeData(const char* data, DWORD size, DWORD* written)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!state->sent || state->received)
        return ERROR_WINHTTP_CANNOT_CALL_BEFORE_SEND;
    const DWORD room = state->totalLength - std::min<DWORD>(state->totalLength, state->body.size());
    const DWORD taken = std::min(size, room);
    state->body.append(data, static_cast<int>(taken));
    if (state->engine) {
        state->engine->notifyWriteComplete(state, taken);
        return 0;
    }
    if (written)
        *written = taken;
    return 0;
}

DWORD ZT_WinHttpRequest::receiveResponse()
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!state->sent)
        return ERROR_WINHTTP_CANNOT_CALL_BEFORE_SEND;
    if (state->received)
        return ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    if (static_cast<DWORD>(state->body.size()) != state->totalLength)
        return ERROR_WINHTTP_CONNECTION_ERROR;
    ConnectionState& connection = *state->connection;
    if (state->closed || connection.closed)
        return ERROR_WINHTTP_OPERATION_CANCELLED;
    if (state->engine) {
        state->engine->startTransfer(state);
        return 0;
    }

    CURL* easy = connection.easy.get();
    CurlList headerList = configureEasy(*state);
    state->busy = true;
    // A close that came just before the flag was set is seen here.
    const CURLcode result = state->closed ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(easy);
    state->busy = false;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &state->status);

    DWORD error = winHttpErrorFromCurl(result);
    if (state->closed || connection.closed)
        error = ERROR_WINHTTP_OPERATION_CANCELLED;
    else if (state->timedOut)
        error = ERROR_WINHTTP_TIMEOUT;
    else if (state->bodyTooLarge)
        error = ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW;
    if (error == 0 || state->status > 0) {
        state->received = true;
        state->deferredError = error;
        return 0;
    }
    return error;
}

DWORD ZT_WinHttpRequest::queryHeaderNumber(DWORD infoLevel, DWORD* value)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!value)
        return ERROR_INVALID_PARAMETER;
    if (!state->received)
        return ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    const DWORD level = infoLevel & ~WINHTTP_QUERY_FLAG_NUMBER;
    if (level == WINHTTP_QUERY_STATUS_CODE) {
        *value = static_cast<DWORD>(state->status);
        return 0;
    }
    QByteArray text(64, '\0');
    DWORD size = static_cast<DWORD>(text.size());
    const DWORD error = queryHeaderText(level, text.data(), &size);
    if (error)
        return error;
    return parseNumber(text.left(static_cast<int>(size)), value);
}

DWORD ZT_WinHttpRequest::queryHeaderText(DWORD infoLevel, char* buffer, DWORD* size)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!state->received)
        return ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    const char* name = nullptr;
    switch (infoLevel & ~WINHTTP_QUERY_FLAG_NUMBER) {
    case WINHTTP_QUERY_STATUS_CODE:
        return copyText(QByteArray::number(static_cast<int>(state->status)), buffer, size);
    case WINHTTP_QUERY_STATUS_TEXT:
        return copyText(state->statusText, buffer, size);
    case WINHTTP_QUERY_CONTENT_TYPE:
        name = "Content-Type";
        break;
    case WINHTTP_QUERY_CONTENT_LENGTH:
        name = "Content-Length";
        break;
    case WINHTTP_QUERY_TRANSFER_ENCODING:
        name = "Transfer-Encoding";
        break;
    default:
        return ERROR_WINHTTP_INVALID_QUERY_REQUEST;
    }
    return queryCustomHeader(name, buffer, size);
}

DWORD ZT_WinHttpRequest::queryCustomHeader(const char* name, char* buffer, DWORD* size)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!name)
        return ERROR_INVALID_PARAMETER;
    if (!state->received)
        return ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    const QByteArray* value = state->responseHeader(name);
    if (!value)
        return ERROR_WINHTTP_HEADER_NOT_FOUND;
    return copyText(*value, buffer, size);
}

DWORD ZT_WinHttpRequest::queryCustomHeaderNumber(const char* name, DWORD* value)
{
    if (!value)
        return ERROR_INVALID_PARAMETER;
    QByteArray text(64, '\0');
    DWORD size = static_cast<DWORD>(text.size());
    const DWORD error = queryCustomHeader(name, text.data(), &size);
    if (error)
        return error;
    return parseNumber(text.left(static_cast<int>(size)), value);
}

DWORD ZT_WinHttpRequest::queryDataAvailable(DWORD* count)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!state->received)
        return ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    if (state->engine) {
        state->engine->wantAvailable(state);
        return 0;
    }
    const int left = state->responseBody.size() - state->readOffset;
    if (left == 0 && state->deferredError)
        return state->deferredError;
    if (count)
        *count = static_cast<DWORD>(std::min(left, 64 * 1024));
    return 0;
}

DWORD ZT_WinHttpRequest::readData(char* buffer, DWORD size, DWORD* read)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!state->received)
        return ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    if (state->engine) {
        if (!buffer && size > 0)
            return ERROR_INVALID_PARAMETER;
        // The buffer stays the caller's until the read-complete notification.
        state->engine->read(state, buffer, size);
        return 0;
    }
    const int left = state->responseBody.size() - state->readOffset;
    const int taken = std::min(left, static_cast<int>(std::min<DWORD>(size, 0x7FFFFFFF)));
    if (taken > 0 && !buffer)
        return ERROR_INVALID_PARAMETER;
    if (taken > 0)
        std::memcpy(buffer, state->responseBody.constData() + state->readOffset, taken);
    state->readOffset += taken;
    if (read)
        *read = static_cast<DWORD>(taken);
    return 0;
}

ZT_WinHttpRequest::~ZT_WinHttpRequest()
{
    detachCallback();
    close();
}

void ZT_WinHttpRequest::detachCallback()
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (state && state->engine) {
        std::lock_guard<std::recursive_mutex> waiting(state->delivery);
        state->owner = nullptr;
    }
    m_callBack = nullptr;
}

DWORD ZT_WinHttpRequest::setStatusCallback(ZT_RequestCallBack* callBack)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    if (!state->engine)
        return ERROR_NOT_SUPPORTED;
    if (!callBack)
        return ERROR_INVALID_PARAMETER;
    m_callBack = callBack;
    state->owner = callBack;
    state->engine->addRequest(state);
    return 0;
}
