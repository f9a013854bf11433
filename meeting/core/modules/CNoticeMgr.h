// The notice module's interface (module 15 "NOTICE"): the meeting's current public notice,
// the host's broadcast and withdrawal, and two signals for whoever shows the notice.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <QString>

namespace Conference {
struct NoticeInfo;
}

class CNoticeMgr : public CModelBase {
    Q_OBJECT
  public:
    ~CNoticeMgr() override = default;

    // Asks the server for the current notice.
    virtual void getNoticeMsg() = 0;
    virtual void startNoticeMsg(const Conference::NoticeInfo& noticeInfo) = 0;
    virtual void stopNoticeMsg() = 0;
    virtual const Conference::NoticeInfo& getNoticeInfo() = 0;

  signals:
    // A valid notice arrived and is now the current notice.
    void s_noticeReceived();
    void s_noticeStoped();
    // A broadcast or a withdrawal failed; errInfo is the user text. After a failed
    // broadcast the current notice is the one before it again.
    void s_noticeFailed(QString errInfo);
};
