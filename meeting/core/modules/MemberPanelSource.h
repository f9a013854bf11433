// Where the right bar's member item gets its content: the member list's widgets register a
// source; without one the item stays empty. The pieces come apart because the item puts
// the management buttons into its title strip and the own microphone onto the floating bar.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

class MemberPanelSource : public ProcessInstance<MemberPanelSource> {
  public:
    // A member's microphone or camera button as the member list keeps it: its picture
    // (index into iconPath) and the job a press performs (15: nothing to do).
    struct MediaButton {
        int iconIndex = 0;
        int job = kNoJob;
    };
    static constexpr int kNoJob = 15;

    virtual ~MemberPanelSource() = default;
    // The member page inside `parent`; the member notices go to `systemMessage` (the
    // window's system messages).
    virtual QWidget*
    createMemberPage(QWidget* parent,
                     std::function<void(const QString& text, short termId)> systemMessage) = 0;
    // Calls `titleChanged` with the page's list mode whenever its title changes and
    // `eventNeedDeal` when something asks for the user; both end with `receiver`.
    virtual void watchMemberPage(QWidget* page, QObject* receiver,
                                 std::function<void(bool listMode)> titleChanged,
                                 std::function<void()> eventNeedDeal) = 0;
    // Makes the page announce its title (list mode) again.
    virtual void emitTitleChanged(QWidget* page) = 0;
    // The member-management buttons, following `updateManageButtons`.
    virtual QWidget* createManageButtons(QWidget* parent) = 0;
    virtual void updateManageButtons(QWidget* buttons, bool listMode) = 0;
    // Calls `audioChanged` / `videoChanged` with the terminal whose microphone / camera
    // button changed; both end with `receiver`. Need the page made first.
    virtual void watchMediaButtons(QObject* receiver, std::function<void(short termId)> audioChanged,
                                   std::function<void(short termId)> videoChanged) = 0;
    virtual MediaButton audioButton(short termId) = 0;
    virtual MediaButton videoButton(short termId) = 0;
    virtual QString iconPath(int index) = 0;
    virtual QString jobToolTip(int job) = 0;
    virtual QString jobName(int job) = 0;
    // Performs the job a terminal's microphone / camera button offers.
    virtual void clickAudio(short termId) = 0;
    virtual void clickVideo(short termId) = 0;
    // The member list's own microphone button was pressed.
    virtual void clickOwnMic() = 0;
    // Tells the user that the system muted `device` and offers to turn the mute off.
    virtual void showMutePrompt(const QString& device, QWidget* parent) = 0;
};
