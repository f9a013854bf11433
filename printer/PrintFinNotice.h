// The notice that a print job is finished: the printer side ran the printer manager
// with "-prtfin"; the job's file receives the job id, the page count and the finished
// state, then the job's semaphore wakes the waiting conversion.
#pragma once

#include <string>

namespace printer {

enum PrintFinResult {
    kPrintFinOk = 0,
    kJobFileMissing = 13,
    kJobFileWriteFailed = 14,
    kSemaphoreFailed = 15
};

// Only "{hex-hex}" job names and semaphore names pass: anything else ends with 13
// (name) or 15 (semaphore name) before it is used in a path or a semaphore.
int OnNotifyPrintFin(int jobId, int pageCount, const std::string& name);

} // namespace printer
