// How the meeting library takes the login module in: module 0 joins the registry, and
// the media transport (module 4) learns the login's facts through it.
#pragma once

// Call before the run creates its modules.
void registerLoginModule();
// Lets the media transport (module 4) learn the login's facts through the registry,
// whichever login module the library registers; registerLoginModule does it too.
void connectFerrylinkToLogin();
