// The notice module's response object and call-back servant. Both run on Ice threads,
// read only their arguments, and emit; the module receives their signals queued on the
// GUI thread.
#pragma once

#include <ice/Control/Notice.h>

#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

class NoticeRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    NoticeRsp();

    void onGetNoticeMsg(const Conference::NoticeInfo& noticeInfo);
    void onDone() {}
    // getNoticeMsg: only reported.
    void onException(const Ice::Exception& e);
    // startNoticeMsg and stopNoticeMsg: reported, then told to the module.
    void onStartException(const Ice::Exception& e);
    void onStopException(const Ice::Exception& e);

  signals:
    void s_noticeReceived(Conference::NoticeInfo noticeInfo);
    void s_startFailed(QString errInfo);
    void s_stopFailed(QString errInfo);
};
typedef IceUtil::Handle<NoticeRsp> NoticeRspPtr;

class NoticeCallbackI : public QObject, public Conference::NoticeCallback {
    Q_OBJECT
  public:
    NoticeCallbackI();

    void noticeReceived(const Conference::NoticeInfo& noticeInfo, const Ice::Current&) override;
    void noticeStoped(const Ice::Current&) override;

  signals:
    void s_noticeReceived(Conference::NoticeInfo noticeInfo);
    void s_noticeStoped();
};
