// The console's connection to one access server: the router session a connector
// reached, its call-back adapter with the modules' servants, and the router keep-alive.
// GUI thread only; the connector and the keep-alive answers report through queued
// signals.
#pragma once

#include "telephone/core/RoutConnector.h"

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <IceUtil/Shared.h>
#include <QObject>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

namespace telcon {

class AccessConnection : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    AccessConnection();
    ~AccessConnection() override;

    // Starts a connector over the candidates (the caller's order); an earlier one still
    // running is abandoned. The result follows as s_ConnectRouterFinished.
    void StartConnectRouter(const std::vector<AccessDetectRslt>& candidates, bool bTmpConn, int meetId);
    // Adds every servant to the call-back adapter under its module's call-back identity
    // and the router's category. A servant that cannot be added gets a null proxy.
    bool setupServants(const std::map<int, Ice::ObjectPtr>& servants, std::map<int, Ice::ObjectPrx>& proxies);
    void startHandshake();
    void release();
    void destroyConnecter();
    void disconnect();

    const std::string& callbackCategory() const { return m_category; }
    const AccessDetectRslt& currentAccess() const { return m_currentAccess; }
    const Glacier2::RouterPrx& router() const { return m_router; }
    const Ice::ObjectAdapterPtr& callbackAdapter() const { return m_callbackAdapter; }
    RoutConnector* connector() const { return m_connector; }
    QTimer& keepAliveTimer() { return m_keepAliveTimer; }
    QTimer& noAnswerTimer() { return m_noAnswerTimer; }

    // Answers of refreshSession, on an Ice thread.
    void refreshSessionRsp();
    void refreshSessionExcb(const Ice::Exception& e);

  signals:
    void s_ConnectRouterFinished(telcon::RoutConnector::RSLT_CODE rsltCode);
    void s_refreshSessionRsp(bool bException);

  public slots:
    void OnRouterConnFinished();
    void OnTimeoutKeepRouter();
    void OnRefreshSessionRsp(bool bException);
    void OnHand2AccessLongTimeNoRsp();

  private:
    Ice::ObjectAdapterPtr m_callbackAdapter;
    Glacier2::RouterPrx m_router;
    std::string m_category;
    AccessDetectRslt m_currentAccess;
    RoutConnector* m_connector = nullptr;
    QTimer m_keepAliveTimer;
    QTimer m_noAnswerTimer;
};

} // namespace telcon
