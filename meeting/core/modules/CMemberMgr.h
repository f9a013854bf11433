// The member module's interface (module 1 "MEMBER"): who is in the meeting with roles,
// rights, audio and video states, the member requests and the outcomes of those
// requests and of the server's call-backs as signals. GUI thread only: lookups answer
// at once, requests return at once and report later through the signals below.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/Conference.h>

#include <QHash>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <map>
#include <string>
#include <vector>

// One participant as the member table keeps it. Owned by the table: valid until the
// member leaves or the table is rebuilt at the next login.
struct MemberInfo {
    // Value-initialised: a record copied before every field was set copies no
    // indeterminate flag or enumeration.
    Conference::Member member{};
    bool visible = false;
    bool wifi = false;
    int netLevel = 10;
    // The lower-cased nickname as UTF-8 bytes; the member list sorts by it.
    QByteArray sortKey;
};

// Terminal id to record; receivers neither own nor free the records.
using MembersMap = QHash<short, MemberInfo*>;
// Local right numbers 0 to 13 of the own participant.
using RIGHTS_SET = QSet<int>;

// Local right numbers that features check.
enum MemberRight : int {
    RIGHT_PHONE_VOICE = 1,
    RIGHT_RECORD = 2,
    RIGHT_NEW_BOARD = 6,
    RIGHT_SAVE_BOARD = 7,
    RIGHT_UPLOAD_FILE = 8,
    RIGHT_PUBLIC_CHAT = 12,
    RIGHT_PRIVATE_CHAT = 13,
};

// Role words of one actor value (0, 1, 2, 4, 8; empty for any other) and of a set of
// actor bits joined with separator.
QString getActorName(char actor);
QString getActorNames(uint actor, const QString& separator);

class CMemberMgr : public CModelBase {
    Q_OBJECT
  public:
    virtual short getMyTermID() = 0;
    virtual unsigned char getMyActor() = 0;
    virtual bool isNormalActor() = 0;
    virtual bool isHost() = 0;
    virtual bool isPresenter() = 0;
    virtual bool isAssistant() = 0;
    virtual const Conference::Contact& getMyContact() = 0;
    virtual void getMyDetailSync() = 0;
    virtual int getOption() = 0;
    virtual QString getMeetingProperty(const std::string& key) = 0;
    virtual const Conference::StringStringMap& getMeetingProperties() = 0;
    virtual QString getMeetInfoText() = 0;
    virtual void setDemoActorSync(short termID) = 0;
    virtual void setHostActorSync(short termID, const std::string& password) = 0;
    virtual void setAssistantActor(short termID, bool assistant) = 0;
    virtual void getMyRightList(std::vector<Ice::Byte>& out) = 0;
    virtual void setMemberRightsSync(const std::vector<Conference::ChangedRights>& changes) = 0;
    virtual bool hasRight(int right) = 0;
    virtual bool hasRightEx(int right) = 0;
    virtual bool isRightChanged(const RIGHTS_SET& oldRights, int right) = 0;
    virtual MembersMap getMembers(bool visibleOnly) = 0;
    virtual MembersMap getMembersByTermType(char termType, bool visibleOnly) = 0;
    virtual short findTermIDByActor(char bits) = 0;
    virtual char getActorOfTerm(short termID) = 0;
    virtual MemberInfo* findMemberByContactId(const Conference::ContactIdType& id) = 0;
    virtual MemberInfo* findMemberByPhone(const QString& text) = 0;
    // Null for 0 (silently) and for an absent id (with a warning).
    virtual MemberInfo* getMemberInfo(short termID) = 0;
    virtual std::string getMemberProperty(short termID, const std::string& key, bool* found) = 0;
    virtual QString getNickname(short termID) = 0;
    virtual QString getNicknameWithHistory(short termID) = 0;
    virtual void getMemberNetState(short termID, int& level, bool& wifi) = 0;
    virtual bool memberExists(short termID) = 0;
    virtual void setNickname(short termID, const std::string& nickname) = 0;
    virtual void setPhoneNumberOfTerm(short termID, const QString& number) = 0;
    virtual QString getPhoneNumberOfTerm(short termID) = 0;
    virtual void setOptionSync(int option) = 0;
    virtual bool updateMember(short termID, const Conference::Member& m) = 0;
    virtual void kickout(short termID) = 0;
    virtual void lockRoom(bool lock) = 0;
    virtual bool isRoomLocked() = 0;
    virtual void getPSTNNumber() = 0;
    virtual void setPSTNNumber(const std::string& number, bool flag) = 0;
    virtual MemberInfo* setBindID(short termID, short bindID) = 0;
    virtual void generatePIN() = 0;
    virtual void cancelPIN() = 0;
    virtual void setVideoStatus(short operID, short termID, Conference::VSTATUS status) = 0;
    virtual Conference::VSTATUS getVideoStatus(short termID) = 0;
    virtual void getMembersByVideoStatus(std::vector<short>& out, Conference::VSTATUS status,
                                         bool visibleOnly) = 0;
    virtual void setEnableVideo(short termID, bool enabled) = 0;
    virtual bool getEnableVideo(short termID) = 0;
    virtual void setCameraCount(short count, short termID) = 0;
    virtual void setMultiCamera(bool multi, short termID) = 0;
    virtual short getCameraCount(short termID) = 0;
    virtual bool getMultiCamera(short termID) = 0;
    virtual short usableCameraCount(short termID) = 0;
    virtual void setAudioStatus(short operID, short termID, Conference::ASTATUS status) = 0;
    virtual Conference::ASTATUS getAudioStatus(short termID) = 0;
    virtual void closeAllMemberAudio(short operID) = 0;
    virtual void bindMembers(short termID1, short termID2) = 0;
    virtual void unbindMember(short termID) = 0;
    // The member that carries the terminal's voice: its bound partner for a bound
    // computer client, the member itself otherwise; null for 0 or absent.
    virtual MemberInfo* getVoiceMember(short termID) = 0;
    virtual MemberInfo* getPhoneMember(MemberInfo* m) = 0;
    virtual MemberInfo* getPCMember(MemberInfo* m) = 0;
    virtual void setMeetAgend(const QString& agenda) = 0;
    virtual void applyBecomDemo() = 0;
    virtual void allowDemoActor(short termID, bool allow) = 0;
    virtual void sendFeedback(const std::string& description, const std::string& contact) = 0;
    virtual void setAppStatus(bool active) = 0;
    virtual void getUserStatus(short termID, int valueTime) = 0;
    virtual bool isNotSeeEachOther() = 0;
    virtual bool isMemberVisible(short termID, bool followBinding) = 0;
    virtual bool hasContactType7() = 0;
    virtual void setSeeAllFlag(bool seeAll) = 0;
    virtual bool getSeeAllFlag() = 0;
    virtual void sortMembers(std::vector<short>& termIDs) = 0;

  signals:
    void s_rightChanged(RIGHTS_SET oldRights);
    void s_rightChanged();
    void s_actorTypeChanged(short terminalId, char oldActor, char newActor);
    void s_memberActorChanged(short operID, short srcTermID, short dstTermID, char actorValue);
    void s_nicknameChanged(short operID, short terminalId, std::string oldName);
    void s_entered(short termID, bool reEnter);
    // Emitted before the record is removed or overwritten.
    void s_left(short operaterId, Conference::Member member, std::string reason);
    void s_memberBinded(short termID1, short termID2);
    void s_optionChanged(int oldOption);
    void s_roomStateChanged(bool lock);
    void s_getPSTNNumber(std::string num);
    void s_setPSTNNumber(bool bSuccess, std::string num);
    void s_getPIN(std::string strPIN);
    void s_getMyDetail(Conference::Contact info);
    void s_getInfo();
    void s_videoStatus(short operId, short termId, Conference::VSTATUS oldVs, Conference::VSTATUS newVs);
    void s_audioStatus(short operId, short termId, Conference::ASTATUS oldAs, Conference::ASTATUS newAs,
                       bool bMute);
    void s_allAudioClose(short operId);
    void s_roomKnocked(Conference::Contact knocker, std::string reason);
    void s_setDemoFail();
    void s_setHostFail(short termID, bool bPassword);
    void s_setAssistantFail(short termID, bool bAssistant);
    void s_setOptionFail();
    void s_setRightsFail();
    void s_kickoutFail(short termId);
    void s_lockRoomFail(bool lock);
    void s_setNicknameFail(short termID);
    void s_setAgendRsp(bool bSuccess);
    void s_agendaUpdate(QString agenda);
    void s_applyDemo(short termId);
    void s_applyPresenterReject(short opeID, short termID);
    void s_applyDemoFailed();
    void s_allowDemoEx(bool allow);
    void s_serverNotifyUpdate(int id);
    void s_serverNotifyUpdate(QString notifyMsg);
    void s_updateAppStatus(Ice::ShortSeq activeTermIds, Ice::ShortSeq deactiveTermIds);
    void s_memberVisibleChanged(MembersMap mv);
    // valueTime is the caller's value, so that concurrent queries can be told apart;
    // termID is the member the query was about.
    void s_getUserStatusRsp(Conference::StringStringMap status, int valueTime, short termID);
    void s_getUserStatusFailed(short termID, int valueTime);
    void s_notifyReportStatus(Conference::AMD_ConferenceCallback_notifyReportStatusPtr reportStatusCB,
                              short operatorId, int valueTime);
    void s_exeCmd(Conference::AMD_ConferenceCallback_exeCmdPtr cmdCB, std::string cmd);
    void s_notifyNetDetectResults(short termId, int nLevel, bool bWifi);
    void s_needRelogin_ForLogin();
    void s_conferenceStoped_ForLogin(int oper_contactID, QString name, std::string reason);
    void s_beenKickout_ForLogin(short operID, std::string reason);
    void s_confirmAutoEnd_ForLogin(int countDownSeconds);
    void s_autoEndCancelled_ForLogin();
    void s_inviteStateChanged_ForInvite(Conference::INVITE_TYPE type, Conference::InvitedMember member);
    void s_conferenceBegan_ForPSTN();
    void s_bindSuccess();
    void s_unbindSuccess();
    // Every member record is about to be deleted (a new login's table replaces them):
    // whoever keeps pointers to records lets go of them now.
    void s_membersCleared();
};

Q_DECLARE_METATYPE(Conference::Member)
Q_DECLARE_METATYPE(Conference::Contact)
Q_DECLARE_METATYPE(Conference::ContactIdType)
Q_DECLARE_METATYPE(Conference::ChangedRights)
Q_DECLARE_METATYPE(Conference::InvitedMember)
Q_DECLARE_METATYPE(Conference::INVITE_TYPE)
Q_DECLARE_METATYPE(Conference::ASTATUS)
Q_DECLARE_METATYPE(Conference::VSTATUS)
Q_DECLARE_METATYPE(Conference::AMD_ConferenceCallback_notifyReportStatusPtr)
Q_DECLARE_METATYPE(Conference::AMD_ConferenceCallback_exeCmdPtr)
Q_DECLARE_METATYPE(MemberInfo*)
