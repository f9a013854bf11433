#include "meeting/core/settings/OemSettingsStore.h"

OemSettings* defaultOemSettings()
{
    // Never destroyed, like the store beneath it: product information lives until the
    // process is terminated.
    static OemSettingsStore* const settings = new OemSettingsStore(*getAppDataSaveFile());
    return settings;
}
