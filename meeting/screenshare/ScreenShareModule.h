// How the meeting library takes the screen-share module in: module 14 joins the registry.
#pragma once

// Call before the run creates its modules.
void registerScreenShareModule();
