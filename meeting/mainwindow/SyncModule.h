// Joins the view synchronisation to the meeting run: the factory of module 5 and the
// services it reaches through the module table.
#pragma once

void registerSyncModule();
