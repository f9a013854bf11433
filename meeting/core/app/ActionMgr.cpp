/*
 * Keeps one QAction per command id and works out, from the own role, the target terminal and the
 * state of the meeting, whether it is visible and enabled. A static table of source texts is
 * translated once into m_table, and initActions then puts it on the action objects. Fetching an
 * action runs a rule function first and a window check second, so the caller gets a fresh state.
 * Member rules also store the target terminal on the action, and updateAllActions reads it back.
 * The fetch functions return null until initActions has run, and setContext has to supply a
 * context before the meeting rules apply.
 */
#include "meeting/core/app/ActionMgr.h"

#include "meeting/core/app/ActionContext.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/InviteDialogs.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/NoticeDialogs.h"
#include "meeting/core/modules/RollCallDialogs.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QWidget>

namespace {

// The business word that fills a text's "%1".
enum class Word { None, Host, Presenter, Assistant, Meeting };

// One untranslated row of the table. Text and tooltip may each hold a "%1", and the Word beside it
// says which business term goes in there.
struct ActionRow {
    // Used as the index into m_actions, so it has to stay within 0 to ACT_COUNT - 1 and occur
    // once.
    int id;
    const char* text;
    // Has to be set when the text holds "%1"; with None the marker would reach the menu as it
    // stands.
    Word textWord;
    // An empty string, not null, stands for an action without an icon.
    const char* icon;
    const char* toolTip; // null: the text
    Word tipWord;
};

// The texts are marked where they stand, so that the catalogue tools find them.
constexpr ActionRow kActionRows[ACT_COUNT] = {
    {0, QT_TRANSLATE_NOOP("ActionMgr", "Request to speak"), Word::None, ":/Res/mic_ask.png", nullptr,
     Word::None},
    {1, QT_TRANSLATE_NOOP("ActionMgr", "Cancel the request"), Word::None, ":/Res/mic_mute.png", nullptr,
     Word::None},
    {2, QT_TRANSLATE_NOOP("ActionMgr", "Stop speaking"), Word::None, ":/Res/mic_mute.png", nullptr,
     Word::None},
    {3, QT_TRANSLATE_NOOP("ActionMgr", "Allowed to speak"), Word::None, ":/Res/mic_open.png", nullptr,
     Word::None},
    {4, QT_TRANSLATE_NOOP("ActionMgr", "Refuse the request"), Word::None, ":/Res/mic_mute.png", nullptr,
     Word::None},
    {5, QT_TRANSLATE_NOOP("ActionMgr", "Open the camera"), Word::None, ":/Res/openCamera32.png", nullptr,
     Word::None},
    {6, QT_TRANSLATE_NOOP("ActionMgr", "Close the camera"), Word::None, ":/Res/closeCamera32.png", nullptr,
     Word::None},
    {7, QT_TRANSLATE_NOOP("ActionMgr", "Set as the primary video"), Word::None, ":/Res/setMainVideo.png",
     nullptr, Word::None},
    {8, QT_TRANSLATE_NOOP("ActionMgr", "Become a %1"), Word::Host, ":/Res/becomeHost32.png", nullptr,
     Word::None},
    {9, QT_TRANSLATE_NOOP("ActionMgr", "Set to %1"), Word::Presenter, ":/Res/becomeDemo.png", nullptr,
     Word::None},
    {10, QT_TRANSLATE_NOOP("ActionMgr", "Transfer as %1"), Word::Presenter, ":/Res/becomeDemo.png", nullptr,
     Word::None},
    {11, QT_TRANSLATE_NOOP("ActionMgr", "To be %1"), Word::Presenter, ":/Res/becomeDemo.png", nullptr,
     Word::None},
    {12, QT_TRANSLATE_NOOP("ActionMgr", "Transfer as %1"), Word::Host, ":/Res/becomeHost32.png", nullptr,
     Word::None},
    {13, QT_TRANSLATE_NOOP("ActionMgr", "Set to %1"), Word::Assistant, ":/Res/Assitant.png", nullptr,
     Word::None},
    {14, QT_TRANSLATE_NOOP("ActionMgr", "Take back %1"), Word::Assistant, ":/Res/TackBackAssitant.png",
     nullptr, Word::None},
    {15, QT_TRANSLATE_NOOP("ActionMgr", "Private chat"), Word::None, ":/Res/privatechat.png", nullptr,
     Word::None},
    {16, QT_TRANSLATE_NOOP("ActionMgr", "Forbid chat and delete records"), Word::None, "", nullptr,
     Word::None},
    {17, QT_TRANSLATE_NOOP("ActionMgr", "Allow chat"), Word::None, "", nullptr, Word::None},
    {18, QT_TRANSLATE_NOOP("ActionMgr", "Iinvite out the %1"), Word::Meeting, "", nullptr, Word::None},
    {19, QT_TRANSLATE_NOOP("ActionMgr", "Change nickname"), Word::None, ":/Res/modNickName32.png", nullptr,
     Word::None},
    {20, QT_TRANSLATE_NOOP("ActionMgr", "Switch to telephone voice"), Word::None, ":/Res/usePhone.png",
     QT_TRANSLATE_NOOP("ActionMgr", "%1 switch to telephone voice automatically"), Word::Meeting},
    {21, QT_TRANSLATE_NOOP("ActionMgr", "Hang up"), Word::None, ":/Res/phone_hung.png",
     QT_TRANSLATE_NOOP("ActionMgr", "Hang up the phone, and use computer headsets"), Word::None},
    {22, QT_TRANSLATE_NOOP("ActionMgr", "Hang up the phone"), Word::None, "", nullptr, Word::None},
    {23, QT_TRANSLATE_NOOP("ActionMgr", "Setting the permission"), Word::None, "", nullptr, Word::None},
    {24, QT_TRANSLATE_NOOP("ActionMgr", "Remote audio & video setting"), Word::None,
     ":/Res/systemSetting.png", nullptr, Word::None},
    {25, QT_TRANSLATE_NOOP("ActionMgr", "Get my system status"), Word::None, ":/Res/userSystemStatus.png",
     nullptr, Word::None},
    {26, QT_TRANSLATE_NOOP("ActionMgr", "Get user's system status"), Word::None, ":/Res/userSystemStatus.png",
     nullptr, Word::None},
    {27, QT_TRANSLATE_NOOP("ActionMgr", "Watch the %1 of the bridge"), Word::Meeting, "", nullptr,
     Word::None},
    {28, QT_TRANSLATE_NOOP("ActionMgr", "Ouput %1 to the bridge"), Word::Meeting, "", nullptr, Word::None},
    {29, QT_TRANSLATE_NOOP("ActionMgr", "Bridge screen share"), Word::None, "", nullptr, Word::None},
    {30, QT_TRANSLATE_NOOP("ActionMgr", "Hide float main video"), Word::None, "", nullptr, Word::None},
    {31, QT_TRANSLATE_NOOP("ActionMgr", "Mute all"), Word::None, ":/Res/muteAll32.png", nullptr, Word::None},
    {32, QT_TRANSLATE_NOOP("ActionMgr", "Advanced options"), Word::None, ":/Res/option32.png", nullptr,
     Word::None},
    {33, QT_TRANSLATE_NOOP("ActionMgr", "Permission setting"), Word::None, "", nullptr, Word::None},
    {34, QT_TRANSLATE_NOOP("ActionMgr", "Roll call"), Word::None, ":/Res/rollCall32.png", nullptr,
     Word::None},
    {35, QT_TRANSLATE_NOOP("ActionMgr", "Announcements"), Word::None, ":/Res/notice32.png", nullptr,
     Word::None},
    {36, QT_TRANSLATE_NOOP("ActionMgr", "Invite others"), Word::None, ":/Res/invite32.png",
     QT_TRANSLATE_NOOP("ActionMgr", "Invite the other to join the %1 by call or message"), Word::Meeting},
    {37, QT_TRANSLATE_NOOP("ActionMgr", "Chat shield management"), Word::None, ":/Res/TxtIcon.png", nullptr,
     Word::None},
    {38, QT_TRANSLATE_NOOP("ActionMgr", "Show virtual member"), Word::None, ":/Res/filter.png", nullptr,
     Word::None},
    {39, QT_TRANSLATE_NOOP("ActionMgr", "Hide virtual member"), Word::None, ":/Res/filter.png", nullptr,
     Word::None},
    {40, QT_TRANSLATE_NOOP("ActionMgr", "Voice settings"), Word::None, ":/Res/ASetting32.png", nullptr,
     Word::None},
    {41, QT_TRANSLATE_NOOP("ActionMgr", "Video settings"), Word::None, ":/Res/VSetting32.png", nullptr,
     Word::None},
    {42, QT_TRANSLATE_NOOP("ActionMgr", "Enable local video feature"), Word::None, ":/Res/openVideo.png",
     nullptr, Word::None},
    {43, QT_TRANSLATE_NOOP("ActionMgr", "Disable local video feature"), Word::None, ":/Res/closeVideo.png",
     nullptr, Word::None},
    {44, QT_TRANSLATE_NOOP("ActionMgr", "System setting"), Word::None, ":/Res/VSetting32.png", nullptr,
     Word::None},
    {45, QT_TRANSLATE_NOOP("ActionMgr", "Create a whiteboard"), Word::None, "", nullptr, Word::None},
    {46, QT_TRANSLATE_NOOP("ActionMgr", "Import a whiteboard"), Word::None, "", nullptr, Word::None},
    {47, QT_TRANSLATE_NOOP("ActionMgr", "Create doc presentation"), Word::None, "", nullptr, Word::None},
    {48, QT_TRANSLATE_NOOP("ActionMgr", "Create doc presentation by photo"), Word::None, "", nullptr,
     Word::None},
    {49, QT_TRANSLATE_NOOP("ActionMgr", "Screen sharing"), Word::None, "", nullptr, Word::None},
    {50, QT_TRANSLATE_NOOP("ActionMgr", "Vote"), Word::None, "", nullptr, Word::None},
    {51, QT_TRANSLATE_NOOP("ActionMgr", "Follow"), Word::None, ":/Res/syncWithDemo_32.png",
     QT_TRANSLATE_NOOP("ActionMgr", "Let UI follow the %1"), Word::Presenter},
    {52, QT_TRANSLATE_NOOP("ActionMgr", "UI follows"), Word::None, ":/Res/syncForce_32.png",
     QT_TRANSLATE_NOOP("ActionMgr", "Keep all attendees' UI the same with %1"), Word::Presenter},
    {53, QT_TRANSLATE_NOOP("ActionMgr", "UI free"), Word::None, ":/Res/syncFree_32.png",
     QT_TRANSLATE_NOOP("ActionMgr", "Attendees can choose the UI to follow with the %1 or not"),
     Word::Presenter},
    {54, QT_TRANSLATE_NOOP("ActionMgr", "Setup primary video"), Word::None, ":/Res/setMainVideo.png", nullptr,
     Word::None},
    {55, QT_TRANSLATE_NOOP("ActionMgr", "Hide the %1 window for screenshots"), Word::Meeting, "", nullptr,
     Word::None},
    {56, QT_TRANSLATE_NOOP("ActionMgr", "Generate applause"), Word::None, "", nullptr, Word::None},
    {57, QT_TRANSLATE_NOOP("ActionMgr", "Whiteboard"), Word::None, ":/Res/whiteBoard.png", nullptr,
     Word::None},
    {58, QT_TRANSLATE_NOOP("ActionMgr", "Documents"), Word::None, ":/Res/ShowDoc.png", nullptr, Word::None},
    {59, QT_TRANSLATE_NOOP("ActionMgr", "Screen Sharing"), Word::None, ":/Res/screenShare.png", nullptr,
     Word::None},
    {60, QT_TRANSLATE_NOOP("ActionMgr", "Media Sharing"), Word::None, ":/Res/PlayMove.png", nullptr,
     Word::None},
    {61, QT_TRANSLATE_NOOP("ActionMgr", "Videos"), Word::None, ":/Res/videoLy_32.png", nullptr, Word::None},
    {62, QT_TRANSLATE_NOOP("ActionMgr", "Vote"), Word::None, "", nullptr, Word::None},
    {63, QT_TRANSLATE_NOOP("ActionMgr", "Net disk"), Word::None, ":/Res/fileShare.png", nullptr, Word::None},
    {64, QT_TRANSLATE_NOOP("ActionMgr", "Answers"), Word::None, ":/Res/answerQues.png", nullptr, Word::None},
    {65, QT_TRANSLATE_NOOP("ActionMgr", "Info."), Word::None, ":/Res/meetInfo.png",
     QT_TRANSLATE_NOOP("ActionMgr", "%1 information"), Word::Meeting},
    {66, QT_TRANSLATE_NOOP("ActionMgr", "Save documents"), Word::None, "", nullptr, Word::None},
    {67, QT_TRANSLATE_NOOP("ActionMgr", "Leave the %1"), Word::Meeting, ":/Res/exit32.png", nullptr,
     Word::None},
    {68, QT_TRANSLATE_NOOP("ActionMgr", "Background music setting"), Word::None, "", nullptr, Word::None},
    {69, QT_TRANSLATE_NOOP("ActionMgr", "End the %1"), Word::Meeting, "", nullptr, Word::None},
    {70, QT_TRANSLATE_NOOP("ActionMgr", "Language setting"), Word::None, "", nullptr, Word::None},
    {71, QT_TRANSLATE_NOOP("ActionMgr", "Lock door"), Word::None, ":/Res/lockMeet32.png",
     QT_TRANSLATE_NOOP("ActionMgr", "Stop others to join the %1"), Word::Meeting},
    {72, QT_TRANSLATE_NOOP("ActionMgr", "Unlock door"), Word::None, ":/Res/unlockMeet32.png",
     QT_TRANSLATE_NOOP("ActionMgr", "Allow others to jion the %1"), Word::Meeting},
    {73, QT_TRANSLATE_NOOP("ActionMgr", "Recording"), Word::None, "", nullptr, Word::None},
    {74, QT_TRANSLATE_NOOP("ActionMgr", "Operation book"), Word::None, "", nullptr, Word::None},
    {75, QT_TRANSLATE_NOOP("ActionMgr", "Common problems"), Word::None, "", nullptr, Word::None},
    {76, QT_TRANSLATE_NOOP("ActionMgr", "Problem feedback"), Word::None, "", nullptr, Word::None},
    {77, QT_TRANSLATE_NOOP("ActionMgr", "About"), Word::None, "", nullptr, Word::None},
    {78, QT_TRANSLATE_NOOP("ActionMgr", "Full screen"), Word::None, "", nullptr, Word::None},
    {79, QT_TRANSLATE_NOOP("ActionMgr", "Exit Full Screen"), Word::None, "", nullptr, Word::None},
};

// Page type of the main window that each page action stands for.
constexpr int kPageOfAction[] = {2, 4, 6, 7, 8, 9}; // actions 57..62

// The commands that work without a meeting: ids 40, 41, 44, 70 and 74 to 79. applyMeetingRules
// lists the same ids as the ones it leaves alone inside a meeting, so a change here belongs there
// too.
bool outsideMeetingEnabled(int id)
{
    return id == ACT_VOICE_SETTINGS || id == ACT_VIDEO_SETTINGS || id == ACT_SYSTEM_SETTING ||
           id == ACT_LANGUAGE_SETTING || (id >= ACT_OPERATION_BOOK && id <= ACT_EXIT_FULL_SCREEN);
}

// Sets both flags together so that neither keeps a value from an earlier target or role.
void show(QAction* action, bool visible, bool enabled)
{
    action->setVisible(visible);
    action->setEnabled(enabled);
}

} // namespace

// Creates the manager on first use and registers it as the current ActionSource, through which
// other code can reach it by the base interface. It makes no actions: initActions remains a
// separate step for the caller.
ActionMgr& ActionMgr::instance()
{
    // Never destroyed: its actions sit in menus until the process is terminated.
    static ActionMgr* mgr = [] {
        // Both constructor arguments stay null here, so words and edition come from the
        // process-wide objects.
        auto* made = new ActionMgr;
        ActionSource::setCurrent(made);
        return made;
    }();
    return *mgr;
}

// Only keeps the two pointers and does not own them. The business words are read when the table is
// built, the edition at each evaluation of the phone switch, so a passed OemInfo has to live as
// long as the rules are run.
ActionMgr::ActionMgr(const UIBusinessMgr* business, const OemInfo* oem)
    : QObject(nullptr), m_business(business), m_oem(oem)
{
}

// Turns the static rows into ActionDefs with translated texts and the business words filled in. It
// appends to m_table, so it must run on an empty table; initActions sees to that.
void ActionMgr::buildTable()
{
    const UIBusinessMgr& business = m_business ? *m_business : UIBusinessMgr::instance();
    auto word = [&business](Word w) {
        switch (w) {
        case Word::Host:
            return business.hostText();
        case Word::Presenter:
            return business.presenterText();
        case Word::Assistant:
            return business.assistantText();
        case Word::Meeting:
            return business.meetingText();
        case Word::None:
            break;
        }
        // Reached for None, which fill never passes on; the return keeps the lambda complete.
        return QString();
    };
    // Translates first and fills in afterwards, because the catalogue is keyed by the source text
    // with its "%1" still in place. With a host word "Chair", "Become a %1" is looked up as such
    // and then becomes "Become a Chair". Texts without a word skip arg(), which would warn about a
    // missing marker. The context string must equal the one in the QT_TRANSLATE_NOOP marks.
    auto fill = [&word](const char* source, Word w) {
        const QString text = QCoreApplication::translate("ActionMgr", source);
        return w == Word::None ? text : text.arg(word(w));
    };
    m_table.reserve(ACT_COUNT);
    for (const ActionRow& row : kActionRows) {
        // A row without a tooltip gets an empty string here; initActions replaces it by the text.
        m_table.push_back(ActionDef{row.id, fill(row.text, row.textWord), QString::fromLatin1(row.icon),
                                    row.toolTip ? fill(row.toolTip, row.tipWord) : QString()});
    }
}

// Creates the actions, builds the table and dresses the actions from it. A second call keeps
// objects and table but applies texts, icons and the initial check marks again, so the rules have
// to run afterwards to restore the marks of the two UI modes.
void ActionMgr::initActions()
{
    // Actions already handed to menus stay the same objects for the whole run.
    if (!m_actions[0]) {
        for (int id = 0; id < ACT_COUNT; ++id) {
            QAction* action = new QAction(this);
            // Lets a handler that receives only the QAction find out which command it is.
            action->setData(id);
            // Member actions start with -1, meaning no terminal has been asked for yet.
            // updateAllActions reads this property even if the action was never fetched.
            if (id <= ACT_MEMBER_LAST)
                action->setProperty("extLstTermID", -1);
            m_actions[id] = action;
        }
    }
    // Built once: its words follow the business of the run when first asked.
    if (m_table.empty())
        buildTable();
    // Goes by def.id and not by position, so the order of the rows does not matter.
    for (const ActionDef& def : m_table) {
        QAction* action = m_actions[def.id];
        // Texts are the system's own, never mnemonics: "&" stays a character in menus.
        action->setText(QString(def.text).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setIcon(def.icon.isEmpty() ? QIcon() : QIcon(def.icon));
        // The tooltip takes the text with its single "&", since the doubling above is only needed
        // where mnemonics are parsed.
        action->setToolTip(def.toolTip.isEmpty() ? def.text : def.toolTip);
    }
    // "UI follows" and "UI free" are two sides of one setting, so they share an exclusive group
    // and checking one unchecks the other. The test keeps a repeated call from making a second
    // group.
    if (!m_actions[ACT_UI_FOLLOWS]->actionGroup()) {
        auto* group = new QActionGroup(this);
        group->setExclusive(true);
        group->addAction(m_actions[ACT_UI_FOLLOWS]);
        group->addAction(m_actions[ACT_UI_FREE]);
    }
    m_actions[ACT_UI_FOLLOWS]->setCheckable(true);
    m_actions[ACT_UI_FREE]->setCheckable(true);
    // Following is the starting state; applyMeetingRules replaces it with the real mode once there
    // is a meeting.
    m_actions[ACT_UI_FOLLOWS]->setChecked(true);
    m_actions[ACT_HIDE_FOR_SCREENSHOTS]->setCheckable(true);
    m_actions[ACT_APPLAUSE]->setCheckable(true);
    // Covers ids 57 to 65: the six page actions and also net disk, answers and info. The rules in
    // this class set their enabled state but not their check mark.
    for (int id = ACT_PAGE_WHITEBOARD; id <= ACT_INFO; ++id)
        m_actions[id]->setCheckable(true);
}

// Accepts meeting actions only, ids 31 to 79. Member ids need a terminal and get null here, as do
// negative ids, ids from 80 up and any id before initActions. The action stays owned by the
// manager.
QAction* ActionMgr::getAction(int id)
{
    if (id <= ACT_MEMBER_LAST || id >= ACT_COUNT || !m_actions[id])
        return nullptr;
    updateAction(m_actions[id], id);
    return m_actions[id];
}

// Accepts ids 0 to 30. There is a single QAction per id, so asking for another terminal retargets
// the object that earlier menus already hold. Fetch it right before showing and do not keep two
// menus for different members open on the same action.
QAction* ActionMgr::getMemberAction(int id, uint16_t termId)
{
    if (id < 0 || id > ACT_MEMBER_LAST || !m_actions[id])
        return nullptr;
    int target = termId;
    // Replaces the placeholder 0xFFFF by the real own id, because the rules compare the target
    // with ownTermId() to detect the own terminal. Without a context the target becomes 0.
    if (termId == OwnTerminal)
        target = m_context ? m_context->ownTermId() : 0;
    updateMemberAction(m_actions[id], id, target);
    return m_actions[id];
}

// Returns true only when the action was really added, which lets a caller count entries or decide
// on a separator. The action is retargeted to termId even when the result is false. The widget
// does not take ownership.
bool ActionMgr::addMemberAction(QWidget* menu, int id, uint16_t termId, bool onlyVisible)
{
    QAction* action = getMemberAction(id, termId);
    if (!action || !menu)
        return false;
    // Relies on getMemberAction having just recomputed the visibility for this terminal.
    if (onlyVisible && !action->isVisible())
        return false;
    menu->addAction(action);
    return true;
}

// Recomputes every action in place, for use when roles or meeting state change while menus or
// buttons are on display. Each member action is evaluated for the terminal it was last fetched
// for.
void ActionMgr::updateAllActions()
{
    for (int id = 0; id <= ACT_MEMBER_LAST; ++id) {
        if (m_actions[id])
            updateMemberAction(m_actions[id], id, m_actions[id]->property("extLstTermID").toInt());
    }
    for (int id = ACT_MEMBER_LAST + 1; id < ACT_COUNT; ++id) {
        if (m_actions[id])
            updateAction(m_actions[id], id);
    }
}

// Looks the window up anew on each call, so an action comes back with the next update after its
// window has appeared. Both member ids (5) and meeting ids (34, 35, 36, 54) occur, which is why
// both update functions ask it.
bool ActionMgr::commandHasWindow(int id)
{
    switch (id) {
    case ACT_OPEN_CAMERA:
    case ACT_SETUP_PRIMARY_VIDEO:
        return KVideoUiControl::instance() != nullptr;
    case ACT_ROLL_CALL:
        return RollCallDialogs::instance() != nullptr;
    case ACT_ANNOUNCEMENTS:
        return NoticeDialogs::instance() != nullptr;
    case ACT_INVITE_OTHERS:
        return InviteDialogs::instance() != nullptr;
    default:
        return true;
    }
}

// The window check has to follow the rules: the other way round, a rule could show the action
// again although nothing would open.
void ActionMgr::updateMemberAction(QAction* action, int id, int termId)
{
    applyMemberRules(action, id, termId);
    if (!commandHasWindow(id))
        show(action, false, false);
}

// Same order as for member actions. Example: outside a meeting the rules leave "Roll call" visible
// but disabled, and without its panel it is then hidden altogether.
void ActionMgr::updateAction(QAction* action, int id)
{
    applyMeetingRules(action, id);
    if (!commandHasWindow(id))
        show(action, false, false);
}

// Decides visibility and enabled state of one member action for one target terminal. Most cases
// use the same condition for both; where they differ, the action is shown greyed to tell the user
// that it exists but does not apply now.
void ActionMgr::applyMemberRules(QAction* action, int id, int termId)
{
    // Stored before any early return, so the action names the requested terminal even when no rule
    // can be applied to it.
    action->setProperty("extLstTermID", termId);
    ActionContext::MemberView target;
    // Without a context, or when the terminal is not in the meeting, visibility and enabled state
    // stay as they were.
    if (!m_context || !m_context->findMember(termId, target))
        return;
    if (id < 0 || id > ACT_MEMBER_LAST) {
        zlog::Main.detail("---UndealAction: %d, %s", id, action->text().toUtf8().constData());
        return;
    }
    const ActionContext& c = *m_context;
    const bool self = termId == c.ownTermId();
    const bool host = c.ownIsHost();
    const bool presenter = c.ownIsPresenter();
    // True for any role, the assistant included, so it is wider than host || presenter.
    const bool role = !c.ownIsAttendee();
    const OemInfo& oem = m_oem ? *m_oem : OemInfo::instance();

    // The five speaking actions divide up the audio states of the target's voice. State 2 offers
    // the request, 4 and above its cancelling, 3 and 5 stopping; a host or presenter looking at
    // someone else gets "allow" at 2 and 4 and "refuse" at 4. So with the own state at 5 both
    // cancel and stop appear, and at 1, which means no voice terminal, none of the five does.
    switch (id) {
    case ACT_REQUEST_SPEAK: {
        const bool on = self && c.voiceAudioState(termId) == 2;
        return show(action, on, on);
    }
    case ACT_CANCEL_REQUEST: {
        const bool on = self && c.voiceAudioState(termId) >= 4;
        return show(action, on, on);
    }
    case ACT_STOP_SPEAKING: {
        const int audio = c.voiceAudioState(termId);
        const bool on = (self || host || presenter) && (audio == 3 || audio == 5);
        return show(action, on, on);
    }
    case ACT_ALLOW_SPEAK: {
        const int audio = c.voiceAudioState(termId);
        const bool on = !self && (host || presenter) && (audio == 2 || audio == 4);
        return show(action, on, on);
    }
    case ACT_REFUSE_REQUEST: {
        const bool on = !self && (host || presenter) && c.voiceAudioState(termId) == 4;
        return show(action, on, on);
    }
    // Opening needs video state 2 and closing state 3, so the two never appear together, and any
    // other state shows neither.
    case ACT_OPEN_CAMERA: {
        const bool on = self && c.videoState(termId) == 2;
        return show(action, on, on);
    }
    case ACT_CLOSE_CAMERA: {
        const bool on = self && c.videoState(termId) == 3;
        return show(action, on, on);
    }
    case ACT_SET_PRIMARY_VIDEO:
        return show(action, presenter || host, presenter || host);
    case ACT_BECOME_HOST:
        return show(action, self && !host, self && !host);
    // Actions 9, 10 and 11 exclude one another: this one is for a host who is not presenter, the
    // transfer for the presenter, and "To be" for someone who is neither. Actor is tested as a bit
    // mask, so a target with actor 3 (1 and 2) counts as presenter and the action is greyed.
    case ACT_SET_PRESENTER:
        return show(action, host && !presenter, !(target.actor & 1));
    case ACT_TRANSFER_PRESENTER: {
        const bool on = presenter && !self && target.termType == 1;
        return show(action, on, on);
    }
    case ACT_TO_BE_PRESENTER:
        return show(action, !host && !presenter, !(target.actor & 1));
    case ACT_TRANSFER_HOST: {
        const bool on = host && !self && target.termType == 1;
        return show(action, on, on);
    }
    // Here the whole actor value is compared, not one bit: only a member without any actor role
    // can be made assistant, and taking back needs exactly 8.
    case ACT_SET_ASSISTANT: {
        const bool on = host && target.actor == 0 && target.termType == 1;
        return show(action, on, on);
    }
    case ACT_TAKE_BACK_ASSISTANT:
        return show(action, host && target.actor == 8, host && target.actor == 8);
    case ACT_PRIVATE_CHAT: {
        const bool on = !self && target.termType == 1 && c.ownHasRight(13);
        return show(action, on, on);
    }
    // Forbid and allow test the same ban flag in opposite senses, so a user with a role sees
    // exactly one of them for a member.
    case ACT_FORBID_CHAT: {
        const bool on = role && !c.chatBanned(termId);
        return show(action, on, on);
    }
    case ACT_ALLOW_CHAT: {
        const bool on = role && c.chatBanned(termId);
        return show(action, on, on);
    }
    case ACT_INVITE_OUT:
        return show(action, !self && host, !self && host);
    // A plain attendee sees this for the own entry only, and it stays greyed unless bit 0x100 is
    // set in the meeting options. Any role may rename every member.
    case ACT_CHANGE_NICKNAME:
        return show(action, self || role, role || (c.meetingOptions() & 0x100));
    // Offered only while no terminal is bound to the member; "Hang up" needs a bound one, so the
    // two replace each other. One OEM edition does not get the switch at all.
    case ACT_SWITCH_TO_PHONE: {
        const bool on = (self || host) && target.termType == 1 && target.boundTermId == 0 &&
                        c.ownHasRight(1) && !oem.isOEM(OEM_WELMO);
        return show(action, on, on);
    }
    case ACT_HANG_UP: {
        const bool on = (self || host) && target.boundTermId != 0;
        return show(action, on, on);
    }
    // Kept hidden for every member; "Hang up" above is the action that follows the binding.
    case ACT_HANG_UP_PHONE:
        return show(action, false, false);
    case ACT_SET_PERMISSION:
        return show(action, role, role);
    // Service mode stands in for a role here, but the own terminal stays excluded; its status has
    // an action of its own.
    case ACT_REMOTE_AV_SETTING:
    case ACT_USER_SYSTEM_STATUS: {
        const bool on = !self && (role || m_serviceMode);
        return show(action, on, on);
    }
    case ACT_MY_SYSTEM_STATUS:
        return show(action, self, self);
    default: // 27..30
        return show(action, true, true);
    }
}

// Decides the state of one meeting action. Outside a meeting every command stays visible, and only
// those that need no meeting are enabled.
void ActionMgr::applyMeetingRules(QAction* action, int id)
{
    // An own id of 0 counts as outside too, so a context may stay set before joining and after
    // leaving.
    if (!m_context || m_context->ownTermId() == 0) {
        show(action, true, outsideMeetingEnabled(id));
        return;
    }
    if (id <= ACT_MEMBER_LAST || id >= ACT_COUNT) {
        zlog::Main.detail("---UndealAction: %d, %s", id, action->text().toUtf8().constData());
        return;
    }
    const ActionContext& c = *m_context;
    const bool host = c.ownIsHost();
    const bool presenter = c.ownIsPresenter();
    const bool role = !c.ownIsAttendee();

    switch (id) {
    case ACT_MUTE_ALL:
    case ACT_PERMISSION_SETTING:
    case ACT_ROLL_CALL:
    case ACT_CHAT_SHIELD:
    case ACT_BACKGROUND_MUSIC:
        return show(action, role, role);
    // Shown to every role but enabled for the host alone, so a presenter or an assistant sees
    // these greyed.
    case ACT_ADVANCED_OPTIONS:
    case ACT_ANNOUNCEMENTS:
    case ACT_INVITE_OTHERS:
    case ACT_APPLAUSE:
    case ACT_END_MEETING:
        return show(action, role, host);
    // Showing and hiding virtual members swap places by virtualMembersShown(); without such
    // members, or without a role, neither appears.
    case ACT_SHOW_VIRTUAL: {
        const bool on = c.hasVirtualMembers() && !c.virtualMembersShown() && role;
        return show(action, on, on);
    }
    case ACT_HIDE_VIRTUAL: {
        const bool on = c.hasVirtualMembers() && c.virtualMembersShown() && role;
        return show(action, on, on);
    }
    case ACT_ENABLE_LOCAL_VIDEO:
        return show(action, !c.ownVideoFeatureEnabled(), !c.ownVideoFeatureEnabled());
    case ACT_DISABLE_LOCAL_VIDEO:
        return show(action, c.ownVideoFeatureEnabled(), c.ownVideoFeatureEnabled());
    case ACT_CREATE_DOC_BY_PHOTO:
        return show(action, true, c.ownHasRight(6));
    case ACT_SCREEN_SHARING:
    case ACT_VOTE:
        return show(action, true, presenter);
    // Hidden from the presenter, who is the one being followed, and greyed while the own view
    // follows already.
    case ACT_FOLLOW:
        return show(action, !presenter, !presenter && !c.ownViewFollowsPresenter());
    // The two mode actions test syncMode() in opposite ways, so exactly one is checked. Everybody
    // sees the mode, but only host or presenter can change it.
    case ACT_UI_FOLLOWS:
        show(action, true, host || presenter);
        action->setChecked(c.syncMode() == 0);
        return;
    case ACT_UI_FREE:
        show(action, true, host || presenter);
        action->setChecked(c.syncMode() != 0);
        return;
    case ACT_SETUP_PRIMARY_VIDEO:
        return show(action, true, host || presenter);
    // In free mode all pages can be chosen; otherwise only the page on display stays enabled. The
    // index is the id minus 57: for id 60 it is 3, which gives page type 7, so with type 7 shown
    // only that action is enabled. The ids and kPageOfAction have to keep the same order.
    case ACT_PAGE_WHITEBOARD:
    case ACT_PAGE_DOCUMENTS:
    case ACT_PAGE_SCREEN:
    case ACT_PAGE_MEDIA:
    case ACT_PAGE_VIDEOS:
    case ACT_PAGE_VOTE:
        return show(action, true,
                    c.syncFreeMode() || c.shownPageType() == kPageOfAction[id - ACT_PAGE_WHITEBOARD]);
    // One of the two door actions is visible at a time, by the lock state; others than the host
    // see it greyed.
    case ACT_LOCK_DOOR:
        return show(action, !c.roomLocked(), host);
    case ACT_UNLOCK_DOOR:
        return show(action, c.roomLocked(), host);
    case ACT_RECORDING:
        return show(action, true, c.ownHasRight(2));
    // These work inside and outside a meeting alike. The outside branch sets them visible and
    // enabled, which is also how a new QAction starts, so there is nothing to change.
    case ACT_VOICE_SETTINGS:
    case ACT_VIDEO_SETTINGS:
    case ACT_SYSTEM_SETTING:
    case ACT_LANGUAGE_SETTING:
    case ACT_OPERATION_BOOK:
    case ACT_COMMON_PROBLEMS:
    case ACT_PROBLEM_FEEDBACK:
    case ACT_ABOUT:
    case ACT_FULL_SCREEN:
    case ACT_EXIT_FULL_SCREEN:
        return;
    default: // 45, 46, 47, 55, 63..67
        return show(action, true, true);
    }
}
