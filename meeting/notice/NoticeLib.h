// The notice module (module 15): the only caller of the NoticeSession interface and host
// of the NoticeCallback servant. It keeps the meeting's current notice, fetched after
// every login, and tells its listeners through argument-less signals. The fetched notice
// can come after notifications the server sent later (they travel apart): those made since
// it was asked for are made again on it and it tells the listeners nothing more.
#pragma once

#include "meeting/core/modules/CNoticeMgr.h"
#include "meeting/core/modules/ChangesSinceAsked.h"
#include "meeting/notice/NoticeRsp.h"

#include <Ice/Proxy.h>

#include <functional>

// What the module takes from other modules; the registry's unless a test hands its own.
struct NoticePeers {
    // The login's "NoticeSession" proxy (session type 10); null without a login.
    std::function<Ice::ObjectPrx()> noticeProxy;
    // The login module's state (2 logged in).
    std::function<int()> loginState;
};

class NoticeLib : public CNoticeMgr {
    Q_OBJECT
  public:
    // The factory of module id 15: the process-wide module.
    static CModelBase* instance();
    explicit NoticeLib(const NoticePeers& peers);
    ~NoticeLib() override;

    int getModuleId() override { return 15; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int) override {}
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return Ice::ObjectPtr(&servant); }

    void getNoticeMsg() override;
    void startNoticeMsg(const Conference::NoticeInfo& noticeInfo) override;
    void stopNoticeMsg() override;
    const Conference::NoticeInfo& getNoticeInfo() override { return current; }

  protected slots:
    void slot_noticeReceived(const Conference::NoticeInfo& noticeInfo);
    void slot_noticeAnswered(const Conference::NoticeInfo& noticeInfo);
    void slot_noticeStoped();
    void slot_startFailed(QString errInfo);
    void slot_stopFailed(QString errInfo);

  private:
    Conference::NoticeSessionPrx getNoticeProxy() const;
    bool loggedIn() const;

    NoticePeers peers;
    Conference::NoticeInfo current;
    ChangesSinceAsked<Conference::NoticeInfo> sinceAsked;
    // The current notice before the last broadcast, put back when the broadcast fails.
    Conference::NoticeInfo beforeBroadcast;
    Conference::NoticeInfo lastBroadcast;
    NoticeRspPtr response;
    NoticeCallbackI servant;
};
