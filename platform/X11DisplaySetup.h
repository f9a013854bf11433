// One lock for every display connection of our own (capture, one-shot grabs, remote
// input, key state, idle time), held while a connection is opened and set up (extension
// queries included) or closed: the X libraries keep per-display extension records in
// process-wide lists, and setting connections up and tearing them down on two threads at
// once has crashed the process. Requests on an open connection need no lock. Recursive:
// a closer may run inside an opener.
#pragma once

#include <mutex>

namespace platform {

std::unique_lock<std::recursive_mutex> lockDisplaySetup();

} // namespace platform
