// The fixed table of help kinds: one row per kind, in kind order.
#include "meeting/widgets/PopupInfoControl.h"

#include <QCoreApplication>

namespace {
constexpr int L = 65535; // only the 16-bit counters' saturation stops these
using Box = PopupInfoItem::Box;

const PopupInfoItem kItems[] = {
    {0, "NULLType", true, Box::None, L, L, ""},
    {1, "CpyLink", true, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject", "Copy this link and send to others who you want to invite by other tools(such as MSN).")},
    {2, "Mic", true, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "You can click here to close or open the microphone!")},
    {3, "Video", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "You can click here to close or open the camera!")},
    {4, "SetMainVideo", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Right click here, you can set the main video!")},
    {5, "Invite", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Here you can invite more people to participate in the %1!")},
    {6, "SetVoiceMode", false, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject", "If your network is not smooth or you need to move, you can switch the voice to phone!")},
    {7, "SetSync", true, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject", "You can change interfacial mode, to make other's interfacial follow with %1 or not!")},
    {8, "CheckSync", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Here to view the current %1 interfacial state!")},
    {9, "TellUsrFoceSync", false, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject", "Current in the interfacial synchronous mode, you can not switch to other interface!")},
    {10, "SyncModeChnaged", false, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Has been changed to \"sync\", all participants will follow the %1 to see the same page!")},
    {11, "TellUsrSyncWith", false, Box::None, L, 1,
     QT_TRANSLATE_NOOP("QObject",
                       "You have been out of sync with the %1, you can click here to keep synchronization!")},
    {12, "SuggestUsePhone", false, Box::None, 1, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Your network is very bad, if it affect the voice quality, you can switch to telephone!")},
    {13, "PromptOpenMic", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Did you forget to turn on the microphone?")},
    {14, "PromptMicOpening", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Your requests to speak has not yet been approved!")},
    {15, "PromptPressF2", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Did you forget to press F2?")},
    {16, "VoiceDevcErr", false, Box::None, 1, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "There has been no detection to your voice, may be your voice equipment failure or select not "
         "right.")},
    {17, "MicOpened", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Your microphone has been opened!")},
    {18, "MicClosed", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Your microphone has been closed!")},
    {19, "CameraClosed", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Your camera has been closed!")},
    {20, "WBAspectRatio", false, Box::None, L, 1,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Here you can adjust the display scale to 100%, so that to get original flavor display effect!")},
    {21, "ScrnFullShow", false, Box::None, L, 1,
     QT_TRANSLATE_NOOP("QObject", "You can adjust the display mode!")},
    {22, "UploadShortcuts", false, Box::None, L, 1,
     QT_TRANSLATE_NOOP("QObject",
                       "We also support the shortcut way to upload: drag file into, file copy,file paste!")},
    {23, "askForOpenMic", false, Box::None, 3, L,
     QT_TRANSLATE_NOOP("QObject", "Request to speak, You can click here to approve it.")},
    {24, "openMicReject", false, Box::None, L, 1,
     QT_TRANSLATE_NOOP("QObject", "Your requests to speak has been refused")},
    {25, "getScrnCtrl", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "You have got the remote screen control permissions")},
    {26, "loseScrnCtrl", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "You have lost the remote screen control permissions")},
    {27, "actorChanged", false, Box::None, L, L, QT_TRANSLATE_NOOP("QObject", "You role have been changed")},
    {28, "PrivateChat", false, Box::None, L, 1,
     QT_TRANSLATE_NOOP("QObject", "You can also select a whisper objects in this!")},
    {29, "GetCursorPos", false, Box::None, 1, 3, "<html><body>%1 <img src=\"%2\"/> %3</body></html>"},
    {30, "FrameErase", false, Box::None, 1, L,
     QT_TRANSLATE_NOOP("QObject",
                       "When select erase, You can delet items by drag frame when pressing mouse left")},
    {31, "ReqVideo", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Your request open video was send")},
    {32, "sharingSCRN", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "Start sharing your computer screen in this %1!")},
    {33, "recordNotice", false, Box::None, L, 1,
     QT_TRANSLATE_NOOP("QObject", "Recording will record your entire screen and %1 sound! (Stop recording "
                                  "video files can be played)")},
    {34, "MicPrompt", false, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "There is no microphone available in your system!")},
    {35, "NOTEBOOKSUG", false, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject", "System detects that your computer is a laptop, we recommend that you use the headset.")},
    {36, "sugtousepstn", false, Box::NotAgain, L, L,
     QT_TRANSLATE_NOOP(
         "QObject", "If all attendees use phones, you can use our telephone conferencing soft, which is more "
                    "convenient.")},
    {37, "wifiNetSug", false, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "System detects that your network is using Wifi, recommend using a wired network which is more "
         "stable "
         "and better. [best environment] headphones, plug the network cable, less open Mic.")},
    {38, "exprCallSug", false, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "You can make an experience call first, to check your microphone and speaker before you join.")},
    {39, "InviteSug", false, Box::None, 1, 3,
     QT_TRANSLATE_NOOP(
         "QObject",
         "For the computer attendees, please use the attendees \"switch to the telephone\" function, so that "
         "you "
         "can avoid the computer and mobile phone sound mutual interference and noise.")},
    {40, "TypeSetting", false, Box::None, 1, 2,
     QT_TRANSLATE_NOOP("QObject", "You can click here to set question type!")},
    {41, "FullscreenButton", false, Box::None, 1, 3,
     QT_TRANSLATE_NOOP("QObject", "Full screen demonstration effect will be better!")},
    {42, "FullscreenButton", false, Box::None, 1, 3,
     QT_TRANSLATE_NOOP("QObject", "Full screen demonstration effect will be better!")},
    {43, "bgMusicSetting", true, Box::None, L, L,
     QT_TRANSLATE_NOOP("QObject", "You can click here to set background music!")},
    {44, "LessMicOpenSug", false, Box::None, 2, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Detected that there are many people open mic in your local area network,if your distance with "
         "others "
         "is close, could affect the %1 speech effect, suggest the same time open only a microphone or to "
         "press "
         "F2 to talk mode.")},
    {45, "CloseMainVideoSug", false, Box::None, 2, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Your bandwidth is not enough to support both voice and video, suggest to close the video!")},
    {46, "LoudSpeakerWar", false, Box::None, L, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Please wear a headset to avoid echo and interference. [best environment] headphones, plug the "
         "network "
         "cable, less open Mic.")},
    {47, "knockDoor", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject", "The %1 has been locked, someone entered the %2 failed!")},
    {48, "SeatLess", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject", "There is not enough seats, someone entered the %1 failed!")},
    {49, "BalanceLess", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject",
                       "Enterprise has insufficient account balance, someone entered the %1 failed!")},
    {50, "nomoneyForPhone", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject",
                       "Enterprise has insufficient account balance, The phone has been hung up!")},
    {51, "closeEnterTone", false, Box::None, 2, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "You can turn off the \"Play the entrance and exit prompt tone\" in the \"Advanced options\".")},
    {52, "callStsrtSug", false, Box::None, 1, 1,
     QT_TRANSLATE_NOOP("QObject", "You can click here to call the %1 and start the %2!")},
    {53, "invitemembersug", false, Box::None, 1, 1,
     QT_TRANSLATE_NOOP("QObject", "You can add attendees by entering their numbers here!")},
    {54, "callinsug", false, Box::None, 1, 2,
     QT_TRANSLATE_NOOP(
         "QObject",
         "except calling out, you can also call the dial-in number and enter the password to join the %1!")},
    {55, "recordDownload", false, Box::NotThisMeeting, L, L,
     QT_TRANSLATE_NOOP("QObject",
                       "You can find the recording download link in the %1 information of web %2 list.")},
    {56, "closePromptTone", false, Box::None, 1, L,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Your %1 attendance is too many, to avoid affect %2 speech, has closed enter, exit prompt tone, if "
         "necessary you can also manually opened")},
};

} // namespace

PopupInfoControl::HelpTable& PopupInfoControl::HelpTable::current()
{
    static HelpTable table{kItems, static_cast<int>(sizeof(kItems) / sizeof(kItems[0])), nullptr};
    return table;
}

void PopupInfoControl::setTable(const PopupInfoItem* items, int size, QString (*text)(int kind))
{
    HelpTable::current() = HelpTable{items, size, text};
}

const PopupInfoItem* PopupInfoControl::table()
{
    return HelpTable::current().items;
}

int PopupInfoControl::tableSize()
{
    return HelpTable::current().size;
}
