// The console's client area keeps its lists consistent: a telephone number that joins
// leaves the invite list, one that hangs up comes back (not one the console invited
// out, unless the server refused that, not a computer), contacts from the address book
// unfold the invite pane, and the tenth telephone row switches the entrance tone off
// once per meeting (setting 25, help pop-up 10), never again after that, also in a
// later run.
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "support/AnswerNextBox.h"
#include "telephone/ui/ClientWidget.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/InvitePage.h"
#include "telephone/ui/InviteTableWidget.h"
#include "telephone/ui/MemberList.h"
#include "telephone/ui/RightBar.h"
#include "telephone/ui/SelButtonInfor.h"

#include "ConsoleUiFixture.h"

#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

namespace clientarea_test {

using telcon::ClientWidget;
using telcon::InvitePage;

class ConsoleClientArea : public ConsolePopupTest {
  protected:
    void SetUp() override
    {
        ConsoleUiTest::SetUp();
        getAppDataSaveFile()->setCurrentMeeting(login().getMeetID());
        getAppDataSaveFile()->setInt(AppData::pstnCLOSEPROMPTTONE, 0);
        members().seat(1, "Console", 1, 1);
        area = std::make_unique<ClientWidget>();
        area->resize(1200, 700);
        area->show();
        emit login().s_loginSuccess();
    }
    void TearDown() override
    {
        if (PopupInfoDlg* pop = PopupInfoControl::instance()->dialogOf(telcon::HelpClosePromptTone))
            pop->close();
        area.reset();
        ConsoleUiTest::TearDown();
    }
    InvitePage* invitePage() const { return qobject_cast<InvitePage*>(area->rightBar()->pageWidget(1)); }
    // Invites a number as the address book would.
    void inviteNumber(const QString& number)
    {
        ContactSetItem item;
        item.name = "n" + number.right(2);
        item.phone = number;
        item.type = 1;
        item.id = number.right(3).toInt();
        area->slot_addContact(item, false);
    }

    std::unique_ptr<ClientWidget> area;
};

TEST_F(ConsoleClientArea, ContactsUnfoldTheInvitePaneAndJoinersLeaveIt)
{
    area->rightBar()->setPaneExpanded(1, false);
    ASSERT_FALSE(area->rightBar()->pane(1)->foldButton->isChecked());
    inviteNumber("008613900000021");
    EXPECT_TRUE(area->rightBar()->pane(1)->foldButton->isChecked());
    EXPECT_EQ(invitePage()->inviteeCount(), 1);
    EXPECT_EQ(area->rightBar()->pane(1)->title->text(), "Participating list(1)");

    // The number is called and joins: its row goes, and so does its invitee.
    members().seat(21, "n21", 3, 2, "008613900000021");
    emit members().s_entered(21, false);
    EXPECT_EQ(invitePage()->inviteeCount(), 0);
    EXPECT_FALSE(invites().isInvitee("008613900000021"));
    EXPECT_EQ(area->memberList()->rowCount(), 1);

    // It hangs up: back on the list in state 0, kept by the invitation module only.
    const size_t sent = invites().added.size();
    emit members().s_left(0, members().table[21].member, "hangup");
    ASSERT_EQ(invitePage()->inviteeCount(), 1);
    EXPECT_EQ(invitePage()->table()->rowState(0), 0);
    EXPECT_TRUE(invites().isInvitee("008613900000021"));
    EXPECT_EQ(invites().added.size(), sent);
    members().table.erase(21);

    // Invited out from the participant list: it stays away.
    members().seat(22, "n22", 3, 2, "008613900000022");
    emit members().s_entered(22, false);
    area->memberList()->action(telcon::MemberList::ActInviteOut)->setData(22);
    area->memberList()->action(telcon::MemberList::ActInviteOut)->trigger();
    emit members().s_left(1, members().table[22].member, "kick");
    EXPECT_EQ(invitePage()->table()->findRowByPhone("008613900000022"), -1);

    // A computer changes neither list.
    members().seat(23, "pc", 3, 1, "008613900000023");
    emit members().s_entered(23, false);
    emit members().s_left(0, members().table[23].member, "exit");
    EXPECT_EQ(invitePage()->inviteeCount(), 1);
}

TEST_F(ConsoleClientArea, ARefusedInviteOutLeavesTheParticipantToComeBack)
{
    members().seat(24, "n24", 3, 2, "008613900000024");
    emit members().s_entered(24, false);
    // The address book's row of the number, with its call button.
    QTreeWidget tree;
    QToolButton call;
    telcon::SelButtonInfor::instance()->registerRow({"008613900000024", nullptr, &call, &tree});
    telcon::SelButtonInfor::instance()->setCallState("008613900000024", false);

    area->memberList()->action(telcon::MemberList::ActInviteOut)->setData(24);
    area->memberList()->action(telcon::MemberList::ActInviteOut)->trigger();
    EXPECT_TRUE(call.isEnabled()) << "offered for a new call while the invite-out runs";
    QString box;
    answerNextBox(ZTMsgBox::Ok, &box);
    emit members().s_kickoutFail(24);
    EXPECT_EQ(box, "Failed to invite user n24 out.");
    EXPECT_FALSE(call.isEnabled()) << "the participant is still in the meeting";
    EXPECT_EQ(call.text(), "Added");

    // Later the participant hangs up by themselves: back on the invite list.
    emit members().s_left(0, members().table[24].member, "hangup");
    EXPECT_GE(invitePage()->table()->findRowByPhone("008613900000024"), 0);
    EXPECT_TRUE(invites().isInvitee("008613900000024"));
    telcon::SelButtonInfor::instance()->unregisterTree(&tree);
}

TEST_F(ConsoleClientArea, TheTenthRowSwitchesTheToneOffOncePerMeeting)
{
    members().option = 0x80 | 0x2;
    for (int n = 30; n < 38; ++n)
        inviteNumber(QString("0086139000000%1").arg(n));
    members().seat(40, "m40", 3, 2, "008613900000040");
    emit members().s_entered(40, false);
    ASSERT_EQ(invitePage()->inviteeCount() + area->memberList()->rowCount(), 9);
    EXPECT_TRUE(members().optionsSet.empty());

    members().seat(41, "m41", 3, 2, "008613900000041");
    emit members().s_entered(41, false);
    ASSERT_EQ(members().optionsSet, std::vector<int>({0x2}));
    EXPECT_EQ(getAppDataSaveFile()->getMeetInt(login().getMeetID(), AppData::pstnCLOSEPROMPTTONE, 0), 1);
    PopupInfoDlg* pop = PopupInfoControl::instance()->dialogOf(telcon::HelpClosePromptTone);
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->isVisible());

    // The host switches it back on: later entries, and a new console, leave it.
    members().option = 0x82;
    members().seat(42, "m42", 3, 2, "008613900000042");
    emit members().s_entered(42, false);
    area = std::make_unique<ClientWidget>();
    emit login().s_loginSuccess();
    emit invites().s_getInviteMembers(true);
    ASSERT_GE(invitePage()->inviteeCount() + area->memberList()->rowCount(), 10);
    members().seat(43, "m43", 3, 2, "008613900000043");
    emit members().s_entered(43, false);
    EXPECT_EQ(members().optionsSet.size(), 1u);
}

} // namespace clientarea_test
