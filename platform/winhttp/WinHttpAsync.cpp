// The engine of the asynchronous sessions: one thread per session with a libcurl multi
// handle, the transfers it moves and the notifications it delivers.
#include "platform/winhttp/WinHttpState.h"

#include <algorithm>
#include <cstring>

namespace winhttp {

// Lets onHeaderLine store each line, then acts on the blank line that ends a head. It decides
// there whether this head is the final answer; headersReady, set for that one, makes
// onAsyncBodyData keep the body and pump announce the head.
size_t onAsyncHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<RequestState*>(user);
    const size_t bytes = size * count;
    onHeaderLine(data, size, count, user);
    const QByteArray line = QByteArray(data, static_cast<int>(bytes)).trimmed();
    if (!line.isEmpty())
        return bytes;
    request->async.headEnded = true;
    // The end of one answer's head: the last one unless libcurl follows a redirect.
    long status = 0;
    curl_easy_getinfo(request->connection->easy.get(), CURLINFO_RESPONSE_CODE, &status);
    const QByteArray* location = request->responseHeader("Location");
    // An interim answer such as 100 is followed by another head on the same exchange.
    if (status / 100 == 1)
        return bytes;
    // The first 407 is passed over because libcurl repeats the request with the session's login; a
    // second one means that login failed and is the answer.
    if (status == 407 && !request->connection->session->proxyUser.isEmpty() &&
        !request->async.proxyChallenged) {
        request->async.proxyChallenged = true;
        return bytes;
    }
    // The target is kept for pump to report. When the policy is never to follow, the 3xx itself
    // falls through as the answer.
    if (status / 100 == 3 && location && !location->isEmpty() &&
        request->connection->session->redirectPolicy.load() != WINHTTP_OPTION_REDIRECT_POLICY_NEVER) {
        request->async.redirect = *location;
        return bytes;
    }
    request->status = proxyLoginStatus(*request, status);
    request->async.headersReady = true;
    return bytes;
}

size_t onAsyncBodyData(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<RequestState*>(user);
    const size_t bytes = size * count;
    // Taking fewer bytes than offered makes libcurl fail the transfer.
    if (request->closed)
        return 0;
    // The body of an answer libcurl goes past (a redirect, a login challenge) is no one's.
    if (!request->async.headersReady)
        return bytes;
    // The limit is checked before appending, so the buffer may pass it by one chunk. A paused
    // chunk is not lost: libcurl keeps it and offers it again once pump resumes the transfer.
    if (request->async.pending.size() >= AsyncEngine::kPendingLimitBytes) {
        request->async.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    request->async.pending.append(data, static_cast<int>(bytes));
    return bytes;
}

// Each round runs the queued commands, moves the transfers, records finished ones, delivers
// notifications and then waits for socket activity, at most a second. Commands come before pump,
// so a read queued now can be served in the same round.
void AsyncEngine::loop()
{
    for (;;) {
        std::vector<std::function<void()>> commands;
        bool stopping = false;
        {
            // Commands are taken out under the lock but run without it. The stop flag is read in
            // the same hold, so commands queued before it was seen still run ahead of the
            // shutdown.
            std::lock_guard<std::mutex> lock(m_mutex);
            commands.swap(m_commands);
            stopping = m_stopping;
        }
        for (auto& command : commands)
            command();
        if (stopping) {
            // closeRequest erases the entry it is given, which is what ends this loop.
            while (!m_requests.empty())
                closeRequest(m_requests.begin()->second);
            return;
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            // finish removes the handle from the multi handle, which invalidates the message, so
            // both values are passed on by copy.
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

// Turns libcurl's result into the request's final state; nothing is delivered here, pump does that
// later in the round.
void AsyncEngine::finish(CURL* easy, CURLcode result)
{
    for (const auto& entry : m_requests) {
        RequestState& request = *entry.second;
        // A connection's easy handle can serve one request after another, so the handle alone does
        // not identify the request: it must also be the one in the multi handle.
        if (!request.async.inMulti || request.connection->easy.get() != easy)
            continue;
        curl_multi_remove_handle(m_multi, easy);
        request.async.inMulti = false;
        request.async.done = true;
        // onProgress aborts a closed and an overdue transfer alike, so the flags, not the curl
        // result, tell the two apart.
        request.async.doneError = request.closed     ? ERROR_WINHTTP_OPERATION_CANCELLED
                                  : request.timedOut ? ERROR_WINHTTP_TIMEOUT
                                                     : winHttpErrorFromCurl(result);
        // A proxy's refusal of the tunnel is handed on as an answer: a 403 to CONNECT becomes
        // status 403 with no headers and no error, and the owner gets onHeadersAvailable.
        if (const long tunnel = request.closed ? 0 : refusedTunnelStatus(easy, result)) {
            request.status = tunnel;
            request.tunnelRefused = true;
            request.responseHeaders.clear();
            request.async.headersReady = true;
            request.async.doneError = 0;
        }
        // A connection closed inside the head leaves libcurl content with a status line:
        // a head that never ended is no answer.
        if (!request.async.headersReady && request.async.doneError == 0 && !request.async.headEnded)
            request.async.doneError = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
        // A head did end but was passed over as a challenge or redirect, and libcurl went no
        // further: that answer is then the final one.
        if (!request.async.headersReady && request.async.doneError == 0) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.status);
            request.async.headersReady = request.status > 0;
            if (!request.async.headersReady)
                request.async.doneError = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
        }
        return;
    }
}

// Delivers what is due, in a fixed order: a redirect, then the head or its failure, then at most
// one data notification per call. The delivery lock is held during the call-backs, and
// closeRequest takes it too. Flags are cleared before the owner is called, so a new request made
// from inside the call-back is not wiped out.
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
        // Buffered bytes are announced before any error. With the transfer done, nothing buffered
        // and no error, the owner is told 0, the end of the body.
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
        // With 5000 bytes buffered and a read of 4096, 4096 are taken and 904 stay for the next
        // read. The cap keeps a huge DWORD size from turning negative as an int.
        const int taken =
            std::min<int>(a.pending.size(), static_cast<int>(std::min<DWORD>(a.readSize, 0x7FFFFFFF)));
        if (taken > 0)
            std::memcpy(a.readBuffer, a.pending.constData(), static_cast<size_t>(taken));
        a.pending.remove(0, taken);
        if (a.paused && a.pending.size() < kPendingLimitBytes && a.inMulti) {
            // Cleared before resuming: curl_easy_pause may call onAsyncBodyData at once, which may
            // set it again.
            a.paused = false;
            curl_easy_pause(request.connection->easy.get(), CURLPAUSE_CONT);
        }
        owner->onReadComplete(static_cast<DWORD>(taken));
    }
}

// Queues the start, so the easy handle is configured and joined to the multi handle on the
// engine's thread. The command's shared pointer keeps the request alive until then.
void AsyncEngine::startTransfer(const std::shared_ptr<RequestState>& request)
{
    post([this, request] {
        if (request->closed || request->connection->closed) {
            request->async.done = true;
            request->async.doneError = ERROR_WINHTTP_OPERATION_CANCELLED;
            return;
        }
        CURL* easy = request->connection->easy.get();
        // libcurl does not copy the header list, so the request holds it for the whole transfer.
        request->async.headerList = configureEasy(*request);
        // These must follow configureEasy, which installs the blocking versions; the user pointer
        // it set, the request, serves both.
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

// Takes the request out of the engine and sends its last notification. A second call finds no
// entry and does nothing.
void AsyncEngine::closeRequest(const std::shared_ptr<RequestState>& request)
{
    const auto it = m_requests.find(request.get());
    if (it == m_requests.end())
        return;
    // The argument may be the map's own entry, as in the shutdown loop; this copy keeps the
    // request alive past the erase, after which the argument must not be used.
    std::shared_ptr<RequestState> keep = it->second;
    m_requests.erase(it);
    if (keep->async.inMulti) {
        curl_multi_remove_handle(m_multi, keep->connection->easy.get());
        keep->async.inMulti = false;
    }
    std::lock_guard<std::recursive_mutex> delivering(keep->delivery);
    // Clearing the owner under the delivery lock means later deliveries find none.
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

// The buffer is filled later by pump, so it must stay valid until the read completes, fails or the
// handle closes.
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
        // The owner is read when the command runs, so a request closed in the meantime gets no
        // completion.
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
    // Set at once, ahead of the queued close, so onProgress aborts the transfer and pump falls
    // silent.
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

} // namespace winhttp
