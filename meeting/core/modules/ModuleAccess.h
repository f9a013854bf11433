// The typed accessor of the module registry: a module through the interface its callers
// use, with one log line when the run holds no such module.
#pragma once

#include "meeting/core/modules/ModuleRegistry.h"

// Logs, once per id for the life of the process, that a caller asked for a module
// the run does not hold (empty entry) or that is not of the asked interface.
void logMissingModule(int id, bool wrongType);

// The created module of an id through the interface its callers use, e.g.
// moduleAs<CLoginMgr>(MODULE_LOGIN); null, and one log line, when the run holds no
// such module.
template <class T> T* moduleAs(int id)
{
    CModelBase* base = getModel(id);
    T* typed = dynamic_cast<T*>(base);
    if (!typed)
        logMissingModule(id, base != nullptr);
    return typed;
}
