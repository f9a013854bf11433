/*
 * Keeps the state of the meeting's one screen share in m_info and drives capture, reception and
 * decoding from it. Server notifications and request answers arrive as signals, change m_info and
 * go on to the views as the module's own signals. A start runs the local capture on the sharer's
 * side and the receiver on the others'. Frames from both meet in takeFrameIn, where the decoder
 * shared by the whole program builds the picture that getScreenImage hands out. Most handlers for
 * control and marking do nothing unless this member is logged in and a share is running.
 */
#include "meeting/screenshare/ScreenShareLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "meeting/screenshare/ShareSize.h"
#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/VDecode_imp.h"

#include <atomic>
#include <malloc.h>

namespace {

// Built on first use, so setting the peers early in the program does not depend on the order of
// static initialisation.
ScreenSharePeers& programPeers()
{
    static ScreenSharePeers peers;
    return peers;
}

// Set again by every decoded frame: the error line comes once per run of bad frames.
std::atomic<bool> g_logKeyFrameRequest{true};

} // namespace

// The executor may be null and functions in the transport and the peers may be empty: the code
// here tests each before using it. The terminal id is passed as a function, so the capture asks
// for it when needed instead of keeping the value from construction.
ScreenShareLib::ScreenShareLib(ScreenSharePeers peers, ScreenTransport transport,
                               ScreenShareLocCtrl* executor, bool captureThread)
    : m_peers(std::move(peers)), m_executor(executor), m_transport(transport),
      m_locCatch(
          transport, [this] { return myTermId(); }, executor, captureThread),
      m_servant(new ScreenShareCallbackI(executor)), m_rsp(new ScreenShareCallRsp()), m_receiver(transport)
{
    qRegisterMetaType<VScreenShare::SC_CMD_DEF>("VScreenShare::SC_CMD_DEF");
    qRegisterMetaType<Conference::MarkData>("Conference::MarkData");

    connect(&m_locCatch, &ScreenShareLocCatch::s_LocCatchFailed, this, &ScreenShareLib::slot_localCtrlFailed);
    connect(&m_locCatch, &ScreenShareLocCatch::s_LocFrameData, this, &ScreenShareLib::slot_LocFrameData);
    connect(&m_locCatch, &ScreenShareLocCatch::s_frameRate, this, &VScreenShare::s_frameRate);
    connect(&m_locCatch, &ScreenShareLocCatch::s_GetSrcPic, this, &VScreenShare::s_GetSharerSrcPicRsp);
    if (m_executor)
        connect(m_executor, &ScreenShareLocCtrl::s_pauseRemote, this, &ScreenShareLib::slot_pauseRemote);
    connect(&m_receiver, &ScreenShareMsCallBack::s_RecivedFrameData, this,
            &ScreenShareLib::slot_remoteFrameData);
    connect(&m_receiver, &ScreenShareMsCallBack::s_PauseTransFor, this, &ScreenShareLib::slot_PauseTransFor);

    // AutoConnection compares threads at each emit, so signals raised on Ice threads are queued to
    // this object's thread. UniqueConnection refuses a second identical connection, which would
    // run a slot twice per signal.
    const auto unique = static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection);
    ScreenShareCallRsp* rsp = m_rsp.get();
    connect(rsp, &ScreenShareCallRsp::s_getScreenShareInfo, this, &ScreenShareLib::slot_getScreenShareInfo,
            unique);
    connect(rsp, &ScreenShareCallRsp::s_callRspEx, this, &ScreenShareLib::slot_callRspEx, unique);
    connect(rsp, &ScreenShareCallRsp::s_ctrlMsgDone, this, &ScreenShareLib::slot_ctrlMsgDone, unique);
    connect(rsp, &ScreenShareCallRsp::s_getAllMarkData, this, &ScreenShareLib::slot_notifygetAllMarkData,
            unique);
    ScreenShareCallbackI* s = m_servant.get();
    connect(s, &ScreenShareCallbackI::s_notifyStartScreenShare, this,
            &ScreenShareLib::slot_notifyStartScreenShare, unique);
    connect(s, &ScreenShareCallbackI::s_notifyStopScreenShare, this,
            &ScreenShareLib::slot_notifyStopScreenShare, unique);
    connect(s, &ScreenShareCallbackI::s_notifyCtrlReqState, this, &ScreenShareLib::slot_notifyCtrlReqState,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyRejectCtrlReq, this, &ScreenShareLib::slot_notifyRejctCtrlReq,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyGiveCtrlRight, this, &ScreenShareLib::slot_notifyGiveCtrlRight,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyReleaseCtrlRight, this,
            &ScreenShareLib::slot_notifyReleaseCtrlRight, unique);
    connect(s, &ScreenShareCallbackI::s_notifyTmpSetRemoteCtrlState, this,
            &ScreenShareLib::slot_notifyTmpSetRemoteCtrlState, unique);
    connect(s, &ScreenShareCallbackI::s_notifyStartMarked, this, &ScreenShareLib::slot_notifyStartMark,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyStopMarked, this, &ScreenShareLib::slot_notifyStopMark, unique);
    connect(s, &ScreenShareCallbackI::s_notifyMarkData, this, &ScreenShareLib::slot_notifyMarkData, unique);
    connect(s, &ScreenShareCallbackI::s_clearAllMarks, this, &ScreenShareLib::slot_notifyClearAllMarks,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyEnableOtherMarked, this,
            &ScreenShareLib::slot_notifyEnableOtherMarked, unique);
    // Requests and their cancellations change nothing in m_info, so these four connections lead
    // straight from the servant's signal to the module's.
    connect(s, &ScreenShareCallbackI::s_notifyRequestCtrlRight, this, &VScreenShare::s_notifyRequestCtrlRight,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyCancelCtrlReq, this, &VScreenShare::s_notifyCancelCtrlReq,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyRequestMarked, this, &VScreenShare::s_notifyRequestMark,
            unique);
    connect(s, &ScreenShareCallbackI::s_notifyCancelMarkedReq, this, &VScreenShare::s_notifyCancelMarkReq,
            unique);

    VDecode_imp::instance()->init();
}

// The capture stops first, since it holds a function that calls back into this object. The servant
// is then cut off from the executor before the Ice objects are released, because Ice may still
// call it.
ScreenShareLib::~ScreenShareLib()
{
    if (m_locCatch.state() != ScreenShareLocCatch::Stopped)
        m_locCatch.stop();
    m_servant->detachExecutor();
    releaseKeptIceObjects(this, m_rsp, m_servant);
}

// Must run before the first instance() call: the module copies the peers when it is built, and
// later changes here do not reach it.
void ScreenShareLib::setProgramPeers(ScreenSharePeers peers)
{
    programPeers() = std::move(peers);
}

// The static is built once, on the first call, with the peers set by then; later calls return the
// same object.
CModelBase* ScreenShareLib::instance()
{
    static ScreenShareLib module(programPeers(), ScreenTransport::mediaTransport(),
                                 &ScreenShareLocCtrl::instance());
    return &module;
}

bool ScreenShareLib::reInit(const Conference::LoginResponse&)
{
    reInitRequest();
    return true;
}

// Ends the share on this side when the connection drops. The sharer stops its own share and
// remembers that it was sharing. Anyone else first gives back control if they hold it, then closes
// the share locally with operator 0, as no member ended it.
void ScreenShareLib::lineOff(int)
{
    m_wasSharingAtLineOff = false;
    if (!isSharing())
        return;
    const short me = myTermId();
    if (me == m_info.sharer) {
        stopScreenShare();
        // Set after the stop: slot_notifyStopScreenShare clears this flag, so a stop carried out
        // inside stopScreenShare() would wipe an earlier setting.
        m_wasSharingAtLineOff = true;
        return;
    }
    if (me == m_info.controller)
        releaseCtrlRight(me);
    slot_notifyStopScreenShare(0);
}

// Without a share the answer comes at once, as an empty picture of size 0 x 0, so a caller waiting
// for the signal is not left hanging. Otherwise the capture answers through s_GetSrcPic, connected
// in the constructor.
void ScreenShareLib::getSharerSrcPic()
{
    if (isSharing())
        m_locCatch.getSrcPic();
    else
        emit s_GetSharerSrcPicRsp(QByteArray(), QSize(0, 0));
}

void ScreenShareLib::setShareCfg(const VScreenShare::SSCFG& cfg)
{
    m_locCatch.setCatchCfg(cfg);
}

void ScreenShareLib::maxShareSize(int& width, int& height)
{
    width = sharesize::kMaxWidth;
    height = sharesize::kMaxHeight;
}

QImage ScreenShareLib::getScreenImage()
{
    const RGBData& picture = VDecode_imp::instance()->image();
    if (!picture.hasPixels())
        return QImage();
    // The image wraps the decoder's pixels without copying them, so it holds only until the
    // decoder changes or frees them; a caller that keeps it longer needs copy(). The cast selects
    // QImage's writable constructor, so drawing on the image would draw into the decoder's buffer.
    // The stride is passed because a row may be longer than width times 4 bytes.
    return QImage(const_cast<uint8_t*>(picture.pixels.data()), picture.width(), picture.height(),
                  picture.stride, QImage::Format_RGB32);
}

void ScreenShareLib::slot_getScreenShareInfo(Conference::ScreenShareInfo info)
{
    // The starts and stops told since the request are newer than the answer: made again
    // on it, and what they told the views already is not told again.
    const size_t told = m_sinceAsked.replayOn(info);
    if (told)
        zlog::ScreenShr.info("getScreenShareInfo answered after %zu notifications, made again on it", told);
    if (info.ctrlReqState != m_info.ctrlReqState) {
        m_info.ctrlReqState = info.ctrlReqState;
        emit s_notifyCtrlReqState(info.ctrlReqState);
    }
    const bool sharing = (info.state & Conference::SSST_SHARING) != 0;
    // Example: the server answers "no share", but member 7's start arrived after the request.
    // Replayed, the answer becomes 7's share, which is already shown, so nothing is started or
    // told again. Without this return the running share would be stopped and restarted.
    if (told && sharing == isSharing() && (!sharing || info.sharer == m_info.sharer))
        return;
    if (sharing) {
        // A running capture means this member is already sharing; starting again would interrupt
        // its own share.
        if (m_locCatch.state() != ScreenShareLocCatch::Stopped) {
            zlog::ScreenShr.info("Already started screen share!(sharer:%d)", m_info.sharer);
            return;
        }
        slot_notifyStartScreenShare(info);
        const short me = myTermId();
        // The start signal tells the views only that a share began. Control held by this member, a
        // pause of control and marking may date from before the answer, so each is told
        // separately, after the start.
        if (me == getCtrlerID())
            emit s_notifyGiveCtrlRight(getSharerID(), me);
        if (info.state & Conference::SSST_PAUSECTRL)
            emit s_notifyTmpSetRemoteCtrlState(getSharerID(), true);
        if (info.state & Conference::SSST_MARKING) {
            slot_notifyStartMark(info.controller);
            // Marks drawn before this member joined come in no later notification, so the full set
            // is requested; it reaches the views through slot_notifygetAllMarkData.
            getAllMarkData();
        }
        return;
    }
    slot_notifyStopScreenShare(m_info.sharer);
}

void ScreenShareLib::slot_callRspEx(uint32_t cmd, QString strErr)
{
    // Command 0 stands for a request whose failure the views are not told about.
    if (cmd != 0)
        emit s_callFailed(VScreenShare::SC_CMD_DEF(cmd), strErr);
}

void ScreenShareLib::slot_notifyStartScreenShare(Conference::ScreenShareInfo info)
{
    m_sinceAsked.keep([info](Conference::ScreenShareInfo& answered) { answered = info; });
    if (isSharing()) {
        zlog::ScreenShr.warning("notifyStartScreenShare(sharer:%d, state:%d): already started, stop it!",
                                info.sharer, info.state);
        slot_notifyStopScreenShare(info.sharer);
    }
    // Stored before the signal, so a view that queries the module while handling it already sees
    // the new share.
    m_info = info;
    emit s_notifyStartScreenShare(m_info);
    VDecode_imp::instance()->init();
    // The sharer does not receive its own stream back: its captured frames go through
    // slot_LocFrameData into the same decoder. The others receive the stream of this one sharer.
    if (info.sharer == myTermId()) {
        m_locCatch.start();
        if (m_peers.recorderSharing)
            m_peers.recorderSharing(true);
    } else {
        m_receiver.Start(info.sharer);
    }
}

void ScreenShareLib::slot_notifyStopScreenShare(short operID)
{
    // Kept even while nothing is shown here: the answer may hold the share it ends.
    m_sinceAsked.keep([](Conference::ScreenShareInfo& answered) {
        answered.state = 0;
        answered.sharer = 0;
        answered.otherMarkEnabled = false;
    });
    // Makes a repeated stop harmless, such as the server's notification after the share was
    // already closed locally.
    if (!isSharing())
        return;
    m_wasSharingAtLineOff = false;
    // Tested before m_info.sharer is cleared below, as it decides whether capture, remote input
    // and the recorder have to be ended here.
    if (myTermId() == m_info.sharer) {
        m_locCatch.stop();
        if (m_executor)
            m_executor->stop();
        if (m_peers.recorderSharing)
            m_peers.recorderSharing(false);
    }
    m_receiver.Stop();
    m_ctrlQueue.clear();
    m_info.state = 0;
    m_info.sharer = 0;
    m_info.otherMarkEnabled = false;
    // Works although the state is already 0, because this slot checks only the login and not the
    // share. It also lifts the capture's pause, so the next share does not begin paused.
    slot_notifyStopMark(operID);
    emit s_notifyStopScreenShare(operID);
    // Comes after the stop signal: the views may hold images that wrap the decoder's pixels and
    // must have the chance to drop them first.
    VDecode_imp::instance()->reset();
    // The share's pictures were freed above and in the views: their pages go back.
    malloc_trim(0);
    if (m_transport.tickMs)
        m_decoded.logRest(zlog::ScreenShr, m_transport.tickMs());
}

void ScreenShareLib::slot_notifyCtrlReqState(short, bool bAllow)
{
    if (!loggedIn())
        return;
    m_info.ctrlReqState = bAllow;
    emit s_notifyCtrlReqState(bAllow);
}

void ScreenShareLib::slot_notifyRequestCtrlRight(short operID)
{
    if (loggedIn() && isSharing())
        emit s_notifyRequestCtrlRight(operID);
}

void ScreenShareLib::slot_notifyCancelCtrlReq(short operID)
{
    if (loggedIn() && isSharing())
        emit s_notifyCancelCtrlReq(operID);
}

void ScreenShareLib::slot_notifyRejctCtrlReq(short operID, short target, Ice::Byte reason)
{
    if (loggedIn() && isSharing())
        emit s_notifyRejctCtrlReq(operID, target, reason);
}

// Example: sharer 3 moves control from 5 to 8. On 5's side the release is told first, with 5 as
// the former controller, then the grant to 8. On 3's side the executor gets controller 8, as
// operID is 3. Had member 9 made the grant, it would get 0 and replay nothing, while m_info and
// the views would still show 8.
void ScreenShareLib::slot_notifyGiveCtrlRight(short operID, short target)
{
    if (!loggedIn() || !isSharing())
        return;
    const short me = myTermId();
    if (me == m_info.controller && target != me)
        slot_notifyReleaseCtrlRight(operID);
    // Input is replayed only for a controller this sharer granted itself.
    if (me == m_info.sharer && m_executor) {
        if (operID != me)
            zlog::ScreenShr.warning("giveCtrlRight by %d, not by the sharer: remote input off", operID);
        emit m_executor->s_SetController(operID == me ? target : 0);
    }
    m_info.controller = target;
    emit s_notifyGiveCtrlRight(operID, target);
}

void ScreenShareLib::slot_notifyReleaseCtrlRight(short operID)
{
    if (!loggedIn() || !isSharing())
        return;
    // Saved before the field is cleared, because the signal names the member who lost control.
    const short former = m_info.controller;
    m_info.controller = 0;
    if (m_executor)
        emit m_executor->s_SetController(0);
    emit s_notifyReleaseCtrlRight(operID, former);
}

void ScreenShareLib::slot_notifyTmpSetRemoteCtrlState(short operID, bool bTmpStop)
{
    if (!loggedIn() || !isSharing())
        return;
    // Sets or clears only the pause bit and leaves sharing and marking as they are. The operators
    // widen the byte to int, hence the cast back.
    m_info.state = Ice::Byte(bTmpStop ? (m_info.state | Conference::SSST_PAUSECTRL)
                                      : (m_info.state & ~Conference::SSST_PAUSECTRL));
    emit s_notifyTmpSetRemoteCtrlState(operID, bTmpStop);
}

void ScreenShareLib::slot_notifyRequestMark(short operID)
{
    if (loggedIn() && isSharing())
        emit s_notifyRequestMark(operID);
}

void ScreenShareLib::slot_notifyCancelMarkReq(short operID)
{
    if (loggedIn() && isSharing())
        emit s_notifyCancelMarkReq(operID);
}

void ScreenShareLib::slot_notifyStartMark(short operID)
{
    if (!loggedIn() || !isSharing())
        return;
    // The local capture stays paused while marking lasts; slot_notifyStopMark resumes it.
    m_locCatch.SetPause(true);
    m_info.state = Ice::Byte(m_info.state | Conference::SSST_MARKING);
    emit s_notifyStartMark(operID);
}

void ScreenShareLib::slot_notifyStopMark(short operID)
{
    if (!loggedIn())
        return;
    m_locCatch.SetPause(false);
    m_info.state = Ice::Byte(m_info.state & ~Conference::SSST_MARKING);
    emit s_notifyStopMark(operID);
}

void ScreenShareLib::slot_notifygetAllMarkData(Conference::MarkDataSeq seq)
{
    emit s_sendAllMarkData(seq);
}

void ScreenShareLib::slot_notifyMarkData(Conference::MarkData mkdat)
{
    emit s_notifyMarkData(mkdat);
}

void ScreenShareLib::slot_notifyClearAllMarks()
{
    emit s_notifyClearAllMarks();
}

void ScreenShareLib::slot_notifyEnableOtherMarked(short operID, bool bEnable)
{
    // The server may repeat the current setting; the views hear only of a change. A stop puts the
    // value back to false without this signal.
    if (bEnable == m_info.otherMarkEnabled)
        return;
    m_info.otherMarkEnabled = bEnable;
    emit s_notifyEnableOtherMarked(operID, bEnable);
}

void ScreenShareLib::slot_localCtrlFailed()
{
    // A capture failure can arrive after the share ended or passed to someone else; only the
    // current sharer may end the share because of it.
    if (!isSharing() || myTermId() != m_info.sharer)
        return;
    zlog::ScreenShr.error("local catch service err!");
    stopScreenShare();
}

void ScreenShareLib::slot_LocFrameData(const QByteArray& frameData)
{
    if (!isSharing()) {
        zlog::ScreenShr.warning("recv local frame date, but not share screen now!");
        return;
    }
    // A frame captured just before the share changed hands can still be on its way; decoding it
    // would mix two members' pictures.
    if (myTermId() != m_info.sharer) {
        zlog::ScreenShr.warning("recv local frame date(myTermID:%d), but current sharer is:%d!", myTermId(),
                                m_info.sharer);
        return;
    }
    takeFrameIn(frameData);
}

void ScreenShareLib::slot_remoteFrameData(const QByteArray& frameData)
{
    if (!isSharing()) {
        zlog::ScreenShr.warning("recv remote frame date, but not share screen now!");
        return;
    }
    takeFrameIn(frameData);
}

// Decodes one frame, counts it for the summary, then tells the views what changed or asks for a
// key frame. The decoder keeps its picture between calls, so frames must come in stream order.
void ScreenShareLib::takeFrameIn(const QByteArray& frameData)
{
    VDecode* decoder = VDecode_imp::instance();
    const auto* bytes = reinterpret_cast<const uint8_t*>(frameData.constData());
    const int result = decoder->DecodeAFrame(bytes, uint32_t(frameData.size()));
    // One summary line per interval, not a line per frame.
    if (m_transport.tickMs) {
        const int64_t now = m_transport.tickMs();
        screenframe::FrameHeader header;
        // The header is read only from a frame that decoded; the rest count as failed without a
        // serial number.
        if (result == VDecode::Decoded && screenframe::readHeader(bytes, uint32_t(frameData.size()), header))
            m_decoded.add(now, header.sn, header.iFrame, uint32_t(frameData.size()));
        else
            m_decoded.addFailed(now);
        m_decoded.logIfDue(zlog::ScreenShr, now);
    }
    if (result == VDecode::Decoded) {
        g_logKeyFrameRequest = true;
        const int changed = decoder->frameChanged();
        // A frame that changed nothing still reports the mouse position. With only ImageChanged
        // set, just the rectangle is told; with both flags, the position goes first.
        if ((changed & VDecode::MouseMoved) || changed == 0) {
            const ScreenPoint& mouse = decoder->mouseInfo();
            emit s_notifyMousePos(m_info.sharer, mouse.x, mouse.y);
        }
        if (changed & VDecode::ImageChanged) {
            const ScreenRect& r = decoder->changedRect();
            QRect rect(r.left, r.top, r.Width(), r.Height());
            emit s_notifyFameData(m_info.sharer, rect);
        }
        return;
    }
    // Only these two results call for a key frame, a picture that decodes without the ones before
    // it. Other failures are merely counted.
    if (result == VDecode::MissingFrames || result == VDecode::Unreadable) {
        // exchange returns the old value and clears the flag in one step, so only the first bad
        // frame of a run logs. Three missing frames in a row give one error line but three
        // requests.
        if (g_logKeyFrameRequest.exchange(false))
            zlog::ScreenShr.error("Ask MS to make I Frame!");
        if (m_transport.requestIFrame)
            m_transport.requestIFrame();
    }
}

void ScreenShareLib::slot_PauseTransFor(bool bPause)
{
    // Goes through the same SetPause as marking does, and is not tied to a running share.
    m_locCatch.SetPause(bPause);
}
