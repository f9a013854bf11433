// How the meeting library takes the whiteboard in: module 13 joins the registry.
#pragma once

// Call before the run creates its modules.
void registerWhiteboardModule();
