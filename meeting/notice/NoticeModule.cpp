/*
 * Hands the registry both modules' instance functions as pointers, without calling either one
 * itself.
 */
#include "meeting/notice/NoticeModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/notice/NoticeLib.h"
#include "meeting/notice/RollCallLib.h"

void registerNoticeModules()
{
    addModuleFactory(MODULE_NOTICE, &NoticeLib::instance);
    addModuleFactory(MODULE_ROLLCALL, &RollCallLib::instance);
}
