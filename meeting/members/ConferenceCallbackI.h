// The member module's servant of the conference call-backs. Each call arrives on an Ice
// thread, is logged and re-emitted as a signal; the member module receives the signals
// queued on the GUI thread. It holds no state.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"

#include <QObject>

class ConferenceCallbackI : public QObject, public Conference::ConferenceCallback {
    Q_OBJECT
  public:
    ConferenceCallbackI();

    void entered(const Conference::Member& member, const Ice::Current&) override;
    void left(Ice::Short operatorID, Ice::Short id, const std::string& callbackCategory,
              const std::string& reason, const Ice::Current&) override;
    void actorChanged(Ice::Short operatorID, Ice::Short id, Ice::Byte actorType,
                      const Ice::Current&) override;
    void nicknameChanged(Ice::Short operatorID, Ice::Short id, const std::string& nickname,
                         const Ice::Current&) override;
    void optionChanged(Ice::Int option, const Ice::Current&) override;
    void rightChanged(const Conference::ChangedRights& changeRights, const Ice::Current&) override;
    void roomStateChanged(bool lock, const Ice::Current&) override;
    void inviteStateChanged(Conference::INVITE_TYPE type, const Conference::InvitedMember& member,
                            const Ice::Current&) override;
    void conferenceBegan(const Ice::Current&) override;
    void conferenceEnded(const Conference::Contact& by, const std::string& reason,
                         const Ice::Current&) override;
    void memberCount(Ice::Int count, const Ice::Current&) override;
    void confirmAutoEnd(Ice::Int countDownSeconds, const Ice::Current&) override;
    void autoEndCancelled(const Ice::Current&) override;
    void roomKnocked(const Conference::Contact& knocker, const std::string& reason,
                     const Ice::Current&) override;
    void agendaUpdated(const std::string& agenda, const Ice::Current&) override;
    void notifyApplyDemo(Ice::Short termID, const Ice::Current&) override;
    void notifyApplyRejected(Ice::Short operatorID, Ice::Short termID, const Ice::Current&) override;
    void serverNotify(Ice::Int id, const Ice::Current&) override;
    void serverNotifyMsg(const std::string& msg, const Ice::Current&) override;
    void updateAppStatus(const Ice::ShortSeq& active, const Ice::ShortSeq& inactive,
                         const Ice::Current&) override;
    void notifyAssistantChanged(Ice::Short operatorId, Ice::Short termID, bool isAssistant,
                                const Ice::Current&) override;
    void subjectUpdated(const std::string& subject, const Ice::Current&) override;
    void notifyNetDetectResults(Ice::Short termID, Ice::Int level, bool wifi, const Ice::Current&) override;
    void notifyReportStatus_async(const Conference::AMD_ConferenceCallback_notifyReportStatusPtr& cb,
                                  Ice::Short operatorId, Ice::Int lastTime, const Ice::Current&) override;
    void exeCmd_async(const Conference::AMD_ConferenceCallback_exeCmdPtr& cb, const std::string& cmd,
                      const Ice::Current&) override;

    // The log name of an invitation state.
    static const char* inviteStateName(int state);

  signals:
    void s_enteredSync(Conference::Member member);
    void s_leftSync(short operatorID, short id, std::string callbackCategory, std::string reason);
    void s_actorChangedSync(short operatorID, short id, char actorType);
    void s_nicknameChangedSync(short operatorID, short id, std::string nickname);
    void s_optionChangedSync(int option);
    void s_rightChangedSync(Conference::ChangedRights changeRights);
    void s_roomStateChanged(bool lock);
    void s_inviteStateChanged(Conference::INVITE_TYPE type, Conference::InvitedMember member);
    void s_conferenceBegan();
    void s_conferenceStoped(int oper_contactID, QString name, std::string reason);
    void s_confirmAutoEnd(int countDownSeconds);
    void s_autoEndCancelled();
    void s_roomKnocked(Conference::Contact knocker, std::string reason);
    void s_agendaUpdated(QString agenda);
    void s_applyDemo(short Id);
    void s_applyPresenterRejected(short opeTD, short termID);
    void s_serverNotify(int id);
    void s_serverNotify(QString notifyMsg);
    void s_updateAppStatus(Ice::ShortSeq activeTermIds, Ice::ShortSeq deactiveTermIds);
    void s_assistantChanged(short operatorId, short termID, bool isAssistant);
    void s_netDetectResultsSync(short termID, int nLevel, bool bWifi);
    void s_notifyReportStatus(Conference::AMD_ConferenceCallback_notifyReportStatusPtr reportStatusCB,
                              short operatorId, int lastTime);
    void s_exeCmd(Conference::AMD_ConferenceCallback_exeCmdPtr cb, std::string cmd);
};
typedef IceUtil::Handle<ConferenceCallbackI> ConferenceCallbackIPtr;
