// The manager run's window and pages in this process, against the local portal stub:
// the meeting table, the login page's remembered accounts, logging in, entering a
// meeting through a stand-in launcher, password prompts and the bridge terminal's ticks.
#include "PortalTestSupport.h"
#include "PortalUiTestSupport.h"
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "meeting/portal/ui/LoginUI.h"
#include "meeting/portal/ui/createNetMeet.h"
#include "meeting/portal/ui/loginMeetingInf.h"
#include "meeting/portal/ui/loginTableWidget.h"
#include "meeting/widgets/ZTInputBox.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Subject and host are derived from the id, so each row can be told apart. The defaults describe a
// meeting with one member and no password.
httpCmdMgr::MeetInfo meeting(int id, int status, int startTime = 0, int members = 1, int needPswd = 0)
{
    httpCmdMgr::MeetInfo info;
    info.ID = id;
    info.MeetStatus = status;
    info.StartTime = startTime;
    info.MemberCount = members;
    info.NeedPswd = needPswd;
    info.Subject = QString("Subject %1").arg(id);
    info.HostName = QString("Host %1").arg(id);
    return info;
}

// A cell's widget is either a label itself or an operation cell that holds one. Cells made of
// plain items give null, so callers ask just for columns that carry a widget.
QLabel* cellLabel(QTableWidget& table, int row, int column)
{
    QWidget* cell = table.cellWidget(row, column);
    if (auto* label = qobject_cast<QLabel*>(cell))
        return label;
    if (auto* oper = qobject_cast<loginOperCell*>(cell))
        return oper->linkLabel();
    return nullptr;
}

TEST(MeetingTable, MeetingListRowsSortAndHideScale)
{
    loginTableWidget table;
    table.resize(640, 300);
    // The mode decides which columns exist, so it is set before the header is built: the meeting
    // list reaches column 4, while the history of mode 0 has three columns.
    table.setMode(1);
    table.setupHeader();
    const int now = static_cast<int>(QDateTime::currentSecsSinceEpoch());
    // The rows are added out of order, two hours, one minute and one hour old, so the expected
    // order 2, 3, 1 can come from sorting alone.
    table.addMeetingRow(meeting(1, 1, now - 7200, 3));
    table.addMeetingRow(meeting(2, 0, now - 60, 0));
    table.addMeetingRow(meeting(3, 1, now - 3600, 4));
    ASSERT_EQ(table.rowCount(), 3);
    // Newest first; the meeting id rides in the first cell.
    EXPECT_EQ(table.meetIdOfRow(0), 2);
    EXPECT_EQ(table.meetIdOfRow(1), 3);
    EXPECT_EQ(table.meetIdOfRow(2), 1);
    // A row outside the table gives -1 instead of an id.
    EXPECT_EQ(table.meetIdOfRow(7), -1);
    // A meeting that has not started shows "*" in place of its member count.
    EXPECT_EQ(table.item(0, 3)->text(), "*");
    EXPECT_TRUE(cellLabel(table, 0, 4)->text().contains("Unstart"));
    EXPECT_EQ(table.item(1, 3)->text(), "4");
    EXPECT_TRUE(cellLabel(table, 1, 4)->text().contains("Enter"));
    table.adjustColumnWidths();
    EXPECT_FALSE(table.isColumnHidden(3));
    // The subject column takes what the others leave: 640 - 380 = 260 with the Scale column shown,
    // and 640 - 300 = 340 once it is hidden.
    EXPECT_EQ(table.columnWidth(1), 640 - 380);

    // The operation column is no sort key: the previous order stays.
    table.horizontalHeader()->setSortIndicator(4, Qt::AscendingOrder);
    // The header is put back to the column that was sorted before, so the indicator and the actual
    // row order still agree.
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(table.meetIdOfRow(0), 2);
    // Ascending by start time puts the oldest meeting first, which is number 1 from two hours ago.
    table.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(table.meetIdOfRow(0), 1);

    // A started meeting without a member count hides the Scale column for good.
    table.addMeetingRow(meeting(4, 1, now, -1));
    EXPECT_TRUE(table.scaleHidden());
    EXPECT_TRUE(table.isColumnHidden(3));
    // Emptying the table does not bring the column back, and neither does working out the widths
    // again.
    table.clearRows();
    table.adjustColumnWidths();
    EXPECT_TRUE(table.isColumnHidden(3));
    EXPECT_EQ(table.columnWidth(1), 640 - 300);
}

TEST(MeetingTable, HistoryRowsAndTip)
{
    loginTableWidget table;
    table.resize(500, 300);
    table.setMode(0);
    table.setupHeader();
    // The ended meeting is added first, so the running one can only reach the top row by sorting.
    table.addHistoryRow(meeting(10, 2));
    table.addHistoryRow(meeting(11, 1));
    ASSERT_EQ(table.columnCount(), 3);
    // Sorted by status: the running meeting before the ended one.
    EXPECT_EQ(table.meetIdOfRow(0), 11);
    EXPECT_TRUE(cellLabel(table, 1, 2)->text().contains("Ended"));
    // Column position and title index differ in this mode: the second history column uses the
    // title with index 2.
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), loginTableWidget::columnTitle(2));

    table.setTipLoading(true);
    table.showTip(true);
    EXPECT_TRUE(table.tip()->text().contains("Loading..."));
    table.setTipLoading(false);
    // The table is never shown here, so visibility is asked relative to it; plain isVisible would
    // be false whatever the tip's state.
    EXPECT_TRUE(table.tip()->isVisibleTo(&table));
    EXPECT_TRUE(table.tip()->text().contains("Failed to load!"));
    // A failed refresh says why, as text.
    table.setTipFailed("The proxy <p:1> requires authentication.");
    EXPECT_TRUE(table.tip()->text().contains("Failed to load!"));
    // The tip holds markup, so the reason's angle brackets have to be escaped or "<p:1>" would be
    // taken for a tag and vanish from the message.
    EXPECT_TRUE(table.tip()->text().contains("The proxy &lt;p:1&gt; requires authentication."))
        << table.tip()->text().toStdString();
    EXPECT_TRUE(table.tip()->isVisibleTo(&table));
    // Elided subjects and hosts show all of their text as a tool tip.
    EXPECT_EQ(table.item(0, 0)->toolTip(), table.item(0, 0)->text());
    EXPECT_EQ(table.item(0, 1)->toolTip(), table.item(0, 1)->text());
    EXPECT_FALSE(table.item(0, 1)->toolTip().isEmpty());
}

TEST(MeetingTable, TimeTextShowsTheDateOnlyForOtherDays)
{
    // The time is built in local time, so the expected text is the same in whichever time zone the
    // test runs.
    const QDateTime noon(QDate(2026, 3, 4), QTime(12, 34, 56));
    const int stamp = static_cast<int>(noon.toSecsSinceEpoch());
    EXPECT_EQ(loginTableWidget::timeText(stamp, QDate(2026, 3, 4)), "12:34:56");
    EXPECT_EQ(loginTableWidget::timeText(stamp, QDate(2026, 3, 5)), "12:34:56 (2026-03-04)");
}

TEST(MeetingTable, OperationCellAnnouncesOnlyTheEnterLink)
{
    loginOperCell cell(nullptr, 12345);
    QSignalSpy spy(&cell, &loginOperCell::s_lableClicked);
    // The link target is read as a number. "x" is none and counts as 0, the same as the Enter
    // link, so "0" and "x" are announced while "1" and "-1" are not.
    for (const char* target : {"0", "1", "x", "-1"})
        cell.clickedLinkSlot(target);
    ASSERT_EQ(spy.count(), 2) << "\"0\" and the non-number";
    EXPECT_EQ(spy[0][0].toInt(), 12345);
}

TEST(BridgeTerminal, HandshakeOnTicksThatAreNoMultipleOfThree)
{
    QList<int> sent;
    for (int tick = 1; tick <= 6; ++tick) {
        if (loginMeetingInf::handshakeOnTick(tick))
            sent.append(tick);
    }
    EXPECT_EQ(sent, (QList<int>{1, 2, 4, 5}));
}

// Answers the next password prompts in turn, each with its text (a null text cancels it),
// and keeps what each prompt asked.
class PromptAnswers {
  public:
    // The first watch is armed on construction, so the object has to exist before the action that
    // opens the prompt.
    explicit PromptAnswers(QStringList answers) : m_answers(std::move(answers)) { armNext(); }
    // Its size is also the index of the next answer, so it grows by one for each prompt answered.
    QStringList prompts;

  private:
    // Each watch handles a single modal, so a new one is armed after every prompt until the
    // answers run out.
    void armNext()
    {
        if (prompts.size() >= m_answers.size())
            return;
        m_watch = onNextModal([this](QWidget* modal) {
            auto* box = qobject_cast<ZTInputBox*>(modal);
            // A modal of another type is closed without using up an answer. It ends the series,
            // since nothing is armed after it.
            if (!box) {
                modal->close();
                return;
            }
            // The answer is fetched before the prompt is appended, because appending moves the
            // index on to the next answer.
            const QString answer = m_answers.at(prompts.size());
            prompts.append(box->promptLabel()->text());
            // Null and empty differ here: QString() cancels the prompt, while "" would be typed in
            // and accepted.
            if (answer.isNull()) {
                box->reject();
            } else {
                box->lineEdit()->setText(answer);
                box->accept();
            }
            // Arming replaces m_watch, which must not happen inside the callback of that same
            // watch. The zero timer puts it off until the callback has returned.
            QTimer::singleShot(0, &m_context, [this] { armNext(); });
        });
    }

    QStringList m_answers;
    // The receiver of the deferred call. When this object goes, a pending re-arm is dropped with
    // it and cannot run on freed memory.
    QObject m_context;
    std::unique_ptr<QTimer> m_watch;
};

// The window, the command manager and the settings are shared by the whole process, while the stub
// is new for each test. SetUp therefore clears and redirects the shared parts, and TearDown ends
// what could still call into them.
class PortalWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        clearPortalSettings();
        ASSERT_TRUE(stub.isRunning());
        record = sharedProgramDir() + "argv.txt";
        // Launches are read from this file, so a record left by an earlier test would count as one
        // of this test.
        QFile::remove(record);
        ASSERT_TRUE(writeLauncherStandIn(MeetingApp::launcherPath(), record));
        // The new address has to be in place before the server is selected again, or the selection
        // would still use the address of the previous test's stub.
        OemInfo::instance().setCfgServerList(stub.url());
        httpCmdMgr::instance()->reselectServer();
        // The window is told there is no tray, so its behaviour does not depend on the desktop the
        // test runs on.
        LoginMainDlg::setTrayAvailability([] { return false; });
    }
    void TearDown() override
    {
        // Open commands are cancelled before the window is destroyed, so no late answer is
        // delivered to pages that are being torn down.
        httpCmdMgr::instance()->cancelAllCmds();
        LoginMainDlg::destroyInstance();
        QApplication::processEvents();
    }

    // The reply lists one meeting that is open to enter, one that needs a password and one with
    // status 3. Tests refer to them by the ids 1001, 1002 and 1003.
    void scriptLogin(const QString& nickName, int role = 1)
    {
        const int now = static_cast<int>(QDateTime::currentSecsSinceEpoch());
        QJsonObject account{{"MemberID", 7},
                            {"MemberType", 1},
                            {"NickName", nickName},
                            {"Role", role},
                            {"PhoneNumber", "13800000000"}};
        QJsonArray list;
        list.append(QJsonObject{{"ID", 1001},
                                {"StartTime", now - 60},
                                {"NeedPswd", 0},
                                {"MeetStatus", 1},
                                {"Subject", "Weekly"},
                                {"HostName", "Ann"},
                                {"MemberCount", 3}});
        list.append(QJsonObject{{"ID", 1002},
                                {"StartTime", now},
                                {"NeedPswd", 1},
                                {"MeetStatus", 1},
                                {"Subject", "Board"},
                                {"HostName", "Bob"},
                                {"MemberCount", 2}});
        list.append(QJsonObject{{"ID", 1003},
                                {"StartTime", now},
                                {"NeedPswd", 0},
                                {"MeetStatus", 3},
                                {"Subject", "Gone"},
                                {"HostName", "Cy"},
                                {"MemberCount", 0}});
        QJsonObject reply{{"RspCode", 0}, {"AccountInfo", account}, {"MeetList", list}};
        stub.script("/servlet/ClientLogin", 200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }

    // Remembered account with a digest and auto-login on: the window logs in by itself.
    loginMeetingInf* loginToList()
    {
        // Auto-login is not written here: after the settings are cleared, its default counts as
        // on. Tests that want a quiet login page write 0 themselves. The account must be stored
        // before the window is created and reads it.
        getAppDataSaveFile()->setString(AppData::loginUsers,
                                        "alice," + portal::passwordDigest("secret") + ";");
        LoginMainDlg* window = LoginMainDlg::instance();
        window->show();
        // A fatal assertion cannot be used in a function that returns a value. On a timeout the
        // cast below gives null, which is why callers assert the result.
        EXPECT_TRUE(waitUntil(
            [&] { return qobject_cast<loginMeetingInf*>(window->currentPage()) != nullptr; }, 30000, 10));
        return qobject_cast<loginMeetingInf*>(window->currentPage());
    }

    // The bridge terminal's poll finds one invitation to a meeting that already has a member.
    void scriptInvitation(int delayMs = 0)
    {
        PortalStub::Reply invitation;
        invitation.body =
            R"({"RspCode":0,"MeetList":[{"ID":2001,"MeetStatus":1,"MemberCount":1,"Pswd":""}]})";
        invitation.delayMs = delayMs;
        stub.script("/servlet/GetInvitedMeets", invitation);
    }

    // A missing record means the launcher has not run and gives an empty list. Otherwise each line
    // stands for one argument that the launcher was given.
    QStringList launched() const
    {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    PortalStub stub;
    QString record;
};

TEST_F(PortalWindow, RestoreAndRememberAccounts)
{
    const QString da = portal::passwordDigest("pa");
    getAppDataSaveFile()->setString(AppData::loginUsers, "a," + da + ";b,;");
    // With automatic login off, the page sends nothing until the test clicks.
    getAppDataSaveFile()->setInt(AppData::autoLogin, 0);
    LoginUI page(false, "en_US", nullptr);
    EXPECT_EQ(page.accountBox()->count(), 2);
    EXPECT_EQ(page.accountBox()->currentText(), "a");
    EXPECT_EQ(page.passwordEdit()->text(), LoginUI::pswdPlaceholder);
    EXPECT_TRUE(page.rememberBox()->isChecked());
    EXPECT_FALSE(page.autoLoginBox()->isChecked());
    // Ticked on purpose before the switch, so that the change to b has something to undo.
    page.autoLoginBox()->setChecked(true);
    page.accountBox()->setCurrentIndex(1);
    EXPECT_EQ(page.passwordEdit()->text(), "");
    EXPECT_FALSE(page.rememberBox()->isChecked());
    EXPECT_FALSE(page.autoLoginBox()->isChecked()) << "no remembered password, no automatic login";

    QSignalSpy started(&page, &LoginUI::s_startLogin);
    page.passwordEdit()->setText("pb");
    page.slot_LoginClicked();
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started[0][1].toString(), portal::passwordDigest("pb"));
    // The remember box is still clear, so b moves to the front without a digest although a
    // password was typed. The digest of a is left as it was.
    EXPECT_EQ(getAppDataSaveFile()->getWholeString(AppData::loginUsers), "b,;a," + da + ";");
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::autoLogin, -1), 0);

    // A new name typed over a remembered account's placeholder sends the placeholder's digest.
    page.accountBox()->setCurrentIndex(page.accountBox()->findText("a"));
    ASSERT_EQ(page.passwordEdit()->text(), LoginUI::pswdPlaceholder);
    page.accountBox()->setEditText("carol");
    page.slot_LoginClicked();
    ASSERT_EQ(started.count(), 2);
    // The digest of a is tied to that name. For "carol" the field's text is hashed like any typed
    // password, so a's digest is not sent under another account.
    EXPECT_EQ(started[1][1].toString(), portal::passwordDigest(LoginUI::pswdPlaceholder));
}

TEST_F(PortalWindow, FreshStartChecksBothBoxesAndStartsNothing)
{
    getAppDataSaveFile()->setString(AppData::meetList, "5;6;");
    LoginUI page(true, "en_US", nullptr);
    QSignalSpy started(&page, &LoginUI::s_startLogin);
    EXPECT_EQ(page.accountBox()->count(), 0);
    EXPECT_TRUE(page.rememberBox()->isChecked());
    EXPECT_TRUE(page.autoLoginBox()->isChecked());
    EXPECT_EQ(page.tabWidget()->currentIndex(), 2);
    // An automatic login could start with a delay, so a count taken at once would prove nothing.
    QTest::qWait(500);
    EXPECT_EQ(started.count(), 0);
}

TEST_F(PortalWindow, HistoryAsksForAtMostTwentyMeetings)
{
    QStringList ids;
    // 25 stored ids are more than the limit, so the request has to leave five of them out.
    for (int i = 1; i <= 25; ++i)
        ids << QString::number(i);
    getAppDataSaveFile()->setString(AppData::meetList, ids.join(';'));
    getAppDataSaveFile()->setInt(AppData::autoLogin, 0);
    LoginUI page(true, "en_US", nullptr);
    EXPECT_EQ(page.tabWidget()->currentIndex(), 0);
    ASSERT_TRUE(waitUntil([&] { return stub.requests("/servlet/HistoryMeeting").size() == 1; }, 30000, 10));
    // The stub keeps each request's body as a string, so the JSON inside it has to be parsed a
    // second time.
    const QJsonObject body =
        QJsonDocument::fromJson(
            stub.requests("/servlet/HistoryMeeting")[0].toObject()["body"].toString().toUtf8())
            .object();
    EXPECT_EQ(body["HistoryMeetingList"].toArray().size(), 20);
}

TEST_F(PortalWindow, AutoLoginListsAndEnterStartsTheLauncherWithTheBlob)
{
    scriptLogin("<b>Mallory</b>");
    stub.script("/servlet/ClientStartMeet", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:QUJDRA=="})");
    loginMeetingInf* list = loginToList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->table()->rowCount(), 2) << "status 3 gets no row";
    // The page keeps all three meetings of the reply; the filter on status applies to the table
    // rows.
    EXPECT_EQ(list->meetings().size(), 3);
    // The nickname comes from the portal. As plain text its tags appear as characters instead of
    // formatting the label.
    EXPECT_EQ(list->welcomeLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(list->welcomeLabel()->text().startsWith("<b>Mallory</b>, welcome"));
    EXPECT_TRUE(list->createNetButton()->isVisibleTo(list));
    EXPECT_EQ(LoginMainDlg::instance()->size(), QSize(640, 480));

    // The meeting with a password asks for it and sends its digest.
    const auto passwordWatch = onNextModal([](QWidget* modal) {
        auto* box = qobject_cast<ZTInputBox*>(modal);
        ASSERT_TRUE(box);
        box->lineEdit()->setText("door");
        box->accept();
    });
    // The meeting is marked as needing a password, so the box opens before anything is sent. The
    // watch has to be armed by then, because nothing else in the test would close the box.
    list->slot_lableClicked(1002, loginOperCell::Enter);
    ASSERT_TRUE(waitUntil([&] { return launched().size() == 1; }, 30000, 10));
    EXPECT_EQ(launched(), (QStringList{"ztmt:QUJDRA=="})) << "one argument: the blob";
    const QJsonObject body =
        QJsonDocument::fromJson(
            stub.requests("/servlet/ClientStartMeet")[0].toObject()["body"].toString().toUtf8())
            .object();
    EXPECT_EQ(body["MeetID"].toInt(), 1002);
    EXPECT_EQ(body["MeetPswd"].toString(), portal::passwordDigest("door"));
    // The remembered digest is sent as stored; hashing it a second time would give a value the
    // portal does not know.
    EXPECT_EQ(body["UserPswd"].toString(), portal::passwordDigest("secret"));
}

TEST_F(PortalWindow, HostileBlobShowsABoxAndKeepsTheWindow)
{
    scriptLogin("Ann");
    stub.script("/servlet/ClientStartMeet", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:QUJD \" -stop"})");
    loginMeetingInf* list = loginToList();
    ASSERT_TRUE(list);
    QString shown;
    // The returned timer is kept in a variable, because dropping it would delete the watch before
    // the box opens.
    const auto watch = onNextModal([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<ZTMsgBox*>(modal))
            shown = box->messageLabel()->text();
        modal->close();
    });
    // The reply reports success, but the space and quotes in its blob fail the check for a
    // well-formed blob. The launcher is not started and the page is released.
    list->slot_lableClicked(1001, loginOperCell::Enter);
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 30000, 10));
    EXPECT_TRUE(shown.contains("it is not a valid Meeting link")) << shown.toStdString();
    EXPECT_TRUE(LoginMainDlg::instance()->isVisible()) << "the user can try again";
    EXPECT_EQ(LoginMainDlg::instance()->currentPage(), list);
    EXPECT_TRUE(list->refreshButton()->isEnabled());
    EXPECT_TRUE(launched().isEmpty());
}

// A password the portal refuses is forgotten: the next start neither fills it in nor
// logs in with it by itself.
TEST_F(PortalWindow, RefusedPasswordIsForgotten)
{
    stub.script("/servlet/ClientLogin", 200, R"({"RspCode":3,"RspDesc":"bad password"})");
    // The second account shows that the refusal clears the digest of the account that was logging
    // in and of no other.
    getAppDataSaveFile()->setString(AppData::loginUsers, "alice," + portal::passwordDigest("old") + ";bob," +
                                                             portal::passwordDigest("b") + ";");
    QString shown;
    const auto watch = onNextModal([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<ZTMsgBox*>(modal))
            shown = box->messageLabel()->text();
        modal->close();
    });
    LoginMainDlg* window = LoginMainDlg::instance();
    window->show();
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 30000, 10));
    EXPECT_TRUE(shown.contains("The user password is incorrect"));
    // The refused account keeps its name and its place at the front and loses just the digest.
    EXPECT_EQ(portal::parseLoginUsers(getAppDataSaveFile()->getWholeString(AppData::loginUsers)),
              (QList<SavedAccount>{{"alice", ""}, {"bob", portal::passwordDigest("b")}}));

    // A second page on the same settings plays the part of the next program start.
    LoginUI next(true, "en_US", nullptr);
    QSignalSpy started(&next, &LoginUI::s_startLogin);
    EXPECT_EQ(next.accountBox()->currentText(), "alice");
    EXPECT_TRUE(next.passwordEdit()->text().isEmpty());
    QTest::qWait(500);
    EXPECT_EQ(started.count(), 0) << "no automatic login without a remembered password";
    // The one request is the refused login; the new page has added none.
    EXPECT_EQ(stub.requests("/servlet/ClientLogin").size(), 1);
}

// The user gives up on a slow login with a wrong password and logs in again; the late
// refusal forgets only the password it refused, not the one of the login started since.
TEST_F(PortalWindow, LateRefusalForgetsOnlyThePasswordItRefused)
{
    const QString bobDigest = portal::passwordDigest("b");
    struct Case {
        const char* name;
        QString account; // the second login; "bob" with his remembered password
        QString password;
        // The list expected in the settings once the late refusal has been handled.
        QList<SavedAccount> remembered;
    };
    // In the first case alice's refused digest is still stored and gets emptied, while bob, who
    // logged in last, stands first. In the second case alice already has the digest of "right". A
    // refusal matched by name alone would erase it, so the digest has to match too.
    const QList<Case> cases{
        {"another account", "bob", QString(), {{"bob", bobDigest}, {"alice", ""}}},
        {"the same account",
         "alice",
         "right",
         {{"alice", portal::passwordDigest("right")}, {"bob", bobDigest}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginMainDlg::destroyInstance();
        // The requests are counted from one in each case, so records and scripted replies of the
        // case before must go.
        stub.reset();
        getAppDataSaveFile()->setString(AppData::loginUsers, "bob," + bobDigest + ";");
        getAppDataSaveFile()->setInt(AppData::autoLogin, 0);
        PortalStub::Reply refused;
        refused.body = R"({"RspCode":3})";
        refused.delayMs = 1500;
        // Scripted replies are used in the order they were added. The refusal serves the first
        // login once, after 1500 ms, and the successful reply from scriptLogin serves the second.
        refused.times = 1;
        stub.script("/servlet/ClientLogin", refused);
        scriptLogin("Ann");
        LoginMainDlg* window = LoginMainDlg::instance();
        window->show();
        const auto logIn = [window](const QString& account, const QString& password) {
            auto* page = qobject_cast<LoginUI*>(window->currentPage());
            ASSERT_TRUE(page);
            // A null password means the account is picked from the list and its remembered digest
            // is used. Otherwise the name and password are typed in.
            if (password.isNull()) {
                page->accountBox()->setCurrentIndex(page->accountBox()->findText(account));
                ASSERT_EQ(page->passwordEdit()->text(), LoginUI::pswdPlaceholder);
            } else {
                page->accountBox()->setEditText(account);
                page->passwordEdit()->setText(password);
            }
            // Without the tick the login would store the account with no digest, and there would
            // be nothing for the refusal to forget.
            page->rememberBox()->setChecked(true);
            page->slot_LoginClicked();
        };

        logIn("alice", "wrong");
        // Cancelling waits until the portal has the request, so the refusal is already on its way
        // when the user gives up.
        ASSERT_TRUE(waitUntil([&] { return stub.requests("/servlet/ClientLogin").size() == 1; }, 30000, 10));
        // This brings the login page back but does not stop the refusal from arriving later, which
        // is what the test depends on.
        window->slot_cancelLogin();
        // The cancelled progress page goes as the window's event loop would delete it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QString shown;
        const auto watch = onNextModal([&shown](QWidget* modal) {
            if (auto* box = qobject_cast<ZTMsgBox*>(modal))
                shown = box->messageLabel()->text();
            modal->close();
        });
        logIn(c.account, c.password);
        // Both conditions are needed: the box shows that the refusal was handled, and no pending
        // command means the second login was answered as well. The settings are compared after
        // that.
        ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty() && httpCmdMgr::instance()->pendingCount() == 0; },
                              30000, 10));
        EXPECT_TRUE(shown.contains("The user password is incorrect")) << shown.toStdString();
        EXPECT_EQ(getAppDataSaveFile()->getWholeString(AppData::loginUsers),
                  portal::formatLoginUsers(c.remembered));
    }
}

// Asked a second time for the meeting's password, the user reads that the first was wrong.
TEST_F(PortalWindow, SecondPasswordPromptSaysTheFirstWasWrong)
{
    scriptLogin("Ann");
    PortalStub::Reply wrong;
    wrong.body = R"({"RspCode":4})";
    // One refusal, then the success scripted below. "try1" meets the first and "try2" the second.
    wrong.times = 1;
    stub.script("/servlet/ClientStartMeet", wrong);
    stub.script("/servlet/ClientStartMeet", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:QUJDRA=="})");
    loginMeetingInf* list = loginToList();
    ASSERT_TRUE(list);
    // Meeting 1002 needs a password, so the first prompt opens before any request. The second
    // follows the portal's code 4.
    PromptAnswers answers({"try1", "try2"});
    list->slot_lableClicked(1002, loginOperCell::Enter);
    ASSERT_TRUE(waitUntil([&] { return launched().size() == 1; }, 30000, 10));
    EXPECT_EQ(answers.prompts, (QStringList{"Please enter the password:",
                                            "The password is incorrect. Please enter the password again:"}));
}

TEST_F(PortalWindow, LinkJoinAsksAgainSayingThePasswordWasWrong)
{
    PortalStub::Reply need;
    need.body = R"({"RspCode":4})";
    // The first join goes out without a password and is refused, which opens the first prompt.
    // "wrong" is refused in turn and opens the second, which is cancelled. That makes two requests
    // and two prompts.
    need.times = 2;
    stub.script("/servlet/joinconference", need);
    getAppDataSaveFile()->setInt(AppData::autoLogin, 0);
    LoginUI page(false, "en_US", nullptr);
    page.linkEdit()->setText("http://portal/j/1");
    page.nicknameEdit()->setText("Ann");
    PromptAnswers answers({"wrong", QString()});
    page.slot_UrlJoin();
    // The table being enabled again shows that cancelling has released the page, not just closed
    // the prompt.
    ASSERT_TRUE(
        waitUntil([&] { return answers.prompts.size() == 2 && page.table()->isEnabled(); }, 30000, 10));
    EXPECT_EQ(answers.prompts, (QStringList{"Please enter the password:",
                                            "The password is incorrect. Please enter the password again:"}));
    EXPECT_EQ(stub.requests("/servlet/joinconference").size(), 2);
}

TEST_F(PortalWindow, PasswordFieldSaysItsLimitAndEmptyHotlineHides)
{
    getAppDataSaveFile()->setString(AppData::loginUsers, "alice," + portal::passwordDigest("x") + ";");
    getAppDataSaveFile()->setInt(AppData::autoLogin, 0);
    LoginUI page(false, "en_US", nullptr);
    page.resize(500, 336);
    page.show();
    EXPECT_FALSE(page.passwordNote()->isVisible()) << "a remembered password's stand-in is no typed text";
    // 15 characters are below the limit, so the note stays hidden.
    page.passwordEdit()->setText(QString(15, 'p'));
    EXPECT_FALSE(page.passwordNote()->isVisible());
    page.passwordEdit()->clear();
    // The keys are sent one by one, as a user types them. Of the 20 the field keeps 16, and the
    // note explains why the rest did not appear.
    QTest::keyClicks(page.passwordEdit(), QString(20, 'q'));
    EXPECT_EQ(page.passwordEdit()->text().size(), 16);
    EXPECT_TRUE(page.passwordNote()->isVisible());
    EXPECT_EQ(page.passwordNote()->text(), "At most 16 characters");
    EXPECT_FALSE(page.hotlineLabel()->isVisible()) << "no service number, no \"Hotline:\"";
}

TEST_F(PortalWindow, PasswordNeededResendsTheSameStartAndCancelFreesThePage)
{
    scriptLogin("Ann");
    PortalStub::Reply needPassword;
    needPassword.body = R"({"RspCode":4})";
    // The two refusals are spread over two attempts: the first ends with the closed box, the
    // second is answered with "pw", and the third request then succeeds.
    needPassword.times = 2;
    stub.script("/servlet/ClientStartMeet", needPassword);
    stub.script("/servlet/ClientStartMeet", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:QUJDRA=="})");
    loginMeetingInf* list = loginToList();
    ASSERT_TRUE(list);

    const auto closeWatch = onNextModal([](QWidget* modal) { modal->close(); });
    // Meeting 1001 is not marked as needing a password, so nothing is asked beforehand and the
    // prompt comes from the portal's code 4. Closing it counts as cancelling.
    list->slot_lableClicked(1001, loginOperCell::Enter);
    ASSERT_TRUE(waitUntil([&] { return list->refreshButton()->isEnabled(); }, 30000, 10));
    EXPECT_EQ(stub.requests("/servlet/ClientStartMeet").size(), 1);
    EXPECT_TRUE(stub.requests("/servlet/joinconference").isEmpty());

    const auto passwordWatch = onNextModal([](QWidget* modal) {
        auto* box = qobject_cast<ZTInputBox*>(modal);
        ASSERT_TRUE(box);
        box->lineEdit()->setText("pw");
        box->accept();
    });
    list->slot_lableClicked(1001, loginOperCell::Enter);
    ASSERT_TRUE(waitUntil([&] { return launched().size() == 1; }, 30000, 10));
    const QJsonArray starts = stub.requests("/servlet/ClientStartMeet");
    // One request from the cancelled attempt and two from the second, where the start is sent
    // again with the password added.
    ASSERT_EQ(starts.size(), 3);
    const QJsonObject last =
        QJsonDocument::fromJson(starts[2].toObject()["body"].toString().toUtf8()).object();
    EXPECT_EQ(last["MeetID"].toInt(), 1001);
    EXPECT_EQ(last["MeetPswd"].toString(), portal::passwordDigest("pw"));
    EXPECT_TRUE(stub.requests("/servlet/joinconference").isEmpty()) << "a start never becomes a link join";
}

TEST_F(PortalWindow, LoginFailureShowsTheBoxAndReturnsToTheLoginPage)
{
    stub.script("/servlet/ClientLogin", 200, R"({"RspCode":99,"RspDesc":"<a href='x'>bad</a>"})");
    getAppDataSaveFile()->setString(AppData::loginUsers, "alice," + portal::passwordDigest("secret") + ";");
    QString shown;
    const auto watch = onNextModal([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<ZTMsgBox*>(modal)) {
            box->messageLabel()->setTextFormat(Qt::RichText);
            QTextDocument doc;
            doc.setHtml(box->messageLabel()->text());
            shown = doc.toPlainText();
        }
        modal->close();
    });
    LoginMainDlg* window = LoginMainDlg::instance();
    window->show();
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 30000, 10));
    EXPECT_FALSE(shown.contains("<a href")) << shown.toStdString();
    // The box comes up while the progress page may still be the current one, so the return to the
    // login page is waited for separately.
    ASSERT_TRUE(
        waitUntil([&] { return qobject_cast<LoginUI*>(window->currentPage()) != nullptr; }, 30000, 10));
    EXPECT_FALSE(window->canCreateMeet());
}

// Advanced Settings confirmed while the portal is slow to answer the server selection: the
// bridge's poll waits for the selection. Turning the bridge off meanwhile stops the polling
// for good: the poll's late answer neither re-arms it nor enters the meeting it lists.
TEST_F(PortalWindow, BridgeTurnedOffWhileAPollWaitsEntersNothing)
{
    // Set before the login, so the meeting list starts polling as soon as it appears.
    getAppDataSaveFile()->setInt(AppData::isMeetingBridge, 1);
    scriptLogin("Ann");
    stub.script("/servlet/ClientStartMeet", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:QUJDRA=="})");
    loginMeetingInf* list = loginToList();
    ASSERT_TRUE(list);
    httpCmdMgr* cmd = httpCmdMgr::instance();
    // The first poll has to be finished before the invitation is scripted, so that it finds none.
    // It is the one request counted next.
    ASSERT_TRUE(waitUntil([&] { return cmd->pendingCount() == 0; }, 30000, 10));
    ASSERT_EQ(stub.requests("/servlet/GetInvitedMeets").size(), 1);
    QSignalSpy entered(list, &loginMeetingInf::s_enterMeet);

    scriptInvitation();
    PortalStub::Reply slowSelection;
    // The delay keeps the selection open long enough for both confirmations below to happen while
    // it is still running.
    slowSelection.delayMs = 1500;
    stub.script("/servlet/httpping", slowSelection);
    LoginMainDlg* window = LoginMainDlg::instance();
    // What the dialog's OK does: the server is selected anew, then the settings apply.
    const auto confirmSettings = [window] {
        // This comes first because it drops the current link. The poll started by the settings
        // change then has to wait instead of being sent at once.
        window->slot_netCfgChanged();
        window->slot_baseSetChanged();
    };
    confirmSettings();
    ASSERT_FALSE(cmd->hasLink());
    ASSERT_EQ(cmd->pendingCount(), 1) << "the poll waits for the selection";
    getAppDataSaveFile()->setInt(AppData::isMeetingBridge, 0);
    // The bridge is off by now. This second confirmation starts another selection but must not add
    // a poll or cancel the test's waiting one unnoticed, which the request count below checks.
    confirmSettings();
    EXPECT_FALSE(list->bridgeTimer().isActive());

    ASSERT_TRUE(waitUntil([&] { return cmd->hasLink() && cmd->pendingCount() == 0; }, 30000, 10));
    // The second request shows that the waiting poll did go out and its invitation came back. The
    // missing start below is therefore a decision of the page and not a lack of data.
    EXPECT_EQ(stub.requests("/servlet/GetInvitedMeets").size(), 2) << "the poll was answered";
    EXPECT_FALSE(list->bridgeTimer().isActive()) << "no more polling";
    EXPECT_TRUE(stub.requests("/servlet/ClientStartMeet").isEmpty());
    EXPECT_EQ(entered.count(), 0);
}

// The portal refuses the password of the bridge's own start: nobody is at the terminal to
// answer a box, so none opens; the page stays usable and the next poll tries again.
TEST_F(PortalWindow, BridgeStartRefusedForItsPasswordAsksNobody)
{
    getAppDataSaveFile()->setInt(AppData::isMeetingBridge, 1);
    scriptLogin("Ann");
    scriptInvitation();
    stub.script("/servlet/ClientStartMeet", 200, R"({"RspCode":4})");
    QStringList boxes;
    // The class name of whatever modal opens is recorded, so a failure says which box it was.
    // Closing it keeps the test from hanging.
    const auto watch = onNextModal([&boxes](QWidget* modal) {
        boxes.append(modal->metaObject()->className());
        modal->close();
    });
    loginMeetingInf* list = loginToList();
    ASSERT_TRUE(list);
    httpCmdMgr* cmd = httpCmdMgr::instance();
    ASSERT_TRUE(waitUntil(
        [&] { return stub.requests("/servlet/ClientStartMeet").size() == 1 && cmd->pendingCount() == 0; },
        30000, 10));
    // Runs what is still queued, so a box that opens just after the answer is not missed.
    QApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
    EXPECT_TRUE(list->refreshButton()->isEnabled());
    EXPECT_TRUE(list->bridgeTimer().isActive()) << "the next poll tries again";
    // The refusal does not cause an immediate second start; another attempt waits for the next
    // poll.
    EXPECT_EQ(stub.requests("/servlet/ClientStartMeet").size(), 1);
}

// A server entry no link can be made from: every command fails at once, while it is being
// sent. The create dialogs and the meeting list still end usable.
TEST_F(PortalWindow, CreateFailingWhileSentLeavesThePageUsable)
{
    // The login needs a working portal, so the server entry is replaced after the list page is
    // open.
    scriptLogin("Ann");
    loginMeetingInf* list = loginToList();
    ASSERT_TRUE(list);
    // The address has a port but no host, so no link can be built from it.
    OemInfo::instance().setCfgServerList("http://:8080");
    httpCmdMgr::instance()->reselectServer();
    ASSERT_FALSE(httpCmdMgr::instance()->hasLink());
    QString shown;
    const auto recordBox = [&shown](QWidget* modal) {
        if (auto* box = qobject_cast<ZTMsgBox*>(modal))
            shown = box->messageLabel()->text();
        modal->close();
    };

    // Network kind: the meeting password request fails while the dialog is built.
    {
        // The constructor itself asks for the meeting password, so the failure has already been
        // handled when the first check runs.
        createNetMeet dialog(list);
        // The box says why there is no password, and cannot be ticked.
        EXPECT_FALSE(dialog.passwordBox()->isEnabled());
        EXPECT_FALSE(dialog.passwordBox()->isChecked());
        EXPECT_TRUE(dialog.passwordBox()->text().startsWith("The Meeting password could not be fetched: "))
            << dialog.passwordBox()->text().toStdString();
        const auto watch = onNextModal(recordBox);
        dialog.slot_start();
        // No waiting is needed: the command fails while it is being sent, and slot_start returns
        // after its box has been closed.
        EXPECT_TRUE(shown.contains("get Meeting password failed")) << shown.toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }

    // Telephone kind: the create command fails.
    shown.clear();
    // Declared outside the callback, so the watch for the box lives on after the callback for the
    // dialog has returned.
    std::unique_ptr<QTimer> boxWatch;
    const auto dialogWatch = onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<createPstnMeet*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // The box opens on top of the dialog from within slot_start, so its watch has to be armed
        // before that call.
        boxWatch = onNextModal(recordBox);
        dialog->slot_start();
    });
    // The dialog is handled by the watch above while this call runs, so its outcome can be checked
    // straight afterwards.
    list->slot_createPstnMeet();
    EXPECT_TRUE(shown.contains("Create pstn Meeting failed!")) << shown.toStdString();
    // The page must not be left locked by a command that failed before the call sending it had
    // returned, so each control is checked by name.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{list->table(), list->createNetButton(), list->createPstnButton(),
                                         list->logoffButton(), list->refreshButton(), list->accountButton()})
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
}

} // namespace
