/*
 * Requests pushed by other threads wait in a queue, and a worker thread takes them out and runs
 * one WinHTTP exchange at a time over a connection opened before the thread starts. An exchange
 * that yields a status is reported by s_httpRsp, a failed one by s_httpEx with the error code.
 * Stopping raises a flag, closes the handles, waits for the thread and only then fails what is
 * still queued. The semaphore and the list in the queue move together, while m_lock guards the
 * stop flag that both sides share.
 */
#include "meeting/core/http/ZT_WinHttp_Link.h"

#include "meeting/core/base/ModuleLog.h"

#include <QMutexLocker>

void httpCmdQueue::push(const httpTaskMgr::httpCmd& cmd)
{
    {
        // The entry goes in before the count is raised, so a permit taken in pop stands for an
        // entry already in the list. In the reverse order, pop could call front() on an empty
        // list.
        QMutexLocker locker(&m_mutex);
        m_cmds.push_back(cmd);
    }
    m_count.release(1);
}

bool httpCmdQueue::pop(httpTaskMgr::httpCmd& cmd, int timeoutMs)
{
    // The wait happens without the mutex, so push is not blocked by an idle consumer. A timeout of
    // 0 returns at once, which failPending uses to drain the queue; run passes 30 to look at the
    // stop flag between waits.
    if (!m_count.tryAcquire(1, timeoutMs))
        return false;
    QMutexLocker locker(&m_mutex);
    cmd = m_cmds.front();
    m_cmds.pop_front();
    return true;
}

ZT_WinHttp_Link::ZT_WinHttp_Link(int linkIndex) : m_linkIndex(linkIndex)
{
    // Signals emitted on the worker thread reach receivers in other threads as queued events, and
    // Qt can copy the arguments only when their types are registered under the names used in the
    // signal signatures.
    qRegisterMetaType<httpTaskMgr::httpCmd>("httpTaskMgr::httpCmd");
    qRegisterMetaType<DWORD>("DWORD");
}

ZT_WinHttp_Link::~ZT_WinHttp_Link()
{
    // Destroying a QThread that still runs aborts the program, so the worker is stopped and waited
    // for here.
    if (isRunning())
        stopLink(0);
}

DWORD ZT_WinHttp_Link::startLink(ZT_WinHttpSession* session, const HttpServerAddr& addr)
{
    QMutexLocker locker(&m_lock);
    m_session = session;
    m_serverAddr = addr;
    // Cleared again so that a link stopped earlier can be started once more; with the flag left
    // set, run would return in its first round.
    m_stop = false;
    // Connecting comes before start, so the worker meets an open connection. On an error no thread
    // is started, and requests added beforehand stay queued.
    const DWORD error = m_connection.connect(session, addr.host, addr.port);
    if (error) {
        zlog::HttpLink.write(LogError, "[link:%d] httpConn init err(0x%x)!", m_linkIndex, error);
        return error;
    }
    start(QThread::InheritPriority);
    return 0;
}

void ZT_WinHttp_Link::addCmd(const httpTaskMgr::httpCmd& cmd)
{
    m_queue.push(cmd);
}

void ZT_WinHttp_Link::stopLink(DWORD code)
{
    {
        // The lock covers the flag and the handles but not the wait below: run takes m_lock in
        // each round, so waiting while holding it would deadlock.
        QMutexLocker locker(&m_lock);
        m_stop = true;
        m_request.close();
        m_connection.close();
    }
    wait();
    // Runs after the thread has ended, so nothing else takes entries out and the failures come in
    // queue order. These signals are emitted on the thread that called stopLink.
    failPending(code);
}

void ZT_WinHttp_Link::failPending(DWORD code)
{
    httpTaskMgr::httpCmd cmd;
    while (m_queue.pop(cmd, 0))
        emit s_httpEx(cmd, code);
}

void ZT_WinHttp_Link::run()
{
    for (;;) {
        {
            QMutexLocker locker(&m_lock);
            // The flag is looked at before each pop, so after a stop the rest of the queue is left
            // alone. With three requests queued and a stop during the first, the other two are
            // reported by failPending with the code given to stopLink.
            if (m_stop)
                return;
        }
        httpTaskMgr::httpCmd cmd;
        if (m_queue.pop(cmd, 30))
            doRequest(cmd);
    }
}

void ZT_WinHttp_Link::doRequest(const httpTaskMgr::httpCmd& cmd)
{
    const int link = m_linkIndex;
    if (!m_connection.isOpen()) {
        zlog::HttpLink.write(LogError, "[link:%d] httpConn is not init!", link);
        return;
    }
    if (m_request.isOpen()) {
        zlog::HttpLink.write(LogError, "[link:%d] httpRequst already init!", link);
        return;
    }

    DWORD error = 0;
    // The body alone chooses the verb: a request with an empty body goes out as GET, one with a
    // single byte as POST.
    const QString verb = cmd.body.isEmpty() ? QStringLiteral("GET") : QStringLiteral("POST");
    // Plain joining, with no slash added: "/api" and "/login?k=1" give "/api/login?k=1", of which
    // the log line below shows "/api/login".
    const QString objectName = m_serverAddr.path + cmd.path;
    // The loop runs once and exists so that break can reach the shared end of the method. A break
    // with error set leads to s_httpEx there; a break with error 0 must have emitted s_httpRsp
    // first.
    do {
        error = m_request.open(verb, objectName, &m_connection,
                               m_serverAddr.secure ? DWORD(WINHTTP_FLAG_SECURE) : DWORD(0));
        if (error) {
            // The query may carry an access key: only the path reaches the log.
            zlog::HttpLink.write(LogDetail, "[link:%d] winHttpRequest init failed(0x%x)! (obj:%s)", link,
                                 error, objectName.section(QLatin1Char('?'), 0, 0).toUtf8().constData());
            break;
        }
        if (!cmd.contentType.isEmpty())
            m_request.addHeaders(("Content-Type: " + cmd.contentType).toUtf8().constData(), -1);
        error = m_request.addHeaders("Accept: */*", -1);
        if (error) {
            zlog::HttpLink.write(LogDetail, "[link:%d] AddHttpHeader Accept failed(0x%x)!", link, error);
            break;
        }
        error = m_request.addHeaders("Connection: Keep-Alive", -1);
        if (error) {
            zlog::HttpLink.write(LogDetail, "[link:%d] AddHttpHeader Keep-Alive failed(0x%x)!", link, error);
            break;
        }
        // Only the size of the body is given here; the bytes follow through writeData, so both
        // must use the same length.
        error = m_request.send(static_cast<DWORD>(cmd.body.size()));
        if (error) {
            zlog::HttpLink.write(LogDetail, "[link:%d] SendHeader failed(0x%x)!", link, error);
            break;
        }
        if (!cmd.body.isEmpty()) {
            DWORD written = 0;
            error = m_request.writeData(cmd.body.constData(), static_cast<DWORD>(cmd.body.size()), &written);
            if (error) {
                zlog::HttpLink.write(LogDetail, "[link:%d] SendContent failed(0x%x)!", link, error);
                break;
            }
            if (written < static_cast<DWORD>(cmd.body.size())) {
                zlog::HttpLink.write(LogDetail, "[link:%d] SendContent(size=%d) failed, (sended:%d)!", link,
                                     static_cast<int>(cmd.body.size()), static_cast<int>(written));
                // The write itself succeeded, so error is 0 and needs a value here, or a body of
                // 1000 bytes cut off at 600 would end without a signal.
                error = ERROR_WINHTTP_CONNECTION_ERROR;
                break;
            }
        }
        error = m_request.receiveResponse();
        if (error) {
            zlog::HttpLink.write(LogDetail, "[link:%d] SendFinished failed(0x%x)!", link, error);
            break;
        }
        DWORD status = 0;
        error = m_request.queryHeaderNumber(WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, &status);
        if (error) {
            zlog::HttpLink.write(LogDetail, "[link:%d] QUERY_STATUS_CODE failed(0x%x)!", link, error);
            break;
        }
        if (m_request.tunnelRefused()) {
            zlog::HttpLink.write(LogWarning, "[link:%d] the proxy refused the tunnel to %s:%d (status %d)",
                                 link, m_serverAddr.host.toUtf8().constData(), m_serverAddr.port,
                                 static_cast<int>(status));
            // The request is const, so a copy carries the flag to the receiver. error is 0 at this
            // point, which keeps s_httpEx from following.
            httpTaskMgr::httpCmd refused = cmd;
            refused.tunnelRefused = true;
            emit s_httpRsp(refused, status, QByteArray());
            break;
        }
        DWORD contentLength = 0;
        if (m_request.queryHeaderNumber(WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                                        &contentLength)) {
            // Zero means that the length is unknown and turns off the check of the total further
            // down. A missing length is no failure, so the result of the query is not kept in
            // error; the transfer encoding is asked for only to log a problem.
            contentLength = 0;
            char encoding[128];
            DWORD size = sizeof(encoding);
            const DWORD encodingError =
                m_request.queryHeaderText(WINHTTP_QUERY_TRANSFER_ENCODING, encoding, &size);
            if (encodingError)
                zlog::HttpLink.write(LogDetail, "[link:%d] QUERY_TRANSFER_ENCODING failed(0x%x)!", link,
                                     encodingError);
        }

        QByteArray body;
        // Gathers the body piece by piece until a round offers nothing. Rounds of 4096, 100 and 0
        // bytes give a body of 4196, the last one ending the loop through read == 0.
        for (;;) {
            DWORD available = 0;
            error = m_request.queryDataAvailable(&available);
            if (error) {
                zlog::HttpLink.write(LogDetail, "[link:%d] QUERY_CONTENT_LENGTH failed(0x%x)!", link, error);
                break;
            }
            QByteArray chunk(static_cast<int>(available), '\0');
            DWORD read = 0;
            error = m_request.readData(chunk.data(), available, &read);
            if (error) {
                zlog::HttpLink.write(LogDetail, "[link:%d] ReadData failed(0x%x)!", link, error);
                break;
            }
            // Tested before the end of the body: 0 bytes read out of 100 offered is a broken
            // transfer, while 0 out of 0 is the regular end.
            if (read < available) {
                zlog::HttpLink.write(LogDetail, "[link:%d] ReadData(size=%d) failed, (readed:%d)!", link,
                                     static_cast<int>(available), static_cast<int>(read));
                error = ERROR_WINHTTP_CONNECTION_ERROR;
                break;
            }
            if (read == 0)
                break;
            body.append(chunk);
        }
        if (error && status != 200) {
            // The status line came and the body did not (a proxy that refuses with no length
            // and closes before it reads the request): the status is the answer, whose body
            // no one reads.
            zlog::HttpLink.write(LogDetail, "[link:%d] body of status %d lost (0x%x)", link,
                                 static_cast<int>(status), error);
            // Cleared so that the shared end does not report the same request a second time
            // through s_httpEx. A status of 200 does not come this way: its lost body is a
            // failure.
            error = 0;
            emit s_httpRsp(cmd, status, body);
            break;
        }
        if (error)
            break;
        // Catches a body that ended early without a read error: 480 bytes received against a
        // stated 500 are reported as a failure instead of a short answer.
        if (contentLength != 0 && static_cast<DWORD>(body.size()) != contentLength) {
            zlog::HttpLink.write(LogDetail,
                                 "[link:%d] Total ReadData failed! (readed:%d, httpContentLen:%d)!", link,
                                 static_cast<int>(body.size()), static_cast<int>(contentLength));
            error = ERROR_WINHTTP_CONNECTION_ERROR;
            break;
        }
        emit s_httpRsp(cmd, status, body);
    } while (false);

    if (error)
        emit s_httpEx(cmd, error);
    // Reached from every break above. The request handle has to be closed before the next command,
    // because doRequest turns a command away while the handle is open.
    m_request.close();
}
