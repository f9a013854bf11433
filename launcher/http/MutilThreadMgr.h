// The transfer engine of the update run: one message-loop thread per transfer that
// drives one connection per server endpoint. A download is fetched whole by the first
// connection that answers while the others fetch 20,480-byte blocks from the end of
// what nobody fetches yet; an upload is posted to every endpoint and ends with the
// first complete answer.
#pragma once

#include "launcher/http/HttpUpDownConnection.h"
#include "launcher/http/Thread.h"
#include "launcher/http/TransferFile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SProgressInfo {
    int totalSize = 0;
    int finishedSize = 0;
};

class CMutiThreadUpDownHandler {
  public:
    virtual ~CMutiThreadUpDownHandler() = default;
    // On the manager's thread.
    virtual void OnTransferProgress(const SProgressInfo* progress) = 0;
};

class CMutilThreadMgr : public CHttpUpDownHandler, public CMsgThread {
  public:
    enum { MsgHead = 0, MsgData = 1, MsgValue = 2, MsgTaskEnd = 3, MsgStop = 4 };
    static constexpr int kStalledExitCode = 1002;
    // The file was refused for good: a size the description does not allow, or every
    // server refused its answers kMaxRefusalsPerServer times.
    static constexpr int kRefusedExitCode = 1003;
    static constexpr int kMaxRefusalsPerServer = 3;
    // The transfer was stopped from outside (Stop).
    static constexpr int kCancelledExitCode = 1004;
    static constexpr const char* kAgent = "Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)";

    // programDir: where "UserCfg.ini" names the proxy to use.
    explicit CMutilThreadMgr(const std::string& programDir = std::string());
    ~CMutilThreadMgr() override;

    void SetLimits(int maxBusyConnections, bool multiConnection);
    void SetStallTime(int stallMs) { m_stallMs = stallMs; }
    bool SetSverInfo(const std::string& servers);
    bool Start(CTransferFile* file, CMutiThreadUpDownHandler* handler);
    // From any thread: ends a running transfer with kCancelledExitCode; its connections
    // are aborted and nothing more is asked.
    void Stop();
    // Why the last transfer failed; read once its thread has ended.
    UpdateFailure failure() const { return m_failure; }
    size_t connectionCount() const { return m_connections.size(); }
    CHttpUpDownConnection* connection(size_t index) const { return m_connections[index].get(); }

    bool ConnRecvHttpHead(CHttpUpDownConnection* conn, int status, const SHttpHeadInfo& head) override;
    bool ConnRecvData(CHttpUpDownConnection* conn, int position, std::string&& data) override;
    bool ConnValue(CHttpUpDownConnection* conn, int value) override;
    bool ConnTaskEnd(CHttpUpDownConnection* conn, int reason) override;

  protected:
    void InitMsgLoop() override;
    void UninitMsgLoop() override;
    void OnUsrMsg(CMsg* msg) override;
    void OnTimer(int timerId, int value) override;

  private:
    class HeadMsg;
    class DataMsg;
    void dispatch();
    bool DispathTask(CHttpUpDownConnection* conn, const SBlockRange& range);
    void onHead(CHttpUpDownConnection* conn, int status, const SHttpHeadInfo& head);
    void onData(CHttpUpDownConnection* conn, int position, std::string&& data);
    void onTaskEnd(CHttpUpDownConnection* conn);
    void onStop(int reason);
    void finish();
    void reportProgress();
    // Counts a refused answer of conn; ends the transfer once no server is left.
    void noteRefusal(CHttpUpDownConnection* conn, const UpdateFailure& refusal);
    // The manager gives up on conn's answer (it breaks its own head or the file's size):
    // the connection is aborted and the answer counted once, as a refused one.
    void giveUp(CHttpUpDownConnection* conn, const UpdateFailure& refusal);
    bool isRetired(CHttpUpDownConnection* conn) const;
    // True while conn waits after a refused answer before it asks again: 0, 2, 4, then
    // 10 seconds after its first, second, third and later refusals. The connection's own
    // back-off covers errors of the transfer; this one also answers it took and refused
    // (another size than described).
    bool backingOff(CHttpUpDownConnection* conn) const;
    void failFile(const UpdateFailure& failure);

    ZT_WinHttpSession m_session;
    CMutiThreadUpDownHandler* m_handler = nullptr;
    int m_stallMs = 60000;
    int m_maxBusy = 5;
    bool m_multi = true;
    uint32_t m_lastRecvTime = 0;
    int m_stopReason = 0;
    std::vector<std::unique_ptr<CHttpUpDownConnection>> m_connections;
    CHttpUpDownConnection* m_main = nullptr;
    CTransferFile* m_file = nullptr;
    int m_dispatchTimer = 0;
    int m_stopCheckTimer = 0;
    // Set once the file is complete (an upload answered): nothing is sent again.
    bool m_finished = false;
    std::map<CHttpUpDownConnection*, int> m_refusals;
    // When each connection's answer was last refused, for its back-off.
    std::map<CHttpUpDownConnection*, uint32_t> m_refusedAt;
    UpdateFailure m_failure;
    std::string m_proxy;
    CRepeatLog m_repeatLog;
};

// Reads "cfgProxy" of "UserCfg.ini" in programDir and applies it to the session; the
// proxy's "host:port", empty when the requests go directly.
std::string applyProxyConfig(ZT_WinHttpSession& session, const std::string& programDir);
