// The participant list and table: rows follow the member module (refill without
// messages or flashing, later entries flash and are announced), the leave texts, the
// balance pop-up (host only, the number and nickname shown as text), the tenth entry's
// tone sign, the menu by microphone state, the nickname limits and the refusal boxes;
// the table's microphone icon by state and level, the host row and the column widths.
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/Ui_PopupInfoDlg.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "support/WaitUntil.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/MemberList.h"
#include "telephone/ui/MemberTableWidget.h"
#include "telephone/ui/OperateWidget.h"

#include "ConsoleUiFixture.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QToolButton>

namespace {

using telcon::MemberList;
using telcon::MemberTableWidget;

// The tests change the member records first and then emit the signal that reports the change; the
// list reacts to the signal alone. Terminal 1 is the console itself.
class ConsoleMemberList : public ConsolePopupTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        // The last argument is the kind of terminal, 1 being a computer. The console's own record
        // therefore gets no row, and the row counts below cover telephone members only.
        members().seat(1, "Console", 1, 1);
        list = std::make_unique<MemberList>();
        list->resize(700, 300);
        list->show();
    }
    void TearDown() override
    {
        // The list goes before the base fixture is torn down, so it is no longer there to react to
        // the modules' signals.
        list.reset();
        ConsoleUiTest::TearDown();
    }
    // The member list after a login with these telephone members already present.
    void loginWith(std::initializer_list<short> ids)
    {
        // Seating adds a record without any signal. The rows appear with the s_loginSuccess that
        // follows, so these members come in through the refill and not as entries.
        for (short id : ids)
            members().seat(id, "m" + std::to_string(id));
        emit login().s_loginSuccess();
    }
    // Turns the menu into comparable text: a separator becomes "-" and a disabled entry gets "
    // (off)" after its label.
    QStringList menuOf(short termID)
    {
        QMenu menu;
        list->createListMenu(&menu, termID);
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << (a->isSeparator() ? QString("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        return texts;
    }
    MemberTableWidget* table() const { return list->table(); }

    // Collects the messages the list sends to the main window. It is declared before `list` and so
    // outlives it.
    ConsoleMainUi main;
    std::unique_ptr<MemberList> list;
};

TEST_F(ConsoleMemberList, RowsFollowTheMembersWithTheirTexts)
{
    members().seat(9, "Desk", 2, 1); // a computer: no row
    loginWith({5, 6});
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->title()->text(), "Member list(2)");
    EXPECT_TRUE(main.messages.isEmpty()) << "the refill announces nobody";
    EXPECT_FALSE(table()->isItemFlashing(table()->item(0, 1)));
    // The row is looked up by terminal ID, so the check does not depend on the order of the rows.
    // The expected number is the one seat() gives terminal 5 when none is passed.
    EXPECT_EQ(table()->item(table()->findRow(5), 4)->text(), normalizedPhoneNumber("008613910000005"));
    EXPECT_FALSE(table()->item(0, 4)->text().isEmpty());
    EXPECT_EQ(table()->item(0, 5)->text(), "In the meeting");

    // Entries: the own terminal, an unknown one and a computer add nothing.
    for (short id : {1, 42, 9})
        emit members().s_entered(id, false);
    EXPECT_EQ(list->rowCount(), 2);
    // The markup in the nickname has to come through unchanged, both in the joined message here
    // and in the message about the removal below.
    members().seat(7, "<i>Carol</i>");
    emit members().s_entered(7, false);
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(main.messages, QStringList({"\"<i>Carol</i>\" joined in the meeting."}));
    EXPECT_TRUE(table()->isItemFlashing(table()->item(2, 0)));
    EXPECT_EQ(list->title()->text(), "Member list(3)");

    // Leaving by itself, and removed by somebody else.
    main.messages.clear();
    // The first argument is the terminal that caused the departure. Both 0 and the member's own ID
    // (6 for member 6) read as leaving; another terminal, here 1 with the reason "kick", reads as
    // being invited out.
    emit members().s_left(0, members().table[5].member, "hangup");
    emit members().s_left(6, members().table[6].member, "hangup");
    emit members().s_left(1, members().table[7].member, "kick");
    EXPECT_EQ(main.messages, QStringList({"\"m5\" left the meeting.", "\"m6\" left the meeting.",
                                          "\"<i>Carol</i>\" was invited out the meeting."}));
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->title()->text(), "Member list(0)");
    EXPECT_FALSE(KWidgetFlashCtrl::instance()->isTimerRunning() && table()->isItemFlashing(nullptr));
}

TEST_F(ConsoleMemberList, TheTenthEntryAsksForTheToneOnlyWhenItPlays)
{
    // The same steps run twice. With option 0x80 the tenth entry must ask for the tone, with 0 it
    // must stay silent.
    for (int option : {0x80, 0}) {
        SCOPED_TRACE(option);
        members().table.clear();
        members().seat(1, "Console", 1, 1);
        members().option = option;
        // A new spy for each pass, so the counts start at zero again.
        QSignalSpy sign(list.get(), &MemberList::s_entranceToneSign);
        // Ten rows are reached here by the refill, which must not count as a tenth entry.
        loginWith({11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
        EXPECT_EQ(sign.size(), 0) << "the refill never asks";
        emit login().s_loginSuccess();
        // Taking one row away leaves nine, so that the entry of terminal 20 below is the one that
        // makes ten.
        table()->removeRowByTerm(20);
        ASSERT_EQ(list->rowCount(), 9);
        emit members().s_entered(20, false);
        EXPECT_EQ(sign.size(), option ? 1 : 0);
    }
}

TEST_F(ConsoleMemberList, BalancePopUpForTheHostShowsTheNicknameAsText)
{
    EXPECT_EQ(
        MemberList::balanceHangUpHtml("+86 1(<b>x</b>)", "portal.example/pay"),
        "<html><body>Enterprise has insufficient account balance, +86 1(&lt;b&gt;x&lt;/b&gt;) has been hung "
        "up!<a href=\"http://portal.example/pay\">Recharge</a></body></html>");

    members().seat(5, "<b>x</b>", 3, 2, "008613900000005");
    loginWith({});
    // A member without the host role hears only that the member left.
    emit members().s_left(0, members().table[5].member, "balance_less");
    EXPECT_EQ(main.messages, QStringList({"\"<b>x</b>\" left the meeting."}));
    EXPECT_EQ(PopupInfoControl::instance()->dialogOf(telcon::HelpNoMoneyForPhone), nullptr);

    // The console's role is kept in two places, the module's own value and the member record. Both
    // are set so that they agree.
    members().myActor = 2;
    members().table[1].member.actor = 2;
    // The first departure removed the member, so it is seated and entered again before it can
    // leave a second time, now in front of a host.
    members().seat(5, "<b>x</b>", 3, 2, "008613900000005");
    emit members().s_entered(5, false);
    // Drops the message about the member joining, so that first() below is the one about the
    // balance.
    main.messages.clear();
    emit members().s_left(0, members().table[5].member, "balance_less");
    // The status bar message carries the nickname as typed, while the pop-up's label below, which
    // shows HTML, must carry it escaped.
    EXPECT_EQ(main.messages.first(),
              QString("Enterprise has insufficient account balance, %1(<b>x</b>) has been "
                      "hung up!")
                  .arg(normalizedPhoneNumber("008613900000005")));
    PopupInfoDlg* pop = PopupInfoControl::instance()->dialogOf(telcon::HelpNoMoneyForPhone);
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->form()->PopupInfoLabel->text().contains("(&lt;b&gt;x&lt;/b&gt;)"))
        << pop->form()->PopupInfoLabel->text().toStdString();
    // The pop-up belongs to a shared control, not to this fixture. Left open, it would still be
    // found by a later check that expects none.
    pop->close();
}

TEST_F(ConsoleMemberList, MenuFollowsTheMicrophoneAndButtonsDoWhatTheySay)
{
    // The third argument is the microphone state: 2 closed, 3 open, 4 asking to speak, 1 without a
    // microphone. Actor 4 marks a member who already is a telephone host, which greys out "Setting
    // as host".
    members().seat(5, "a", 2);
    members().seat(6, "b", 3);
    members().seat(7, "c", 4);
    members().seat(8, "d", 1);
    members().seat(9, "host", 3).actor = 4;
    loginWith({});
    // The part of the menu that does not depend on the microphone. The space after "Hang up"
    // belongs to the label, so the comparison needs it.
    const QStringList rest = {"Change the nickname", "Setting as host", "-", "Hang up ", "Invite out"};
    EXPECT_EQ(menuOf(5), QStringList({"Cancel the mute", "-"}) + rest);
    EXPECT_EQ(menuOf(6), QStringList({"Phone mute ", "-"}) + rest);
    EXPECT_EQ(menuOf(7), QStringList({"Approve the speak request", "Reject the speak request", "-"}) + rest);
    EXPECT_EQ(menuOf(8), rest);
    EXPECT_EQ(menuOf(9), QStringList({"Phone mute ", "-", "Change the nickname", "Setting as host (off)", "-",
                                      "Hang up ", "Invite out"}));

    // The row's microphone button: open a closed one, approve a request, close an open one.
    for (short id : {5, 6, 7})
        table()->operateWidget(table()->findRow(id))->button(0)->click();
    // Button 0 acts by state: member 5 (closed) and member 7 (asking) are opened, member 6 (open)
    // is closed.
    EXPECT_EQ(audio().opened, std::vector<short>({5, 7}));
    EXPECT_EQ(audio().closed, std::vector<short>({6}));
    // The menu's entries.
    list->action(MemberList::ActPhoneMute)->setData(9);
    list->action(MemberList::ActPhoneMute)->trigger();
    EXPECT_EQ(audio().closed, std::vector<short>({6, 9}));

    // Invite out: asked once, remembered until the member's departure is taken.
    list->action(MemberList::ActInviteOut)->setData(6);
    list->action(MemberList::ActInviteOut)->trigger();
    EXPECT_EQ(members().kickouts, std::vector<short>({6}));
    // Taking the pending removal also clears it: the first call returns true, the second false.
    EXPECT_TRUE(list->takePendingKickout(6));
    EXPECT_FALSE(list->takePendingKickout(6));
}

TEST_F(ConsoleMemberList, NicknameLimitsBeforeAnyRequest)
{
    members().seat(5, "Old");
    loginWith({});
    // The limit applies after trimming: two spaces, 30 letters and one space are 33 characters
    // typed, yet accepted as 30. Spaces alone count as empty, and the unchanged name "Old" is
    // dropped without a box or a request.
    const struct {
        QString typed;
        const char* refusal; // null: no box
        bool sent;
    } cases[] = {
        {QString(30, 'n'), nullptr, true},
        {"  " + QString(30, 'n') + " ", nullptr, true},
        {QString(31, 'n'), "Nicknames cannot exceed 30 characters in length.", false},
        {"   ", "Nickname cannot be empty.", false},
        {"Old", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        members().renames.clear();
        QString refused;
        whenModal<QInputDialog>([&](QInputDialog* input) {
            EXPECT_EQ(input->textValue(), "Old");
            input->setTextValue(c.typed);
            // The box opens as a result of accept(), so its handler is registered before that.
            // Cases without a refusal register none, as no box would come to use it up.
            if (c.refusal)
                whenModal<ZTMsgBox>([&](ZTMsgBox* box) {
                    refused = box->messageLabel()->text();
                    box->button(ZTMsgBox::Ok)->click();
                });
            input->accept();
        });
        list->action(MemberList::ActNickname)->setData(5);
        // Returns once the input dialog, and the box if there is one, has been left; the results
        // can be checked directly.
        list->action(MemberList::ActNickname)->trigger();
        EXPECT_EQ(refused, c.refusal ? QString(c.refusal) : QString());
        EXPECT_EQ(members().renames.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // Both accepted inputs must send exactly 30 letters, which shows that the trimmed name
            // goes out and not the typed one.
            EXPECT_EQ(members().renames[0].second, std::string(30, 'n'));
        }
    }
}

TEST_F(ConsoleMemberList, RefusalsAreShownInABoxAndTheStatusBar)
{
    members().seat(5, "Bob");
    loginWith({});
    // Terminal 77 has no record, so the host refusal falls back to a text without a name. The two
    // spaces before "Bob" and the one before the full stop are part of the expected text.
    const struct {
        const char* name;
        std::function<void()> refuse;
        QString text;
    } cases[] = {
        {"host", [] { emit members().s_setHostFail(5, false); }, "Failed to set telephone host  \"Bob\" ."},
        {"host, gone", [] { emit members().s_setHostFail(77, false); }, "Setting telephone host failure."},
        {"nickname", [] { emit members().s_setNicknameFail(5); },
         "Failed to change telephone user \"Bob\" nickname."},
        {"kickout", [] { emit members().s_kickoutFail(5); }, "Failed to invite user Bob out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because every refusal must add exactly one status bar message,
        // the same text as in the box.
        main.messages.clear();
        QString title, text;
        whenModal<ZTMsgBox>([&](ZTMsgBox* box) {
            text = box->messageLabel()->text();
            box->button(ZTMsgBox::Ok)->click();
        });
        c.refuse();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(main.messages, QStringList({c.text}));
    }
}

TEST(ConsoleMemberTable, MicrophoneIconByStateAndLevel)
{
    // The level matters only in state 3: from 8 up the index is 6, from 5 to 7 it is 7, from 2 to
    // 4 it is 8, and below 2 it is 3. The other states ignore it, so state 2 at level 9 still
    // gives 4.
    const struct {
        int state, level, index;
    } cases[] = {{3, 8, 6}, {3, 12, 6}, {3, 7, 7}, {3, 5, 7}, {3, 4, 8}, {3, 2, 8},
                 {3, 1, 3}, {3, 0, 3},  {2, 9, 4}, {4, 0, 5}, {1, 9, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MemberTableWidget::audioIconIndex(c.state, c.level), c.index) << c.state << "/" << c.level;
}

// A table closed while a new row still flashes leaves nothing for the flash timer to
// touch (it used to tick the freed row and crash).
TEST_F(ConsoleMemberList, ClosingTheTableWhileARowFlashesStopsItsFlash)
{
    // A table of its own, outside the list, so that the test decides when it is destroyed.
    auto table = std::make_unique<MemberTableWidget>();
    table->setColumnCount(7);
    Conference::Member& entered = members().seat(8, "late");
    // The second argument asks for the flash of a new entry, as opposed to the silent refill.
    const int row = table->insertRowByActor(&entered, true);
    ASSERT_TRUE(table->isItemFlashing(table->item(row, MemberTableWidget::ColNickname)));
    // The table's items are not QObjects, so direct children of the table are registered with the
    // flash control on their behalf. They are collected while the table lives; after the reset the
    // pointers serve only as keys for the question whether they still flash.
    std::vector<QObject*> standIns;
    for (QObject* child : table->findChildren<QObject*>(Qt::FindDirectChildrenOnly))
        if (KWidgetFlashCtrl::instance()->isFlashing(child))
            standIns.push_back(child);
    // With nothing collected, the loop after the reset would pass without checking anything.
    ASSERT_FALSE(standIns.empty());
    table.reset();
    for (QObject* gone : standIns)
        EXPECT_FALSE(KWidgetFlashCtrl::instance()->isFlashing(gone));
}

TEST_F(ConsoleMemberList, RowsShowTheMicrophoneTheHostAndKeepTheirWidths)
{
    members().seat(5, "asks", 4);
    members().seat(6, "host", 3).actor = 4;
    members().seat(7, "off", 1);
    loginWith({});
    // The pointer is kept across the signals below, so the row's buttons have to be updated in
    // place and not replaced.
    telcon::OperateWidget* asking = table()->operateWidget(table()->findRow(5));
    EXPECT_EQ(asking->button(0)->toolTip(), "Requesting to speak");
    EXPECT_TRUE(KWidgetFlashCtrl::instance()->isFlashing(asking->button(0)));
    EXPECT_EQ(asking->button(1)->toolTip(), "Hang up ");
    // The request approved: no more flashing.
    members().table[5].member.audioStatus = Conference::ASTATUS(3);
    emit members().s_audioStatus(1, 5, Conference::ASTATUS(4), Conference::ASTATUS(3), false);
    EXPECT_EQ(asking->button(0)->toolTip(), "Forbid to speak");
    EXPECT_FALSE(KWidgetFlashCtrl::instance()->isFlashing(asking->button(0)));
    // Level 8 in state 3 gives icon index 6, and the tooltip changes from "Forbid to speak" to
    // "Stop speaking" because the member is now heard.
    emit audio().s_inputEnergyUpdate(5, 0, 8);
    EXPECT_EQ(asking->button(0)->toolTip(), "Stop speaking");
    // QIcon has no equality operator; equal cache keys show that both are the same icon.
    EXPECT_EQ(asking->btnIcon(0).cacheKey(), table()->icon(6).cacheKey());
    EXPECT_TRUE(table()->operateWidget(table()->findRow(7))->button(0)->isHidden()) << "no microphone";

    // The row number is used again after the member loses the host role, so the change must not
    // move the row.
    const int hostRow = table()->findRow(6);
    EXPECT_EQ(table()->item(hostRow, 0)->text(), "Host");
    EXPECT_TRUE(table()->item(hostRow, 0)->font().bold());
    members().table[6].member.actor = 0;
    emit members().s_actorTypeChanged(6, 4, 0);
    EXPECT_EQ(table()->item(hostRow, 0)->text(), "Attendee");
    EXPECT_FALSE(table()->item(hostRow, 1)->font().bold());

    // The first three sizes set the widths; later ones keep the user's.
    MemberTableWidget fresh;
    fresh.setColumnCount(7);
    fresh.show();
    // The widths settle with the third size, 1000. Events are processed after each resize so that
    // the table sees three separate sizes and not just the last one.
    for (int width : {500, 600, 1000}) {
        fresh.resize(width, 100);
        QApplication::processEvents();
    }
    const int nickname = fresh.columnWidth(1);
    // The division by ten leaves room for rounding: widths of 100 and 201 give 200 / 10 = 20 and
    // 201 / 10 = 20.
    EXPECT_EQ(fresh.columnWidth(0) * 2 / 10, nickname / 10) << "a tenth and a fifth of the width";
    // A fourth size, twice as wide, must leave the column as it was.
    fresh.resize(2000, 100);
    QApplication::processEvents();
    EXPECT_EQ(fresh.columnWidth(1), nickname);
}

} // namespace

// A new login frees the member records before the login's refill: the rows that point
// at them go with them, so nothing arriving in between reads a freed record.
TEST_F(ConsoleMemberList, StatusAndNicknameTakeTheRoomOfColumnsWithLessText)
{
    // The fixed shares give the status column less than "In the meeting" needs while the
    // number column of a member without a number stands half empty.
    members().seat(5, "Alexandra Konstantinopoulou", 3);
    loginWith({});
    // Lets pending layout and resize events finish, so that the widths measured below are the
    // final ones.
    QApplication::processEvents();
    const int row = table()->findRow(5);
    ASSERT_GE(row, 0);
    // The host's row is drawn bold, so the text is measured in the bold face, which normally needs
    // more room than the regular one.
    QFont bold = table()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int status = metrics.horizontalAdvance(table()->item(row, MemberTableWidget::ColStatus)->text());
    const int width = table()->viewport()->width();
    // Guards the premise. With a viewport of 690 pixels, for example, the share is 690 * 12 / 100
    // = 82; if the text fitted into that, the test would prove nothing about columns giving up
    // room.
    ASSERT_LT(width * 12 / 100, status) << "the share alone would cut the status";
    EXPECT_GE(table()->columnWidth(MemberTableWidget::ColStatus), status);
    EXPECT_GT(table()->columnWidth(MemberTableWidget::ColNickname), width * 20 / 100)
        << "the long nickname got what was left";
    // Each column that gave keeps room for its own text and header.
    for (int c :
         {MemberTableWidget::ColDepartment, MemberTableWidget::ColPosition, MemberTableWidget::ColNumber})
        EXPECT_GE(table()->columnWidth(c), table()->horizontalHeader()->fontMetrics().horizontalAdvance(
                                               table()->horizontalHeaderItem(c)->text()))
            << c;
}

TEST_F(ConsoleMemberList, RowsGoWhenTheMemberRecordsAreFreed)
{
    loginWith({5, 6});
    ASSERT_EQ(list->rowCount(), 2);
    // Emitted while the records still exist; they are erased only afterwards. The list must let go
    // of its rows during this signal, as it gets no later notice before the records are gone.
    emit members().s_membersCleared();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->findChild<QLabel*>("memberListTile")->text(), "Member list(0)");
    members().table.erase(5);
    members().table.erase(6);
    // The new login's records: a notice for one of them finds no stale row.
    members().seat(7, "new", 2);
    // The record moves from state 2 to 3 together with the signal below, although the list has no
    // row for terminal 7 yet.
    members().table[7].member.audioStatus = Conference::ASTATUS(3);
    emit members().s_audioStatus(1, 7, Conference::ASTATUS(2), Conference::ASTATUS(3), false);
    emit audio().s_inputEnergyUpdate(7, 0, 8);
    // findRow returns -1 for an unknown terminal. The status and energy notices must not create a
    // row; that is left to the refill at login.
    EXPECT_EQ(table()->findRow(7), -1);
    emit login().s_loginSuccess();
    // One row for terminal 7: the refill takes in the new record, and neither the erased members
    // nor the console itself appear.
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(table()->termIdOfRow(0), 7);
}
