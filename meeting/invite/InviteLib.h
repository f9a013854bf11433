// The invitation module (module 3): has the control server call numbers, send SMS
// invitations, rename, remove and hang up invitees; keeps the telephone and SMS
// invitee tables; passes the invitees' call states on while logged in. It reaches the
// login and the members only through modules 0 and 1, so every deliverable that
// carries those two can register it.
#pragma once

#include "meeting/core/modules/CInvite.h"
#include "meeting/invite/InviteRsp.h"
#include "meeting/invite/contactMgr.h"

#include <functional>

class CMemberMgr;

// What the module takes from the login and member modules; the registry's modules 0
// and 1 unless a test hands its own.
struct InvitePeers {
    std::function<Ice::ObjectPrx()> sessionProxy;
    std::function<int()> loginState;
    std::function<short()> myTermID;
    std::function<int()> option;
    // Whose s_inviteStateChanged_ForInvite brings the call states; may be null.
    CMemberMgr* members = nullptr;
};

class InviteLib : public CInvite {
    Q_OBJECT
  public:
    explicit InviteLib(const InvitePeers& peers);
    ~InviteLib() override;

    // The one module object, built on the first call (the registry's factory for id 3).
    static CModelBase* instance();
    static InviteLib* lib();
    // What the address book asks its server with: the phone-book server, the meeting and
    // the login of the run's facts as they stand.
    contactMgr::Query addressBookQuery() const;

    int getModuleId() override { return 3; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override;

    void getInviteMembers() override;
    void getSelfInviteInfo() override;
    void addPSTNInvite(const Conference::ContactSeq& contacts, bool failedSendSms) override;
    void callInvite(const Conference::ContactSeq& contacts, bool failedSendSms) override;
    void smsInvite(const Conference::ContactSeq& contacts) override;
    void removeInvitee(Conference::INVITE_TYPE type, const Conference::Contact& contact) override;
    void cancelCall(const Conference::ContactIdType& id) override;
    void callCustomerService() override;
    void modifyPSTNInviteeSync(Conference::INVITE_TYPE type, const Conference::Contact& contact) override;
    bool isPstnCallOption() override;
    QString getInviteeStateText(const QString& name, int state) override;
    QString getCallStateText(int state) override;
    const InviteeMap& getInvitees() override { return m_callInvitees; }
    Conference::InvitedMember* findInvitee(const QString& phone) override;
    bool isInvitee(const QString& phone) override { return findInvitee(phone) != nullptr; }
    const InviteeMap& getSmsInvitees() override { return m_smsInvitees; }
    bool hasCallInvitee(const QString& phone) override { return m_callInvitees.contains(phone); }
    void updateInvitee(Conference::INVITE_TYPE type, Conference::InvitedMember member) override;

    // The response object; tests hand it answers directly.
    InviteRsp& responses() { return m_rsp; }

  protected slots:
    void slot_inviteStateChanged(Conference::INVITE_TYPE type, Conference::InvitedMember member);
    void slot_getInviteMembers(Conference::InvitedMembersDict members);
    void slot_getInviteMembersEx();
    void slot_getSelfInviteInfo(int state);
    void slot_getSelfInviteInfoEx();
    void slot_rspInviteID(Conference::INVITE_TYPE type, Conference::ContactSeq contacts);
    void slot_removeInvitee(Conference::INVITE_TYPE type, Conference::Contact contact);
    void slot_invitedFail(Conference::INVITE_TYPE type, Conference::ContactSeq contacts, QString errStr);
    void slot_removeInviteeFail(Conference::INVITE_TYPE type, Conference::Contact contact);
    void slot_modifyPSTNInvitee(bool success, Conference::INVITE_TYPE type, Conference::Contact contact);

  private:
    // The table of an invite type; null for any type but telephone and SMS.
    InviteeMap* table(int type);
    void rememberInvitees(int type, const Conference::ContactSeq& contacts);
    void applyContactIds(int type, const Conference::ContactSeq& contacts);
    void dropInvitees(int type, const Conference::ContactSeq& contacts);
    // The session proxy, or null after the operation's "no proxy" line.
    Conference::ConferenceSessionPrx session(const char* operation) const;
    short myTermID() const;

    InvitePeers m_peers;
    // Declared before the tables so that it goes last: the tables release before it.
    InviteRsp m_rsp;
    InviteeMap m_callInvitees;
    InviteeMap m_smsInvitees;
};
