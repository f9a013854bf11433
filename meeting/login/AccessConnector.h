// One router-session attempt on one access server (AccessConnector), the walk over a
// short candidate list (MutiAccessConnector), and the thread that makes the call-back
// adapter with the router.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
#include "meeting/login/AccessTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>

#include <memory>
#include <mutex>

enum AccessConnType { AccessConnProbe = 0, AccessConnMeeting = 2 };

class AccessConnecterRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    void createSessionRsp(const Glacier2::SessionPrx& session, const BaseCallBackCookiePtr& cookie);
    void createSessionExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void getCategoryForClientRsp(const std::string& category, const BaseCallBackCookiePtr& cookie);
    void getCategoryForClientExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    // The attempt through this router is over: a session the router creates after this
    // is closed with its connection at once, not left to hold the connection a next
    // attempt to the same router would reuse.
    void abandon(const Glacier2::RouterPrx& router);

  signals:
    void s_createSessionRsp(const Glacier2::SessionPrx& session);
    void s_createSessionExcb(const QString& errName);
    void s_getCategoryForClientRsp(const std::string& str);
    void s_getCategoryForClientExcb(const QString& errName);

  private:
    std::mutex m_mutex;
    bool m_abandoned = false;
    Glacier2::RouterPrx m_router;
};
typedef IceUtil::Handle<AccessConnecterRsp> AccessConnecterRspPtr;

// Hand-over of an adapter made off the GUI thread. The connector claims it; a connector
// released first abandons it, and whoever comes last destroys it, so an orphaned
// "CallbackAdapter" never blocks the name for the next connection.
struct AdapterHandoff {
    std::mutex mutex;
    Ice::ObjectAdapterPtr adapter;
    bool abandoned = false;
};

class GetICEAdapterThread : public QThread {
    Q_OBJECT
  public:
    GetICEAdapterThread(const Glacier2::RouterPrx& router, std::shared_ptr<AdapterHandoff> handoff);

  signals:
    void s_getAdapterRslt(const Ice::ObjectAdapterPtr& ptr);
    void s_getAdapterEx(const QString& errName);

  protected:
    void run() override;

  private:
    Glacier2::RouterPrx m_router;
    std::shared_ptr<AdapterHandoff> m_handoff;
};

class AccessConnector : public QObject {
    Q_OBJECT
  public:
    AccessConnector();
    // Releasing an unfinished attempt destroys what it has built.
    ~AccessConnector() override;

    void connectAccess(const AccessSvrAddr& entry, int connType, int meetId);
    // Ends the attempt at once: what it has built is destroyed now, not when the connector
    // is deleted, and an answer still on its way is dropped. The next attempt may start
    // right after it: the router connection and the "CallbackAdapter" name are free.
    void abandon();
    int accessId() const { return m_info.id; }

    // "T<meet>" for the probe connection, "N<meet>" for the meeting's.
    static std::string userName(int connType, int meetId);

  signals:
    void s_connectFailed(const QString& errName);
    void s_connectSuccess(const AccessConnectionInfo& info);

  private slots:
    void slot_createSessionRsp(const Glacier2::SessionPrx& session);
    void slot_getCategoryForClientRsp(const std::string& str);
    void slot_createObjectAdapterWithRouterRsp(const Ice::ObjectAdapterPtr& adapter);

  private:
    void connectFinished();

    int m_connType = AccessConnProbe;
    AccessConnecterRspPtr m_rsp;
    AccessConnectionInfo m_info;
    std::shared_ptr<AdapterHandoff> m_handoff;
    bool m_abandoned = false;
};

class MutiAccessConnector : public QObject {
    Q_OBJECT
  public:
    MutiAccessConnector();
    ~MutiAccessConnector() override;

    // Replaces any walk under way; the sessions' user names carry meetId.
    void startConnect(const QList<AccessSvrAddr>& list, int connType, int meetId);
    // Ends the attempt under way and forgets the remaining candidates.
    void stopWalk();
    bool isWalking() const { return m_current != nullptr; }

  signals:
    void s_connectFailed(const QString& errName);
    void s_connectSuccess(const AccessConnectionInfo& info);

  private slots:
    void slot_ConnectTimeOut();
    void slot_connectFailed(const QString& errName);
    void slot_connectSuccess(const AccessConnectionInfo& info);

  private:
    void tryNext();
    void stopCurrent();

    int m_connType = AccessConnProbe;
    int m_meetId = 0;
    QList<AccessSvrAddr> m_remaining;
    QTimer m_timer;
    AccessConnector* m_current = nullptr;
};
