/*
 * Registers IMLib::instance as the factory for MODULE_IM.
 */
#include "meeting/chat/ChatModule.h"

#include "meeting/chat/IMLib.h"
#include "meeting/core/modules/ModuleRegistry.h"

void registerChatModule()
{
    addModuleFactory(MODULE_IM, &IMLib::instance);
}
