// Meeting bridges as the control server keeps them: the bridge terminals in the meeting
// (members the script names "Bridge.Member.<member id>=<bridge id>") with their output
// state, the bridges online (script "Bridge.Online" = "id|name|meeting|owner|subject;..."),
// and the bridges invited. A bridge terminal's state is changed by a host, a presenter
// or the bridge itself, and every member hears of it.
#include "ControlInterfaces.h"
#include "RuleServant.h"

#include <ice/Control/MeetBridge.h>

#include <set>
#include <sstream>

namespace peers {

namespace {

// The bridge terminal the request is about is the caller.
constexpr unsigned kTheBridge = kCreator;

const Rule kBridgeRules[] = {
    {"setOutPutType", kHost | kPresenter | kTheBridge, Audience::All,
     "only a host, a presenter or the bridge itself sets its output"},
    {"hideFloatMainVideo", kHost | kPresenter | kTheBridge, Audience::All,
     "only a host, a presenter or the bridge itself hides its main video"},
    {"getBridgeStatus", kAnyone, Audience::None, ""},
    {"getOnlineBridge", kAnyone, Audience::None, ""},
    {"Invite", kHost | kPresenter, Audience::None, "only a presenter or a host invites a bridge"},
    {"GetInviteList", kAnyone, Audience::None, ""},
};

struct BridgeState {
    std::mutex mutex;
    Conference::BridgeInfoMap terminals;
    std::set<int> invited;
};
typedef std::shared_ptr<BridgeState> BridgeStatePtr;

const char* const kCallback = "MeetBridgeCallback";
typedef Conference::MeetBridgeCallbackPrx CallbackPrx;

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
        try {
            out.push_back({std::stoi(f[0]), f[1], f[2].empty() ? 0 : std::stoi(f[2]), f[3], f[4]});
        } catch (const std::exception&) {
        }
    }
    return out;
}

class MeetBridgeI : public Conference::MeetBridge, public RuleServant {
  public:
    MeetBridgeI(const MeetingPtr& meeting, short self, const BridgeStatePtr& state)
        : RuleServant(meeting, self, "MeetBridge", std::begin(kBridgeRules), std::end(kBridgeRules),
                      state->mutex),
          s_(state)
    {
    }

#define ZT_CB(op) const Conference::AMD_MeetBridge_##op##Ptr& cb
    void setOutPutType_async(ZT_CB(setOutPutType), Ice::Short termId, Ice::Int outType,
                             const Ice::Current&) override
    {
        serveAbout(
            this, "setOutPutType", cb, [this, termId] { return termId == self_ ? kTheBridge : 0u; },
            [this, cb, termId, outType](Outbox& out) {
                bridge(termId).outType = checkedType(outType);
                const short by = self_;
                notify<CallbackPrx>(out, audience("setOutPutType", 0, 0), kCallback,
                                    [termId, outType, by](const CallbackPrx& p) {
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
                bridge(termId).bHide = bHide;
                const short by = self_;
                notify<CallbackPrx>(out, audience("hideFloatMainVideo", 0, 0), kCallback,
                                    [termId, bHide, by](const CallbackPrx& p) {
                                        p->begin_notifyHideFloatMainVideo(termId, bHide, by);
                                    });
                return done(cb);
            },
            termId, bHide);
    }
    void getBridgeStatus_async(ZT_CB(getBridgeStatus), const Ice::Current&) override
    {
        serve(this, "getBridgeStatus", cb, [this, cb](Outbox&) {
            const Conference::BridgeInfoMap table = s_->terminals;
            return std::function<void()>([cb, table] { cb->ice_response(table); });
        });
    }
    void getOnlineBridge_async(ZT_CB(getOnlineBridge), const Ice::Current&) override
    {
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
            [this, cb, bridgeID, online](Outbox&) {
                bool found = false;
                for (const auto& b : online)
                    found = found || b.bridgeID == bridgeID;
                if (!found)
                    throw conflict("the bridge is not online");
                s_->invited.insert(bridgeID);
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
    Conference::BridgeInfo& bridge(short termId)
    {
        auto it = s_->terminals.find(termId);
        if (it == s_->terminals.end())
            throw conflict("no such bridge terminal in the meeting");
        return it->second;
    }
    static Ice::Int checkedType(Ice::Int outType)
    {
        if (outType < Conference::BOT_MEETING || outType > Conference::BOT_SCREEN_SHARE)
            throw conflict("no such output type");
        return outType;
    }

    BridgeStatePtr s_;
};

} // namespace

void addMeetBridgeInterface(Meeting& meeting)
{
    MeetingPtr m(&meeting);
    BridgeStatePtr state = std::make_shared<BridgeState>();
    meeting.addInterface(
        "BridgeCallBack", [m, state](short termID) { return new MeetBridgeI(m, termID, state); },
        [m, state](Conference::LoginResponse&, short termID) {
            // A bridge terminal enters the table showing the meeting, its video not hidden.
            const int memberID = m->member(termID).memberID;
            if (m->script()->get("Bridge.Member." + std::to_string(memberID)).empty())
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
