// The meeting the test control server plays: who is logged in (terminal id, role, the
// call-back objects each login published), the per-member server objects each control
// interface hands out in the login response, and the member's media streams on the relay.
//
// A control interface joins by registering itself (see ControlInterfaces.h); it keeps
// its own meeting state in its own file.
#pragma once

#include "ScriptState.h"
#include "SendOrder.h"

#include <ice/Control/Conference.h>
#include <ice/MS/MS.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace peers {

struct MemberEntry {
    short termID = 0;
    int memberID = 0;
    std::string nickname;
    Ice::Byte actor = 0;
    Conference::ModuleDict servants; // the login's call-back objects by identity name
};

// Who may make a request, as bits a rule table names and a caller's facts hold.
enum Who : unsigned {
    kAnyone = 1u << 0,
    kHost = 1u << 1,      // actor bit HOST_AT
    kPresenter = 1u << 2, // actor bit DEMO_AT
    kAnyRole = 1u << 3,   // any actor bit
    kSharer = 1u << 4,    // the member sharing (screen or media file)
    kController = 1u << 5,
    kCreator = 1u << 6, // the board's creator
    kOthers = 1u << 7,  // anyone but the sharer
    kMarker = 1u << 8,  // the sharer, or any member while others may mark
};

// To whom a request's notification goes.
enum class Audience { None, All, Sharer, Target, Caller };

// One row of a servant's rule table.
struct Rule {
    const char* op;
    unsigned who;
    Audience audience;
    const char* refusal; // the description of the refusal when the caller may not
};

const Rule* findRule(const Rule* begin, const Rule* end, const std::string& op);

class Meeting : public IceUtil::Shared {
  public:
    typedef std::function<Ice::ObjectPtr(short termID)> ServantFactory;
    typedef std::function<void(Conference::LoginResponse&, short termID)> LoginFill;
    typedef std::function<void(short termID)> MemberHook;

    explicit Meeting(const ScriptStatePtr& script) : script_(script) {}

    // Registers one control interface: its servant per member under `name` in the login
    // response, what it adds to the response, what it does when a member leaves or the
    // script is reset, and what it does once a member's login answer has gone out (the
    // media streams of what runs already, which the member joins late).
    void addInterface(const std::string& name, ServantFactory make, LoginFill fill = LoginFill(),
                      MemberHook left = MemberHook(), std::function<void()> reset = std::function<void()>(),
                      MemberHook seated = MemberHook());

    // The member's terminal id: the scripted "Login.TermID" when set, the id the same
    // member id had before, or the next free id from 1.
    short enter(const Conference::LoginRequest& request, const std::string& nickname);
    void fillLogin(Conference::LoginResponse& rsp, short termID, const Ice::ObjectAdapterPtr& adapter);
    // The member's login answer has gone out and the member holds its seat: each interface
    // opens what the member joins. Calls the member: never under a lock.
    void seated(short termID);
    void reset();

    bool has(short termID) const;
    MemberEntry member(short termID) const;
    std::vector<short> termIDs() const;
    // The member's call-back object published under `identity`, or null.
    Ice::ObjectPrx callback(short termID, const std::string& identity) const;
    // The member requests of the conference session move roles; each listener hears of
    // every change, outside the meeting's lock.
    void setActor(short termID, Ice::Byte actor);
    void addActorListener(MemberHook listener);
    // The first member whose role bits hold all of `bits`, or 0.
    short holderOf(Ice::Byte bits) const;
    // The caller's role bits as rule facts (kAnyone always set).
    unsigned roleFacts(short termID) const;

    // Media streams of a member on the relay, allocated through its MS.Ferrylink servant:
    // a receiving stream of `src`'s content, or the sending stream of the member's own.
    // Calls the member synchronously: never under a servant's lock.
    void openStream(short termID, MS::VideoContentType kind, short src, MS::MediaStreamIOMode mode);
    void closeStream(short termID, MS::VideoContentType kind, short src, MS::MediaStreamIOMode mode);

    const ScriptStatePtr& script() const { return script_; }
    // The order in which the servants' decided requests send their notifications.
    SendOrder& sendOrder() { return sendOrder_; }

  private:
    struct Interface {
        std::string name;
        ServantFactory make;
        LoginFill fill;
        MemberHook left;
        std::function<void()> reset;
        MemberHook seated;
    };
    typedef std::tuple<short, int, short, int> StreamKey;

    ScriptStatePtr script_;
    SendOrder sendOrder_;
    mutable std::mutex mutex_;
    std::vector<Interface> interfaces_;
    std::vector<MemberHook> actorListeners_;
    std::map<short, MemberEntry> members_;
    std::map<StreamKey, int> streams_;
    int sessions_ = 0;
};
typedef IceUtil::Handle<Meeting> MeetingPtr;

// Runs notifications after a servant's lock is released: collected while deciding,
// sent in order afterwards.
class Outbox {
  public:
    void add(std::function<void()> send) { sends_.push_back(std::move(send)); }
    void flush()
    {
        for (auto& send : sends_)
            send();
        sends_.clear();
    }

  private:
    std::vector<std::function<void()>> sends_;
};

} // namespace peers
