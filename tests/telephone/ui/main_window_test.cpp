// The console's main window: the run ends without a question before any login; the
// shared login dialog is modal at start and modeless after a drop, waits 30 s and hands
// a failure no retry can cure to the exit dialog; each server event opens the exit
// dialog of its type, one dialog at a time; a second start raises the window.
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/modules/RunWindows.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/portal/ui/LoginDlg.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "support/WaitUntil.h"
#include "telephone/ui/ExitDlg.h"
#include "telephone/ui/StatusBarWidget.h"
#include "telephone/ui/meetingMainDlg.h"

#include "ConsoleUiFixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

namespace {

using telcon::ExitDlg;
using telcon::meetingMainDlg;

// Each test gets its own window, built on run facts for meeting 78. The count of successful logins
// is read through a free function, not from the window, so the order of the tests matters: the
// first one needs that count at zero.
class ConsoleMainWindow : public ConsoleUiTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        setMeetingLoginStarter(&LoginDlg::startMeetingLogin);
        MeetParamList params;
        // The number before the semicolon becomes the meeting ID: "78;key" gives getMeetID() ==
        // 78, which the second-start test relies on.
        params.setValue("-MEET", "78;key");
        facts = std::make_shared<SharedRunFacts>(RunFacts::fromStartParameters(params, "en_US"));
        window = std::make_unique<meetingMainDlg>(nullptr, facts);
    }
    void TearDown() override
    {
        // A test can end with a login dialog still open. The dialog is a child of the window, so
        // it is deleted first; that takes it out of the parent's child list before the window
        // goes.
        if (LoginDlg* dialog = LoginDlg::current())
            delete dialog;
        window.reset();
        MeetingApp::cancelExitWatchdog();
        ConsoleUiTest::TearDown();
    }

    // The title and message of the exit dialog that `open` runs; the dialog is left
    // through Cancel or, without one, rejected.
    std::pair<QString, QString> exitDialogOf(const std::function<void()>& open)
    {
        // Stays a pair of empty strings if no exit dialog opens, so a missing dialog shows up as a
        // failed comparison of title and text.
        std::pair<QString, QString> seen;
        whenModal<ExitDlg>([&](ExitDlg* dlg) {
            seen = {dlg->titleText(), dlg->infoLabel()->text()};
            dlg->done(QDialog::Rejected);
        });
        // The handler has to be registered before this call, because a modal dialog holds the call
        // until the handler ends it with done(). It captures `seen` by reference, so it must have
        // run by the time the function returns.
        open();
        return seen;
    }

    // Shared with the window, so a test can ask for exactly the domain and meeting ID the window
    // was built with.
    std::shared_ptr<SharedRunFacts> facts;
    std::unique_ptr<meetingMainDlg> window;
};

// First: the run has not logged in yet.
TEST_F(ConsoleMainWindow, BeforeAnyLoginClosingEndsTheRunWithoutAQuestion)
{
    // An assertion rather than an expectation: with a login already counted, close() would open
    // the leave question and nobody here answers it.
    ASSERT_EQ(meetingLoginSuccessCount(), 0);
    EXPECT_EQ(getFullMeetUi(), window.get());
    EXPECT_EQ(telcon::getPstnMeetUi(), window.get());
    EXPECT_EQ(window->windowTitle(), OemInfo::instance().productName());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    window->show();
    // A question would hold this call until the test's time-out.
    window->close();
    // Accepted is how the window reports that the run is over. A leave question that is turned
    // down does not set it, as the test of the exit dialogs checks at its end.
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ConsoleMainWindow, SharedLoginDialogModalAtStartModelessAfterADrop)
{
    window->show();
    // The later checks compare with this starting value: one more login start after OnDlgInit, two
    // more after the drop.
    const int starts = login().starts;
    window->OnDlgInit();
    // A QPointer turns null when the dialog is destroyed, which is what the wait after the
    // successful login looks for.
    QPointer<LoginDlg> dialog = LoginDlg::current();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parentWidget(), window.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->windowTitle(), "Logining in the meeting room");
    EXPECT_EQ(login().starts, starts + 1);

    // An empty error name counts as a failure worth retrying: the dialog stays, counts down from
    // 30 and puts the link to connect again in the status bar. Compare the named error at the end
    // of this test.
    dialog->OnLoginFailed("Server no response", "");
    EXPECT_EQ(dialog->countdown(), 30u);
    EXPECT_EQ(window->statusBar()->connectionText(0), "<a href=\"0\">30 seconds later connect again</a>");

    emit login().s_loginSuccess();
    EXPECT_TRUE(waitUntil([&] { return !dialog; }));
    // An exact 1, so no earlier test in the same process may have left a login counted. Tests that
    // call noteMeetingLoginSuccess() therefore belong below this one.
    EXPECT_EQ(meetingLoginSuccessCount(), 1);
    EXPECT_TRUE(window->statusBar()->sysMsgs().contains("Login in successfully!"));

    // A drop: the message, then a dialog the user can work beside.
    emit login().s_systemDropped();
    // The message is there as soon as the signal returns, while the dialog may take a turn of the
    // event loop; hence a plain check here and a wait for the dialog.
    EXPECT_EQ(window->statusBar()->sysMsgs().last(), "Meeting disconnect for exception!");
    ASSERT_TRUE(waitUntil([] { return LoginDlg::current() && LoginDlg::current()->isVisible(); }));
    EXPECT_EQ(LoginDlg::current()->windowModality(), Qt::NonModal);
    EXPECT_EQ(login().starts, starts + 2);

    // A refusal no retry cures: the exit dialog "Logining failed" with the dialog's text.
    const auto seen = exitDialogOf(
        [] { LoginDlg::current()->OnLoginFailed("Room locked", "Conference::RoomLockedError"); });
    EXPECT_EQ(seen.first, "Logining failed");
    EXPECT_EQ(seen.second, "Logining failed(Room locked)!");
}

TEST_F(ConsoleMainWindow, EachEventOpensTheExitDialogOfItsType)
{
    // Without a counted login the "close" case would end the run at once instead of asking, as the
    // first test shows.
    noteMeetingLoginSuccess();
    window->show();
    members().myActor = 0;
    const QString leave = "Leave the meeting";
    // Kick-out reasons are matched with their case: "seat" gives the text about missing seats,
    // while "Seat" is not recognised and falls back to the general text about being invited out.
    const struct {
        const char* name;
        std::function<void(meetingMainDlg&)> raise;
        QString title;
        QString msg;
    } cases[] = {
        {"close", [](meetingMainDlg& w) { w.close(); }, leave, "Are you sure, you wanna leave this meeting?"},
        {"leave", [](meetingMainDlg& w) { w.leaveMeeting(); }, leave,
         "Are you sure, you wanna leave this meeting?"},
        {"end", [](meetingMainDlg& w) { w.stopMeeting(); }, "End the meeting",
         "Are you sure, you wanna end this meeting?"},
        {"meeting ended", [](meetingMainDlg&) { emit login().s_meetStoped(); }, "The meeting is alread over",
         "The meeting is over."},
        {"extrude", [](meetingMainDlg&) { emit login().s_beenKickout(3, "extrude"); }, leave,
         "Your account are logining in elsewhere, you are forced to exit!Please don't use the same account "
         "login meeting, others can exit the web account, use meeting entrance links!"},
        {"seat", [](meetingMainDlg&) { emit login().s_beenKickout(3, "seat"); }, leave,
         "Sorry, there is not enough seats, please contact the Host of the meeting!"},
        {"Seat", [](meetingMainDlg&) { emit login().s_beenKickout(3, "Seat"); }, leave,
         "You have been invited out the meeting."},
        {"other PC", [](meetingMainDlg&) { emit login().s_loginOnOtherPC(); }, leave,
         "Your account are logining in elsewhere, you are forced to exit!Please don't use the same account "
         "login meeting, others can exit the web account, use meeting entrance links!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seen = exitDialogOf([&] { c.raise(*window); });
        EXPECT_EQ(seen.first, c.title);
        EXPECT_EQ(seen.second, c.msg);
        // One window serves all the cases, so a dialog must be forgotten once it is left;
        // otherwise it would stand in the way of the next case.
        EXPECT_EQ(window->openExitDialog(), nullptr);
    }
    // Esc and Enter leave the window alone.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        // A plain QDialog is rejected by Esc and passes Enter to its default button. sendEvent
        // delivers the key before it returns, so the window can be checked right after the loop.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->result(), QDialog::Accepted);
}

TEST_F(ConsoleMainWindow, OneExitDialogAtATimeAndTheServerWins)
{
    noteMeetingLoginSuccess();
    window->show();
    QStringList seen;
    QPointer<ExitDlg> leaveDialog;
    // Everything up to the end of this handler happens while the leave question is open: the
    // second dialog is opened from inside the first one's handler, and close() below returns when
    // both are done.
    whenModal<ExitDlg>([&](ExitDlg* first) {
        leaveDialog = first;
        seen << first->titleText();
        // The user asks again: the open dialog stays the only one.
        window->leaveMeeting();
        window->stopMeeting();
        EXPECT_EQ(window->openExitDialog(), first);
        EXPECT_EQ(window->findChildren<ExitDlg*>().size(), 1);
        // The server ends the meeting: its dialog replaces the user's question.
        whenModal<ExitDlg>([&](ExitDlg* second) {
            // The leave question may still be the active modal dialog when this handler is called,
            // so it is passed over.
            if (second == leaveDialog)
                return;
            seen << second->titleText();
            // The replaced dialog is hidden but not yet destroyed at this point; its removal from
            // the window's children is awaited at the end of the test.
            EXPECT_FALSE(leaveDialog->isVisible());
            window->leaveMeeting();
            emit login().s_beenKickout(2, "kick");
            EXPECT_EQ(window->openExitDialog(), second) << "nothing replaces what the server decided";
            // Type 2 belongs to the ended meeting. The kick-out that arrives afterwards must not
            // change it.
            EXPECT_EQ(window->openExitType(), 2);
            second->done(QDialog::Rejected);
        });
        emit login().s_meetStoped();
    });
    window->close();
    EXPECT_EQ(seen, QStringList({"Leave the meeting", "The meeting is alread over"}));
    EXPECT_EQ(window->openExitDialog(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return window->findChildren<ExitDlg*>().isEmpty(); }));
}

TEST_F(ConsoleMainWindow, EndingTheMeetingEndsTheRunOnTheServersWord)
{
    noteMeetingLoginSuccess();
    window->show();
    const int ends = login().endMeets;
    whenModal<ExitDlg>([&](ExitDlg* dlg) {
        // The OK button only sends the request, seen in the counter. The run ends with the
        // positive s_endMeetResult, which is emitted here while the dialog is still open.
        dlg->okButton()->click();
        EXPECT_EQ(login().endMeets, ends + 1);
        emit login().s_endMeetResult(true, QString());
    });
    window->stopMeeting();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->openExitDialog(), nullptr);
}

TEST_F(ConsoleMainWindow, SecondStartRaisesTheWindowAndNamesAnotherMeeting)
{
    window->show();
    const RunFacts run = facts->get();
    ASSERT_EQ(run.getMeetID(), 78);
    QSignalSpy asked(window.get(), &meetingMainDlg::s_AcitveMainDlg);
    window->activateForSecondStart(run.getDomain(), run.getMeetID());
    ASSERT_EQ(asked.size(), 1);
    // The signal's argument is the text to show; empty means there is nothing to tell the user.
    EXPECT_EQ(asked.at(0).at(0).toString(), QString()) << "the same meeting only raises the window";
    // A box would hold this call until the test's time-out.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QString text;
    whenModal<ZTMsgBox>([&](ZTMsgBox* box) {
        text = box->messageLabel()->text();
        box->button(ZTMsgBox::Ok)->click();
    });
    // Meeting 79 instead of 78 is a different meeting, so the box is due. It opens from the event
    // loop, after this call has returned to the second start.
    window->activateForSecondStart(run.getDomain(), run.getMeetID() + 1);
    EXPECT_TRUE(text.isEmpty()) << "the answer goes back before the box opens";
    EXPECT_TRUE(waitUntil([&] { return !text.isEmpty(); }));
    EXPECT_EQ(text, meetingMainDlg::secondMeetingText());
}

TEST_F(ConsoleMainWindow, MessagesOfTheWindow)
{
    members().seat(7, "Bob");
    // Terminal 7 has a member record and its nickname goes into the message. Terminal 8 has none,
    // so its error adds no line and the list below holds two entries, not three.
    emit audio().s_openMicErr(7, "busy");
    emit audio().s_openMicErr(8, "busy");
    window->showSysMsg("with a terminal", 12);
    EXPECT_EQ(window->statusBar()->sysMsgs(),
              QStringList({"Open microphone for \"Bob\" failed! (busy)", "with a terminal"}));
    // Without a subject the title stays the product's.
    emit members().s_getInfo();
    EXPECT_EQ(window->windowTitle(), OemInfo::instance().productName());
    // The subject is set before the signal because the window reads it when s_getInfo arrives.
    members().properties["subject"] = "Weekly call";
    emit members().s_getInfo();
    EXPECT_EQ(window->windowTitle(), "Weekly call");
}

} // namespace
