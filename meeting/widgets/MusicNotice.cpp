#include "meeting/widgets/MusicNotice.h"

#include <QCoreApplication>

QString musicNoticeText(const QString& operatorName, bool playing)
{
    // The status bar's music button said it first: its catalogue context keeps the
    // translations.
    return playing ? QCoreApplication::translate("bgMusicPage", "%1 set to play the background music.")
                         .arg(operatorName)
                   : QCoreApplication::translate("bgMusicPage", "%1 set to stop the background music.")
                         .arg(operatorName);
}
