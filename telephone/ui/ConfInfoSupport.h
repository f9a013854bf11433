// What the meeting information panel's files share: the modules it reaches, its system
// messages and boxes, and its clock texts.
#pragma once

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VPstnCtrol.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QString>

namespace telcon::confinfo {

// The portal page of the meeting's recordings (the web server's URL table).
constexpr int kRecordPageUrl = 16;
// How long the hint about calling in waits after the conference began.
constexpr int kCallInHintMs = 20000;

inline CMemberMgr* panelMembers()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

inline AudioMgr* panelAudio()
{
    return moduleAs<AudioMgr>(MODULE_AUDIO);
}

// Module 2 of the console's table holds the telephone-conference control.
inline VPstnCtrol* panelPstn()
{
    return moduleAs<VPstnCtrol>(MODULE_INVITE);
}

inline CLoginMgr* panelLogin()
{
    return moduleAs<CLoginMgr>(MODULE_LOGIN);
}

inline void panelSysMsg(const QString& text)
{
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(text, 0);
}

// "hh:mm:ss".
inline QString clockText(int seconds)
{
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3").arg(two(seconds / 3600), two(seconds % 3600 / 60), two(seconds % 60));
}

inline void showFailure(QWidget* parent, const QString& title, const QString& text)
{
    ZTMsgBox::information(parent, title, text, ZTMsgBox::Ok, 0, -1);
}

} // namespace telcon::confinfo
