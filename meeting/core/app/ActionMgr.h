// The 80 commands of the meeting window as QActions: 31 member actions (ids 0-30) and
// 49 meeting actions (ids 31-79). Windows fetch an action by id right before showing
// it; the manager recomputes its visibility and enabled state then. GUI thread only.
#pragma once

#include "meeting/core/modules/ActionSource.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QWidget;
class ActionContext;
class OemInfo;
class UIBusinessMgr;

enum ActionId {
    ACT_REQUEST_SPEAK = 0,
    ACT_CANCEL_REQUEST = 1,
    ACT_STOP_SPEAKING = 2,
    ACT_ALLOW_SPEAK = 3,
    ACT_REFUSE_REQUEST = 4,
    ACT_OPEN_CAMERA = 5,
    ACT_CLOSE_CAMERA = 6,
    ACT_SET_PRIMARY_VIDEO = 7,
    ACT_BECOME_HOST = 8,
    ACT_SET_PRESENTER = 9,
    ACT_TRANSFER_PRESENTER = 10,
    ACT_TO_BE_PRESENTER = 11,
    ACT_TRANSFER_HOST = 12,
    ACT_SET_ASSISTANT = 13,
    ACT_TAKE_BACK_ASSISTANT = 14,
    ACT_PRIVATE_CHAT = 15,
    ACT_FORBID_CHAT = 16,
    ACT_ALLOW_CHAT = 17,
    ACT_INVITE_OUT = 18,
    ACT_CHANGE_NICKNAME = 19,
    ACT_SWITCH_TO_PHONE = 20,
    ACT_HANG_UP = 21,
    ACT_HANG_UP_PHONE = 22,
    ACT_SET_PERMISSION = 23,
    ACT_REMOTE_AV_SETTING = 24,
    ACT_MY_SYSTEM_STATUS = 25,
    ACT_USER_SYSTEM_STATUS = 26,
    ACT_WATCH_BRIDGE = 27,
    ACT_OUTPUT_TO_BRIDGE = 28,
    ACT_BRIDGE_SCREEN_SHARE = 29,
    ACT_HIDE_FLOAT_VIDEO = 30,
    ACT_MEMBER_LAST = 30,

    ACT_MUTE_ALL = 31,
    ACT_ADVANCED_OPTIONS = 32,
    ACT_PERMISSION_SETTING = 33,
    ACT_ROLL_CALL = 34,
    ACT_ANNOUNCEMENTS = 35,
    ACT_INVITE_OTHERS = 36,
    ACT_CHAT_SHIELD = 37,
    ACT_SHOW_VIRTUAL = 38,
    ACT_HIDE_VIRTUAL = 39,
    ACT_VOICE_SETTINGS = 40,
    ACT_VIDEO_SETTINGS = 41,
    ACT_ENABLE_LOCAL_VIDEO = 42,
    ACT_DISABLE_LOCAL_VIDEO = 43,
    ACT_SYSTEM_SETTING = 44,
    ACT_CREATE_WHITEBOARD = 45,
    ACT_IMPORT_WHITEBOARD = 46,
    ACT_CREATE_DOC = 47,
    ACT_CREATE_DOC_BY_PHOTO = 48,
    ACT_SCREEN_SHARING = 49,
    ACT_VOTE = 50,
    ACT_FOLLOW = 51,
    ACT_UI_FOLLOWS = 52,
    ACT_UI_FREE = 53,
    ACT_SETUP_PRIMARY_VIDEO = 54,
    ACT_HIDE_FOR_SCREENSHOTS = 55,
    ACT_APPLAUSE = 56,
    ACT_PAGE_WHITEBOARD = 57,
    ACT_PAGE_DOCUMENTS = 58,
    ACT_PAGE_SCREEN = 59,
    ACT_PAGE_MEDIA = 60,
    ACT_PAGE_VIDEOS = 61,
    ACT_PAGE_VOTE = 62,
    ACT_NET_DISK = 63,
    ACT_ANSWERS = 64,
    ACT_INFO = 65,
    ACT_SAVE_DOCUMENTS = 66,
    ACT_LEAVE_MEETING = 67,
    ACT_BACKGROUND_MUSIC = 68,
    ACT_END_MEETING = 69,
    ACT_LANGUAGE_SETTING = 70,
    ACT_LOCK_DOOR = 71,
    ACT_UNLOCK_DOOR = 72,
    ACT_RECORDING = 73,
    ACT_OPERATION_BOOK = 74,
    ACT_COMMON_PROBLEMS = 75,
    ACT_PROBLEM_FEEDBACK = 76,
    ACT_ABOUT = 77,
    ACT_FULL_SCREEN = 78,
    ACT_EXIT_FULL_SCREEN = 79,
    ACT_COUNT = 80
};

class ActionMgr : public QObject, public ActionSource {
    Q_OBJECT
  public:
    // The terminal id that stands for the own terminal in getMemberAction.
    static constexpr uint16_t OwnTerminal = 0xFFFF;

    struct ActionDef {
        int id;
        QString text;
        QString icon;    // Qt resource path; empty for none
        QString toolTip; // empty: the text
    };

    static ActionMgr& instance();
    // Words from business (the process's when null), editions from oem (likewise).
    explicit ActionMgr(const UIBusinessMgr* business = nullptr, const OemInfo* oem = nullptr);

    // The source of the rules' inputs; not owned. Null: as outside a meeting.
    void setContext(const ActionContext* context) { m_context = context; }
    const ActionContext* context() const { return m_context; }

    void initActions();
    QAction* getAction(int id) override;
    QAction* getMemberAction(int id, uint16_t termId) override;
    bool addMemberAction(QWidget* menu, int id, uint16_t termId, bool onlyVisible);
    void updateAllActions() override;
    // Maintenance functions for the support staff (the about box's access code turns it
    // on; once on, on for the run): it also offers a plain attendee the remote audio and
    // video settings and the system status of the others.
    bool isServiceMode() const { return m_serviceMode; }
    void setServiceMode(bool on) { m_serviceMode = on; }

    // The action table as built by the first initActions (empty before).
    const std::vector<ActionDef>& actionTable() const { return m_table; }

    // False for a command whose window this run does not have (yet): its action stays
    // hidden, and so do the buttons that stand for it. Opening a camera needs the video
    // windows, the roll call its panel; announcements and invitations have no dialog.
    static bool commandHasWindow(int id);

  private:
    void buildTable();
    void updateMemberAction(QAction* action, int id, int termId);
    void updateAction(QAction* action, int id);
    void applyMemberRules(QAction* action, int id, int termId);
    void applyMeetingRules(QAction* action, int id);

    const UIBusinessMgr* m_business;
    const OemInfo* m_oem;
    const ActionContext* m_context = nullptr;
    std::array<QAction*, ACT_COUNT> m_actions{};
    std::vector<ActionDef> m_table;
    bool m_serviceMode = false;
};
