/*
 * Registers the address of KMediaMgr::instance, so registering alone creates nothing.
 */
#include "meeting/media/MediaModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/media/KMediaMgr.h"

void registerMediaModule()
{
    addModuleFactory(MODULE_MEDIA, &KMediaMgr::instance);
}
