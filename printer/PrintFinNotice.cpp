/*
 * Records a finished print job in the job's own INI file and then releases the semaphore whose
 * name that file holds. The job name leads to the file, the file leads to the semaphore, so each
 * step needs the one before it. The first failure ends the call with a code that tells which stage
 * was reached.
 */
#include "printer/PrintFinNotice.h"

#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "platform/NamedSemaphore.h"
#include "printer/JobFiles.h"
#include "printer/SpoolhandLog.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace printer {

int OnNotifyPrintFin(int jobId, int pageCount, const std::string& name)
{
    sphdInfo("OnNotifyPrintFin! jobID:%d, pageCount:%d, fileName:%s", jobId, pageCount, name.c_str());
    const std::string dataDir = platform::zentorDataDir(getuid());
    if (dataDir.empty()) {
        sphdWarn("Spoolhand: GetZTPrintDir failed! errcode:%d", ENOENT);
        return kJobFileMissing;
    }
    if (!isJobName(name)) {
        sphdWarn("Spoolhand: not a print job name! (%s)", name.c_str());
        return kJobFileMissing;
    }
    const std::string path = jobIniPath(dataDir, name);
    struct stat st {};
    // The file must exist already: a notice completes a known job and does not start a new one.
    if (stat(path.c_str(), &st) != 0) {
        sphdWarn("Spoolhand: RsltFile not exist! errcode:%d, file:%s", errno, path.c_str());
        return kJobFileMissing;
    }
    platform::IniFile ini(path);
    const std::string id = std::to_string(jobId);
    const std::string count = std::to_string(pageCount);
    if (!ini.writeString(kJobSection, "JobID", id.c_str())) {
        sphdError("Spoolhand: write rslt file jobid failed! errcode:%d", errno);
        return kJobFileWriteFailed;
    }
    if (!ini.writeString(kJobSection, "Count", count.c_str())) {
        sphdError("Spoolhand: write rslt file pagecount failed! errcode:%d", errno);
        return kJobFileWriteFailed;
    }
    // STATE comes after JobID and Count, so a reader that finds "2" here also finds both numbers
    // written.
    if (!ini.writeString(kJobSection, "STATE", "2")) {
        sphdError("Spoolhand: write rslt file fin state failed! errcode:%d", errno);
        return kJobFileWriteFailed;
    }
    char eventName[256] = {};
    ini.readString(kJobSection, "EvtName", "", eventName, sizeof eventName);
    if (!eventName[0]) {
        sphdError("Spoolhand: get print finish evtname is empty! (%s)", path.c_str());
        return kSemaphoreFailed;
    }
    // This name comes out of the file, not from the caller, so it has to pass the same test as the
    // job name.
    if (!isJobName(eventName)) {
        sphdError("Open finEvt(%s) failed! err:%d", eventName, EINVAL);
        return kSemaphoreFailed;
    }
    platform::NamedSemaphore semaphore;
    if (const int error = semaphore.open(eventName)) {
        sphdError("Open finEvt(%s) failed! err:%d", eventName, error);
        return kSemaphoreFailed;
    }
    // Released last, when all three values are written; a failure here returns 15 but leaves STATE
    // at "2".
    if (const int error = semaphore.release()) {
        sphdError("Open finEvt(%s) failed! err:%d", eventName, error);
        return kSemaphoreFailed;
    }
    return kPrintFinOk;
}

} // namespace printer
