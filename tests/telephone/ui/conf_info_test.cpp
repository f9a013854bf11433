// The meeting information panel: the countdown and its cancel (texts that the ticks keep:
// "Canceling..." until the answer, the disconnection until the login), the option boxes
// against the option word, the lock, the information table (server texts shown
// literally), the server recording with its clock (stopped by a login that finds nothing
// recording) and download pop-up, refused entries, the memo file and the instructions at
// every login until the user ticks them off.
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/Ui_PopupInfoDlg.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"
#include "platform/TextHelpers.h"
#include "support/AnswerNextBox.h"
#include "support/WaitUntil.h"
#include "telephone/ui/CmdHelpDlg.h"
#include "telephone/ui/ConfInfo.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include "ConsoleUiFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

namespace {

using telcon::ConfInfo;

// Drives one ConfInfo panel from outside: a test puts state into the objects behind login(),
// pstn(), members() and audio(), emits their signals, then reads the panel's widgets and the
// requests those objects recorded. State has to be set before the signal that makes the panel read
// it. Timer slots are called through run(), so a tick costs no real second and the expected times
// are exact. Messages to the main window collect in main, and pop-ups are found by kind through
// the shared PopupInfoControl. The link and memo path tests call static functions of ConfInfo and
// need no signals.
class ConsoleConfInfo : public ConsolePopupTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        // 1 is the value a ticked-off instructions dialog stores. With it a login opens no modal
        // dialog, which would otherwise appear in the middle of tests that emit s_loginSuccess for
        // other reasons.
        getAppDataSaveFile()->setInt(AppData::meetPstnFirst, 1);
        panel = std::make_unique<ConfInfo>();
        panel->resize(314, 722);
        panel->show();
    }
    void TearDown() override
    {
        panel.reset();
        ConsoleUiTest::TearDown();
    }
    // A protected slot of the panel, as its signal runs it.
    void run(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(panel.get(), slot)); }
    // Gives an empty text when no pop-up of this kind exists, so a missing pop-up fails the
    // caller's contains() check instead of crashing the test.
    QString popText(int kind)
    {
        PopupInfoDlg* pop = PopupInfoControl::instance()->dialogOf(kind);
        return pop ? pop->form()->PopupInfoLabel->text() : QString();
    }
    // Takes the first child frame of the document as the table. -1 means that there is no frame or
    // that it is not a table, which no real row count can equal.
    int tableRows()
    {
        const QList<QTextFrame*> frames = panel->meetInfo()->document()->rootFrame()->childFrames();
        auto* table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.first());
        return table ? table->rows() : -1;
    }
    // Does nothing when no pop-up of the kind is there. Tests call it between cases so that the
    // next popText() does not read the previous case's text.
    void closePop(int kind)
    {
        if (PopupInfoDlg* pop = PopupInfoControl::instance()->dialogOf(kind))
            pop->close();
    }

    // Declared before panel, so it is constructed first and destroyed last; the panel never
    // outlives the main window object.
    ConsoleMainUi main;
    std::unique_ptr<ConfInfo> panel;
};

TEST_F(ConsoleConfInfo, CountdownTextsTicksAndStops)
{
    struct Case {
        bool began;
        int seconds;
        const char* label;
        bool ticking;
        bool link;
    };
    // 3725 s is 1*3600 + 2*60 + 5, hence 01:02:05. 25 hours show as "1 days": from a day on, the
    // text drops the remaining hour. A count of 0 before the meeting has begun means waiting for
    // the host, with neither timer nor cancel link.
    const Case cases[] = {
        {false, 3725, "01:02:05  later start to call automatically", true, true},
        {false, 25 * 3600, "1 days  later start to call automatically", true, true},
        {false, 0, "Waiting the host to join", false, false},
        {true, 300, "The meeting is processing...", false, false}, // began: no timer, no count
    };
    for (const Case& c : cases) {
        // The flag and the signal's first argument are kept equal, so the expected text does not
        // depend on which of the two the panel looks at.
        pstn().began = c.began;
        emit pstn().s_pstnMeetData(c.began, c.seconds);
        EXPECT_EQ(panel->countdownLabel()->text(), c.label) << c.seconds;
        EXPECT_EQ(panel->countdownTimer().isActive(), c.ticking) << c.seconds;
        EXPECT_EQ(panel->cancelLink()->isVisible(), c.link) << c.seconds;
    }
    // Starts a real count of 300 s first, so that the begin signal has a running timer to stop.
    pstn().began = false;
    emit pstn().s_pstnMeetData(false, 300);
    pstn().began = true;
    emit pstn().s_conferenceBegin();
    EXPECT_EQ(panel->countdownLabel()->text(), "The meeting is processing...");
    EXPECT_FALSE(panel->countdownTimer().isActive());
    EXPECT_TRUE(panel->recordButton()->isEnabled());

    pstn().began = false;
    // Two seconds are enough for both kinds of tick: 2 to 1 shows a new time, 1 to 0 ends the
    // count, stops the timer and falls back to the waiting text.
    emit pstn().s_pstnMeetData(false, 2);
    run("slot_countTimeout");
    EXPECT_EQ(panel->countdownLabel()->text(), "00:00:01  later start to call automatically");
    run("slot_countTimeout");
    EXPECT_EQ(panel->countdownLabel()->text(), "Waiting the host to join");
    EXPECT_FALSE(panel->countdownTimer().isActive());
    EXPECT_FALSE(panel->recordButton()->isEnabled());

    // Dropped: the count goes on behind the disconnection text until the next login.
    emit pstn().s_pstnMeetData(false, 10);
    // The drop replaces the label but leaves the counter running: the tick after it takes 10 down
    // to 9, which is visible through countdown() and not in the text.
    emit login().s_systemDropped();
    run("slot_countTimeout");
    EXPECT_EQ(panel->countdownLabel()->text(), "Disconnected, please relogin in...");
    EXPECT_EQ(panel->countdown(), 9);
    emit pstn().s_pstnMeetData(false, 8); // during the login, before its success
    EXPECT_EQ(panel->countdownLabel()->text(), "Disconnected, please relogin in...");
    emit login().s_loginSuccess();
    // The 8 that arrived while the disconnection text was up was stored, and the login success
    // brings it to the label. The next tick then counts on from it to 7.
    EXPECT_EQ(panel->countdownLabel()->text(), "00:00:08  later start to call automatically");
    run("slot_countTimeout");
    EXPECT_EQ(panel->countdownLabel()->text(), "00:00:07  later start to call automatically");
}

TEST_F(ConsoleConfInfo, CancelTheAutomaticCall)
{
    // Nothing counts down: the invite page's start sends no cancel.
    emit pstn().s_cancelCountdown();
    // The signal without an argument is a request to cancel, and the panel passes it on as long as
    // a count is running. The form with a bool, used further down, is the server's answer.
    EXPECT_EQ(pstn().cancels, 0);

    // 300 s less the two ticks below is 298 s, that is 4*60 + 58, shown as 00:04:58.
    emit pstn().s_pstnMeetData(false, 300);
    emit panel->cancelLink()->linkActivated("0");
    EXPECT_EQ(pstn().cancels, 1);
    EXPECT_EQ(panel->cancelLink()->text(), "Canceling...");
    // The count goes on, with no link to send a second cancel until the answer.
    run("slot_countTimeout");
    run("slot_countTimeout");
    EXPECT_EQ(panel->countdownLabel()->text(), "00:04:58  later start to call automatically");
    EXPECT_EQ(panel->cancelLink()->text(), "Canceling...");
    EXPECT_TRUE(panel->cancelLink()->isVisible());

    QString box;
    // Has to be armed before the emit: the box opens and is answered inside it, and its text is
    // checked right afterwards.
    answerNextBox(ZTMsgBox::Ok, &box);
    emit pstn().s_cancelCountdown(false);
    EXPECT_EQ(box, "Cancel the countdown failure.");
    EXPECT_EQ(main.messages, QStringList{"Cancel the countdown failure."});
    // A refusal restores the link and leaves the count as it was: still 298, timer still active.
    // The extra tick below shows that the link text is not turned back to "Canceling...".
    EXPECT_TRUE(panel->cancelLink()->text().contains("Cancel the automatic call"));
    EXPECT_TRUE(panel->countdownTimer().isActive());
    EXPECT_EQ(panel->countdown(), 298);
    run("slot_countTimeout");
    EXPECT_TRUE(panel->cancelLink()->text().contains("Cancel the automatic call"));

    // Without a connection the refusal comes at once: the link is back.
    pstn().noProxy = true;
    // Emptied because the same failure text is expected again; a leftover from the first refusal
    // would satisfy the check.
    box.clear();
    answerNextBox(ZTMsgBox::Ok, &box);
    emit panel->cancelLink()->linkActivated("0");
    // The attempt is counted although there is no connection, so the total goes from 1 to 2 and
    // the failure box appears without any answer being emitted.
    EXPECT_EQ(pstn().cancels, 2);
    EXPECT_EQ(box, "Cancel the countdown failure.");
    EXPECT_TRUE(panel->cancelLink()->text().contains("Cancel the automatic call"));
    run("slot_countTimeout");
    EXPECT_TRUE(panel->cancelLink()->text().contains("Cancel the automatic call"));
    // Reset so that the last request waits for its answer again.
    pstn().noProxy = false;

    // The same signal that did nothing at the start of the test is now sent on, because the count
    // is running.
    emit pstn().s_cancelCountdown();
    EXPECT_EQ(pstn().cancels, 3);
    emit pstn().s_cancelCountdown(true);
    // A successful cancel does what reaching 0 does: counter at 0, timer stopped, waiting text
    // shown.
    EXPECT_EQ(panel->countdown(), 0);
    EXPECT_FALSE(panel->countdownTimer().isActive());
    EXPECT_EQ(panel->countdownLabel()->text(), "Waiting the host to join");
}

TEST_F(ConsoleConfInfo, OptionBoxesFollowTheWordAndSendChanges)
{
    struct Case {
        int word;
        bool tone, hungUp, openMic, autoSpeak;
    };
    // The rows give the bits behind the boxes: 0x80 the entrance tone, 0x10 the host box, 0x4
    // automatic speaking. 0x2 works the other way round: set, it unticks the open-microphone box,
    // so word 0x00 shows that box ticked. 0x100 belongs to none of the four.
    const Case cases[] = {
        {0x00, false, false, true, false},       {0x80, true, false, true, false},
        {0x10 | 0x2, false, true, false, false}, {0x4 | 0x100, false, false, true, true},
        {0xff, true, true, false, true},
    };
    for (const Case& c : cases) {
        members().option = c.word;
        // The login success makes the panel read the word afresh, so a case does not depend on the
        // boxes the previous one left.
        emit login().s_loginSuccess();
        EXPECT_EQ(panel->entranceToneBox()->isChecked(), c.tone) << c.word;
        EXPECT_EQ(panel->hostHungUpBox()->isChecked(), c.hungUp) << c.word;
        EXPECT_EQ(panel->autoOpenMicBox()->isChecked(), c.openMic) << c.word;
        EXPECT_EQ(panel->autoSpeakBox()->isChecked(), c.autoSpeak) << c.word;
    }

    // A server change that flips boxes: only the host box sends its (current) word again.
    members().option = 0x100;
    // Gives a known start, with the tone and host boxes unticked. optionsSet is cleared after it,
    // so that just the words sent because of the change are compared.
    emit login().s_loginSuccess();
    members().optionsSet.clear();
    members().option = 0x100 | 0x10 | 0x80;
    // The argument is still 0x100 while members().option already holds 0x190. Both boxes end up
    // ticked, so they follow the word held by the module and not the argument.
    emit members().s_optionChanged(0x100);
    EXPECT_TRUE(panel->hostHungUpBox()->isChecked());
    EXPECT_TRUE(panel->entranceToneBox()->isChecked());
    EXPECT_EQ(members().optionsSet, std::vector<int>{0x100 | 0x10 | 0x80});

    // The user's clicks: other bits pass through.
    members().optionsSet.clear();
    panel->autoSpeakBox()->click();
    panel->autoOpenMicBox()->click();
    panel->entranceToneBox()->click();
    // Each word builds on the one before, starting from 0x190. Ticking automatic speaking adds 0x4
    // and gives 0x194; unticking the open microphone adds the inverted 0x2 and gives 0x196;
    // unticking the tone removes 0x80 and gives 0x116. The 0x100 and 0x10 bits stay set
    // throughout.
    EXPECT_EQ(members().optionsSet, (std::vector<int>{0x194, 0x196, 0x116}));

    // A refusal puts the boxes back to the word the module holds.
    members().option = 0x190;
    QString box;
    answerNextBox(ZTMsgBox::Ok, &box);
    emit members().s_setOptionFail();
    EXPECT_EQ(box, "Change the opetion failure.");
    EXPECT_FALSE(panel->autoSpeakBox()->isChecked());
    EXPECT_TRUE(panel->autoOpenMicBox()->isChecked());
    EXPECT_TRUE(panel->entranceToneBox()->isChecked());

    panel->sendSmsBox()->click();
    // The choice is kept in the main window object; the panel's box and isCallFailSendSms() have
    // to agree.
    EXPECT_TRUE(main.isCallFailSendSms());
    members().properties["pstnnotice"] = "TRUE";
    // The property is taken over at login. "TRUE" ticks the box, and the "no" below clears the
    // setting again.
    emit login().s_loginSuccess();
    EXPECT_TRUE(panel->sendSmsBox()->isChecked());
    members().properties["pstnnotice"] = "no";
    emit login().s_loginSuccess();
    EXPECT_FALSE(main.isCallFailSendSms());
}

TEST_F(ConsoleConfInfo, LockAndMuteAll)
{
    emit login().s_loginSuccess();
    EXPECT_EQ(panel->lockButton()->text(), "Lock");
    panel->lockButton()->click();
    EXPECT_EQ(members().lockRequests, std::vector<bool>{true});
    EXPECT_EQ(panel->lockButton()->text(), "Unlock"); // before any answer

    QString box;
    answerNextBox(ZTMsgBox::Ok, &box);
    // The argument tells which request was refused: true for locking, which also selects the
    // message text.
    emit members().s_lockRoomFail(true);
    EXPECT_EQ(box, "Lock the meeting failure.");
    EXPECT_EQ(panel->lockButton()->text(), "Lock the meeting");
    EXPECT_EQ(main.messages.last(), "Lock the meeting failure.");

    // Set before the signal so that the room's state and the signal's argument agree. The caption
    // then offers the opposite action, and the next click asks for false, an unlock.
    members().roomLocked = true;
    emit members().s_roomStateChanged(true);
    EXPECT_EQ(main.messages.last(), "The meeting status changes to \"Lock\".");
    EXPECT_EQ(panel->lockButton()->text(), "Unlock");
    panel->lockButton()->click();
    EXPECT_EQ(members().lockRequests, (std::vector<bool>{true, false}));

    panel->muteButton()->click();
    EXPECT_EQ(audio().muteAlls, 1);
    EXPECT_EQ(main.messages.last(), "Administrator have muted all the attendees");

    // A drop disables the button, and the login success enables it again.
    emit login().s_systemDropped();
    EXPECT_FALSE(panel->lockButton()->isEnabled());
    EXPECT_EQ(panel->countdownLabel()->text(), "Disconnected, please relogin in...");
    emit login().s_loginSuccess();
    EXPECT_TRUE(panel->lockButton()->isEnabled());
}

TEST_F(ConsoleConfInfo, InformationTableShowsServerTextsLiterally)
{
    pstn().host = "008613912345678";
    members().properties["pstnnum"] = "0086075512345678";
    // The passwords contain markup on purpose. If it were inserted as HTML, the tags would vanish
    // from toPlainText() and the checks below would fail.
    members().properties["pstnpwd"] = "<a href='x'>1234</a>";
    members().properties["hostpwd"] = "5678 & <b>";
    emit members().s_getInfo();
    QString text = panel->meetInfo()->toPlainText();
    EXPECT_TRUE(text.contains("13912345678")) << text.toStdString();
    EXPECT_TRUE(text.contains("Meeting ID:"));
    EXPECT_TRUE(text.contains("075512345678"));
    EXPECT_TRUE(text.contains("<a href='x'>1234</a>")) << text.toStdString();
    EXPECT_TRUE(text.contains("5678 & <b>"));
    // No schedule time has been set, so its row is left out: 6 rows here, 7 once the property
    // exists.
    EXPECT_FALSE(text.contains("Start time:"));
    EXPECT_EQ(tableRows(), 6);
    // Legible on the panel's dark grey: every label and value in a light colour.
    int pieces = 0;
    // Walks all text blocks, table cells included, and their fragments. Blank fragments are
    // skipped since their colour cannot be seen. Lightness runs from 0 to 255, so 200 demands a
    // clearly light text.
    for (QTextBlock block = panel->meetInfo()->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (piece.text().trimmed().isEmpty())
                continue;
            ++pieces;
            EXPECT_GE(piece.charFormat().foreground().color().lightness(), 200) << piece.text().toStdString();
        }
    // Makes sure that the loop really found text; with no fragments at all the colour check would
    // pass unnoticed.
    EXPECT_GE(pieces, 11);

    members().properties["scheduletime"] = "2026-12-15 08:30:00";
    // Even with empty arguments a host change rebuilds the table, which is how the new property
    // gets into it.
    emit pstn().s_PSTNHostChanged("", "");
    text = panel->meetInfo()->toPlainText();
    EXPECT_TRUE(text.contains("Start time:"));
    // The expected time goes through the same conversion, so the test holds in any time zone.
    // mid(11) drops the ten-character date and the space after it, leaving the time of day.
    EXPECT_TRUE(text.contains(utcToLocalTimeText("2026-12-15 08:30:00").mid(11)));
    EXPECT_EQ(tableRows(), 7);
}

TEST_F(ConsoleConfInfo, RecordingCountsAndStopShowsTheDownloadLink)
{
    login().svrTime = 1000;
    emit audio().s_recordStateChange(true);
    // The start is saved as server time and not as a count of ticks, which lets another panel work
    // out the elapsed time.
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::pstnRecordTime), "1000");
    EXPECT_EQ(main.messages.last(), "The meeting record started!");
    EXPECT_EQ(panel->recordButton()->text(), "Stop(00:00:00)");
    for (int i = 0; i < 5; ++i)
        run("slot_updateRecTime");
    EXPECT_EQ(panel->recordButton()->text(), "Stop(00:00:05)");

    // The panel of a later run learns of the running recording from the server.
    auto later = std::make_unique<ConfInfo>();
    login().svrTime = 1007;
    emit audio().s_getRecordSuccess(true);
    // 1007 less the saved start of 1000 gives 7. The 5 ticks of the first panel play no part.
    EXPECT_EQ(later->recordSeconds(), 7);
    EXPECT_EQ(later->recordButton()->text(), "Stop(00:00:07)");
    // Gone before the next signals, so that a single panel reacts to them and the recorded counts
    // stay at 1.
    later.reset();

    // While a recording runs, a click means stop. The meeting must have begun as well, because the
    // button is disabled before that and click() on a disabled button does nothing.
    audio().recording = true;
    pstn().began = true;
    emit pstn().s_conferenceBegin();
    panel->recordButton()->click();
    EXPECT_EQ(audio().recordStops, 1);
    // The download pop-up comes with the click itself, before the server has reported that the
    // recording stopped.
    const QString pop = popText(telcon::HelpRecordDownload);
    EXPECT_TRUE(pop.contains("Download web")) << pop.toStdString();
    EXPECT_TRUE(pop.contains("/record_download?meetId=")) << pop.toStdString();
    closePop(telcon::HelpRecordDownload);

    emit audio().s_recordStateChange(false);
    EXPECT_EQ(panel->recordButton()->text(), "Start record");
    // The reported end resets the clock and the caption together.
    EXPECT_EQ(panel->recordSeconds(), 0);
    emit audio().s_stopRecordFailed("busy");
    EXPECT_EQ(main.messages.last(), "Stop the meeting recording failure!(busy)");
    emit audio().s_startRecordFailed("no right");
    EXPECT_EQ(main.messages.last(), "Start the meeting recording failure!(no right)");

    audio().recording = false;
    panel->recordButton()->click();
    EXPECT_EQ(audio().recordStarts, 1);
}

TEST_F(ConsoleConfInfo, ALoginThatFindsNothingRecordingStopsTheClock)
{
    login().svrTime = 1000;
    audio().recording = true;
    emit audio().s_recordStateChange(true);
    run("slot_updateRecTime");
    run("slot_updateRecTime");
    ASSERT_EQ(panel->recordButton()->text(), "Stop(00:00:02)");
    // Confirms that the clock is running before the drop; otherwise the inactive timer checked
    // below would prove nothing.
    ASSERT_TRUE(panel->recordTimer()->isActive());

    // The recording ended on the server while the console was away.
    emit login().s_systemDropped();
    audio().recording = false;
    emit login().s_loginSuccess();
    // The answer to the question asked at login: false means nothing is being recorded, though no
    // state change was ever emitted for the end.
    emit audio().s_getRecordSuccess(false);
    EXPECT_EQ(panel->recordButton()->text(), "Start record");
    EXPECT_FALSE(panel->recordTimer()->isActive()) << "no tick turns the button back into \"Stop\"";
    EXPECT_EQ(panel->recordSeconds(), 0);

    // A new recording counts from 0.
    audio().recording = true;
    emit audio().s_recordStateChange(true);
    EXPECT_EQ(panel->recordButton()->text(), "Stop(00:00:00)");
    EXPECT_TRUE(panel->recordTimer()->isActive());
}

TEST(ConsoleRecordLink, PortalSchemeKeptAndQueryEncoded)
{
    struct Case {
        const char* page;
        const char* key;
        const char* link;
    };
    const Case cases[] = {
        {"portal.test:8080/record_download", "k3y",
         "http://portal.test:8080/record_download?meetId=12&memId=34&accessKey=k3y"},
        {"https://portal.test/record_download", "a&b=c d#e",
         "https://portal.test/record_download?meetId=12&memId=34&accessKey=a%26b%3Dc%20d%23e"},
        {"HTTP://portal.test/record_download", "",
         "http://portal.test/record_download?meetId=12&memId=34&accessKey="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfInfo::recordDownloadLink(c.page, 12, 34, c.key), c.link) << c.page;
}

TEST_F(ConsoleConfInfo, RefusedEntriesPopUpByReason)
{
    struct Case {
        const char* reason;
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {"room_locked", telcon::HelpKnockDoor,
         "The meeting has been locked, \"%1\" entered the meeting failed!"},
        {"seat_less", telcon::HelpSeatLess, "There is not enough seats, \"%1\" entered the meeting failed!"},
        {"balance_less", telcon::HelpBalanceLess,
         "Enterprise has insufficient account balance, '%1' entered the meeting failed!"},
    };
    for (const Case& c : cases) {
        Conference::Contact knocker{};
        knocker.name = "<b>Ann</b>";
        knocker.phone = "008613900000001";
        main.messages.clear();
        emit members().s_roomKnocked(knocker, c.reason);
        // The message list gets the name as it is, while the pop-up, whose label can show rich
        // text, must get it escaped.
        EXPECT_EQ(main.messages, QStringList{QString(c.message).arg("<b>Ann</b>")}) << c.reason;
        const QString pop = popText(c.kind);
        EXPECT_TRUE(pop.contains("&lt;b&gt;Ann&lt;/b&gt;")) << pop.toStdString();
        closePop(c.kind);

        knocker.name.clear();
        main.messages.clear();
        emit members().s_roomKnocked(knocker, c.reason);
        // Without a name the phone number stands in, less its 0086 prefix: 008613900000001 becomes
        // 13900000001.
        EXPECT_EQ(main.messages, QStringList{QString(c.message).arg("13900000001")}) << c.reason;
        closePop(c.kind);
    }
    main.messages.clear();
    // A reason outside the three known ones leaves no message.
    emit members().s_roomKnocked(Conference::Contact(), "other");
    EXPECT_TRUE(main.messages.isEmpty());
}

TEST_F(ConsoleConfInfo, MemoIsASafeFileInTheProgramFolderOpenedAsOneArgument)
{
    const QString dir = getExeDir();
    struct Case {
        const char* subject;
        const char* base;
    };
    // Both kinds of slash become "_", a double dot shrinks to one, and control characters are
    // dropped. "../../etc/x" thus turns into "._._etc_x". A subject that is empty or just ".."
    // falls back to "memo", and the file is then called memomemo.txt.
    const Case cases[] = {
        {"Board", "Board"}, {"a/b\\c", "a_b_c"}, {"../../etc/x", "._._etc_x"},
        {"..", "memo"},     {"", "memo"},        {"q\x01\nw", "qw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfInfo::memoFilePath(c.subject), dir + c.base + "memo.txt") << c.subject;

    QTemporaryDir temp;
    const QString opener = temp.filePath("opener.sh");
    const QString log = temp.filePath("args.txt");
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" + log + "'\n").toUtf8());
    // Closing flushes the script and releases it; Linux refuses to execute a file that is still
    // open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    platform::setShellOpenCommand(opener);
    members().properties["subject"] = "Plan; rm -rf x/..";
    panel->memoButton()->click();
    // The slash becomes "_" and the double dot one dot, while the semicolon and the spaces stay in
    // the name. They are what a shell would trip over, so they test that the path is passed whole.
    const QString expected = dir + "Plan; rm -rf x_.memo.txt";
    EXPECT_TRUE(QFile::exists(expected));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(log); }));
    QFile args(log);
    // The log can exist before the opener has finished writing, hence the wait for a closing "|"
    // before the content is compared.
    ASSERT_TRUE(waitUntil([&] {
        args.open(QIODevice::ReadOnly);
        const bool done = args.readAll().endsWith('|');
        args.close();
        return done;
    }));
    args.open(QIODevice::ReadOnly);
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "1|" + expected + "|");
    // The open command applies to the whole process, so it is set back for later tests. The memo
    // lies in the program folder, outside the temporary one, and is removed by hand.
    platform::setShellOpenCommand(QStringLiteral("xdg-open"));
    QFile::remove(expected);
}

TEST_F(ConsoleConfInfo, InstructionsOpenAtEveryLoginUntilTickedOff)
{
    // 2 behaves as not ticked off: the dialog opens, and closing it unticked stores 0.
    getAppDataSaveFile()->setInt(AppData::meetPstnFirst, 2);
    int opened = 0;
    // First login: closed without ticking, so the next login opens it again.
    whenModal<telcon::CmdHelpDlg>([&](telcon::CmdHelpDlg* dlg) {
        ++opened;
        EXPECT_FALSE(dlg->checkBox()->isChecked());
        dlg->reject();
    });
    emit login().s_loginSuccess();
    EXPECT_EQ(opened, 0); // the login's other receivers run first
    ASSERT_TRUE(waitUntil([&] { return opened == 1; }));
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::meetPstnFirst, 0), 0);

    whenModal<telcon::CmdHelpDlg>([&](telcon::CmdHelpDlg* dlg) {
        ++opened;
        dlg->checkBox()->click();
        dlg->reject(); // the title bar's close still keeps the tick
    });
    emit login().s_loginSuccess();
    ASSERT_TRUE(waitUntil([&] { return opened == 2; }));
    // 1 is stored although the dialog was rejected, so the tick counts however the dialog is
    // closed.
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::meetPstnFirst, 0), 1);

    emit login().s_loginSuccess();
    // The opening at login is delayed, so pending events must run first; without this the count
    // would still be 2 even if a dialog were about to open.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 2);

    // The button opens it with the box ticked; unticking brings the automatic opening back.
    whenModal<telcon::CmdHelpDlg>([&](telcon::CmdHelpDlg* dlg) {
        ++opened;
        EXPECT_TRUE(dlg->checkBox()->isChecked());
        dlg->checkBox()->click();
        dlg->okButton()->click();
    });
    panel->instructionsButton()->click();
    // No wait here: unlike the login, the button opens the dialog within the click.
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::meetPstnFirst, 0), 0);
}

} // namespace
