// Which of the login module's signals end an open countdown: the meeting's end, a removal
// and a dropped line end both; the server's cancellation of the automatic end ends only
// the automatic-end countdown, since the automatic exit is about this member's own idleness.
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/mainwindow/ui/AutoMeetConfirmDlgs.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "tests/support/FakeLoginMgr.h"
#include "tests/support/WaitUntil.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using FakeLogin = FakeLoginMgr;

struct SignalCase {
    const char* name;
    std::function<void(FakeLogin&)> emitIt;
    bool closesAutoEnd;
    bool closesAutoExit;
};

const SignalCase kCases[] = {
    {"s_meetStoped", [](FakeLogin& l) { emit l.s_meetStoped(); }, true, true},
    {"s_beenKickout", [](FakeLogin& l) { emit l.s_beenKickout(5, "kick"); }, true, true},
    {"s_systemDropped", [](FakeLogin& l) { emit l.s_systemDropped(); }, true, true},
    {"s_autoEndCancelled", [](FakeLogin& l) { emit l.s_autoEndCancelled(); }, true, false},
    // A re-login or a network report leaves a countdown alone.
    {"s_loginSuccess", [](FakeLogin& l) { emit l.s_loginSuccess(); }, false, false},
    {"s_netState", [](FakeLogin& l) { emit l.s_netState(3); }, false, false},
};

class CountdownSignals : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        ModuleRegistry::instance().addFactory(MODULE_LOGIN, &FakeLogin::create);
        ModuleRegistry::instance().createAll();
        MainWindowEnv env;
        env.myActor = [] { return static_cast<unsigned char>(2); };
        env.isHost = [] { return true; };
        env.loginState = [] { return 2; };
        MainWindowEnv::set(env);
    }

    // Runs the modal countdown that open() starts; emits the signal once it shows and
    // reports whether that closed it. A countdown left open is closed by hand.
    template <typename Dialog> bool closedBy(const SignalCase& c, const std::function<void()>& open)
    {
        bool sawDialog = false, stillOpen = false;
        QTimer::singleShot(0, [&] {
            Dialog* dlg = Dialog::current();
            if (!dlg)
                return;
            sawDialog = true;
            c.emitIt(FakeLogin::instance());
            if (Dialog::current() && Dialog::current()->isVisible()) {
                stillOpen = true;
                Dialog::current()->close();
            }
        });
        open();
        EXPECT_TRUE(sawDialog) << "the countdown did not open";
        // Closing deletes the dialog (later, from the event loop).
        EXPECT_TRUE(waitUntil([] { return Dialog::current() == nullptr; })) << "the closed countdown stays";
        return sawDialog && !stillOpen;
    }
};

TEST_F(CountdownSignals, EachSignalClosesTheCountdownsItConcerns)
{
    for (const SignalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(closedBy<AutoStopMeetConfirmDlg>(c, [] { AutoStopMeetConfirmDlg::showCountdown(120); }),
                  c.closesAutoEnd);
        EXPECT_EQ(closedBy<AutoExitMeetConfirmDlg>(c, [] { AutoExitMeetConfirmDlg::showDialog(); }),
                  c.closesAutoExit);
    }
}

} // namespace
