// How the meeting library takes the questions in: module 18 joins the registry.
#pragma once

// Call before the run creates its modules.
void registerQaModule();
