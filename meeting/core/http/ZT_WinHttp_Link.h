// The worker thread of one HTTP link: one connection to one server, a queue of
// requests carried out one at a time, each answer or failure reported by signal.
#pragma once

#include "platform/winhttp/WinHttpHandles.h"

#include <QByteArray>
#include <QMetaType>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QVariant>
#include <list>

// One web server as an address text names it.
struct HttpServerAddr {
    QString addr;
    QString host;
    quint16 port = 80;
    // Put in front of every request path; empty when the address has none.
    QString path;
    // The address said "https": every request goes out over TLS.
    bool secure = false;
};

namespace httpTaskMgr {
struct httpCmd {
    QString path;
    QString contentType;
    QByteArray body;
    QVariant reqID;
    // Set on an answer: its status is the proxy's refusal of the tunnel to the server.
    bool tunnelRefused = false;
};
} // namespace httpTaskMgr

Q_DECLARE_METATYPE(httpTaskMgr::httpCmd)

// Requests in arrival order; the semaphore counts them.
class httpCmdQueue {
  public:
    void push(const httpTaskMgr::httpCmd& cmd);
    // False when nothing arrived within timeoutMs.
    bool pop(httpTaskMgr::httpCmd& cmd, int timeoutMs);

  private:
    std::list<httpTaskMgr::httpCmd> m_cmds;
    QMutex m_mutex;
    QSemaphore m_count;
};

class ZT_WinHttp_Link : public QThread {
    Q_OBJECT
  public:
    explicit ZT_WinHttp_Link(int linkIndex);
    // Stops a running worker with code 0 first.
    ~ZT_WinHttp_Link() override;

    // Connects to the server and starts the thread; 0 or the connect error.
    DWORD startLink(ZT_WinHttpSession* session, const HttpServerAddr& addr);
    // Any thread, also before the thread runs.
    void addCmd(const httpTaskMgr::httpCmd& cmd);
    // Cancels the exchange in progress, waits for the thread, then fails every queued
    // request with code, in queue order.
    void stopLink(DWORD code);

  signals:
    void s_httpRsp(httpTaskMgr::httpCmd cmd, DWORD rspCode, QByteArray content);
    void s_httpEx(httpTaskMgr::httpCmd cmd, DWORD hRsult);

  protected:
    void run() override;

  private:
    void doRequest(const httpTaskMgr::httpCmd& cmd);
    void failPending(DWORD code);

    int m_linkIndex;
    HttpServerAddr m_serverAddr;
    ZT_WinHttpSession* m_session = nullptr;
    ZT_WinHttpConnection m_connection;
    ZT_WinHttpRequest m_request;
    httpCmdQueue m_queue;
    QMutex m_lock;
    bool m_stop = false;
};
