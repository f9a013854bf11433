// A conference call-back servant that accepts every call and does nothing; the
// asynchronous calls get an empty answer. Tests derive from it and override only the
// calls they watch.
#pragma once

#include <ice/Control/Conference.h>

class NullConferenceCallback : public Conference::ConferenceCallback {
  public:
    void entered(const Conference::Member&, const Ice::Current&) override {}
    void left(Ice::Short, Ice::Short, const std::string&, const std::string&, const Ice::Current&) override {}
    void actorChanged(Ice::Short, Ice::Short, Ice::Byte, const Ice::Current&) override {}
    void nicknameChanged(Ice::Short, Ice::Short, const std::string&, const Ice::Current&) override {}
    void optionChanged(Ice::Int, const Ice::Current&) override {}
    void rightChanged(const Conference::ChangedRights&, const Ice::Current&) override {}
    void roomStateChanged(bool, const Ice::Current&) override {}
    void inviteStateChanged(Conference::INVITE_TYPE, const Conference::InvitedMember&,
                            const Ice::Current&) override
    {
    }
    void conferenceBegan(const Ice::Current&) override {}
    void conferenceEnded(const Conference::Contact&, const std::string&, const Ice::Current&) override {}
    void memberCount(Ice::Int, const Ice::Current&) override {}
    void confirmAutoEnd(Ice::Int, const Ice::Current&) override {}
    void autoEndCancelled(const Ice::Current&) override {}
    void roomKnocked(const Conference::Contact&, const std::string&, const Ice::Current&) override {}
    void agendaUpdated(const std::string&, const Ice::Current&) override {}
    void notifyApplyDemo(Ice::Short, const Ice::Current&) override {}
    void notifyApplyRejected(Ice::Short, Ice::Short, const Ice::Current&) override {}
    void serverNotify(Ice::Int, const Ice::Current&) override {}
    void serverNotifyMsg(const std::string&, const Ice::Current&) override {}
    void updateAppStatus(const Ice::ShortSeq&, const Ice::ShortSeq&, const Ice::Current&) override {}
    void notifyAssistantChanged(Ice::Short, Ice::Short, bool, const Ice::Current&) override {}
    void subjectUpdated(const std::string&, const Ice::Current&) override {}
    void notifyNetDetectResults(Ice::Short, Ice::Int, bool, const Ice::Current&) override {}
    void notifyReportStatus_async(const Conference::AMD_ConferenceCallback_notifyReportStatusPtr& cb,
                                  Ice::Short, Ice::Int, const Ice::Current&) override
    {
        cb->ice_response(Conference::StringStringMap());
    }
    void exeCmd_async(const Conference::AMD_ConferenceCallback_exeCmdPtr& cb, const std::string&,
                      const Ice::Current&) override
    {
        cb->ice_response("");
    }
};
