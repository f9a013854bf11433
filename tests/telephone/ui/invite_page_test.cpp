// The console's invite list: typed numbers checked before they are invited (refused,
// already invited, already in the meeting, the address book's name winning), the host
// choice and the begin (no invitee, the current host, an unanswered invitation,
// setting 1003, the host's call as the login after a drop reports it), the failures
// (only the host's own failure ends the begin), the table's buttons by state and host
// row, the host mark moving once and first, "Call all" once per idle row, "Remove all",
// and the nickname limit.
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "support/AnswerNextBox.h"
#include "support/WaitUntil.h"
#include "telephone/ui/ContactPage.h"
#include "telephone/ui/InvitePage.h"
#include "telephone/ui/InviteTableWidget.h"
#include "telephone/ui/OperateWidget.h"
#include "telephone/ui/SelButtonInfor.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include "ConsoleUiFixture.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace invitepage_test {

using telcon::InvitePage;
using telcon::InviteTableWidget;

// Stands in for the main window. It registers itself as the global instance while it lives, so the
// page's system messages land in a list whose first and last entries the tests compare. The other
// calls do nothing.
class InviteMainUi : public telcon::pstnMeetUIInterface {
  public:
    InviteMainUi() { fullMeetUi::setInstance(this); }
    ~InviteMainUi() override { fullMeetUi::setInstance(nullptr); }
    QWidget* getMainWidget() override { return nullptr; }
    void showSysMsg(const QString& message, uint16_t) override { messages << message; }
    void stopMeeting() override {}
    void leaveMeeting() override {}
    QStringList messages;
};

// The address book without a web server: the test delivers.
class HandBook : public VAddressBook {
  public:
    // Requests are ignored, so the book stays empty until a test calls deliver. This lets a test
    // choose the moment at which a number becomes known to the page.
    void getAddress() override {}
    void getHistory() override {}
    void addMem(const VAddressBook::CONTACT_INFO&) override {}
    // Callers pass only the leading slots and the rest are padded with empty maps. The slot index
    // is the contact type, so {{}, personal} puts the personal contacts in slot 1.
    void deliver(QVector<ContactMap> contacts)
    {
        contacts.resize(kAddressTypeSlots);
        QVector<GrpMap> groups(kAddressTypeSlots);
        emit s_getAddress(contacts, groups);
    }
};

// What a label shows of a text: markup rendered, everything else literally.
QString shownAs(const QString& labelText)
{
    // Qt's automatic label format makes the same check. An escaped text is therefore turned back
    // into the characters a user reads, while a text without markup is returned untouched.
    if (!Qt::mightBeRichText(labelText))
        return labelText;
    QTextDocument doc;
    doc.setHtml(labelText);
    return doc.toPlainText();
}

// The value initialisation zeroes the fields not set here. The default id 0 stands for an invitee
// the server has not yet answered, for whom no host request can be sent.
Conference::Contact contact(const std::string& phone, const std::string& name, int id = 0)
{
    Conference::Contact c{};
    c.id = id;
    c.type = 6;
    c.name = name;
    c.phone = phone;
    return c;
}

Conference::InvitedMember invited(const std::string& phone, const std::string& name, int id, int state)
{
    Conference::InvitedMember m{};
    m.contact = contact(phone, name, id);
    m.state = state;
    m.flag = false;
    return m;
}

class ConsoleInvitePage : public ConsoleUiTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        members().seat(1, "Console", 1, 1);
        // The login at the end of SetUp fills the host box from this setting, so a number saved by
        // an earlier test would appear there as an extra item.
        getAppDataSaveFile()->setString(AppData::pstnhostPhone, QString());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Both pages are children of the window, which owns them; book and page are bare pointers
        // that must not be used once the window is reset.
        book = new telcon::ContactPage(window.get(), &addressBook);
        page = new InvitePage(window.get());
        layout->addWidget(book);
        layout->addWidget(page);
        window->resize(800, 700);
        window->show();
        // The login is announced only after both pages exist, so that neither misses the signal.
        emit login().s_loginSuccess();
    }
    void TearDown() override
    {
        window.reset();
        ConsoleUiTest::TearDown();
    }
    InviteTableWidget* table() const { return page->table(); }
    // The row texts of column c, in table order.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << table()->item(r, c)->text();
        return out;
    }
    // Types a number (and nickname) and presses "Add +"; returns the box's text, if any.
    QString type(const QString& number, const QString& nickname = QString(), bool expectBox = false)
    {
        // With expectBox the answer is set up before the click, because the message box is modal
        // and the click returns only after it is closed. The text is written into a local
        // variable, so it must be filled before this helper returns. Without a box the result
        // stays empty.
        page->nicknameEdit()->setText(nickname);
        page->phoneEdit()->setText(number);
        QString text;
        if (expectBox)
            answerNextBox(ZTMsgBox::Ok, &text);
        page->addButton()->click();
        return text;
    }
    // The visible flags of a row's call and remove buttons.
    std::pair<bool, bool> buttons(int row) const
    {
        // isHidden reports whether the button itself was hidden, whereas isVisible would also be
        // false whenever a parent is not on screen.
        telcon::OperateWidget* w = table()->operateWidget(row);
        return {!w->button(0)->isHidden(), !w->button(1)->isHidden()};
    }

    InviteMainUi main;
    HandBook addressBook;
    std::unique_ptr<QWidget> window;
    telcon::ContactPage* book = nullptr;
    InvitePage* page = nullptr;
};

TEST_F(ConsoleInvitePage, TypedNumbersAreCheckedBeforeTheyAreInvited)
{
    // Prepares one number for each refusal and one for the name lookup: ...05 has a seat in the
    // meeting, ...06 is already in the invitation list, and ...07 is known to the book under
    // another name than the one typed.
    members().seat(5, "Seated", 2, 2, "008613900000005");
    invites().store({contact("008613900000006", "Listed", 1006)});
    VAddressBook::ContactMap personal;
    personal[3] = {"Book Name", "Dept", "Pos", "008613900000007", ""};
    addressBook.deliver({{}, personal});

    struct Case {
        const char* name;
        QString number;
        QString nickname;
        QString box;     // the message shown; empty: the number was invited
        bool fieldsKept; // after a message
        QString rowName; // the invited row's nickname
    };
    const QString blank = "Phone number cannot be blank.";
    const Case cases[] = {
        {"blank", "   ", "Kept", blank, true, {}},
        {"a blank inside the number",
         "139 0000 0001",
         "x",
         phoneNumberErrText("139 0000 0001", 2),
         false,
         {}},
        {"too short", "1<2", "x", phoneNumberErrText("1<2", 2), false, {}},
        {"already invited",
         "13900000006",
         "x",
         "This telephone user is in the invitation list already.",
         false,
         {}},
        {"in the meeting",
         "13900000005",
         "x",
         "This telephone user is in the in the meeting already.",
         false,
         {}},
        {"typed nickname, trimmed number", "  13900000008 ", "Typed", {}, false, "Typed"},
        {"no nickname: the shown number", "13900000009", "", {}, false, "13900000009"},
        {"the address book's name wins", "13900000007", "Typed", {}, false, "Book Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows and requests of earlier cases stay, so each case is measured against the counts
        // taken just before it.
        const int rowsBefore = table()->rowCount();
        const size_t sentBefore = invites().added.size();
        const QString shown = type(c.number, c.nickname, !c.box.isEmpty());
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
            // The box may hold the message in escaped form, so the shown text is compared. For the
            // number "1<2" the user must read exactly these three characters.
            EXPECT_EQ(shownAs(shown), c.box);
            EXPECT_EQ(table()->rowCount(), rowsBefore);
            EXPECT_EQ(invites().added.size(), sentBefore);
            // Only the blank number keeps both fields, here the three spaces and "Kept", so that
            // the nickname need not be typed again. The other refusals empty both.
            EXPECT_EQ(page->phoneEdit()->text().isEmpty(), !c.fieldsKept);
            EXPECT_EQ(page->nicknameEdit()->text().isEmpty(), !c.fieldsKept);
            continue;
        }
        ASSERT_EQ(invites().added.size(), sentBefore + 1);
        const Conference::Contact sent = invites().added.back().at(0);
        // The page trims and completes the number: "  13900000008 " is sent as 008613900000008.
        // The row is then found by this full form, while a row without a nickname shows the short
        // form that was typed.
        const QString number = checkedPhoneNumber(c.number.trimmed());
        EXPECT_EQ(QString::fromStdString(sent.phone), number);
        EXPECT_EQ(QString::fromStdString(sent.name), c.rowName);
        const int row = table()->findRowByPhone(number);
        ASSERT_GE(row, 0);
        EXPECT_EQ(table()->item(row, 0)->text(), c.rowName);
        EXPECT_EQ(table()->rowState(row), -1) << "submitting until the server answers";
        EXPECT_TRUE(page->phoneEdit()->text().isEmpty());
        EXPECT_TRUE(telcon::SelButtonInfor::instance()->isAddedKey(number));
    }
    // The book's entry is invited as the book's contact (its id, type 2).
    EXPECT_EQ(invites().added.back().at(0).id, 3);
    // These two checks read the last request sent, so the address book case has to stay the last
    // one in the table.
    EXPECT_EQ(int(invites().added.back().at(0).type), 2);
}

TEST_F(ConsoleInvitePage, RowsShowTheAddressBooksDepartmentAndPosition)
{
    // Covers four ways into the list, because department and position come with the contact in the
    // first two but must be looked up by number for a typed one.
    VAddressBook::ContactMap personal;
    personal[3] = {"Checked One", "Sales", "Lead", "008613900000007", ""};
    personal[4] = {"Checked Two", "IT", "Admin", "008613900000008", ""};
    personal[5] = {"Clicked", "Legal", "Clerk", "008613900000009", ""};
    addressBook.deliver({{}, personal});
    // "Add to meeting" with checked contacts, a row's own add button, a typed number the
    // book knows, and one it does not.
    QSet<ContactSetItem> checked{ContactSetItem(personal[3], 1, 3), ContactSetItem(personal[4], 1, 4)};
    page->addContacts(checked);
    page->addContact(ContactSetItem(personal[5], 1, 5), false);
    personal[6] = {"Typed", "Ops", "Lead", "008613900000010", ""};
    // The entry was added to the map after the first delivery, so the page does not know it yet.
    // This second delivery must come before the number is typed, or the row would have no
    // department or position.
    addressBook.deliver({{}, personal});
    type("13900000010");
    type("13900000011", "Stranger");
    const struct {
        const char* number;
        const char* department;
        const char* position;
    } rows[] = {{"008613900000007", "Sales", "Lead"},
                {"008613900000008", "IT", "Admin"},
                {"008613900000009", "Legal", "Clerk"},
                {"008613900000010", "Ops", "Lead"},
                {"008613900000011", "", ""}};
    for (const auto& r : rows) {
        // Rows are looked up by number, so the check does not depend on the table's order.
        const int row = table()->findRowByPhone(r.number);
        ASSERT_GE(row, 0) << r.number;
        EXPECT_EQ(table()->item(row, InviteTableWidget::ColDepartment)->text(), r.department) << r.number;
        EXPECT_EQ(table()->item(row, InviteTableWidget::ColPosition)->text(), r.position) << r.number;
    }
}

TEST_F(ConsoleInvitePage, TheColumnsFitTheTableAtEveryWidthWithAndWithoutAVerticalScrollBar)
{
    // The columns' sum within the visible part: no sideways scrolling.
    const auto fits = [&] {
        // Pending layout and resize events must run before the widths are measured. The viewport
        // leaves out the space taken by a vertical scroll bar, so the same condition holds with
        // and without one.
        QCoreApplication::processEvents();
        int sum = 0;
        for (int c = 0; c < table()->columnCount(); ++c)
            sum += table()->columnWidth(c);
        return sum <= table()->viewport()->width() && !table()->horizontalScrollBar()->isVisible();
    };
    EXPECT_TRUE(waitUntil(fits));
    // The index is padded to two digits, giving forty different numbers of eleven digits, from
    // 13900000100 to 13900000139. None may be refused as a duplicate, since the rows are needed to
    // bring up the vertical scroll bar.
    for (int i = 0; i < 40; ++i)
        type(QString("139000001%1").arg(i, 2, 10, QChar('0')));
    ASSERT_EQ(table()->rowCount(), 40);
    EXPECT_TRUE(waitUntil([&] { return table()->verticalScrollBar()->isVisible(); }));
    EXPECT_TRUE(waitUntil(fits));
    // The window first shrinks, then grows beyond its starting width and then returns to it. After
    // 520, narrow columns would still fit at 1200, so the sum alone proves little; the check on
    // the nickname column, more than a sixth of the viewport, shows that the columns grew as well.
    for (const int width : {520, 1200, 800}) {
        SCOPED_TRACE(width);
        window->resize(width, 700);
        EXPECT_TRUE(waitUntil(fits));
        // The columns take the width they are given, not the width of the first login.
        EXPECT_GT(table()->columnWidth(InviteTableWidget::ColNickname), table()->viewport()->width() / 6);
    }
}

TEST_F(ConsoleInvitePage, TheHostChoiceAndTheBegin)
{
    // The numbers chosen last come back as host items at login.
    getAppDataSaveFile()->setString(AppData::pstnhostPhone, "13900000001;;");
    // SetUp already logged in with an empty setting, so this second login is what reads the stored
    // list. The empty parts after the semicolons give no items, and the remaining number is
    // completed with its prefix.
    emit login().s_loginSuccess();
    ASSERT_EQ(page->hostBox()->count(), 1);
    EXPECT_EQ(page->hostBox()->currentData().toString(), "008613900000001");

    // A host that is not yet an invitee: a row of its own in state 0, nothing sent.
    emit page->hostBox()->activated(0);
    // The test emits activated itself because Qt sends that signal only for a user's choice, not
    // for setCurrentIndex. The choice adds a local record and row with no id, and the setting is
    // rewritten from "13900000001;;" to the full number.
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(table()->rowState(0), 0);
    EXPECT_TRUE(invites().added.empty());
    EXPECT_EQ(invites().updates, 1);
    EXPECT_TRUE(pstnCtrl().hostRequests.empty()) << "no contact id to name the host by";
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::pstnhostPhone), "008613900000001");

    // Beginning sends that record; the button turns into "stop calling".
    QSignalSpy countdown(page, &InvitePage::s_cancelCountdown);
    // The row made by choosing the host supplies the contact for the begin. From here until the
    // attempt ends the host box is locked, so the host cannot change under a running call.
    page->startButton()->click();
    ASSERT_EQ(pstnCtrl().begins.size(), 1u);
    EXPECT_EQ(pstnCtrl().begins[0].phone, "008613900000001");
    EXPECT_EQ(countdown.size(), 1);
    EXPECT_EQ(page->startButton()->text(), "stop calling");
    EXPECT_FALSE(page->hostBox()->isEnabled());
    EXPECT_EQ(table()->rowState(0), 1);
    EXPECT_EQ(main.messages.first(), "Beginning of the call(host number:13900000001)...");

    // "stop calling" hangs the host's call up; a refusal returns to idle.
    page->startButton()->click();
    // The hang-up is only requested: the row stays at -3 until an answer arrives, and it is the
    // failure signal that frees the button and the host box.
    ASSERT_EQ(invites().cancels.size(), 1u);
    EXPECT_EQ(table()->rowState(0), -3);
    emit pstnCtrl().s_beginConferenceFail("Network exception");
    EXPECT_EQ(page->startButton()->text(), "Begin to call");
    EXPECT_TRUE(page->hostBox()->isEnabled());
    EXPECT_EQ(main.messages.last(), "To start the call fails!(reason:Network exception)");
}

TEST_F(ConsoleInvitePage, ALoginAfterADropShowsTheHostsCallAsTheServerReportsIt)
{
    type("13900000002", "Host");
    invites().findInvitee("008613900000002")->contact.id = 1002;
    // The id is written to the stored record and also carried by the reply. The host needs an id
    // before the begin can be sent, so this must come before the start button is clicked.
    emit invites().s_rspInviteID(Conference::INV_TYPE_PSTN, {contact("008613900000002", "Host", 1002)});
    page->hostBox()->setCurrentIndex(page->hostBox()->findData("008613900000002"));
    const struct {
        int state; // the host's call as the server reports it at the new login
        // States 1 and 2 count as a call still running, 4 and 5 as one that is over.
        bool calling;
    } cases[] = {{5, false}, {4, false}, {2, true}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        // States 5 and 4 leave the page idle, so the next round starts a new call. State 2 leaves
        // it calling, and the round for state 1 goes on with that call. The locked host box is
        // checked only after a click, because a login unlocks it even while the call continues.
        if (!page->isStartCalling()) {
            page->startButton()->click();
            ASSERT_FALSE(page->hostBox()->isEnabled());
        }
        ASSERT_EQ(page->startButton()->text(), "stop calling");

        // The host's call changes while the console is away; the login reports it, in
        // the order the modules do.
        emit login().s_systemDropped();
        // The record changes between the drop and the login, so the page cannot have seen the new
        // state through a signal and has to take it from the member list that arrives last.
        invites().findInvitee("008613900000002")->state = c.state;
        emit pstnCtrl().s_pstnMeetData(false, 0);
        emit login().s_loginSuccess();
        emit invites().s_getInviteMembers(true);
        EXPECT_EQ(page->hostBox()->currentData().toString(), "008613900000002");
        EXPECT_EQ(page->isStartCalling(), c.calling);
        EXPECT_EQ(page->startButton()->text(), c.calling ? "stop calling" : "Begin to call");
        EXPECT_TRUE(page->startButton()->isEnabled());
        EXPECT_TRUE(page->hostBox()->isEnabled());
    }
}

TEST_F(ConsoleInvitePage, TheHostRequestGoesOnlyForANewHostWithAnId)
{
    type("13900000002", "Two");
    type("13900000003", "Three");
    QComboBox* host = page->hostBox();
    ASSERT_EQ(host->count(), 2);
    const int two = host->findData("008613900000002");

    // Not yet answered by the server: nothing is sent, the page waits.
    host->setCurrentIndex(two);
    // setCurrentIndex alone does not count as a user's choice, so no host request can come from
    // it. The click puts the page into the calling state, yet nothing is sent while the host has
    // no id. The failure emitted below brings it back to idle for the next part.
    page->startButton()->click();
    EXPECT_TRUE(pstnCtrl().begins.empty());
    EXPECT_TRUE(pstnCtrl().hostRequests.empty());
    EXPECT_TRUE(page->isStartCalling());
    emit pstnCtrl().s_beginConferenceFail("x");

    // Answered: the ids arrive; the current host is not asked for again.
    invites().findInvitee("008613900000002")->contact.id = 1002;
    invites().findInvitee("008613900000003")->contact.id = 1003;
    emit invites().s_rspInviteID(Conference::INV_TYPE_PSTN, {contact("008613900000002", "Two", 1002),
                                                             contact("008613900000003", "Three", 1003)});
    EXPECT_EQ(column(4), QStringList({"state 0", "state 0"}));
    // The host is set directly in the stub, without a notification. Choosing this same number must
    // then send nothing, while choosing Three sends exactly one request, with id 1003.
    pstnCtrl().host = "008613900000002";
    emit host->activated(two);
    EXPECT_TRUE(pstnCtrl().hostRequests.empty());
    host->setCurrentIndex(host->findData("008613900000003"));
    emit host->activated(host->currentIndex());
    ASSERT_EQ(pstnCtrl().hostRequests.size(), 1u);
    EXPECT_EQ(pstnCtrl().hostRequests[0].id, 1003);

    // A refused host request puts the current host back.
    emit pstnCtrl().s_setPSTNHostFail(contact("008613900000003", "Three", 1003));
    // The refused choice had already moved the box to Three, so the page must move it back to the
    // host the controller still holds.
    EXPECT_EQ(host->currentData().toString(), "008613900000002");
    EXPECT_EQ(main.messages.last(), "Setting host number (13900000003) failure!");
}

TEST_F(ConsoleInvitePage, OnlyTheHostsOwnFailureEndsTheBegin)
{
    type("13900000002", "Host");
    type("13900000003", "Other");
    // Only the host gets an id, which is enough for the begin to be sent. The other number is
    // still unanswered when its failure arrives.
    invites().findInvitee("008613900000002")->contact.id = 1002;
    emit invites().s_rspInviteID(Conference::INV_TYPE_PSTN, {contact("008613900000002", "Host", 1002)});
    page->hostBox()->setCurrentIndex(page->hostBox()->findData("008613900000002"));
    page->startButton()->click();
    ASSERT_EQ(pstnCtrl().begins.size(), 1u);
    ASSERT_TRUE(page->isStartCalling());

    // Another number's invitation fails: its row says so, the host's call goes on.
    invites().invitees.remove("008613900000003");
    // The failed number has already left the invite list when the signal comes, but its row stays
    // in the table and shows -2. The message names the contact and gives the server's reason.
    emit invites().s_invitedFail(Conference::INV_TYPE_PSTN, {contact("008613900000003", "Other")},
                                 "busy line");
    EXPECT_EQ(table()->rowState(table()->findRowByPhone("008613900000003")), -2);
    EXPECT_EQ(main.messages.last(), "Invite \"Other\" failed, errinfo:busy line");
    EXPECT_TRUE(page->isStartCalling());
    EXPECT_FALSE(page->hostBox()->isEnabled());

    // The host's own failure ends the attempt.
    emit invites().s_invitedFail(Conference::INV_TYPE_PSTN, {contact("008613900000002", "Host", 1002)},
                                 "down");
    // The same signal ends the attempt when it carries the host's number. The user then reads a
    // fixed reason about the host, not the "down" that came with the signal.
    EXPECT_FALSE(page->isStartCalling());
    EXPECT_TRUE(page->hostBox()->isEnabled());
    EXPECT_EQ(main.messages.last(), "To start the call fails!(reason:Calling the host failure!)");
}

TEST_F(ConsoleInvitePage, RowButtonsFollowTheStateTheConferenceAndTheHostRow)
{
    type("13900000002", "Plain");
    type("13900000003", "Host");
    pstnCtrl().changeHost("008613900000003");
    // The rows are looked up only after the host has changed, because the host row moves to the
    // top and indexes taken earlier would be wrong.
    const int plain = table()->findRowByPhone("008613900000002");
    const int host = table()->findRowByPhone("008613900000003");
    struct Case {
        int state;
        bool began;
        std::pair<bool, bool> plainRow, hostRow;
    };
    // The pairs are call button, then remove button. At -1 neither shows and at -3 only remove. In
    // the other states the host row has both, while a plain row gets its call button only once the
    // conference has begun: state 0 gives it {false, true} before and {true, true} after.
    const Case cases[] = {
        {-3, false, {false, true}, {false, true}},   {-2, false, {false, true}, {true, true}},
        {-1, false, {false, false}, {false, false}}, {0, false, {false, true}, {true, true}},
        {0, true, {true, true}, {true, true}},       {2, true, {true, true}, {true, true}},
        {7, false, {false, true}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << (c.began ? " begun" : ""));
        // Setting the flag announces nothing, so it must come before setRowState, which works out
        // the buttons. Two cases in a row use state 0 and differ only in this flag, so setting an
        // unchanged state must still refresh them.
        pstnCtrl().began = c.began;
        table()->setRowState(plain, c.state);
        table()->setRowState(host, c.state);
        EXPECT_EQ(buttons(plain), c.plainRow);
        EXPECT_EQ(buttons(host), c.hostRow);
    }
    // A failed hang-up is shown as a running call.
    table()->setRowState(plain, -4);
    // The value -4 is not kept: the row stores 1, and its call button offers to hang up again. The
    // tooltip's trailing space is part of the compared text.
    EXPECT_EQ(table()->rowState(plain), 1);
    EXPECT_EQ(table()->operateWidget(plain)->button(0)->toolTip(), "Hang up ");
}

TEST_F(ConsoleInvitePage, TheHostMarkMovesOnceAndTheHostRowComesFirst)
{
    // n + 10 skips the first ten characters of the number, so 13900000002 gets the nickname "n2".
    for (const char* n : {"13900000002", "13900000003", "13900000004"})
        type(n, QString("n%1").arg(n + 10));
    EXPECT_EQ(column(0), QStringList({"n2", "n3", "n4"}));
    pstnCtrl().changeHost("008613900000004");
    EXPECT_EQ(column(0), QStringList({"n4(Host)", "n2", "n3"}));
    pstnCtrl().changeHost("008613900000004");
    EXPECT_EQ(column(0), QStringList({"n4(Host)", "n2", "n3"})) << "no second mark";
    pstnCtrl().changeHost("008613900000003");
    // When the mark moves on, n4 loses its suffix and returns to its place in the order of entry,
    // behind n2.
    EXPECT_EQ(column(0), QStringList({"n3(Host)", "n2", "n4"}));
}

TEST_F(ConsoleInvitePage, CallAllCallsEachIdleRowOnceAndRemoveAllEmptiesTheList)
{
    QString empty;
    answerNextBox(ZTMsgBox::Ok, &empty);
    page->callAllButton()->click();
    EXPECT_EQ(empty, "There is no member in the list.");

    for (const char* n : {"13900000002", "13900000003", "13900000004"})
        type(n, "x");
    // The flag is set before the signal, so that a page asking the controller while it handles the
    // signal already finds the conference begun.
    pstnCtrl().began = true;
    emit pstnCtrl().s_conferenceBegin();
    EXPECT_FALSE(page->callAllButton()->isHidden());
    EXPECT_TRUE(page->startButton()->isHidden());
    // State 3 takes one of the three rows out of the idle ones, so two requests remain and neither
    // may carry this number.
    table()->setRowState(table()->findRowByPhone("008613900000003"), 3);
    page->callAllButton()->click();
    ASSERT_EQ(invites().calls.size(), 2u) << "one request per idle row";
    for (const Conference::ContactSeq& call : invites().calls)
        EXPECT_NE(call.at(0).phone, "008613900000003");

    QSignalSpy sizes(page, &InvitePage::s_invitelistSize);
    page->removeAllButton()->click();
    EXPECT_EQ(table()->rowCount(), 0);
    // The size is announced for each removed row, three times here, and not once for the whole
    // list. The host box loses its items along with the rows.
    EXPECT_EQ(sizes.size(), 3);
    EXPECT_EQ(invites().removed.size(), 3u);
    EXPECT_TRUE(invites().invitees.isEmpty());
    EXPECT_EQ(page->hostBox()->count(), 0);
}

TEST_F(ConsoleInvitePage, NicknamesOfThirtyCharactersAreSentThirtyOneRefused)
{
    type("13900000002", "Old");
    const QString thirty(30, 'a');
    const QString thirtyOne(31, 'b');
    // The name that is too long goes first. A single rename at the end therefore shows both that
    // it was refused and that the refusal did not block the valid one.
    for (const QString& name : {thirtyOne, thirty}) {
        QString refusal;
        whenModal<QInputDialog>([&](QInputDialog* input) {
            input->setTextValue(name);
            // The answer to the refusal is prepared before the input is accepted, because
            // accepting is what leads to the message box. For thirty characters no box is expected
            // and none is prepared.
            if (name.size() > 30)
                answerNextBox(ZTMsgBox::Ok, &refusal);
            input->accept();
        });
        // The slot is given no number as an argument; the action's data carries it. That is why
        // the slot is reached by triggering an action instead of being called directly.
        QAction action;
        action.setData("008613900000002");
        QObject::connect(&action, &QAction::triggered, page, &InvitePage::setNicknameSlot);
        // The trigger returns only when the input dialog and any refusal are closed, so the text
        // can be checked straight after it.
        action.trigger();
        if (name.size() > 30) {
            EXPECT_EQ(refusal, "Nicknames cannot exceed 30 characters in length.");
        }
    }
    ASSERT_EQ(invites().renames.size(), 1u);
    EXPECT_EQ(QString::fromStdString(invites().renames[0].name), thirty);

    // The server's answer renames the row; names reach a box only as text.
    emit invites().s_modifyPSTNInvitee(Conference::INV_TYPE_PSTN, contact("008613900000002", "Old"),
                                       contact("008613900000002", thirty.toStdString()));
    // The typed name did not change the row by itself: the new name is read only after the
    // server's confirmation has been emitted.
    EXPECT_EQ(table()->item(0, 0)->text(), thirty);
    QString box;
    answerNextBox(ZTMsgBox::Ok, &box);
    emit invites().s_modifyPSTNInviteeFail(Conference::INV_TYPE_PSTN, contact("008613900000002", "<b>x</b>"));
    // The tags are still there after the text has been rendered, so the name was escaped before it
    // was put into the message.
    EXPECT_EQ(shownAs(box), "Failed to change the user <b>x</b>(008613900000002) nickname.");
}

} // namespace invitepage_test
