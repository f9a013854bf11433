// The console's music, about and help windows: the music window shows what the server
// reports (a refused start is not shown playing), switches, times and closes with the
// own role; the about choice by setting, the support box without secrets; F1 opens the
// help page.
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "platform/FileHelpers.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "telephone/ui/AboutDialogs.h"
#include "telephone/ui/ClientWidget.h"
#include "telephone/ui/ConfInfo.h"
#include "telephone/ui/bgMusicUi.h"
#include "telephone/ui/helpInfDlg.h"
#include "telephone/ui/meetingMainDlg.h"

#include "ConsoleUiFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

namespace {

using telcon::bgMusicUi;

// Tests the console's secondary windows through the requests they send and the texts they show.
// For the music window a test sets up the piece list and role, opens the one shared window with
// bgMusicUi::instance(), then plays the server's part by emitting audio and member signals. The
// about tests click the panel's button and switch between two boxes with a stored setting. Modal
// dialogs are handled by a callback registered before the action that opens them. Windows,
// settings and parameters outlive a single test, so both fixtures clean them up in TearDown.
class ConsoleMusic : public ConsoleUiTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        // The list has to be there before the window is created, because its rows are filled at
        // that point. Tests refer to the pieces by row: Rain 0, Sea 1, Wind 2.
        audio().musicList = {"Rain", "Sea", "Wind"};
        members().seat(1, "Console", 1, 1);
        members().myActor = 2;
    }
    void TearDown() override
    {
        // A window left open would be handed to the next test by instance(). Deleting a null
        // pointer does nothing, so tests in which the window is already gone need no special case.
        delete bgMusicUi::current();
        ConsoleUiTest::TearDown();
    }
    // The server's answer to the window's question what plays.
    void serverPlays(const std::string& name) { emit audio().s_getPlayMusicFinish(name); }
    QString rowText(bgMusicUi* dlg, int row) { return dlg->listWidget()->item(row)->text(); }

    ConsoleMainUi main;
    QWidget parent;
};

TEST_F(ConsoleMusic, ShowsThePieceTheServerReports)
{
    bgMusicUi* dlg = bgMusicUi::instance(&parent);
    // A second call returns the open window instead of making another.
    EXPECT_EQ(bgMusicUi::instance(&parent), dlg);
    EXPECT_EQ(dlg->windowTitle(), "Music setting");
    EXPECT_EQ(dlg->listWidget()->count(), 3);
    EXPECT_EQ(audio().playingQueries, 1);
    EXPECT_EQ(audio().volumeQueries, 1);
    // Opening merely asks what plays; nothing counts as playing until the answer arrives.
    EXPECT_FALSE(dlg->isPlaying());

    serverPlays("Wind");
    EXPECT_TRUE(dlg->isPlaying());
    EXPECT_EQ(dlg->playingRow(), 2);
    EXPECT_EQ(dlg->listWidget()->currentRow(), 2);
    EXPECT_EQ(dlg->startButton()->text(), "Stop");
    EXPECT_EQ(rowText(dlg, 2), "Wind\t\t(00:00:00)");
    // Called directly in place of a timer tick, so one call is exactly one second.
    dlg->updateTime();
    EXPECT_EQ(rowText(dlg, 2), "Wind\t\t(00:00:01)");

    // A volume report: taken while playing and sent back once.
    emit audio().s_getPlayMusicVolumn(80);
    EXPECT_EQ(dlg->volumeSlider()->value(), 80);
    EXPECT_EQ(audio().volumesSent, std::vector<int>{80});

    // A name that is not in the list is treated as nothing playing: the row index goes to -1 and
    // Wind loses its time.
    serverPlays("Unknown");
    EXPECT_FALSE(dlg->isPlaying());
    EXPECT_EQ(dlg->playingRow(), -1);
    EXPECT_EQ(rowText(dlg, 2), "Wind");
    emit audio().s_getPlayMusicVolumn(70);
    // With nothing playing the report of 70 is ignored. The slider stands at 50 rather than at the
    // earlier 80, and nothing more is sent.
    EXPECT_EQ(dlg->volumeSlider()->value(), 50);
    EXPECT_EQ(audio().volumesSent, std::vector<int>{80});
}

TEST_F(ConsoleMusic, StartSwitchStopAskTheServerAndARefusedStartIsNotShownPlaying)
{
    bgMusicUi* dlg = bgMusicUi::instance(&parent);
    dlg->volumeSlider()->setValue(30);
    dlg->listWidget()->setCurrentRow(1);
    dlg->startButton()->click();
    ASSERT_EQ(audio().musicStarts.size(), 1u);
    // A start carries the selected piece together with the slider's current volume, here 30.
    EXPECT_EQ(audio().musicStarts[0], std::make_pair(QString("Sea"), 30));
    // One query came from opening the window and one follows the start. The time appears in the
    // row at once, but the answer to this query decides whether it stays.
    EXPECT_EQ(audio().playingQueries, 2);
    EXPECT_EQ(rowText(dlg, 1), "Sea\t\t(00:00:00)");
    // The server refused the piece: nothing plays.
    serverPlays("");
    EXPECT_FALSE(dlg->isPlaying());
    EXPECT_EQ(dlg->startButton()->text(), "Start");
    EXPECT_EQ(rowText(dlg, 1), "Sea");
    EXPECT_FALSE(dlg->timer()->isActive());

    dlg->startButton()->click();
    serverPlays("Sea");
    EXPECT_TRUE(dlg->isPlaying());
    dlg->updateTime();
    // The same piece reported again keeps its time.
    serverPlays("Sea");
    // The tick before brought the time to 1 second; a repeated report of the same piece must not
    // restart it at 0.
    EXPECT_EQ(rowText(dlg, 1), "Sea\t\t(00:00:01)");

    // Switching by double-click sends only a start and starts the time at 0.
    dlg->slot_itemDoubleClicked(dlg->listWidget()->item(0));
    EXPECT_EQ(audio().musicStarts.back(), std::make_pair(QString("Rain"), 30));
    // The old piece is replaced without a stop request; its row loses the time as soon as the new
    // start is sent.
    EXPECT_EQ(audio().musicStops, 0);
    EXPECT_EQ(rowText(dlg, 0), "Rain\t\t(00:00:00)");
    EXPECT_EQ(rowText(dlg, 1), "Sea");
    serverPlays("Rain");
    EXPECT_EQ(dlg->playingRow(), 0);

    // Counted relative to this point, so the check does not depend on how many queries the earlier
    // steps made.
    const int asked = audio().playingQueries;
    dlg->startButton()->click();
    EXPECT_EQ(audio().musicStops, 1);
    EXPECT_EQ(audio().playingQueries, asked + 1);
    serverPlays("");
    EXPECT_FALSE(dlg->isPlaying());
    EXPECT_EQ(rowText(dlg, 0), "Rain");
}

TEST_F(ConsoleMusic, NoticesOfOthersAndTheOwnRole)
{
    members().seat(7, "Bob", 3, 1);
    auto facts = std::make_shared<SharedRunFacts>();
    bgMusicUi* dlg = bgMusicUi::instance(&parent, facts);
    const int asked = audio().playingQueries;
    emit audio().s_playBackgroundMusic(7, false);
    EXPECT_EQ(main.messages, QStringList{"Bob set to stop the background music."});
    // A notice from someone else does not change the window by itself; it makes the window ask the
    // server again what plays.
    EXPECT_EQ(audio().playingQueries, asked + 1);
    emit audio().s_playBackgroundMusic(7, true);
    EXPECT_EQ(main.messages.last(), "Bob set to play the background music.");
    // The console's own record carries the placeholder it joins under, not a name.
    members().seat(1, std::string(1, '\x01'), 1, 1);
    // The name for the own record comes from the shared facts, so the message does not show the
    // placeholder.
    facts->setNickName("Operator Li");
    emit audio().s_playBackgroundMusic(1, true);
    EXPECT_EQ(main.messages.last(), "Operator Li set to play the background music.");

    // Becomes null when the window is deleted, which makes it usable for checking after the window
    // has gone.
    QPointer<bgMusicUi> open(dlg);
    emit members().s_actorTypeChanged(7, 2, 0); // somebody else
    members().myActor = 1;                      // still presenter
    emit members().s_actorTypeChanged(1, 3, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(open.isNull());
    // Both conditions are now met: the signal names the console's own id 1, and the role has
    // fallen to 0. Another member's change, or a fall to 1, left the window open above.
    members().myActor = 0;
    emit members().s_actorTypeChanged(1, 1, 0);
    ASSERT_TRUE(waitUntil([&] {
        // Deferred deletions are sent explicitly, because plain event processing outside a running
        // event loop may leave them pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open.isNull();
    }));
    EXPECT_EQ(bgMusicUi::current(), nullptr);
}

// Each way out of the music window names itself in the log, once: a later close by
// another way is not taken for the earlier one.
TEST_F(ConsoleMusic, EachWayOutLogsHowTheWindowClosed)
{
    // Declared before the log capture, which works in this folder, so the folder is removed after
    // the capture has ended.
    TempProgramDir dir;
    LogCapture log(dir.path());
    ASSERT_TRUE(log.isOpen());
    bgMusicUi* dlg = bgMusicUi::instance(&parent);
    // OK and closing by the program occur twice, with other ways in between and through different
    // calls, so a reason remembered from an earlier close would give a wrong line.
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"by OK", [&] { dlg->okButton()->click(); }},
        {"by the close button", [&] { dlg->close(); }},
        {"by the program", [&] { dlg->hide(); }},
        {"by OK", [&] { QTest::mouseClick(dlg->okButton(), Qt::LeftButton); }},
        {"by the program", [&] { dlg->setVisible(false); }},
    };
    QStringList expected;
    for (const auto& w : ways) {
        // These ways hide the window without deleting it, so the same object can be shown again
        // for the next one.
        dlg->show();
        ASSERT_TRUE(dlg->isVisible()) << w.way;
        w.close();
        EXPECT_FALSE(dlg->isVisible()) << w.way;
        expected << QStringLiteral("bgMusicUi: closed %1").arg(w.way);
    }
    QStringList logged;
    for (const QString& line : log.lines())
        if (const int at = line.indexOf("bgMusicUi: closed "); at >= 0)
            logged << line.mid(at);
    EXPECT_EQ(logged, expected);
}

TEST(ConsoleMusicTime, ElapsedTexts)
{
    EXPECT_EQ(bgMusicUi::elapsedText(0), "(00:00:00)");
    EXPECT_EQ(bgMusicUi::elapsedText(3725), "(01:02:05)");
    // 360000 s is 100 hours: the hours grow past two digits and are not turned into days.
    EXPECT_EQ(bgMusicUi::elapsedText(360000), "(100:00:00)");
}

TEST_F(ConsoleMusic, EmptyListDisablesStart)
{
    audio().musicList.clear();
    bgMusicUi* dlg = bgMusicUi::instance(&parent);
    EXPECT_FALSE(dlg->startButton()->isEnabled());
    EXPECT_EQ(dlg->startButton()->text(), "Start");
    // Not a blank box: the window says there is no music.
    dlg->show();
    // isVisible() is false for children of a hidden window, so the window must be shown before the
    // note can be checked.
    EXPECT_TRUE(dlg->emptyNote()->isVisible());
    EXPECT_EQ(dlg->emptyNote()->text(), "The server has no music to play.");
    EXPECT_FALSE(dlg->listWidget()->isVisible());
}

TEST_F(ConsoleMusic, AListShowsNoEmptyNote)
{
    bgMusicUi* dlg = bgMusicUi::instance(&parent);
    dlg->show();
    EXPECT_FALSE(dlg->emptyNote()->isVisible());
    EXPECT_TRUE(dlg->listWidget()->isVisible());
}

class ConsoleAbout : public ConsoleUiTest {
  protected:
    void TearDown() override
    {
        // The setting and the parameter list are shared by the whole process and would decide
        // which box a later test gets.
        getAppDataSaveFile()->setInt(AppData::showZTMTStr, 0);
        MeetParamList::instance().clear();
        delete telcon::about::current();
        ConsoleUiTest::TearDown();
    }
};

TEST_F(ConsoleAbout, SettingChoosesTheBoxAndTheSupportBoxHidesSecrets)
{
    telcon::ConfInfo panel;
    getAppDataSaveFile()->setInt(AppData::showZTMTStr, 0);
    panel.aboutButton()->click();
    telcon::about* box = telcon::about::current();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "About " + OemInfo::instance().productName());
    EXPECT_TRUE(box->noteText()->toPlainText().contains("use the ffmpeg open source code"));
    // Started without the updater (no UpdateInfo.ini): the program's own version.
    EXPECT_EQ(box->versionLabel()->text(), "Version: " + getShownVersion());
    // With an empty version the comparison above would hold just as well, so the text is checked
    // on its own.
    EXPECT_FALSE(getShownVersion().isEmpty());
    panel.aboutButton()->click();
    // A second click reuses the open box. OK then deletes it, later and not within the click,
    // hence the wait.
    EXPECT_EQ(telcon::about::current(), box);
    QPointer<telcon::about> open(box);
    box->okButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open.isNull();
    }));

    MeetParamList::instance().setValue("-ACNT", "77;1;acc3ssKey;4e");
    MeetParamList::instance().setValue("-MEET", "1001;meetk3y;ZENTOR");
    getAppDataSaveFile()->setInt(AppData::showZTMTStr, 1);
    QString shown;
    // This box is modal and blocks the click below until it is closed, so the callback reads the
    // text and rejects the dialog.
    whenModal<telcon::AboutDlg>([&](telcon::AboutDlg* dlg) {
        shown = dlg->textEdit()->toPlainText();
        dlg->reject();
    });
    panel.aboutButton()->click();
    // With setting 1 the other box is not created at all.
    EXPECT_EQ(telcon::about::current(), nullptr);
    EXPECT_TRUE(shown.startsWith(getExeDir() + "\n\n")) << shown.toStdString();
    // The third field is replaced by its length, 9 characters here, while the fields around it
    // stay readable.
    EXPECT_TRUE(shown.contains("-ACNT=77;1;<redacted 9 bytes>;4e"));
    EXPECT_FALSE(shown.contains("acc3ssKey"));
    EXPECT_FALSE(shown.contains("meetk3y"));

    MeetParamList::instance().clear();
    // Without parameters the program folder and the blank lines remain.
    EXPECT_EQ(telcon::AboutDlg::supportText(), getExeDir() + "\n\n\n\n");
}

TEST_F(ConsoleAbout, F1OnTheConsoleWindowOpensTheHelpPage)
{
    telcon::meetingMainDlg window;
    window.show();
    QApplication::setActiveWindow(&window);
    // The key press is sent after the window has become active, so that F1 meets the state a user
    // would have.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QString title;
    whenModal<telcon::helpInfDlg>([&](telcon::helpInfDlg* dlg) {
        title = dlg->windowTitle();
        EXPECT_TRUE(dlg->textEdit()->isReadOnly());
        EXPECT_TRUE(dlg->textEdit()->toPlainText().contains("6* Please try to choose a quiet environment"));
        dlg->okButton()->click();
    });
    QTest::keyClick(&window, Qt::Key_F1);
    // Readable right after the key press, because the modal help page has been opened and closed
    // within it.
    EXPECT_EQ(title, "Help information");
}

} // namespace
