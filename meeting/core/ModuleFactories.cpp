#include "meeting/core/FlkIncLib.h"
#include "meeting/core/ModuleLog.h"
#include "meeting/core/ModuleRegistry.h"

#include <map>

namespace {

// Factories of modules this library cannot link (they link it): added by the library
// that carries them before the run starts.
std::map<int, ModelFactory>& addedFactories()
{
    static std::map<int, ModelFactory>* const added = new std::map<int, ModelFactory>;
    return *added;
}

} // namespace

bool addModuleFactory(int id, ModelFactory factory)
{
    if (id < 0 || id >= MODULE_COUNT || !factory) {
        zlog::Main.error("addModuleFactory(%d) refused!", id);
        return false;
    }
    addedFactories()[id] = factory;
    return true;
}

// Each feature module adds its factory here as it joins the library (id 2 never has
// one). Re-registering replaces, so a second call leaves the map unchanged.
void registerModuleFactories(ModuleRegistry& registry)
{
    registry.addFactory(MODULE_FERRYLINK, &FlkIncLib::create);
    for (const auto& [id, factory] : addedFactories())
        registry.addFactory(id, factory);
}
