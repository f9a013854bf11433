#include "meeting/members/ConferenceCallbackI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"

ConferenceCallbackI::ConferenceCallbackI()
{
    qRegisterMetaType<Conference::Member>("Conference::Member");
    qRegisterMetaType<Ice::ByteSeq>("Ice::ByteSeq");
    qRegisterMetaType<Conference::InvitedMember>("Conference::InvitedMember");
    qRegisterMetaType<Conference::Contact>("Conference::Contact");
    qRegisterMetaType<Ice::ShortSeq>("Ice::ShortSeq");
    qRegisterMetaType<Conference::AMD_ConferenceCallback_exeCmdPtr>(
        "Conference::AMD_ConferenceCallback_exeCmdPtr");
    qRegisterMetaType<Conference::AMD_ConferenceCallback_notifyReportStatusPtr>(
        "Conference::AMD_ConferenceCallback_notifyReportStatusPtr");
}

const char* ConferenceCallbackI::inviteStateName(int state)
{
    switch (state) {
    case Conference::INVITE_PREPARE:
        return "PREPARE";
    case Conference::PSTN_CALLING:
        return "CALLING";
    case Conference::PSTN_RING:
        return "RING";
    case Conference::PSTN_CONNECTED:
        return "CONNECTED";
    case Conference::PSTN_HUNG:
        return "HUNG";
    case Conference::PSTN_NO_ANSWER:
        return "NO_ANSWER";
    case Conference::PSTN_REJECT:
        return "REJECT";
    case Conference::PSTN_CONNECT_ERR:
        return "CONNECT_ERR";
    case Conference::PSTN_BUSY:
        return "BUSY";
    case Conference::AAA_ACCOUNT_NOT_EXIST:
        return "ACCOUNT_NOT_EXIST";
    case Conference::AAA_NO_PERMIT:
        return "NO_PERMIT";
    case Conference::AAA_BALANCE_NOT_ENOUGH:
        return "BALANCE_NOT_ENOUGH";
    default:
        return "unknow";
    }
}

void ConferenceCallbackI::entered(const Conference::Member& member, const Ice::Current&)
{
    Conference::Member copy = member;
    const QString normalized = normalizedPhoneNumber(QString::fromStdString(copy.nickname));
    if (!normalized.isEmpty())
        copy.nickname = normalized.toStdString();
    zlog::Member.callback(LogDetail, "Member %s(%d) entered, actor:%d.", copy.nickname.c_str(), copy.termID,
                          copy.actor);
    emit s_enteredSync(copy);
}

void ConferenceCallbackI::left(Ice::Short operatorID, Ice::Short id, const std::string& callbackCategory,
                               const std::string& reason, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "Member %d left. (operID:%d, reason:%s, category:%s)", id, operatorID,
                          reason.c_str(), callbackCategory.c_str());
    emit s_leftSync(operatorID, id, callbackCategory, reason);
}

void ConferenceCallbackI::actorChanged(Ice::Short operatorID, Ice::Short id, Ice::Byte actorType,
                                       const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "Member %d actor become to:%d. (operID:%d)", id, actorType, operatorID);
    emit s_actorChangedSync(operatorID, id, static_cast<char>(actorType));
}

void ConferenceCallbackI::nicknameChanged(Ice::Short operatorID, Ice::Short id, const std::string& nickname,
                                          const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "Member %d nickname chang to '%s'. (operID:%d)", id, nickname.c_str(),
                          operatorID);
    emit s_nicknameChangedSync(operatorID, id, nickname);
}

void ConferenceCallbackI::optionChanged(Ice::Int option, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "optionChanged %d.", option);
    emit s_optionChangedSync(option);
}

void ConferenceCallbackI::rightChanged(const Conference::ChangedRights& changeRights, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "rightChanged.");
    emit s_rightChangedSync(changeRights);
}

void ConferenceCallbackI::roomStateChanged(bool lock, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "roomStateChanged %s.", lock ? "true" : "false");
    emit s_roomStateChanged(lock);
}

void ConferenceCallbackI::inviteStateChanged(Conference::INVITE_TYPE type,
                                             const Conference::InvitedMember& member, const Ice::Current&)
{
    const int state = member.state;
    const int level =
        (state < Conference::AAA_ACCOUNT_NOT_EXIST || state == Conference::AAA_BALANCE_NOT_ENOUGH) ? LogDetail
                                                                                                   : LogError;
    zlog::Member.callback(level, "inviteStateChanged(type:%d, id:%d, state:%d(%s))", static_cast<int>(type),
                          member.contact.id, state, inviteStateName(state));
    emit s_inviteStateChanged(type, member);
}

void ConferenceCallbackI::conferenceBegan(const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "conferenceBegan.");
    emit s_conferenceBegan();
}

void ConferenceCallbackI::conferenceEnded(const Conference::Contact& by, const std::string& reason,
                                          const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "conferenceStoped.(contactID:%d, name:%s, reason:%s)", by.id,
                          by.name.c_str(), reason.c_str());
    emit s_conferenceStoped(by.id, QString::fromUtf8(by.name.c_str()), reason);
}

void ConferenceCallbackI::memberCount(Ice::Int count, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "memberCount:%d.", count);
}

void ConferenceCallbackI::confirmAutoEnd(Ice::Int countDownSeconds, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "confirmAutoEnd: countDownSeconds:%d.", countDownSeconds);
    emit s_confirmAutoEnd(countDownSeconds);
}

void ConferenceCallbackI::autoEndCancelled(const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "autoEndCancelled!");
    emit s_autoEndCancelled();
}

void ConferenceCallbackI::roomKnocked(const Conference::Contact& knocker, const std::string& reason,
                                      const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "roomKnocked!(reason:%s, contactID:%d, name:%s, phone:%s)",
                          reason.c_str(), knocker.id, knocker.name.c_str(), knocker.phone.c_str());
    emit s_roomKnocked(knocker, reason);
}

void ConferenceCallbackI::agendaUpdated(const std::string& agenda, const Ice::Current&)
{
    const QString text = QString::fromUtf8(agenda.c_str(), static_cast<int>(agenda.size()));
    zlog::Member.callback(LogDetail, "agendaUpdated! (size:%d)", static_cast<int>(text.size()));
    emit s_agendaUpdated(text);
}

void ConferenceCallbackI::notifyApplyDemo(Ice::Short termID, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "notifyApplyDemo! (termID:%d)", termID);
    emit s_applyDemo(termID);
}

void ConferenceCallbackI::notifyApplyRejected(Ice::Short operatorID, Ice::Short termID, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "notifyApplyRejected! (opeID:%d, termID:%d)", operatorID, termID);
    emit s_applyPresenterRejected(operatorID, termID);
}

void ConferenceCallbackI::serverNotify(Ice::Int id, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "serverNotify! (id:%d)", id);
    emit s_serverNotify(static_cast<int>(id));
}

void ConferenceCallbackI::serverNotifyMsg(const std::string& msg, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "serverNotify! (Msg:%s)", msg.c_str());
    emit s_serverNotify(QString::fromUtf8(msg.c_str(), static_cast<int>(msg.size())));
}

void ConferenceCallbackI::updateAppStatus(const Ice::ShortSeq& active, const Ice::ShortSeq& inactive,
                                          const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "updateAppStatus!");
    emit s_updateAppStatus(active, inactive);
}

void ConferenceCallbackI::notifyAssistantChanged(Ice::Short operatorId, Ice::Short termID, bool isAssistant,
                                                 const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "notifyAssistantChanged(oprId:%d, termid:%d, isAssistant:%d)",
                          operatorId, termID, isAssistant ? 1 : 0);
    emit s_assistantChanged(operatorId, termID, isAssistant);
}

void ConferenceCallbackI::subjectUpdated(const std::string&, const Ice::Current&) {}

void ConferenceCallbackI::notifyNetDetectResults(Ice::Short termID, Ice::Int level, bool wifi,
                                                 const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "notifyNetDetectResults! id:%d, nlevel:%d", termID, level);
    emit s_netDetectResultsSync(termID, level, wifi);
}

void ConferenceCallbackI::notifyReportStatus_async(
    const Conference::AMD_ConferenceCallback_notifyReportStatusPtr& cb, Ice::Short operatorId,
    Ice::Int lastTime, const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "notifyReportStatus! oprId:%d, lastTime:%d", operatorId, lastTime);
    emit s_notifyReportStatus(cb, operatorId, lastTime);
}

void ConferenceCallbackI::exeCmd_async(const Conference::AMD_ConferenceCallback_exeCmdPtr& cb,
                                       const std::string& cmd, const Ice::Current&)
{
    emit s_exeCmd(cb, cmd);
}
