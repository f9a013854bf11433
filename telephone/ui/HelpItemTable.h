// The console's help pop-up kinds 0-10 for the program-wide controller. Their states
// live in the same "helpState.data" as the meeting client's under the same item names,
// so a hint silenced in one client stays silenced in the other.
#pragma once

#include <QString>

struct PopupInfoItem;

namespace telcon {

enum HelpKind {
    HelpNull = 0,
    HelpKnockDoor = 1,
    HelpSeatLess = 2,
    HelpBalanceLess = 3,
    HelpNoMoneyForPhone = 4,
    HelpCloseEnterTone = 5,
    HelpCallStartSuggestion = 6,
    HelpInviteMemberSuggestion = 7,
    HelpCallInSuggestion = 8,
    HelpRecordDownload = 9,
    HelpClosePromptTone = 10,
};

const PopupInfoItem* helpItemTable();
int helpItemCount();
// The kind's default text with the business words filled in; empty for kind 0.
QString helpItemText(int kind);
// Makes the table the controller's; before PopupInfoControl::init.
void useConsoleHelpItems();

} // namespace telcon
