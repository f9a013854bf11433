// The right bar's floating main video in class mode on a meeting bridge: it floats for a
// plain attendee away from the videos page, and closes while the host hides the bridge's
// floating main video, as the main window asks on each bridge notice.
#include "PageTestSupport.h"
#include "meeting/core/app/RightBar.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <gtest/gtest.h>

namespace {

class OwnBridge : public VMeetingBridge {
  public:
    QMap<short, Conference::BridgeInfo> table;
    OnlineBridgeList online;

    int getModuleId() override { return MODULE_BRIDGE; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void setBridgeOutType(short, int) override {}
    void hideFloatMainVideo(short, bool) override {}
    Conference::BridgeInfo* getBridgeInfo(short termID) override
    {
        return table.contains(termID) ? &table[termID] : nullptr;
    }
    QMap<short, Conference::BridgeInfo*> getAllBridges() override { return {}; }
    bool isInvitedBridge(int) override { return false; }
    const OnlineBridgeList& onlineBridges() override { return online; }
    OnlineBridgeRecord* findBridgeState(int) override { return nullptr; }
    void InviteBridge(int) override {}
    void getOnlineBridge() override {}
    bool checkSelfBridgeState() override { return true; }
};

TestMembers* g_members = nullptr;
OwnBridge* g_bridge = nullptr;

TEST(RightBarBridge, ClassModeFloatingVideoClosesWhileTheBridgeIsHidden)
{
    TestMembers members;
    OwnBridge bridge;
    FakeUi ui;
    g_members = &members;
    g_bridge = &bridge;
    ModuleRegistry& registry = ModuleRegistry::instance();
    registry.addFactory(MODULE_MEMBER, [] { return static_cast<CModelBase*>(g_members); });
    registry.addFactory(MODULE_BRIDGE, [] { return static_cast<CModelBase*>(g_bridge); });
    registry.createAll();
    fullMeetUi::setInstance(&ui);
    ui.window.show();
    ASSERT_TRUE(members.loginAs(Conference::NORMAL_AT));
    UIBusinessMgr::instance().setBusinessType(1);
    UIBusinessMgr::instance().setSelfFlags(0);

    RightBar bar(nullptr);
    bar.show();
    RightBarItem* video = bar.getItem(RightBar::MainVideoItem);
    ASSERT_NE(video, nullptr);

    const struct {
        const char* what;
        bool ownIsBridge;
        bool hidden;
        bool floats;
    } cases[] = {
        {"no bridge", false, false, true},
        {"a bridge shown", true, false, true},
        {"a bridge hidden", true, true, false},
        {"shown again", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bridge.table.clear();
        if (c.ownIsBridge)
            bridge.table[members.getMyTermID()] = {0, c.hidden};
        bar.updateItemVisible();
        EXPECT_EQ(video->isFloating(), c.floats);
    }
    // Another terminal's hidden video is not this one's.
    bridge.table.clear();
    bridge.table[2] = {0, true};
    bar.updateItemVisible();
    EXPECT_TRUE(video->isFloating());

    video->closeFloatDlg();
    UIBusinessMgr::instance().setBusinessType(0);
    fullMeetUi::setInstance(nullptr);
    g_members = nullptr;
    g_bridge = nullptr;
    registry.createAll();
}

} // namespace
