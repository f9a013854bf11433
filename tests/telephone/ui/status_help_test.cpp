// The status bar as the user sees it change: the connection state and signal bars
// following the login module, the reconnect countdown's refresh, the system messages in
// the ticker and its history. The console's help kinds: their limits read from the
// state file shared with the meeting client, and their texts in the run's business words.
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/StatusBar/NetSignalWidget.h"
#include "meeting/widgets/StatusBar/SysInfoWidget.h"
#include "meeting/widgets/WidgetPeers.h"
#include "platform/FileHelpers.h"
#include "support/WaitUntil.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/StatusBarWidget.h"

#include "ConsoleUiFixture.h"

#include <QFile>
#include <QLabel>

namespace {

using telcon::StatusBarWidget;

class ConsoleStatusBar : public ConsoleUiTest {};

TEST_F(ConsoleStatusBar, ConnectionStateAndBarsFollowTheLogin)
{
    login().state = 1;
    StatusBarWidget bar;
    QLabel* state = bar.netStateInfo();
    EXPECT_EQ(state->text(), "<a href=\"0\">Connecting...</a>") << "a link to the login dialog";

    login().state = 2;
    emit login().s_loginSuccess();
    EXPECT_EQ(state->text(), "Connected");
    EXPECT_GT(bar.signalValue()->level(), 0) << "bars once logged in, before any report";
    EXPECT_FALSE(bar.isCountdownRefreshing());

    emit login().s_netState(9);
    EXPECT_EQ(bar.signalValue()->level(), 5);
    emit login().s_netState(2);
    EXPECT_EQ(bar.signalValue()->level(), 1);

    // Dropped: no bars, the countdown to the next attempt, refreshed until connected.
    login().state = 0;
    emit login().s_systemDropped();
    EXPECT_EQ(bar.signalValue()->level(), 0);
    EXPECT_TRUE(state->text().startsWith("<a href=\"0\">")) << state->text().toStdString();
    EXPECT_TRUE(state->text().contains("seconds later connect again")) << state->text().toStdString();
    EXPECT_TRUE(bar.isCountdownRefreshing());

    login().state = 2;
    emit login().s_loginSuccess();
    EXPECT_EQ(state->text(), "Connected");
    EXPECT_FALSE(bar.isCountdownRefreshing());
}

TEST_F(ConsoleStatusBar, MessagesReachTickerAndHistoryAsPlainLines)
{
    StatusBarWidget bar;
    bar.show();
    const QStringList texts = {"Login in successfully!", "\"<b>Ann</b>\" joined in the meeting.",
                               "Microphone status of \"Bob\" changed to \"Close\"."};
    for (const QString& text : texts)
        bar.showSysMsg(text);
    EXPECT_EQ(bar.sysMsgs(), texts) << "oldest first, markup kept as typed";
    EXPECT_TRUE(waitUntil([&] { return !bar.ticker()->currentText().isEmpty(); }));
    EXPECT_TRUE(texts.contains(bar.ticker()->currentText())) << bar.ticker()->currentText().toStdString();

    bar.setStatusText("Recording");
    EXPECT_EQ(bar.companyInfo()->text(), "Recording");
}

// The controller over the console's rows, as the window sets it up.
class ConsoleHelpItems : public ConsoleUiTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        telcon::useConsoleHelpItems();
        // The meeting the help items count in, as the shared widgets learn it.
        meeting = widgetPeers().meetingId ? widgetPeers().meetingId() : 0;
        QFile::remove(PopupInfoControl::stateFilePath());
    }
    void TearDown() override
    {
        QFile::remove(PopupInfoControl::stateFilePath());
        UIBusinessMgr::instance().setBusinessType(0);
        ConsoleUiTest::TearDown();
    }
    void store(const char* key, const QString& value)
    {
        const QString path = PopupInfoControl::stateFilePath();
        writeIniString(QStringLiteral("Ver"), QStringLiteral("Ver"), QStringLiteral("1.1"), path);
        writeIniString(QStringLiteral("ItemState"), QString::fromLatin1(key), value, path);
    }
    int meeting = 0;
};

TEST_F(ConsoleHelpItems, EveryKindIsReadFromTheSharedStateFile)
{
    ASSERT_EQ(PopupInfoControl::tableSize(), 11);
    for (int kind = 0; kind < PopupInfoControl::tableSize(); ++kind)
        EXPECT_EQ(PopupInfoControl::table()[kind].kind, kind);
    PopupInfoControl control;
    control.init();
    for (int kind = 0; kind <= telcon::HelpClosePromptTone; ++kind)
        EXPECT_NE(control.itemState(kind), nullptr) << kind;
    EXPECT_EQ(control.itemState(telcon::HelpClosePromptTone + 1), nullptr)
        << "the meeting client's kinds are not ours";
}

TEST_F(ConsoleHelpItems, LimitsPerMeetingAndInTotal)
{
    const QString here = QString::number(meeting);
    const QString other = QString::number(meeting + 1);
    const struct {
        int kind;
        const char* key;
        QString value; // state;total;meeting id;meeting count
        bool canPop;
    } cases[] = {
        // The start hint: once in this meeting and once ever.
        {telcon::HelpCallStartSuggestion, "callStsrtSug", "0;0;" + here + ";0", true},
        {telcon::HelpCallStartSuggestion, "callStsrtSug", "0;1;" + other + ";0", false},
        // The tone hint: twice per meeting, a new meeting starts its count again.
        {telcon::HelpCloseEnterTone, "closeEnterTone", "0;7;" + here + ";1", true},
        {telcon::HelpCloseEnterTone, "closeEnterTone", "0;7;" + here + ";2", false},
        {telcon::HelpCloseEnterTone, "closeEnterTone", "0;7;" + other + ";2", true},
        // The dial-in hint: twice ever.
        {telcon::HelpCallInSuggestion, "callinsug", "0;1;" + other + ";0", true},
        {telcon::HelpCallInSuggestion, "callinsug", "0;2;" + other + ";0", false},
        // 65535 is no limit; "never again" holds whatever the counts.
        {telcon::HelpNoMoneyForPhone, "nomoneyForPhone", "0;65535;" + here + ";65535", true},
        {telcon::HelpKnockDoor, "knockDoor", "2;0;" + here + ";0", false},
    };
    for (const auto& c : cases) {
        QFile::remove(PopupInfoControl::stateFilePath());
        store(c.key, c.value);
        PopupInfoControl control;
        control.init();
        EXPECT_EQ(control.canPop(c.kind), c.canPop) << c.key << " " << c.value.toStdString();
    }
}

TEST_F(ConsoleHelpItems, TextsUseTheRunsBusinessWords)
{
    const struct {
        int business;
        int kind;
        const char* text;
    } cases[] = {
        {0, telcon::HelpCallStartSuggestion, "You can click here to call the Host and start the Meeting!"},
        {1, telcon::HelpCallStartSuggestion,
         "You can click here to call the Administrator and start the Classroom!"},
        {0, telcon::HelpKnockDoor, "The Meeting has been locked, someone entered the Meeting failed!"},
        {1, telcon::HelpClosePromptTone,
         "Your Classroom attendance is too many, to avoid affect Classroom speech, has closed enter, exit "
         "prompt tone, if necessary you can also manually opened"},
        {0, telcon::HelpInviteMemberSuggestion, "You can add attendees by entering their numbers here!"},
        {0, telcon::HelpNull, ""},
        {0, telcon::HelpClosePromptTone + 1, ""},
    };
    for (const auto& c : cases) {
        UIBusinessMgr::instance().setBusinessType(c.business);
        // What a pop-up without its own text shows: the controller asks the console's table.
        EXPECT_EQ(PopupInfoControl::itemText(c.kind), QString::fromUtf8(c.text)) << c.kind;
    }
}

} // namespace
