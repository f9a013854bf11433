// Names the virtual printer is known by: shared by the printer manager, its backend
// and the tests, which must agree byte for byte with what the print service stores.
#pragma once

namespace printer {

constexpr const char* kPrinterName = "ZTPrinter";
// The NickName of the printer's PPD, which the print service reports as the queue's
// make and model: the removal finds our queues by it.
constexpr const char* kDriverName = "ZTPrinterDRV";
constexpr const char* kBackendScheme = "ztprinter";
constexpr const char* kDeviceUri = "ztprinter:/";
constexpr const char* kVersionComment = "Ver:1.5.0;";
constexpr const char* kErrorPolicy = "abort-job";
constexpr const char* kBackendFile = "ztprinter";
constexpr const char* kPpdFile = "ZTPrinter.ppd";
// The queue's filter for plain text, named by the PPD.
constexpr const char* kTextFilterFile = "ztprinter-text";
// The spooler's unit for the service manager.
constexpr const char* kSpoolerService = "cups";

} // namespace printer
