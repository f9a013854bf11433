// One logged-in connection to each file server of the meeting: challenge, login with
// the control server's loginInfo, refresh every keep-alive period, retries with a
// growing delay, and the choice of the fastest server. Connections are named by ids
// that count up from 0 and are never reused while the program runs. GUI thread only.
#pragma once

#include "meeting/files/FilePeers.h"
#include "meeting/files/fileconnCallRsp.h"

#include <ice/Control/Conference.h>
#include <ice/FileServer/FSWorker.h>

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <map>
#include <string>

struct FSConnInfo {
    int svrId = 0;
    std::string loginInfo;
    std::string proxy;
    FileServer::FSWorkerPrx workerPrx;
    FileServer::FSClientPrx clientPrx;
    // Last response time in ms; all bits set while a login is under way.
    uint32_t usedTime = 0;
    int errCount = 0;
    int failCount = 0;
    uint32_t lastTick = 0;
};

class FileConnectMgr : public QObject {
    Q_OBJECT
  public:
    explicit FileConnectMgr(FilePeers peers);
    ~FileConnectMgr() override;

    void setServers(const Conference::FileServerSeq& servers);
    void start();
    void stop();
    void disconnectAll();
    void disconnect(int id);
    void addFailure(int id);
    void clearFailures(int id);
    FSConnInfo* getConn(int id);
    FSConnInfo* chooseConn();
    // The table in id order (the transfer engine walks it).
    const std::map<int, FSConnInfo>& connections() const { return m_conns; }

    // 0, n x 1000 for 1 to 5 counted failures, then 30000 ms.
    static int reconnectDelay(const FSConnInfo& info);

  signals:
    void s_connected(int id);
    void s_disConnected(int id);

  public slots:
    void slot_checkConnect();
    void slot_keepConnect();
    void slot_keepConnectRsp(FSConnCookiePtr c, int recvTime);
    void slot_GetChaStr(std::string chaStr, FSConnCookiePtr c);
    void slot_Logined(FileServer::FSClientPrx cpx, FSConnCookiePtr c);
    void slot_ConnErr(FSConnCookiePtr c);

  private:
    void closeConn(FSConnInfo& info);

    FilePeers m_peers;
    fileconnCallRsp m_rsp;
    int m_nextId = 0;
    std::map<int, FSConnInfo> m_conns;
    QTimer m_checkTimer;
    QTimer m_keepTimer;
};
