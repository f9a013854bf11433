// Host names resolved to IPv4 addresses off the asking thread. Every result is
// announced to every receiver; receivers pick their own by the requester field.
#pragma once

#include "platform/ShareMemory.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>
#include <cstdint>

class CDNSExplainService : public QObject {
    Q_OBJECT
  public:
    struct ExplainDat {
        uintptr_t requester = 0;
        QString domain;
        QVariant userData;
    };

    CDNSExplainService();
    ~CDNSExplainService() override;

    // Starts one resolution; false only when no worker could be made. Any thread.
    bool explainDomain(const ExplainDat& request);

  signals:
    // ip: the first address, first octet in the lowest-addressed byte; 0 on failure.
    void s_domainExplained(CDNSExplainService::ExplainDat expd, int ip, int errcode);

  private slots:
    void slot_explainThreadFinished();

  private:
    QList<QThread*> m_threads;
    CCriticalSection m_lock;
};
Q_DECLARE_METATYPE(CDNSExplainService::ExplainDat)

class ExplainDomainThread : public QThread {
    Q_OBJECT
  public:
    explicit ExplainDomainThread(const CDNSExplainService::ExplainDat& request) : m_request(request) {}
    const CDNSExplainService::ExplainDat& request() const { return m_request; }
    uint32_t address() const { return m_address; }
    int error() const { return m_error; }

  protected:
    void run() override;

  private:
    CDNSExplainService::ExplainDat m_request;
    uint32_t m_address = 0;
    int m_error = 0;
};

// The process-wide service.
extern CDNSExplainService g_DNSExplainService;

QString ipv4ToString(uint ip);
bool isDomainName(const QString& host);
