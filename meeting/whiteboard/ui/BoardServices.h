// What the board widgets ask of the rest of the meeting: the member module, the main
// window (dialog parent, system messages) and members' nicknames. GUI thread only.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/fullMeetUi.h"

namespace boardsvc {

inline CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

inline QWidget* mainWidget()
{
    fullMeetUi* ui = getFullMeetUi();
    return ui ? ui->getMainWidget() : nullptr;
}

inline void showSystemMessage(const QString& text)
{
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(text, 0);
}

inline QString nicknameOf(short termId)
{
    CMemberMgr* m = members();
    return m ? m->getNickname(termId) : QString::number(termId);
}

inline short myTermId()
{
    CMemberMgr* m = members();
    return m ? m->getMyTermID() : 0;
}

// The member right to create boards.
constexpr int kRightCreateBoards = 6;

// The meeting actions the boards use.
constexpr int kActionNewWhiteboard = 45;
constexpr int kActionImportWhiteboard = 46;
constexpr int kActionNewDocument = 47;
constexpr int kActionNewDocumentByPhoto = 48;

// The help pop-up on the presenter's marker.
constexpr int kHelpHotspot = 29;
// The help pop-up on the board's full-screen button.
constexpr int kHelpFullScreenButton = 41;

// The mask of a dialog title bar with the close button only.
constexpr int kTitleBarCloseOnly = 1;

} // namespace boardsvc
