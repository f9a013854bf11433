// The member module as a whole: its peers, its connections to the login, the response
// object and the servant, the member table the login's answer fills, who is shown, the
// own rights and the meeting's properties. Requests, call-backs, look-ups and the camera
// and sound states have files of their own.
#include "meeting/members/MemberLib.h"

#include "meeting/core/modules/ModuleAccess.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <QCoreApplication>

namespace {

// The edition whose meetings never offer media play, questions and the information page.
constexpr int kEditionWithoutExtras = 6;

} // namespace

// The calls that need a module look it up afresh each time instead of keeping its pointer, so a
// module that is absent now and registered later is found on the next call. While it is absent
// they answer with an empty category, not on wifi, or net state -1, and the terminal count is
// dropped.
MemberPeers MemberPeers::fromRegistry()
{
    MemberPeers peers;
    peers.loginState = &currentLoginState;
    peers.sessionProxy = sessionProxyLookup(1);
    peers.callbackCategory = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getAccessInfo() : std::string();
    };
    peers.isWifi = [] {
        CLoginMgr* login = loginModule();
        return login && login->isWifi();
    };
    peers.netState = [] {
        auto* transport = moduleAs<FlkInc>(MODULE_FERRYLINK);
        return transport ? transport->getNetState() : -1;
    };
    peers.updateTermNum = [](int count) {
        if (auto* transport = moduleAs<FlkInc>(MODULE_FERRYLINK))
            transport->updateTermNum(count);
    };
    return peers;
}

CModelBase* MemberLib::instance()
{
    // Built on the first call, with the peers from the registry, and kept until the process exits.
    // Callers must not delete the returned pointer.
    static MemberLib module;
    return &module;
}

MemberLib::MemberLib(MemberPeers peers) : m_peers(std::move(peers))
{
    // Arguments of a queued signal are copied through Qt's meta-type system, so these types must
    // be registered before the first call-back or answer is delivered. A type Qt does not know
    // there makes it drop the delivery with a warning.
    qRegisterMetaType<Conference::INVITE_TYPE>("Conference::INVITE_TYPE");
    qRegisterMetaType<Conference::Member>("Conference::Member");
    qRegisterMetaType<Ice::ByteSeq>("Ice::ByteSeq");
    qRegisterMetaType<Conference::StringStringMap>("Conference::StringStringMap");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<Conference::ContactTree>("Conference::ContactTree");
    qRegisterMetaType<Conference::Contact>("Conference::Contact");
    qRegisterMetaType<Conference::ContactSeq>("Conference::ContactSeq");
    qRegisterMetaType<Conference::MemberRights>("Conference::MemberRights");
    qRegisterMetaType<Conference::InvitedMembersDict>("Conference::InvitedMembersDict");
    qRegisterMetaType<Conference::ChangedRights>("Conference::ChangedRights");
    qRegisterMetaType<Conference::ContactIdSeq>("Conference::ContactIdSeq");
    qRegisterMetaType<Conference::ContactIdType>("Conference::ContactIdType");
    qRegisterMetaType<Conference::HistoryMemberNames>("Conference::HistoryMemberNames");
    qRegisterMetaType<MembersMap>("MembersMap");

    m_rsp = new MemberRsp();
    m_callback = new ConferenceCallbackI();
    // A child, so that the state of the report can be looked at from outside.
    m_netReportTimer.setParent(this);
    // The timer is a member as well as a child. It is destroyed before the QObject base deletes
    // its children and takes itself off the child list, so it is not deleted twice. Only its name
    // and interval are set here; it is not started.
    m_netReportTimer.setObjectName("netReportTimer");
    m_netReportTimer.setInterval(kNetReportIntervalMs);
    connectResponses();
    connect(&m_netReportTimer, &QTimer::timeout, this, &MemberLib::slot_reportNetStateTimeout);
    connectServant();
    // The login module may not be registered yet. Nothing is connected then, and connectLogin has
    // to be called again once it exists, or early call-backs are not replayed after a login.
    connectLogin(loginModule());
    m_lastNetLevel = 10;
}

MemberLib::~MemberLib()
{
    // The servant and the response object may outlive the module in Ice's hands.
    m_callback->disconnect(this);
    m_rsp->disconnect(this);
    // With members still in the table this emits s_membersCleared from within the destructor, so
    // receivers must not call back into overrides of a derived class.
    clearTable();
}

void MemberLib::connectLogin(CLoginMgr* login)
{
    if (!login)
        return;
    // UniqueConnection keeps a repeated call with the same login module from running the end of a
    // login twice.
    connect(login, &CLoginMgr::s_afterLoginSuccess, this, &MemberLib::slot_afterLoginSuccess,
            Qt::UniqueConnection);
    // What arrived during a login that failed belongs to no session of this client.
    connect(login, &CLoginMgr::s_loginFailed, this, [this] {
        m_early.clear();
        m_earlyProperties.clear();
    });
}

// Hands the answers to the member requests on as the module's own signals. Queued is stated
// explicitly, so even an answer emitted on the GUI thread is delivered later from the event loop,
// after the code that caused it has returned. The history names are the exception: they go to a
// slot here, because they must be corrected before they are stored.
void MemberLib::connectResponses()
{
    MemberRsp* rsp = m_rsp.get();
    const auto queued = Qt::QueuedConnection;
    connect(rsp, &MemberRsp::s_getPSTNNumber, this, &CMemberMgr::s_getPSTNNumber, queued);
    connect(rsp, &MemberRsp::s_setPSTNNumber, this, &CMemberMgr::s_setPSTNNumber, queued);
    connect(rsp, &MemberRsp::s_getPIN, this, &CMemberMgr::s_getPIN, queued);
    connect(rsp, &MemberRsp::s_getMyDetail, this, &CMemberMgr::s_getMyDetail, queued);
    connect(rsp, &MemberRsp::s_getHistoryMemberNames, this, &MemberLib::slot_getHistoryMemberNames, queued);
    connect(rsp, &MemberRsp::s_getUserStatus, this, &CMemberMgr::s_getUserStatusRsp, queued);
    connect(rsp, &MemberRsp::s_setDemoFail, this, &CMemberMgr::s_setDemoFail, queued);
    connect(rsp, &MemberRsp::s_setHostFail, this, &CMemberMgr::s_setHostFail, queued);
    connect(rsp, &MemberRsp::s_setAssistantFail, this, &CMemberMgr::s_setAssistantFail, queued);
    connect(rsp, &MemberRsp::s_setOptionFail, this, &CMemberMgr::s_setOptionFail, queued);
    connect(rsp, &MemberRsp::s_setRightsFail, this, &CMemberMgr::s_setRightsFail, queued);
    connect(rsp, &MemberRsp::s_kickoutFail, this, &CMemberMgr::s_kickoutFail, queued);
    connect(rsp, &MemberRsp::s_lockRoomFail, this, &CMemberMgr::s_lockRoomFail, queued);
    connect(rsp, &MemberRsp::s_setNicknameFail, this, &CMemberMgr::s_setNicknameFail, queued);
    connect(rsp, &MemberRsp::s_setAgendRsp, this, &CMemberMgr::s_setAgendRsp, queued);
    connect(rsp, &MemberRsp::s_applyDemoFailed, this, &CMemberMgr::s_applyDemoFailed, queued);
    connect(rsp, &MemberRsp::s_allowDemoApplyEx, this, &CMemberMgr::s_allowDemoEx, queued);
    connect(rsp, &MemberRsp::s_getUserStatusFailed, this, &CMemberMgr::s_getUserStatusFailed, queued);
}

void MemberLib::connectServant()
{
    // The connections use Qt's automatic type, which is decided at each emission: queued from an
    // Ice thread, but a direct call if the servant ever emits on this object's own thread. The
    // call-backs that change the table or the own rights go to slots, and the others are passed
    // straight on as signals.
    ConferenceCallbackI* cb = m_callback.get();
    // The servant emits on Ice threads: every delivery below is queued.
    connect(cb, &ConferenceCallbackI::s_enteredSync, this, &MemberLib::enteredSyncSlot);
    connect(cb, &ConferenceCallbackI::s_leftSync, this, &MemberLib::leftSyncSlot);
    connect(cb, &ConferenceCallbackI::s_actorChangedSync, this, &MemberLib::actorChangedSyncSlot);
    connect(cb, &ConferenceCallbackI::s_nicknameChangedSync, this, &MemberLib::nicknameChangedSyncSlot);
    connect(cb, &ConferenceCallbackI::s_optionChangedSync, this, &MemberLib::optionChangedSyncSlot);
    connect(cb, &ConferenceCallbackI::s_rightChangedSync, this, &MemberLib::rightChangedSyncSlot);
    connect(cb, &ConferenceCallbackI::s_roomStateChanged, this, &MemberLib::roomStateChangedSlot);
    connect(cb, &ConferenceCallbackI::s_roomKnocked, this, &MemberLib::slot_roomKnocked);
    connect(cb, &ConferenceCallbackI::s_agendaUpdated, this, &MemberLib::slot_agendaUpdate);
    connect(cb, &ConferenceCallbackI::s_applyPresenterRejected, this, &MemberLib::slot_applyPresenterReject);
    // s_serverNotify and the slot both exist for int and for QString, so the overload has to be
    // named for the compiler to pick a pair.
    connect(cb, qOverload<int>(&ConferenceCallbackI::s_serverNotify), this,
            qOverload<int>(&MemberLib::slot_serverNotify));
    connect(cb, qOverload<QString>(&ConferenceCallbackI::s_serverNotify), this,
            qOverload<QString>(&MemberLib::slot_serverNotify));
    connect(cb, &ConferenceCallbackI::s_assistantChanged, this, &MemberLib::slot_assistantChanged);
    connect(cb, &ConferenceCallbackI::s_netDetectResultsSync, this, &MemberLib::slot_netStateNotify);
    connect(cb, &ConferenceCallbackI::s_updateAppStatus, this, &CMemberMgr::s_updateAppStatus);
    connect(cb, &ConferenceCallbackI::s_exeCmd, this, &CMemberMgr::s_exeCmd);
    connect(cb, &ConferenceCallbackI::s_notifyReportStatus, this, &CMemberMgr::s_notifyReportStatus);
    connect(cb, &ConferenceCallbackI::s_inviteStateChanged, this,
            &CMemberMgr::s_inviteStateChanged_ForInvite);
    connect(cb, &ConferenceCallbackI::s_conferenceBegan, this, &CMemberMgr::s_conferenceBegan_ForPSTN);
    connect(cb, &ConferenceCallbackI::s_conferenceStoped, this, &CMemberMgr::s_conferenceStoped_ForLogin);
    connect(cb, &ConferenceCallbackI::s_confirmAutoEnd, this, &CMemberMgr::s_confirmAutoEnd_ForLogin);
    connect(cb, &ConferenceCallbackI::s_autoEndCancelled, this, &CMemberMgr::s_autoEndCancelled_ForLogin);
    connect(cb, &ConferenceCallbackI::s_applyDemo, this, &CMemberMgr::s_applyDemo);
}

// False both when no login state peer is set and in the other login states, so a false result does
// not mean that the client is logged in; loggedIn tests for that state on its own.
bool MemberLib::loggingIn() const
{
    return m_peers.loginState && m_peers.loginState() == CLoginMgr::LoggingIn;
}

std::string MemberLib::sessionCategory() const
{
    return m_peers.callbackCategory ? m_peers.callbackCategory() : std::string();
}

bool MemberLib::loggedIn() const
{
    return m_peers.loginState && m_peers.loginState() == CLoginMgr::LoggedIn;
}

// The unchecked cast makes no call to the server, so it does not block and does not verify the
// type either. A null proxy stays null, and callers must test the result before they use it.
Conference::ConferenceSessionPrx MemberLib::sessionProxy() const
{
    Ice::ObjectPrx proxy = m_peers.sessionProxy ? m_peers.sessionProxy() : Ice::ObjectPrx();
    return Conference::ConferenceSessionPrx::uncheckedCast(proxy);
}

void MemberLib::clearTable()
{
    // Emitted before the deletion, while the records still exist, so that directly connected
    // receivers can let go of their pointers. An empty table is cleared without a signal.
    if (!m_members.isEmpty())
        emit s_membersCleared();
    for (MemberInfo* m : std::as_const(m_members))
        delete m;
    m_members.clear();
    m_missingLogged.clear();
    // The own record is one of those just deleted, so the pointer must not outlive the loop above.
    m_self = nullptr;
}

// Rebuilds the module's state from the login's answer in a fixed order: properties, table, camera
// changes told early, own record, rights, and only then visibility and names. It returns false
// when the answer does not list the own terminal; the table is then filled, but the own record
// stays null and the rights, visibility and names are not worked out. Rights and role are not
// announced here, since slot_afterLoginSuccess does that.
bool MemberLib::reInit(const Conference::LoginResponse& response)
{
    m_lastNetLevel = 10;
    m_roomLocked = response.roomLocked;
    m_myContact = response.self;
    m_meetingProperties = response.properties;
    // Must follow the assignment of the answer's properties, which would otherwise overwrite the
    // edition's values.
    applyEditionProperties();

    clearTable();
    for (const Conference::Member& member : response.members) {
        // With a duplicate ID the first record wins. Inserting the second would replace the
        // pointer in the table and leak the first record.
        if (m_members.contains(member.termID)) {
            zlog::Member.error("MemberLib::reInit insert member %s(%d) fail", member.nickname.c_str(),
                               member.termID);
            continue;
        }
        // The table owns the record; clearTable deletes it.
        auto* info = new MemberInfo;
        info->member = member;
        m_members.insert(member.termID, info);
    }
    // Those of a member the answer lacks wait for its entry, which comes as a call-back.
    m_toldBeforeEntry.clear();
    // Changes told in a login with another call-back category belong to a different session, whose
    // terminal IDs may stand for other people, so they are not applied.
    const bool sameLogin = m_earlyPropertiesCategory == sessionCategory();
    for (auto early = m_earlyProperties.cbegin(); sameLogin && early != m_earlyProperties.cend(); ++early) {
        // The early change is newer than the answer and overwrites its value. For example, if
        // changes were told for terminals 5 and 9 and the answer lists only 5, the record of 5 is
        // updated at once and the change for 9 is put aside until 9 enters.
        MemberInfo* m = m_members.value(early.key());
        for (const auto& property : early.value()) {
            if (m)
                m->member.properties[property.first] = property.second;
            else
                m_toldBeforeEntry[early.key()].properties[property.first] = property.second;
        }
    }
    m_earlyProperties.clear();

    m_self = getMemberInfo(response.termID);
    if (!m_self) {
        zlog::Member.error("Can not find mySelfId [%d] from MemberSeq.", response.termID);
        return false;
    }
    // Actor, extra rights and option must all be set before the loop below, because computeVisible
    // reads the own role and the option.
    m_rights.setActor(m_self->member.actor);
    m_rights.setExtraRights(m_self->member.rights);
    m_rights.setOption(response.options);

    // A second pass over the table, because visibility depends on the own record, which is known
    // only after all members are inserted. No visibility signal is sent for this first state.
    for (MemberInfo* m : std::as_const(m_members)) {
        m->visible = computeVisible(m);
        fixMemberName(m);
    }
    getAppDataSaveFile()->setString(AppData::nickName, QString::fromStdString(m_self->member.nickname));
    const Conference::Member& me = m_self->member;
    zlog::Member.info("My termid:%d, nikeName:%s, actor:%d, bindId:%d, termType:%d", me.termID,
                      me.nickname.c_str(), me.actor, me.bindID, me.termType);

    zlog::Member.req(LogDetail, "getHistoryMemberNames.");
    if (Conference::ConferenceSessionPrx session = sessionProxy()) {
        // Marked before the request goes out, so that no departure can fall between the request
        // and the start of the recording.
        m_historySinceAsked.asked();
        session->begin_getHistoryMemberNames(
            Conference::newCallback_ConferenceSession_getHistoryMemberNames(
                m_rsp, &MemberRsp::getHistoryMemberNamesRsp, &MemberRsp::commonExcb),
            new MemberCookie(getMyTermID(), "getHistoryMemberNames", 0));
    } else {
        zlog::Member.req(LogDetail, "getHistoryMemberNames failed, no proxy!");
        // No answer will come, so there is nothing to make departures again on.
        m_historySinceAsked.forget();
    }
    UIBusinessMgr::instance().setSelfFlags(m_self->member.actor);
    return true;
}

// Second half of a login, run once reInit has filled the table. The kept call-backs are replayed
// before the signals, so that receivers who read the rights or the table find them already up to
// date. The signals are sent unconditionally, even if the rights equal those of the session
// before.
void MemberLib::slot_afterLoginSuccess()
{
    // The answer's table took them over; a change told since went to that table too.
    m_earlyProperties.clear();
    replayEarly();
    emit s_rightChanged();
    emit s_actorTypeChanged(getMyTermID(), 0, static_cast<char>(getMyActor()));
}

void MemberLib::slot_getHistoryMemberNames(Conference::HistoryMemberNames hisnames)
{
    // The server took the names when the request came: a member who left since is named
    // again on them.
    if (const size_t told = m_historySinceAsked.replayOn(hisnames))
        zlog::Member.detail("getHistoryMemberNames answered after %zu departures, made again on it", told);
    // The answer replaces the stored names as a whole; departures told in the meantime survive
    // only because they were made again on it above.
    m_historyNames = hisnames;
}

// Overrides whatever the login's answer said for these keys and adds those it lacks. The values
// are text, as in the rest of the map, so readers compare with "false".
void MemberLib::applyEditionProperties()
{
    if (!OemInfo::instance().isOEM(kEditionWithoutExtras))
        return;
    for (const char* key : {"media_play", "answerQuestion", "meetingInfo"})
        m_meetingProperties[key] = "false";
}

// Prepares the name shown and the key for sorting. A phone without a nickname takes its normalized
// number for both. Other phones lose each "$phone" mark, so "Ann$phone" becomes "Ann" with the
// sort key "ann". Members of other types keep their nickname and only get the lower-case key.
void MemberLib::fixMemberName(MemberInfo* m)
{
    std::string& nickname = m->member.nickname;
    if (m->member.termType == Conference::TERM_PHONE) {
        if (nickname.empty()) {
            const QString number = normalizedPhoneNumber(QString::fromStdString(m->member.phoneNumber));
            nickname = number.toStdString();
            m->sortKey = number.toUtf8();
            return;
        }
        static const std::string kPhoneMark = "$phone";
        // The search restarts at the beginning after each removal, so a mark that only forms by
        // joining the rest is removed too: "$ph$phoneone" becomes "$phone" and then empty.
        for (auto pos = nickname.find(kPhoneMark); pos != std::string::npos; pos = nickname.find(kPhoneMark))
            nickname.erase(pos, kPhoneMark.size());
    }
    m->sortKey = QString::fromStdString(nickname).toLower().toUtf8();
}

// Two rules, and a member must pass both. When members may not see each other and the own actor is
// 0, others are shown only if they hold a role: one with actor 0 is hidden, one with the host bit
// is shown, and the own record passes. A virtual contact is hidden while the see-all flag is off,
// whatever its role. The result is only returned; the caller stores and reports it.
bool MemberLib::computeVisible(const MemberInfo* m) const
{
    bool passes = true;
    if ((m_rights.option() & Conference::OPT_NOT_SEE_EACH_OTHER) && m != m_self && m_rights.actor() == 0)
        passes = m->member.actor != 0;
    const bool hiddenVirtual = m->member.contactId.type == kVirtualContactType && !m_seeAllFlag;
    return passes && !hiddenVirtual;
}

void MemberLib::refreshVisibility(MemberInfo* m)
{
    const bool visible = computeVisible(m);
    if (visible == m->visible)
        return;
    // Stored before the signal, so that a receiver asking for the visible members already gets the
    // new state.
    m->visible = visible;
    MembersMap changed;
    changed.insert(m->member.termID, m);
    emit s_memberVisibleChanged(changed);
}

// For changes that can affect the whole table, such as the see-all flag. All differences go out in
// a single signal, which is sent even when nothing changed, so receivers must accept an empty map.
void MemberLib::refreshAllVisibility()
{
    MembersMap changed;
    for (MemberInfo* m : std::as_const(m_members)) {
        const bool visible = computeVisible(m);
        if (visible != m->visible) {
            m->visible = visible;
            changed.insert(m->member.termID, m);
        }
    }
    emit s_memberVisibleChanged(changed);
}

// Must run before the record is deleted, since the signal carries a pointer to it. It does not ask
// computeVisible, which could still call the member visible.
void MemberLib::hideLeaving(MemberInfo* m)
{
    if (!m->visible)
        return;
    m->visible = false;
    MembersMap changed;
    changed.insert(m->member.termID, m);
    emit s_memberVisibleChanged(changed);
}

// 0 stands for no own record, as before the first login or after an answer that did not list this
// terminal.
short MemberLib::getMyTermID()
{
    return m_self ? m_self->member.termID : 0;
}

// 0 is also the actor of an ordinary member, so the result alone does not tell whether there is an
// own record; isNormalActor is true in both cases.
unsigned char MemberLib::getMyActor()
{
    return m_self ? m_self->member.actor : 0;
}

QString MemberLib::getMeetingProperty(const std::string& key)
{
    // Looked up with find, because operator[] would add an empty entry for each unknown key to the
    // map that getMeetingProperties gives out.
    auto it = m_meetingProperties.find(key);
    return it == m_meetingProperties.end() ? QString() : QString::fromUtf8(it->second.c_str());
}

QString MemberLib::getMeetInfoText()
{
    const QString meeting = UIBusinessMgr::instance().meetingText();
    // The placeholder is filled in the label before the subject is appended, so a subject that
    // itself contains "%1" is left as it is. The subject and link lines appear even when their
    // values are empty; only the password line is left out.
    QString text = QCoreApplication::translate("MemberLib", "%1 subject:").arg(meeting) +
                   getMeetingProperty(Conference::CONFINFO_SUBJECT);
    text += "\r\n" + QCoreApplication::translate("MemberLib", "%1 URL link:").arg(meeting) +
            getMeetingProperty(Conference::CONFINFO_URL);
    const QString password = getMeetingProperty(Conference::CONFINFO_CONFPWD);
    if (!password.isEmpty())
        text += "\r\n" + QCoreApplication::translate("MemberLib", "%1 password:").arg(meeting) + password;
    return text;
}

void MemberLib::getMyRightList(std::vector<Ice::Byte>& out)
{
    // Cleared first, so that without an own record the caller gets an empty list and not its
    // former content.
    out.clear();
    if (m_self)
        out = m_self->member.rights;
}

// Meant for receivers of s_rightChanged, which get the former set. The result is true for a right
// gained as well as for one lost: held before and not now gives true != false.
bool MemberLib::isRightChanged(const RIGHTS_SET& oldRights, int right)
{
    return oldRights.contains(right) != hasRight(right);
}

void MemberLib::updateMyRights(uint8_t actor, const std::vector<Ice::Byte>& codes)
{
    // Taken before either setter runs. Role and extra codes are then compared as one change, so a
    // right that moves from one source to the other while staying effective raises no signal.
    const RIGHTS_SET before = m_rights.effective();
    m_rights.setActor(actor);
    m_rights.setExtraRights(codes);
    emitRightChanged(before, m_rights.effective());
}

void MemberLib::emitRightChanged(const RIGHTS_SET& before, const RIGHTS_SET& after)
{
    if (before == after)
        return;
    // The first signal carries the former rights, for receivers that check single ones with
    // isRightChanged; the second is for those that simply read everything anew. The new rights
    // must already be in place, because both kinds of receiver query the module.
    emit s_rightChanged(before);
    emit s_rightChanged();
}

void MemberLib::setSeeAllFlag(bool seeAll)
{
    // Ignored for an ordinary member, and also while there is no own record, because the actor is
    // 0 then too. reInit does not reset the flag, so a value set in one session carries over to
    // the next login.
    if (getMyActor() == 0)
        return;
    m_seeAllFlag = seeAll;
    refreshAllVisibility();
}
