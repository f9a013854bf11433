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
    // How the own microphone button looks for a terminal.
    struct MicLook {
        QString iconPath;
        QString toolTip;
        bool enabled = true;
    };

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
    // Calls `changed` with the terminal whose microphone button changed; ends with
    // `receiver`. Needs the page made first.
    virtual void watchAudioButtons(QObject* receiver, std::function<void(short termId)> changed) = 0;
    virtual MicLook audioLook(short termId) = 0;
    // The member list's own microphone button was pressed.
    virtual void clickOwnMic() = 0;
};
