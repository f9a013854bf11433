// Stand-ins the main window's page tests share: the real member module with a recorded
// agenda submission, a view synchronisation that keeps what it is told, and a main window.
#pragma once

#include "../../members/MemberTestData.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/members/MemberLib.h"

#include <QStringList>
#include <QWidget>

class TestMembers : public MemberLib {
  public:
    TestMembers() : MemberLib(peers()) {}
    using MemberLib::actorChangedSyncSlot;
    QStringList submitted;
    void setMeetAgend(const QString& agenda) override { submitted << agenda; }

    // Logged in as terminal 1 with the given roles, beside terminal 2.
    bool loginAs(Ice::Byte actor, const Conference::StringStringMap& props = {},
                 const std::vector<Ice::Byte>& rights = {})
    {
        Conference::Member self = membertest::member(1, "me", actor);
        self.rights = rights;
        Conference::LoginResponse rsp = membertest::loginResponse(1, {self, membertest::member(2, "other")});
        rsp.properties = props;
        return reInit(rsp);
    }

    static MemberPeers peers()
    {
        MemberPeers p;
        p.loginState = [] { return 2; };
        p.sessionProxy = [] { return Ice::ObjectPrx(); };
        p.callbackCategory = [] { return std::string(); };
        p.isWifi = [] { return false; };
        p.netState = [] { return 8; };
        p.updateTermNum = [](int) {};
        return p;
    }
};

class FakeSync : public SyncMgr {
  public:
    Conference::SYNCMODE mode = Conference::SYNCMODE(1);
    QList<Conference::SYNCMODE> modesSet;
    bool freeMode = true;
    Conference::TabID mainTab{};
    Conference::TabID subTab{};
    int setTabCalls = 0;
    QList<bool> fullScreen;

    int getModuleId() override { return 5; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool isFreeMode() override { return freeMode; }
    void getCurrentTab(Conference::TabID& m, Conference::TabID& s) override
    {
        m = mainTab;
        s = subTab;
    }
    Conference::SYNCMODE getSyncMode() override { return mode; }
    bool isCurrentFullScreen() override { return false; }
    void setCurrentTab(const Conference::TabID& m, const Conference::TabID& s) override
    {
        ++setTabCalls;
        mainTab = m;
        subTab = s;
    }
    void setCurrentFullScreen(bool full) override { fullScreen << full; }
    void setCurrentSyncMode(Conference::SYNCMODE sm) override { modesSet << sm; }
    Conference::TabID saveLastTabValue() override { return {}; }
    Conference::TabID getFixedTabId(int kind) override
    {
        return {static_cast<short>(0xFFFF), static_cast<short>(kind)};
    }
};

class FakeUi : public fullMeetUi {
  public:
    QWidget window;
    QStringList messages;
    QList<bool> syncWithDemo;
    QWidget* getMainWidget() override { return &window; }
    void showSysMsg(const QString& message, uint16_t) override { messages << message; }
    void stopMeeting() override {}
    void leaveMeeting() override {}
    void setSyncWithDemo(bool on) override { syncWithDemo << on; }
};
