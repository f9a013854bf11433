/*
 * Holds the texts and display settings of the console's help pop-ups and hands them to the
 * program-wide PopupInfoControl. A kind's number is its index in the table, and helpItemText uses
 * it to fetch the text, translate it and fill in the business words for meeting and host.
 * useConsoleHelpItems registers the table together with that function, and has to run before the
 * controller is initialised.
 */
#include "telephone/ui/HelpItemTable.h"

#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QCoreApplication>

namespace telcon {

namespace {

constexpr int L = 65535;
using Box = PopupInfoItem::Box;

// The first field of an entry must equal its position, because helpItemText indexes by kind: a new
// entry goes at the end, with a new HelpKind. The names are the keys of the stored states, so
// their spelling has to stay, "callStsrtSug" included.
const PopupInfoItem kConsoleItems[] = {
    {0, "NULLType", true, Box::None, L, L, ""},
    {1, "knockDoor", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject", "The %1 has been locked, someone entered the %2 failed!")},
    {2, "SeatLess", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject", "There is not enough seats, someone entered the %1 failed!")},
    {3, "BalanceLess", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject",
                       "Enterprise has insufficient account balance, someone entered the %1 failed!")},
    {4, "nomoneyForPhone", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject",
                       "Enterprise has insufficient account balance, The phone has been hung up!")},
    {5, "closeEnterTone", false, Box::None, 2, L,
     QT_TRANSLATE_NOOP("QObject", "You can turn off the \"Play the entrance and exit prompt tone\" here.")},
    {6, "callStsrtSug", false, Box::None, 1, 1,
     QT_TRANSLATE_NOOP("QObject", "You can click here to call the %1 and start the %2!")},
    {7, "invitemembersug", false, Box::None, 1, 1,
     QT_TRANSLATE_NOOP("QObject", "You can add attendees by entering their numbers here!")},
    {8, "callinsug", false, Box::None, 1, 2,
     QT_TRANSLATE_NOOP(
         "QObject",
         "except calling out, you can also call the dial-in number and enter the password to join the %1!")},
    {9, "recordDownload", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject",
                       "You can find the recording download link in the %1 information of web %2 list.")},
    {10, "closePromptTone", false, Box::None, 1, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Your %1 attendance is too many, to avoid affect %2 speech, has closed enter, exit prompt tone, if "
         "necessary you can also manually opened")},
};

// The table's texts translate in the context "QObject".
struct HelpTexts {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

} // namespace

const PopupInfoItem* helpItemTable()
{
    return kConsoleItems;
}

int helpItemCount()
{
    // Counted from the array, so it follows when an entry is added; the last valid kind is one
    // less.
    return static_cast<int>(sizeof(kConsoleItems) / sizeof(kConsoleItems[0]));
}

QString helpItemText(int kind)
{
    // Keeps the index inside the table. With 11 entries, 0, -1 and 11 give an empty text, while 1
    // to 10 go on.
    if (kind <= HelpNull || kind >= helpItemCount())
        return QString();
    const UIBusinessMgr& business = UIBusinessMgr::instance();
    const QString meeting = business.meetingText();
    const char* text = kConsoleItems[kind].text;
    // The groups follow the placeholders in the texts: a text that gains or loses a %1 or %2 must
    // move to the matching case.
    switch (kind) {
    case HelpKnockDoor:
    case HelpRecordDownload:
    case HelpClosePromptTone:
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the first
        // word is not taken for a placeholder.
        return QCoreApplication::translate("QObject", text).arg(meeting, meeting);
    case HelpSeatLess:
    case HelpBalanceLess:
    case HelpCallInSuggestion:
        return QCoreApplication::translate("QObject", text).arg(meeting);
    case HelpCallStartSuggestion:
        // The order matters here: %1 is the host word and %2 the meeting word, as in "call the %1
        // and start the %2".
        return QCoreApplication::translate("QObject", text).arg(business.hostText(), meeting);
    // Kinds 4, 5 and 7, whose texts have no placeholder.
    default:
        return QCoreApplication::translate("QObject", text);
    }
}

void useConsoleHelpItems()
{
    // The array has static storage, so the pointer stays valid for the whole run.
    PopupInfoControl::setTable(kConsoleItems, helpItemCount(), &helpItemText);
}

} // namespace telcon
