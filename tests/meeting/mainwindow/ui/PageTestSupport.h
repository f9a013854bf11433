// Stand-ins the main window's page tests share: the real member module with a recorded
// agenda submission, a view synchronisation that keeps what it is told, and a main window.
#pragma once

#include "../../members/MemberTestData.h"
#include "meeting/members/MemberLib.h"
#include "support/FakeMeetUi.h"
#include "support/FakeSync.h"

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
