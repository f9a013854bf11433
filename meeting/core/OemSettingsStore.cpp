#include "meeting/core/OemInfo.h"

// The settings store is not linked into the core yet: product information then runs
// with the launcher's built-in values only (no language choice, no configured servers).
OemSettings* defaultOemSettings()
{
    return nullptr;
}
