// The two countdowns: the automatic end of a meeting left to one participant (shown to
// a non-host only in its last minute, host buttons by role), the automatic exit after a
// long idle time (logs out and runs the library's exit dialog of type 7), and which of
// the login module's signals close them, with the run's widget peers.
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgetpeers/WidgetPeersRegistration.h"
#include "meeting/widgets/AutoMeetConfirmDlgs.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/ui_AutoExitMeetConfirmDlg.h"
#include "meeting/widgets/ui_autoStopMeetConfirm.h"
#include "support/FakeLoginMgr.h"
#include "support/ModuleFakes.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace countdowndialogs_test {

using FakeLogin = FakeLoginMgr;

class Members : public FakeMemberBase {
  public:
    static Members& instance()
    {
        static Members* m = new Members();
        return *m;
    }
    static CModelBase* create() { return &instance(); }
    bool isHost() override { return myActor & 2; }
};

// The main window as the countdowns reach it: the exit dialogs it was asked for, each
// modal for as long as whileShown runs its events.
class MainUi : public fullMeetUi {
  public:
    MainUi() : dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) { fullMeetUi::setInstance(this); }
    ~MainUi() override { fullMeetUi::setInstance(nullptr); }
    QWidget* getMainWidget() override { return &dialog; }
    void showSysMsg(const QString&, uint16_t) override {}
    void stopMeeting() override { ++stops; }
    void leaveMeeting() override { ++leaves; }
    void runExitDlg(int type, const QString& message) override
    {
        exits.append(type);
        EXPECT_TRUE(message.isEmpty());
        if (whileShown)
            whileShown();
    }
    QNoNCDialog dialog;
    QList<int> exits;
    std::function<void()> whileShown;
    int stops = 0;
    int leaves = 0;
};

class Countdowns : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        sharedProgramDir();
        QApplication::setQuitOnLastWindowClosed(false);
        ModuleRegistry::instance().addFactory(MODULE_LOGIN, &FakeLogin::create);
        ModuleRegistry::instance().addFactory(MODULE_MEMBER, &Members::create);
        ModuleRegistry::instance().createAll();
        registerWidgetPeers();
    }
    void SetUp() override
    {
        FakeLogin::instance().state = 2;
        Members::instance().myActor = 2;
        UIBusinessMgr::instance().setBusinessType(0);
    }

    // Runs the modal countdown that open() starts; emits the signal once it shows and
    // reports whether that closed it. A countdown left open is closed by hand.
    template <typename Dialog>
    bool closedBy(const std::function<void(FakeLogin&)>& emitIt, const std::function<void()>& open)
    {
        bool sawDialog = false, stillOpen = false;
        QTimer::singleShot(0, [&] {
            Dialog* dlg = Dialog::current();
            if (!dlg)
                return;
            sawDialog = true;
            emitIt(FakeLogin::instance());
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

    MainUi main;
};

TEST(CountdownText, MinutesOnlyWhenThereAreAny)
{
    EXPECT_EQ(countdownTimeText(125), "2 minutes5 seconds");
    EXPECT_EQ(countdownTimeText(59), "59 seconds");
    EXPECT_EQ(countdownTimeText(0), "0 seconds");
}

TEST_F(Countdowns, EachSignalClosesTheCountdownsItConcerns)
{
    const struct {
        const char* name;
        std::function<void(FakeLogin&)> emitIt;
        bool closesAutoEnd;
        bool closesAutoExit;
    } cases[] = {
        {"s_meetStoped", [](FakeLogin& l) { emit l.s_meetStoped(); }, true, true},
        {"s_beenKickout", [](FakeLogin& l) { emit l.s_beenKickout(5, "kick"); }, true, true},
        {"s_systemDropped", [](FakeLogin& l) { emit l.s_systemDropped(); }, true, true},
        {"s_autoEndCancelled", [](FakeLogin& l) { emit l.s_autoEndCancelled(); }, true, false},
        // A re-login or a network report leaves a countdown alone.
        {"s_loginSuccess", [](FakeLogin& l) { emit l.s_loginSuccess(); }, false, false},
        {"s_netState", [](FakeLogin& l) { emit l.s_netState(3); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            closedBy<AutoStopMeetConfirmDlg>(c.emitIt, [] { AutoStopMeetConfirmDlg::showCountdown(120); }),
            c.closesAutoEnd);
        EXPECT_EQ(closedBy<AutoExitMeetConfirmDlg>(c.emitIt, [] { AutoExitMeetConfirmDlg::showDialog(); }),
                  c.closesAutoExit);
    }
}

TEST_F(Countdowns, AutomaticEndCountdownByRole)
{
    const struct {
        unsigned char actor;
        int seconds;
        bool opens;
        bool hostButtons;
    } cases[] = {{2, 125, true, true}, {0, 125, false, false}, {0, 60, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << int(c.actor) << ", " << c.seconds << " s");
        Members::instance().myActor = c.actor;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            AutoStopMeetConfirmDlg* dlg = AutoStopMeetConfirmDlg::current();
            if (!dlg)
                return;
            opened = true;
            EXPECT_EQ(dlg->parentWidget(), &main.dialog);
            EXPECT_EQ(dlg->form()->cancelBtn->isVisibleTo(dlg), c.hostButtons);
            EXPECT_EQ(dlg->form()->stopMeetBtn->isVisibleTo(dlg), c.hostButtons);
            EXPECT_EQ(dlg->form()->leftMeetBtn->isVisibleTo(dlg), !c.hostButtons);
            const QString text = dlg->form()->label_time->text();
            EXPECT_TRUE(
                text.startsWith(QString("Due to a long time only you in the Meeting, %1 later the Meeting "
                                        "will be over! ")
                                    .arg(countdownTimeText(c.seconds))))
                << text.toStdString();
            EXPECT_EQ(text.contains("only the Host role"), !c.hostButtons);
            // The dialog grows to show the whole text, the attendee's second sentence too.
            const QLabel* label = dlg->form()->label_time;
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text.toStdString();
            // A repeated request only resets the count.
            AutoStopMeetConfirmDlg::showCountdown(7);
            EXPECT_EQ(dlg->remaining(), 7);
            if (c.hostButtons) {
                const int cancels = FakeLogin::instance().autoEndCancels;
                dlg->form()->cancelBtn->click();
                EXPECT_EQ(FakeLogin::instance().autoEndCancels, cancels + 1);
            } else {
                dlg->form()->leftMeetBtn->click();
            }
        });
        const int leaves = main.leaves;
        AutoStopMeetConfirmDlg::showCountdown(c.seconds);
        // A check queued for a dialog that never opened runs now, not in the next case.
        QApplication::processEvents();
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(main.leaves, leaves + (c.opens && !c.hostButtons ? 1 : 0));
        EXPECT_TRUE(waitUntil([] { return AutoStopMeetConfirmDlg::current() == nullptr; }));
    }
}

TEST_F(Countdowns, AutomaticExitRunsOutIntoTheExitDialog)
{
    FakeLogin::instance().state = 1;
    AutoExitMeetConfirmDlg::showDialog();
    EXPECT_EQ(AutoExitMeetConfirmDlg::current(), nullptr) << "only while logged in";
    FakeLogin::instance().state = 2;
    const int logouts = FakeLogin::instance().logouts;
    QTimer::singleShot(0, [&] {
        AutoExitMeetConfirmDlg* dlg = AutoExitMeetConfirmDlg::current();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Countdown to exit");
        dlg->OnCoutDown();
        EXPECT_EQ(dlg->form()->label_time->text(), "As a long time with no operation,\"2 minutes0 seconds\" "
                                                   "later the Meeting will exit automatically!");
        while (dlg->remaining() >= 0)
            dlg->OnCoutDown();
    });
    AutoExitMeetConfirmDlg::showDialog();
    EXPECT_EQ(FakeLogin::instance().logouts, logouts + 1);
    EXPECT_EQ(main.exits, QList<int>({7}));
    EXPECT_NE(AutoExitMeetConfirmDlg::current(), nullptr) << "hidden, not closed: no second countdown";
    AutoExitMeetConfirmDlg::showDialog();
    EXPECT_FALSE(AutoExitMeetConfirmDlg::current()->isVisible());
    EXPECT_EQ(main.exits, QList<int>({7}));
}

TEST_F(Countdowns, LeavingImmediatelyEndsTheCountUnderTheExitDialog)
{
    const int logouts = FakeLogin::instance().logouts;
    bool loggedOutBehind = false;
    // The user takes longer over the exit dialog than the second the count had left.
    main.whileShown = [&] {
        loggedOutBehind = waitUntil([&] { return FakeLogin::instance().logouts != logouts; }, 2500);
    };
    QTimer::singleShot(0, [&] {
        AutoExitMeetConfirmDlg* dlg = AutoExitMeetConfirmDlg::current();
        ASSERT_NE(dlg, nullptr);
        while (dlg->remaining() > 0)
            dlg->OnCoutDown();
        dlg->form()->okBtn->click();
    });
    AutoExitMeetConfirmDlg::showDialog();
    main.whileShown = nullptr;
    EXPECT_FALSE(loggedOutBehind);
    EXPECT_EQ(FakeLogin::instance().logouts, logouts);
    EXPECT_EQ(main.exits, QList<int>({0})) << "no exit dialog of the run-out count over the user's";
    EXPECT_EQ(AutoExitMeetConfirmDlg::current(), nullptr) << "closed, so the next idle time counts again";
}

} // namespace countdowndialogs_test
