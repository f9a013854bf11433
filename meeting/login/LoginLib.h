// The meeting run's login: the one login library with the meeting's profile. Its road to
// an access server is the access connection (path detection, the probe session, the
// resource manager's choice and the meeting session with its refresh), reached through
// a web server chosen in tunnel mode first. GUI thread only.
#pragma once

#include "meeting/core/modules/CHttpLinkSelect.h"
#include "meeting/login/AccessConnection.h"
#include "meeting/login/LoginCore.h"

#include <memory>

class LoginLib : public LoginCore {
    Q_OBJECT
  public:
    // The factory of module id 0: the process-wide login module.
    static CModelBase* instance();
    LoginLib();
    ~LoginLib() override;

    const std::string& getAccessInfo() override { return m_accessConnection.getCategory(); }
    bool isWifi() override { return m_accessConnection.isWifi(); }

    AccessConnection& accessConnection() { return m_accessConnection; }

  public slots:
    // The selector's answer: the chosen web server, or ok false when none answered.
    void slot_tunnelSvrSelectFinished(bool ok, const QString& host, quint16 port, const QString& serverAddr);
    void slot_startConnect();
    void slot_ConnectAccessSuccess();
    void slot_ConnectAccessFailed(QString errDesc, QString errName);
    void slot_ChangeAccess(AccessDetectRslt access);
    void slot_PathBreak();

  protected:
    void beginAccess() override;
    bool setupServants(const std::map<int, Ice::ObjectPtr>& servants,
                       std::map<int, Ice::ObjectPrx>& proxies) override;
    const AccessDetectRslt& accessInUse() const override { return m_accessConnection.currentAccess(); }
    void connectAccess() override;
    void accessFailed(const QString& errName) override;
    void releaseAccess() override { m_accessConnection.destroy(); }
    std::string requestNickName() override;
    void tookResponse(const Conference::LoginResponse& rsp) override;

  private:
    void startTunnelSelect(const QString& servers);

    // Made at the first tunnel login by the portal library's factory; destroying it
    // stops its pending requests.
    std::unique_ptr<CHttpLinkSelect> m_tunnelSelector;
    AccessDetectRslt m_pendingAccess;
    // Declared after the state it reads, so that it is destroyed first.
    AccessConnection m_accessConnection;
};
