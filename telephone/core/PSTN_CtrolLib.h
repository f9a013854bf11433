// The telephone-conference control (module 2 of the console): begins the conference,
// follows and changes the telephone host, cancels the automatic-call countdown and asks
// the balance. GUI thread only.
#pragma once

#include "meeting/core/modules/VPstnCtrol.h"
#include "telephone/core/PstnCtlRsp.h"

namespace telcon {

class PSTN_CtrolLib : public VPstnCtrol {
    Q_OBJECT
  public:
    // The factory of module id 2; the member module must exist already.
    static CModelBase* instance();
    PSTN_CtrolLib();

    int getModuleId() override { return 2; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int) override {}
    void unInit() override {}

    bool isConferenceBegan() override { return m_conferenceBeganFlag; }
    void beginConference(const Conference::Contact& contact) override;
    void setPSTNHostSync(const Conference::Contact& contact) override;
    QString getPSTNHostPhone() override { return m_pstnHostPhone; }
    void getBalanceSync() override;
    void cancelCountdownSync() override;
    void getPSTNHostSync();

    PstnCtlRsp& rsp() { return m_rsp; }

  public slots:
    void slot_conferenceBegan();
    void slot_setPSTNHost(Conference::Contact contact, bool ok);
    void slot_getPSTNHostSync(Conference::ContactIdType cID);
    void slot_actorTypeChanged(short terminalId, char oldActor, char newActor);

  private:
    Conference::ConferenceSessionPrx sessionProxy();
    short myTermID();
    void setHostPhone(const QString& phone);

    QString m_pstnHostPhone;
    bool m_conferenceBeganFlag = false;
    PstnCtlRsp m_rsp;
};

} // namespace telcon
