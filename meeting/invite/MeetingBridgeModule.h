// How the meeting library takes the bridge module in: module 6 joins the registry.
#pragma once

// Call before the run creates its modules.
void registerMeetingBridgeModule();
