// The print spooler as a service: it counts as running when the print server answers,
// and it is started, stopped and set to start at boot through the service manager
// (`systemctl`, or the program that ZENTOR_SYSTEMCTL names).
#pragma once

namespace printer {

// Start type values as the log shows them.
enum class SpoolerStartType { Automatic = 2, Manual = 3, Disabled = 4 };

bool spoolerRunning();
bool StartSpooler();
bool StopSpooler();

} // namespace printer
