// One HTTP connection of the transfer manager to one server endpoint: it runs one task
// at a time (verb, file, byte range) on an asynchronous request, checks the answer's
// head, streams the body in 10,240-byte reads to the manager, counts its failures and
// measures its speed.
#pragma once

#include "launcher/http/RepeatLog.h"
#include "launcher/http/TransferFile.h"
#include "launcher/update/UpdateFailure.h"
#include "platform/winhttp/WinHttpHandles.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

// "host[:port][/base]" (http, port 80), "http://..." or "https://host[:port][/base]"
// (port 443, certificate verified).
struct SServerEndpoint {
    std::string host;
    uint16_t port = 80;
    std::string basePath;
    bool secure = false;
    bool Parse(const std::string& text);
};

struct SHttpHeadInfo {
    int dataPos = 0;
    int hasContentLength = 0;
    int contentLength = 0;
    int hasFileSize = 0;
    int fileSize = 0;
};

struct SHttpTask {
    std::string verb = "GET";
    CTransferFile* file = nullptr;
    SBlockRange range;
};

class CHttpUpDownConnection;

// How connections report to the transfer manager; every operation only posts.
class CHttpUpDownHandler {
  public:
    virtual ~CHttpUpDownHandler() = default;
    virtual bool ConnRecvHttpHead(CHttpUpDownConnection* conn, int status, const SHttpHeadInfo& head) = 0;
    virtual bool ConnRecvData(CHttpUpDownConnection* conn, int position, std::string&& data) = 0;
    virtual bool ConnValue(CHttpUpDownConnection* conn, int value) = 0;
    virtual bool ConnTaskEnd(CHttpUpDownConnection* conn, int reason) = 0;
};

uint32_t launcherTickMs();

struct ContentRange {
    long long first = -1;
    long long last = -1;
    long long total = -1; // -1: not given
};
// Reads a Content-Range value; false when it is malformed or its numbers disagree.
bool parseContentRange(const std::string& text, ContentRange& out);

class CHttpUpDownConnection : public ZT_RequestCallBack {
  public:
    enum State { Idle = 0, Busy = 1, Aborting = 2 };
    static constexpr int kReadBytes = 10240;

    explicit CHttpUpDownConnection(ZT_WinHttpSession* session);
    ~CHttpUpDownConnection() override;

    bool Init(int id, const SServerEndpoint& endpoint, CHttpUpDownHandler* handler);
    // Where failure lines that repeat are counted (none: each is logged).
    void setRepeatLog(CRepeatLog* log) { m_repeatLog = log; }
    // The proxy the session's requests go through, "host:port" (empty: none): a connect
    // that fails is the proxy's, not the server's.
    void setProxy(const std::string& hostPort);
    bool IsIdle();
    bool IsBusy();
    // Aborted and not yet ended: what it still delivers is no longer wanted.
    bool IsAborting();
    SHttpTask GetTask();
    int GetSpeed();
    bool StartTask(const SHttpTask& task);
    void Abort();
    void ClearTask();
    int id() const { return m_id; }
    int errorCount();
    const SServerEndpoint& endpoint() const { return m_endpoint; }
    // Why the server's last answer was refused (a status, a redirect, a range, a
    // certificate), cleared by the call; None when the last task was not refused.
    UpdateFailure takeRefusal();

    void onRequestError(DWORD api, DWORD error) override;
    void onHandleClosing() override;
    void onRedirect(const QString& url) override;
    void onSendRequestComplete() override;
    void onWriteComplete(DWORD written) override;
    void onHeadersAvailable() override;
    void onDataAvailable(DWORD available) override;
    void onReadComplete(DWORD read) override;

    // Tests move the clock of the back-off.
    static void setTickSource(uint32_t (*tick)());

  private:
    void sendRequestLocked();
    DWORD sendMoreOrFinishLocked();
    void readNextLocked();
    void checkHeadLocked();
    void closeTaskLocked(DWORD reason);
    void increaseErrLocked();
    void logError(const char* text, DWORD error);
    // A taken answer ended before its length: refused, with what arrived.
    void refuseCutShortLocked();
    void refuseLocked(UpdateFailureKind kind, const std::string& subject, const std::string& detail,
                      const std::string& cause = std::string());
    // An answer that breaks its own head (a range, a length, a status): refused, named.
    void refuseBadAnswerLocked(const char* key, const std::string& cause);
    // Error lines of refusals: the first of a kind is logged, the rest counted.
    void failureLine(const char* kind, const char* format, ...) ZT_LAUNCHER_PRINTF(3, 4);
    std::string endpointText() const;
    void newSampleLocked();
    void addBytesLocked(int bytes);

    std::recursive_mutex m_lock;
    int m_id = -1;
    SServerEndpoint m_endpoint;
    std::string m_address;
    std::string m_proxy;
    CRepeatLog* m_repeatLog = nullptr;
    CHttpUpDownHandler* m_handler = nullptr;
    ZT_WinHttpSession* m_session;
    ZT_WinHttpConnection m_httpConn;
    ZT_WinHttpRequest m_request;
    int m_state = Idle;
    SHttpTask m_task;
    bool m_redirected = false;
    UpdateFailure m_refusal;
    int m_errorCount = 0;
    uint32_t m_lastErrorTime;
    DWORD m_closeReason = 0;
    std::string m_readBuffer;
    int m_responseStart = 0;
    int m_received = 0;
    // The body the head announced, by its Content-Length or its Content-Range (or the
    // range asked for when it has neither); -1: open-ended.
    int m_bodyLimit = -1;
    std::string m_bodyLimitText;
    bool m_headTaken = false;
    int m_sent = 0;
    struct Sample {
        uint32_t start;
        int bytes;
        int elapsedMs;
    };
    std::list<Sample> m_samples;
    int m_speed = 0;
};
