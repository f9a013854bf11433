/*
 * Registers MemberLib::instance as the factory for MODULE_MEMBER in the module registry.
 */
#include "meeting/members/MemberModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/members/MemberLib.h"

void registerMemberModule()
{
    addModuleFactory(MODULE_MEMBER, &MemberLib::instance);
}
