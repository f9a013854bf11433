// The shared widgets' peers as the run registers them: each answers from the module or the
// main window of the moment, and as a run without them before the run makes them.
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/widgetpeers/WidgetPeersRegistration.h"
#include "meeting/widgets/WidgetPeers.h"
#include "support/FakeAudio.h"
#include "support/FakeLoginMgr.h"
#include "support/FakeSync.h"
#include "support/ModuleFakes.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace widgetpeers_test {

// The factories in the test fill these three while the registry creates its modules. They are null
// until then, and afterwards they let the test change a fake's state behind the peers' back.
FakeAudio* g_audio = nullptr;
FakeSync* g_sync = nullptr;
FakeMemberBase* g_members = nullptr;

class MainUi : public fullMeetUi {
  public:
    QWidget* getMainWidget() override { return &main; }
    void showSysMsg(const QString& text, uint16_t termId) override
    {
        // Number and text are joined into one entry, so a single comparison checks both arguments:
        // term 0 with "balance" is stored as "0balance".
        messages << QString::number(termId) + text;
    }
    void stopMeeting() override {}
    void leaveMeeting() override {}
    QWidget main;
    QStringList messages;
};

TEST(WidgetPeers, AnswerFromTheModulesAndTheMainWindowOfTheMoment)
{
    sharedProgramDir();
    registerWidgetPeers();
    // The reference is taken once, before any module exists, and used to the end, so later answers
    // can change only if each peer looks up its source when called.
    const WidgetPeers& peers = widgetPeers();
    // Before the run makes its modules and window: no window, no role, silence.
    EXPECT_EQ(peers.mainWidget(), nullptr);
    EXPECT_EQ(peers.ownActor(), 0);
    EXPECT_EQ(peers.ownTermId(), 0);
    EXPECT_EQ(peers.micLevel(), 0);
    EXPECT_FALSE(peers.freeSync());
    EXPECT_EQ(peers.loginState(), int(CLoginMgr::LoginIdle));
    EXPECT_EQ(peers.meetingId(), 0);

    ModuleRegistry& registry = ModuleRegistry::instance();
    MeetParamList params;
    // This 78 differs from the 4321 expected below, so the check shows which source the meeting id
    // comes from.
    params.setValue("-MEET", "78;key");
    registry.setRunFacts(std::make_shared<SharedRunFacts>(RunFacts::fromStartParameters(params, "en_US")));
    registry.addFactory(MODULE_LOGIN, &FakeLoginMgr::create);
    // The assignment keeps the typed pointer for the test, while the cast hands the registry the
    // base type. The 7 comes back as the own term id.
    registry.addFactory(MODULE_MEMBER,
                        [] { return static_cast<CModelBase*>(g_members = new FakeMemberBase(7)); });
    registry.addFactory(MODULE_AUDIO, [] { return static_cast<CModelBase*>(g_audio = new FakeAudio); });
    registry.addFactory(MODULE_SYNC, [] { return static_cast<CModelBase*>(g_sync = new FakeSync); });
    registry.createAll();
    MainUi ui;
    fullMeetUi::setInstance(&ui);

    EXPECT_EQ(peers.mainWidget(), &ui.main);
    EXPECT_EQ(peers.meetingId(), 4321) << "the login module's meeting";
    peers.showSysMsg(QStringLiteral("balance"), 0);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("0balance")});
    EXPECT_EQ(peers.ownTermId(), 7);
    g_members->myActor = 3;
    EXPECT_EQ(peers.ownActor(), 3);
    g_audio->micLevel = 8;
    EXPECT_EQ(peers.micLevel(), 8);
    const struct {
        Conference::SYNCMODE mode;
        bool free;
    } modes[] = {{Conference::SYNC_MODE_SYNC, false}, {Conference::SYNC_MODE_FREE, true}};
    // False is also the answer without a sync module, so only the free mode proves that the module
    // is asked.
    for (const auto& m : modes) {
        g_sync->mode = m.mode;
        EXPECT_EQ(peers.freeSync(), m.free) << m.mode;
    }
    FakeLoginMgr::instance().state = CLoginMgr::LoggedIn;
    EXPECT_EQ(peers.loginState(), int(CLoginMgr::LoggedIn));
    // The window is a local object, so it is unregistered before it goes out of scope; the peer
    // then answers null again although the modules still exist.
    fullMeetUi::setInstance(nullptr);
    EXPECT_EQ(peers.mainWidget(), nullptr);
}

} // namespace widgetpeers_test
