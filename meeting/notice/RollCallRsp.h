// The roll-call module's response object and call-back servant. Both run on Ice threads,
// only log and emit; the module receives their signals queued on the GUI thread. The
// refused start's leader is named on the GUI thread, through the object's own queued
// connection, because only there may the member table be read.
#pragma once

#include <ice/Control/rollcall.h>

#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

#include <functional>

class RollCallRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    // nickname: a member's nickname from the member table, empty when unknown.
    explicit RollCallRsp(std::function<QString(short)> nickname);

    void onGetRollCallInfo(const Conference::RollCallInfo& info);
    void onDone() {}
    // getRollCallInfo, stopRollCall and confirmRollCall: only reported.
    void onException(const Ice::Exception& e);
    void onStartRollCallException(const Ice::Exception& e);

  signals:
    void s_getRollCallInfo(Conference::RollCallInfo info);
    void s_startRollCallFail(QString errInfo);
    void s_alreadyStartRollCall(short rollCaller);

  public slots:
    void slot_alreadyStartRollCall(short rollCaller);

  private:
    std::function<QString(short)> nickname;
};
typedef IceUtil::Handle<RollCallRsp> RollCallRspPtr;

class RollCallCallbackI : public QObject, public Conference::RollCallCallback {
    Q_OBJECT
  public:
    RollCallCallbackI();

    void rollCallStarted(Ice::Short operatorId, const Ice::Current&) override;
    void rollCallStoped(Ice::Short operatorId, const Ice::Current&) override;
    void rollCallConfirmed(Ice::Short termId, const Ice::Current&) override;

  signals:
    void s_rollCallStart(short operatorId);
    void s_rollCallStop(short operatorId);
    void s_rollCallConfirmed(short termId);
};
