// The chat module (module 17): the only caller of the IMSession interface and host of the
// IMCallback servant. It catches up after every login, drops live messages until the
// catch-up has been answered, and keeps the forbid set as the server's notices change it.
#pragma once

#include "meeting/chat/IMResp.h"
#include "meeting/core/modules/CIMMgr.h"
#include "meeting/core/modules/ChangesSinceAsked.h"

#include <Ice/Proxy.h>

#include <functional>

// What the module takes from other modules; the registry's unless a test hands its own.
struct ChatPeers {
    // The login's "IMSession" proxy (session type 2); null without a login.
    std::function<Ice::ObjectPrx()> imProxy;
    // The login module's state (2 logged in).
    std::function<int()> loginState;
    std::function<short()> myTermID;
};

class IMLib : public CIMMgr {
    Q_OBJECT
  public:
    // The factory of module id 17: the process-wide module.
    static CModelBase* instance();
    explicit IMLib(const ChatPeers& peers);
    ~IMLib() override;

    int getModuleId() override { return 17; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return Ice::ObjectPtr(&servant); }

    void getLastMsg(int index) override;
    void sendIMMsg(const Conference::InIMMsgInfo& msg) override;
    QSet<short> forbidList() override { return forbidSet; }
    bool isIMForbidden(short termID) override { return forbidSet.contains(termID); }
    void setIMForbidStatus(short termID, bool bForbid) override;
    void addSysMsg2IM(const QString& str) override { emit s_AddSysMsg2IM(str); }

    bool isHistoryReady() const { return historyReady; }

  protected slots:
    void receiveMsgSyncSlot(Conference::OutIMMsgInfo info);
    void notifyIMForbidStatusSlot(short oprID, short dstID, bool bForbid);
    void getLastMsgFinishedSlot(Conference::outMsgList lastMsgs);
    void getForbidList_synSlot(Conference::termIDList idList);

  private:
    Conference::IMSessionPrx proxy() const;
    short myTermID() const;
    void getForbidList_syn();

    ChatPeers peers;
    IMRespPtr response;
    IMCallBackI servant;
    bool historyReady = false;
    QSet<short> forbidSet;
    // The forbid list's answer and the notices travel apart: the notices told since the
    // list was asked for are made again on the list that replaces the set.
    ChangesSinceAsked<QSet<short>> forbidSinceAsked;
};
