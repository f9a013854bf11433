// The help pop-ups joined to the run through the widget peers: they start on the login's
// success and on a role given to the own member, not to another.
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/widgetpeers/WidgetPeersRegistration.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/WidgetPeers.h"
#include "support/FakeLoginMgr.h"
#include "support/ModuleFakes.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace helppopupsjoin_test {

FakeMemberBase* g_members = nullptr;

TEST(WidgetPeersHelpPopups, StartOnTheLoginAndOnARoleForTheOwnMemberOnly)
{
    sharedProgramDir();
    registerWidgetPeers();
    ModuleRegistry& registry = ModuleRegistry::instance();
    registry.addFactory(MODULE_LOGIN, &FakeLoginMgr::create);
    registry.addFactory(MODULE_MEMBER,
                        [] { return static_cast<CModelBase*>(g_members = new FakeMemberBase(7)); });
    registry.createAll();
    PopupInfoControl popups;
    widgetPeers().joinHelpPopups(&popups);
    QTimer& start = popups.startTimer();

    emit FakeLoginMgr::instance().s_loginSuccess();
    EXPECT_TRUE(start.isActive());
    start.stop();
    const struct {
        short term;
        char newActor;
        bool starts;
    } cases[] = {{7, 1, true}, {7, 0, false}, {8, 2, false}};
    for (const auto& c : cases) {
        emit g_members->s_actorTypeChanged(c.term, 0, c.newActor);
        EXPECT_EQ(start.isActive(), c.starts) << c.term << " " << int(c.newActor);
        start.stop();
    }
}

} // namespace helppopupsjoin_test
