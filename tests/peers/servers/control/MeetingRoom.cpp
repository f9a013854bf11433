/*
 * Keeps the seats of one conference in memory and tells the seated clients what changes. A change
 * that clients hear of is made under mutex_, then posted as a job to a queue with its own lock,
 * queueMutex_, and one worker thread runs the jobs in the order they were posted. A login goes
 * through seat(), which must come before answered() (the response has gone out) and announce()
 * (the others hear of it); each seat's set of known ids keeps those two from sending one entry
 * twice. A second thread pings recently answered clients, and one whose session is gone loses its
 * seat.
 */
#include "MeetingRoom.h"

#include <ctime>
#include <future>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace peers {

namespace C = Conference;

// The threads start in the body, not in the initializer list, so that every field they touch is
// already built when run() and sweep() begin.
MeetingRoom::MeetingRoom(int callbackTimeoutMs) : callbackTimeoutMs_(callbackTimeoutMs)
{
    worker_ = std::thread([this] { run(); });
    sweeper_ = std::thread([this] { sweep(); });
}

MeetingRoom::~MeetingRoom()
{
    // Both threads must be joined before the fields go: destroying a std::thread that is still
    // joinable ends the process.
    stop();
}

// Ends both threads and waits for them. The flag is set under queueMutex_, the mutex both threads
// wait with, so neither can test it, miss the notification and sleep on. Jobs already queued still
// run before the worker ends. A second call finds the flag set and returns at once, without
// waiting for the joins.
void MeetingRoom::stop()
{
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    queueReady_.notify_all();
    sweepWake_.notify_all();
    if (worker_.joinable())
        worker_.join();
    if (sweeper_.joinable())
        sweeper_.join();
}

// Pings, once per kWatchPeriod, the clients whose login was answered a short while ago (until
// watchUntil), so that a client that vanished right after its login is noticed even when nothing
// else is sent to it.
void MeetingRoom::sweep()
{
    std::unique_lock<std::mutex> wait(queueMutex_);
    // wait_for returns the predicate's value: false after a full period, which runs a round, and
    // true once stopping_ is set, which ends the loop. A stop during a round is seen here before
    // the next wait begins.
    while (!sweepWake_.wait_for(wait, kWatchPeriod, [this] { return stopping_; })) {
        // The round runs without queueMutex_, so post() is not held up and the two mutexes are not
        // held together.
        wait.unlock();
        std::vector<std::pair<short, C::ConferenceCallbackPrx>> watched;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto now = std::chrono::steady_clock::now();
            for (const auto& [id, seat] : seats_)
                if (seat.callback && seat.answered && now < seat.watchUntil)
                    watched.emplace_back(id, seat.callback);
        }
        // The pings go out on copies of the proxies after mutex_ is released, because a failed
        // ping leads to dropIfGone(), which takes mutex_ itself.
        for (const auto& [id, callback] : watched)
            checkSession(id, callback);
        wait.lock();
    }
}

// Appends a job for the worker. Once stop() has begun the job is discarded without being run, so a
// caller must not count on its effects then.
void MeetingRoom::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (stopping_)
            return;
        queue_.push_back(std::move(job));
    }
    queueReady_.notify_one();
}

// The worker's loop. Jobs run one at a time and with no lock held, so a job may call the room's
// methods, and a job that waits for a client's answer holds up those behind it.
void MeetingRoom::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            queueReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue after the wait means that the room is stopping; with jobs left the
            // loop goes on, so the queue is emptied first.
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // An exception leaving a thread's function would end the process, so a failed job is
        // logged and the next one runs.
        try {
            job();
        } catch (const std::exception& ex) {
            std::cerr << "room call-back failed: " << ex.what() << std::endl;
        }
    }
}

// Copies the call-back proxies of the seats that pass the test; seats without a client are
// skipped. The test runs under mutex_, which is not recursive, so it must not call a room method
// that locks.
std::vector<C::ConferenceCallbackPrx>
MeetingRoom::clients(const std::function<bool(const Seat&)>& which) const
{
    std::vector<C::ConferenceCallbackPrx> out;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [id, seat] : seats_)
        if (seat.callback && which(seat))
            out.push_back(seat.callback);
    return out;
}

// Queues a call to one member's client, or to all clients when termID is 0. The receivers are
// fixed now, not when the job runs, and the result counts the clients chosen, not the calls that
// arrived.
size_t MeetingRoom::callClients(short termID,
                                const std::function<void(const C::ConferenceCallbackPrx&)>& call)
{
    const auto targets =
        clients([termID](const Seat& s) { return termID == 0 || s.member.termID == termID; });
    postTo(targets, call);
    return targets.size();
}

// Calls the clients in turn on the worker and waits for each answer, for at most the time-out that
// seat() put on the proxy. The catch is inside the loop so that one failing client does not keep
// the call from those after it.
void MeetingRoom::postTo(const std::vector<C::ConferenceCallbackPrx>& targets,
                         const std::function<void(const C::ConferenceCallbackPrx&)>& call)
{
    // The handle in the job keeps the room alive until the job has run. It counts references on
    // this object, so a room must be created with new and held by a handle.
    MeetingRoomPtr self = this;
    post([self, targets, call] {
        for (const auto& client : targets) {
            try {
                call(client);
            } catch (const Ice::Exception& ex) {
                std::cerr << "room: a client missed a call-back: " << ex.what() << std::endl;
                self->dropIfGone(ex, client);
            }
        }
    });
}

// Puts a member on its seat and returns the other members for its login response. A member already
// under the same id is replaced, unless this login is late; a late one still gets the list but
// changes nothing, and `seated` reports which case it was.
C::MemberSeq MeetingRoom::seat(const C::Member& member, const C::ConferenceCallbackPrx& callback,
                               int loginOrder, bool* seated)
{
    // The cast is unchecked because a checked one would ask the client over the network. A null
    // call-back stays null and makes a seat that receives no calls.
    C::ConferenceCallbackPrx proxy =
        callback
            ? C::ConferenceCallbackPrx::uncheckedCast(callback->ice_invocationTimeout(callbackTimeoutMs_))
            : C::ConferenceCallbackPrx();
    // The third value is `answered`: a seat without a client has no login answer to wait for and
    // counts as answered from the start.
    Seat seat{member, proxy, !proxy, loginOrder, {}};
    C::MemberSeq others;
    std::function<void(const std::string&)> recorder;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto taken = seats_.find(member.termID);
        // Logins may get here out of order. If login 7 already holds the seat when login 5 for the
        // same id arrives, 7 > 5 makes login 5 late and the newer seat stays. An order of 0 is not
        // compared and takes the seat.
        const bool late = loginOrder != 0 && taken != seats_.end() && taken->second.loginOrder > loginOrder;
        for (auto& [id, other] : seats_) {
            if (id == member.termID)
                continue;
            others.push_back(other.member);
            if (late)
                continue;
            // The returned list tells the new client of this member, so no entry has to be sent
            // for it later.
            seat.known.insert(id);
            // An earlier member under this id was another one.
            other.known.erase(member.termID);
        }
        if (seated)
            *seated = !late;
        if (!late) {
            seats_[member.termID] = seat;
            return others;
        }
        recorder = recorder_;
    }
    // The recorder is copied under the lock and called after it, so it may call back into the
    // room.
    if (recorder)
        recorder("room late login " + std::to_string(member.termID));
    return others;
}

namespace {

// One call-back that went out without waiting for its answer: a client that cannot take
// it is named, and dropped when its session is gone.
class RoomCall : public IceUtil::Shared {
  public:
    RoomCall(MeetingRoomPtr room, C::ConferenceCallbackPrx client, const char* what)
        : room_(std::move(room)), client_(std::move(client)), what_(what)
    {
    }
    void answered() {}
    void failed(const Ice::Exception& ex)
    {
        std::cerr << "room: a client missed " << what_ << ": " << ex.what() << std::endl;
        room_->dropIfGone(ex, client_);
    }

  private:
    MeetingRoomPtr room_;
    C::ConferenceCallbackPrx client_;
    // Only the pointer is kept, so the text must outlive the call; the callers pass string
    // literals.
    const char* what_;
};
typedef IceUtil::Handle<RoomCall> RoomCallPtr;

void sendEntered(const MeetingRoomPtr& room, const C::ConferenceCallbackPrx& client, const C::Member& member)
{
    const RoomCallPtr call = new RoomCall(room, client, "an entry");
    // Without the call-backs' time-out: when hundreds log in at once, the entries wait
    // behind each other on the one connection to the router for longer than it, and one
    // that timed out there never reached its client (whose list then missed the member).
    // A client that is gone still fails the call at once through the router.
    C::ConferenceCallbackPrx::uncheckedCast(client->ice_invocationTimeout(-1))
        ->begin_entered(
            member, C::newCallback_ConferenceCallback_entered(call, &RoomCall::answered, &RoomCall::failed));
}

// A member's leaving, to one client, the same way: the room's worker sent each in turn
// and waited for its answer, so that when a hundred logins given up at once were dropped
// beside three hundred members, the tens of thousands of calls (and those to clients
// already gone, until they failed) kept the last "left" from the survivors for minutes.
void sendLeft(const MeetingRoomPtr& room, const C::ConferenceCallbackPrx& client, short op, short termID,
              const std::string& category, const std::string& reason)
{
    const RoomCallPtr call = new RoomCall(room, client, "a leaving");
    C::ConferenceCallbackPrx::uncheckedCast(client->ice_invocationTimeout(-1))
        ->begin_left(op, termID, category, reason,
                     C::newCallback_ConferenceCallback_left(call, &RoomCall::answered, &RoomCall::failed));
}

} // namespace

// To be called when the member's login response has gone out. From here on announce() includes
// this client, and with `announcements` set it is sent the entries it missed while its login was
// under way. An id without a seat is ignored.
void MeetingRoom::answered(short termID, bool announcements)
{
    C::ConferenceCallbackPrx callback;
    C::MemberSeq missed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = seats_.find(termID);
        if (it == seats_.end())
            return;
        Seat& seat = it->second;
        seat.answered = true;
        seat.watchUntil = std::chrono::steady_clock::now() + kWatchAfterAnswer;
        callback = seat.callback;
        if (announcements && callback) {
            for (const auto& [id, other] : seats_) {
                // Example: A is seated, then B, and announce(B) passes A over because A is not
                // answered yet. When A is answered, B is not in A's known ids and is sent now.
                // Members without a client, such as scripted ones and phones, are left out.
                if (id == termID || !other.callback || seat.known.count(id))
                    continue;
                // Marked under the same lock in which announce() tests it, so whichever of the two
                // comes first sends the entry and the other skips it.
                seat.known.insert(id);
                missed.push_back(other.member);
            }
        }
    }
    if (!callback)
        return;
    MeetingRoomPtr self = this;
    if (!missed.empty())
        post([self, callback, missed] {
            for (const C::Member& m : missed)
                if (self->contains(m.termID))
                    sendEntered(self, callback, m);
        });
    checkSession(termID, callback);
}

// Tells the other clients of a member that seat() has already placed. Clients still waiting for
// their login response are skipped, and answered() makes up for it.
void MeetingRoom::announce(const C::Member& member)
{
    const short id = member.termID;
    std::vector<C::ConferenceCallbackPrx> others;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!seats_.count(id))
            return; // gone before it was announced
        for (auto& [otherId, seat] : seats_) {
            if (otherId == id || !seat.callback || !seat.answered || seat.known.count(id))
                continue;
            // Marked when the entry is queued, not when it arrives, so a second announce() of the
            // same member sends nothing more to this client.
            seat.known.insert(id);
            others.push_back(seat.callback);
        }
    }
    // Each entry goes to every other client at once, without waiting for one answer
    // before the next call: a member that is slow to answer (or gone, until its call-back
    // times out) must not hold the entry back from the rest, which at a few hundred
    // members made the last ones heard of many seconds late. The calls still leave in
    // queue order on the one connection to the router, so each client hears the changes
    // in the same order as before.
    // A member dropped between here and the job (its "left" then queued before this
    // entry) is not announced at all: the others would keep it for good.
    MeetingRoomPtr self = this;
    post([self, others, member] {
        if (!self->contains(member.termID))
            return;
        for (const auto& client : others)
            sendEntered(self, client, member);
    });
}

// Pings the client without waiting for the answer, which comes to the Check object. That object
// holds a handle to the room, so the room outlives the ping.
void MeetingRoom::checkSession(short termID, const C::ConferenceCallbackPrx& callback)
{
    class Check : public IceUtil::Shared {
      public:
        Check(MeetingRoomPtr room, C::ConferenceCallbackPrx client, short termID)
            : room_(std::move(room)), client_(std::move(client)), termID_(termID)
        {
        }
        void alive() {}
        // Every failure is passed on, but dropIfGone() acts only on ObjectNotExistException; a
        // time-out or a broken connection does not cost the member its seat.
        void failed(const Ice::Exception& ex)
        {
            if (dynamic_cast<const Ice::ObjectNotExistException*>(&ex))
                std::cerr << "room: member " << termID_ << " has no session at the router any more"
                          << std::endl;
            room_->dropIfGone(ex, client_);
        }

      private:
        MeetingRoomPtr room_;
        C::ConferenceCallbackPrx client_;
        short termID_;
    };
    IceUtil::Handle<Check> check = new Check(this, callback, termID);
    // On a connection of its own to the router: behind the entries and leavings queued for
    // hundreds of clients the answer would come minutes late, and a session that is gone
    // fails at the router at once.
    callback->ice_connectionId("sessions")
        ->begin_ice_ping(Ice::newCallback_Object_ice_ping(check, &Check::alive, &Check::failed));
}

namespace {

// The time of day for a log line, "12:03:31.082".
std::string timeOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::ostringstream out;
    out << std::put_time(&tm, "%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << ms;
    return out.str();
}

} // namespace

void MeetingRoom::dropIfGone(const Ice::Exception& ex, const C::ConferenceCallbackPrx& callback)
{
    // The router knows no session of the call-back's category: the client is gone.
    if (!callback || !dynamic_cast<const Ice::ObjectNotExistException*>(&ex))
        return;
    short gone = 0;
    std::function<void(const std::string&)> recorder;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The seat is looked up by the proxy's identity, because the proxies themselves differ in
        // time-out or connection id, and because the member's id may belong to a newer login by
        // now.
        for (const auto& [id, seat] : seats_)
            if (seat.callback && seat.callback->ice_getIdentity() == callback->ice_getIdentity()) {
                gone = id;
                break;
            }
        recorder = recorder_;
    }
    if (gone == 0)
        return;
    std::cerr << timeOfDay() << " room: member " << gone << " dropped, its session is gone" << std::endl;
    // The lock was released after the search, so the seat may have changed hands. Passing the
    // call-back makes removeSeat() compare the identity again and leave a newer client seated.
    removeSeat(gone, gone, C::LEFT_REASON_TIMEOUT, callback);
    if (recorder)
        recorder("room drop " + std::to_string(gone));
}

// Adds a member that has no client behind it. An id already in use keeps its present member, and
// no entry is sent from here; that is left to announce().
void MeetingRoom::addScripted(const C::Member& member)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!seats_.emplace(member.termID, Seat{member, nullptr}).second)
        return;
    // Clients that knew an earlier member under this id hear of the new one.
    for (auto& [id, seat] : seats_)
        seat.known.erase(member.termID);
}

C::MemberSeq MeetingRoom::members() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    C::MemberSeq out;
    for (const auto& [id, seat] : seats_)
        out.push_back(seat.member);
    return out;
}

bool MeetingRoom::contains(short termID) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return seats_.count(termID) != 0;
}

bool MeetingRoom::hasClient(short termID) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = seats_.find(termID);
    return it != seats_.end() && it->second.callback;
}

bool MeetingRoom::isLocked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return locked_;
}

int MeetingRoom::option() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return option_;
}

// Counts up from `first` to an id without a seat: with 1, 2 and 4 taken, freeTermID(1) gives 3.
// The id is not reserved and stays free only until someone is seated under it.
short MeetingRoom::freeTermID(short first) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    short id = first;
    while (seats_.count(id))
        ++id;
    return id;
}

std::string MeetingRoom::describe() const
{
    std::ostringstream out;
    // members() returns a copy taken under the lock, so the text is built without holding it. The
    // int() casts make the role byte print as a number and not as a character.
    for (const C::Member& m : members())
        out << m.termID << " " << m.nickname << " actor=" << int(m.actor) << " audio=" << int(m.audioStatus)
            << " bind=" << m.bindID << " type=" << int(m.termType) << "\n";
    return out.str();
}

C::HistoryMemberNames MeetingRoom::historyNames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return history_;
}

// Empties the room without telling the clients. The actor hook and the recorder stay set, and jobs
// already queued still run, though queued entries are skipped because contains() no longer finds
// the member.
void MeetingRoom::reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    seats_.clear();
    history_.clear();
    locked_ = false;
    option_ = 0;
    agenda_.clear();
    accounts_.clear();
    invitees_.clear();
}

// Waits until the jobs queued before this call have run, for at most 30 seconds. Entries and
// leavings are only sent by their jobs, so their answers may still be outstanding afterwards.
void MeetingRoom::drain()
{
    // Shared with the job, since the job may run after the wait here has timed out and this
    // function has returned.
    auto done = std::make_shared<std::promise<void>>();
    post([done] { done->set_value(); });
    done->get_future().wait_for(std::chrono::seconds(30));
}

void MeetingRoom::setActorHook(std::function<void(short, Ice::Byte)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    actorHook_ = std::move(hook);
}

void MeetingRoom::setRecorder(std::function<void(const std::string&)> recorder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    recorder_ = std::move(recorder);
}

// Moves a role: the first member holding all bits of `actor` loses them and termID gains them. If
// termID has no seat the role is still taken from its holder, and the clients are told in either
// case.
void MeetingRoom::setActor(short op, short termID, Ice::Byte actor)
{
    std::map<short, Ice::Byte> changed;
    std::function<void(short, Ice::Byte)> hook;
    {
        // The role moves: its holder loses it, the new member gains it.
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, seat] : seats_)
            if ((seat.member.actor & actor) == actor) {
                // The test above found all these bits set, so the exclusive-or clears exactly
                // them. Moving role 2 from a member with bits 6 leaves it 4, and a new holder with
                // bits 1 gets 3.
                seat.member.actor ^= actor;
                // Keyed by member, so that when the holder is given its own role again the later
                // entry replaces this one and the hook hears only the final bits.
                changed[id] = seat.member.actor;
                break;
            }
        auto it = seats_.find(termID);
        if (it != seats_.end()) {
            it->second.member.actor |= actor;
            changed[termID] = it->second.member.actor;
        }
        hook = actorHook_;
    }
    if (hook)
        for (const auto& [id, bits] : changed)
            hook(id, bits);
    callClients(
        0, [op, termID, actor](const C::ConferenceCallbackPrx& c) { c->actorChanged(op, termID, actor); });
}

// Sets or clears the assistant bit of one member only; unlike setActor() it takes the bit from
// nobody else, so several members can hold it. Without a seat the hook is not called, but the
// clients are still told.
void MeetingRoom::setAssistant(short op, short termID, bool assistant)
{
    std::function<void(short, Ice::Byte)> hook;
    Ice::Byte bits = 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = seats_.find(termID);
        if (it != seats_.end()) {
            Ice::Byte& actor = it->second.member.actor;
            actor = assistant ? (actor | C::ASSISTANT_AT) : (actor & ~C::ASSISTANT_AT);
            bits = actor;
            found = true;
        }
        hook = actorHook_;
    }
    if (hook && found)
        hook(termID, bits);
    callClients(0, [op, termID, assistant](const C::ConferenceCallbackPrx& c) {
        c->notifyAssistantChanged(op, termID, assistant);
    });
}

// Returns false, changing nothing, when another member has exactly this nickname. A member may be
// given the name it already has, and that is announced too.
bool MeetingRoom::rename(short op, short termID, const std::string& nickname)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [id, seat] : seats_)
            if (id != termID && seat.member.nickname == nickname)
                return false;
        auto it = seats_.find(termID);
        if (it != seats_.end())
            it->second.member.nickname = nickname;
    }
    callClients(0, [op, termID, nickname](const C::ConferenceCallbackPrx& c) {
        c->nicknameChanged(op, termID, nickname);
    });
    return true;
}

void MeetingRoom::changeOption(int option)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        option_ = option;
    }
    callClients(0, [option](const C::ConferenceCallbackPrx& c) { c->optionChanged(option); });
}

// Applies the changes in order; a change with termID 0 is for every member. The clients then get
// one call per change, in the same order.
void MeetingRoom::changeRights(const C::ChangedRightsSeq& changes)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const C::ChangedRights& change : changes) {
            for (auto& [id, seat] : seats_) {
                if (change.termID != 0 && change.termID != id)
                    continue;
                C::ByteList& rights = seat.member.rights;
                // Codes are added first, each at most once, and then removed, so a code in both
                // lists ends up absent. Rights {1, 2} with 2 and 3 added and 1 removed become {2,
                // 3}.
                for (Ice::Byte code : change.addRights)
                    if (std::find(rights.begin(), rights.end(), code) == rights.end())
                        rights.push_back(code);
                for (Ice::Byte code : change.delRights)
                    rights.erase(std::remove(rights.begin(), rights.end(), code), rights.end());
            }
        }
    }
    for (const C::ChangedRights& change : changes)
        callClients(0, [change](const C::ConferenceCallbackPrx& c) { c->rightChanged(change); });
}

void MeetingRoom::remove(short op, short termID, const std::string& reason)
{
    removeSeat(op, termID, reason, nullptr);
}

// The one place where a single member loses its seat. With `only` set the seat goes only if it
// still belongs to that call-back; a null `only`, as remove() passes, skips the test.
void MeetingRoom::removeSeat(short op, short termID, const std::string& reason,
                             const C::ConferenceCallbackPrx& only)
{
    std::string category;
    std::vector<C::ConferenceCallbackPrx> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = seats_.find(termID);
        if (it == seats_.end())
            return;
        if (only &&
            (!it->second.callback || it->second.callback->ice_getIdentity() != only->ice_getIdentity()))
            return;
        // Taken before the seat is erased, since the clients are sent it with the leaving; it
        // stays empty for a member without a client.
        if (it->second.callback)
            category = it->second.callback->ice_getIdentity().category;
        history_[termID] = it->second.member.nickname;
        for (auto& [id, seat] : seats_) {
            // Forgetting the id lets a later member under it be announced to this client as a new
            // one.
            seat.known.erase(termID);
            // The member leaving on its own, or gone, does not hear about it.
            const bool own = reason == C::LEFT_REASON_EXIT || reason == C::LEFT_REASON_TIMEOUT;
            if (seat.callback && (id != termID || !own))
                targets.push_back(seat.callback);
        }
        // Erased only after the loop, so that a member removed for any other reason is still among
        // the targets and hears of its own removal.
        seats_.erase(it);
    }
    MeetingRoomPtr self = this;
    post([self, targets, op, termID, category, reason] {
        for (const auto& client : targets)
            sendLeft(self, client, op, termID, category, reason);
    });
}

void MeetingRoom::lock(bool locked)
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        locked_ = locked;
    }
    callClients(0, [locked](const C::ConferenceCallbackPrx& c) { c->roomStateChanged(locked); });
}

void MeetingRoom::setAgenda(const std::string& agenda)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        agenda_ = agenda;
    }
    callClients(0, [agenda](const C::ConferenceCallbackPrx& c) { c->agendaUpdated(agenda); });
}

// Only members with the host role are asked; without a host that has a client, nobody is called.
void MeetingRoom::applyDemo(short applicant)
{
    const auto hosts = clients([](const Seat& s) { return (s.member.actor & C::HOST_AT) != 0; });
    postTo(hosts, [applicant](const C::ConferenceCallbackPrx& c) { c->notifyApplyDemo(applicant); });
}

void MeetingRoom::rejectDemo(short op, short applicant)
{
    callClients(applicant, [op, applicant](const C::ConferenceCallbackPrx& c) {
        c->notifyApplyRejected(op, applicant);
    });
}

void MeetingRoom::appStatus(short termID, bool active)
{
    // The call takes two lists, the members now active and those no longer so. Member 3 becoming
    // inactive is sent as an empty list and {3}.
    const Ice::ShortSeq one{termID};
    const Ice::ShortSeq none;
    callClients(0, [one, none, active](const C::ConferenceCallbackPrx& c) {
        c->updateAppStatus(active ? one : none, active ? none : one);
    });
}

void MeetingRoom::netState(short termID, int level, bool wifi)
{
    callClients(0, [termID, level, wifi](const C::ConferenceCallbackPrx& c) {
        c->notifyNetDetectResults(termID, level, wifi);
    });
}

// Asks one client for its status and hands the answer to `done` on the worker thread, or null when
// the member has no client or the call fails. The map is valid only during `done`. The worker
// waits for the answer, so later jobs wait too.
void MeetingRoom::relayStatus(short op, short target, int valueTime,
                              const std::function<void(const C::StringStringMap*)>& done)
{
    const auto targets = clients([target](const Seat& s) { return s.member.termID == target; });
    post([targets, op, valueTime, done] {
        if (targets.empty()) {
            done(nullptr);
            return;
        }
        try {
            const C::StringStringMap status = targets.front()->notifyReportStatus(op, valueTime);
            done(&status);
        } catch (const Ice::Exception&) {
            done(nullptr);
        }
    });
}

void MeetingRoom::setAccount(short termID, const C::ContactIdType& account)
{
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[termID] = account;
}

// True only for a seated member with a client and a stored account; otherwise `out` is left alone.
// The seat is tested because removing a member does not delete its account.
bool MeetingRoom::accountOf(short termID, C::ContactIdType& out) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto seat = seats_.find(termID);
    auto account = accounts_.find(termID);
    if (seat == seats_.end() || !seat->second.callback || account == accounts_.end())
        return false;
    out = account->second;
    return true;
}

// Entries are kept by type and phone number, so a contact invited again, or listed twice,
// overwrites its earlier entry.
void MeetingRoom::storeInvitees(C::INVITE_TYPE type, const C::ContactSeq& contacts, int state)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const C::Contact& contact : contacts) {
        C::InvitedMember& entry = invitees_[type][contact.phone];
        entry.contact = contact;
        entry.flag = false;
        entry.state = state;
    }
}

C::InvitedMembersDict MeetingRoom::invitees() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    C::InvitedMembersDict out;
    for (const auto& [type, byPhone] : invitees_) {
        // The list is created even when the type has no entries left, so a type whose invitees
        // were all removed appears with an empty list.
        C::InvitedMembers& list = out[static_cast<C::INVITE_TYPE>(type)];
        for (const auto& [phone, entry] : byPhone)
            list.push_back(entry);
    }
    return out;
}

// Searches all types by the contact's id and id type, not by phone number, and copies the first
// match. `out` is untouched when nothing matches.
bool MeetingRoom::findInvitee(const C::ContactIdType& id, C::InvitedMember& out) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [type, byPhone] : invitees_)
        for (const auto& [phone, entry] : byPhone)
            if (entry.contact.id == id.id && entry.contact.type == id.type) {
                out = entry;
                return true;
            }
    return false;
}

void MeetingRoom::removeInvitee(C::INVITE_TYPE type, const std::string& phone)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // find() rather than [], which would add an empty group for a type that was never used.
    auto it = invitees_.find(type);
    if (it != invitees_.end())
        it->second.erase(phone);
}

// Changes only the name of an entry that exists, found by the contact's phone number, and sends no
// call to the clients.
bool MeetingRoom::renameInvitee(C::INVITE_TYPE type, const C::Contact& contact)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = invitees_.find(type);
    if (it == invitees_.end())
        return false;
    auto entry = it->second.find(contact.phone);
    if (entry == it->second.end())
        return false;
    entry->second.contact.name = contact.name;
    return true;
}

// Records the new state, adding the entry if this phone number has none, and sends every client a
// copy made under the lock.
void MeetingRoom::inviteState(C::INVITE_TYPE type, const C::Contact& contact, int state)
{
    C::InvitedMember member{};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        C::InvitedMember& entry = invitees_[type][contact.phone];
        entry.contact = contact;
        entry.state = state;
        member = entry;
    }
    callClients(0,
                [type, member](const C::ConferenceCallbackPrx& c) { c->inviteStateChanged(type, member); });
}

// Seats a phone as a member of its own and binds it to the member with the same account, if one is
// seated. Returns the phone's new id.
short MeetingRoom::enterPhone(const C::Contact& contact)
{
    C::Member phone{};
    phone.bindID = 0;
    phone.termType = C::TERM_PHONE;
    phone.nickname = contact.name.empty() ? contact.phone : contact.name;
    phone.actor = C::NORMAL_AT;
    phone.audioStatus = C::AS_OPENED;
    phone.videoStatus = C::VS_NODEVICE;
    phone.enableVideo = false;
    phone.contactId.id = contact.id;
    phone.contactId.type = contact.type;
    phone.phoneNumber = contact.phone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Phone ids are searched from 100 up. freeTermID() cannot be used here because it locks
        // mutex_ again; picking the id and seating the phone under one lock keeps two phones from
        // getting the same id.
        short id = 100;
        while (seats_.count(id))
            ++id;
        phone.termID = id;
        for (const auto& [termID, account] : accounts_) {
            auto seat = seats_.find(termID);
            // Accounts outlive their seats, so the member must still be there. For member 3 and
            // phone 100 the phone's bindID becomes 3 and the member's becomes 100.
            if (seat != seats_.end() && account.id == contact.id && account.type == contact.type) {
                phone.bindID = termID;
                seat->second.member.bindID = phone.termID;
                break;
            }
        }
        seats_.emplace(phone.termID, Seat{phone, nullptr});
    }
    callClients(0, [phone](const C::ConferenceCallbackPrx& c) { c->entered(phone); });
    return phone.termID;
}

void MeetingRoom::hangUp(short op, const C::ContactIdType& id)
{
    C::InvitedMember entry{};
    // Done before the lock below, since both calls lock mutex_ themselves. It also queues the
    // hung-up state ahead of the phone's leaving, so the clients are called in that order.
    if (findInvitee(id, entry))
        inviteState(C::INV_TYPE_PSTN, entry.contact, C::PSTN_HUNG);
    short phoneTerm = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [termID, seat] : seats_)
            if (seat.member.termType == C::TERM_PHONE && seat.member.contactId.id == id.id &&
                seat.member.contactId.type == id.type)
                phoneTerm = termID;
        for (auto& [termID, seat] : seats_)
            if (phoneTerm != 0 && seat.member.bindID == phoneTerm)
                seat.member.bindID = 0;
    }
    if (phoneTerm != 0)
        remove(op, phoneTerm, C::LEFT_REASON_EXIT);
}

} // namespace peers
