/*
 * Hands the registry the address of each module's instance function, not a module, so nothing is
 * constructed in these lines.
 */
#include "meeting/files/FilesModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/files/FileCtlLib.h"
#include "meeting/files/FileSvrCoverLib.h"
#include "meeting/files/ShareFile.h"

void registerFilesModules()
{
    addModuleFactory(MODULE_FILE_TRANS_NOTIFY, &FileCtlLib::instance);
    addModuleFactory(MODULE_FILE_TRANSFER, &ShareFile::instance);
    addModuleFactory(MODULE_FILE_SVRCOVER, &FileSvrCoverLib::instance);
}
