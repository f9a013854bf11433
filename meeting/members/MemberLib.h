// The member module (module 1 "MEMBER"): the member table, the own record, roles and
// rights, the meeting's options, properties and room lock, the member requests and the
// call-backs that keep the table current. GUI thread only; filled by reInit after each
// control-server login, then changed by call-backs and by the setters other modules call.
#pragma once

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ChangesSinceAsked.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/members/ConferenceCallbackI.h"
#include "meeting/members/MemberRsp.h"
#include "meeting/members/RoleRights.h"

#include <QHash>
#include <QSet>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// What the member module needs of the modules around it; the defaults read the
// module registry (login module 0, media transport 4).
struct MemberPeers {
    std::function<int()> loginState;
    // The session proxy of type 1; null before the login and after the session ended.
    std::function<Ice::ObjectPrx()> sessionProxy;
    // The call-back category of the current session.
    std::function<std::string()> callbackCategory;
    std::function<bool()> isWifi;
    std::function<int()> netState;
    std::function<void(int)> updateTermNum;
    static MemberPeers fromRegistry();
};

class MemberLib : public CMemberMgr, public LoginMemberView {
    Q_OBJECT
  public:
    // The factory of module id 1: the process-wide member module.
    static CModelBase* instance();
    explicit MemberLib(MemberPeers peers = MemberPeers::fromRegistry());
    ~MemberLib() override;

    // The login module whose s_afterLoginSuccess finishes a login here.
    void connectLogin(CLoginMgr* login);

    // CModelBase
    int getModuleId() override { return MODULE_MEMBER; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int) override {}
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return m_callback; }

    // CMemberMgr
    short getMyTermID() override;
    unsigned char getMyActor() override;
    bool isNormalActor() override { return getMyActor() == 0; }
    bool isHost() override { return getMyActor() & Conference::HOST_AT; }
    bool isPresenter() override { return getMyActor() & Conference::DEMO_AT; }
    bool isAssistant() override { return getMyActor() & Conference::ASSISTANT_AT; }
    const Conference::Contact& getMyContact() override { return m_myContact; }
    void getMyDetailSync() override;
    int getOption() override { return m_rights.option(); }
    QString getMeetingProperty(const std::string& key) override;
    const Conference::StringStringMap& getMeetingProperties() override { return m_meetingProperties; }
    QString getMeetInfoText() override;
    void setDemoActorSync(short termID) override;
    void setHostActorSync(short termID, const std::string& password) override;
    void setAssistantActor(short termID, bool assistant) override;
    void getMyRightList(std::vector<Ice::Byte>& out) override;
    void setMemberRightsSync(const std::vector<Conference::ChangedRights>& changes) override;
    bool hasRight(int right) override { return m_rights.has(right); }
    bool hasRightEx(int right) override { return m_rights.hasEx(right); }
    bool isRightChanged(const RIGHTS_SET& oldRights, int right) override;
    MembersMap getMembers(bool visibleOnly) override;
    MembersMap getMembersByTermType(char termType, bool visibleOnly) override;
    short findTermIDByActor(char bits) override;
    char getActorOfTerm(short termID) override;
    MemberInfo* findMemberByContactId(const Conference::ContactIdType& id) override;
    MemberInfo* findMemberByPhone(const QString& text) override;
    MemberInfo* getMemberInfo(short termID) override;
    std::string getMemberProperty(short termID, const std::string& key, bool* found) override;
    QString getNickname(short termID) override;
    QString getNicknameWithHistory(short termID) override;
    void getMemberNetState(short termID, int& level, bool& wifi) override;
    bool memberExists(short termID) override { return m_members.contains(termID); }
    void setNickname(short termID, const std::string& nickname) override;
    void setPhoneNumberOfTerm(short termID, const QString& number) override;
    QString getPhoneNumberOfTerm(short termID) override;
    void setOptionSync(int option) override;
    bool updateMember(short termID, const Conference::Member& m) override;
    void kickout(short termID) override;
    void lockRoom(bool lock) override;
    bool isRoomLocked() override { return m_roomLocked; }
    void getPSTNNumber() override;
    void setPSTNNumber(const std::string& number, bool flag) override;
    MemberInfo* setBindID(short termID, short bindID) override;
    void generatePIN() override;
    void cancelPIN() override;
    void setVideoStatus(short operID, short termID, Conference::VSTATUS status) override;
    Conference::VSTATUS getVideoStatus(short termID) override;
    void getMembersByVideoStatus(std::vector<short>& out, Conference::VSTATUS status,
                                 bool visibleOnly) override;
    void setEnableVideo(short termID, bool enabled) override;
    bool getEnableVideo(short termID) override;
    void setCameraCount(short count, short termID) override;
    void setMultiCamera(bool multi, short termID) override;
    short getCameraCount(short termID) override;
    bool getMultiCamera(short termID) override;
    short usableCameraCount(short termID) override;
    void setAudioStatus(short operID, short termID, Conference::ASTATUS status) override;
    Conference::ASTATUS getAudioStatus(short termID) override;
    void closeAllMemberAudio(short operID) override;
    void bindMembers(short termID1, short termID2) override;
    void unbindMember(short termID) override;
    MemberInfo* getVoiceMember(short termID) override;
    MemberInfo* getPhoneMember(MemberInfo* m) override;
    MemberInfo* getPCMember(MemberInfo* m) override;
    void setMeetAgend(const QString& agenda) override;
    void applyBecomDemo() override;
    void allowDemoActor(short termID, bool allow) override;
    void sendFeedback(const std::string& description, const std::string& contact) override;
    void setAppStatus(bool active) override;
    void getUserStatus(short termID, int valueTime) override;
    bool isNotSeeEachOther() override { return getOption() & Conference::OPT_NOT_SEE_EACH_OTHER; }
    bool isMemberVisible(short termID, bool followBinding) override;
    bool hasContactType7() override;
    void setSeeAllFlag(bool seeAll) override;
    bool getSeeAllFlag() override { return m_seeAllFlag; }
    void sortMembers(std::vector<short>& termIDs) override;

    void membersToTermIDs(const std::vector<MemberInfo*>& in, std::vector<short>& out);
    void termIDsToMembers(const std::vector<short>& in, std::vector<MemberInfo*>& out);

    // The contact type of a virtual member, shown only while seeAllFlag is set.
    static constexpr int kVirtualContactType = 7;

  protected slots:
    void slot_afterLoginSuccess();
    void slot_getHistoryMemberNames(Conference::HistoryMemberNames hisnames);
    void enteredSyncSlot(Conference::Member member);
    void leftSyncSlot(short operatorID, short id, std::string callbackCategory, std::string reason);
    void actorChangedSyncSlot(short operId, short id, char actorType);
    void nicknameChangedSyncSlot(short operId, short id, std::string nickname);
    void optionChangedSyncSlot(int option);
    void rightChangedSyncSlot(Conference::ChangedRights changeRights);
    void roomStateChangedSlot(bool bLocked);
    void slot_roomKnocked(Conference::Contact knocker, std::string reason);
    void slot_agendaUpdate(QString agenda);
    void slot_applyPresenterReject(short opeId, short termId);
    void slot_serverNotify(int id);
    void slot_serverNotify(QString notifyMsg);
    void slot_assistantChanged(short operatorId, short termID, bool isAssistant);
    void slot_reportNetStateTimeout();
    void slot_netStateNotify(short termID, int nLevel, bool bWifi);

  private:
    // The own terminal reports its network state this often while its microphone is open.
    static constexpr int kNetReportIntervalMs = 1000;

    bool loggedIn() const;
    bool loggingIn() const;
    std::string sessionCategory() const;
    void setCameraProperty(short termID, const std::string& key, const std::string& text, const char* setter);
    // A call-back that arrives while a login is under way is kept, with the call-back
    // category of the session it came on, and replayed once the login's answer has filled
    // the table: a member who enters while this client logs in is missing from the answer
    // and is told only by its call-back. False (the call-back is dropped) when no login is
    // under way.
    bool keepEarly(std::function<void()> replay);
    void replayEarly();
    Conference::ConferenceSessionPrx sessionProxy() const;
    // The session, or null after the no-proxy line of the request `name`.
    Conference::ConferenceSessionPrx requestSession(const char* name) const;
    void clearTable();
    bool computeVisible(const MemberInfo* m) const;
    void refreshVisibility(MemberInfo* m);
    void refreshAllVisibility();
    // Clears the record's visibility before it goes and reports it when it was shown.
    void hideLeaving(MemberInfo* m);
    void fixMemberName(MemberInfo* m);
    void updateMyRights(uint8_t actor, const std::vector<Ice::Byte>& codes);
    void emitRightChanged(const RIGHTS_SET& before, const RIGHTS_SET& after);
    void applyEditionProperties();
    void connectServant();
    void connectResponses();

    MemberPeers m_peers;
    RoleRights m_rights;
    MemberInfo* m_self = nullptr;
    Conference::Contact m_myContact;
    MembersMap m_members;
    // Members asked for while absent, each logged once until the table is filled anew.
    QSet<short> m_missingLogged;
    // Camera changes told during a login: the server may tell them before the login's
    // answer, whose member list can be older, and the table then held is the session
    // before's or none; the table the answer builds takes them over.
    QHash<short, std::map<std::string, std::string>> m_earlyProperties;
    std::string m_earlyPropertiesCategory; // the login they were told in
    // Camera changes, video and microphone states told of a member the table does not hold
    // yet: its entry and the change come on different call-backs, and the change may come
    // first. The member's record takes them over when it enters; one that leaves first
    // takes them with it, and a new login's table starts without them.
    struct ToldBeforeEntry {
        std::map<std::string, std::string> properties;
        std::optional<Conference::VSTATUS> videoStatus;
        std::optional<Conference::ASTATUS> audioStatus;
    };
    QHash<short, ToldBeforeEntry> m_toldBeforeEntry;
    bool m_roomLocked = false;
    bool m_seeAllFlag = true;
    MemberRspPtr m_rsp;
    ConferenceCallbackIPtr m_callback;
    Conference::StringStringMap m_meetingProperties;
    std::map<short, QString> m_termPhoneNumbers;
    Conference::HistoryMemberNames m_historyNames;
    // The departures told while the login's request for those names is on its way, made
    // again on that older answer.
    ChangesSinceAsked<Conference::HistoryMemberNames> m_historySinceAsked;
    QTimer m_netReportTimer;
    int m_lastNetLevel = 10;
    struct EarlyCallback {
        std::string category;
        std::function<void()> replay;
    };
    std::vector<EarlyCallback> m_early;
    bool m_replaying = false;
};
