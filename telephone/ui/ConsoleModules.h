// What the console's widgets share about the modules they reach through the registry:
// the typed accessors (null when the run holds no such module), the conference state,
// the status-bar line, and the numbers their rules name.
#pragma once

#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/VPstnCtrol.h"
#include "meeting/core/modules/fullMeetUi.h"

#include <QString>

namespace telcon {

// Terminal type of a telephone participant.
constexpr char kTelephone = 2;
// Option bit: the entrance and exit tone plays.
constexpr int kToneBit = 0x80;
// Telephone rows (invitees plus participants) from which the tone is switched off.
constexpr int kToneRows = 10;
constexpr int kNicknameMax = 30;

inline CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

// The invitation module (the registry keeps it under the "PSTNCTL" id).
inline CInvite* invite()
{
    return moduleAs<CInvite>(MODULE_PSTNCTL);
}

// The telephone-conference control (the registry keeps it under the "INVITE" id).
inline VPstnCtrol* pstn()
{
    return moduleAs<VPstnCtrol>(MODULE_INVITE);
}

inline bool conferenceBegan()
{
    VPstnCtrol* p = pstn();
    return p && p->isConferenceBegan();
}

inline QString hostPhone()
{
    VPstnCtrol* p = pstn();
    return p ? p->getPSTNHostPhone() : QString();
}

// A line in the status bar's system messages.
inline void sysMsg(const QString& text)
{
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(text, 0);
}

} // namespace telcon
