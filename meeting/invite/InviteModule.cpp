/*
 * Hands over only a function pointer; the module is built when that factory first runs.
 */
#include "meeting/invite/InviteModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/invite/InviteLib.h"

void registerInviteModule()
{
    addModuleFactory(MODULE_PSTNCTL, &InviteLib::instance);
}
