// Chooses the access server through which the meeting is reached and holds the router
// session on it: path detection, the probe session, the resource manager's choice, the
// meeting session with its call-back adapter, and the session refresh.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
#include "meeting/core/settings/RunFacts.h"
#include "meeting/login/AccessConnector.h"
#include "meeting/login/AccessTypes.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

#include <ice/Resm/resm.h>

class AccessConnectionRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    AccessConnectionRsp() { __setNoDelete(true); }
    void locateRsp(Ice::Int no, const BaseCallBackCookiePtr& cookie);
    void locateExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void refreshSessionRsp();
    void refreshSessionExcb(const Ice::Exception& e);

  signals:
    // generation: the access generation the request was sent in (the cookie's value).
    void s_AccessMLocateRsp(int no, const QString& errName, int generation);
    void s_refreshSessionRsp(bool bException);
    // The router answered a refresh with "session does not exist": the session is over.
    void s_sessionGone(const QString& reason);
};

class AccessConnection : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    // loginState reads the login module's state (a CLoginMgr::LoginState), facts the
    // run's facts the login module holds.
    AccessConnection(std::function<int()> loginState, std::function<RunFacts()> facts);
    ~AccessConnection() override;

    void StartConnectAccess();
    void StartConnectAccess(const AccessDetectRslt& access);
    void destroy();
    void SetLastErrAccess(int accessId);
    // The remembered failed access id while it is at most an hour old, else -1.
    int GetLastErrAccess();
    bool setupServants(const std::map<int, Ice::ObjectPtr>& servants, std::map<int, Ice::ObjectPrx>& proxies);

    const AccessDetectRslt& currentAccess() const { return m_currentAccess; }
    bool isWifi() const { return m_isWifi; }
    const std::string& getCategory() const { return m_info.category; }
    const AccessConnectionInfo& connectionInfo() const { return m_info; }
    const QList<AccessDetectRslt>& candidates() const { return m_candidates; }
    // The measured delay of the access server in use, -1 when none is in use.
    int currentAccessDelay() const { return m_currentAccess.id >= 0 ? m_currentAccess.delay : -1; }

    void startHandShake();
    void stopHandShake();

    // Builds the ordered candidate list of a detection result.
    void makeCandidates(const AccessDetectRsltMap& value);

  signals:
    void s_ChangeAccess(const AccessDetectRslt& access);
    void s_ConnectAccessSuccess();
    void s_ConnectAccessFailed(const QString& errDesc, const QString& errName = QString());
    void s_PathBreak();
    // The router no longer knows the session: as good as a dropped connection.
    void s_SessionGone(const QString& reason);

  public slots:
    void OnAcessDetectResult(const AccessDetectRsltMap& value, bool isWifiNetIF, const std::string& locIP);
    void OnAccessEvaluated(const std::string& accessIP, int level);
    void slot_connectFailed(const QString& errName);
    void slot_connectSuccess(const AccessConnectionInfo& info);
    void slot_AccessMLocateRsp(int no, const QString& errName, int generation);
    void slot_refreshSessionRsp(bool bException);
    void OnAccessHandShake();
    void OnHand2AccessLongTimeNoRsp();

  private:
    bool connectionWanted() const;
    void connectTransport();
    void beginConnectAccess(bool probe);
    void connectToResm();

    std::function<int()> m_loginState;
    std::function<RunFacts()> m_facts;
    AccessConnectionRsp m_rsp;
    QList<AccessDetectRslt> m_candidates;
    bool m_isWifi = false;
    MutiAccessConnector m_connector;
    AccessConnectionInfo m_info;
    AccessDetectRslt m_currentAccess;
    Resm::AccessMPrx m_accessM;
    QTimer m_handShakeTimer;
    QTimer m_noRspTimer;
    uint32_t m_refreshSendTick = 0;
    // Bumped at every start and tear-down; answers of an older generation are stale.
    int m_generation = 0;
    // Detection results count from a start until the tear-down.
    bool m_resultsWanted = false;
};
