#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <map>

namespace {

// Factories of the modules: each module's library adds its own before the run starts,
// so the registry never names an implementation.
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

// Id 2 never has a factory. Re-registering replaces, so a second call leaves the map
// unchanged.
void registerModuleFactories(ModuleRegistry& registry)
{
    for (const auto& [id, factory] : addedFactories())
        registry.addFactory(id, factory);
}
