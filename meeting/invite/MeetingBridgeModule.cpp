/*
 * Registers the bridge module's factory; the module itself is built later.
 */
#include "meeting/invite/MeetingBridgeModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/invite/MeetingBridgeLib.h"

void registerMeetingBridgeModule()
{
    addModuleFactory(MODULE_BRIDGE, &MeetingBridgeLib::instance);
}
