// How the meeting library takes the member module in: module 1 joins the registry.
#pragma once

// Call before the run creates its modules.
void registerMemberModule();
