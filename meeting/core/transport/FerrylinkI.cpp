/*
 * Carries the server's stream requests from Ice's dispatch threads to the media transport. A
 * request method formats its arguments for the trace, converts the Ice structures to the library's
 * own, and posts a handler that owns copies of all it needs. On the transport's loop the handler
 * calls the stream or detect service inside flkGuardedAnswer and answers through cb, so a failure
 * there becomes an exception answer. The order matters: the library call comes first, then
 * ice_response, since the answer tells the server that the work is done.
 */
#include "meeting/core/transport/FerrylinkI.h"

#include "meeting/core/transport/FerrylinkGuard.h"
#include "meeting/core/transport/FlkFacade.h"

#include <boost/asio/post.hpp>

#include <utility>

namespace {

// Field by field, as the Ice and library structures are unrelated types; a field added to one has
// to be copied here or it is silently lost. Two names change on the way: value becomes the bitrate
// and flag becomes fec.
DLL::AudioStreamParam toLib(const MS::AudioStreamParam& p)
{
    DLL::AudioStreamParam out;
    out.codecType = p.codecType;
    out.transType = p.transType;
    out.ioMode = p.ioMode;
    out.bitrate = p.value;
    out.fec = p.flag;
    return out;
}

// The generic wire fields mean something else here than for audio: flag becomes highQuality, and
// text is passed on as extra.
DLL::VideoStreamParam toLib(const MS::VideoStreamParam& p)
{
    DLL::VideoStreamParam out;
    out.contentType = p.contentType;
    out.srcTermID = p.srcTermID;
    out.ioMode = p.ioMode;
    out.attachToMSID = p.attachToMSID;
    out.subscribeFlag = p.subscribeFlag;
    out.highQuality = p.flag;
    out.extra = p.text;
    return out;
}

// The port is copied as it comes; only the trace lines widen it through wide().
DLL::MediaStreamAddr toLib(const MS::MediaStreamAddr& a)
{
    DLL::MediaStreamAddr out;
    out.ip = a.ip;
    out.port = a.port;
    out.msid = a.msid;
    return out;
}

// Keeps the order and any duplicates of the terms; an empty sequence gives an empty vector.
std::vector<DLL::LanNeighbor> toLib(const MS::TermSeq& terms)
{
    std::vector<DLL::LanNeighbor> out;
    out.reserve(terms.size());
    for (const MS::LanTerm& t : terms) {
        DLL::LanNeighbor n;
        n.ip = t.ip;
        n.termID = t.termID;
        out.push_back(n);
    }
    return out;
}

// 16-bit fields print as their sign-extended value read unsigned, as the server's
// own logs show them.
unsigned wide(short v)
{
    // The step through int does the sign extension. A port of 40000 held in a short is -25536 and
    // prints as 4294941760, while 5000 prints as 5000. To read a large logged value, take its low
    // 16 bits.
    return static_cast<unsigned>(static_cast<int>(v));
}

const char* yn(bool v)
{
    return v ? "y" : "n";
}

// Hands a completion handler to the transport's event loop: a plain post, no strand.
template <typename Handler> void postToLibrary(Handler&& handler)
{
    // post never runs the handler inside this call, even when the caller is already on the loop,
    // so the request method returns first. The handler therefore has to own its data: a captured
    // reference to a request argument would dangle by the time it runs.
    boost::asio::post(DLL::FLKGetMainService()->GetIoService(), std::forward<Handler>(handler));
}

// Runs a switch of the stream service with no arguments and answers.
template <typename Callback>
void postSwitch(const char* name, const Callback& cb, void (DLL::StreamService::*op)())
{
    // The trace covers the hand-over only; it ends when this function returns, without waiting for
    // the handler.
    FlkTrace trace(name, nullptr);
    // cb is a counted handle and op a member function pointer, so both can be copied into the
    // handler. The service itself is looked up when the handler runs.
    postToLibrary([cb, op] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            (DLL::FLKGetStreamService()->*op)();
            // Reached only when the switch did not throw; otherwise the guard sends the exception
            // in its place.
            cb->ice_response();
        });
    });
}

} // namespace

FerrylinkIPtr FerrylinkServantGet()
{
    FlkTrace trace("FerrylinkServantGet", nullptr);
    // The handle is allocated and never deleted, so it keeps one reference for the life of the
    // process and no destructor runs for it at exit.
    static FerrylinkIPtr* const servant = new FerrylinkIPtr;
    if (!*servant)
        *servant = new FerrylinkI;
    // Returns a copy of the handle, so the caller holds a reference of its own.
    return *servant;
}

void FerrylinkI::AudioAllocRaw_async(const MS::AMD_Ferrylink_AudioAllocRawPtr& cb,
                                     const MS::AudioStreamParam& param, const Ice::Current&)
{
    // Declared before the trace object, and so destroyed after it: the text behind c_str() is
    // valid for as long as the trace exists.
    const std::string detail =
        formatText("codecType:%u, transType:%u, ioMode:%u", static_cast<unsigned>(param.codecType),
                   static_cast<unsigned>(param.transType), static_cast<unsigned>(param.ioMode));
    FlkTrace trace("FerrylinkI::AudioAllocRaw_async", detail.c_str());
    // Converted while the request's arguments are still valid; the handler below captures the
    // converted copy.
    const DLL::AudioStreamParam p = toLib(param);
    postToLibrary([cb, p] {
        // The allocation's return value is the answer. The second argument is fixed at true here,
        // where the video requests pass the server's srcSelf.
        flkGuardedAnswer(cb, __FILE__, __LINE__,
                         [&] { cb->ice_response(DLL::FLKGetStreamService()->AudioAllocRaw(p, true)); });
    });
}

void FerrylinkI::AudioAlloc_async(const MS::AMD_Ferrylink_AudioAllocPtr& cb,
                                  const MS::AudioStreamParam& param, const MS::MediaStreamAddr& peer,
                                  const Ice::Current&)
{
    const std::string detail =
        formatText("codecType:%u, transType:%u, ioMode:%u, peerMSID:%u, peerIP:%s, peerPort:%u",
                   static_cast<unsigned>(param.codecType), static_cast<unsigned>(param.transType),
                   static_cast<unsigned>(param.ioMode), static_cast<unsigned>(peer.msid), peer.ip.c_str(),
                   wide(peer.port));
    FlkTrace trace("FerrylinkI::AudioAlloc_async", detail.c_str());
    const DLL::AudioStreamParam p = toLib(param);
    // The peer needs a copy of its own as well, since the reference to it ends with the dispatch.
    const DLL::MediaStreamAddr a = toLib(peer);
    // Differs from the raw request in giving the peer's address at allocation, so no separate
    // ModifyPeerAddr is needed to supply it.
    postToLibrary([cb, p, a] {
        flkGuardedAnswer(cb, __FILE__, __LINE__,
                         [&] { cb->ice_response(DLL::FLKGetStreamService()->AudioAlloc(p, true, a)); });
    });
}

void FerrylinkI::VideoAllocRaw_async(const MS::AMD_Ferrylink_VideoAllocRawPtr& cb,
                                     const MS::VideoStreamParam& param, bool srcSelf, const Ice::Current&)
{
    const std::string detail = formatText(
        "contentType:%u, srcTermID:%u, ioMode:%u, attachToMSID:%u, subscribeFlag:%s, srcSelf:%s",
        static_cast<unsigned>(param.contentType), wide(param.srcTermID), static_cast<unsigned>(param.ioMode),
        static_cast<unsigned>(param.attachToMSID), yn(param.subscribeFlag), yn(srcSelf));
    FlkTrace trace("FerrylinkI::VideoAllocRaw_async", detail.c_str());
    const DLL::VideoStreamParam p = toLib(param);
    // The int conversion of param is done already; srcSelf is a plain bool and is captured by
    // value as it stands.
    postToLibrary([cb, p, srcSelf] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            DLL::StreamService* streams = DLL::FLKGetStreamService();
            // The source is announced before the stream is allocated, in the same handler, so the
            // library knows the terminal and content type when the allocation arrives. The cast
            // turns a negative 16-bit id into its unsigned value: -1 becomes 65535, not the
            // 4294967295 that the trace shows.
            streams->AnnounceVideoSource(static_cast<unsigned short>(p.srcTermID), p.contentType);
            cb->ice_response(streams->VideoAllocRaw(p, srcSelf));
        });
    });
}

void FerrylinkI::VideoAlloc_async(const MS::AMD_Ferrylink_VideoAllocPtr& cb,
                                  const MS::VideoStreamParam& param, bool srcSelf,
                                  const MS::MediaStreamAddr& peer, const Ice::Current&)
{
    const std::string detail = formatText(
        "contentType:%u, srcTermID:%u, ioMode:%u, attachToMSID:%u, subscribeFlag:%s, peerMSID:%u, "
        "peerIP:%s, peerPort:%u, srcSelf:%s",
        static_cast<unsigned>(param.contentType), wide(param.srcTermID), static_cast<unsigned>(param.ioMode),
        static_cast<unsigned>(param.attachToMSID), yn(param.subscribeFlag), static_cast<unsigned>(peer.msid),
        peer.ip.c_str(), wide(peer.port), yn(srcSelf));
    FlkTrace trace("FerrylinkI::VideoAlloc_async", detail.c_str());
    const DLL::VideoStreamParam p = toLib(param);
    const DLL::MediaStreamAddr a = toLib(peer);
    postToLibrary([cb, p, srcSelf, a] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            DLL::StreamService* streams = DLL::FLKGetStreamService();
            // Same order as in the raw request: announce, then allocate. If the announcement
            // throws, nothing is allocated and the guard answers with the exception.
            streams->AnnounceVideoSource(static_cast<unsigned short>(p.srcTermID), p.contentType);
            cb->ice_response(streams->VideoAlloc(p, srcSelf, a));
        });
    });
}

void FerrylinkI::Free_async(const MS::AMD_Ferrylink_FreePtr& cb, Ice::Int msid, const Ice::Current&)
{
    const std::string detail = formatText("msid:%u", static_cast<unsigned>(msid));
    FlkTrace trace("FerrylinkI::Free_async", detail.c_str());
    // msid is passed on unchecked by this layer; what an unknown id leads to is up to the library,
    // and anything it throws reaches the server through the guard.
    postToLibrary([cb, msid] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            DLL::FLKGetStreamService()->Free(msid);
            cb->ice_response();
        });
    });
}

void FerrylinkI::ModifyPeerAddr_async(const MS::AMD_Ferrylink_ModifyPeerAddrPtr& cb, Ice::Int msid,
                                      const MS::MediaStreamAddr& peer, const Ice::Current&)
{
    const std::string detail =
        formatText("msid:%u, peerMSID:%u, peerIP:%s, peerPort:%u", static_cast<unsigned>(msid),
                   static_cast<unsigned>(peer.msid), peer.ip.c_str(), wide(peer.port));
    FlkTrace trace("FerrylinkI::ModifyPeerAddr_async", detail.c_str());
    const DLL::MediaStreamAddr a = toLib(peer);
    // The whole address is replaced in one call: ip, port and msid travel together in the copy.
    postToLibrary([cb, msid, a] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            DLL::FLKGetStreamService()->ModifyPeerAddr(msid, a);
            cb->ice_response();
        });
    });
}

void FerrylinkI::ModifyIOMode_async(const MS::AMD_Ferrylink_ModifyIOModePtr& cb, Ice::Int msid,
                                    MS::MediaStreamIOMode ioMode, const Ice::Current&)
{
    const std::string detail =
        formatText("msid:%u, ioMode:%u", static_cast<unsigned>(msid), static_cast<unsigned>(ioMode));
    FlkTrace trace("FerrylinkI::ModifyIOMode_async", detail.c_str());
    // The library takes the mode as an int, so the Ice enumerator's numeric value is what it
    // receives; renumbering the enum would change the meaning.
    const int mode = ioMode;
    postToLibrary([cb, msid, mode] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            DLL::FLKGetStreamService()->ModifyIOMode(msid, mode);
            cb->ice_response();
        });
    });
}

void FerrylinkI::StartLanThrough_async(const MS::AMD_Ferrylink_StartLanThroughPtr& cb, Ice::Int localMSID,
                                       Ice::Int peerMSID, const std::string& peerIP, const Ice::Current&)
{
    const std::string detail =
        formatText("localMSID:%u, peerMSID:%u, peerIP:%s", static_cast<unsigned>(localMSID),
                   static_cast<unsigned>(peerMSID), peerIP.c_str());
    FlkTrace trace("FerrylinkI::StartLanThrough_async", detail.c_str());
    // peerIP is a reference parameter, but naming it in the capture list copies the string into
    // the handler.
    postToLibrary([cb, localMSID, peerMSID, peerIP] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            DLL::FLKGetStreamService()->StartLanThrough(localMSID, peerMSID, peerIP);
            cb->ice_response();
        });
    });
}

void FerrylinkI::StopLanThrough_async(const MS::AMD_Ferrylink_StopLanThroughPtr& cb, Ice::Int localMSID,
                                      const Ice::Current&)
{
    const std::string detail = formatText("localMSID:%u", static_cast<unsigned>(localMSID));
    FlkTrace trace("FerrylinkI::StopLanThrough_async", detail.c_str());
    // Only the local stream id is needed to stop, although starting also took the peer's id and
    // address.
    postToLibrary([cb, localMSID] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            DLL::FLKGetStreamService()->StopLanThrough(localMSID);
            cb->ice_response();
        });
    });
}

void FerrylinkI::LanDetect_async(const MS::AMD_Ferrylink_LanDetectPtr& cb, const MS::TermSeq& terms,
                                 const Ice::Current&)
{
    // One entry per terminal, the id followed by the address in brackets and a semicolon, so ids 7
    // and 9 give "7(...);9(...);". No terminals leave the text after "terms: " empty.
    std::string items;
    for (const MS::LanTerm& t : terms)
        items += formatText("%u(%s);", wide(t.termID), t.ip.c_str());
    const std::string detail = formatText("terms: %s", items.c_str());
    FlkTrace trace("FerrylinkI::LanDetect_async", detail.c_str());
    const std::vector<DLL::LanNeighbor> lanTerms = toLib(terms);
    postToLibrary([cb, lanTerms] {
        flkGuardedAnswer(cb, __FILE__, __LINE__, [&] {
            // The one request here that goes to the detect service instead of the stream service.
            // The answer confirms that the call returned and carries no detection result.
            DLL::FLKGetDetectService()->LanDetect(lanTerms);
            cb->ice_response();
        });
    });
}

void FerrylinkI::EnableSendVideo2Internet_async(const MS::AMD_Ferrylink_EnableSendVideo2InternetPtr& cb,
                                                const Ice::Current&)
{
    // The name is passed in because the trace is opened inside postSwitch, which would otherwise
    // log the same name for every switch.
    postSwitch("FerrylinkI::EnableSendVideo2Internet_async", cb,
               &DLL::StreamService::EnableSendVideo2Internet);
}

void FerrylinkI::DisableSendVideo2Internet_async(const MS::AMD_Ferrylink_DisableSendVideo2InternetPtr& cb,
                                                 const Ice::Current&)
{
    postSwitch("FerrylinkI::DisableSendVideo2Internet_async", cb,
               &DLL::StreamService::DisableSendVideo2Internet);
}

void FerrylinkI::EnableSendScreen2Internet_async(const MS::AMD_Ferrylink_EnableSendScreen2InternetPtr& cb,
                                                 const Ice::Current&)
{
    postSwitch("FerrylinkI::EnableSendScreen2Internet_async", cb,
               &DLL::StreamService::EnableSendScreen2Internet);
}

void FerrylinkI::DisableSendScreen2Internet_async(const MS::AMD_Ferrylink_DisableSendScreen2InternetPtr& cb,
                                                  const Ice::Current&)
{
    postSwitch("FerrylinkI::DisableSendScreen2Internet_async", cb,
               &DLL::StreamService::DisableSendScreen2Internet);
}

void FerrylinkI::EnableSendFilm2Internet_async(const MS::AMD_Ferrylink_EnableSendFilm2InternetPtr& cb,
                                               const Ice::Current&)
{
    postSwitch("FerrylinkI::EnableSendFilm2Internet_async", cb, &DLL::StreamService::EnableSendFilm2Internet);
}

void FerrylinkI::DisableSendFilm2Internet_async(const MS::AMD_Ferrylink_DisableSendFilm2InternetPtr& cb,
                                                const Ice::Current&)
{
    postSwitch("FerrylinkI::DisableSendFilm2Internet_async", cb,
               &DLL::StreamService::DisableSendFilm2Internet);
}
