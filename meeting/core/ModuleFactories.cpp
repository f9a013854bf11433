#include "meeting/core/FlkIncLib.h"
#include "meeting/core/ModuleRegistry.h"

// Each feature module adds its factory here as it joins the library (id 2 never has
// one). Re-registering replaces, so a second call leaves the map unchanged.
void registerModuleFactories(ModuleRegistry& registry)
{
    registry.addFactory(MODULE_FERRYLINK, &FlkIncLib::create);
}
