/*
 * Hands the registry KWhiteBoardCommunication::instance as the factory of MODULE_WHITE_BOARD,
 * without calling it here.
 */
#include "meeting/whiteboard/WhiteboardModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/whiteboard/KWhiteBoardCommunication.h"

void registerWhiteboardModule()
{
    addModuleFactory(MODULE_WHITE_BOARD, &KWhiteBoardCommunication::instance);
}
