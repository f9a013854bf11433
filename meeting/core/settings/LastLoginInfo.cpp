// Kept apart from the store: it is the one entry that needs the start parameters.
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/AppParameter.h"

void getLastLoginInfo(LastLoginInfo& out)
{
    getLastLoginInfo(*getAppParameter(), *getAppDataSaveFile(), out);
}
