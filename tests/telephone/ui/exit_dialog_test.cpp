// The console's exit dialog: what each exit type shows (the host's choice only for a
// meeting that is not fixed, the reasons of a meeting's end), and ending the meeting:
// Cancel waits for the server's answer, a failure asks whether to leave anyway.
#include "meeting/core/app/MeetingApp.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "telephone/ui/ExitDlg.h"

#include "ConsoleUiFixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using telcon::DlgInfo;
using telcon::ExitDlg;

// The watchdog is cancelled after each test, including those that never end the meeting, and
// before the base fixture takes its own parts down.
class ConsoleExitDialog : public ConsoleUiTest {
  protected:
    void TearDown() override
    {
        MeetingApp::cancelExitWatchdog();
        ConsoleUiTest::TearDown();
    }
};

// Drives the static getDlgInfo alone, without building a dialog. Each case passes only the exit
// type as an argument. The actor, the isfixed property and the stop reason are read from the
// shared stubs, so the loop must set them before the call.
TEST_F(ConsoleExitDialog, EachExitTypeFillsItsRecord)
{
    const QString leave = "Leave the meeting";
    const QString sure = "Are you sure, you wanna leave this meeting?";
    const struct {
        const char* name;
        int type;
        unsigned char actor;
        const char* isfixed; // null: no property
        const char* reason;
        const char* operName;
        QString title;
        QString msg;
        // The choice expected in info.type, not the exit type: 1 stands for ending the meeting and
        // 0 for everything else. Exit type 7, for example, still expects 0.
        int choice;
        bool showChoice;
        bool showCancel;
    } cases[] = {
        {"host, not fixed", 0, 2, nullptr, "", "", leave, "Please select your operation:", 0, true, true},
        {"host, isfixed empty", 0, 2, "", "", "", leave, "Please select your operation:", 0, true, true},
        {"host, isfixed false", 0, 2, "false", "", "", leave, "Please select your operation:", 0, true, true},
        {"host, isfixed TRUE", 0, 2, "TRUE", "", "", leave, sure, 0, false, true},
        {"host, isfixed true", 0, 2, "true", "", "", leave, sure, 0, false, true},
        {"attendee", 0, 0, nullptr, "", "", leave, sure, 0, false, true},
        {"end", 1, 2, nullptr, "", "", "End the meeting", "Are you sure, you wanna end this meeting?", 1,
         false, true},
        {"ended auto", 2, 0, nullptr, "auto", "Ann", "The meeting is alread over",
         "As long time with no operation, the meeting ends automatically!", 0, false, false},
        {"ended aaa", 2, 0, nullptr, "aaa", "", "The meeting is alread over",
         "Network anomalies, the meeting ends automatically!", 0, false, false},
        {"ended host offline", 2, 0, nullptr, "host_offline", "", "The meeting is alread over",
         "The host hung up the phone, the meeting ends automatically!", 0, false, false},
        {"ended, reason in capitals", 2, 0, nullptr, "AUTO", "", "The meeting is alread over",
         "The meeting is over.", 0, false, false},
        {"ended by a member", 2, 0, nullptr, "term", "Ann", "The meeting is alread over",
         "The meeting is ended by \"Ann\".", 0, false, false},
        {"removed", 3, 0, nullptr, "", "", leave, "You have been invited out the meeting.", 0, false, false},
        {"elsewhere", 4, 0, nullptr, "", "", leave,
         "Your account are logining in elsewhere, you are forced to exit!Please don't use the same account "
         "login meeting, others can exit the web account, use meeting entrance links!",
         0, false, false},
        {"no seat", 5, 0, nullptr, "", "", leave,
         "Sorry, there is not enough seats, please contact the Host of the meeting!", 0, false, false},
        {"login failed", 6, 0, nullptr, "", "", "Logining failed", "Reason:", 0, false, false},
        {"idle", 7, 0, nullptr, "", "", leave,
         "As long time with no operation,  your program has been disconnected with the meeting!", 0, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        members().myActor = c.actor;
        // Properties outlive a case, so they are emptied first. Otherwise the "true" of the case
        // before "attendee" would still be there when the attendee case runs. After the clear, a
        // null isfixed leaves the key absent, while "" stores an empty value; both must still
        // offer the host's choice.
        members().properties.clear();
        if (c.isfixed)
            members().properties["isfixed"] = c.isfixed;
        login().stopReason = c.reason;
        login().stopOperName = c.operName;
        // A new record for each case, so a field that getDlgInfo leaves unset cannot pass on the
        // value of the case before.
        DlgInfo info;
        ExitDlg::getDlgInfo(c.type, info);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.msg, c.msg);
        EXPECT_EQ(info.type, c.choice);
        EXPECT_EQ(info.bShowChoice, c.showChoice);
        EXPECT_EQ(info.bShowCancel, c.showCancel);
    }
    login().stopReason.clear();
    login().stopOperName.clear();
}

TEST_F(ConsoleExitDialog, TheRecordShapesTheDialog)
{
    // Actor 2 without an isfixed property is the first case of the table above, the one record
    // that shows both the choice row and Cancel.
    members().myActor = 2;
    DlgInfo info;
    ExitDlg::getDlgInfo(0, info);
    ExitDlg chooser(info, nullptr);
    chooser.show();
    EXPECT_TRUE(chooser.choiceRow()->isVisible());
    EXPECT_TRUE(chooser.quitButton()->isChecked());
    EXPECT_TRUE(chooser.cancelButton()->isVisible());
    EXPECT_EQ(chooser.titleText(), "Leave the meeting");
    // The title follows the selected radio button after the dialog is built, so both directions
    // are clicked: stop gives the title for ending, quit brings back the one for leaving.
    chooser.stopButton()->click();
    EXPECT_EQ(chooser.titleText(), "End the meeting");
    chooser.quitButton()->click();
    EXPECT_EQ(chooser.titleText(), "Leave the meeting");

    // Markup in a message from outside stays text.
    ExitDlg::getDlgInfo(6, info);
    // Type 6 supplies only the start of a reason, so the message is replaced by a full one. With
    // the plain text format the label shows the tags as typed characters instead of bold text.
    info.msg = "Logining failed(<b>x</b>)!";
    ExitDlg failed(info, nullptr);
    failed.show();
    EXPECT_FALSE(failed.choiceRow()->isVisible());
    EXPECT_FALSE(failed.cancelButton()->isVisible());
    EXPECT_EQ(failed.height(), 115);
    EXPECT_EQ(failed.infoLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(failed.infoLabel()->text(), "Logining failed(<b>x</b>)!");

    // Esc does nothing; Cancel returns to the meeting.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be checked at once. A plain
    // QDialog would close on Escape.
    QApplication::sendEvent(&chooser, &esc);
    EXPECT_TRUE(chooser.isVisible());
    // QDialog::Rejected is also the value result() starts with, so the visibility check that
    // follows is what proves that Cancel closed the dialog.
    chooser.cancelButton()->click();
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_FALSE(chooser.isVisible());
}

TEST_F(ConsoleExitDialog, EndingTheMeetingWaitsForTheServer)
{
    DlgInfo info;
    ExitDlg::getDlgInfo(1, info);
    ExitDlg dialog(info, nullptr);
    dialog.show();
    // The counters are compared with their values before the click, so calls made earlier do not
    // disturb the sums.
    const int endsBefore = login().endMeets;
    const int logoutsBefore = login().logouts;
    dialog.okButton()->click();
    EXPECT_EQ(login().endMeets, endsBefore + 1) << "the hidden end choice is preselected";
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    EXPECT_TRUE(dialog.isVisible());

    // A failure asks; "Cancel" stays in the dialog with both buttons usable.
    QString asked;
    // The handler must be in place before the signal is emitted. The slot opens a modal box and
    // the emit returns only once that box is answered, which is also why asked can be read on the
    // next line.
    whenModal<ZTMsgBox>([&](ZTMsgBox* box) {
        asked = box->messageLabel()->text();
        box->button(ZTMsgBox::Cancel)->click();
    });
    emit login().s_endMeetResult(false, "Network exception");
    EXPECT_EQ(asked, "Ending the meeting failed!(Network exception), exit whether or not ?");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.cancelButton()->isEnabled());
    EXPECT_EQ(login().logouts, logoutsBefore);

    // "Ok" leaves anyway: logout, and the dialog goes.
    whenModal<ZTMsgBox>([](ZTMsgBox* box) { box->button(ZTMsgBox::Ok)->click(); });
    // A second failure arrives without another click on Ok: after the first question was
    // cancelled, the dialog still reacts to the server's answer. This time it logs out once and
    // closes as Accepted.
    emit login().s_endMeetResult(false, "Network exception");
    EXPECT_EQ(login().logouts, logoutsBefore + 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
