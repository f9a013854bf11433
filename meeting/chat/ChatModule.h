// How the meeting library takes the chat in: module 17 joins the registry.
#pragma once

// Call before the run creates its modules.
void registerChatModule();
