// Calls from the test control server to a logged-in client's stream servant, as the
// meeting server allocates, changes and frees the client's media streams.
//
// Operations and their arguments (numbers as text):
//   AudioAllocRaw codec trans ioMode [value [flag]]             -> the stream id
//   AudioAlloc    codec trans ioMode peerIp peerPort peerMsid   -> the stream id
//   VideoAllocRaw content srcTermID ioMode [srcSelf [attachToMSID]] -> the stream id
//   VideoAlloc    content srcTermID ioMode srcSelf peerIp peerPort peerMsid -> the stream id
//   ModifyIOMode  msid ioMode   (a mode outside the enumeration is sent as it is, so a
//                                test can see how the client answers a request it cannot read)
//   ModifyPeerAddr msid peerIp peerPort peerMsid
//   Free msid, StopLanThrough msid, StartLanThrough msid peerMsid peerIp
//   Enable/DisableSend{Video,Screen,Film}2Internet
#include "Servants.h"

#include <ice/MS/MS.h>

#include <Ice/Ice.h>

#include <functional>
#include <map>
#include <sstream>

namespace peers {

namespace {

class Args {
  public:
    explicit Args(const Ice::StringSeq& args) : args_(args) {}
    std::string text(size_t i) const { return i < args_.size() ? args_[i] : std::string(); }
    int num(size_t i, int fallback = 0) const
    {
        if (i >= args_.size())
            return fallback;
        size_t used = 0;
        const int value = std::stoi(args_[i], &used, 0); // std::invalid_argument: a bad request
        if (used != args_[i].size())
            throw std::invalid_argument(args_[i]);
        return value;
    }
    MS::MediaStreamAddr peer(size_t first) const
    {
        return MS::MediaStreamAddr{text(first), static_cast<Ice::Short>(num(first + 1)), num(first + 2)};
    }

  private:
    const Ice::StringSeq& args_;
};

MS::AudioStreamParam audioParam(const Args& a, bool withExtras)
{
    MS::AudioStreamParam p{};
    p.codecType = static_cast<MS::AudioCodecType>(a.num(0));
    p.transType = static_cast<MS::AudioTransType>(a.num(1));
    p.ioMode = static_cast<MS::MediaStreamIOMode>(a.num(2));
    p.value = withExtras ? a.num(3) : 0;
    p.flag = withExtras && a.num(4) != 0;
    return p;
}

MS::VideoStreamParam videoParam(const Args& a, int attachToMSID)
{
    MS::VideoStreamParam p{};
    p.contentType = static_cast<MS::VideoContentType>(a.num(0));
    p.srcTermID = static_cast<Ice::Short>(a.num(1));
    p.ioMode = static_cast<MS::MediaStreamIOMode>(a.num(2));
    p.attachToMSID = attachToMSID;
    p.subscribeFlag = false;
    p.flag = false;
    return p;
}

// ModifyIOMode written by hand: the generated proxy refuses a mode outside the
// enumeration before sending it, and the client's answer to such a request is the point.
void modifyIOModeRaw(const Ice::ObjectPrx& client, int msid, int mode)
{
    Ice::OutputStream out(client->ice_getCommunicator(), client->ice_getEncodingVersion());
    out.startEncapsulation(client->ice_getEncodingVersion(), Ice::DefaultFormat);
    out.write(static_cast<Ice::Int>(msid));
    out.writeEnum(mode, MS::IOSendRecv);
    out.endEncapsulation();
    std::vector<Ice::Byte> inParams, outParams;
    out.finished(inParams);
    if (!client->ice_invoke("ModifyIOMode", Ice::Normal, inParams, outParams))
        throw Ice::UnknownUserException(__FILE__, __LINE__, "ModifyIOMode raised a user exception");
}

} // namespace

std::string ScriptI::ferrylink(const std::string& op, const Ice::StringSeq& args, const Ice::Current&)
{
    const Conference::LoginRequest login = script_->lastLogin();
    auto it = login.servants.find("MS.Ferrylink");
    if (it == login.servants.end() || !it->second)
        throw ZtPeers::CallbackFailed("no logged-in client with an MS.Ferrylink servant");
    const Ice::ObjectPrx base =
        it->second->ice_invocationTimeout(script_->getInt("Callback.TimeoutMs", 5000));
    const MS::FerrylinkPrx client = MS::FerrylinkPrx::uncheckedCast(base);
    const Args a(args);

    typedef void (IceProxy::MS::Ferrylink::*Switch)(const Ice::Context&);
    static const std::map<std::string, Switch> switches = {
        {"EnableSendVideo2Internet", &IceProxy::MS::Ferrylink::EnableSendVideo2Internet},
        {"DisableSendVideo2Internet", &IceProxy::MS::Ferrylink::DisableSendVideo2Internet},
        {"EnableSendScreen2Internet", &IceProxy::MS::Ferrylink::EnableSendScreen2Internet},
        {"DisableSendScreen2Internet", &IceProxy::MS::Ferrylink::DisableSendScreen2Internet},
        {"EnableSendFilm2Internet", &IceProxy::MS::Ferrylink::EnableSendFilm2Internet},
        {"DisableSendFilm2Internet", &IceProxy::MS::Ferrylink::DisableSendFilm2Internet},
    };

    std::string answer;
    try {
        if (op == "AudioAllocRaw") {
            answer = std::to_string(client->AudioAllocRaw(audioParam(a, true)));
        } else if (op == "AudioAlloc") {
            answer = std::to_string(client->AudioAlloc(audioParam(a, false), a.peer(3)));
        } else if (op == "VideoAllocRaw") {
            answer = std::to_string(client->VideoAllocRaw(videoParam(a, a.num(4)), a.num(3, 1) != 0));
        } else if (op == "VideoAlloc") {
            answer = std::to_string(client->VideoAlloc(videoParam(a, 0), a.num(3) != 0, a.peer(4)));
        } else if (op == "ModifyIOMode") {
            const int mode = a.num(1);
            if (mode >= MS::IONone && mode <= MS::IOSendRecv)
                client->ModifyIOMode(a.num(0), static_cast<MS::MediaStreamIOMode>(mode));
            else
                modifyIOModeRaw(base, a.num(0), mode);
        } else if (op == "ModifyPeerAddr") {
            client->ModifyPeerAddr(a.num(0), a.peer(1));
        } else if (op == "Free") {
            client->Free(a.num(0));
        } else if (op == "StartLanThrough") {
            client->StartLanThrough(a.num(0), a.num(1), a.text(2));
        } else if (op == "StopLanThrough") {
            client->StopLanThrough(a.num(0));
        } else if (switches.count(op)) {
            ((*client).*switches.at(op))(Ice::noExplicitContext);
        } else {
            throw ZtPeers::CallbackFailed("unknown Ferrylink operation " + op);
        }
    } catch (const Ice::RequestFailedException& ex) {
        // The client (or its router) answered with a refusal.
        answer = "exception " + std::string(ex.ice_id());
    } catch (const Ice::UnknownException& ex) {
        // The client's dispatch failed and said so; that is an answer too.
        answer = "exception " + std::string(ex.ice_id());
    } catch (const Ice::LocalException& ex) {
        std::ostringstream why;
        why << ex;
        script_->record(requestLine("ferrylink", op, joinArgs(args), std::string("no answer")));
        throw ZtPeers::CallbackFailed(why.str());
    } catch (const std::invalid_argument&) {
        throw ZtPeers::CallbackFailed("bad argument for " + op);
    } catch (const std::out_of_range&) {
        throw ZtPeers::CallbackFailed("bad argument for " + op);
    }
    script_->record(requestLine("ferrylink", op, joinArgs(args), answer));
    return answer;
}

} // namespace peers
