// The language of a program's texts, one rule for the launcher, the meeting library and
// the console: the stored "Language" of "UserCfg.ini" when one is set, else the system's
// locale. A program stores the language only when the user chooses one.
#pragma once

#include <QLocale>
#include <QString>

namespace platform {

// stored when it is not empty; else "zh_CN" for a Chinese locale and "en_US" for any
// other, the "C" locale of a bare system included.
QString chooseUiLanguage(const QString& stored, const QLocale& system);
// The same with the locale the environment names (LC_ALL, LC_MESSAGES, LANG).
QString chooseUiLanguage(const QString& stored);

} // namespace platform
