// Recording NoticeSession and RollCallSession servers on loopback, and each module wired
// to one: the proxy is there while withProxy is, the login state is the test's.
#pragma once

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/notice/NoticeLib.h"
#include "meeting/notice/RollCallLib.h"
#include "support/ModuleFakes.h"
#include "support/WaitUntil.h"

#include <Ice/Ice.h>

#include <map>
#include <memory>

// Answers getNoticeMsg with `notice`; logs the content of each broadcast.
class RecordingNoticeCtrl : public RecordingCtrl {
  public:
    Conference::NoticeInfo notice{0, Conference::FONT_NORMAL, true, 1, 0, ""};

  protected:
    std::string describe(const std::string& operation, Ice::InputStream& params) override
    {
        if (operation != "startNoticeMsg")
            return {};
        Conference::NoticeInfo sent{};
        params.read(sent);
        return " " + sent.content;
    }
    void answer(const std::string& operation, Ice::OutputStream& out) override
    {
        if (operation == "getNoticeMsg")
            out.write(notice);
    }
};

class RecordingRollCallCtrl : public RecordingCtrl {
  public:
    Conference::RollCallInfo info{false, 0, 0};

  protected:
    void answer(const std::string& operation, Ice::OutputStream& out) override
    {
        if (operation == "getRollCallInfo")
            out.write(info);
    }
};

template <class Server> struct LoopbackRig {
    explicit LoopbackRig(const std::string& identity)
    {
        server = new Server();
        const LoopbackServant loopback(identity, server, identity);
        communicator = loopback.communicator;
        proxy = loopback.proxy;
    }
    ~LoopbackRig() { communicator->destroy(); }
    // A proxy whose server is gone: every request fails on the way.
    Ice::ObjectPrx deadProxy() const
    {
        return communicator->stringToProxy("Gone:tcp -h 127.0.0.1 -p 1 -t 5000");
    }
    // Waits until the server saw count requests in all; false when more arrived.
    bool requestsSeen(size_t count)
    {
        return waitUntil([&] { return server->requests().size() >= count; }) &&
               server->requests().size() == count;
    }

    IceUtil::Handle<Server> server;
    Ice::CommunicatorPtr communicator;
    Ice::ObjectPrx proxy;
    bool withProxy = true;
    bool dead = false;
    int loginState = CLoginMgr::LoggedIn;
    Ice::ObjectPrx currentProxy() const { return !withProxy ? Ice::ObjectPrx() : dead ? deadProxy() : proxy; }
};

struct NoticeRig : LoopbackRig<RecordingNoticeCtrl> {
    NoticeRig() : LoopbackRig("NoticeSession")
    {
        NoticePeers peers;
        peers.noticeProxy = [this] { return currentProxy(); };
        peers.loginState = [this] { return loginState; };
        module = std::make_unique<NoticeLib>(peers);
    }
    ~NoticeRig() { module.reset(); }
    std::unique_ptr<NoticeLib> module;
};

struct RollCallRig : LoopbackRig<RecordingRollCallCtrl> {
    RollCallRig() : LoopbackRig("RollCallSession")
    {
        RollCallPeers peers;
        peers.rollCallProxy = [this] { return currentProxy(); };
        peers.loginState = [this] { return loginState; };
        peers.nickname = [this](short termId) {
            auto it = nicknames.find(termId);
            return it == nicknames.end() ? QString() : it->second;
        };
        module = std::make_unique<RollCallLib>(peers);
    }
    ~RollCallRig() { module.reset(); }
    std::map<short, QString> nicknames;
    std::unique_ptr<RollCallLib> module;
};
