// Whether a TCP connection to a host and port opens within a time limit. Works on
// its own thread; one result per test, 0 or a Winsock error number.
#pragma once

#include "meeting/core/base/DNSExplainService.h"

#include <QObject>
#include <QThread>
#include <QTimer>
#include <cstdint>

using WORD = uint16_t;
using DWORD = uint32_t;

class TcpConnector : public QObject {
    Q_OBJECT
  public:
    // The connector lives on its own thread, so it takes no parent.
    TcpConnector();
    ~TcpConnector() override;

    // Returns at once; the answer comes as s_connectRslt.
    void connectTo(const QString& host, WORD port, DWORD timeoutMs);

  signals:
    void s_connect(QString ip, WORD port, DWORD nTimeout);
    void s_connectRslt(DWORD err);

  private slots:
    void slot_connect(QString ip, WORD port, DWORD nTimeout);
    void slot_domainExplained(CDNSExplainService::ExplainDat expd, int ip, int errcode);
    void slot_connectTimeout();
    void slot_checkConnState();

  private:
    enum State { Resolving = 0, Connecting = 1, Finished = 2 };
    void finish(bool success, int error);

    QTimer* m_connectTimer;
    QTimer* m_pollTimer;
    QThread* m_thread;
    int m_socket = -1;
    int m_state = Resolving;
};
