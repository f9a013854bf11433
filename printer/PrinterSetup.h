// Installing, checking and removing the virtual printer on the print service:
// the backend program copied into the service's backend folder, its text filter into
// the service's filter folder, a queue "ZTPrinter"
// on the device "ztprinter:/" with our PPD (whose NickName names the driver), the
// version in the queue's comment, and the user's old spool folder cleared.
//
// The driver files come from "ZTPrint/<x64|x86>/" in the system's driver folder
// ("/usr/lib/zentor/", where the root installation step puts them; never the program
// folder, which is the user's): they and their folders must be root's and writable by
// no one else. ZENTOR_PRINTER_DRIVER_DIR names another driver folder (tests; the same
// ownership rule holds). The backend folder is the print service's
// ("/usr/lib/cups/backend") unless ZENTOR_CUPS_BACKEND_DIR names another.
#pragma once

#include <string>

namespace printer {

// Exit codes of the three commands.
enum SetupResult {
    kSetupOk = 0,
    kNotInstalled = 2,
    kRemoveFailed = 3,
    kCopyFailed = 4,
    kSpoolerFailed = 8,
    kPortFailed = 9,
    kDriverFailed = 10,
    kPrinterFailed = 11,
    kSpoolDirFailed = 12,
};

int OnSetup();
int OnCheckSetup();
int OnUnsetup();

// The driver sub-folder for a machine name as uname reports it ("x64/", "x86/"), or
// "" with the architecture number that the log names when there is none.
std::string driverSubFolder(const std::string& machine, int* architecture);
std::string backendDir();
// The print service's filter folder ("/usr/lib/cups/filter" unless ZENTOR_CUPS_FILTER_DIR
// names another), where the text filter goes.
std::string filterDir();
// The folder holding "ZTPrint/", with a trailing "/".
std::string driverRootDir();

} // namespace printer
