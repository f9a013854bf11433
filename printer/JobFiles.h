// The files of the print-job handshake below the data folder (platform/DataDir.h):
// the spool folder "ZTSpl/" with the printer configuration "printer.cfg", and the
// job folder "Tmp/Prt/" with one "<job name>_docprt.ini" per job and its page files.
//
// Job names are the conversion's "{hex-hex}" names and nothing else: a name from a
// print title or a command line becomes part of a path and of a semaphore name, so
// anything else is refused before it reaches either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace printer {

constexpr const char* kJobSection = "CFG";

// "{" hex digits "-" hex digits "}", each run 1 to 16 digits.
bool isJobName(std::string_view name);
// The first job name inside a print title, or "" when there is none.
std::string findJobName(std::string_view title);

// Job names count up and can be guessed, and the print service believes any owner a
// local client names: a job is the conversion's only when its title carries, right
// after the job name and a "~", the token that the conversion wrote into the job file
// (mode 0600, readable by its owner only). 32 lowercase hex digits.
constexpr size_t kJobTokenLength = 32;
// A new random token; "" when the system has no randomness to give.
std::string makeJobToken();
// The title to print a conversion job under: name + "~" + token.
std::string jobTitle(const std::string& jobName, const std::string& token);
// The token that follows the job name in the title, or "" when there is none.
std::string findJobToken(std::string_view title, std::string_view jobName);
// Compares in time independent of where the texts differ.
bool sameToken(const std::string& a, const std::string& b);

std::string spoolDir(const std::string& dataDir);
std::string printerConfigPath(const std::string& dataDir);
std::string printFolder(const std::string& dataDir);
// printFolder + name + "_docprt.ini"; the name must be a job name.
std::string jobIniPath(const std::string& dataDir, const std::string& jobName);
// "<job id>_<page>.png" in the print folder.
std::string pageFilePath(const std::string& dataDir, int jobId, int page);

// printer.cfg as the printer side reads it.
struct PrinterConfig {
    int dpi = 120;
    int maxPages = 300;
    std::string runExe;
};
PrinterConfig readPrinterConfig(const std::string& dataDir);
// Writes printer.cfg ("Ver" 1, "DPI", "RunExe", "MAXPG"), making the spool folder;
// the file is the owner's alone. False with nothing half written.
bool writePrinterConfig(const std::string& dataDir, const PrinterConfig& config);

// Writes the job file of a job about to print: "STATE" 1, "EvtName", "OutPut" (the
// print folder) and "Token", making the print folder; the file is the owner's alone.
bool writeJobFile(const std::string& dataDir, const std::string& jobName, const std::string& eventName,
                  const std::string& token);
// Removes the job file and the lock file its writes leave beside it.
void removeJobFile(const std::string& dataDir, const std::string& jobName);

// "STATE" of the job file: 0 (none, unreadable or out of range), 1 prepared, 2 pages written.
int readJobState(const std::string& dataDir, const std::string& jobName);

// The page files of a finished job, in page order. Only the print service's job jobId
// counts: "JobID" must name it, and the pages are taken from the print folder whatever
// "OutPut" says; "Count" must lie in 1..maxPages and every one of its pages must be a
// regular file there. False, with the reason, otherwise.
bool collectJobPages(const std::string& dataDir, const std::string& jobName, int jobId, int maxPages,
                     std::vector<std::string>& pages, std::string* why);

// Text to integer as the C library's atoi does it (leading blanks, a sign, digits up
// to the first other character, 0 without digits), held to the int range.
int parseDecimal(std::string_view text);

} // namespace printer
