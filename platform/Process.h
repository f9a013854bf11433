// Starting, waiting for, ending and opening other programs. Results are 0 or an
// errno value; the shell-open functions answer a value above 32 on success, as
// their callers expect of a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <sys/types.h>

namespace platform {

// A started child process; pid 0 when none. A handle that is not waited for must be
// closed, so the child is reaped once it ends.
struct ProcessHandle {
    pid_t pid = 0;
};

// Waits for a child started here; true and its exit code when it ended in time
// (128 + signal number when a signal ended it).
// Starts args[0] (searched in PATH unless it holds a '/') with exactly these arguments,
// no shell. Without a handle to fill the child is reaped in the background once it ends.
uint32_t spawnProcess(const QStringList& args, ProcessHandle* process, bool newSession = false);

bool waitProcess(ProcessHandle& process, uint32_t timeoutMs, uint32_t* exitCode);
void closeProcessHandle(ProcessHandle& process);

// Splits a command line into arguments the way the command lines of the programs
// it starts are written: blanks separate, double quotes group, a backslash escapes
// a double quote.
QStringList commandLineToArgs(const QString& commandLine);

// True when pid names a running process of this user whose executable lies in the
// program's own folder. Process ids kept in shared memory or files outlive their
// processes and may be reused by unrelated programs.
bool isOurProgram(pid_t pid);

// Asks pid, one of our programs, to end by itself (SIGTERM) and waits up to waitMs for it
// to end: 0 once it ended, ETIMEDOUT while it still runs, ESRCH or EPERM for a pid that is
// not one of our programs (gone, another user's, another program).
uint32_t askProcessToEnd(pid_t pid, uint32_t waitMs);

// The opener used by the shell-open functions: the program ZENTOR_URL_OPENER names, else
// "xdg-open"; tests replace it.
void setShellOpenCommand(const QString& program);
QString shellOpenCommand();

} // namespace platform

uint32_t startProcess(const char* cmdLine, int showCmd, platform::ProcessHandle* process);
// Runs the program with administrator rights through pkexec.
uint32_t startProcessElevated(const char* cmdLine, int showCmd, platform::ProcessHandle* process);
bool splitCommandLine(const QString& cmd, QString& program, QString& params);
uint32_t runProcessAndWait(uint32_t* exitCode, const char* cmdLine, int showCmd, bool elevated);
// Ends pid unless it ends by itself within waitMs. Refuses (ESRCH) a pid that is not
// one of our programs.
uint32_t killProcess(pid_t pid, uint32_t exitCode, uint32_t waitMs);
intptr_t openWithShell(const QString& path);
// The address a browser is handed for url: "http://" goes in front of one without
// "http://", "https://" or "file:///" (the portal's pages are named without a scheme).
QString browserAddress(const QString& url);
// Opens browserAddress(url) in the browser. Above 32 when a browser was started.
intptr_t openUrlInBrowser(const QString& url);
intptr_t showFileInExplorer(const QString& path);
bool IsVistaOrLater();
void sleepMs(int ms);
