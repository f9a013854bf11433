#include "platform/MeetParamKeys.h"

#include <QHash>

int meetParamKeyClass(const QByteArray& key)
{
    static const QHash<QByteArray, int> table = {
        {"-SPVER", MeetParamClassLauncher},  {"-DOMAIN", MeetParamClassLauncher},
        {"-UPDSVR", MeetParamClassLauncher}, {"-ACSSVR", MeetParamClassLauncher},
        {"-PHONBK", MeetParamClassLauncher}, {"-BZTYPE", MeetParamClassLauncher},
        {"-TUNNEL", MeetParamClassLauncher}, {"-UPTP", MeetParamClassLocal},
        {"-SLIC", MeetParamClassLocal},      {"-DIR", MeetParamClassLocal},
        {"-MTDMP", MeetParamClassLocal},
    };
    return table.value(key, MeetParamClassRun);
}
