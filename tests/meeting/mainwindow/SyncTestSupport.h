// Honest fakes around the view-synchronisation module: a member table that answers the
// own terminal id and actor bits, and a control server's SyncCtrl on a loopback adapter
// that records every request with its decoded parameters and answers it, or refuses the
// operations it was told to.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/mainwindow/KSyncCommunication.h"
#include "meeting/members/MemberLib.h"
#include "support/ModuleFakes.h"
#include "support/WaitUntil.h"

#include <Ice/Ice.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class SyncFakeMembers : public FakeMemberBase {
  public:
    SyncFakeMembers() : FakeMemberBase(0) {}

    bool isHost() override { return (myActor & 2) != 0; }
    bool isPresenter() override { return (myActor & 1) != 0; }
};

class RecordingSyncCtrl : public RecordingCtrl {
  public:
    void refuse(const std::string& operation)
    {
        RecordingCtrl::refuse(operation, Common::ConferenceError(500, "store refused"));
    }

  protected:
    std::string describe(const std::string& operation, Ice::InputStream& params) override
    {
        std::string line;
        if (operation == "setCurrentTab") {
            Conference::TabID mainId, subId;
            params.read(mainId);
            params.read(subId);
            line += " " + std::to_string(mainId.ownerID) + "." + std::to_string(mainId.index) + " " +
                    std::to_string(subId.ownerID) + "." + std::to_string(subId.index);
        } else if (operation == "setFullScreen") {
            bool full = false;
            params.read(full);
            line += full ? " 1" : " 0";
        } else if (operation == "setSyncMode") {
            Ice::Byte mode = 0;
            params.read(mode);
            line += " " + std::to_string(mode);
        } else if (operation == "saveLastTabValue") {
            Ice::Short value = 0;
            params.read(value);
            line += " " + std::to_string(value);
        }
        return line;
    }
};

// The module with its fakes; the SyncCtrl proxy is there while withProxy is.
struct SyncRig {
    SyncRig()
    {
        server = new RecordingSyncCtrl();
        const LoopbackServant loopback("Sync", server, "SyncCtrl");
        communicator = loopback.communicator;
        proxy = loopback.proxy;
        SyncPeers peers;
        peers.members = [this] { return &members; };
        peers.loginState = [this] { return loginState; };
        peers.syncProxy = [this] { return withProxy ? proxy : Ice::ObjectPrx(); };
        peers.businessType = [this] { return businessType; };
        peers.isOEM = [this](int row) { return oemRows.count(row) != 0; };
        module = std::make_unique<KSyncCommunication>(peers);
    }
    ~SyncRig()
    {
        module.reset();
        communicator->destroy();
    }

    // Waits until the server saw count requests in all; false when more arrived.
    bool requestsSeen(size_t count)
    {
        return waitUntil([&] { return server->requests().size() >= count; }) &&
               server->requests().size() == count;
    }
    // The requests sent before the marker's request (named markerOp): requests travel in
    // order, so whatever the calls before the marker sent has arrived once it has.
    std::vector<std::string> requestsBefore(const std::function<void()>& calls, const std::string& markerOp)
    {
        server->clear();
        calls();
        auto markerAt = [&](const std::vector<std::string>& all) {
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].rfind(markerOp, 0) == 0)
                    return static_cast<int>(i);
            return -1;
        };
        waitUntil([&] { return markerAt(server->requests()) >= 0; });
        std::vector<std::string> all = server->requests();
        const int at = markerAt(all);
        all.resize(at < 0 ? all.size() : static_cast<size_t>(at));
        return all;
    }

    static Conference::LoginResponse login(Conference::TabID mainId, Conference::TabID subId,
                                           Conference::SYNCMODE mode, bool full, short lastTabValue)
    {
        Conference::LoginResponse rsp{};
        rsp.currentTab = mainId;
        rsp.currentSubTab = subId;
        rsp.syncMode = mode;
        rsp.fullScreen = full;
        rsp.lastTabValue = lastTabValue;
        return rsp;
    }

    Ice::CommunicatorPtr communicator;
    IceUtil::Handle<RecordingSyncCtrl> server;
    Ice::ObjectPrx proxy;
    SyncFakeMembers members;
    int loginState = 2;
    bool withProxy = true;
    int businessType = 0;
    std::set<int> oemRows;
    std::unique_ptr<KSyncCommunication> module;
};

inline std::string tabText(const Conference::TabID& t)
{
    return std::to_string(t.ownerID) + "." + std::to_string(t.index);
}
