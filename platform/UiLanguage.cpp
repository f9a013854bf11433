#include "platform/UiLanguage.h"

namespace platform {

QString chooseUiLanguage(const QString& stored, const QLocale& system)
{
    if (!stored.isEmpty())
        return stored;
    // Simplified Chinese is the only other language the programs carry; "C" names none.
    return system.language() == QLocale::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en_US");
}

QString chooseUiLanguage(const QString& stored)
{
    return chooseUiLanguage(stored, QLocale::system());
}

} // namespace platform
