// Test control server: answers the meeting login, the session requests and the access
// locate as a scenario says, and calls logged-in clients back through their router.
//
// Settings (Ice properties): Control.Endpoints, Control.AdapterId (registered with the
// locator of Ice.Default.Locator), Peer.Scenario (a "key=value" file, see ScriptState.h),
// Peer.FileServers (FSWorker proxies separated by ';'), Peer.FileServerKeyFile.
#include "ControlInterfaces.h"
#include "PartyServants.h"
#include "Servants.h"
#include "tests/peers/servers/FileServerTicket.h"
#include "tests/peers/servers/PeerProperties.h"

#include <Ice/Ice.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <future>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

namespace peers {

namespace {

Conference::Member memberFrom(short termID, const std::string& nickname, Ice::Byte actor)
{
    Conference::Member m{};
    m.termID = termID;
    m.bindID = 0;
    m.termType = Conference::TERM_PC;
    m.nickname = nickname;
    m.actor = actor;
    m.audioStatus = Conference::AS_NOMIC;
    m.videoStatus = Conference::VS_NODEVICE;
    m.enableVideo = false;
    m.contactId.id = 0;
    m.contactId.type = Conference::CT_CLIENT;
    return m;
}

// Serves "c<meeting>/ConferenceRoom" for every meeting id, as a replicated control
// server would.
class RoomLocator : public Ice::ServantLocator {
  public:
    explicit RoomLocator(const Ice::ObjectPtr& room) : room_(room) {}
    Ice::ObjectPtr locate(const Ice::Current& current, Ice::LocalObjectPtr&) override
    {
        const Ice::Identity& id = current.id;
        if (id.name == "ConferenceRoom" && id.category.size() > 1 && id.category[0] == 'c' &&
            id.category.find_first_not_of("0123456789", 1) == std::string::npos)
            return room_;
        return nullptr;
    }
    void finished(const Ice::Current&, const Ice::ObjectPtr&, const Ice::LocalObjectPtr&) override {}
    void deactivate(const std::string&) override {}

  private:
    Ice::ObjectPtr room_;
};

// "entered" arguments: termID, nickname, then optionally termType, bindID, phone number,
// actor, contact type and audio state.
Conference::Member scriptedMember(const Ice::StringSeq& args, const ScriptStatePtr& script)
{
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : std::string(); };
    auto num = [&arg](size_t i, int fallback) {
        try {
            return arg(i).empty() ? fallback : std::stoi(arg(i), nullptr, 0);
        } catch (const std::exception&) {
            return fallback;
        }
    };
    Conference::Member m =
        memberFrom(static_cast<short>(num(0, 0)), arg(1),
                   static_cast<Ice::Byte>(script->getInt("Login.Actor", Conference::NORMAL_AT)));
    m.termType = static_cast<Ice::Byte>(num(2, m.termType));
    m.bindID = static_cast<short>(num(3, 0));
    m.phoneNumber = arg(4);
    m.actor = static_cast<Ice::Byte>(num(5, m.actor));
    m.contactId.type = static_cast<Ice::Byte>(num(6, m.contactId.type));
    m.audioStatus = static_cast<Conference::ASTATUS>(num(7, m.audioStatus));
    return m;
}

} // namespace

std::string callClient(const Conference::ConferenceCallbackPrx& client, const std::string& op,
                       const Ice::StringSeq& args, const ScriptStatePtr& script_);

void ConferenceRoomI::login_async(const Conference::AMD_ConferenceRoom_loginPtr& cb,
                                  const Conference::LoginRequest& request, const Ice::Current& current)
{
    Ice::Context::const_iterator fwd = current.ctx.find("_fwd");
    script_->record(requestLine("login", request.meetID, request.memberID, int(request.memberType),
                                request.termID, request.nickName,
                                std::string("_fwd=") + (fwd == current.ctx.end() ? "" : fwd->second)));
    script_->addLogin(request, current.id);

    const std::string nickname = script_->get("Login.Nickname", request.nickName);
    // A locked room takes nobody new; a member logging in again keeps its seat.
    if (room_->isLocked() && !room_->hasClient(request.termID)) {
        cb->ice_exception(Conference::RoomLockedError());
        return;
    }
    const short termID = meeting_->enter(request, nickname);
    const Ice::Byte scriptedActor =
        static_cast<Ice::Byte>(script_->getInt("Login.Actor", Conference::NORMAL_AT));

    Conference::LoginResponse rsp{};
    rsp.termID = termID;
    rsp.options = script_->getInt("Login.Options", 0);
    rsp.self.id = script_->getInt("Login.MemberID", request.memberID);
    rsp.self.type = static_cast<Ice::Byte>(script_->getInt("Login.MemberType", request.memberType));
    rsp.self.name = nickname;
    Ice::Identity sessionId;
    // The logins in the order they came: a late answer to an earlier login of the same
    // member does not take the seat of a later one.
    const int loginOrder = ++sessions_;
    sessionId.category = "session" + std::to_string(loginOrder);
    sessionId.name = "ConferenceSession";
    adapter_->add(new ConferenceSessionI(script_, room_, termID), sessionId);
    Conference::ContactIdType account{};
    account.id = rsp.self.id;
    account.type = rsp.self.type;
    room_->setAccount(termID, account);
    rsp.sessions["ConferenceSession"] = adapter_->createDirectProxy(sessionId);
    Conference::Member self = memberFrom(termID, nickname, meeting_->member(termID).actor);
    // A client's record carries its account, as a telephone bound to it does: hanging up
    // "my telephone" names that contact.
    self.contactId = account;
    // The others learn the product type from the member's properties; a bridge terminal
    // carries its bridge id (its account) as a contact of type 1.
    self.properties = request.clientProps;
    const auto pdType = request.clientProps.find(Conference::CLINET_PRODUCTTYPE);
    if (pdType != request.clientProps.end() && (pdType->second == "2" || pdType->second == "3")) {
        self.contactId.id = rsp.self.id;
        self.contactId.type = 1;
    }
    rsp.members.push_back(self);
    for (const std::string& other : splitList(script_->get("Login.Others"))) {
        const auto colon = other.find(':');
        if (colon != std::string::npos)
            room_->addScripted(memberFrom(static_cast<short>(std::stoi(other.substr(0, colon))),
                                          other.substr(colon + 1), scriptedActor));
    }
    // Everybody in the room now, so that the control interfaces can add their state; a
    // member seated while this answer is prepared is added when it goes out.
    for (const Conference::Member& m : room_->members())
        if (m.termID != termID)
            rsp.members.push_back(m);

    rsp.serverTime = script_->getInt("Login.ServerTime", static_cast<int>(std::time(nullptr)));
    rsp.roomLocked = script_->getInt("Login.RoomLocked", 0) != 0;
    for (const auto& [key, value] : script_->below("Login.Property."))
        rsp.properties[key] = value;
    rsp.conferenceBegan = script_->getInt("Login.ConferenceBegan", 0) != 0;
    rsp.countdown = script_->getInt("Login.Countdown", 0);
    rsp.currentTab.ownerID = -1;
    rsp.currentTab.index = 0;
    rsp.currentSubTab.ownerID = -1;
    rsp.currentSubTab.index = 0;
    rsp.fullScreen = false;
    rsp.syncMode = Conference::SYNC_MODE_SYNC;
    rsp.lastTabValue = 0;
    rsp.lastElementID = 0;
    // The per-member objects of every control interface, and what each keeps of the
    // meeting (video state, boards) in the response.
    meeting_->fillLogin(rsp, termID, adapter_);
    if (!script_->get("Login.VideoLayout").empty())
        rsp.videoLayout =
            static_cast<Conference::VIDEOLAYOUTMODE>(script_->getInt("Login.VideoLayout", 1) % 10);

    Ice::ObjectPrx callbackProxy;
    auto it = request.servants.find("ConferenceCallback");
    if (it != request.servants.end())
        callbackProxy = it->second;
    const bool announce = script_->getInt("Login.AnnounceEntered", 0) != 0;
    // The others hear of the entry only when the scenario asks for it: most scenarios
    // count exactly the call-backs of their own interface.
    const bool announceToOthers = script_->getInt("Room.AnnounceEntries", 0) != 0;
    if (rsp.options == 0)
        rsp.options = room_->option();
    MeetingRoomPtr room = room_;
    MeetingPtr meeting = meeting_;
    script_->answer(
        "Login", cb, [cb, rsp, callbackProxy, announce, announceToOthers, self, room, meeting, loginOrder] {
            Conference::LoginResponse answer = rsp;
            bool taken = false;
            const Conference::MemberSeq seated = room->seat(
                self, Conference::ConferenceCallbackPrx::uncheckedCast(callbackProxy), loginOrder, &taken);
            // The answer lists the room as it is when the client takes its seat: a member that
            // left while the answer was made is not in it (its leaving went out before this
            // client had a seat to hear it, and the client would keep it for good).
            std::set<short> present{self.termID};
            for (const Conference::Member& m : seated)
                present.insert(m.termID);
            answer.members.erase(std::remove_if(answer.members.begin(), answer.members.end(),
                                                [&present](const Conference::Member& x) {
                                                    return present.count(x.termID) == 0;
                                                }),
                                 answer.members.end());
            for (const Conference::Member& m : seated) {
                const bool listed =
                    std::any_of(answer.members.begin(), answer.members.end(),
                                [&m](const Conference::Member& x) { return x.termID == m.termID; });
                if (!listed)
                    answer.members.push_back(m);
            }
            cb->ice_response(answer);
            // A later login of the member holds the seat: that one's answer tells the others.
            if (!taken)
                return;
            // Call-backs reach the newcomer, and the others hear of it, only once its answer
            // has left.
            room->answered(self.termID, announceToOthers);
            if (announceToOthers)
                room->announce(self);
            if (announce && callbackProxy) {
                Conference::ConferenceCallbackPrx::uncheckedCast(callbackProxy)->begin_entered(self);
            }
            // What runs already (a share, say) reaches the newcomer from now on.
            meeting->seated(self.termID);
        });
}

Resm::AccessSessionPrx AccessMI::_cpp_register(Ice::Int serverId, const std::string& name, const std::string&,
                                               const Resm::IpAddressSeq&, Resm::DataDict&,
                                               const Ice::Current&)
{
    script_->record(requestLine("register", serverId, name));
    script_->answerSync("Register");
    return nullptr;
}

Ice::Int AccessMI::locate(Ice::Int domain, Ice::Int meetId, const Resm::NetworkResult& detectResults,
                          const std::string& publicIps, const std::string& userId, const Ice::Current&)
{
    std::string results;
    for (const auto& [id, status] : detectResults)
        results += std::to_string(id) + ":" + std::to_string(status.delay) + "/" +
                   std::to_string(status.lostRate) + ";";
    script_->record(requestLine("locate", domain, meetId, results, publicIps, userId));
    script_->answerSync("Locate");
    return script_->getInt("Locate.Result", 1);
}

Resm::AccessAddrDict AccessMI::getAccessList(Ice::Int domain, const Ice::Current&)
{
    script_->record(requestLine("getAccessList", domain));
    return Resm::AccessAddrDict();
}

std::string ScriptI::callback(const std::string& op, const Ice::StringSeq& args, const Ice::Current&)
{
    const Conference::LoginRequest login = script_->lastLogin();
    auto it = login.servants.find("ConferenceCallback");
    if (it == login.servants.end() || !it->second)
        throw ZtPeers::CallbackFailed("no logged-in client with a ConferenceCallback");
    auto client = Conference::ConferenceCallbackPrx::uncheckedCast(
        it->second->ice_invocationTimeout(script_->getInt("Callback.TimeoutMs", 5000)));
    script_->record(requestLine("callback", op, static_cast<int>(args.size())));
    return callClient(client, op, args, script_);
}

std::string ScriptI::conferenceCallback(Ice::Short termID, const std::string& op, const Ice::StringSeq& args,
                                        const Ice::Current&)
{
    script_->record(requestLine("conferenceCallback", termID, op, static_cast<int>(args.size())));
    if (termID != 0 && !room_->hasClient(termID) && !(op == "remove" && room_->contains(termID)))
        throw ZtPeers::CallbackFailed("no logged-in client with id " + std::to_string(termID));
    if (termID == 0 && op == "entered")
        room_->addScripted(scriptedMember(args, script_));
    if (op == "lock") {
        // The room locked (argument "1") or unlocked as a host's request does: every client
        // hears it, and a locked room refuses new logins.
        if (termID != 0)
            throw ZtPeers::CallbackFailed("lock is for the whole room (terminal id 0)");
        room_->lock(!args.empty() && args[0] == "1");
        return std::string();
    }
    if (op == "remove") {
        // The server taking the member's seat away: every client hears "left", the member
        // itself under its own call-back category.
        if (termID == 0)
            throw ZtPeers::CallbackFailed("remove needs a terminal id");
        short oper = 0;
        try {
            oper = static_cast<short>(std::stoi(args.empty() ? std::string("0") : args[0]));
        } catch (const std::exception&) {
            throw ZtPeers::CallbackFailed("bad argument for remove");
        }
        room_->remove(oper, termID, args.size() > 1 ? args[1] : std::string(Conference::LEFT_REASON_KICK));
        return std::string();
    }
    // Through the room's call-back thread, so the call keeps its place among the others.
    auto result = std::make_shared<std::promise<std::string>>();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    const size_t reached = room_->callClients(
        termID, [this, op, args, result, answered](const Conference::ConferenceCallbackPrx& c) {
            std::string text;
            try {
                text = callClient(c, op, args, script_);
            } catch (const ZtPeers::CallbackFailed& failed) {
                text = "failed: " + failed.reason;
            }
            if (!answered->exchange(true))
                result->set_value(text);
        });
    if (reached == 0)
        return std::string();
    auto future = result->get_future();
    if (future.wait_for(std::chrono::milliseconds(script_->getInt("Callback.TimeoutMs", 5000) * 2)) !=
        std::future_status::ready)
        throw ZtPeers::CallbackFailed("no client answered " + op);
    return future.get();
}

std::string callClient(const Conference::ConferenceCallbackPrx& client, const std::string& op,
                       const Ice::StringSeq& args, const ScriptStatePtr& script_)
{

    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : std::string(); };
    auto num = [&arg](size_t i) {
        try {
            return std::stoi(arg(i), nullptr, 0);
        } catch (const std::exception&) {
            return 0;
        }
    };
    auto shorts = [&arg](size_t i) {
        Ice::ShortSeq out;
        for (const std::string& s : splitList(arg(i)))
            out.push_back(static_cast<short>(std::stoi(s)));
        return out;
    };
    auto bytes = [&arg](size_t i) {
        Conference::ByteList out;
        for (const std::string& s : splitList(arg(i)))
            out.push_back(static_cast<Ice::Byte>(std::stoi(s)));
        return out;
    };
    auto contact = [&](size_t idIndex, size_t nameIndex) {
        Conference::Contact c{};
        c.id = num(idIndex);
        c.type = Conference::CT_CLIENT;
        c.name = arg(nameIndex);
        return c;
    };
    const short a0 = static_cast<short>(num(0)), a1 = static_cast<short>(num(1));

    try {
        if (op == "entered") {
            client->entered(scriptedMember(args, script_));
        } else if (op == "left") {
            client->left(a0, a1, arg(2), arg(3));
        } else if (op == "actorChanged") {
            client->actorChanged(a0, a1, static_cast<Ice::Byte>(num(2)));
        } else if (op == "nicknameChanged") {
            client->nicknameChanged(a0, a1, arg(2));
        } else if (op == "optionChanged") {
            client->optionChanged(num(0));
        } else if (op == "rightChanged") {
            Conference::ChangedRights change{};
            change.termID = a0;
            change.addRights = bytes(1);
            change.delRights = bytes(2);
            client->rightChanged(change);
        } else if (op == "roomStateChanged") {
            client->roomStateChanged(num(0) != 0);
        } else if (op == "inviteStateChanged") {
            Conference::InvitedMember invitee{};
            invitee.contact = contact(1, 2);
            invitee.flag = false;
            invitee.state = num(3);
            client->inviteStateChanged(static_cast<Conference::INVITE_TYPE>(num(0)), invitee);
        } else if (op == "conferenceBegan") {
            client->conferenceBegan();
        } else if (op == "conferenceEnded") {
            client->conferenceEnded(contact(99, 0), arg(1));
        } else if (op == "memberCount") {
            client->memberCount(num(0));
        } else if (op == "confirmAutoEnd") {
            client->confirmAutoEnd(num(0));
        } else if (op == "autoEndCancelled") {
            client->autoEndCancelled();
        } else if (op == "roomKnocked") {
            // name, reason, telephone number
            Conference::Contact knocker = contact(99, 0);
            knocker.phone = arg(2);
            client->roomKnocked(knocker, arg(1));
        } else if (op == "agendaUpdated") {
            client->agendaUpdated(arg(0));
        } else if (op == "notifyApplyDemo") {
            client->notifyApplyDemo(a0);
        } else if (op == "notifyApplyRejected") {
            client->notifyApplyRejected(a0, a1);
        } else if (op == "serverNotify") {
            client->serverNotify(num(0));
        } else if (op == "serverNotifyMsg") {
            client->serverNotifyMsg(arg(0));
        } else if (op == "updateAppStatus") {
            client->updateAppStatus(shorts(0), shorts(1));
        } else if (op == "notifyAssistantChanged") {
            client->notifyAssistantChanged(a0, a1, num(2) != 0);
        } else if (op == "subjectUpdated") {
            client->subjectUpdated(arg(0));
        } else if (op == "notifyNetDetectResults") {
            client->notifyNetDetectResults(a0, num(1), num(2) != 0);
        } else if (op == "notifyReportStatus") {
            std::string text;
            for (const auto& [key, value] : client->notifyReportStatus(a0, num(1)))
                text += key + "=" + value + "\n";
            return text;
        } else if (op == "exeCmd") {
            return client->exeCmd(arg(0));
        } else {
            throw ZtPeers::CallbackFailed("unknown call-back " + op);
        }
    } catch (const Ice::LocalException& ex) {
        std::ostringstream why;
        why << ex;
        throw ZtPeers::CallbackFailed(why.str());
    } catch (const std::invalid_argument&) {
        throw ZtPeers::CallbackFailed("bad argument for " + op);
    }
    return std::string();
}

} // namespace peers

int main(int argc, char* argv[])
{
    try {
        Ice::InitializationData init = peers::peerInitData(argc, argv);
        if (init.properties->getProperty("Ice.ThreadPool.Server.Size").empty())
            init.properties->setProperty("Ice.ThreadPool.Server.Size", "4");
        // A member sends its requests one after the other without waiting for the answers (a
        // board's creation and then its imported pages): the requests of one connection are
        // served in the order they came, and only those of different connections at once.
        if (init.properties->getProperty("Ice.ThreadPool.Server.Serialize").empty())
            init.properties->setProperty("Ice.ThreadPool.Server.Serialize", "1");
        Ice::CommunicatorHolder holder(init);
        Ice::CommunicatorPtr communicator = holder.communicator();

        IceUtil::TimerPtr timer = new IceUtil::Timer();
        peers::ScriptStatePtr script = new peers::ScriptState(timer);
        const std::string scenario = communicator->getProperties()->getProperty("Peer.Scenario");
        if (!scenario.empty())
            script->loadScenario(scenario);

        peers::MeetingPtr meeting = new peers::Meeting(script);
        peers::addVideoInterface(*meeting);
        peers::addScreenShareInterface(*meeting);
        peers::addWhiteBoardInterface(*meeting);
        peers::addMediaInterface(*meeting);
        peers::addAudioInterface(*meeting);
        peers::addSyncInterface(*meeting);
        std::vector<std::string> fileServers;
        std::stringstream servers(communicator->getProperties()->getProperty("Peer.FileServers"));
        for (std::string proxy; std::getline(servers, proxy, ';');)
            if (!proxy.empty())
                fileServers.push_back(proxy);
        peers::addFileTransferInterface(
            *meeting, fileServers,
            peers::readKeyFile(communicator->getProperties()->getProperty("Peer.FileServerKeyFile")));
        peers::addIMInterface(*meeting);
        peers::addQuestionInterface(*meeting);
        peers::addNoticeInterface(*meeting);
        peers::addRollCallInterface(*meeting);

        Ice::ObjectAdapterPtr adapter = communicator->createObjectAdapter("Control");
        peers::MeetingRoomPtr room = new peers::MeetingRoom(
            communicator->getProperties()->getPropertyAsIntWithDefault("Room.CallbackTimeoutMs", 5000));
        peers::addMeetBridgeInterface(*meeting, room);
        // Roles the member requests move are the roles the other interfaces' rules check.
        room->setActorHook([meeting](short termID, Ice::Byte actor) { meeting->setActor(termID, actor); });
        room->setRecorder([script](const std::string& line) { script->record(line); });
        adapter->addServantLocator(
            new peers::RoomLocator(new peers::ConferenceRoomI(script, meeting, room, adapter)), "");
        adapter->add(new peers::AccessMI(script), Ice::stringToIdentity("d0/AccessM"));
        adapter->add(new peers::ScriptI(script, meeting, room), Ice::stringToIdentity("Script"));
        peers::addPartyServants(adapter, script);
        adapter->activate();
        std::cout << "control server ready" << std::endl;
        communicator->waitForShutdown();
        room->stop();
        timer->destroy();
    } catch (const std::exception& ex) {
        std::cerr << "control server: " << ex.what() << std::endl;
        return 1;
    }
    return 0;
}
