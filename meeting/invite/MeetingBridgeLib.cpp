/*
 * Keeps a table of the meeting's bridge terminals and turns calls on the module into asynchronous
 * Ice requests. Answers come back through m_rsp and server notifications through m_servant; the
 * slots here apply them on the module's own thread, so the tables are used without locks. The
 * terminal table is seeded from the member list in reInit, then corrected by the server's status
 * answer, by members entering and leaving, and by notifications. A successful change request does
 * not alter it: the notification does. The online bridges form a separate list, replaced whole by
 * each successful answer.
 */
#include "meeting/invite/MeetingBridgeLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <algorithm>
#include <cstring>

namespace C = Conference;

namespace {

constexpr int kBridgeSessionType = 6;
constexpr unsigned char kPresenterBit = 1;

// The member module is looked up once, when the peers are built, so a null found here stays null
// for the module's life. The proxy and the sync module are looked up at each use instead.
BridgePeers registryBridgePeers()
{
    BridgePeers peers;
    peers.bridgeProxy = sessionProxyLookup(kBridgeSessionType);
    peers.members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    peers.setSyncMode = [](int mode) {
        // Without a sync module the mode change is silently skipped.
        if (auto* sync = moduleAs<SyncMgr>(MODULE_SYNC))
            sync->setCurrentSyncMode(static_cast<C::SYNCMODE>(mode));
    };
    return peers;
}

// The state given to a bridge of which nothing else is known yet: it shows the meeting and its
// floating main video is not hidden.
C::BridgeInfo showingTheMeeting()
{
    return C::BridgeInfo{VMeetingBridge::OutputMeeting, false};
}

} // namespace

CModelBase* MeetingBridgeLib::instance()
{
    // Built on the first call, so the other modules it takes from the registry are looked up at
    // that moment.
    static MeetingBridgeLib module(registryBridgePeers());
    return &module;
}

MeetingBridgeLib::MeetingBridgeLib(const BridgePeers& peers) : m_peers(peers), m_rsp(new MeetingBridgeRsp)
{
    // Queued connections copy their arguments through the metatype system, so these types are
    // registered before the connects below; an unregistered type would not be delivered.
    qRegisterMetaType<C::BridgeInfoMap>("Conference::BridgeInfoMap");
    qRegisterMetaType<C::OnlineBridgeSeq>("Conference::OnlineBridgeSeq");
    qRegisterMetaType<Ice::IntSeq>("Ice::IntSeq");
    MeetingBridgeRsp* rsp = m_rsp.get();
    // Queued explicitly because these signals are raised from two sides: Ice threads for real
    // answers, and this module's own thread when there is no proxy. Either way the result arrives
    // only after the requesting call has returned.
    connect(rsp, &MeetingBridgeRsp::s_setOutPutTypeRslt, this, &VMeetingBridge::s_setBridgeOutTypeRslt,
            Qt::QueuedConnection);
    connect(rsp, &MeetingBridgeRsp::s_hideFloatMainVideoRslt, this, &VMeetingBridge::s_hideFloatMainVideo,
            Qt::QueuedConnection);
    connect(rsp, &MeetingBridgeRsp::s_InviteRslt, this, &MeetingBridgeLib::slot_InviteRslt,
            Qt::QueuedConnection);
    connect(rsp, &MeetingBridgeRsp::s_getOnlineBridgeSuccess, this,
            &MeetingBridgeLib::slot_getOnlineBridgeSuccess, Qt::QueuedConnection);
    connect(rsp, &MeetingBridgeRsp::s_getOnlineBridgefailed, this,
            &MeetingBridgeLib::slot_getOnlineBridgeFailed, Qt::QueuedConnection);
    connect(rsp, &MeetingBridgeRsp::s_getBridgeStatus, this, &MeetingBridgeLib::slot_getBridgeStatus,
            Qt::QueuedConnection);
    connect(rsp, &MeetingBridgeRsp::s_getInvitedBridges, this, &MeetingBridgeLib::slot_getInvitedBridges,
            Qt::QueuedConnection);
    // The default connection type suffices for the servant: it emits on an Ice thread while this
    // object belongs to another, so Qt queues the call.
    connect(&m_servant, &MeetBridgeCallback::s_notifySetOutPutType, this,
            &MeetingBridgeLib::slot_notifySetOutPutType);
    connect(&m_servant, &MeetBridgeCallback::s_notifyHideFloatMainVideo, this,
            &MeetingBridgeLib::slot_notifyHideFloatMainVideo);
    if (CMemberMgr* members = m_peers.members) {
        connect(members, &CMemberMgr::s_entered, this, &MeetingBridgeLib::slot_entered);
        connect(members, &CMemberMgr::s_left, this, &MeetingBridgeLib::slot_left);
    } else {
        zlog::Member.error("no member module: bridges entering and leaving go unnoticed.");
    }
}

MeetingBridgeLib::~MeetingBridgeLib()
{
    releaseKeptIceObjects(this, m_rsp);
}

// Gives 0 when there is no member module.
short MeetingBridgeLib::myTermID() const
{
    return m_peers.members ? m_peers.members->getMyTermID() : 0;
}

// False for an unknown terminal as well as for a member that is no bridge; existence is checked
// before the record is fetched.
bool MeetingBridgeLib::isBridgeMember(short termID) const
{
    if (!m_peers.members || !m_peers.members->memberExists(termID))
        return false;
    MemberInfo* m = m_peers.members->getMemberInfo(termID);
    return m && memberIsBridge(m->member);
}

// Fetched anew for each request, so a proxy from an earlier login is not kept here. uncheckedCast
// makes no remote call, and a null proxy stays null, which callers must test for.
C::MeetBridgePrx MeetingBridgeLib::proxy() const
{
    Ice::ObjectPrx prx = m_peers.bridgeProxy ? m_peers.bridgeProxy() : Ice::ObjectPrx();
    return C::MeetBridgePrx::uncheckedCast(prx);
}

// Starts the table afresh for a login. The bridges already present are entered as showing the
// meeting, so lookups work before the server's answer comes and still work if it fails.
bool MeetingBridgeLib::reInit(const C::LoginResponse&)
{
    m_bridges.clear();
    if (m_peers.members)
        for (MemberInfo* m : m_peers.members->getMembers(true))
            if (memberIsBridge(m->member))
                m_bridges[m->member.termID] = showingTheMeeting();
    getBridgeInfo_sync();
    return true;
}

// Asynchronous despite its name: it returns at once and the table is updated later in
// slot_getBridgeStatus. Neither a missing proxy nor a failed request raises a signal; the table
// simply stays as it is.
void MeetingBridgeLib::getBridgeInfo_sync()
{
    zlog::Member.detail("getBridgeInfo_sync");
    C::MeetBridgePrx prx = proxy();
    if (!prx) {
        zlog::Member.req(LogDetail, "getBridgeInfo_sync failed, no proxy!");
        return;
    }
    // Marks the moment of asking before the request goes out, so that changes handled from here on
    // can be made again on the answer.
    m_sinceAsked.asked();
    // The callback holds m_rsp by handle, which keeps the answering object alive while the request
    // is under way.
    prx->begin_getBridgeStatus(
        C::newCallback_MeetBridge_getBridgeStatus(m_rsp, &MeetingBridgeRsp::getBridgeStatusResp,
                                                  &MeetingBridgeRsp::reportExcb),
        new BaseCallBackCookie(0, "getBridgeInfo_sync", 0));
}

// Sends one request without touching the table or the roles. The terminal travels in the cookie's
// id, from which the answer handlers take it back.
void MeetingBridgeLib::setBridgeOutType_Impl(short termID, int type)
{
    zlog::Member.detail("setBridgeOutType_Impl(termID=%d, type=%d)", termID, type);
    C::MeetBridgePrx prx = proxy();
    if (!prx) {
        zlog::Member.req(LogDetail, "setBridgeOutType failed, no proxy!");
        // Raised on m_rsp rather than on the module, so a local failure takes the same queued path
        // as a server answer.
        emit m_rsp->s_setOutPutTypeRslt(termID, false, tr("Network exception"));
        return;
    }
    prx->begin_setOutPutType(termID, type,
                             C::newCallback_MeetBridge_setOutPutType(m_rsp,
                                                                     &MeetingBridgeRsp::setOutPutTypeResp,
                                                                     &MeetingBridgeRsp::setOutPutTypeExcb),
                             new BaseCallBackCookie(termID, "setBridgeOutType", 0));
}

// Sends the other bridges back to the meeting, settles who presents, then asks for the new output.
// With 5 on OutputScreenShare, 7 on OutputMeeting and 9 on OutputInput, a call for 7 with
// OutputInput asks OutputMeeting of 5 and 9, makes 7 presenter if it is not, and then asks
// OutputInput of 7.
void MeetingBridgeLib::setBridgeOutType(short termID, int type)
{
    zlog::Member.detail("setBridgeOutType(termID=%d, type=%d)", termID, type);
    // One bridge shows its own output at a time: the others go back to the meeting.
    std::vector<short> others;
    for (const auto& [id, info] : m_bridges)
        if (id != termID && info.outType != OutputMeeting)
            others.push_back(id);
    for (short id : others)
        setBridgeOutType_Impl(id, OutputMeeting);
    if (type == OutputInput || type == OutputScreenShare) {
        MemberInfo* target = m_peers.members ? m_peers.members->getMemberInfo(termID) : nullptr;
        if (!target)
            return;
        // Tests one bit of a mask: actor 3 has it (3 & 1 is 1) and nothing is asked, actor 2 lacks
        // it and the role is requested. A non-null target also implies that m_peers.members is not
        // null.
        if ((target->member.actor & kPresenterBit) == 0)
            m_peers.members->setDemoActorSync(termID);
    }
    // Going back to the meeting hands the presenter role to this terminal, not to the bridge, and
    // turns view synchronisation on.
    if (type == OutputMeeting && m_peers.members) {
        m_peers.members->setDemoActorSync(myTermID());
        if (m_peers.setSyncMode)
            m_peers.setSyncMode(C::SYNC_MODE_SYNC);
    }
    setBridgeOutType_Impl(termID, type);
}

void MeetingBridgeLib::hideFloatMainVideo(short termID, bool bHide)
{
    zlog::Member.detail("hideFloatMainVideo(termID=%d, bHide=%d)", termID, bHide ? 1 : 0);
    C::MeetBridgePrx prx = proxy();
    if (!prx) {
        zlog::Member.req(LogDetail, "hideFloatMainVideo failed, no proxy!");
        emit m_rsp->s_hideFloatMainVideoRslt(termID, false, tr("Network exception"));
        return;
    }
    prx->begin_hideFloatMainVideo(
        termID, bHide,
        C::newCallback_MeetBridge_hideFloatMainVideo(m_rsp, &MeetingBridgeRsp::hideFloatMainVideoResp,
                                                     &MeetingBridgeRsp::hideFloatMainVideoExcb),
        new BaseCallBackCookie(termID, "hideFloatMainVideo", 0));
}

// The bridge has no terminal id to go by here, so its bridgeID travels in the cookie's value and
// the id stays 0.
void MeetingBridgeLib::InviteBridge(int bridgeID)
{
    zlog::Member.detail("InviteBridge(bridgeID:%d)", bridgeID);
    C::MeetBridgePrx prx = proxy();
    if (!prx) {
        zlog::Member.req(LogDetail, "InviteBridge failed, no proxy!");
        emit m_rsp->s_InviteRslt(bridgeID, false, tr("Network exception"));
        return;
    }
    prx->begin_Invite(
        bridgeID,
        C::newCallback_MeetBridge_Invite(m_rsp, &MeetingBridgeRsp::InviteResp, &MeetingBridgeRsp::InviteExcb),
        new BaseCallBackCookie(0, "InviteBridge", bridgeID));
}

// Sends two independent requests, and neither waits for the other. Only the second one decides the
// s_getOnlineBridgeRslt signal; a failed invite list is just reported and leaves m_invited as it
// was.
void MeetingBridgeLib::getOnlineBridge()
{
    zlog::Member.detail("getOnlineBridge");
    C::MeetBridgePrx prx = proxy();
    if (!prx) {
        zlog::Member.req(LogDetail, "getOnlineBridge failed, no proxy!");
        emit m_rsp->s_getOnlineBridgefailed(tr("Network exception"));
        return;
    }
    prx->begin_GetInviteList(C::newCallback_MeetBridge_GetInviteList(
                                 m_rsp, &MeetingBridgeRsp::GetInviteListResp, &MeetingBridgeRsp::reportExcb),
                             new BaseCallBackCookie(0, "GetInviteList", 0));
    prx->begin_getOnlineBridge(
        C::newCallback_MeetBridge_getOnlineBridge(m_rsp, &MeetingBridgeRsp::getOnlineBridgeResp,
                                                  &MeetingBridgeRsp::getOnlineBridgeExcb),
        new BaseCallBackCookie(0, "getOnlineBridge", 0));
}

// The pointer leads into the table. It dies when the bridge leaves, when reInit clears the table
// or when a status answer replaces it, so do not keep it across events.
C::BridgeInfo* MeetingBridgeLib::getBridgeInfo(short termID)
{
    auto it = m_bridges.find(termID);
    return it == m_bridges.end() ? nullptr : &it->second;
}

// The map is a copy but its values point into m_bridges, with the same short life as the result of
// getBridgeInfo.
QMap<short, C::BridgeInfo*> MeetingBridgeLib::getAllBridges()
{
    QMap<short, C::BridgeInfo*> all;
    for (auto& [id, info] : m_bridges)
        all.insert(id, &info);
    return all;
}

// The record belongs to m_records and is freed when the next online list arrives.
OnlineBridgeRecord* MeetingBridgeLib::findBridgeState(int bridgeID)
{
    auto it = m_onlineIndex.find(bridgeID);
    return it == m_onlineIndex.end() ? nullptr : it->second;
}

// True when this terminal is not in the bridge table or shows the meeting. When sharing its screen
// it is true only while this terminal is not the presenter; other outputs give false.
bool MeetingBridgeLib::checkSelfBridgeState()
{
    const C::BridgeInfo* own = getBridgeInfo(myTermID());
    if (!own || own->outType == OutputMeeting)
        return true;
    if (own->outType == OutputScreenShare)
        return !(m_peers.members && m_peers.members->isPresenter());
    return false;
}

// Replaces the set, including invitations added since by slot_InviteRslt. Repeated ids collapse:
// 4, 4, 9 leaves 4 and 9.
void MeetingBridgeLib::slot_getInvitedBridges(Ice::IntSeq bridges)
{
    m_invited.clear();
    for (int id : bridges)
        m_invited.insert(id);
}

void MeetingBridgeLib::slot_getBridgeStatus(C::BridgeInfoMap bridges)
{
    // The answer may be older than entries, departures and notifications seen meanwhile:
    // the entries and changes told since it was asked for are made again on it; it sets
    // what it then names of the present members, and a visible bridge member it lacks
    // keeps its entry (or gets one showing the meeting).
    m_sinceAsked.replayOn(bridges);
    C::BridgeInfoMap table;
    // Departures are not among the recorded changes, so this check is what drops a bridge that
    // left while the answer was on its way. Without a member module the new table stays empty.
    for (const auto& [id, info] : bridges)
        if (m_peers.members && m_peers.members->memberExists(id))
            table[id] = info;
    if (m_peers.members)
        for (MemberInfo* m : m_peers.members->getMembers(true)) {
            const short id = m->member.termID;
            if (!memberIsBridge(m->member) || table.count(id))
                continue;
            // Say the answer names only 3, while bridge 5 is present and known as OutputInput: 5
            // keeps OutputInput. If 5 were not in the old table either, it would start as showing
            // the meeting.
            auto kept = m_bridges.find(id);
            table[id] = kept != m_bridges.end() ? kept->second : showingTheMeeting();
        }
    // The old entries are destroyed with the local table on return, ending any pointer handed out
    // earlier. No signal announces the new table.
    m_bridges.swap(table);
}

// A success is remembered before the signal goes out, so a receiver asking isInvitedBridge already
// gets true. A failure leaves the set alone.
void MeetingBridgeLib::slot_InviteRslt(int bridgeID, bool bSuccess, QString errInfo)
{
    if (bSuccess)
        m_invited.insert(bridgeID);
    emit s_inviteRslt(bridgeID, bSuccess, errInfo);
}

void MeetingBridgeLib::slot_getOnlineBridgeSuccess(C::OnlineBridgeSeq bridges)
{
    // The list and the index hold bare pointers into m_records, so they are emptied before the
    // records are freed.
    m_online.clear();
    m_onlineIndex.clear();
    m_records.clear();
    for (const C::OnlineBridgeInfo& info : bridges) {
        auto record = std::make_unique<OnlineBridgeRecord>();
        record->info = info;
        record->sortKey = QByteArray::fromStdString(info.name);
        // Each record has its own allocation, so its address holds when the vector grows and when
        // unique_ptr moves. If a bridgeID occurs twice, both records are listed but the index
        // keeps the later one.
        m_online.push_back(record.get());
        m_onlineIndex[info.bridgeID] = record.get();
        m_records.push_back(std::move(record));
    }
    // Orders by raw bytes, not by language rules: "Zeta" comes before "alpha" because Z is 0x5A
    // and a is 0x61. Equal names keep the server's order.
    std::stable_sort(m_online.begin(), m_online.end(),
                     [](const OnlineBridgeRecord* a, const OnlineBridgeRecord* b) {
                         return std::strcmp(a->sortKey.constData(), b->sortKey.constData()) < 0;
                     });
    emit s_getOnlineBridgeRslt(true, QString());
}

// The previous list stays available after a failure.
void MeetingBridgeLib::slot_getOnlineBridgeFailed(QString errInfo)
{
    emit s_getOnlineBridgeRslt(false, errInfo);
}

void MeetingBridgeLib::slot_entered(short termID, bool)
{
    if (!isBridgeMember(termID))
        return;
    // isBridgeMember has just found this record, so neither the member module nor m is null here.
    MemberInfo* m = m_peers.members->getMemberInfo(termID);
    // Overwrites any entry left under this id, so a bridge that enters again starts out showing
    // the meeting.
    m_bridges[termID] = showingTheMeeting();
    // A status answer made before this entry may lack the bridge or hold an outdated state for its
    // id; the replay sets it right.
    m_sinceAsked.keep([termID](C::BridgeInfoMap& bridges) { bridges[termID] = showingTheMeeting(); });
    zlog::Member.detail("Bridge(termID:%d, name:%s, bridgeID:%d) entered!", termID,
                        m->member.nickname.c_str(), m->member.contactId.id);
    // Listeners get the bridge's contact id, not its terminal id.
    emit s_bridgeEntered(m->member.contactId.id);
}

// Works from the member passed with the signal, so it needs no lookup of someone who has gone.
// Members outside the table are ignored.
void MeetingBridgeLib::slot_left(short, C::Member member, std::string)
{
    auto it = m_bridges.find(member.termID);
    if (it == m_bridges.end())
        return;
    m_bridges.erase(it);
    zlog::Member.detail("Bridge(termID:%d, bridgeID:%d) left!", member.termID, member.contactId.id);
    emit s_bridgeLeft(member.contactId.id);
}

void MeetingBridgeLib::slot_notifySetOutPutType(short termId, int brigeOutType, short operId)
{
    // Kept before the table is consulted, since the pending answer may name a terminal that
    // m_bridges does not have yet. If the answer says OutputMeeting for 7 but OutputInput was
    // notified meanwhile, the replay leaves 7 on OutputInput; a terminal missing from the answer
    // is not added.
    m_sinceAsked.keep([termId, brigeOutType](C::BridgeInfoMap& bridges) {
        auto it = bridges.find(termId);
        if (it != bridges.end())
            it->second.outType = brigeOutType;
    });
    auto it = m_bridges.find(termId);
    if (it == m_bridges.end())
        return;
    it->second.outType = brigeOutType;
    emit s_notifyBridgeOutType(termId, brigeOutType, operId);
}

// Follows the same order as slot_notifySetOutPutType: record for the pending answer, then update
// and announce only a known bridge.
void MeetingBridgeLib::slot_notifyHideFloatMainVideo(short termId, bool bHide, short operId)
{
    m_sinceAsked.keep([termId, bHide](C::BridgeInfoMap& bridges) {
        auto it = bridges.find(termId);
        if (it != bridges.end())
            it->second.bHide = bHide;
    });
    auto it = m_bridges.find(termId);
    if (it == m_bridges.end())
        return;
    it->second.bHide = bHide;
    emit s_notifyHideFloatMainVideo(termId, bHide, operId);
}
