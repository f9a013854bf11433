// The inside of the WinHTTP-shaped layer, shared by its parts: what a handle refers to
// (session, connection, request), the libcurl exchange each request runs, and the engine
// of the asynchronous sessions. Not for users of the layer.
#pragma once

#include "platform/winhttp/WinHttpHandles.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <vector>

// What a handle refers to. Shared so that an exchange running on one thread keeps
// its objects alive while another thread closes the handle.
struct HttpHandleState : std::enable_shared_from_this<HttpHandleState> {
    virtual ~HttpHandleState() = default;
    // Cancels whatever runs on the handle.
    virtual void cancel() { closed = true; }
    std::atomic<bool> closed{false};
};

namespace winhttp {

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

inline void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class AsyncEngine;

struct SessionState : HttpHandleState {
    QByteArray agent;
    QByteArray proxyUrl; // empty: connect directly
    QByteArray proxyBypass;
    // Set once before requests run on the session.
    QByteArray proxyUser;
    QByteArray proxyPassword;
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
    // The proxy's login challenges among the heads that came (407 status lines).
    int proxyChallenges = 0;
    // The status is the proxy's refusal of the tunnel (CONNECT), not the server's answer.
    bool tunnelRefused = false;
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
        // A proxy's login challenge came: libcurl answers it with the session's login
        // itself, so only a second one is the answer.
        bool proxyChallenged = false;
        bool headersReady = false;
        // An empty line ended a head (of this answer or one libcurl went past).
        bool headEnded = false;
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

// The exchange of one request (WinHttpExchange.cpp).
QByteArray encodeObjectName(const QString& object);
size_t onHeaderLine(char* data, size_t size, size_t count, void* user);
size_t onBodyData(char* data, size_t size, size_t count, void* user);
int64_t nowMs();
// Sets every option of the connection's handle for this request; the header list must
// live until the exchange ends.
CurlList configureEasy(RequestState& state);
// The certificate authorities a TLS exchange trusts: the system's store (Debian's
// /etc/ssl/certs, which update-ca-certificates fills from /usr/local/share/ca-certificates),
// with OpenSSL's overrides: SSL_CERT_FILE names the bundle in place of the store's file,
// SSL_CERT_DIR the folder (or ":"-separated folders) in place of its folder.
void applyTrustStore(CURL* easy);
// "http=host:port" entries win over bare "host:port" entries, as WinHTTP reads them
// for http requests.
QByteArray proxyUrlFromList(const QString& list);
// The status of a proxy's refusal of the tunnel of a failed exchange (407, 403, ...);
// 0 when the failure was not that.
long refusedTunnelStatus(CURL* easy, CURLcode result);
// The status of an answer to a request through a proxy, with a proxy's refusal of its
// login as 407 whichever status the proxy gave it.
long proxyLoginStatus(const RequestState& request, long status);
DWORD copyText(const QByteArray& text, char* buffer, DWORD* size);
DWORD parseNumber(const QByteArray& text, DWORD* value);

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

} // namespace winhttp
