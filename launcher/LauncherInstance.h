// The handle the launcher passes to a meeting library's Init: its table of product
// resources (string resources 1000-1007 and the program icon 128), so that a
// rebranded launcher carries its own product data.
#pragma once

#include "platform/LauncherResources.h"

const ZtLauncherResources* launcherResourceTable();
void* launcherInstanceHandle();
