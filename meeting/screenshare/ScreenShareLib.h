// The screen-share module (module 14): keeps the meeting's share state as the server
// reports it, sends the share, remote-control and marking commands, starts and stops the
// local capture on the sharer and the reception elsewhere, decodes every received frame
// into the process-wide decoder and publishes all of it as signals. Runs on the GUI
// thread and holds no lock. The login's share answer can come after notifications the
// server sent later (they travel apart): the starts and stops told since it was asked for
// are made again on it.
#pragma once

#include "meeting/core/modules/ChangesSinceAsked.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/ScreenShareCallRsp.h"
#include "meeting/screenshare/ScreenShareCallbackI.h"
#include "meeting/screenshare/ScreenShareLocCatch.h"
#include "meeting/screenshare/ScreenShareMsCallBack.h"

#include <deque>
#include <functional>
#include <stdint.h>

class ScreenShareLocCtrl;

// What the module needs of the rest of the program; the registration fills it from the
// module table, tests with fakes.
struct ScreenSharePeers {
    std::function<short()> ownTermId;
    std::function<bool()> isHost;
    std::function<int()> loginState; // 2 while logged in
    std::function<Ice::ObjectPrx()> shareProxy;
    // The recorder learns when the local member shares; may be empty.
    std::function<void(bool sharing)> recorderSharing;
};

class ScreenShareLib : public VScreenShare {
    Q_OBJECT
  public:
    ScreenShareLib(ScreenSharePeers peers, ScreenTransport transport, ScreenShareLocCtrl* executor,
                   bool captureThread = true);
    ~ScreenShareLib() override;

    // The module factory: the program's module on the program's peers.
    static CModelBase* instance();
    static void setProgramPeers(ScreenSharePeers peers);

    int getModuleId() override { return 14; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return m_servant; }

    bool isSharing() override { return (m_info.state & Conference::SSST_SHARING) != 0; }
    bool getCtrlReqState() override { return m_info.ctrlReqState; }
    void setCtrlReqState(bool bAllow) override;
    void startScreenShare() override;
    void stopScreenShare() override;
    short getSharerID() override { return isSharing() ? m_info.sharer : 0; }
    void getSharerSrcPic() override;
    void setShareCfg(const VScreenShare::SSCFG& cfg) override;
    void requestCtrlRight() override;
    void cancelCtrlReq() override;
    void rejectCtrlReq(short target, Ice::Byte reason) override;
    void giveCtrlRight(short target) override;
    void releaseCtrlRight(short target) override;
    void ctrlMsg(const Ice::ByteSeq& cmdData) override;
    short getCtrlerID() override { return isSharing() ? m_info.controller : 0; }
    bool isRemoteCtrlTmpStopped() override { return (m_info.state & Conference::SSST_PAUSECTRL) != 0; }
    void requestMarked() override;
    void cancelMarkedReq() override;
    void startMarked() override;
    void stopMarked() override;
    void enableOtherMark(bool bEnable) override;
    bool isMarking() override { return (m_info.state & Conference::SSST_MARKING) != 0; }
    bool markState() override { return m_info.otherMarkEnabled; }
    void getAllMarkData() override;
    void sendMarkData(const Conference::MarkData& mkdat) override;
    void clearAllMarks() override;
    void sendMouseMsg(int action, int button, const QPoint& pos) override;
    QString mouseMsgText(int action, int button) override;
    void sendKeyMsg(bool up, int virtualKey, bool extended) override;
    bool wasSharingAtLineOff() override { return m_wasSharingAtLineOff; }
    void maxShareSize(int& width, int& height) override;
    QImage getScreenImage() override;

    static const char* commandText(int cmd);
    ScreenShareLocCatch& localCatch() { return m_locCatch; }
    ScreenShareMsCallBack& receiver() { return m_receiver; }

  public slots:
    void slot_getScreenShareInfo(Conference::ScreenShareInfo info);
    void slot_callRspEx(uint32_t cmd, QString strErr);
    void slot_notifyStartScreenShare(Conference::ScreenShareInfo info);
    void slot_notifyStopScreenShare(short operID);
    void slot_notifyCtrlReqState(short operID, bool bAllow);
    void slot_notifyRequestCtrlRight(short operID);
    void slot_notifyCancelCtrlReq(short operID);
    void slot_notifyRejctCtrlReq(short operID, short target, Ice::Byte reason);
    void slot_notifyGiveCtrlRight(short operID, short target);
    void slot_notifyReleaseCtrlRight(short operID);
    void slot_notifyTmpSetRemoteCtrlState(short operID, bool bTmpStop);
    void slot_notifyRequestMark(short operID);
    void slot_notifyCancelMarkReq(short operID);
    void slot_notifyStartMark(short operID);
    void slot_notifyStopMark(short operID);
    void slot_notifygetAllMarkData(Conference::MarkDataSeq seq);
    void slot_notifyMarkData(Conference::MarkData mkdat);
    void slot_notifyClearAllMarks();
    void slot_notifyEnableOtherMarked(short operID, bool bEnable);
    void slot_localCtrlFailed();
    void slot_LocFrameData(const QByteArray& frameData);
    void slot_remoteFrameData(const QByteArray& frameData);
    void slot_pauseRemote(bool bPause);
    void slot_PauseTransFor(bool bPause);
    void slot_ctrlMsgDone();

  private:
    Conference::ScreenShareCtrlPrx proxy();
    BaseCallBackCookiePtr cookie(int id, int cmd, const char* tag = nullptr);
    // Takes the proxy and starts the request with a new cookie; without a proxy logs
    // noProxy (when given) and sends nothing.
    template <class Begin>
    bool send(int cmd, int cookieId, const char* tag, const char* noProxy, Begin begin);
    void takeFrameIn(const QByteArray& frameData);
    void reInitRequest();
    // Control messages go one at a time, each once the server answered the one before:
    // a server that handles a member's requests on several threads would otherwise pass
    // them on in another order (a button's release before its press leaves it held).
    void sendCtrl(const QByteArray& bytes, int cookieId);
    void beginCtrl(const Ice::ByteSeq& bytes, int cookieId);
    short myTermId() { return m_peers.ownTermId ? m_peers.ownTermId() : 0; }
    bool loggedIn() { return m_peers.loginState && m_peers.loginState() == 2; }

    ScreenSharePeers m_peers;
    ScreenShareLocCtrl* m_executor;
    ScreenTransport m_transport;
    ScreenShareLocCatch m_locCatch;
    ScreenShareCallbackIPtr m_servant;
    ScreenShareCallRspPtr m_rsp;
    ScreenShareMsCallBack m_receiver;
    Conference::ScreenShareInfo m_info{"", "", false, 0, 0, 0, false};
    ChangesSinceAsked<Conference::ScreenShareInfo> m_sinceAsked;
    bool m_wasSharingAtLineOff = false;
    std::deque<std::pair<Ice::ByteSeq, int>> m_ctrlQueue;
    bool m_ctrlInFlight = false;
    FrameLogTally m_decoded{"decoded"};
};
