// The telephone voice dialog: which dialog is current, the checks before a call, the
// closing rules during a call and the binding result with its countdown.
#include "MemberDlgFixture.h"

#include "meeting/members/ui/pstnCallDlg.h"
#include "meeting/members/ui/pstnInfoPage.h"
#include "meeting/members/ui/pstnSelPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

class PstnCallDlgTest : public MemberDlgTest {
  protected:
    void loginAs(Ice::Byte actor, const Conference::StringStringMap& props = {})
    {
        Conference::Member phone = membertest::member(9, "tel", 0, Conference::TERM_PHONE);
        phone.phoneNumber = "13912345678";
        login(1, {with(membertest::member(1, "me", actor), 3), with(membertest::member(7, "Ann"), 3), phone},
              0, props);
    }
    pstnCallDlg* open(short term)
    {
        pstnCallDlg* d = pstnCallDlg::instance(&parent, term);
        d->show();
        return d;
    }
    static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static void typeNumber(pstnCallDlg* d, const char* box, const QString& number)
    {
        child<QComboBox>(d, box)->setEditText(number);
    }
    static void start(pstnCallDlg* d, const char* button) { child<QPushButton>(d, button)->click(); }
    static bool onPage(pstnCallDlg* d, QWidget* page) { return d->pages()->currentWidget() == page; }
};

TEST_F(PstnCallDlgTest, OneCurrentDialogPerTerminal)
{
    loginAs(0);
    QPointer<pstnCallDlg> a = open(1);
    EXPECT_EQ(pstnCallDlg::current(), a);
    EXPECT_EQ(open(1), a);

    // A call out running on A: a non-host's close only hides it, and it comes back as it was.
    invite.callOption = true;
    typeNumber(a, "callout_comboBox", "13912345678");
    start(a, "start_callOut");
    ASSERT_TRUE(onPage(a, a->infoPage()));
    a->close();
    settle();
    ASSERT_FALSE(a.isNull());
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(open(1), a.data());
    EXPECT_EQ(text(a->infoPage(), "pstnInfoState").toStdString(), "state 1 of 13912345678");

    // Another terminal: A goes (only hidden while its call runs), B becomes current.
    pstnCallDlg* b = open(7);
    EXPECT_NE(b, a.data());
    EXPECT_EQ(pstnCallDlg::current(), b);
    b->close();
    settle();
    EXPECT_EQ(pstnCallDlg::current(), nullptr);
}

TEST_F(PstnCallDlgTest, HostClosingDuringACallDeletesAndReopeningResumesTheRingingCall)
{
    loginAs(Conference::HOST_AT);
    QPointer<pstnCallDlg> d = open(7);
    EXPECT_EQ(invite.inviteeQueries, 1);
    typeNumber(d, "callout_comboBox", "13912345678");
    start(d, "start_callOut");
    ASSERT_EQ(invite.calls.size(), 1u);
    const Conference::Contact& called = invite.calls[0][0];
    EXPECT_EQ(called.id, 70);
    EXPECT_EQ(called.name, "Ann");
    EXPECT_EQ(called.phone, "008613912345678");
    d->close();
    settle();
    EXPECT_TRUE(d.isNull());

    Conference::InvitedMember ringing{};
    ringing.contact.id = 70;
    ringing.contact.phone = "008613912345678";
    ringing.state = 2;
    invite.invitees.insert("008613912345678", ringing);
    pstnCallDlg* again = open(7);
    emit invite.s_getInviteMembers(true);
    EXPECT_TRUE(onPage(again, again->infoPage()));
    EXPECT_EQ(text(again->infoPage(), "pstnInfoState").toStdString(), "state 2 of 13912345678");
    EXPECT_FALSE(child<QPushButton>(again, "prev_btn")->isEnabled());
    EXPECT_FALSE(child<QLabel>(again, "label_link")->isHidden());
}

TEST_F(PstnCallDlgTest, ChecksBeforeACallStarts)
{
    const struct {
        const char* what;
        Ice::Byte actor;
        bool callOption;
        const char* istest;
        QString number;
        const char* refusal; // empty: the call starts
    } cases[] = {
        {"no permission", 0, false, "", "13912345678",
         "Currently you do not have the permission of call out!"},
        {"presenter may", Conference::DEMO_AT, false, "", "13912345678", ""},
        {"meeting option", 0, true, "", "13912345678", ""},
        {"blank", Conference::HOST_AT, false, "", "", "Phone number cannot be blank"},
        {"invalid", Conference::HOST_AT, false, "", "13a", "Phone number \"13a\" is wrong!"},
        {"nine after normalising", Conference::HOST_AT, false, "", "95555", "tooltip"},
        {"ten after normalising", Conference::HOST_AT, false, "", "400-123-4567", ""},
        {"test meeting", Conference::HOST_AT, false, "true", "13912345678", "help"},
    };
    for (const auto& c : cases) {
        settle();
        loginAs(c.actor, {{"istest", c.istest}});
        invite.callOption = c.callOption;
        invite.calls.clear();
        pstnCallDlg* d = open(1);
        typeNumber(d, "callout_comboBox", c.number);
        const QString shown = answerModal([&] { start(d, "start_callOut"); });
        const bool started = std::string(c.refusal).empty();
        EXPECT_EQ(onPage(d, d->infoPage()), started) << c.what;
        EXPECT_EQ(invite.calls.size(), started ? 1u : 0u) << c.what;
        const QString refusal = QString::fromUtf8(c.refusal);
        if (!started && refusal != "tooltip" && refusal != "help") {
            EXPECT_TRUE(shown.contains(refusal)) << c.what << ": " << shown.toStdString();
        }
        delete d;
    }
}

TEST_F(PstnCallDlgTest, BindingShowsTheNumberAndCountsDownToClosing)
{
    loginAs(0);
    QPointer<pstnCallDlg> d = open(1);
    child<QRadioButton>(d, "radioButton_callin")->setChecked(true);
    child<QRadioButton>(d, "radioButton_other")->setChecked(true);
    start(d, "start_callIn2");
    ASSERT_TRUE(onPage(d, d->infoPage()));

    // A binding of other terminals changes nothing; one naming ours as the second id counts.
    emit lib.s_memberBinded(9, 7);
    EXPECT_TRUE(onPage(d, d->infoPage()));
    emit lib.s_memberBinded(9, 1);
    EXPECT_TRUE(onPage(d, d->successPage()));
    EXPECT_TRUE(child<QPushButton>(d, "prev_btn")->isHidden());
    EXPECT_EQ(text(d->successPage(), "pstnInfoState").toStdString(), "Voice switched to 13912345678!");

    auto* closeBtn = child<QPushButton>(d, "close_btn");
    ASSERT_TRUE(waitUntil([&] { return closeBtn->text() == "Close(5)"; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return d.isNull() || !d->isVisible(); }, 30000));
    EXPECT_EQ(pstnCallDlg::current(), nullptr);
}

TEST_F(PstnCallDlgTest, CountdownTexts)
{
    loginAs(0);
    QPointer<pstnCallDlg> d = open(1);
    emit lib.s_memberBinded(9, 1);
    auto* closeBtn = child<QPushButton>(d, "close_btn");
    for (int shown = 5; shown >= 0; --shown) {
        ASSERT_FALSE(d.isNull());
        d->OnCountDown();
        EXPECT_EQ(closeBtn->text().toStdString(), QString("Close(%1)").arg(shown).toStdString());
        EXPECT_EQ(d->isVisible(), shown > 0);
    }
}

TEST_F(PstnCallDlgTest, BindingWhileHiddenClosesAtOnce)
{
    loginAs(0);
    invite.callOption = true;
    QPointer<pstnCallDlg> d = open(1);
    typeNumber(d, "callout_comboBox", "13912345678");
    start(d, "start_callOut");
    d->close();
    settle();
    ASSERT_FALSE(d.isNull());
    emit lib.s_memberBinded(9, 1);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(pstnCallDlg::current(), nullptr);
}

TEST_F(PstnCallDlgTest, BackCancelsTheBindingCodeAndClosingWhileWaitingDeletes)
{
    loginAs(0);
    QPointer<pstnCallDlg> d = open(1);
    child<QRadioButton>(d, "radioButton_callin")->setChecked(true);
    child<QRadioButton>(d, "radioButton_other")->setChecked(true);
    start(d, "start_callIn2");
    EXPECT_EQ(lib.pinRequests, 1);
    child<QPushButton>(d, "prev_btn")->click();
    EXPECT_EQ(lib.pinCancels, 1);
    EXPECT_TRUE(onPage(d, d->selPage()));
    EXPECT_TRUE(child<QPushButton>(d, "prev_btn")->isHidden());

    start(d, "start_callIn2");
    emit lib.s_getPIN("4711");
    EXPECT_TRUE(child<QPushButton>(d, "prev_btn")->isEnabled());
    d->close();
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(lib.pinCancels, 2);
}

} // namespace
