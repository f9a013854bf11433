// The right bar's floating main video in class mode on a meeting bridge: it floats for a
// plain attendee away from the videos page, and closes while the host hides the bridge's
// floating main video, as the main window asks on each bridge notice.
#include "PageTestSupport.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "support/FakeMeetingBridge.h"

#include <gtest/gtest.h>

namespace {

TestMembers* g_members = nullptr;
FakeMeetingBridge* g_bridge = nullptr;

TEST(RightBarBridge, ClassModeFloatingVideoClosesWhileTheBridgeIsHidden)
{
    TestMembers members;
    FakeMeetingBridge bridge;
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
