// The roll-call module (module 16): the only caller of the RollCallSession interface and
// host of the RollCallCallback servant. It keeps the leader of the running roll call,
// learned only from the server's answers and call-backs, and shows nothing. The login's
// answer can come after call-backs the server sent later (they travel apart): those made
// since it was asked for are made again on it and it tells the listeners nothing more.
#pragma once

#include "meeting/core/modules/CRollCallMgr.h"
#include "meeting/core/modules/ChangesSinceAsked.h"
#include "meeting/notice/RollCallRsp.h"

#include <Ice/Proxy.h>

#include <functional>

// What the module takes from other modules; the registry's unless a test hands its own.
struct RollCallPeers {
    // The login's "RollCallSession" proxy (session type 9); null without a login.
    std::function<Ice::ObjectPrx()> rollCallProxy;
    // The login module's state (2 logged in).
    std::function<int()> loginState;
    // A member's nickname from the member table; empty when it holds no such member.
    std::function<QString(short)> nickname;
};

class RollCallLib : public CRollCallMgr {
    Q_OBJECT
  public:
    // The factory of module id 16: the process-wide module.
    static CModelBase* instance();
    explicit RollCallLib(const RollCallPeers& peers);
    ~RollCallLib() override;

    int getModuleId() override { return 16; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int) override {}
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return Ice::ObjectPtr(&servant); }

    short getRollCallState() override { return rollCaller; }
    void startRollCall() override;
    void stopRollCall() override;
    void confirmRollCall() override;
    void getRollCallInfo();

  protected slots:
    void slot_getRollCallInfo(Conference::RollCallInfo info);
    void slot_rollCallStart(short operID);
    void slot_rollCallStop(short operID);
    void slot_rollCallConfirmed(short operID);

  private:
    Conference::RollCallSessionPrx getRollCallProxy() const;
    bool loggedIn() const;

    RollCallPeers peers;
    short rollCaller = 0;
    ChangesSinceAsked<short> sinceAsked;
    RollCallRspPtr response;
    RollCallCallbackI servant;
};
