// The roll-call panel and the check-in dialog offscreen: who is listed, the panel's
// states, the duration clock, the stop when everybody answered its own roll call (and
// only then), the exported text and file, and the check-in dialog's clock and ends.
#include "NoticeUiFixture.h"

#include "meeting/notice/ui/CheckInDlg.h"
#include "meeting/notice/ui/RollCallUI.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "support/AnswerNextBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace C = Conference;

namespace {

// The tests open the panel or the check-in dialog over the fake modules, press buttons found by
// object name, and read labels, rows and the fakes' counters. The roll-call fake only counts
// requests, so what the server would tell, such as another leader's start or an answer, is played
// by emitting the module's signals. The clocks are moved by tick(), one call for each second
// shown, without waiting. The own member has id 1 and the others are put into the member table
// before a window opens.
class RollCallPanelTest : public NoticeUiTest {
  protected:
    // Bob and Cy can answer; the entry of terminal type 2 is a telephone and must not be listed.
    // Cy's name holds markup to show that it appears as typed.
    RollCallPanelTest()
    {
        modules.members.table[5] = NoticeModules::member(5, "Bob");
        modules.members.table[6] = NoticeModules::member(6, "<b>Cy</b>");
        modules.members.table[7] = NoticeModules::member(7, "Phone", 2);
    }
    ~RollCallPanelTest() override
    {
        if (RollCallUI* panel = RollCallUI::current())
            panel->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static RollCallUI* open()
    {
        RollCallUI::showRollCallUI(nullptr);
        return RollCallUI::current();
    }
    // Needs an open panel, and gives null for a name that the panel does not have.
    template <class T> static T* part(const char* name) { return RollCallUI::current()->findChild<T*>(name); }
    static QString label(const char* name) { return part<QLabel>(name)->text(); }
    // isHidden() looks at the widget's own state, whereas isVisible() would also be false for as
    // long as a parent is not shown.
    static bool shown(const char* name) { return !part<QWidget>(name)->isHidden(); }
    // Calls the slot by name, so it need not be public. The default name is the panel's; the
    // check-in dialog spells its slot timeOutSlot.
    static void tick(QObject* dialog, const char* slot = "timeoutSlot")
    {
        QMetaObject::invokeMethod(dialog, slot);
    }
    // Joins name and answer of each row with a bar, so "Bob|" is a row without an answer yet.
    QStringList rows() const
    {
        QStringList out;
        auto* table = part<QTableWidget>("tableWidget");
        for (int r = 0; r < table->rowCount(); ++r)
            out << table->item(r, 0)->text() + "|" + table->item(r, 1)->text();
        return out;
    }
};

TEST_F(RollCallPanelTest, ListsOthersWhoCanAnswerAlsoWhenTheyEnterLater)
{
    RollCallUI* panel = open();
    EXPECT_EQ(panel->windowTitle(), "Roll call");
    QStringList listed = rows();
    // Sorted so that the check does not depend on the order of the rows.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"<b>Cy</b>|", "Bob|"}));
    EXPECT_EQ(label("label_count_v"), "2");
    EXPECT_EQ(label("label_state"), "Not started yet!");

    // Entering during a roll call: a telephone is never listed, an unknown id neither.
    part<QPushButton>("pushButton_start")->click();
    // The signals below carry the id and no name, so the entries must be in the table first. Id 42
    // never gets one.
    modules.members.table[8] = NoticeModules::member(8, "Dee");
    modules.members.table[9] = NoticeModules::member(9, "Desk phone", 2);
    emit modules.members.s_entered(9, false);
    emit modules.members.s_entered(42, false);
    emit modules.members.s_entered(8, false);
    EXPECT_EQ(rows().last(), "Dee|");
    // Of the three who entered only Dee counts, which takes the number from 2 to 3.
    EXPECT_EQ(label("label_count_v"), "3");

    // A departure and a nickname change reach their rows.
    emit modules.members.s_left(1, modules.members.table[5].member, "");
    // The signal brings only the old name, so the new one has to be in the table before it is
    // emitted.
    modules.members.table[6].member.nickname = "Cyrus";
    emit modules.members.s_nicknameChanged(6, 6, "<b>Cy</b>");
    EXPECT_TRUE(rows().contains("Cyrus|"));
    EXPECT_EQ(label("label_count_v"), "2");
}

TEST_F(RollCallPanelTest, StatesFollowStartStopAndOtherLeaders)
{
    RollCallUI* panel = open();
    // Packs the panel's state into four characters: Start, Stop and Export when shown, Cancel when
    // enabled. "-T--" is a running roll call, which can only be stopped.
    const auto buttons = [] {
        return QString("%1%2%3%4")
            .arg(shown("pushButton_start") ? "S" : "-", shown("pushButton_stop") ? "T" : "-",
                 shown("pushButton_export") ? "E" : "-",
                 part<QWidget>("pushButton_cancel")->isEnabled() ? "C" : "-");
    };
    EXPECT_EQ(buttons(), "S--C");

    part<QPushButton>("pushButton_start")->click();
    EXPECT_EQ(modules.rollCalls.starts, 1);
    // The panel goes into its running state with the click, since the fake sends no answer to wait
    // for.
    EXPECT_EQ(buttons(), "-T--");
    EXPECT_EQ(label("label_state"), "Roll-call duration 00:00 ");
    // These 5999 ticks make 99 minutes and 59 seconds. The next one shows that the minutes grow to
    // three digits instead of wrapping or turning into hours.
    for (int i = 1; i < 6000; ++i)
        tick(panel);
    EXPECT_EQ(label("label_state"), "Roll-call duration 99:59 ");
    tick(panel);
    EXPECT_EQ(label("label_state"), "Roll-call duration 100:00 ");

    part<QPushButton>("pushButton_stop")->click();
    EXPECT_EQ(modules.rollCalls.stops, 1);
    EXPECT_EQ(label("label_state"), "Roll-call is stopped");
    // Export appears once a roll call has ended.
    EXPECT_EQ(buttons(), "S-EC");

    // Another leader blocks Start and frees it again; the own id changes nothing.
    emit modules.rollCalls.s_rollCallStart(5, 0);
    EXPECT_EQ(label("label_state"), "\"Bob\"It is roll calling now!");
    EXPECT_FALSE(part<QWidget>("pushButton_start")->isEnabled());
    emit modules.rollCalls.s_rollCallStop(1);
    // The stop named the own id 1 while Bob leads, so Start remains blocked until Bob's own stop
    // arrives.
    EXPECT_FALSE(part<QWidget>("pushButton_start")->isEnabled());
    emit modules.rollCalls.s_rollCallStop(5);
    EXPECT_EQ(label("label_state"), "\"Bob\"Start the roll call has stopped!");
    EXPECT_TRUE(part<QWidget>("pushButton_start")->isEnabled());

    // A refused start.
    part<QPushButton>("pushButton_start")->click();
    QString told;
    // Prepared before the signal, because the box is shown and answered while the signal is being
    // delivered.
    answerNextBox(ZTMsgBox::Ok, &told);
    emit modules.rollCalls.s_startRollCallFail("\"Cy\"It is roll calling now!");
    EXPECT_EQ(told, "\"Cy\"It is roll calling now!");
    EXPECT_EQ(label("label_state"), "The roll call hasn't started yet");
    // The click had already switched the panel to running, and the refusal takes that back.
    EXPECT_EQ(buttons(), "S-EC");
}

TEST_F(RollCallPanelTest, EverybodyAnsweringStopsOnlyTheOwnRunningRollCall)
{
    // Set before the panel opens: no start signal comes for a roll call that is already running,
    // so the panel has to ask the module.
    modules.rollCalls.leader = 5;
    RollCallUI* panel = open();
    EXPECT_EQ(label("label_state"), "\"Bob\"It is roll calling now!");
    // Answers to another leader's roll call neither mark rows nor stop anything.
    emit modules.rollCalls.s_rollCallConfirmed(6);
    EXPECT_EQ(label("label_confirm_v"), "0");
    EXPECT_EQ(modules.rollCalls.stops, 0);
    // Bob's roll call must end first, as Start is blocked while he leads.
    emit modules.rollCalls.s_rollCallStop(5);

    part<QPushButton>("pushButton_start")->click();
    // Id 99 has no row, so it is not counted: the label shows 1 after Bob's answer.
    emit modules.rollCalls.s_rollCallConfirmed(99);
    emit modules.rollCalls.s_rollCallConfirmed(5);
    EXPECT_EQ(label("label_confirm_v"), "1");
    EXPECT_TRUE(panel->isRunning());
    emit modules.rollCalls.s_rollCallConfirmed(6);
    EXPECT_EQ(label("label_confirm_v"), "2");
    // The second of two answers completes the list, and the panel itself asks for the stop, with
    // no click on Stop.
    EXPECT_FALSE(panel->isRunning());
    EXPECT_EQ(modules.rollCalls.stops, 1);
    EXPECT_EQ(label("label_state"), "Roll-call is stopped");

    // After the stop a departure leaves all rows answered: no second stop request.
    emit modules.members.s_left(1, modules.members.table[5].member, "");
    // One answered row is left, 1 of 1, which looks complete again; the count stays at 1 because
    // the roll call no longer runs.
    EXPECT_EQ(modules.rollCalls.stops, 1);
}

TEST_F(RollCallPanelTest, ExportListsEveryRowAndWritesCrLfUtf8)
{
    // The own name is the sponsor in the export, so it gets a value that differs from the
    // fixture's.
    modules.members.table[1].member.nickname = "Ann";
    RollCallUI* panel = open();
    part<QPushButton>("pushButton_start")->click();
    emit modules.rollCalls.s_rollCallConfirmed(6);
    part<QPushButton>("pushButton_stop")->click();
    const QString text = panel->exportText();
    // The text in memory has plain line feeds; the carriage returns come in only when the file is
    // written.
    const QStringList lines = text.split('\n');
    EXPECT_EQ(lines.value(0), "Roll-call sponsor: Ann");
    // The time comes from the real clock, so only the first digits of the year are compared.
    EXPECT_TRUE(lines.value(1).startsWith("Roll-call start time: 20")) << lines.value(1).toStdString();
    EXPECT_EQ(lines.value(3), "The number of attendees: 2");
    EXPECT_EQ(lines.value(4), "Responded number: 1 ");
    EXPECT_EQ(lines.value(6), "-----Deatil description-----");
    // The two detail lines follow the order of the rows, so they are sorted before the comparison.
    QStringList details = lines.mid(7, 2);
    details.sort();
    EXPECT_EQ(details, QStringList({"<b>Cy</b>: Responded", "Bob: No response"}));

    QTemporaryDir dir;
    // The folder is given with its closing slash, and the proposed name must follow it without a
    // second one.
    modules.mainUi.saveFolder = dir.path() + "/";
    EXPECT_TRUE(panel->proposedFileName().startsWith(dir.path() + "/roll-call results(20"));
    const QString path = dir.filePath("result.txt");
    // The two escaped bytes are one accented letter in UTF-8. They must come back as they are,
    // while each line feed becomes a carriage return and a line feed.
    ASSERT_TRUE(RollCallUI::writeResult(path, "Ann \xC3\xA9\nline\n"));
    QFile file(path);
    // Opened without the text flag, so the line ends are read exactly as they stand on the disk.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Ann \xC3\xA9\r\nline\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"result.txt"}))
        << "no temporary file left";
    // A folder that does not exist makes the write fail and is not created for it.
    EXPECT_FALSE(RollCallUI::writeResult(dir.filePath("missing/result.txt"), "x"));
}

TEST_F(RollCallPanelTest, WithoutOtherAttendeesStartOnlyTells)
{
    // The own entry and the telephone stay in the table, and neither counts as an attendee.
    modules.members.table.erase(5);
    modules.members.table.erase(6);
    open();
    EXPECT_EQ(label("label_count_v"), "0");
    QString told;
    answerNextBox(ZTMsgBox::Ok, &told);
    part<QPushButton>("pushButton_start")->click();
    EXPECT_EQ(told, "There are no other attendees, cannot proceed the roll-call!");
    EXPECT_EQ(modules.rollCalls.starts, 0);
}

TEST_F(RollCallPanelTest, ADroppedConnectionClosesThePanelEvenWhileItRuns)
{
    open();
    part<QPushButton>("pushButton_start")->click();
    emit FakeLoginMgr::instance().s_systemDropped();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(RollCallUI::current(), nullptr);
    // The panel goes without asking for a stop, even though its roll call was still running.
    EXPECT_EQ(modules.rollCalls.stops, 0);
}

// A connection that drops while one of the panel's boxes or its file dialog waits for the
// user ends that window and closes the panel once it returned, instead of deleting the
// panel, and the window it parents, under the window's own event loop.
TEST_F(RollCallPanelTest, ADroppedConnectionWhileABoxWaitsClosesThePanelAfterIt)
{
    // Each function opens a window that keeps it from returning until the window has ended, so the
    // drop has to come from the timer set up below.
    const struct {
        const char* what;
        std::function<void(NoticeModules&)> openWindow;
    } cases[] = {
        {"refused start",
         [](NoticeModules& m) {
             part<QPushButton>("pushButton_start")->click();
             emit m.rollCalls.s_startRollCallFail("Server no response");
         }},
        {"nobody to call",
         [](NoticeModules& m) {
             // Empties the list one row at a time: with two rows left member 5 leaves, with one
             // left member 6. Start then finds nobody to call and opens its box. Only signals are
             // sent and the table keeps both members, so the next round lists them again.
             for (int row = part<QTableWidget>("tableWidget")->rowCount(); row > 0; --row)
                 emit m.members.s_left(1, m.members.table[row == 2 ? 5 : 6].member, "");
             part<QPushButton>("pushButton_start")->click();
         }},
        {"export file dialog",
         [](NoticeModules&) {
             part<QPushButton>("pushButton_start")->click();
             part<QPushButton>("pushButton_stop")->click();
             part<QPushButton>("pushButton_export")->click();
         }},
    };
    for (const auto& c : cases) {
        open();
        bool dropped = false;
        // Fires inside the event loop of the waiting window, which is the only code running at
        // that moment.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Waits until the window is really on the screen, and drops the connection just once
            // although the timer goes on firing.
            if (dropped || !modal || !modal->isVisible())
                return;
            // Set before the signal, so a tick that arrives while the signal is being handled
            // cannot drop the connection again.
            dropped = true;
            emit FakeLoginMgr::instance().s_systemDropped();
        });
        watch.start();
        c.openWindow(modules);
        watch.stop();
        EXPECT_TRUE(dropped) << c.what;
        // Checked before the deferred deletion is delivered: the waiting window has ended by
        // itself and not through the deletion of the panel.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(RollCallUI::current(), nullptr) << c.what;
        // Only the export had something to save: it says it was not written.
        ZTMsgBox* notSaved = nullptr;
        // The message is looked up among the top-level windows because the panel is already
        // deleted and the box has to outlast it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "rollCallNotSaved" && w->isVisible())
                notSaved = qobject_cast<ZTMsgBox*>(w);
        EXPECT_EQ(notSaved != nullptr, std::string(c.what) == "export file dialog") << c.what;
        if (notSaved) {
            EXPECT_EQ(notSaved->messageLabel()->text(),
                      "The roll-call results were not saved: the connection was lost.");
            // Closed by hand so that it does not stay open for later tests.
            notSaved->close();
        }
    }
}

// Takes over the panel's fixture for its members and tick(). No panel is opened in these tests, so
// the destructor finds none to close.
class CheckInTest : public RollCallPanelTest {};

TEST_F(CheckInTest, CountsOnFromThePassedTimeAndAnswers)
{
    // 75 seconds are 01:15, so one tick must show 01:16; starting from 0 it shows 00:01.
    const struct {
        int passed;
        const char* afterOneTick;
    } cases[] = {{75, "01:16"}, {0, "00:01"}};
    for (const auto& c : cases) {
        CheckInDlg dialog(nullptr, 5, c.passed);
        dialog.show();
        auto* time = dialog.findChild<QLabel*>("label_time");
        // The passed time is not shown at once: the label reads 00:00 until the first tick, also
        // when 75 seconds have gone by.
        EXPECT_EQ(time->text(), "00:00");
        tick(&dialog, "timeOutSlot");
        EXPECT_EQ(time->text(), c.afterOneTick);
        EXPECT_EQ(dialog.findChild<QLabel*>("label_operator")->text(), "Bob");
        // As plain text, a nickname that contains markup is shown as typed.
        EXPECT_EQ(dialog.findChild<QLabel*>("label_operator")->textFormat(), Qt::PlainText);
    }
    CheckInDlg dialog(nullptr, 6, 0);
    // Shown with show() and not exec(), so the test goes on and can press the button itself.
    dialog.show();
    dialog.findChild<QPushButton*>("pushButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(modules.rollCalls.confirms, 1);
}

TEST_F(CheckInTest, AStopOrADroppedConnectionEndsItWithoutAnAnswer)
{
    // The first round ends with a stop, the second with a dropped connection. The stop comes from
    // 9 although 5 leads, so the dialog must not compare the two ids.
    for (bool dropped : {false, true}) {
        CheckInDlg dialog(nullptr, 5, 0);
        dialog.show();
        if (dropped)
            emit FakeLoginMgr::instance().s_systemDropped();
        else
            emit modules.rollCalls.s_rollCallStop(9);
        EXPECT_FALSE(dialog.isVisible()) << dropped;
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Checked after both rounds, so neither way of ending may have sent an answer.
    EXPECT_EQ(modules.rollCalls.confirms, 0);
}

} // namespace
