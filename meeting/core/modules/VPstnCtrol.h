// The telephone-conference control's interface (module 2 of the telephone console):
// the conference start, the telephone host and the automatic-call countdown, as the
// console's windows reach them through the module registry. GUI thread only.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"

#include <ice/Control/Conference.h>

#include <QString>

class VPstnCtrol : public CModelBase {
    Q_OBJECT
  public:
    virtual bool isConferenceBegan() = 0;
    // Calls the contact as the telephone host and begins the conference.
    virtual void beginConference(const Conference::Contact& contact) = 0;
    virtual void setPSTNHostSync(const Conference::Contact& contact) = 0;
    virtual QString getPSTNHostPhone() = 0;
    virtual void getBalanceSync() = 0;
    virtual void cancelCountdownSync() = 0;

  signals:
    // The conference state of the login response: begun, and the seconds left before
    // the automatic call.
    void s_pstnMeetData(bool bBegan, int countdown);
    void s_conferenceBegin();
    void s_beginConferenceFail(QString strErr);
    void s_cancelCountdown(bool bSucess);
    void s_setPSTNHostFail(Conference::Contact contactID);
    void s_PSTNHostChanged(QString oldPhone, QString newPhone);
    // Never emitted by the module: the invite page connects its own signal of this name
    // here, so that every widget listening to the module stops its countdown.
    void s_cancelCountdown();
    void s_beginConferenceRsp(Conference::ContactIdType type, QString str);
};
