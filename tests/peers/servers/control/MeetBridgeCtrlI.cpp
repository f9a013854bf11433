// Meeting bridges as the control server keeps them: the bridge terminals in the meeting
// (members the script names "Bridge.Member.<member id>=<bridge id>", and every member
// that logs in with product type "2" or "3") with their output state, the bridges online
// (script "Bridge.Online" = "id|name|meeting|owner|subject;..."), and the bridges invited.
// An accepted invitation enters the bridge as a member after "Bridge.InviteEnterMs"
// when "Bridge.InviteEnters" is 1.
//
// Who may do what:
//   setOutPutType, hideFloatMainVideo   hosts only; every member hears of the change
//   Invite                              hosts only; the bridge must be online
//   getBridgeStatus, getOnlineBridge,
//   GetInviteList                       anyone
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/MeetBridge.h>

#include <set>
#include <sstream>

namespace peers {

namespace {

// The bridge terminal the request is about is the caller.
constexpr unsigned kTheBridge = kCreator;

// The two changing operations and Invite accept the kHost fact alone. A bridge terminal that asks
// about itself gets kTheBridge from the handler, but no row lists it, so that is not enough.
const Rule kBridgeRules[] = {
    {"setOutPutType", kHost, Audience::All, "only a host sets a bridge's output"},
    {"hideFloatMainVideo", kHost, Audience::All, "only a host hides a bridge's main video"},
    {"getBridgeStatus", kAnyone, Audience::None, ""},
    {"getOnlineBridge", kAnyone, Audience::None, ""},
    {"Invite", kHost, Audience::None, "only a host invites a bridge"},
    {"GetInviteList", kAnyone, Audience::None, ""},
};

// terminals is keyed by terminal ID and invited by bridge ID; the two are different numbers. A
// bridge can be in invited without ever having entered the meeting.
struct BridgeState {
    std::mutex mutex;
    Conference::BridgeInfoMap terminals;
    std::set<int> invited;
};
typedef std::shared_ptr<BridgeState> BridgeStatePtr;

const char* const kMeetBridgeCallback = "MeetBridgeCallback";
using Conference::MeetBridgeCallbackPrx;

// Parses the script text anew on each call, so a changed script shows at once.
// "7|Room|12|Ann|Weekly" gives bridge 7 named Room in meeting 12, with owner Ann and subject
// Weekly. Fields missing at the end stay empty, and an empty meeting becomes 0.
Conference::OnlineBridgeSeq onlineBridges(const ScriptStatePtr& script)
{
    Conference::OnlineBridgeSeq out;
    std::stringstream all(script->get("Bridge.Online"));
    std::string entry;
    while (std::getline(all, entry, ';')) {
        std::stringstream in(entry);
        std::string f[5];
        for (std::string& field : f)
            std::getline(in, field, '|');
        // stoi throws on an empty or non-numeric ID and on one too large for an int. Only that
        // entry is then skipped, which also covers the empty entry between two semicolons.
        try {
            out.push_back({std::stoi(f[0]), f[1], f[2].empty() ? 0 : std::stoi(f[2]), f[3], f[4]});
        } catch (const std::exception&) {
        }
    }
    return out;
}

bool isBridgeProduct(const Conference::StringStringMap& properties)
{
    const auto it = properties.find(Conference::CLINET_PRODUCTTYPE);
    return it != properties.end() && (it->second == "2" || it->second == "3");
}

// The invited bridge enters as a member of its own: contact type 1 with its id.
void enterInvitedBridge(const MeetingRoomPtr& room, const BridgeStatePtr& state,
                        const Conference::OnlineBridgeInfo& bridge)
{
    Conference::Member m{};
    // Terminal, table and announcement all use this one ID, so it is settled first.
    m.termID = room->freeTermID(200);
    m.bindID = 0;
    m.termType = Conference::TERM_PC;
    m.nickname = bridge.name;
    m.actor = Conference::NORMAL_AT;
    m.audioStatus = Conference::AS_CLOSED;
    m.videoStatus = Conference::VS_NODEVICE;
    m.enableVideo = false;
    m.contactId.id = bridge.bridgeID;
    m.contactId.type = 1;
    // Marks the member as a bridge for isBridgeProduct, as if it had logged in with that product
    // type.
    m.properties[Conference::CLINET_PRODUCTTYPE] = "2";
    {
        // The table entry is made before the member is announced, so a client that reacts by
        // asking getBridgeStatus finds the bridge there. The lock covers only the table and is
        // released before the calls to the room.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->terminals[m.termID] = Conference::BridgeInfo{Conference::BOT_MEETING, false};
    }
    room->addScripted(m);
    room->announce(m);
}

class MeetBridgeI : public Conference::MeetBridge, public RuleServant {
  public:
    MeetBridgeI(const MeetingPtr& meeting, short self, const BridgeStatePtr& state,
                const MeetingRoomPtr& room)
        : RuleServant(meeting, self, "MeetBridge", std::begin(kBridgeRules), std::end(kBridgeRules),
                      state->mutex),
          s_(state), room_(room)
    {
    }

#define ZT_CB(op) const Conference::AMD_MeetBridge_##op##Ptr& cb
    void setOutPutType_async(ZT_CB(setOutPutType), Ice::Short termId, Ice::Int outType,
                             const Ice::Current&) override
    {
        serveAbout(
            this, "setOutPutType", cb, [this, termId] { return termId == self_ ? kTheBridge : 0u; },
            [this, cb, termId, outType](Outbox& out) {
                // Both checks throw before anything is assigned, so an unknown terminal or an
                // invalid type leaves the table as it was and no notice is queued.
                bridge(termId).outType = checkedType(outType);
                const short by = self_;
                notify<MeetBridgeCallbackPrx>(out, audience("setOutPutType", 0, 0), kMeetBridgeCallback,
                                              [termId, outType, by](const MeetBridgeCallbackPrx& p) {
                                                  p->begin_notifySetOutPutType(termId, outType, by);
                                              });
                return done(cb);
            },
            termId, outType);
    }
    void hideFloatMainVideo_async(ZT_CB(hideFloatMainVideo), Ice::Short termId, bool bHide,
                                  const Ice::Current&) override
    {
        serveAbout(
            this, "hideFloatMainVideo", cb, [this, termId] { return termId == self_ ? kTheBridge : 0u; },
            [this, cb, termId, bHide](Outbox& out) {
                // Changes only bHide; the terminal's outType stays as it was set.
                bridge(termId).bHide = bHide;
                const short by = self_;
                notify<MeetBridgeCallbackPrx>(out, audience("hideFloatMainVideo", 0, 0), kMeetBridgeCallback,
                                              [termId, bHide, by](const MeetBridgeCallbackPrx& p) {
                                                  p->begin_notifyHideFloatMainVideo(termId, bHide, by);
                                              });
                return done(cb);
            },
            termId, bHide);
    }
    void getBridgeStatus_async(ZT_CB(getBridgeStatus), const Ice::Current&) override
    {
        // The table as it stands when asked: a delayed answer is one made at once and
        // slow on its way, so changes made meanwhile can overtake it.
        Conference::BridgeInfoMap table;
        {
            // The block has to close before serve is called: handlers run under this same mutex,
            // and a std::mutex must not be locked twice by one thread.
            std::lock_guard<std::mutex> lock(s_->mutex);
            table = s_->terminals;
        }
        serve(this, "getBridgeStatus", cb, [cb, table](Outbox&) {
            return std::function<void()>([cb, table] { cb->ice_response(table); });
        });
    }
    void getOnlineBridge_async(ZT_CB(getOnlineBridge), const Ice::Current&) override
    {
        // Taken when the request arrives and captured by value, so a delayed answer still shows
        // the bridges online at that moment.
        const Conference::OnlineBridgeSeq online = onlineBridges(meeting_->script());
        serve(this, "getOnlineBridge", cb, [cb, online](Outbox&) {
            return std::function<void()>([cb, online] { cb->ice_response(online); });
        });
    }
    void Invite_async(ZT_CB(Invite), Ice::Int bridgeID, const Ice::Current&) override
    {
        const Conference::OnlineBridgeSeq online = onlineBridges(meeting_->script());
        serve(
            this, "Invite", cb,
            [this, cb, bridgeID, online](Outbox& out) {
                const Conference::OnlineBridgeInfo* found = nullptr;
                for (const auto& b : online)
                    found = b.bridgeID == bridgeID ? &b : found;
                if (!found)
                    throw conflict("the bridge is not online");
                // Recorded whether or not the script lets the bridge enter, so GetInviteList shows
                // it right away. Being a set, it lists a bridge invited twice only once.
                s_->invited.insert(bridgeID);
                const ScriptStatePtr script = meeting_->script();
                if (script->getInt("Bridge.InviteEnters", 0) != 0) {
                    MeetingRoomPtr room = room_;
                    BridgeStatePtr state = s_;
                    // Copied out of the list because the entry happens later, when the pointer is
                    // no longer valid.
                    const Conference::OnlineBridgeInfo bridge = *found;
                    const int delayMs = script->getInt("Bridge.InviteEnterMs", 0);
                    // The delay starts when the queued work runs, not when the request is handled.
                    // With the default of 0 the entry still goes through the script's timer and
                    // does not happen inside this handler.
                    out.add([script, room, state, bridge, delayMs] {
                        script->later(delayMs,
                                      [room, state, bridge] { enterInvitedBridge(room, state, bridge); });
                    });
                }
                return done(cb);
            },
            bridgeID);
    }
    void GetInviteList_async(ZT_CB(GetInviteList), const Ice::Current&) override
    {
        serve(this, "GetInviteList", cb, [this, cb](Outbox&) {
            const Ice::IntSeq ids(s_->invited.begin(), s_->invited.end());
            return std::function<void()>([cb, ids] { cb->ice_response(ids); });
        });
    }
#undef ZT_CB

  private:
    // Returns a reference into the shared table, so it may be used only inside a handler, while
    // the state's mutex is held. It never creates an entry, as indexing the map would.
    Conference::BridgeInfo& bridge(short termId)
    {
        auto it = s_->terminals.find(termId);
        if (it == s_->terminals.end())
            throw conflict("no such bridge terminal in the meeting");
        return it->second;
    }
    // Both ends of the range are valid. An output type added outside BOT_MEETING to
    // BOT_SCREEN_SHARE would be refused until this check is widened.
    static Ice::Int checkedType(Ice::Int outType)
    {
        if (outType < Conference::BOT_MEETING || outType > Conference::BOT_SCREEN_SHARE)
            throw conflict("no such output type");
        return outType;
    }

    BridgeStatePtr s_;
    MeetingRoomPtr room_;
};

} // namespace

void addMeetBridgeInterface(Meeting& meeting, const MeetingRoomPtr& room)
{
    MeetingPtr m(&meeting);
    BridgeStatePtr state = std::make_shared<BridgeState>();
    meeting.addInterface(
        "BridgeCallBack", [m, state, room](short termID) { return new MeetBridgeI(m, termID, state, room); },
        [m, state](Conference::LoginResponse& rsp, short termID) {
            // A bridge terminal enters the table showing the meeting, its video not hidden.
            const int memberID = m->member(termID).memberID;
            bool product = false;
            // The product type comes from the response itself, so the new member must already be
            // in rsp.members when this runs; otherwise only the script can make it a bridge.
            for (const Conference::Member& member : rsp.members)
                product = product || (member.termID == termID && isBridgeProduct(member.properties));
            // Any value that is not empty will do, as the bridge ID in it is not read here. Member
            // 1001 is looked up as "Bridge.Member.1001".
            if (!product && m->script()->get("Bridge.Member." + std::to_string(memberID)).empty())
                return;
            std::lock_guard<std::mutex> lock(state->mutex);
            state->terminals[termID] = Conference::BridgeInfo{Conference::BOT_MEETING, false};
        },
        [state](short termID) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->terminals.erase(termID);
        },
        [state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->terminals.clear();
            state->invited.clear();
        });
}

} // namespace peers
