// The meeting as the test control server keeps it: who is in (logged-in clients with
// their call-back proxies, and scripted members without one), the roles, option bits,
// room lock and agenda, and the call-backs the member requests cause. Call-backs go out
// in request order from one thread, so every client sees the changes in the same order.
#pragma once

#include <ice/Control/Conference.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace peers {

class MeetingRoom : public IceUtil::Shared {
  public:
    explicit MeetingRoom(int callbackTimeoutMs = 5000);
    ~MeetingRoom() override;
    void stop();

    // A client takes its seat (an id already taken is replaced) and gets everybody else
    // in the same step, so that two clients logging in at once both see each other.
    // loginOrder, when not 0, counts the logins as they came: the seat of a later login
    // of the member stays (the answer to an earlier one came late, after its client gave
    // it up), and *seated (when given) is then false.
    Conference::MemberSeq seat(const Conference::Member& member,
                               const Conference::ConferenceCallbackPrx& callback, int loginOrder = 0,
                               bool* seated = nullptr);
    // The client's login answer has left. With announcements on, it now hears of the
    // members seated since its answer was made. Then its session is checked: a client
    // that gave up its login before the answer came has no session at the router any
    // more, and its seat goes. A client can still give its login up after the answer
    // left (the answer reaching it after its 30 s): its session is checked again every
    // few seconds for kWatchAfterAnswer, so that such a seat goes within seconds, not
    // only when some later call-back to it happens to fail.
    void answered(short termID, bool announcements);
    // The others hear `entered`; each after its own login answer has left, and only those
    // whose answer did not list the newcomer, so every client hears of every member once.
    // Sent to all of them without waiting for each answer: a slow client delays nobody else.
    void announce(const Conference::Member& member);
    // A member without a client (named in the scenario or entered by a test).
    void addScripted(const Conference::Member& member);
    // Every member, in id order.
    Conference::MemberSeq members() const;
    bool contains(short termID) const;
    // A logged-in client (not a scripted member) has that id.
    bool hasClient(short termID) const;
    bool isLocked() const;
    int option() const;
    // termID 0: the first member with that free id from `first` on.
    short freeTermID(short first) const;
    // The member table as "id nickname actor=.. audio=.. bind=.. type=.." lines.
    std::string describe() const;
    Conference::HistoryMemberNames historyNames() const;
    void reset();
    // Told each member's new actor bits when a request moved a role.
    void setActorHook(std::function<void(short termID, Ice::Byte actor)> hook);
    // Takes a line for the request log when the room drops a member on its own.
    void setRecorder(std::function<void(const std::string& line)> recorder);
    // Returns once every call-back queued so far has been made.
    void drain();

    // The effects of the member requests; `op` is the requesting member.
    void setActor(short op, short termID, Ice::Byte actor);
    void setAssistant(short op, short termID, bool assistant);
    // False when another member already has that name.
    bool rename(short op, short termID, const std::string& nickname);
    void changeOption(int option);
    void changeRights(const Conference::ChangedRightsSeq& changes);
    void remove(short op, short termID, const std::string& reason);
    void lock(bool locked);
    void setAgenda(const std::string& agenda);
    void applyDemo(short applicant);
    void rejectDemo(short op, short applicant);
    void appStatus(short termID, bool active);
    void netState(short termID, int level, bool wifi);
    // Asks the target client for its status report and hands the answer (or the
    // failure) to done, from the call-back thread.
    void relayStatus(short op, short target, int valueTime,
                     const std::function<void(const Conference::StringStringMap*)>& done);

    // The telephone side. The account contact a client logged in with: a call to that
    // contact enters a telephone member bound to the client.
    void setAccount(short termID, const Conference::ContactIdType& account);
    // The account of a logged-in client; false for a scripted member or an empty seat.
    bool accountOf(short termID, Conference::ContactIdType& out) const;
    // Stores the invitees (one per number) with the state, replacing the same numbers.
    void storeInvitees(Conference::INVITE_TYPE type, const Conference::ContactSeq& contacts, int state);
    Conference::InvitedMembersDict invitees() const;
    // The invitee with that contact id and type, if any.
    bool findInvitee(const Conference::ContactIdType& id, Conference::InvitedMember& out) const;
    void removeInvitee(Conference::INVITE_TYPE type, const std::string& phone);
    // False when the number is no invitee of that type.
    bool renameInvitee(Conference::INVITE_TYPE type, const Conference::Contact& contact);
    // Stores the state and tells every client with inviteStateChanged.
    void inviteState(Conference::INVITE_TYPE type, const Conference::Contact& contact, int state);
    // The called contact enters as a telephone member (bound to the client whose
    // account it is); returns its terminal id.
    short enterPhone(const Conference::Contact& contact);
    // Hangs up the call of that contact: state 4 to every client, its member leaves.
    void hangUp(short op, const Conference::ContactIdType& id);

    // A client whose session is gone (a call-back to it failed with the router knowing no
    // session of its category) leaves the meeting as after a time-out.
    void dropIfGone(const Ice::Exception& ex, const Conference::ConferenceCallbackPrx& callback);

    // Runs call on the call-back thread with the proxy of every client (termID 0) or of
    // one; a client that cannot be reached is skipped. Returns the number of clients.
    size_t callClients(short termID,
                       const std::function<void(const Conference::ConferenceCallbackPrx&)>& call);

  private:
    struct Seat {
        Conference::Member member{};
        Conference::ConferenceCallbackPrx callback;
        // A client whose login answer has not left yet hears nothing of entries.
        bool answered = true;
        int loginOrder = 0;
        // The members this client was told of: in its login answer or by `entered`.
        std::set<short> known{};
        // Until when its session is checked again and again (see answered).
        std::chrono::steady_clock::time_point watchUntil{};
    };
    static constexpr std::chrono::seconds kWatchAfterAnswer{35};
    static constexpr std::chrono::seconds kWatchPeriod{2};
    // Takes the member's seat away; with `only`, only while that client still holds it
    // (a later login of the member may have taken the seat since the client was found).
    void removeSeat(short op, short termID, const std::string& reason,
                    const Conference::ConferenceCallbackPrx& only);
    void sweep();
    void checkSession(short termID, const Conference::ConferenceCallbackPrx& callback);
    void post(std::function<void()> job);
    void postTo(const std::vector<Conference::ConferenceCallbackPrx>& targets,
                const std::function<void(const Conference::ConferenceCallbackPrx&)>& call);
    void run();
    // The proxies of all clients (or those matching), taken under the lock.
    std::vector<Conference::ConferenceCallbackPrx>
    clients(const std::function<bool(const Seat&)>& which) const;

    int callbackTimeoutMs_;
    mutable std::mutex mutex_;
    std::map<short, Seat> seats_;
    Conference::HistoryMemberNames history_;
    bool locked_ = false;
    int option_ = 0;
    std::string agenda_;
    std::function<void(short, Ice::Byte)> actorHook_;
    std::function<void(const std::string&)> recorder_;
    std::map<short, Conference::ContactIdType> accounts_;
    // By invite type, then by number.
    std::map<int, std::map<std::string, Conference::InvitedMember>> invitees_;

    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread worker_;
    std::condition_variable sweepWake_;
    std::thread sweeper_;
};
typedef IceUtil::Handle<MeetingRoom> MeetingRoomPtr;

} // namespace peers
