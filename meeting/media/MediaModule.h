// Adds the media sharing module's factory (module 9) to the registry; the meeting
// library calls it before the run creates the modules.
#pragma once

void registerMediaModule();
