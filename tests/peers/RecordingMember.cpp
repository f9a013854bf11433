/*
 * Plays a conference member whose incoming call-backs are written to a log that a test can search
 * or wait on. The constructor opens a router session and an object adapter; login() publishes the
 * servants there, sends their proxies to the conference room and keeps the reply, from which
 * video(), screenShare() and the like take their control proxies. Call-backs arrive on Ice threads
 * while the test reads on its own, so CallbackLog guards its lines with a mutex and wakes waiting
 * readers on each new line.
 */
#include "RecordingMember.h"

#include "CallbackText.h"

#include "tests/support/NullConferenceCallback.h"

#include <sstream>

namespace peers {

namespace {

using calllog::line;

// The text before the arguments is Interface.operation. Tests find lines by this prefix, so
// changing it breaks their searches without any compile error.
#define ZT_LOG(op, ...) log_->add(line(op, ##__VA_ARGS__))

// Besides logging, this servant has one call to answer: the request for the camera list. The
// others return nothing to the caller.
class VideoCallbackI : public Conference::VideoCallback {
  public:
    VideoCallbackI(const CallbackLogPtr& log, const Conference::VideoDeviceList& cameras)
        : log_(log), cameras_(cameras)
    {
    }
    void notifyAllowVideoWall(bool b, Ice::Short opId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyAllowVideoWall", b, opId);
    }
    void updateStatus(Ice::Short termId, Conference::VSTATUS vs, Ice::Short opId,
                      const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.updateStatus", termId, vs, opId);
    }
    void notifyOpenVideo(Ice::Short opId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyOpenVideo", opId);
    }
    void startVideoByManager(const Ice::Current&) override { ZT_LOG("VideoCallback.startVideoByManager"); }
    void notifyEnableVideo(Ice::Short termId, bool b, Ice::Short opId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyEnableVideo", termId, b, opId);
    }
    void updateFocusWindow(Conference::WINDOW_MODE wm, Ice::Short termId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.updateFocusWindow", wm, termId);
    }
    void updateVLayout(Conference::VIDEOLAYOUTMODE vlo, Ice::Short opId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.updateVLayout", vlo, opId);
    }
    void enableUpload(bool upload, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.enableUpload", upload);
    }
    void generateIFrame(const Ice::Current&) override { ZT_LOG("VideoCallback.generateIFrame"); }
    void notifyRefuseOpenVideo(Ice::Short opId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyRefuseOpenVideo", opId);
    }
    // Asynchronous dispatch: the caller gets its result through cb and not from the return, so
    // without ice_response it would wait for an answer. The line is logged first, so it is already
    // in the log when the caller has the list.
    void getVideoDeviceList_async(const Conference::AMD_VideoCallback_getVideoDeviceListPtr& cb,
                                  const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.getVideoDeviceList");
        cb->ice_response(cameras_);
    }
    void setCamera(const Conference::VideoDeviceInfo& dev, Ice::Short opId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.setCamera", dev, opId);
    }
    // The operation name begins with that of setCamera, so a search for the prefix
    // VideoCallback.setCamera finds the lines of both calls.
    void setCameraById(Ice::Short termID, Ice::Short camID, Ice::Short opId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.setCameraById", termID, camID, opId);
    }
    void notifyVideoPolling(Ice::Short opId, bool start, Ice::Int interval, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyVideoPolling", opId, start, interval);
    }
    void notifyPollingVideo(Ice::Short opId, const Ice::StringSeq& ids, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyPollingVideo", opId, ids);
    }
    void notifyCameraNumberNumber(Ice::Short ncount, Ice::Short termId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyCameraNumberNumber", ncount, termId);
    }
    void notifyMultiCameras(bool b, Ice::Short termId, const Ice::Current&) override
    {
        ZT_LOG("VideoCallback.notifyMultiCameras", b, termId);
    }

  private:
    CallbackLogPtr log_;
    // A copy made when the servant is built. Changing the member's cameras after login() does not
    // change what this servant answers.
    Conference::VideoDeviceList cameras_;
};

// Records the screen sharing, remote control and marking calls without acting on them. A request
// for control, for example, is logged but not granted or refused, so the test has to send any
// reply itself.
class ScreenShareClientI : public Conference::ScreenShareClient {
  public:
    explicit ScreenShareClientI(const CallbackLogPtr& log) : log_(log) {}
    void notifyStartScreenShare(const Conference::ScreenShareInfo& info, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyStartScreenShare", info);
    }
    void notifyStopScreenShare(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyStopScreenShare", op);
    }
    void notifyCtrlReqState(Ice::Short op, bool allow, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyCtrlReqState", op, allow);
    }
    void notifyRequestCtrlRight(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyRequestCtrlRight", op);
    }
    void notifyCancelCtrlReq(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyCancelCtrlReq", op);
    }
    // op comes before target here as in notifyGiveCtrlRight. Both are Ice::Short, so the compiler
    // would not notice if they were swapped in the log call.
    void notifyRejectCtrlReq(Ice::Short op, Ice::Short target, Ice::Byte reason, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyRejectCtrlReq", op, target, reason);
    }
    void notifyGiveCtrlRight(Ice::Short op, Ice::Short target, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyGiveCtrlRight", op, target);
    }
    void notifyReleaseCtrlRight(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyReleaseCtrlRight", op);
    }
    void notifyCtrlMsg(Ice::Short op, const Conference::ByteList& data, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyCtrlMsg", op, data);
    }
    void notifyTmpSetRemoteCtrlState(Ice::Short op, bool stop, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyTmpSetRemoteCtrlState", op, stop);
    }
    void notifyRequestMarked(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyRequestMarked", op);
    }
    void notifyCancelMarkedReq(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyCancelMarkedReq", op);
    }
    void notifyStartMarked(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyStartMarked", op);
    }
    void notifyStopMarked(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyStopMarked", op);
    }
    void notifyEnableOtherMarked(Ice::Short op, bool enable, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyEnableOtherMarked", op, enable);
    }
    void notifyMakeIFrame(Ice::Int sn, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyMakeIFrame", sn);
    }
    void notifyMarkData(const Conference::MarkData& mark, const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyMarkData", mark);
    }
    void notifyClearAllMarks(const Ice::Current&) override
    {
        ZT_LOG("ScreenShareClient.notifyClearAllMarks");
    }

  private:
    CallbackLogPtr log_;
};

// Nothing is kept of the boards themselves: the log is the only trace of a call. A test that needs
// the state of a page has to work it out from the lines in their order.
class WhiteBoardCallbackI : public Conference::WhiteBoardCallback {
  public:
    explicit WhiteBoardCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void notifyCreate(const Conference::WhiteBoardDescribe& desc, Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyCreate", desc, op);
    }
    void notifyImportPage(const Conference::TabID& id, const Conference::PageDataSeq& pages, Ice::Short op,
                          const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyImportPage", id, pages, op);
    }
    void notifyClose(const Conference::TabID& id, Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyClose", id, op);
    }
    void notifyChangeName(const Conference::TabID& id, const std::string& name, Ice::Short op,
                          const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyChangeName", id, name, op);
    }
    void notifyChangeScale(const Conference::TabID& id, Conference::WB_SCALE_TYPE scale, Ice::Short op,
                           const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyChangeScale", id, scale, op);
    }
    void notifyChangeRotate(const Conference::TabID& id, Conference::WB_ROTATE_TYPE rotate, Ice::Short op,
                            const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyChangeRotate", id, rotate, op);
    }
    void notifySetCurrentPage(const Conference::TabID& id, Ice::Int page, Ice::Int action, Ice::Int frames,
                              Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifySetCurrentPage", id, page, action, frames, op);
    }
    void notifyShowThumPage(const Conference::TabID& id, bool b, Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyShowThumPage", id, b, op);
    }
    void notifyAddElement(const Conference::TabID& id, Ice::Int page, const Conference::ElementData& e,
                          Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyAddElement", id, page, e, op);
    }
    // The call for several elements has a name of its own, but the prefix
    // WhiteBoardCallback.notifyAddElement matches it too. Counting single additions by that prefix
    // would count these lines as well.
    void notifyAddElementEx(const Conference::TabID& id, Ice::Int page, const Conference::ElementSeq& es,
                            Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyAddElementEx", id, page, es, op);
    }
    void notifyMoveElement(const Conference::TabID& id, Ice::Int page, const Conference::ElementPosSeq& pos,
                           Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyMoveElement", id, page, pos, op);
    }
    void notifyModifyElement(const Conference::TabID& id, Ice::Int page, const Conference::ElementData& e,
                             Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyModifyElement", id, page, e, op);
    }
    void notifyDelElement(const Conference::TabID& id, Ice::Int page, const Conference::ElementIDSeq& ids,
                          Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifyDelElement", id, page, ids, op);
    }
    void notifySetElementZPos(const Conference::TabID& id, Ice::Int page, Conference::WB_ELEMENT_ZPOS ztb,
                              Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifySetElementZPos", id, page, ztb, op);
    }
    void notifySetIndicator(const Conference::TabID& id, const Conference::IndicatorData& indi, Ice::Short op,
                            const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifySetIndicator", id, indi, op);
    }
    void notifySetHotspot(const Conference::TabID& id, Ice::Int page, Ice::Int x, Ice::Int y, Ice::Short op,
                          const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifySetHotspot", id, page, x, y, op);
    }
    // Unlike the other white board calls, this one carries no op, so its line ends with the
    // terminals.
    void notifySetMarkTerms(const Conference::TabID& id, bool allow, const Ice::ShortSeq& terms,
                            const Ice::Current&) override
    {
        ZT_LOG("WhiteBoardCallback.notifySetMarkTerms", id, allow, terms);
    }

  private:
    CallbackLogPtr log_;
};

class MediaCallbackI : public Conference::MediaCallback {
  public:
    explicit MediaCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void notifyStartPlayMedia(const Conference::MediaInfo& info, const Ice::Current&) override
    {
        ZT_LOG("MediaCallback.notifyStartPlayMedia", info);
    }
    void notifyStopPlayMedia(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("MediaCallback.notifyStopPlayMedia", op);
    }
    void notifyPausePlayMedia(Ice::Short op, bool pause, const Ice::Current&) override
    {
        ZT_LOG("MediaCallback.notifyPausePlayMedia", op, pause);
    }
    // ScreenShareClient has an operation of the same name that takes a number. The interface name
    // at the start of the line keeps the two apart.
    void notifyMakeIFrame(const Ice::Current&) override { ZT_LOG("MediaCallback.notifyMakeIFrame"); }
    void notifySubscribeMedia(bool sub, const Ice::Current&) override
    {
        ZT_LOG("MediaCallback.notifySubscribeMedia", sub);
    }

  private:
    CallbackLogPtr log_;
};

// Records the conference call-backs a test or tool may see (members entering and leaving).
class ConferenceCallbackI : public NullConferenceCallback {
  public:
    explicit ConferenceCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void entered(const Conference::Member& m, const Ice::Current&) override
    {
        ZT_LOG("ConferenceCallback.entered", m);
    }
    // The first number and the unnamed string are left out of the log, so the line holds just the
    // terminal that left and the reason. Operations not overridden in this class stay with the
    // base class and leave no line, so waiting for one of them would run into the timeout.
    void left(Ice::Short, Ice::Short termID, const std::string&, const std::string& reason,
              const Ice::Current&) override
    {
        ZT_LOG("ConferenceCallback.left", termID, reason);
    }

  private:
    CallbackLogPtr log_;
};

#undef ZT_LOG

} // namespace

// Called from the servants on Ice threads. The inner block releases the mutex before the
// notification, so a woken reader does not at once block on a mutex still held here.
void CallbackLog::add(const std::string& line)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    changed_.notify_all();
}

// Returns a copy made under the lock, so the caller can go through it while new lines are being
// added. It does not see those later lines.
std::vector<std::string> CallbackLog::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

// rfind with position 0 can match only at the start, so this tests for a prefix without searching
// the rest of the line. For example, ScreenShareClient.notifyStart finds both
// notifyStartScreenShare and notifyStartMarked. An empty prefix matches every line. The order of
// the log is kept.
std::vector<std::string> CallbackLog::matching(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& l : lines())
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

// Checks the lines already there before it sleeps, so a call-back that came before the wait is not
// missed. Returns true as soon as pred holds, and false if it still does not when the time is up.
bool CallbackLog::waitFor(const std::function<bool(const std::vector<std::string>&)>& pred,
                          int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // pred runs with mutex_ held. It must look only at the lines it is given: calling lines(),
    // matching() or clear() on the same log from inside it would lock the mutex a second time on
    // the same thread.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pred(lines_); });
}

// A matching line from an earlier step satisfies this at once. To wait for a new one, call clear()
// before the action that causes it, not after, or the new line may be removed too.
bool CallbackLog::waitForLine(const std::string& prefix, int timeoutMs) const
{
    return waitFor(
        [&prefix](const std::vector<std::string>& lines) {
            for (const std::string& l : lines)
                if (l.rfind(prefix, 0) == 0)
                    return true;
            return false;
        },
        timeoutMs);
}

// Waiting readers are not notified, so a wait for the log to become empty would notice it only at
// the next line or at its timeout.
void CallbackLog::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

// The servant classes are local to this source, so these functions are the way for other sources
// to create them. The log must not be null, as the servants use it unchecked.
Ice::ObjectPtr makeVideoCallback(const CallbackLogPtr& log, const Conference::VideoDeviceList& cameras)
{
    return new VideoCallbackI(log, cameras);
}
Ice::ObjectPtr makeScreenShareClient(const CallbackLogPtr& log)
{
    return new ScreenShareClientI(log);
}
Ice::ObjectPtr makeWhiteBoardCallback(const CallbackLogPtr& log)
{
    return new WhiteBoardCallbackI(log);
}
Ice::ObjectPtr makeMediaCallback(const CallbackLogPtr& log)
{
    return new MediaCallbackI(log);
}
Ice::ObjectPtr makeConferenceCallback(const CallbackLogPtr& log)
{
    return new ConferenceCallbackI(log);
}

// Needs a running router, since it makes remote calls. Those calls can throw Ice exceptions, which
// are passed on to the caller.
RecordingMember::RecordingMember(const std::string& routerProxy, int memberID, const std::string& nickname)
    : log_(new CallbackLog()), memberID_(memberID), nickname_(nickname)
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    // These properties are set before Ice::initialize because the communicator takes its settings,
    // the default router among them, when it is created.
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    init.properties->setProperty("Ice.Default.Router", routerProxy);
    // Ice counts this limit in kilobytes and the next one in milliseconds: messages up to 10 MB
    // are accepted, and a call without an answer fails after 10 seconds.
    init.properties->setProperty("Ice.MessageSizeMax", "10240");
    init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
    init.properties->setProperty("Ice.ThreadPool.Server.Serialize", "1");
    init.properties->setProperty("Ice.Warn.Connections", "0");
    init.properties->setProperty("CallbackAdapter.Endpoints", "");
    communicator_ = Ice::initialize(init);
    // checkedCast asks the remote object for its type, so this is the first contact with the
    // router.
    router_ = Glacier2::RouterPrx::checkedCast(communicator_->getDefaultRouter());
    // The session comes before the adapter, because a Glacier2 router serves a client's other
    // requests only within a session. The user name is derived from the member: 5 logs in as
    // member5.
    router_->createSession("member" + std::to_string(memberID), "secret");
    // Call-backs reach this adapter over the client's own connection to the router. It is
    // activated here, before any servant is added, so calls can be dispatched as soon as login()
    // has published them.
    adapter_ = communicator_->createObjectAdapterWithRouter("CallbackAdapter", router_);
    adapter_->activate();
}

RecordingMember::~RecordingMember()
{
    try {
        // Ending the session tells the router to drop this client now instead of keeping it until
        // a timeout. The session or the connection may already be gone; the exception is swallowed
        // because one that left a destructor would end the program.
        router_->destroySession();
    } catch (const Ice::Exception&) {
    }
    // Comes last, since the call above still needs the communicator. It also shuts down the
    // adapter, after which no further call-backs are dispatched.
    communicator_->destroy();
}

// The category is the one the router has assigned to this client, and it uses it to send
// call-backs back to the right one; with another category they would not arrive. The name must be
// new to the adapter: adding the same identity twice throws Ice::AlreadyRegisteredException.
Ice::ObjectPrx RecordingMember::publish(const Ice::ObjectPtr& servant, const std::string& name)
{
    Ice::Identity id;
    id.category = router_->getCategoryForClient();
    id.name = name;
    return adapter_->add(servant, id);
}

// Servants are published before the request goes out, so the room can call them even while the
// login is in progress. A second login on the same object would publish the same names again and
// throw, unless extra supplies them all.
Conference::LoginResponse RecordingMember::login(int meetID, const Conference::ModuleDict& extra)
{
    Conference::LoginRequest req{};
    req.meetID = meetID;
    req.meetKey = "key";
    req.termID = 0;
    req.memberID = memberID_;
    req.memberType = 1;
    req.nickName = nickname_;
    req.servants = extra;
    req.clientProps = clientProps;
    // A servant the caller brings replaces the recording one of that name.
    auto add = [this, &req](const char* name, const Ice::ObjectPtr& servant) {
        // The recording servant already exists at this point as an argument. If the name is taken,
        // it is not published, and its last reference frees it.
        if (!req.servants.count(name))
            req.servants[name] = publish(servant, name);
    };
    add("ConferenceCallback", makeConferenceCallback(log_));
    add("VideoCallback", makeVideoCallback(log_, cameras));
    add("ScreenShareClient", makeScreenShareClient(log_));
    add("WhiteBoardCallback", makeWhiteBoardCallback(log_));
    add("MediaCallback", makeMediaCallback(log_));
    for (const auto& [name, servant] : makeContentCallbacks(log_))
        add(name.c_str(), servant);
    req.accessID = 1;
    req.publicIP = "127.0.0.1";
    req.localIP = "127.0.0.1";
    req.netMask = "255.0.0.0";
    // For meeting 7 the proxy text is c7/ConferenceRoom @ c7-ReplicaConfCtrlAdapters: category c7,
    // name ConferenceRoom and the id of the adapter to look up. uncheckedCast makes no remote
    // call, so a room that cannot be reached shows up only at login().
    const std::string m = std::to_string(meetID);
    auto room = Conference::ConferenceRoomPrx::uncheckedCast(
        communicator_->stringToProxy("c" + m + "/ConferenceRoom @ c" + m + "-ReplicaConfCtrlAdapters"));
    // Kept for session(), which looks up the control proxies in it. If the call throws, rsp_ keeps
    // its earlier value.
    rsp_ = room->login(req);
    return rsp_;
}

// Returns a null proxy before login() and for a name that the reply does not contain.
Ice::ObjectPrx RecordingMember::session(const std::string& name) const
{
    auto it = rsp_.sessions.find(name);
    return it == rsp_.sessions.end() ? nullptr : it->second;
}

// Casting a null proxy gives a null proxy, so this and the three methods below return null when
// the session is missing, and the caller has to check before making a call. The type is not
// verified: a proxy of another kind under this name would fail only when it is used.
Conference::VideoCtrlPrx RecordingMember::video() const
{
    return Conference::VideoCtrlPrx::uncheckedCast(session("VideoCtrl"));
}
Conference::ScreenShareCtrlPrx RecordingMember::screenShare() const
{
    return Conference::ScreenShareCtrlPrx::uncheckedCast(session("ScreenShareCtrl"));
}
Conference::WhiteBoardCtrlPrx RecordingMember::whiteBoard() const
{
    return Conference::WhiteBoardCtrlPrx::uncheckedCast(session("WhiteBoardCtrl"));
}
Conference::MediaCtrlPrx RecordingMember::media() const
{
    return Conference::MediaCtrlPrx::uncheckedCast(session("MediaCtrl"));
}

} // namespace peers
