/*
 * Carries out session, connection and request operations on state objects held through shared
 * pointers. Each operation takes its own reference with handle() first, so a close from another
 * thread can cancel the work but not free what it uses. A session state is handed to the
 * connection and from there to the request, whose exchange runs on the connection's single libcurl
 * handle. A request goes through open, addHeaders, send, writeData and receiveResponse before its
 * answer can be queried or read; the sent and received flags enforce that order. Where the request
 * has an engine, the work is passed to it; otherwise it is done on the calling thread.
 */
#include "platform/winhttp/WinHttpState.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstring>

using namespace winhttp;

// ---------------------------------------------------------------------------

ZT_WinHttpHandle::~ZT_WinHttpHandle()
{
    ZT_WinHttpHandle::close();
}

// Detaches the state under the lock and cancels it after the lock is released, so threads calling
// handle() never wait for a cancellation. A second close finds no state and does nothing, which
// lets the destructors close again.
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

// The returned copy keeps the state alive for the caller even if the handle is closed a moment
// later. Callers take it once and work on that copy, since a second call may return null.
std::shared_ptr<HttpHandleState> ZT_WinHttpHandle::handle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handle;
}

// Reopening replaces the state: the old one is cancelled, after the new one is in place and
// outside the lock.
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
        // Started before the state is published, so a failed start leaves the object's previous
        // handle and m_async as they were.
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
    // The cast is not checked at run time. It holds because open() of this class is the one place
    // that sets its handle, with a SessionState; connections and requests rely on the same rule. A
    // null handle stays null through the cast.
    auto state = std::static_pointer_cast<SessionState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    // Going direct also forgets the login, so credentials have to be set again before a later
    // named proxy can use them. Switching from one named proxy to another keeps them.
    if (info.accessType == WINHTTP_ACCESS_TYPE_NO_PROXY) {
        state->proxyUrl.clear();
        state->proxyBypass.clear();
        state->proxyUser.clear();
        state->proxyPassword.clear();
        return 0;
    }
    if (info.accessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY)
        return ERROR_INVALID_PARAMETER;
    // Worked out before any field is written, so a list without a usable entry leaves the earlier
    // proxy settings in force.
    const QByteArray url = proxyUrlFromList(info.proxy);
    if (url.isEmpty())
        return ERROR_INVALID_PARAMETER;
    state->proxyUrl = url;
    state->proxyBypass = info.proxyBypass.toUtf8().replace(';', ',');
    return 0;
}

DWORD ZT_WinHttpSession::setProxyCredentials(const QString& user, const QString& password)
{
    auto state = std::static_pointer_cast<SessionState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    state->proxyUser = user.toUtf8();
    // Without a user the password is dropped too, so none is kept on its own. An empty proxyUser
    // also tells receiveResponse that no login was sent.
    state->proxyPassword = user.isEmpty() ? QByteArray() : password.toUtf8();
    return 0;
}

DWORD ZT_WinHttpSession::setRedirectPolicy(DWORD policy)
{
    auto state = std::static_pointer_cast<SessionState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    // The policies run from 0 to 2 and DWORD is unsigned, so this one bound rejects everything
    // else.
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
    // The host is pasted into the request's URL, where these characters would end the host part or
    // turn the text before "@" into a login. Colons are allowed, for IPv6 addresses.
    if (host.isEmpty() || host.contains(QRegularExpression(QStringLiteral("[\\s/?#@]"))))
        return ERROR_WINHTTP_INVALID_URL;
    auto state = std::make_shared<ConnectionState>();
    state->easy.reset(curl_easy_init());
    if (!state->easy)
        return ERROR_WINHTTP_INTERNAL_ERROR;
    state->session = std::move(sessionState);
    state->host = host;
    state->port = port;
    // A plain pointer, not ownership: the session object must outlive its use through session().
    // The session's state is held separately by the shared pointer above.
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
    // Null for a synchronous session. The later operations choose between engine and calling
    // thread by this pointer alone.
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
    // Has to follow setHandle, because setTimeouts works on the current handle.
    setTimeouts(20000, 20000, 20000, 20000);
    return 0;
}

DWORD ZT_WinHttpRequest::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs)
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (!state)
        return ERROR_INVALID_HANDLE;
    // Negative limits are stored as 0.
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
    // Splitting at LF and trimming also removes the CR, and blank lines are skipped: "A: 1\r\nB:
    // 2\r\n" yields two headers.
    for (const QByteArray& rawLine : all.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        const int colon = line.indexOf(':');
        // Refuses a line without a colon or with nothing before it. The first colon separates, so
        // "X: a:b" has the value "a:b".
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

// Sends nothing yet: it fixes the body length and closes the header list. The exchange starts in
// receiveResponse, once the body is complete.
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
    // The inner minimum keeps the unsigned subtraction from wrapping. With a total of 10 and 8
    // bytes stored, room is 2, so a write of 5 takes 2.
    const DWORD room = state->totalLength - std::min<DWORD>(state->totalLength, state->body.size());
    const DWORD taken = std::min(size, room);
    state->body.append(data, static_cast<int>(taken));
    if (state->engine) {
        // An asynchronous caller learns the count from the notification; written is left
        // untouched.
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
    // The body must have exactly the length announced to send(): 8 bytes of an announced 10 fail
    // here, before anything goes out.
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
    // The list must stay in scope until curl_easy_perform returns, since libcurl does not copy it.
    CurlList headerList = configureEasy(*state);
    state->proxyChallenges = 0;
    state->busy = true;
    // A close that came just before the flag was set is seen here.
    const CURLcode result = state->closed ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(easy);
    state->busy = false;
    // Stays 0 when no status line came.
    long answered = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answered);
    state->status = proxyLoginStatus(*state, answered);

    DWORD error = winHttpErrorFromCurl(result);
    // libcurl reports a refused tunnel as a failed exchange. Here it becomes an ordinary answer
    // with the proxy's status and no headers or body, and the error is cleared.
    if (const long tunnel = refusedTunnelStatus(easy, result)) {
        state->status = tunnel;
        state->tunnelRefused = true;
        state->responseHeaders.clear();
        state->responseBody.clear();
        error = 0;
    }
    // The flags name the cause more exactly than libcurl's code, so they override it. Closing
    // comes first, then the time limit, then the body size.
    if (state->closed || connection.closed)
        error = ERROR_WINHTTP_OPERATION_CANCELLED;
    else if (state->timedOut)
        error = ERROR_WINHTTP_TIMEOUT;
    else if (state->bodyTooLarge)
        error = ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW;
    // libcurl answers the proxy's login challenge with the session's login: when the
    // exchange fails after that (a server slower than the limit), no answer came, and the
    // challenge's 407 is not one (a slow server is no refused login).
    if (error && !state->tunnelRefused && answered == 407 && state->proxyChallenges == 1 &&
        !connection.session->proxyUser.isEmpty())
        state->status = 0;
    // A failure after a status arrived still counts as an answer. If a 200 and 10 of 100 bytes
    // came before the time limit, this returns 0, the 10 bytes can be read, and queryDataAvailable
    // then returns the timeout.
    if (error == 0 || state->status > 0) {
        state->received = true;
        state->deferredError = error;
        return 0;
    }
    return error;
}

bool ZT_WinHttpRequest::tunnelRefused() const
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    return state && state->received && state->tunnelRefused;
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
    // Accepts the level with or without the number flag.
    const DWORD level = infoLevel & ~WINHTTP_QUERY_FLAG_NUMBER;
    if (level == WINHTTP_QUERY_STATUS_CODE) {
        *value = static_cast<DWORD>(state->status);
        return 0;
    }
    QByteArray text(64, '\0');
    DWORD size = static_cast<DWORD>(text.size());
    // size goes in as the buffer's capacity and comes back as the text's length, which cuts off
    // the padding before parsing.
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
    // Names match without regard to case, and the first of several equal headers wins. The pointer
    // refers into the state, which the local reference keeps alive during the copy.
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
    // Checked only when nothing is left, so data that arrived is handed out before the failure.
    // Without a failure, a count of 0 means the end of the body.
    if (left == 0 && state->deferredError)
        return state->deferredError;
    // Reports at most 64 KiB at a time: with 100000 bytes left it says 65536, and 34464 once those
    // are read.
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
    // Sizes above the int range are cut first; cast directly, 0xFFFFFFFF would turn into -1.
    const int taken = std::min(left, static_cast<int>(std::min<DWORD>(size, 0x7FFFFFFF)));
    if (taken > 0 && !buffer)
        return ERROR_INVALID_PARAMETER;
    if (taken > 0)
        std::memcpy(buffer, state->responseBody.constData() + state->readOffset, taken);
    // At the end of the body taken is 0 and the call still succeeds; a deferred failure is
    // reported by queryDataAvailable, not here.
    state->readOffset += taken;
    if (read)
        *read = static_cast<DWORD>(taken);
    return 0;
}

ZT_WinHttpRequest::~ZT_WinHttpRequest()
{
    // Must come before close(), so that the handle-closing notification cannot reach an owner that
    // may already be going away.
    detachCallback();
    close();
}

void ZT_WinHttpRequest::detachCallback()
{
    auto state = std::static_pointer_cast<RequestState>(handle());
    if (state && state->engine) {
        // Waits for a notification running on the engine's thread. The mutex is recursive, so an
        // owner may detach from inside its own notification without blocking itself.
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
    // Set before the engine learns of the request, so the owner is in place for the first
    // notification.
    state->owner = callBack;
    state->engine->addRequest(state);
    return 0;
}
