// The servant of the server's screen-share call-backs. It runs on Ice server threads: it
// logs each call and re-emits it as a signal that reaches the module queued on the GUI
// thread; a control message goes straight to the executor's thread instead, and so do
// grants and releases of control besides their signals, so that the executor takes them
// in the order the server sent them among the messages.
#pragma once

#include "meeting/core/modules/VScreenShare.h"

#include <QByteArray>
#include <QObject>

#include <mutex>

class ScreenShareLocCtrl;

class ScreenShareCallbackI : public QObject, public Conference::ScreenShareClient {
    Q_OBJECT
  public:
    explicit ScreenShareCallbackI(ScreenShareLocCtrl* executor);
    // The module's end: Ice may call the servant later, and the executor may be gone by
    // then; from here on nothing reaches it.
    void detachExecutor();

    void notifyStartScreenShare(const Conference::ScreenShareInfo& info, const Ice::Current&) override;
    void notifyStopScreenShare(Ice::Short operID, const Ice::Current&) override;
    void notifyCtrlReqState(Ice::Short operID, bool bAllow, const Ice::Current&) override;
    void notifyRequestCtrlRight(Ice::Short operID, const Ice::Current&) override;
    void notifyCancelCtrlReq(Ice::Short operID, const Ice::Current&) override;
    void notifyRejectCtrlReq(Ice::Short operID, Ice::Short target, Ice::Byte reason,
                             const Ice::Current&) override;
    void notifyGiveCtrlRight(Ice::Short operID, Ice::Short target, const Ice::Current&) override;
    void notifyReleaseCtrlRight(Ice::Short operID, const Ice::Current&) override;
    void notifyCtrlMsg(Ice::Short operID, const Conference::ByteList& cmdData, const Ice::Current&) override;
    void notifyTmpSetRemoteCtrlState(Ice::Short operID, bool bTmpStop, const Ice::Current&) override;
    void notifyRequestMarked(Ice::Short operID, const Ice::Current&) override;
    void notifyCancelMarkedReq(Ice::Short operID, const Ice::Current&) override;
    void notifyStartMarked(Ice::Short operID, const Ice::Current&) override;
    void notifyStopMarked(Ice::Short operID, const Ice::Current&) override;
    void notifyEnableOtherMarked(Ice::Short operID, bool bEnable, const Ice::Current&) override;
    void notifyMakeIFrame(Ice::Int lastValidSN, const Ice::Current&) override;
    void notifyMarkData(const Conference::MarkData& mkdata, const Ice::Current&) override;
    void notifyClearAllMarks(const Ice::Current&) override;

  signals:
    void s_notifyStartScreenShare(Conference::ScreenShareInfo info);
    void s_notifyStopScreenShare(short operID);
    void s_notifyPauseScreenShare(short operID, bool bPause);
    void s_notifyCtrlReqState(short operID, bool bAllow);
    void s_notifyRequestCtrlRight(short operID);
    void s_notifyCancelCtrlReq(short operID);
    void s_notifyRejectCtrlReq(short operID, short target, Ice::Byte reason);
    void s_notifyGiveCtrlRight(short operID, short target);
    void s_notifyReleaseCtrlRight(short operID);
    void s_notifyCtrlMsg(short operID, QByteArray cmdData);
    void s_notifyTmpSetRemoteCtrlState(short operID, bool bTmpStop);
    void s_notifyRequestMarked(short operID);
    void s_notifyCancelMarkedReq(short operID);
    void s_notifyStartMarked(short operID);
    void s_notifyStopMarked(short operID);
    void s_notifyMarkData(Conference::MarkData mkdata);
    void s_clearAllMarks();
    void s_notifyEnableOtherMarked(short operID, bool bEnable);
    void s_notifyMakeIFrame(int lastValidSN);

  private:
    template <class Send> void toExecutor(Send send);

    std::mutex m_executorMutex;
    ScreenShareLocCtrl* m_executor;
};
typedef IceUtil::Handle<ScreenShareCallbackI> ScreenShareCallbackIPtr;
