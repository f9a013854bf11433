/*
 * Keeps the members of one meeting, the interfaces offered to them and the relay streams opened
 * for them. A login goes through enter, which settles the terminal ID and gives up what an earlier
 * login held, then fillLogin, which creates the member's servants, while seated and reset pass
 * later events on to the interfaces. mutex_ guards members, interfaces, listeners, streams and the
 * session count. Hooks and remote stream calls run after it is released, usually on a copy of the
 * list, because they call back into methods that lock it.
 */
#include "Meeting.h"

#include <cstring>
#include <iostream>
#include <sstream>

namespace peers {

// Returns the first row whose name equals op, or null if there is none, so a caller must be ready
// for an operation without a rule.
const Rule* findRule(const Rule* begin, const Rule* end, const std::string& op)
{
    for (const Rule* r = begin; r != end; ++r)
        if (op == r->op)
            return r;
    return nullptr;
}

// Interfaces are kept and later called in the order they were added. Any hook may be empty, as
// each is tested before it is called, but make is called without a test and must be given.
void Meeting::addInterface(const std::string& name, ServantFactory make, LoginFill fill, MemberHook left,
                           std::function<void()> reset, MemberHook seated)
{
    std::lock_guard<std::mutex> lock(mutex_);
    interfaces_.push_back(
        {name, std::move(make), std::move(fill), std::move(left), std::move(reset), std::move(seated)});
}

// Settles the terminal ID in this order: the scripted one, the one this member already has, the
// lowest free number from 1. With 1, 2 and 4 taken, a new member gets 3. The actor set for the
// member ID goes before the general one, and a normal member is the default.
short Meeting::enter(const Conference::LoginRequest& request, const std::string& nickname)
{
    const int scripted = script_->getInt("Login.TermID", 0);
    const int actor = script_->getInt("Login.Actor." + std::to_string(request.memberID),
                                      script_->getInt("Login.Actor", Conference::NORMAL_AT));
    std::vector<MemberHook> hooks;
    short termID = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (scripted > 0) {
            termID = static_cast<short>(scripted);
        } else {
            for (const auto& [id, m] : members_)
                if (m.memberID == request.memberID)
                    termID = id;
            for (short next = 1; termID == 0; ++next)
                if (!members_.count(next))
                    termID = next;
        }
        // Has to be asked before members_[termID] below creates the entry, or each first login
        // would look like a repeated one.
        if (members_.count(termID))
            for (const Interface& i : interfaces_)
                if (i.left)
                    hooks.push_back(i.left);
        // The streams of an earlier login of this member died with its client.
        for (auto it = streams_.begin(); it != streams_.end();)
            it = std::get<0>(it->first) == termID ? streams_.erase(it) : std::next(it);
        MemberEntry& m = members_[termID];
        m.termID = termID;
        m.memberID = request.memberID;
        m.nickname = nickname;
        m.actor = static_cast<Ice::Byte>(actor);
        m.servants = request.servants;
    }
    // A member that logs in again starts afresh: what it shared or held is given up.
    for (const MemberHook& h : hooks)
        h(termID);
    return termID;
}

void Meeting::fillLogin(Conference::LoginResponse& rsp, short termID, const Ice::ObjectAdapterPtr& adapter)
{
    std::vector<Interface> interfaces;
    int session = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interfaces = interfaces_;
        session = ++sessions_;
    }
    for (const Interface& i : interfaces) {
        Ice::Identity id;
        // The count makes the identity new at each login, for example "member3-7" for terminal 3
        // in session 7. Ice refuses to add a second servant under an identity in use, so a member
        // logging in again would otherwise fail here.
        id.category = "member" + std::to_string(termID) + "-" + std::to_string(session);
        id.name = i.name;
        adapter->add(i.make(termID), id);
        rsp.sessions[i.name] = adapter->createDirectProxy(id);
        if (i.fill)
            i.fill(rsp, termID);
    }
}

void Meeting::seated(short termID)
{
    std::vector<Interface> interfaces;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The member may be gone by now, for instance after a reset, and the hooks are then
        // skipped.
        if (!members_.count(termID))
            return;
        interfaces = interfaces_;
    }
    for (const Interface& i : interfaces)
        if (i.seated)
            i.seated(termID);
}

// The members are cleared first, so the interfaces reset against an empty meeting. sessions_ keeps
// counting, so later identities cannot clash with servants still on an adapter.
void Meeting::reset()
{
    std::vector<Interface> interfaces;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        members_.clear();
        streams_.clear();
        interfaces = interfaces_;
    }
    for (const Interface& i : interfaces)
        if (i.reset)
            i.reset();
}

bool Meeting::has(short termID) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return members_.count(termID) > 0;
}

// Returns a copy, which stays valid after the lock is released but does not follow later changes.
// An unknown terminal gives a default entry; use has to tell the two apart.
MemberEntry Meeting::member(short termID) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = members_.find(termID);
    return it == members_.end() ? MemberEntry() : it->second;
}

std::vector<short> Meeting::termIDs() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<short> out;
    for (const auto& m : members_)
        out.push_back(m.first);
    return out;
}

Ice::ObjectPrx Meeting::callback(short termID, const std::string& identity) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto m = members_.find(termID);
    if (m == members_.end())
        return nullptr;
    auto s = m->second.servants.find(identity);
    if (s == m->second.servants.end() || !s->second)
        return nullptr;
    // Makes a new proxy with the time limit and leaves the stored one as it is. A client that does
    // not answer then ends the call with an exception, after 5000 ms by default.
    return s->second->ice_invocationTimeout(script_->getInt("Callback.TimeoutMs", 5000));
}

void Meeting::setActor(short termID, Ice::Byte actor)
{
    std::vector<MemberHook> listeners;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = members_.find(termID);
        if (it == members_.end())
            return;
        it->second.actor = actor;
        listeners = actorListeners_;
    }
    // Called after the new actor is stored and the lock released, so a listener can read the new
    // role through member or roleFacts.
    for (const MemberHook& listener : listeners)
        listener(termID);
}

void Meeting::addActorListener(MemberHook listener)
{
    std::lock_guard<std::mutex> lock(mutex_);
    actorListeners_.push_back(std::move(listener));
}

short Meeting::holderOf(Ice::Byte bits) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A member must have all the bits asked for: actor 1 does not match bits 3. The result 0 means
    // nobody, which is free for this as enter hands out numbers from 1.
    for (const auto& [id, m] : members_)
        if ((m.actor & bits) == bits)
            return id;
    return 0;
}

// The facts add up, so a host that is also the presenter gets both bits, and kAnyone is always
// included.
unsigned Meeting::roleFacts(short termID) const
{
    const Ice::Byte actor = member(termID).actor;
    unsigned facts = kAnyone;
    if (actor & Conference::HOST_AT)
        facts |= kHost;
    if (actor & Conference::DEMO_AT)
        facts |= kPresenter;
    if (actor != 0)
        facts |= kAnyRole;
    return facts;
}

void Meeting::openStream(short termID, MS::VideoContentType kind, short src, MS::MediaStreamIOMode mode)
{
    const StreamKey key(termID, kind, src, mode);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A stream already open is left alone, so callers may ask again without checking. The lock
        // ends here because callback takes it and the allocation is a remote call.
        if (streams_.count(key))
            return;
    }
    const MS::FerrylinkPrx ferrylink = MS::FerrylinkPrx::uncheckedCast(callback(termID, "MS.Ferrylink"));
    if (!ferrylink)
        return;
    MS::VideoStreamParam p{};
    p.contentType = kind;
    p.srcTermID = src;
    p.ioMode = mode;
    p.attachToMSID = 0;
    p.subscribeFlag = mode == MS::IORecv;
    p.flag = false;
    std::ostringstream line;
    line << "relay VideoAllocRaw " << termID << " " << int(kind) << " " << src << " " << int(mode);
    try {
        const int msid = ferrylink->VideoAllocRaw(p, src == termID);
        line << " " << msid;
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored only after the call succeeded. A failed allocation is recorded in the script but
        // leaves no entry, so a later open tries again and a close does nothing.
        streams_[key] = msid;
    } catch (const Ice::Exception& ex) {
        line << " failed " << ex.ice_id();
    }
    script_->record(line.str());
}

void Meeting::closeStream(short termID, MS::VideoContentType kind, short src, MS::MediaStreamIOMode mode)
{
    const StreamKey key(termID, kind, src, mode);
    int msid = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = streams_.find(key);
        if (it == streams_.end())
            return;
        msid = it->second;
        // Forgotten before the remote call, so a second close finds nothing and the same ID is not
        // freed twice, even if Free fails or the client is gone.
        streams_.erase(it);
    }
    const MS::FerrylinkPrx ferrylink = MS::FerrylinkPrx::uncheckedCast(callback(termID, "MS.Ferrylink"));
    if (!ferrylink)
        return;
    std::ostringstream line;
    line << "relay Free " << termID << " " << msid;
    try {
        ferrylink->Free(msid);
    } catch (const Ice::Exception& ex) {
        line << " failed " << ex.ice_id();
    }
    script_->record(line.str());
}

} // namespace peers
