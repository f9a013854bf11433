// The handle the launcher passes to a meeting library's Init: it leads to the
// launcher's product resources.
#pragma once

void* launcherInstanceHandle();
