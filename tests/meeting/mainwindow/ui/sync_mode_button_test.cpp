/*
 * Tests SyncModebtn, which turns a plain QToolButton into a menu of two synchronisation modes,
 * against a fake action source and a fake sync module. A triggered action passes its mode to the
 * module, and a refresh then checks the action matching the module's mode, from which the button
 * takes its text and tool tip. The fakes must be in place before a driver is built, which the
 * fixture's SetUp takes care of.
 */
#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/mainwindow/ui/SyncModebtn.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "support/FakeSync.h"
#include "support/HelpAskedAsChildrenGo.h"
#include "support/TempProgramDir.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Filled by the module factory on the first SetUp and kept for the whole run, so SetUp resets its
// mode and recorded calls before each test.
FakeSync* g_sync = nullptr;

// The two mode actions as the action manager keeps them: exclusive, carrying their ids.
class FakeActions : public ActionSource {
  public:
    FakeActions() : group(nullptr)
    {
        for (int id : {52, 53}) {
            // The group owns them: adding an action to a group does not.
            auto* action =
                new QAction(id == 52 ? QStringLiteral("Follow presenter") : QStringLiteral("Free"), &group);
            action->setToolTip(id == 52 ? QStringLiteral("All follow") : QStringLiteral("All free"));
            action->setData(id);
            action->setCheckable(true);
            group.addAction(action);
            actions[id] = action;
        }
    }
    // The count check keeps operator[] from inserting a null entry for an unknown id.
    QAction* getAction(int id) override { return actions.count(id) ? actions[id] : nullptr; }
    QAction* getMemberAction(int, uint16_t) override { return nullptr; }
    void updateAllActions() override
    {
        ++refreshed;
        // Checking one action unchecks the other through the exclusive group. This reads g_sync,
        // so it may run only after SetUp has created the module.
        actions[g_sync->mode == Conference::SYNC_MODE_SYNC ? 52 : 53]->setChecked(true);
    }
    QActionGroup group;
    std::map<int, QAction*> actions;
    int refreshed = 0;
};

class SyncModeButton : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        if (!g_sync) {
            ModuleRegistry::instance().addFactory(MODULE_SYNC, [] {
                g_sync = new FakeSync;
                return static_cast<CModelBase*>(g_sync);
            });
            ModuleRegistry::instance().createAll();
        }
        ASSERT_NE(g_sync, nullptr);
        g_sync->modesSet.clear();
        g_sync->mode = Conference::SYNC_MODE_SYNC;
        ActionSource::setCurrent(&actions);
    }
    // The fake actions die with the fixture, so the global pointer to them is cleared first.
    void TearDown() override { ActionSource::setCurrent(nullptr); }
    FakeActions actions;
};

} // namespace

TEST_F(SyncModeButton, ChoosingAModeHandsItOnAndTheButtonNamesTheCheckedOne)
{
    QToolButton button;
    SyncModebtn driver(&button);
    // SetUp checks neither action, yet a new button must already name action 52, the one that
    // matches SYNC_MODE_SYNC.
    EXPECT_EQ(button.text(), QStringLiteral("Follow presenter"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("All follow"));
    EXPECT_EQ(button.popupMode(), QToolButton::InstantPopup);
    ASSERT_NE(button.menu(), nullptr);
    EXPECT_EQ(button.menu()->actions().size(), 2);

    // trigger() checks action 53 by itself through the group; the single refresh that follows sets
    // the check again from the mode the module reports.
    actions.actions[53]->trigger();
    ASSERT_EQ(g_sync->modesSet.size(), 1);
    EXPECT_EQ(g_sync->modesSet[0], Conference::SYNC_MODE_FREE);
    EXPECT_EQ(actions.refreshed, 1);

    // Another participant's change arrives through the action manager's refresh.
    g_sync->mode = Conference::SYNC_MODE_FREE;
    actions.updateAllActions();
    EXPECT_EQ(button.text(), QStringLiteral("Free"));
    g_sync->mode = Conference::SYNC_MODE_SYNC;
    actions.updateAllActions();
    EXPECT_EQ(button.text(), QStringLiteral("Follow presenter"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("All follow"));
}

TEST_F(SyncModeButton, AnchorsTheSynchronisationHintOnlyWhileEnabled)
{
    QToolButton button;
    SyncModebtn driver(&button);
    const struct {
        int kind;
        bool enabled;
        bool anchored;
    } cases[] = {{7, true, true}, {7, false, false}, {8, true, false}};
    for (const auto& c : cases) {
        button.setEnabled(c.enabled);
        PopupInfoDat dat(nullptr, c.kind, false);
        // The receivers run inside the emit and answer by writing into dat, so the result can be
        // read on the next line. Only kind 7 with an enabled button gets an anchor.
        emit PopupInfoControl::instance()->s_updatePopInfo(dat);
        EXPECT_EQ(dat.show, c.anchored) << c.kind << " " << c.enabled;
        EXPECT_EQ(dat.anchor, c.anchored ? &button : nullptr);
        if (c.anchored) {
            EXPECT_TRUE(dat.anchorRequired);
            EXPECT_TRUE(dat.anchorRect.isEmpty());
        }
    }
}

// A pop-up among the driver's children that closes as they go asks the owners again: the
// driver, its own part gone, no longer answers for the synchronisation hint.
TEST_F(SyncModeButton, AHelpQuestionWhileTheChildrenGoReachesNoHalfOfTheDriver)
{
    QToolButton button;
    auto* driver = new SyncModebtn(&button);
    button.setEnabled(true);
    // Starts true so that a false shows the question was really asked during the delete and turned
    // down.
    bool answered = true;
    new testsupport::HelpAskedAsChildrenGo(driver, 7, answered);
    delete driver;
    EXPECT_FALSE(answered);
}
