// The member context menu as the member list and the video tiles show it: the real member
// module logged in with a role, the action rules reading it, and the menu's groups of
// visible actions with a separator between non-empty groups.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/MemberMenu.h"
#include "meeting/core/app/ModuleActionContext.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "tests/meeting/mainwindow/ui/PageTestSupport.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <string>

namespace membermenu_test {

constexpr Ice::Byte kHost = 2;
constexpr short kSelf = 1, kOther = 2, kPhone = 3, kBridge = 4;

TestMembers& members()
{
    static TestMembers* m = new TestMembers();
    return *m;
}

CModelBase* createMembers()
{
    return &members();
}

// The menu as "id id | id | ...": action ids in order, "|" for a separator.
std::string describe(const QMenu& menu, short termId)
{
    std::string out;
    for (QAction* action : menu.actions()) {
        if (!out.empty())
            out += ' ';
        if (action->isSeparator()) {
            out += '|';
            continue;
        }
        int id = -1;
        for (int candidate = 0; candidate <= ACT_HIDE_FLOAT_VIDEO && id < 0; ++candidate)
            if (ActionMgr::instance().getMemberAction(candidate, static_cast<uint16_t>(termId)) == action)
                id = candidate;
        out += std::to_string(id);
    }
    return out;
}

class MemberMenuTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        ModuleRegistry::instance().addFactory(MODULE_MEMBER, &createMembers);
        ModuleRegistry::instance().createAll();
        ActionMgr::instance().initActions();
        ActionMgr::instance().setContext(&context());
    }

    static ModuleActionContext& context()
    {
        static ModuleActionContext c;
        return c;
    }

    void loginAs(Ice::Byte actor)
    {
        Conference::Member self = membertest::member(kSelf, "me", actor);
        Conference::Member phone = membertest::member(kPhone, "phone", 0, Conference::TERM_PHONE);
        Conference::Member bridge = membertest::member(kBridge, "room", 0);
        bridge.properties["client_pdType"] = "2";
        Conference::LoginResponse rsp =
            membertest::loginResponse(kSelf, {self, membertest::member(kOther, "other"), phone, bridge});
        ASSERT_TRUE(members().reInit(rsp));
    }

    std::string menuOf(short termId)
    {
        QMenu menu;
        buildMemberMenu(&menu, termId);
        return describe(menu, termId);
    }
};

TEST_F(MemberMenuTest, GroupsFollowTheMemberAndTheOwnRole)
{
    const struct {
        const char* what;
        Ice::Byte actor;
        short target;
        const char* menu;
    } cases[] = {
        // Roles; speaking; a computer's camera and status; name and chat; removal. A
        // group without visible actions leaves no separator; the last one is added
        // whenever the group before it showed something.
        {"host on an attendee's computer", kHost, kOther, "12 13 9 | 20 | 7 24 26 | 19 15 16 | 18"},
        {"host on a telephone: no camera group", kHost, kPhone, "9 | 19 16 | 18"},
        {"host on a bridge terminal: no presenter actions", kHost, kBridge,
         "12 13 | 20 | 7 24 26 | 19 15 16 | 18"},
        {"host on himself", kHost, kSelf, "9 | 20 | 7 25 | 19 16 |"},
        {"attendee on another attendee: nothing at all", 0, kOther, ""},
        {"attendee on himself: taking a role", 0, kSelf, "8 11 | 20 | 25 | 19 |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loginAs(c.actor);
        ActionMgr::instance().updateAllActions();
        EXPECT_EQ(menuOf(c.target), c.menu);
    }
}

TEST_F(MemberMenuTest, UnknownMemberOrNoMenuGivesNothing)
{
    loginAs(kHost);
    QMenu menu;
    buildMemberMenu(&menu, 77);
    EXPECT_TRUE(menu.actions().isEmpty());
    buildMemberMenu(nullptr, kOther); // no crash
}

} // namespace membermenu_test
