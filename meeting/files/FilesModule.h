// Adds the factories of the file-notice module (10), the transfer engine (11) and the
// server-side conversion (12) to the registry; the meeting library calls it before the
// run creates the modules.
#pragma once

void registerFilesModules();
