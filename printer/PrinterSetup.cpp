/*
 * Installs, checks and removes the virtual printer on the print service. Setup first runs the
 * complete removal, then copies the programs, makes sure the spooler runs, tests the PPD and the
 * device, and adds the queue; each step relies on what the earlier ones left behind. Driver files
 * are opened through one ownership test wherever they are needed, and the PPD is opened afresh by
 * each step that uses it. No state is kept between calls: the queues, the files and the
 * environment are looked at again each time.
 */
#include "printer/PrinterSetup.h"

#include "platform/DataDir.h"
#include "platform/FileDescriptor.h"
#include "platform/ProgramDir.h"
#include "printer/CallerIdentity.h"
#include "printer/CupsClient.h"
#include "printer/JobFiles.h"
#include "printer/PrinterNames.h"
#include "printer/SafeTree.h"
#include "printer/SpoolerService.h"
#include "printer/SpoolhandLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace printer {

namespace {
// Architecture numbers as the log has always named them.
constexpr int kArchArm = 5;
constexpr int kArchIa64 = 6;
constexpr int kArchArm64 = 12;
constexpr int kArchUnknown = 0xFFFF;

// A failed uname gives "", which driverSubFolder treats like any unknown machine, so the caller
// needs no separate error path.
std::string machineName()
{
    utsname name{};
    return uname(&name) == 0 ? name.machine : "";
}

// "ZTPrint/x64/" and the like, relative to the program folder; "" when the machine
// has no driver (logged).
std::string driverSourceFolder()
{
    // Filled in by driverSubFolder for the log line only; the empty folder, not the number, is
    // what marks a missing driver.
    int architecture = 0;
    const std::string sub = driverSubFolder(machineName(), &architecture);
    if (sub.empty()) {
        sphdError("Unspport sys type: %d", architecture);
        return {};
    }
    return "ZTPrint/" + sub;
}

// A driver file opened only when it and its folders below the driver folder are
// this account's and writable by no one else; logged otherwise.
int openDriverFile(const std::string& sourceFolder, const char* file)
{
    // On an x86_64 machine the PPD becomes "ZTPrint/x64/ZTPrinter.ppd", and openTrustedFile tests
    // ZTPrint, x64 and the file in turn.
    const std::string relative = sourceFolder + file;
    const int fd = openTrustedFile(driverRootDir(), relative, geteuid());
    if (fd == -EPERM)
        sphdError("driver file not trusted, not owned by this account or writable by others! (%s%s)",
                  driverRootDir().c_str(), relative.c_str());
    // The negative errno goes back unchanged. Callers compare it with -EPERM to avoid logging the
    // same refusal twice, and negate it for their own messages.
    return fd;
}

// Copies from fd into dir/name through a temporary file and a rename, so the
// print service never runs a half-written backend.
int copyByRename(int sourceFd, const std::string& dir, const std::string& name, mode_t mode)
{
    // The temporary file lies in the target folder itself because rename cannot move a file across
    // file systems.
    std::string tmp = dir + "/." + name + ".XXXXXX";
    // mkostemp writes the chosen name over the X characters, so it needs a writable,
    // zero-terminated buffer; tmpPath holds the real name afterwards.
    std::vector<char> tmpPath(tmp.begin(), tmp.end());
    tmpPath.push_back('\0');
    platform::FileDescriptor out(mkostemp(tmpPath.data(), O_CLOEXEC));
    if (out.get() < 0)
        return errno;
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(sourceFd, buffer, sizeof buffer);
        // A signal that arrives before any data was read is no failure; the same read is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if (!platform::writeAll(out.get(), buffer, static_cast<size_t>(n))) {
            // The error must not be 0 here, or the steps below would rename a cut-off file into
            // place; EIO stands in when errno says nothing.
            error = errno ? errno : EIO;
            break;
        }
    }
    // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly, which the
    // umask does not alter. fsync comes before the rename so that the final name does not appear
    // ahead of the contents on disk.
    if (!error && (fchmod(out.get(), mode) != 0 || fsync(out.get()) != 0))
        error = errno;
    // The rename replaces an existing file in one step; a process still running the old program
    // keeps the old file.
    if (!error && rename(tmpPath.data(), (dir + "/" + name).c_str()) != 0)
        error = errno;
    // After any failure the temporary file is removed, and a file already at the final name stays
    // as it was.
    if (error)
        unlink(tmpPath.data());
    return error;
}

// Copies the backend and the text filter, after testing the PPD. The PPD and the backend are both
// opened before the first copy, so a refusal of either leaves the service's folders untouched.
// When the filter fails, the new backend is already in place; a later removalPass takes it away.
bool CopyFilesToDriverDir()
{
    sphdInfo("CopyFilesToDriverDir...");
    const std::string source = driverSourceFolder();
    if (source.empty()) {
        sphdError("CopyFilesToDriverDir failed, srcPath is empt!");
        return false;
    }
    const std::string from = driverRootDir() + source + kBackendFile;
    const std::string to = backendDir() + "/" + kBackendFile;
    // The PPD is handed to the service later: it must be as safe as the backend.
    {
        // Opened only for the test: the PPD is not copied, and InstallDrv and InstallPrinter open
        // it again.
        platform::FileDescriptor ppd(openDriverFile(source, kPpdFile));
        if (ppd.get() < 0) {
            if (ppd.get() != -EPERM)
                sphdError("copy file failed! (errCode:%d)(%s->%s)", -ppd.get(),
                          (driverRootDir() + source + kPpdFile).c_str(), "");
            return false;
        }
    }
    platform::FileDescriptor backend(openDriverFile(source, kBackendFile));
    if (backend.get() < 0) {
        if (backend.get() != -EPERM)
            sphdError("copy file failed! (errCode:%d)(%s->%s)", -backend.get(), from.c_str(), to.c_str());
        return false;
    }
    // 0700: the print service runs the backend as root, which it needs to read the
    // job and take on the job owner's ids.
    if (const int error = copyByRename(backend.get(), backendDir(), kBackendFile, 0700)) {
        sphdError("copy file failed! (errCode:%d)(%s->%s)", error, from.c_str(), to.c_str());
        return false;
    }
    // 0755: filters run as the print service's unprivileged user.
    const std::string filterFrom = driverRootDir() + source + kTextFilterFile;
    const std::string filterTo = filterDir() + "/" + kTextFilterFile;
    platform::FileDescriptor filter(openDriverFile(source, kTextFilterFile));
    if (filter.get() < 0) {
        if (filter.get() != -EPERM)
            sphdError("copy file failed! (errCode:%d)(%s->%s)", -filter.get(), filterFrom.c_str(),
                      filterTo.c_str());
        return false;
    }
    if (const int error = copyByRename(filter.get(), filterDir(), kTextFilterFile, 0755)) {
        sphdError("copy file failed! (errCode:%d)(%s->%s)", error, filterFrom.c_str(), filterTo.c_str());
        return false;
    }
    return true;
}

// The value of "*NickName:" in the PPD text.
std::string ppdNickName(const std::string& text)
{
    // Goes line by line and stops at the first line that begins with the key. For *NickName:
    // "ZTPrinterDRV" it returns ZTPrinterDRV. A line without two quotes gives "", which InstallDrv
    // then rejects as a wrong name.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        // For a last line without a newline, end is text.size(), so pos passes the size and the
        // loop ends.
        pos = end + 1;
        const std::string key = "*NickName:";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos)
            return {};
        return line.substr(open + 1, close - open - 1);
    }
    return {};
}

// Changes nothing on the system: it reads the PPD and requires its NickName to equal kDriverName.
// That equality matters later, since removalPass recognises our queues by this name and would pass
// over a queue made with another one.
bool InstallDrv()
{
    sphdInfo("InstallDrv...");
    const std::string source = driverSourceFolder();
    platform::FileDescriptor ppd(source.empty() ? -ENOENT : openDriverFile(source, kPpdFile));
    if (ppd.get() < 0) {
        sphdError("install drv failed, errcode:%d", -ppd.get());
        return false;
    }
    // A PPD is small; anything past this is not ours.
    std::string text;
    char buffer[8192];
    ssize_t n;
    // The size is tested before each read, so the text can exceed 1 MiB by less than one buffer. A
    // read error also ends the loop, and the name test then decides on what was read.
    while (text.size() < (1u << 20) && (n = ::read(ppd.get(), buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    if (ppdNickName(text) != kDriverName) {
        sphdError("install drv failed, errcode:%d", EINVAL);
        return false;
    }
    sphdInfo("Install drv success!");
    return true;
}

// Adds no port itself. It asks the print service for the devices of our scheme and succeeds when
// "ztprinter:/" is among them, which depends on the backend having been copied and the spooler
// running.
bool AddLocalPort()
{
    sphdInfo("AddLocalPort...");
    CupsClient client;
    std::vector<std::string> uris;
    if (!client.listDevices(kBackendScheme, uris)) {
        sphdError("FAILED OPEN LOCAL PORT MONITOR, errcode:%d", client.lastError());
        return false;
    }
    for (const std::string& uri : uris) {
        if (uri == kDeviceUri) {
            sphdInfo("Add Local Port success!");
            return true;
        }
    }
    sphdError("FAILED ADD LOCAL PORT, errcode:%d", ENOENT);
    return false;
}

// The caller's old spool folder goes; the conversion makes it again with its
// printer configuration.
bool clearSpoolDir()
{
    const Caller caller = currentCaller();
    // The result is tested before any path is worked out, so the folder is not touched when the
    // switch to the caller failed.
    ActAsCaller as(caller);
    if (!as.ok()) {
        sphdInfo("Spoolhand: GetZTPrintDir failed! errcode:%d", errno);
        return false;
    }
    const std::string dataDir = platform::zentorDataDir(caller.uid);
    if (dataDir.empty()) {
        sphdInfo("Spoolhand: GetZTPrintDir failed! errcode:%d", ENOENT);
        return false;
    }
    // A spool folder that does not exist counts as removed, so a first installation passes here.
    if (!removeTree(spoolDir(dataDir))) {
        sphdInfo("Spoolhand: Delete old spooldir failed!");
        return false;
    }
    return true;
}

// Adds the queue, then clears the spool folder. The order shows in the result: 11 means the queue
// was not added, 12 means it was added but the old folder could not be cleared.
int InstallPrinter()
{
    sphdInfo("InstallPrinter...");
    const std::string source = driverSourceFolder();
    // An unsupported machine is turned into -ENOENT, so one test on the descriptor covers it
    // together with a PPD that cannot be opened.
    platform::FileDescriptor ppd(source.empty() ? -ENOENT : openDriverFile(source, kPpdFile));
    CupsClient client;
    const QueueSettings settings{kPrinterName, kDeviceUri, kVersionComment, kErrorPolicy};
    if (ppd.get() < 0 || !client.addQueue(settings, ppd.get())) {
        sphdError("install printer failed, errcode:%d", ppd.get() < 0 ? -ppd.get() : client.lastError());
        return kPrinterFailed;
    }
    if (!clearSpoolDir()) {
        sphdError("Set Printer spool Dir failed!");
        return kSpoolDirFailed;
    }
    sphdInfo("InstallPrinter Success!");
    return kSetupOk;
}

// One attempt to remove queues, backend and filter, stopping at the first failure. It can be run
// again after a partial success: the queues are listed anew and files already gone are accepted.
// Queues go before the backend, so a failure among them does not leave a remaining queue without
// its program.
bool removalPass()
{
    sphdInfo("UnInstallPrinterAndDrv...1");
    CupsClient client;
    std::vector<QueueEntry> queues;
    if (!client.listQueues(queues)) {
        sphdWarn("GetPrintersInfo2 failed, errcode:%d", client.lastError());
        return false;
    }
    const std::string backend = backendDir() + "/" + kBackendFile;
    struct stat st {};
    // lstat looks at the entry itself, so a link whose target is gone still counts as present and
    // is unlinked below.
    const bool backendPresent = lstat(backend.c_str(), &st) == 0;
    if (!backendPresent && errno != ENOENT) {
        sphdWarn("GetInstalledPrinterDrivers failed, errcode:%d", errno);
        return false;
    }
    sphdInfo("UnInstallPrinterAndDrv...2");
    // Every queue on our driver goes, by its own name, whatever it is called.
    for (const QueueEntry& queue : queues) {
        // Matches the driver, not kPrinterName, so a renamed queue is found too and a foreign
        // queue called "ZTPrinter" is left alone.
        if (queue.makeAndModel != kDriverName)
            continue;
        sphdInfo("RmPrinter: %s", queue.name.c_str());
        if (queue.queuedJobs != 0) {
            sphdInfo("ClearJobs printer: %s", queue.name.c_str());
            // Jobs are purged before their queue is deleted, and a failed purge keeps the queue
            // for the next attempt.
            if (!client.purgeJobs(queue.name)) {
                sphdWarn("Delete Jobs failed, errcode:%d", client.lastError());
                return false;
            }
        }
        sphdInfo("DeletePrinter printer: %s", queue.name.c_str());
        if (!client.deleteQueue(queue.name)) {
            sphdWarn("Del printer'%s' failed, errcode:%d", queue.name.c_str(), client.lastError());
            return false;
        }
    }
    if (backendPresent) {
        sphdInfo("DelDriver: %s", kDriverName);
        if (unlink(backend.c_str()) != 0 && errno != ENOENT) {
            sphdWarn("DelDriver failed, errcode:%d", errno);
            return false;
        }
    }
    const std::string filter = filterDir() + "/" + kTextFilterFile;
    // Tried without a look beforehand, since a missing filter is accepted through ENOENT.
    if (unlink(filter.c_str()) != 0 && errno != ENOENT) {
        sphdWarn("DelDriver failed, errcode:%d", errno);
        return false;
    }
    sphdInfo("UnInstallPrinterAndDrv...4");
    return true;
}

// Gives the removal two attempts with a restart of the spooler between them. The spooler has to
// run first because queues can only be listed and deleted while it answers. With nothing installed
// the first pass succeeds, so OnSetup can call this unconditionally.
bool UnInstallPrinterAndDrv()
{
    sphdInfo("UnInstallPrinterAndDrv...");
    if (!StartSpooler())
        return false;
    if (removalPass())
        return true;
    sphdInfo("UnInstallPrinterAndDrv failed, try again...");
    // The result is not looked at: if the spooler still answers, StartSpooler returns true at once
    // and the second pass goes ahead.
    StopSpooler();
    if (!StartSpooler())
        return false;
    if (removalPass())
        return true;
    sphdInfo("UnInstallPrinterAndDrv failed!");
    return false;
}
} // namespace

// Sets the number to 0 whenever a folder is returned, and to something else whenever "" is
// returned. "aarch64" gives 12, "armv7l" gives 5, and "riscv64" or an empty name gives 0xFFFF,
// which the log prints as 65535. architecture may be null.
std::string driverSubFolder(const std::string& machine, int* architecture)
{
    if (architecture)
        *architecture = 0;
    if (machine == "x86_64" || machine == "amd64")
        return "x64/";
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686")
        return "x86/";
    int number = kArchUnknown;
    // "arm64" has to be compared before the "arm" prefix, which would match it as well and report
    // 5.
    if (machine == "aarch64" || machine == "arm64")
        number = kArchArm64;
    else if (machine.compare(0, 3, "arm") == 0)
        number = kArchArm;
    else if (machine == "ia64")
        number = kArchIa64;
    if (architecture)
        *architecture = number;
    return {};
}

namespace {
// The folder the variable names, else the default; without a trailing "/".
std::string folderFromEnv(const char* variable, const char* fallback)
{
    const char* dir = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    std::string path = dir && *dir ? dir : fallback;
    // A single "/" is kept, so the root folder does not turn into an empty path; "/tmp/b//"
    // becomes "/tmp/b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

std::string filterDir()
{
    return folderFromEnv("ZENTOR_CUPS_FILTER_DIR", "/usr/lib/cups/filter");
}

std::string backendDir()
{
    return folderFromEnv("ZENTOR_CUPS_BACKEND_DIR", "/usr/lib/cups/backend");
}

std::string driverRootDir()
{
    // Callers append "ZTPrint/..." directly, so the slash that folderFromEnv strips is put back
    // exactly once.
    return folderFromEnv("ZENTOR_PRINTER_DRIVER_DIR", "/usr/lib/zentor") + "/";
}

// The else-if chain stops at the first failing step and turns it into that step's exit code; a
// failed copy, for example, ends with 4 and the spooler, PPD and device steps do not run. Steps
// already done are not undone: the removal at the start of the next run clears them. Only
// InstallPrinter chooses its own code.
int OnSetup()
{
    sphdInfo("OnSetup...");
    int result = kSetupOk;
    if (!UnInstallPrinterAndDrv())
        result = kRemoveFailed;
    else if (!CopyFilesToDriverDir())
        result = kCopyFailed;
    else if (!StartSpooler())
        result = kSpoolerFailed;
    else if (!InstallDrv())
        result = kDriverFailed;
    else if (!AddLocalPort())
        result = kPortFailed;
    else
        result = InstallPrinter();
    if (result == kSetupOk)
        sphdInfo("OnSetup success!");
    else
        sphdError("OnSetup failed! (ret: %d)", result);
    return result;
}

// Answers 0 or 2 and changes nothing on the service. Installed means a queue named kPrinterName
// whose comment equals kVersionComment exactly, so a queue from another version counts as not
// installed. The caller's data folder must also be found.
int OnCheckSetup()
{
    CupsClient client;
    std::vector<QueueEntry> queues;
    if (!client.listQueues(queues)) {
        sphdError("EnumPrinters failed! errcode:%d", client.lastError());
        // Drops whatever a failed listing may have left, so the search below finds nothing and the
        // answer is "not installed".
        queues.clear();
    }
    const QueueEntry* found = nullptr;
    for (const QueueEntry& queue : queues) {
        if (queue.name == kPrinterName) {
            found = &queue;
            break;
        }
    }
    if (!found || found->info != kVersionComment) {
        sphdInfo("OnCheckSetup: not installed!");
        return kNotInstalled;
    }
    const Caller caller = currentCaller();
    ActAsCaller as(caller);
    const std::string dataDir = as.ok() ? platform::zentorDataDir(caller.uid) : std::string();
    if (dataDir.empty()) {
        sphdInfo("OnCheckSetup: GetPrinterpoolDir failed! (%s)", "");
        return kNotInstalled;
    }
    const std::string spool = spoolDir(dataDir);
    struct stat st {};
    // A missing spool folder is no fault, since setup itself removes it; a folder that exists must
    // be readable, which opendir tests.
    if (stat(spool.c_str(), &st) == 0) {
        sphdInfo("OnCheckSetup: spooldir:%s", spool.c_str());
        DIR* dir = opendir(spool.c_str());
        if (!dir) {
            sphdInfo("OnCheckSetup: show spoolDir failed! (retCode:%d)", errno);
            return kNotInstalled;
        }
        closedir(dir);
    }
    sphdInfo("OnCheckSetup: installed!");
    return kSetupOk;
}

int OnUnsetup()
{
    if (!UnInstallPrinterAndDrv())
        return kRemoveFailed;
    sphdInfo("OnUnsetup success!");
    return kSetupOk;
}

} // namespace printer
