// How the meeting library takes notices and roll calls in: modules 15 and 16 join the
// registry.
#pragma once

// Call before the run creates its modules.
void registerNoticeModules();
