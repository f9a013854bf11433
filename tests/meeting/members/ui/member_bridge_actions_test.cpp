// The member panel's bridge actions: a host's menu of a bridge terminal leads with them,
// checked by the bridge's state (none for others, none on other members), the actions
// ask the bridge module for the output type or the floating video, and its answers
// become tips with the bridge's name.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberUI.h"
#include "support/FakeMeetingBridge.h"

#include "MemberUiFixture.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>

using membertest::member;

namespace {

ScriptedMemberLib* g_members = nullptr;
FakeMeetingBridge* g_bridges = nullptr;

Conference::Member bridgeMember(short id, const char* name, const char* pdType)
{
    Conference::Member m = member(id, name);
    m.properties["client_pdType"] = pdType;
    return m;
}

class MemberBridgeActions : public MemberUiTest {
  protected:
    void SetUp() override
    {
        ActionMgr::instance().initActions();
        g_members = &lib;
        g_bridges = &bridges;
        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_MEMBER, [] { return static_cast<CModelBase*>(g_members); });
        registry.addFactory(MODULE_BRIDGE, [] { return static_cast<CModelBase*>(g_bridges); });
        registry.createAll();
        bridges.table[3] = {4, true};
        bridges.table[4] = {0, false};
    }
    void TearDown() override
    {
        panel.reset();
        g_members = nullptr;
        g_bridges = nullptr;
        ModuleRegistry::instance().createAll();
    }
    void open(Ice::Byte ownActor)
    {
        login(1, {member(1, "Me", ownActor), member(2, "Amy"), bridgeMember(3, "Room", "2"),
                  bridgeMember(4, "Hall", "3")});
        panel = std::make_unique<MemberUI>();
        panel->initFinishSlot();
    }
    // The menu's bridge actions in order, "*" after a checked one.
    static QStringList bridgeActions(short termID)
    {
        QMenu menu;
        fillMemberActions(&menu, termID);
        QStringList ids;
        for (QAction* a : menu.actions()) {
            const int id = a->data().toInt();
            if (!a->isSeparator() && id >= ACT_WATCH_BRIDGE && id <= ACT_HIDE_FLOAT_VIDEO)
                ids << QString::number(id) + (a->isChecked() ? "*" : "");
        }
        return ids;
    }
    static QAction* action(int id, short termID)
    {
        QMenu menu;
        fillMemberActions(&menu, termID);
        for (QAction* a : menu.actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    }
    // The texts of the tips on screen.
    static QStringList shownTips()
    {
        QStringList texts;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* label = top->findChild<QLabel*>("PopupInfoLabel"); label && top->isVisible())
                texts << label->text();
        return texts;
    }

    FakeMeetingBridge bridges;
    std::unique_ptr<MemberUI> panel;
};

TEST_F(MemberBridgeActions, HostsMenuOfABridgeLeadsWithItsActionsCheckedByState)
{
    open(Conference::HOST_AT);
    // Room (product type 2) shows its own meeting (type 4) with the video hidden; Hall
    // (type 3) gets only the screen share.
    EXPECT_EQ(bridgeActions(3), QStringList({"29", "28", "27*", "30*"}));
    EXPECT_EQ(bridgeActions(4), QStringList({"29"}));
    EXPECT_TRUE(bridgeActions(2).isEmpty()) << "no bridge";
    bridges.table[3] = {0, false};
    EXPECT_EQ(bridgeActions(3), QStringList({"29", "28*", "27", "30"}));
}

TEST_F(MemberBridgeActions, NoBridgeActionsForOthersThanHosts)
{
    open(Conference::DEMO_AT);
    EXPECT_TRUE(bridgeActions(3).isEmpty());
    EXPECT_TRUE(bridgeActions(4).isEmpty());
}

TEST_F(MemberBridgeActions, ActionsAskTheBridgeModule)
{
    open(Conference::HOST_AT);
    struct Case {
        int id;
        short termID;
        bool checkedBefore;
        const char* call;
    };
    const Case cases[] = {
        {ACT_WATCH_BRIDGE, 3, false, "out 3 4"},
        {ACT_OUTPUT_TO_BRIDGE, 3, true, "out 3 0"},
        {ACT_BRIDGE_SCREEN_SHARE, 3, false, "out 3 5"},
        {ACT_BRIDGE_SCREEN_SHARE, 3, true, "out 3 5"},
        // Hall's screen share switches: on gives 5, off gives 0.
        {ACT_BRIDGE_SCREEN_SHARE, 4, false, "out 4 5"},
        {ACT_BRIDGE_SCREEN_SHARE, 4, true, "out 4 0"},
        // The hide action toggles: its new check state goes to the module.
        {ACT_HIDE_FLOAT_VIDEO, 3, true, "hide 3 0"},
        {ACT_HIDE_FLOAT_VIDEO, 3, false, "hide 3 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        QAction* a = action(c.id, c.termID);
        ASSERT_NE(a, nullptr);
        a->setChecked(c.checkedBefore);
        bridges.calls.clear();
        a->trigger();
        EXPECT_EQ(bridges.calls, QStringList({c.call}));
    }
}

TEST_F(MemberBridgeActions, AnswersBecomeTipsWithTheBridgesName)
{
    open(Conference::HOST_AT);
    panel->show();
    const struct {
        std::function<void()> answer;
        const char* text;
    } cases[] = {
        {[&] { emit bridges.s_setBridgeOutTypeRslt(3, true, ""); },
         "Bridge output type of \"Room\" setting success!"},
        {[&] { emit bridges.s_setBridgeOutTypeRslt(3, false, "Network exception"); },
         "Bridge output type of \"Room\" setting failed! (Network exception)"},
        {[&] { emit bridges.s_hideFloatMainVideo(3, true, ""); },
         "Bridge float video visual status of \"Room\" setting success!"},
        {[&] { emit bridges.s_hideFloatMainVideo(3, false, "refused"); },
         "Bridge float video visual status of \"Room\" setting failed! (refused)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.answer();
        EXPECT_TRUE(waitUntil([&] { return shownTips().contains(c.text); }))
            << "shown: " << shownTips().join(" | ").toStdString();
    }
}

} // namespace
