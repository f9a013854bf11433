// What the meeting information panel's files share beside the console's module accessors
// (ConsoleModules.h): the audio and login modules, its boxes and its clock texts.
#pragma once

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "telephone/ui/ConsoleModules.h"

#include <QString>

namespace telcon::confinfo {

// The portal page of the meeting's recordings (the web server's URL table).
constexpr int kRecordPageUrl = 16;
// How long the hint about calling in waits after the conference began.
constexpr int kCallInHintMs = 20000;

inline AudioMgr* panelAudio()
{
    return moduleAs<AudioMgr>(MODULE_AUDIO);
}

inline CLoginMgr* panelLogin()
{
    return moduleAs<CLoginMgr>(MODULE_LOGIN);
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
