// Owners of the three kinds of HTTP handle (session, connection, request), shaped
// after WinHTTP and carried out with libcurl.
//
// Contract, as the link worker relies on it:
// - every operation returns 0 or a WinHTTP error number (WinHttpErrors.h);
// - close() may be called from any thread, also while another thread is blocked in
//   an exchange on the same handle: the blocked call then fails with
//   ERROR_WINHTTP_OPERATION_CANCELLED at once;
// - a connection keeps one libcurl handle, so consecutive requests reuse its
//   keep-alive connection;
// - a synchronous session runs each exchange on the caller's thread (receiveResponse
//   blocks); an asynchronous session runs its requests on a thread of its own and
//   reports through the request's ZT_RequestCallBack: send, writeData, receiveResponse,
//   queryDataAvailable and readData return at once and their results arrive as
//   notifications on that thread. A read delivers at most the asked size; the transfer
//   pauses while nobody reads. Closing a request brings its handle-closing
//   notification once, and nothing after it.
// - a proxy that refuses a tunnel (CONNECT) answers the request itself: its status
//   (407 when it wants a login) is the response's, with an empty body.
// Plain http unless the request is opened with WINHTTP_FLAG_SECURE; https verifies
// the server's certificate against the system store (or the bundle SSL_CERT_FILE and
// the folder SSL_CERT_DIR name) and is never downgraded.
#pragma once

#include "platform/winhttp/WinHttpErrors.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>

enum : DWORD {
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_INSUFFICIENT_BUFFER = 122,

    WINHTTP_ACCESS_TYPE_DEFAULT_PROXY = 0,
    WINHTTP_ACCESS_TYPE_NO_PROXY = 1,
    WINHTTP_ACCESS_TYPE_NAMED_PROXY = 3,

    WINHTTP_FLAG_SECURE = 0x00800000,

    WINHTTP_OPTION_REDIRECT_POLICY_NEVER = 0,
    WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP = 1,
    WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS = 2,

    WINHTTP_QUERY_CONTENT_TYPE = 1,
    WINHTTP_QUERY_CONTENT_LENGTH = 5,
    WINHTTP_QUERY_STATUS_CODE = 19,
    WINHTTP_QUERY_STATUS_TEXT = 20,
    WINHTTP_QUERY_TRANSFER_ENCODING = 63,
    WINHTTP_QUERY_FLAG_NUMBER = 0x20000000,

    WINHTTP_API_RECEIVE_RESPONSE = 1,
    WINHTTP_API_QUERY_DATA_AVAILABLE = 2,
    WINHTTP_API_READ_DATA = 3,
    WINHTTP_API_WRITE_DATA = 4,
    WINHTTP_API_SEND_REQUEST = 5,
};

// WINHTTP_PROXY_INFO: access type, proxy list ("http=host:port" or "host:port"
// entries separated by ";" or blanks) and bypass list.
struct WinHttpProxyInfo {
    DWORD accessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
    QString proxy;
    QString proxyBypass;
};

struct HttpHandleState;

class ZT_WinHttpHandle {
  public:
    ZT_WinHttpHandle() = default;
    ZT_WinHttpHandle(const ZT_WinHttpHandle&) = delete;
    ZT_WinHttpHandle& operator=(const ZT_WinHttpHandle&) = delete;
    virtual ~ZT_WinHttpHandle();
    // Forgets the handle; an exchange blocked on it is cancelled.
    virtual DWORD close();
    bool isOpen() const;
    // The opaque state the handle refers to; null when none.
    std::shared_ptr<HttpHandleState> handle() const;

  protected:
    void setHandle(std::shared_ptr<HttpHandleState> handle);

  private:
    mutable std::mutex m_mutex;
    std::shared_ptr<HttpHandleState> m_handle;
};

class ZT_WinHttpSession : public ZT_WinHttpHandle {
  public:
    DWORD open(const QString& agent, bool async);
    DWORD setProxy(const WinHttpProxyInfo& info);
    // The user name and password the named proxy asks for (WINHTTP_OPTION_PROXY_USERNAME
    // and _PASSWORD), for every request of the session; an empty user sends none. The
    // scheme is the strongest the proxy offers in its challenge.
    DWORD setProxyCredentials(const QString& user, const QString& password);
    // WINHTTP_OPTION_REDIRECT_POLICY_*: whether requests opened afterwards follow a
    // redirect (never, not from https to http (the default), always). A redirect
    // that is not followed arrives as the answer itself (its 3xx status and head).
    DWORD setRedirectPolicy(DWORD policy);
    bool isAsync() const { return m_async; }

  private:
    bool m_async = false;
};

class ZT_WinHttpConnection : public ZT_WinHttpHandle {
  public:
    DWORD connect(ZT_WinHttpSession* session, const QString& host, WORD port);
    ZT_WinHttpSession* session() const { return m_session; }

  private:
    friend class ZT_WinHttpRequest;
    ZT_WinHttpSession* m_session = nullptr;
};

class ZT_RequestCallBack;

class ZT_WinHttpRequest : public ZT_WinHttpHandle {
  public:
    ZT_WinHttpRequest() = default;
    // Detaches the owner (waiting for a notification in progress), then closes.
    ~ZT_WinHttpRequest() override;
    DWORD open(const QString& verb, const QString& objectName, ZT_WinHttpConnection* connection,
               DWORD flags = 0);
    DWORD setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs);
    // "Name: value" lines separated by CR LF; a header replaces one of the same name.
    // length -1: the text is NUL-terminated.
    DWORD addHeaders(const char* text, int length);
    DWORD send(DWORD totalLength);
    DWORD writeData(const char* data, DWORD size, DWORD* written);
    DWORD receiveResponse();
    DWORD queryHeaderNumber(DWORD infoLevel, DWORD* value);
    // After the response: its status is the proxy's refusal of the tunnel to the server
    // (an https request through a proxy), not an answer of the server.
    bool tunnelRefused() const;
    DWORD queryHeaderText(DWORD infoLevel, char* buffer, DWORD* size);
    DWORD queryCustomHeader(const char* name, char* buffer, DWORD* size);
    DWORD queryCustomHeaderNumber(const char* name, DWORD* value);
    DWORD queryDataAvailable(DWORD* count);
    DWORD readData(char* buffer, DWORD size, DWORD* read);
    // Asynchronous sessions only: the owner of this request's notifications. It must
    // stay alive until the handle-closing notification, or detach first.
    DWORD setStatusCallback(ZT_RequestCallBack* callBack);
    // No notification reaches the owner after this returns (one in progress is waited
    // for, unless it is this thread's own).
    void detachCallback();

    ZT_WinHttpConnection* connection() const { return m_connection; }

    // Response bodies above this size fail with ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW.
    static constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;

  private:
    ZT_WinHttpConnection* m_connection = nullptr;
    ZT_RequestCallBack* m_callBack = nullptr;
};

// Receiver of an asynchronous request's notifications, called on the session's thread.
class ZT_RequestCallBack {
  public:
    virtual ~ZT_RequestCallBack() = default;
    virtual void onRequestError(DWORD api, DWORD error) = 0;
    virtual void onHandleClosing() = 0;
    virtual void onRedirect(const QString& url) = 0;
    virtual void onSendRequestComplete() = 0;
    virtual void onWriteComplete(DWORD written) = 0;
    virtual void onHeadersAvailable() = 0;
    virtual void onDataAvailable(DWORD available) = 0;
    virtual void onReadComplete(DWORD read) = 0;
};
