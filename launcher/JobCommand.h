// Commands named by update descriptions, and file steps that retry while another
// program still holds a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CmdFlags {
    bool admin = false; // asked for; never acted on (no elevation)
    std::string waitMode = "WAITEXIT";
    bool onlyWhenPresent = false;
};

// Takes " /ADMIN", " /WAIT..." and " /DOWHENEXIST" out of the command text.
CmdFlags ParseCmdFlags(std::string& command);
// The program (first argument, '\' read as '/') and the remaining arguments.
bool splitCommand(const std::string& command, std::string& program, std::vector<std::string>& args);

// Runs a command of the program directory. The program must be a regular executable
// file inside programDir reached without a symbolic link; it is started by argument
// vector (no shell, no PATH). 0 on start, else an errno (EPERM for a refused program);
// for "WAIT_<event>", ECANCELED when the program ended without setting the event.
// exitCode: the program's exit code for "WAITEXIT", 0 otherwise.
// newSession: the program leads its own session (a meeting outlives the updater).
int runJobCommand(const std::string& programDir, const std::string& command, const std::string& waitMode,
                  uint32_t* exitCode, bool newSession = false);
// The program's full path when it is acceptable, else empty.
std::string acceptedProgramPath(const std::string& programDir, const std::string& program);

// Copies src over dst (through a temporary file and a rename), retrying attempts times
// intervalMs apart. No link is followed.
bool copyFileRetry(const std::string& src, const std::string& dst, int attempts = 10, int intervalMs = 200);
// Deletes the file; a missing file counts as deleted. Retries as above.
bool deleteFileRetry(const std::string& path, int attempts = 10, int intervalMs = 200);
