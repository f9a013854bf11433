// Presenter requests answered by the host, the line of further applicants, and the
// server's balance notice.
#include "MemberDlgFixture.h"

#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/applyDemoDlg.h"
#include "meeting/widgets/serverNotifyDlg.h"

#include <QPushButton>

namespace {

// Terminal 1 is the host who answers; 5, 6 and 7 apply. The name of 5 contains markup on purpose,
// to show that it reaches the label and the messages unchanged.
class ApplyDemoDlgTest : public MemberDlgTest {
  protected:
    ApplyDemoDlgTest()
    {
        login(1, {membertest::member(1, "host", Conference::HOST_AT), membertest::member(5, "<b>Ann</b>"),
                  membertest::member(6, "Bob"), membertest::member(7, "Cy")});
    }
    // Closed dialogs are removed by a deferred delete, which does not happen by itself while a
    // test runs straight through. Until this has run, current() may still give the old dialog.
    static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Does what an incoming request does. While a dialog is open, instance() returns that one and
    // puts the new applicant in the line, so the result need not belong to termId.
    applyDemoDlg* request(short termId)
    {
        applyDemoDlg* d = applyDemoDlg::instance(termId, &parent);
        d->show();
        return d;
    }
};

// Each answer must send one request to the member module and leave one system message, worded for
// the current business type.
TEST_F(ApplyDemoDlgTest, GrantAndRejectAnswerAndLeaveASystemMessage)
{
    const struct {
        int business;
        const char* button;
        bool allow;
        const char* message;
    } cases[] = {
        {0, "giveRight", true, "0|You approve <b>Ann</b>'s applying to become the Presenter."},
        {0, "rejectRight", false, "0|You reject <b>Ann</b>'s applying to become the Presenter."},
        {1, "giveRight", true, "0|You approve <b>Ann</b>'s applying to become the Teacher."},
    };
    for (const auto& c : cases) {
        // The business type is shared by the whole run, which is why it is set back to 0 after the
        // loop.
        UIBusinessMgr::instance().setBusinessType(c.business);
        applyDemoDlg* d = request(5);
        const QString word = c.business ? "Teacher" : "Presenter";
        EXPECT_EQ(text(d, "label").toStdString(),
                  ("<b>Ann</b> is applying to become the " + word + "...").toStdString());
        // Plain text format keeps the tags in the name visible as typed instead of being rendered.
        EXPECT_EQ(child<QLabel>(d, "label")->textFormat(), Qt::PlainText);
        child<QPushButton>(d, c.button)->click();
        // ASSERT, because the next line reads the first element.
        ASSERT_EQ(lib.answers.size(), 1u);
        EXPECT_EQ(lib.answers[0], std::make_pair(short(5), c.allow));
        ASSERT_EQ(mainUi.messages.size(), 1);
        EXPECT_EQ(mainUi.messages[0].toStdString(), c.message);
        lib.answers.clear();
        mainUi.messages.clear();
        // Without this the next round's request(5) could meet the dialog just answered instead of
        // opening a new one.
        settle();
        EXPECT_EQ(applyDemoDlg::current(), nullptr);
    }
    UIBusinessMgr::instance().setBusinessType(0);
}

// Closing by the title bar is neither a grant nor a rejection: no request, no message, and the
// dialog is gone.
TEST_F(ApplyDemoDlgTest, TitleBarCloseSendsNothing)
{
    applyDemoDlg* d = request(5);
    d->close();
    settle();
    EXPECT_TRUE(lib.answers.empty());
    EXPECT_TRUE(mainUi.messages.isEmpty());
    EXPECT_EQ(applyDemoDlg::current(), nullptr);
}

TEST_F(ApplyDemoDlgTest, FurtherApplicantsWaitInLineAndEachCanBeAnswered)
{
    applyDemoDlg* first = request(5);
    // Bob twice and Ann again: each waits once, the open applicant not at all.
    EXPECT_EQ(request(6), first);
    EXPECT_EQ(request(6), first);
    EXPECT_EQ(request(5), first);
    EXPECT_EQ(request(7), first);
    // Of the five requests 5, 6, 6, 5, 7, the open applicant 5 and the second 6 are dropped, which
    // leaves 6 and 7 in order of arrival.
    EXPECT_EQ(applyDemoDlg::waiting(), (QList<short>{6, 7}));

    child<QPushButton>(first, "rejectRight")->click();
    // The next dialog comes from the event loop after the first has gone, so the test waits for
    // it. current() can be null in between and is checked first.
    ASSERT_TRUE(
        waitUntil([] { return applyDemoDlg::current() && applyDemoDlg::current()->applicant() == 6; }));
    applyDemoDlg* second = applyDemoDlg::current();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(text(second, "label").toStdString(), "Bob is applying to become the Presenter...");
    child<QPushButton>(second, "giveRight")->click();
    ASSERT_TRUE(
        waitUntil([] { return applyDemoDlg::current() && applyDemoDlg::current()->applicant() == 7; }));
    // Both answers carry the right terminal: 5 rejected, 6 granted. Applicant 7 is shown but not
    // yet answered.
    EXPECT_EQ(lib.answers, (std::vector<std::pair<short, bool>>{{5, false}, {6, true}}));
}

// Someone who leaves while waiting must not get a dialog later: after 5 is answered the turn
// passes straight to 7.
TEST_F(ApplyDemoDlgTest, ApplicantsWhoLeaveDropOutOfTheLine)
{
    applyDemoDlg* first = request(5);
    request(6);
    request(7);
    Conference::Member bob = membertest::member(6, "Bob");
    // Only the signal is emitted and the member table is left alone, so the test covers the line's
    // own reaction to the departure.
    emit lib.s_left(0, bob, "quit");
    EXPECT_EQ(applyDemoDlg::waiting(), (QList<short>{7}));
    child<QPushButton>(first, "giveRight")->click();
    ASSERT_TRUE(
        waitUntil([] { return applyDemoDlg::current() && applyDemoDlg::current()->applicant() == 7; }));
}

// The notice also goes to the main window as a system message, and asking for the open box again
// must not repeat it.
TEST_F(ApplyDemoDlgTest, BalanceNoticeIsShownOnceAndClosedByIKnow)
{
    serverNotifyDlg* d = serverNotifyDlg::instance(1);
    d->show();
    const QString balance = "Enterprise account balance will be finished, please recharge!";
    EXPECT_EQ(text(d, "info"), balance);
    // The parent comes from the registered main window, since instance() is given no parent.
    EXPECT_EQ(d->parentWidget(), &mainUi.main);
    // A second notice while the box is open changes nothing.
    EXPECT_EQ(serverNotifyDlg::instance(1), d);
    EXPECT_EQ(mainUi.messages, QStringList{"0|" + balance});
    child<QPushButton>(d, "okBtn")->click();
    settle();
    EXPECT_EQ(serverNotifyDlg::current(), nullptr);

    // Kind 2 has no text: the box stays blank and no further system message is added, so the count
    // is still 1.
    serverNotifyDlg* other = serverNotifyDlg::instance(2);
    EXPECT_TRUE(text(other, "info").isEmpty());
    EXPECT_EQ(mainUi.messages.size(), 1);
}

} // namespace
