// The telephone voice pages: the choice page's number lists, display modes and choice,
// and the progress page's requests, dialling steps, call states and number history.
#include "MemberDlgFixture.h"

#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/settings/NumberHistory.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/pstnCallDlg.h"
#include "meeting/members/ui/pstnInfoPage.h"
#include "meeting/members/ui/pstnSelPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class PstnPagesTest : public MemberDlgTest {
  protected:
    void loginWith(int ownAudio, int otherAudio, const std::string& otherPhone = "",
                   const Conference::StringStringMap& props = {})
    {
        Conference::Member other = with(membertest::member(7, "Ann"), otherAudio);
        other.phoneNumber = otherPhone;
        login(1, {with(membertest::member(1, "me", Conference::HOST_AT), ownAudio), other}, 0, props);
    }
    pstnCallDlg* open(short term)
    {
        delete pstnCallDlg::current();
        pstnCallDlg* d = pstnCallDlg::instance(&parent, term);
        d->show();
        return d;
    }
    static QString state(pstnCallDlg* d) { return text(d->infoPage(), "pstnInfoState"); }
    static QString desc(pstnCallDlg* d) { return text(d->infoPage(), "label_desc"); }
    static bool linkShown(pstnCallDlg* d) { return !child<QLabel>(d->infoPage(), "label_link")->isHidden(); }
    static pstnChoice choice(int mode, const QString& number)
    {
        pstnChoice c;
        c.callMode = mode;
        c.number = number;
        return c;
    }
    static Conference::InvitedMember invitee(const std::string& phone, int st)
    {
        Conference::InvitedMember m{};
        m.contact.phone = phone;
        m.state = st;
        return m;
    }
};

TEST_F(PstnPagesTest, NumbersAreOfferedOnceAfterNormalising)
{
    store.setString(1005, "+8613912345678");
    loginWith(3, 3);
    pstnCallDlg* d = open(1);
    EXPECT_EQ(lib.pstnQueries, 1);
    emit lib.s_getPSTNNumber("0086013912345678");
    emit lib.s_getPSTNNumber("010-12345678");
    emit lib.s_getPSTNNumber("");
    auto* out = child<QComboBox>(d, "callout_comboBox");
    auto* in = child<QComboBox>(d, "callin_comboBox");
    EXPECT_EQ(items(out), (QStringList{"13912345678", "01012345678"}));
    EXPECT_EQ(items(in), items(out));
    d->selPage()->addNumber("13912345678");
    EXPECT_EQ(out->currentText(), "13912345678");
    EXPECT_EQ(in->currentText(), "13912345678");
    EXPECT_EQ(out->count(), 2);
}

TEST_F(PstnPagesTest, AnotherMembersListsComeFromTheHistoryAndItsRecord)
{
    store.setString(1006, "13911111111;;01012345678");
    const struct {
        std::string phone;
        QString stored;
        QStringList items;
        QString edit;
    } cases[] = {
        {"", "", {"13911111111", "01012345678"}, ""},
        {"13922222222", "", {"13911111111", "01012345678", "13922222222"}, "13911111111"},
        {"", "01012345678", {"13911111111", "01012345678"}, "01012345678"},
    };
    for (const auto& c : cases) {
        loginWith(3, 3, c.phone);
        lib.setPhoneNumberOfTerm(7, c.stored);
        pstnCallDlg* d = open(7);
        auto* out = child<QComboBox>(d, "callout_comboBox");
        EXPECT_EQ(items(out), c.items);
        EXPECT_EQ(out->currentText().toStdString(), c.edit.toStdString()) << c.phone;
        EXPECT_EQ(lib.pstnQueries, 0);
    }
}

TEST_F(PstnPagesTest, DisplayModesFollowTheTerminalAndItsAudio)
{
    UIBusinessMgr::instance().setBusinessType(1);
    const struct {
        short term;
        int audio;
        int mode;
        const char* calloutText;
        bool callinShown;
    } cases[] = {
        {1, 3, 0, "System will call out to my phone", true},
        {1, 2, 1, "System will call out to my phone", true},
        {7, 5, 2, "Call this number", false},
        {7, 4, 3, "Call this number", false},
    };
    for (const auto& c : cases) {
        loginWith(c.term == 1 ? c.audio : 3, c.term == 7 ? c.audio : 3);
        pstnCallDlg* d = open(c.term);
        EXPECT_EQ(d->selPage()->displayMode(), c.mode);
        EXPECT_EQ(child<QRadioButton>(d, "radioButton_callout")->text(), c.calloutText);
        EXPECT_EQ(child<QRadioButton>(d, "radioButton_callin")->isHidden(), !c.callinShown);
        const QString note = text(d->selPage(), "label");
        if (c.mode == 1) {
            // Muted and choosing call-in: the call out only listens, the call in carries the note.
            EXPECT_TRUE(note.startsWith("Note: Currently you are muted")) << note.toStdString();
            child<QRadioButton>(d, "radioButton_callin")->setChecked(true);
            EXPECT_EQ(
                text(d->selPage(), "label").toStdString(),
                "System will call out to my phone, and you can listen to the speech of this Classroom.");
            EXPECT_TRUE(text(d, "label_10").startsWith("Note: Currently you are muted"));
            EXPECT_TRUE(child<QWidget>(d, "widget_callout_set")->isHidden());
        }
        if (c.mode == 3) {
            EXPECT_EQ(note.toStdString(), "Note : The current user is muted,if  you wish to talk you must "
                                          "request after this connected");
        }
        if (c.mode == 2) {
            EXPECT_EQ(text(d, "label_4"), "The user's phone number:");
        }
    }
    UIBusinessMgr::instance().setBusinessType(0);

    // The own audio changing to muted switches the page; another terminal or no change does not.
    loginWith(3, 3);
    pstnCallDlg* d = open(1);
    emit lib.s_audioStatus(0, 7, Conference::ASTATUS(3), Conference::ASTATUS(2), false);
    emit lib.s_audioStatus(0, 1, Conference::ASTATUS(3), Conference::ASTATUS(3), false);
    EXPECT_EQ(d->selPage()->displayMode(), 0);
    emit lib.s_audioStatus(0, 1, Conference::ASTATUS(3), Conference::ASTATUS(2), false);
    EXPECT_EQ(d->selPage()->displayMode(), 1);
}

TEST_F(PstnPagesTest, ChoiceCarriesTheModeAndTheCheckedNumber)
{
    loginWith(3, 3);
    pstnCallDlg* d = open(1);
    child<QComboBox>(d, "callout_comboBox")->setEditText(" 13912345678 ");
    pstnChoice c = d->selPage()->choice();
    EXPECT_EQ(c.callMode, 0);
    EXPECT_EQ(c.number, "008613912345678");
    EXPECT_EQ(c.checkErr, 0);

    child<QComboBox>(d, "callout_comboBox")->setEditText(" 13a ");
    c = d->selPage()->choice();
    EXPECT_EQ(c.number, "13a");
    EXPECT_EQ(c.checkErr, 2);

    child<QRadioButton>(d, "radioButton_callin")->setChecked(true);
    child<QComboBox>(d, "callin_comboBox")->setEditText("010-12345678");
    c = d->selPage()->choice();
    EXPECT_EQ(c.callMode, 1);
    EXPECT_EQ(c.number, "00861012345678");
    child<QRadioButton>(d, "radioButton_other")->setChecked(true);
    EXPECT_FALSE(child<QComboBox>(d, "callin_comboBox")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(d, "start_callIn1")->isHidden());
    c = d->selPage()->choice();
    EXPECT_EQ(c.callMode, 2);
    EXPECT_TRUE(c.number.isEmpty());
}

TEST_F(PstnPagesTest, CallInShowsTheDiallingSteps)
{
    const struct {
        const char* what;
        int mode;
        QString number;
        std::string access;
        int kind;
        bool pinStep;
        bool localCharge;
    } cases[] = {
        {"mobile", 1, "008613912345678", "400-123-4567", 1, false, true},
        {"fixed line", 1, "00861012345678", "010-87654321", 2, true, false},
        {"any phone", 2, "", "400-123-4567", 3, true, true},
    };
    for (const auto& c : cases) {
        loginWith(3, 3, "", {{"pstnnum", c.access}, {"pstnpwd", "<pw>"}});
        pstnCallDlg* d = open(1);
        lib.registered.clear();
        d->infoPage()->start(choice(c.mode, c.number));
        EXPECT_EQ(d->infoPage()->callInKind(), c.kind) << c.what;
        EXPECT_FALSE(linkShown(d));
        if (c.mode == 1) {
            EXPECT_EQ(lib.registered, std::vector<std::string>{c.number.toStdString()});
            EXPECT_EQ(state(d),
                      "The incoming number:" + normalizedPhoneNumber(c.number) + " is being registered ");
            emit lib.s_getPIN("4711");
            emit lib.s_setPSTNNumber(true, c.number.toStdString());
            EXPECT_EQ(state(d), "Waiting " + normalizedPhoneNumber(c.number) + " call into...");
        } else {
            EXPECT_EQ(state(d), "Getting a binding code, please wait ... ....");
            emit lib.s_getPIN("4711");
            EXPECT_EQ(state(d), "Waiting for your phone call into ... ...");
        }
        const QString steps = desc(d);
        const QString access = normalizedPhoneNumber(QString::fromStdString(c.access));
        EXPECT_TRUE(steps.startsWith("<p style='margin:5px'>Action steps:</p>")) << steps.toStdString();
        EXPECT_EQ(steps.contains("If prompt for binding code, please input:4711"), c.pinStep) << c.what;
        EXPECT_EQ(steps.contains("(Local charge, national no roaming)"), c.localCharge) << c.what;
        // The password is the meeting's text: escaped into the HTML.
        EXPECT_TRUE(steps.contains("please enter:&lt;pw&gt;")) << steps.toStdString();
        EXPECT_TRUE(steps.contains((c.pinStep ? "4, enter the Meeting." : "3, enter the Meeting.")))
            << c.what;
        if (c.mode == 2)
            EXPECT_TRUE(steps.contains("1, using a mobile phone or fixed-line call number " + access));
        else
            EXPECT_TRUE(steps.contains("1, With the specified number (" + normalizedPhoneNumber(c.number) +
                                       ") call number " + access));
    }
}

TEST_F(PstnPagesTest, RegistrationFailureAndAnswersOutOfPlace)
{
    loginWith(3, 3);
    invite.callOption = true;
    pstnCallDlg* d = open(1);
    d->infoPage()->start(choice(0, "008613912345678"));
    const QString calling = state(d);
    emit lib.s_setPSTNNumber(false, "008613912345678");
    EXPECT_EQ(state(d), calling);

    d = open(1);
    d->infoPage()->start(choice(1, "008613912345678"));
    emit lib.s_setPSTNNumber(false, "008613912345678");
    EXPECT_EQ(state(d), "Registration of incoming number 13912345678 failed!");
    // A number that does not normalise is shown as it came, as plain text.
    emit lib.s_setPSTNNumber(false, "<b>1</b>");
    EXPECT_EQ(state(d), "Registration of incoming number <b>1</b> failed!");
    EXPECT_EQ(child<QLabel>(d->infoPage(), "pstnInfoState")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(child<QPushButton>(d, "prev_btn")->isEnabled());
}

TEST_F(PstnPagesTest, CallStatesOfThisCallOnly)
{
    loginWith(3, 3);
    const struct {
        std::vector<int> states;
        const char* shown;
        bool ends;
    } cases[] = {
        {{2}, "state 2 of 13912345678", false},   {{2, 3}, "state 3 of 13912345678", false},
        {{5}, "state 5 of 13912345678", true},    {{102}, "state 102 of 13912345678", true},
        {{6, 4}, "state 6 of 13912345678", true},
    };
    for (const auto& c : cases) {
        pstnCallDlg* d = open(1);
        d->infoPage()->start(choice(0, "008613912345678"));
        EXPECT_EQ(state(d), "state 1 of 13912345678");
        EXPECT_FALSE(child<QPushButton>(d, "prev_btn")->isEnabled());
        for (int st : c.states) {
            // Another number and another invitation type are someone else's call.
            emit lib.s_inviteStateChanged_ForInvite(Conference::INV_TYPE_PSTN, invitee("008613900000000", 8));
            emit lib.s_inviteStateChanged_ForInvite(Conference::INV_TYPE_SMS, invitee("008613912345678", 8));
            emit lib.s_inviteStateChanged_ForInvite(Conference::INV_TYPE_PSTN,
                                                    invitee("008613912345678", st));
        }
        EXPECT_EQ(state(d).toStdString(), c.shown);
        EXPECT_EQ(linkShown(d), !c.ends);
        EXPECT_EQ(child<QPushButton>(d, "prev_btn")->isEnabled(), c.ends);
    }
}

TEST_F(PstnPagesTest, CancelledCallKeepsItsTextAndFailuresAreShown)
{
    loginWith(3, 3);
    pstnCallDlg* d = open(7);
    d->infoPage()->start(choice(0, "008613912345678"));
    emit child<QLabel>(d->infoPage(), "label_link")->linkActivated("0");
    ASSERT_EQ(invite.cancels.size(), 1u);
    EXPECT_EQ(invite.cancels[0].id, 70);
    EXPECT_EQ(state(d), "This call has been cancelled!");
    emit lib.s_inviteStateChanged_ForInvite(Conference::INV_TYPE_PSTN, invitee("008613912345678", 4));
    EXPECT_EQ(state(d), "This call has been cancelled!");

    d = open(7);
    d->infoPage()->start(choice(0, "008613912345678"));
    Conference::Contact other{};
    other.mobile = "13912345678";
    emit invite.s_invitedFail(Conference::INV_TYPE_PSTN, {other}, "no money");
    EXPECT_EQ(state(d), "Failed to Call 13912345678! (no money)");
    EXPECT_FALSE(linkShown(d));

    d = open(1);
    d->infoPage()->start(choice(0, "008613912345678"));
    emit invite.s_getSelfInviteInfoEx();
    EXPECT_EQ(state(d), "Failed to Call 13912345678! (call state 65535)");
}

TEST_F(PstnPagesTest, NumbersAreStoredAndTheHistoryKeepsTheTenMostRecent)
{
    loginWith(3, 3);
    pstnCallDlg* d = open(1);
    d->infoPage()->start(choice(1, "008613912345678"));
    EXPECT_EQ(store.getString(1005), "008613912345678");

    QStringList stored;
    for (int i = 0; i < 10; ++i)
        stored << QString("00861391234560%1").arg(i);
    store.setString(1006, stored.join(';'));
    d = open(7);
    d->infoPage()->start(choice(0, "008613999999999"));
    EXPECT_EQ(lib.getPhoneNumberOfTerm(7), "008613999999999");
    const QStringList history = store.getString(1006).split(';');
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), stored[1]);
    EXPECT_EQ(history.last(), "008613999999999");

    // A number already there moves to the end instead of pushing another one out.
    EXPECT_EQ(historyWith("a;b;c", "a"), "b;c;a");
    EXPECT_EQ(historyWith("", "a"), "a");
}

} // namespace
