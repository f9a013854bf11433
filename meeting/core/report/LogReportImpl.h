// The uploader of the report store: one asynchronous call of the log server's
// interface per record, its outcome handed back as one success flag.
#pragma once

#include "meeting/core/report/LogUploader.h"

#include <Ice/Ice.h>
#include <ice/Logger/client_log.h>

#include <QString>
#include <mutex>
#include <string>

// The cookie of every upload: id and value 0, the tag names the operation.
class LogReportCookie : public Ice::LocalObject {
  public:
    explicit LogReportCookie(const char* tag) : tag(tag) {}
    int id = 0;
    int value = 0;
    std::string tag;
};
typedef IceUtil::Handle<LogReportCookie> LogReportCookiePtr;

// Bound to the asynchronous calls; runs on Ice threads and only logs and emits.
class LogReportRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    LogReportRsp();
    void onSuccess(const LogReportCookiePtr& cookie);
    void onFailure(const Ice::Exception& ex, const LogReportCookiePtr& cookie);

  signals:
    void s_reportRslt(int id, bool bSuccess);
};

class logReportImpl : public LogUploader {
    Q_OBJECT
  public:
    // communicator: the one to build proxies with; null makes a private one on first use.
    explicit logReportImpl(Ice::CommunicatorPtr communicator = nullptr);
    ~logReportImpl() override;

    void setServer(const QByteArray& server) override;
    // A server given and not refused: its address known or being looked up.
    bool hasServer() const override;
    void reportLog(const QByteArray& data) override;
    void reportDetail(const logRsp::detailLogInfo& info) override;
    void usrReport(const logRsp::userReport& report) override;
    void reportDumps(const logRsp::FatalLogInfo& info) override;

    std::string proxyText() const;

  public slots:
    void slot_domainExplained(const QString& host, quint32 ip, int errcode, const QByteArray& port);
    void slot_reportRslt(int id, bool bSuccess);

  private:
    // The proxy, built from the proxy text when missing; null when there is none yet.
    LogSpace::ClientLogServerPrx ensureProxy();

    // Guards the proxy text, the proxy, the pending host and the communicator: a new
    // address arrives on the GUI thread while the store's thread sends.
    mutable std::mutex m_mutex;
    QString m_pendingHost;
    std::string m_proxyText;
    LogSpace::ClientLogServerPrx m_logPrx;
    Ice::CommunicatorPtr m_communicator;
    bool m_ownCommunicator = false;
    LogReportRsp m_rsp;
};
