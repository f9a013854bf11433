// A meeting member for tests and tools: it opens a router session, publishes servants of
// the conference, video, screen-share, whiteboard, media, file-notice, chat, question,
// notice, roll-call and bridge call-backs that record every
// call as a line ("VideoCallback.updateStatus 2 3 2"), and logs in to the test control
// server. The control interfaces come from its login response.
#pragma once

#include <Glacier2/Router.h>
#include <Ice/Ice.h>

#include <ice/Control/Conference.h>
#include <ice/Control/Media.h>
#include <ice/Control/ScreenShare.h>
#include <ice/Control/Video.h>
#include <ice/Control/WhiteBoard.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

// The call-backs one member received, in arrival order.
class CallbackLog : public IceUtil::Shared {
  public:
    void add(const std::string& line);
    std::vector<std::string> lines() const;
    // Lines that begin with prefix.
    std::vector<std::string> matching(const std::string& prefix) const;
    // Waits until pred holds for the lines (or the time-out passes); returns pred's last value.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& pred,
                 int timeoutMs = 10000) const;
    // Waits until a line that begins with prefix arrived.
    bool waitForLine(const std::string& prefix, int timeoutMs = 10000) const;
    void clear();

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
};
typedef IceUtil::Handle<CallbackLog> CallbackLogPtr;

// The four call-back servants, each writing to one log. The video servant answers a
// camera-list request with `cameras`.
Ice::ObjectPtr makeVideoCallback(const CallbackLogPtr& log, const Conference::VideoDeviceList& cameras);
Ice::ObjectPtr makeScreenShareClient(const CallbackLogPtr& log);
Ice::ObjectPtr makeWhiteBoardCallback(const CallbackLogPtr& log);
Ice::ObjectPtr makeMediaCallback(const CallbackLogPtr& log);
Ice::ObjectPtr makeConferenceCallback(const CallbackLogPtr& log);
// The file-notice, chat, question, notice, roll-call and bridge call-back servants, by
// the identity each is published under.
std::map<std::string, Ice::ObjectPtr> makeContentCallbacks(const CallbackLogPtr& log);

class RecordingMember {
  public:
    // routerProxy: "Access/router:tcp -h ... -p ..." as peers.env holds it.
    RecordingMember(const std::string& routerProxy, int memberID, const std::string& nickname);
    ~RecordingMember();
    RecordingMember(const RecordingMember&) = delete;
    RecordingMember& operator=(const RecordingMember&) = delete;

    // Logs in to meeting meetID through the router; extra servants (such as an
    // "MS.Ferrylink") join the login's servant dictionary; one named like a recording
    // servant ("ConferenceCallback" ...) takes that servant's place.
    Conference::LoginResponse login(int meetID,
                                    const Conference::ModuleDict& extra = Conference::ModuleDict());

    short termID() const { return rsp_.termID; }
    const Conference::LoginResponse& response() const { return rsp_; }
    CallbackLog& log() { return *log_; }
    const Ice::CommunicatorPtr& communicator() const { return communicator_; }
    // Publishes another servant on the member's call-back adapter.
    Ice::ObjectPrx publish(const Ice::ObjectPtr& servant, const std::string& name);

    Conference::VideoCtrlPrx video() const;
    Conference::ScreenShareCtrlPrx screenShare() const;
    Conference::WhiteBoardCtrlPrx whiteBoard() const;
    Conference::MediaCtrlPrx media() const;
    // A server object of the login response narrowed without asking the server, e.g.
    // as<Conference::IMSessionPrx>("IMSession").
    template <class Prx> Prx as(const std::string& name) const { return Prx::uncheckedCast(session(name)); }
    Ice::ObjectPrx session(const std::string& name) const;

    Conference::VideoDeviceList cameras;     // what the member answers when asked for its cameras
    Conference::StringStringMap clientProps; // sent with the login ("client_pdType" ...)

  private:
    Ice::CommunicatorPtr communicator_;
    Glacier2::RouterPrx router_;
    Ice::ObjectAdapterPtr adapter_;
    CallbackLogPtr log_;
    int memberID_;
    std::string nickname_;
    Conference::LoginResponse rsp_{};
};

} // namespace peers
