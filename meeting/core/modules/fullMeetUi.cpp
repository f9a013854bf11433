#include "meeting/core/modules/fullMeetUi.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "platform/FileHelpers.h"

QString fullMeetUi::lastSaveDir() const
{
    return m_lastSaveDir.isEmpty() ? getDocumentsDir() : m_lastSaveDir;
}

QString fullMeetUi::getLastSavePath()
{
    // Paths keep "/" on this platform (every folder helper hands them out that way), so
    // the remembered folder is only given its closing separator.
    QString path = getAppDataSaveFile()->getString(AppData::lastSavePath);
    if (path.isEmpty())
        path = getDocumentsDir();
    addPathSeparator(path);
    return path;
}
