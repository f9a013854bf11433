// How a deliverable takes the invitation module in: module 3 joins the registry.
#pragma once

// Call before the run creates its modules.
void registerInviteModule();
