/*
 * Runs one HTTP transfer at a time and reports it to a CHttpUpDownHandler. StartTask opens and
 * sends a request; completion callbacks then send the body, check the answer's head and read the
 * answer piece by piece, handing head and data to the handler. A started task ends through
 * closeTaskLocked, which records the reason and closes the request; onHandleClosing then calls
 * ConnTaskEnd, and the connection stays taken until ClearTask. One recursive mutex guards this
 * state, and the methods ending in Locked expect it to be held. Failures leave a refusal for
 * takeRefusal and lengthen the pause that IsIdle imposes.
 */
#include "launcher/http/HttpUpDownConnection.h"

#include "launcher/LauncherLog.h"
#include "launcher/update/UpdateItems.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The count is cut to 32 bits and wraps about every 49.7 days, so two ticks are compared by
// subtracting them, never by asking which is larger.
uint32_t steadyTick()
{
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Shared by all connections: launcherTickMs reads the time through it.
uint32_t (*g_tick)() = steadyTick;

int leadingInt(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// A transfer error in the words the window shows after its kind's text.
std::string errorCause(DWORD error)
{
    switch (error) {
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return "connection refused";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return "name not resolved";
    case ERROR_WINHTTP_TIMEOUT:
        return "no answer in time";
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return "connection broken";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        return "not a valid HTTP answer";
    default:
        return winHttpErrorName(error);
    }
}

} // namespace

// Numbers read before a failure stay in out, and checkHeadLocked uses them to word its refusal.
// "bytes 500-999/1000" gives 500, 999 and 1000; "bytes 500-1500/1000" gives its numbers too, but
// returns false because last has to be below total.
bool parseContentRange(const std::string& text, ContentRange& out)
{
    // "bytes first-last/total" ("*" for an unknown total): a value without its space, or
    // whose numbers do not agree with each other, is a bad answer.
    out = ContentRange{};
    const size_t space = text.find(' ');
    if (space == std::string::npos)
        return false;
    const char* p = text.c_str() + space + 1;
    char* end = nullptr;
    // strtoll reports an overflow only through errno, so it is cleared first and tested after each
    // number. end == p means that there was no number at all.
    errno = 0;
    out.first = std::strtoll(p, &end, 10);
    if (end == p || *end != '-' || errno)
        return false;
    p = end + 1;
    out.last = std::strtoll(p, &end, 10);
    if (end == p || errno)
        return false;
    if (*end == '/') {
        p = end + 1;
        if (*p == '*') {
            out.total = -1;
        } else {
            out.total = std::strtoll(p, &end, 10);
            if (end == p || errno)
                return false;
        }
    }
    // Both ends are inclusive, so with a known total last is at most total - 1. The 0x7FFFFFFF
    // bound matches the int in which the connection keeps positions.
    return out.first >= 0 && out.first <= 0x7FFFFFFF && out.last >= out.first && out.last <= 0x7FFFFFFF &&
           out.total <= 0x7FFFFFFF && (out.total < 0 || out.last < out.total);
}

uint32_t launcherTickMs()
{
    return g_tick();
}

void CHttpUpDownConnection::setTickSource(uint32_t (*tick)())
{
    g_tick = tick ? tick : steadyTick;
}

// Splits off scheme, path and port in that order, so a colon inside the path is not taken for the
// port's. "host:8080/files" gives host "host", port 8080 and basePath "/files"; without a port the
// scheme decides, 443 for https and 80 otherwise. StartTask puts basePath in front of each remote
// path.
bool SServerEndpoint::Parse(const std::string& input)
{
    std::string text = input;
    secure = false;
    port = 80;
    if (text.compare(0, 8, "https://") == 0) {
        secure = true;
        port = 443;
        text.erase(0, 8);
    } else if (text.compare(0, 7, "http://") == 0) {
        text.erase(0, 7);
    }
    basePath.clear();
    const size_t slash = text.find('/');
    if (slash != std::string::npos && slash > 0) {
        basePath = text.substr(slash);
        text.erase(slash);
    }
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        port = static_cast<uint16_t>(leadingInt(text.substr(colon + 1)));
    } else {
        host = text;
    }
    return true;
}

CHttpUpDownConnection::CHttpUpDownConnection(ZT_WinHttpSession* session)
    : m_session(session), m_lastErrorTime(launcherTickMs())
{
}

CHttpUpDownConnection::~CHttpUpDownConnection()
{
    // Detached before the close, so that closing the request does not call back into an object
    // that is being destroyed.
    m_request.detachCallback();
    m_request.close();
    m_httpConn.close();
}

bool CHttpUpDownConnection::Init(int id, const SServerEndpoint& endpoint, CHttpUpDownHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_id = id;
    m_endpoint = endpoint;
    m_handler = handler;
    m_address = endpoint.host;
    return true;
}

// The text is used to name the proxy in failures. While it is empty, onRequestError puts a failed
// connection down to the server.
void CHttpUpDownConnection::setProxy(const std::string& hostPort)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_proxy = hostPort;
}

// kind is a grouping key for the repeat log, joined with the connection's id, so it should stay
// the same for the same sort of failure while the text varies. The line is formatted first and
// then passed through "%s", so a percent sign in a path or header is not read as a format. Lines
// longer than the buffer are cut.
void CHttpUpDownConnection::failureLine(const char* kind, const char* format, ...)
{
    char line[CTraceManager::kLineCapacity];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (m_repeatLog)
        m_repeatLog->error("Conn[" + std::to_string(m_id) + "] " + kind, "%s", line);
    else
        logDownLoadError("%s", line);
}

// Tells whether a new task may start now: no task is held, Init has given an address, and the
// pause after the last error is over.
bool CHttpUpDownConnection::IsIdle()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_state != Idle || m_address.empty())
        return false;
    if (m_lastErrorTime == 0)
        return true;
    // The pause grows with the errors in a row: 0 ms after the first, 2000 after the second, 4000
    // after the third, 10000 from the fourth on. With a count of 0 it is -2000, which any elapsed
    // time exceeds, so there is no wait. The signed difference survives a wrap of the tick: from
    // 0xFFFFFF00 to 0x00000100 it is 512 ms.
    const int waitMs = m_errorCount > 3 ? 10000 : (m_errorCount - 1) * 2000;
    return static_cast<int32_t>(launcherTickMs() - m_lastErrorTime) > waitMs;
}

// An aborted task counts as busy too, until ClearTask.
bool CHttpUpDownConnection::IsBusy()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_state != Idle;
}

bool CHttpUpDownConnection::IsAborting()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_state == Aborting;
}

SHttpTask CHttpUpDownConnection::GetTask()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_task;
}

// Bytes per millisecond, as addBytesLocked last worked it out.
int CHttpUpDownConnection::GetSpeed()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_speed;
}

int CHttpUpDownConnection::errorCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_errorCount;
}

// Reading the refusal empties it, so one failure is not counted twice; a second call returns a
// blank one.
UpdateFailure CHttpUpDownConnection::takeRefusal()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    UpdateFailure refusal = m_refusal;
    m_refusal = UpdateFailure{};
    return refusal;
}

std::string CHttpUpDownConnection::endpointText() const
{
    return (m_endpoint.secure ? "https://" : "http://") + m_endpoint.host + ":" +
           std::to_string(m_endpoint.port);
}

// Only records the refusal; closing the task is left to the caller. The server is added to the
// detail: "status 404" becomes "status 404, server " and the endpoint.
void CHttpUpDownConnection::refuseLocked(UpdateFailureKind kind, const std::string& subject,
                                         const std::string& detail, const std::string& cause)
{
    m_refusal = UpdateFailure{kind, subject,
                              detail + (detail.empty() ? "" : ", ") + "server " + endpointText(), cause};
}

// The refusal has to be set before the task is closed, because closeTaskLocked fills in a general
// one when it finds none.
void CHttpUpDownConnection::refuseBadAnswerLocked(const char* key, const std::string& cause)
{
    failureLine(key, "Conn[%d] answer refused: %s! (file:%s, server:%s)", m_id, cause.c_str(),
                m_task.file->remotePath.c_str(), endpointText().c_str());
    refuseLocked(UpdateFailureKind::BadAnswer, std::string(), cause, cause);
    closeTaskLocked(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
}

// Does not close the task, since its callers close with different reasons. With 300 of 1000 bytes
// received from position 500, the detail reads "connection closed after 300 of 1000 bytes from
// 500"; without a known limit the " of 1000" is left out.
void CHttpUpDownConnection::refuseCutShortLocked()
{
    const std::string of = m_bodyLimit >= 0 ? " of " + std::to_string(m_bodyLimit) : std::string();
    failureLine("cut", "Conn[%d] answer cut short! (received:%d%s, file:%s)", m_id, m_received, of.c_str(),
                m_task.file->remotePath.c_str());
    refuseLocked(UpdateFailureKind::CutShort, std::string(),
                 "connection closed after " + std::to_string(m_received) + of + " bytes from " +
                     std::to_string(m_responseStart));
}

// The text doubles as the repeat log's key. E_HANDLE goes to the debug log only, and 0 logs
// nothing.
void CHttpUpDownConnection::logError(const char* text, DWORD error)
{
    if (error == 0)
        return;
    if (error == E_HANDLE)
        logDownLoadDebug("Conn[%d] %s, err:0x%x", m_id, text, error);
    else
        failureLine(text, "Conn[%d] %s, err:0x%x", m_id, text, error);
}

// False means that the task was not taken and the handler hears nothing of it from
// sendRequestLocked. True means only that it was taken: a send that fails at once is still
// reported through closeTaskLocked, like any later failure.
bool CHttpUpDownConnection::StartTask(const SHttpTask& task)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_state != Idle) {
        logDownLoadDebug("Conn[%d] connection is busy, state:%d", m_id, m_state);
        return false;
    }
    if (m_task.file) {
        logDownLoadDebug("Conn[%d] connection already have a task!", m_id);
        return false;
    }
    // A task without a file or item gets kind -1 and is refused here, so the code further on can
    // use m_task.file->item without testing it.
    const int kind = task.file && task.file->item ? task.file->item->kind : -1;
    if (kind != ItemDownload && kind != ItemUpload) {
        logDownLoadError("Conn[%d] Transfer file type err! (type:%d)", m_id, kind);
        return false;
    }
    // The connection is opened on first use and kept after a task that ended well. closeTaskLocked
    // closes it after any other end, and the next task then connects afresh here.
    if (!m_httpConn.isOpen()) {
        const DWORD error = m_httpConn.connect(m_session, QString::fromStdString(m_address), m_endpoint.port);
        if (error) {
            logError("InitWinHttpConn failed!", error);
            return false;
        }
    }
    m_redirected = false;
    const std::string object = m_endpoint.basePath + task.file->remotePath;
    DWORD error = m_request.open(QString::fromStdString(task.verb), QString::fromStdString(object),
                                 &m_httpConn, m_endpoint.secure ? DWORD(WINHTTP_FLAG_SECURE) : DWORD(0));
    if (error) {
        logDownLoadError("Conn[%d] winHttpRequest init failed! (type:%d, err:%d)", m_id, kind, error);
        return false;
    }
    error = m_request.setStatusCallback(this);
    if (error) {
        logDownLoadError("Conn[%d] winHttpRequest set callback failed! (type:%d, err:%d)", m_id, kind, error);
        m_request.close();
        return false;
    }
    // State and task are set before sending, since a failing send already closes the task and
    // refers to both. The reason and refusal of the previous task are cleared so that they cannot
    // be reported for this one.
    m_state = Busy;
    m_task = task;
    m_closeReason = 0;
    m_refusal = UpdateFailure{};
    newSampleLocked();
    sendRequestLocked();
    return true;
}

// The range's end is exclusive and -1 means up to the end of the file, while HTTP counts the last
// byte in: 0 to 1000 becomes "bytes=0-999", and 500 to -1 becomes "bytes=500-". A range of 0 to -1
// sends no header and asks for the whole file.
void CHttpUpDownConnection::sendRequestLocked()
{
    DWORD error = m_request.addHeaders("Accept: */*", -1);
    if (!error)
        error = m_request.addHeaders("Connection: Keep-Alive", -1);
    if (!error && (m_task.range.start != 0 || m_task.range.end != -1)) {
        // A resumed whole-file request asks for the rest of the file from its first
        // missing byte.
        char range[64];
        if (m_task.range.end < 0)
            std::snprintf(range, sizeof range, "Range: bytes=%d-", m_task.range.start);
        else
            std::snprintf(range, sizeof range, "Range: bytes=%d-%d", m_task.range.start,
                          m_task.range.end - 1);
        error = m_request.addHeaders(range, -1);
    }
    // All counters of the answer start over here, ahead of the send, because callbacks may use
    // them as soon as the request is out.
    m_sent = 0;
    m_responseStart = 0;
    m_received = 0;
    m_bodyLimit = -1;
    m_bodyLimitText.clear();
    m_headTaken = false;
    // Announces the length of the body only; sendMoreOrFinishLocked delivers its bytes once the
    // send completes.
    if (!error)
        error = m_request.send(static_cast<DWORD>(m_task.file->item->postBody.size()));
    if (error) {
        logError("winHttp sendRequest failed!", error);
        closeTaskLocked(error);
    }
}

// Takes one step of the upload: writes the next piece, or asks for the answer once the whole body
// is out. Only onWriteComplete moves m_sent on, so one write is under way at a time. A body of two
// and a half times kReadBytes takes three writes, and an empty one goes straight to the answer.
DWORD CHttpUpDownConnection::sendMoreOrFinishLocked()
{
    const std::string& body = m_task.file->item->postBody;
    if (m_sent < static_cast<int>(body.size())) {
        const int piece = std::min<int>(static_cast<int>(body.size()) - m_sent, kReadBytes);
        const DWORD error = m_request.writeData(body.data() + m_sent, static_cast<DWORD>(piece), nullptr);
        if (error)
            logError("winHttp send conten failed!", error);
        return error;
    }
    const DWORD error = m_request.receiveResponse();
    if (error)
        logError("winHttp finish send failed!", error);
    return error;
}

void CHttpUpDownConnection::onSendRequestComplete()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Completions can still arrive after the task was closed; they are dropped here, as in the
    // other callbacks.
    if (!m_request.isOpen() || !m_task.file)
        return;
    // A fixed amount for the speed figure only; m_sent does not count it.
    addBytesLocked(2048);
    const DWORD error = sendMoreOrFinishLocked();
    if (error) {
        logError("winHttp sendContent failed!", error);
        closeTaskLocked(error);
    }
}

void CHttpUpDownConnection::onWriteComplete(DWORD written)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_request.isOpen() || !m_task.file)
        return;
    addBytesLocked(static_cast<int>(written));
    // Advances by what was really written, so a partial write continues at the right byte.
    m_sent += static_cast<int>(written);
    const DWORD error = sendMoreOrFinishLocked();
    if (error) {
        logError("winHttp sendContent send failed!", error);
        closeTaskLocked(error);
    }
}

void CHttpUpDownConnection::onHeadersAvailable()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_request.isOpen() || !m_task.file)
        return;
    checkHeadLocked();
}

// Decides whether the answer is the one asked for before any of its body is read. Each refusal
// closes the task and returns; only an accepted head reaches the handler and starts the reading. A
// request from byte 500 answered with "bytes 500-999/1000" ends up with m_responseStart 500,
// m_bodyLimit 500 and a file size of 1000.
void CHttpUpDownConnection::checkHeadLocked()
{
    addBytesLocked(1024);
    DWORD status = 0;
    DWORD error = m_request.queryHeaderNumber(WINHTTP_QUERY_STATUS_CODE, &status);
    if (error) {
        logError("winHttp get status_code failed!", error);
        closeTaskLocked(error);
        return;
    }
    if (status / 100 == 3) {
        // A redirect could lead anywhere, to a host nobody trusts among others: it is
        // refused, and the place it names only logged.
        char location[1024] = {};
        DWORD locationSize = sizeof location;
        // The buffer is emptied on failure, so a redirect without a readable Location is reported
        // with an empty target.
        if (m_request.queryCustomHeader("Location", location, &locationSize) != 0)
            location[0] = '\0';
        failureLine("redirect", "Conn[%d] redirect refused! (status:%d, to:%s, file:%s)", m_id,
                    static_cast<int>(status), location, m_task.file->remotePath.c_str());
        const std::string target = location;
        // A Location without "://" names no host. Parsing the empty text leaves parsed.host empty,
        // and the refusal then names the raw target.
        const std::string host = target.find("://") != std::string::npos ? target : std::string();
        SServerEndpoint parsed;
        parsed.Parse(host);
        // Named with its port: the same host may serve the update on one port and
        // something else on another.
        refuseLocked(UpdateFailureKind::RedirectRefused,
                     parsed.host.empty() ? target : parsed.host + ":" + std::to_string(parsed.port),
                     "status " + std::to_string(status) + " to " + target);
        closeTaskLocked(ERROR_WINHTTP_REDIRECT_FAILED);
        return;
    }
    if (status != 200 && status != 206) {
        if (m_redirected)
            logDownLoadWarn("Conn[%d] status_code err:%d", m_id, static_cast<int>(status));
        else
            failureLine("status", "Conn[%d] status_code err:%d", m_id, static_cast<int>(status));
        // 404 and 407 get kinds of their own; any other status, such as 500, counts as a network
        // failure.
        const UpdateFailureKind kind = status == 404   ? UpdateFailureKind::NotFound
                                       : status == 407 ? UpdateFailureKind::ProxyLogin
                                                       : UpdateFailureKind::Network;
        refuseLocked(kind, std::string(), "status " + std::to_string(status));
        closeTaskLocked(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return;
    }
    // A request that named a range is answered with that range (206) or refused: a 200
    // is the whole file, whatever was asked for.
    const bool ranged = m_task.range.start != 0 || m_task.range.end != -1;
    if (ranged && status == 200) {
        refuseBadAnswerLocked("status 200", "status 200 to a range request");
        return;
    }
    SHttpHeadInfo head;
    DWORD length = 0;
    error = m_request.queryHeaderNumber(WINHTTP_QUERY_CONTENT_LENGTH, &length);
    if (error == 0) {
        // Anything larger would turn negative in the int that holds the length.
        if (length > 0x7FFFFFFFu) {
            refuseBadAnswerLocked("length", "Content-Length " + std::to_string(length));
            return;
        }
        head.hasContentLength = 1;
        head.contentLength = static_cast<int>(length);
    } else {
        logDownLoadDebug("Conn[%d] no CONTENT_LENGTH! (reason: 0x%x)", m_id, error);
    }
    char range[256] = {};
    DWORD rangeSize = sizeof range;
    error = m_request.queryCustomHeader("Content-Range", range, &rangeSize);
    if (error) {
        logDownLoadDebug("Conn[%d] no CONTENT_RANGE! (reason: 0x%x)", m_id, error);
        // Without its Content-Range, a 206 does not say where its bytes belong in the file.
        if (status == 206) {
            refuseBadAnswerLocked("range", "status 206 without a Content-Range");
            return;
        }
        // This is a 200 to an unranged request, so the length of the body is the size of the file.
        // With no length either, m_bodyLimit stays -1 and the body simply ends at the first empty
        // read.
        head.hasFileSize = head.hasContentLength;
        head.fileSize = head.contentLength;
        m_responseStart = 0;
        if (head.hasContentLength) {
            m_bodyLimit = head.contentLength;
            m_bodyLimitText = "Content-Length " + std::to_string(head.contentLength);
        }
    } else {
        ContentRange parsed;
        if (!parseContentRange(range, parsed)) {
            // Picks the wording by the numbers left in parsed: "bytes 500-599/500" was readable
            // but lies past the file's size, while text without numbers did not parse.
            const bool pastSize = parsed.total >= 0 && parsed.first >= 0 && parsed.last >= parsed.first &&
                                  parsed.last >= parsed.total;
            refuseBadAnswerLocked("range",
                                  std::string(pastSize ? "a range past the file's size (Content-Range "
                                                       : "a Content-Range that does not parse (") +
                                      range + ")");
            return;
        }
        // The range counts both ends: 500-999 is 500 bytes, and a Content-Length of 499
        // contradicts it.
        if (head.hasContentLength && head.contentLength != parsed.last - parsed.first + 1) {
            refuseBadAnswerLocked("range", std::string("Content-Range ") + range + " with Content-Length " +
                                               std::to_string(head.contentLength));
            return;
        }
        // More than was asked for: a server answers a range with that range or less.
        if (m_task.range.end >= 0 && parsed.last >= m_task.range.end) {
            // The end of the task's range is exclusive: for an end of 1000, a last byte of 999
            // passes and 1000 is refused.
            refuseBadAnswerLocked("range", std::string("a range past the one asked (Content-Range ") + range +
                                               " for bytes " + std::to_string(m_task.range.start) + "-" +
                                               std::to_string(m_task.range.end - 1) + ")");
            return;
        }
        // An unknown total ("*") is no error; the head then goes to the handler without a file
        // size from this header.
        if (parsed.total >= 0) {
            head.hasFileSize = 1;
            head.fileSize = static_cast<int>(parsed.total);
        }
        m_responseStart = static_cast<int>(parsed.first);
        // The body is the range the head names, however it is sent.
        m_bodyLimit = static_cast<int>(parsed.last - parsed.first + 1);
        m_bodyLimitText = std::string("Content-Range ") + range;
    }
    head.dataPos = m_responseStart;
    // The handler is given each piece's position as m_responseStart plus the bytes received, so an
    // answer starting anywhere else would bring bytes other than those the task asked for.
    if (m_responseStart != m_task.range.start) {
        failureLine("start", "Conn[%d] rsp range err! (taskStartPos:%d, rspStartPos:%d)", m_id,
                    m_task.range.start, m_responseStart);
        refuseLocked(UpdateFailureKind::BadAnswer, std::string(),
                     "range from " + std::to_string(m_responseStart) + " for " +
                         std::to_string(m_task.range.start),
                     "an answer from byte " + std::to_string(m_responseStart) + " to a request from byte " +
                         std::to_string(m_task.range.start));
        closeTaskLocked(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return;
    }
    // Neither a length nor a range: the body may still not run past the range asked for.
    if (m_bodyLimit < 0 && m_task.range.end >= 0) {
        m_bodyLimit = m_task.range.end - m_task.range.start;
        m_bodyLimitText = "range asked for";
    }
    // From here on, onRequestError treats a broken connection as an answer cut short. The flag is
    // set before the handler runs. The handler is called with the lock held, which being recursive
    // lets it call back into this object from the same thread.
    m_headTaken = true;
    m_handler->ConnRecvHttpHead(this, static_cast<int>(status), head);
    // The error count stays: only a range received to its end clears it, so a server
    // that answers and then cuts its answer short keeps being backed off.
    readNextLocked();
}

void CHttpUpDownConnection::onDataAvailable(DWORD)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_request.isOpen() || !m_task.file)
        return;
    readNextLocked();
}

// Each read gets a full-sized buffer, since onReadComplete shrinks the last one and moves it to
// the handler. The buffer belongs to the pending read until that callback, so only one read may be
// under way.
void CHttpUpDownConnection::readNextLocked()
{
    m_readBuffer.assign(kReadBytes, '\0');
    const DWORD error = m_request.readData(&m_readBuffer[0], kReadBytes, nullptr);
    if (error) {
        logError("winHttp readData failed!", error);
        closeTaskLocked(error);
    }
}

// Takes one piece and asks for the next; a read of 0 bytes marks the end of the body. With a limit
// of 500 and 400 received, 150 more bytes are refused, 100 more are passed on, and 0 bytes mean
// that the answer was cut short.
void CHttpUpDownConnection::onReadComplete(DWORD read)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_request.isOpen() || !m_task.file)
        return;
    m_readBuffer.resize(std::min<size_t>(read, m_readBuffer.size()));
    const int bytes = static_cast<int>(m_readBuffer.size());
    // More body than the head announced (by its length or its range): the answer is not
    // what it said it was, and none of these bytes is taken.
    if (m_bodyLimit >= 0 && m_received + bytes > m_bodyLimit) {
        refuseBadAnswerLocked("past", "its body ran past its " + m_bodyLimitText);
        return;
    }
    // The end of a body shorter than its length is a failed answer, not the end of the
    // range: the manager asks again for what is missing.
    if (bytes == 0 && m_bodyLimit >= 0 && m_received < m_bodyLimit) {
        refuseCutShortLocked();
        closeTaskLocked(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return;
    }
    // The position is worked out before m_received grows. The final empty read is handed over too,
    // so the handler sees an empty piece before ConnTaskEnd.
    m_handler->ConnRecvData(this, m_responseStart + m_received, std::move(m_readBuffer));
    m_readBuffer.clear();
    addBytesLocked(bytes);
    m_received += bytes;
    if (bytes > 0) {
        readNextLocked();
        return;
    }
    logDownLoadDebug("Conn[%d] read finished, size:%d!", m_id, m_received);
    // With the count at 0, IsIdle imposes no pause, even though m_lastErrorTime keeps its old
    // value. Reason 0 also leaves the connection open for the next task.
    m_errorCount = 0;
    closeTaskLocked(0);
}

// Only notes that a redirect took place; checkHeadLocked then logs a bad status as a warning
// instead of through failureLine.
void CHttpUpDownConnection::onRedirect(const QString& url)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_redirected = true;
    logDownLoadWarn("Conn[%d] url redirect to: %s", m_id, url.toUtf8().constData());
}

// Names the failure as exactly as it can before closing, with the most particular cases first:
// certificate, then proxy, then a refused connection, then an answer broken off. Other errors get
// their refusal from closeTaskLocked. Each case requires an open request, so an error arriving
// after the close cannot replace a refusal already recorded.
void CHttpUpDownConnection::onRequestError(DWORD, DWORD error)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A refused certificate is an answer of its own: retrying will not change it.
    if (transferErrorKind(error) == UpdateFailureKind::CertificateRefused && m_request.isOpen()) {
        failureLine("certificate", "Conn[%d] certificate refused! (server:%s, err:%s)", m_id,
                    endpointText().c_str(), winHttpErrorName(error));
        refuseLocked(UpdateFailureKind::CertificateRefused, m_endpoint.host, winHttpErrorName(error));
    } else if ((error == ERROR_WINHTTP_CANNOT_CONNECT || error == ERROR_WINHTTP_NAME_NOT_RESOLVED) &&
               !m_proxy.empty() && m_request.isOpen()) {
        // Through a proxy, the only connection made is the one to the proxy (the proxy
        // itself reaches the server): the proxy is named, not the server.
        failureLine("proxy", "Conn[%d] proxy unreachable! (proxy:%s, err:%s, server:%s)", m_id,
                    m_proxy.c_str(), winHttpErrorName(error), endpointText().c_str());
        refuseLocked(UpdateFailureKind::ProxyUnreachable, m_proxy,
                     std::string(winHttpErrorName(error)) + ", for " + endpointText(), errorCause(error));
    } else if (error == ERROR_WINHTTP_CANNOT_CONNECT && m_request.isOpen()) {
        // Nothing listens there (a wrong port, say): named with its port, it is a refusal
        // of its own rather than a minute of waiting.
        failureLine("connect", "Conn[%d] connection refused! (server:%s)", m_id, endpointText().c_str());
        refuseLocked(UpdateFailureKind::ConnectionRefused,
                     m_endpoint.host + ":" + std::to_string(m_endpoint.port), "connection refused");
    } else if (m_headTaken && m_request.isOpen() && error != ERROR_WINHTTP_OPERATION_CANCELLED) {
        // The connection ended inside an answer that was taken.
        refuseCutShortLocked();
    }
    // A reason of 0 would pass for success, so an error callback without a code is closed with an
    // internal error.
    closeTaskLocked(error ? error : ERROR_WINHTTP_INTERNAL_ERROR);
}

// Passes on the reason stored by closeTaskLocked: 0 for a complete answer,
// ERROR_WINHTTP_OPERATION_CANCELLED for an abort, otherwise the error.
void CHttpUpDownConnection::onHandleClosing()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_handler)
        m_handler->ConnTaskEnd(this, static_cast<int>(m_closeReason));
}

// The first reason wins: once the request is closed, further calls do nothing, so one task cannot
// count two errors. m_state is left alone; ClearTask is what makes the connection idle again.
void CHttpUpDownConnection::closeTaskLocked(DWORD reason)
{
    if (!m_request.isOpen())
        return;
    logDownLoadDebug("Conn[%d] start close task! (reason:0x%x, %s)", m_id, reason, winHttpErrorName(reason));
    if (reason != 0)
        m_httpConn.close();
    // Neither success nor an abort counts as an error, so neither lengthens the pause before the
    // next task.
    if (reason != 0 && reason != ERROR_WINHTTP_OPERATION_CANCELLED) {
        increaseErrLocked();
        // Every task that fails is a refused answer for the manager to count, named by its
        // error where nothing more particular was said.
        if (!m_refusal.failed())
            refuseLocked(transferErrorKind(reason), std::string(), winHttpErrorName(reason),
                         errorCause(reason));
    }
    // Stored before the close, because closing is what leads to onHandleClosing, which reads it.
    m_closeReason = reason;
    m_request.close();
}

void CHttpUpDownConnection::increaseErrLocked()
{
    ++m_errorCount;
    m_lastErrorTime = launcherTickMs();
    logDownLoadDebug("Conn[%d] IncreaseErr, errtimes:%d, lastTime:%u", m_id, m_errorCount, m_lastErrorTime);
}

// Acts only on a running task; a second call, or one on an idle connection, is just logged. The
// state changes before the close, so IsAborting already holds when ConnTaskEnd is called.
void CHttpUpDownConnection::Abort()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_state == Busy) {
        logDownLoadDebug("Conn[%d] winHttp abort!", m_id);
        m_state = Aborting;
        closeTaskLocked(ERROR_WINHTTP_OPERATION_CANCELLED);
    } else {
        logDownLoadDebug("Conn[%d] abort, but oldState=%d!", m_id, m_state);
    }
}

// The step that gives the connection back after ConnTaskEnd. StartTask refuses while the state is
// not Idle or a file is still set, so both are reset together.
void CHttpUpDownConnection::ClearTask()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_state != Idle) {
        m_state = Idle;
        m_task.file = nullptr;
    }
}

// The newest sample is at the front and at most five are kept. As addBytesLocked starts a new one
// after 2000 ms, the speed covers roughly the last ten seconds of transfer.
void CHttpUpDownConnection::newSampleLocked()
{
    m_samples.push_front(Sample{launcherTickMs(), 0, 0});
    while (m_samples.size() > 5)
        m_samples.pop_back();
}

// Adds to the newest sample and works out the speed as an average over all samples kept: 4,000,000
// bytes in 2000 ms and 1,000,000 in 500 ms give 5,000,000 / 2500 = 2000 bytes per millisecond.
// Samples of an earlier task stay in the average until newer ones push them out.
void CHttpUpDownConnection::addBytesLocked(int bytes)
{
    if (m_samples.empty() || m_samples.front().start == 0)
        return;
    Sample& newest = m_samples.front();
    newest.bytes += bytes;
    newest.elapsedMs = static_cast<int>(launcherTickMs() - newest.start);
    if (newest.elapsedMs >= 2000)
        newSampleLocked();
    long long total = 0;
    long long elapsed = 0;
    for (const Sample& sample : m_samples) {
        total += sample.bytes;
        elapsed += sample.elapsedMs;
    }
    // Everything may fall within the first millisecond; dividing by 1 then avoids a division by
    // zero.
    m_speed = static_cast<int>(total / (elapsed > 0 ? elapsed : 1));
}
