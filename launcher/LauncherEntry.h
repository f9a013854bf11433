// The launcher's entry: sets up its log, chooses a run from the command line, performs
// it and returns its result as the process exit code.
//   - start run: no arguments or "-entrance": the meeting library's manager run (the
//     login window), or the portal's entrance page when "desktopStartType" of
//     "testCfg.ini" is 0; "-loginui" (without "-ldtype"): always the manager run;
//   - update run: "ztmt" and a colon at the start;
//   - library run: key=value arguments whose "-ldtype" names the library to load.
#pragma once

#include <map>
#include <string>
#include <vector>

enum LauncherRunMode { RunModeStart = 0, RunModeUpdate = 1, RunModeLibrary = 2 };

// The exported entry of every meeting library.
using MeetingInitFn = int (*)(void* launcher, int argc, wchar_t** argv);

using LaunchArgMap = std::map<std::string, std::string>;

struct LauncherArgs {
    // The handle handed to Init: the launcher's product resources.
    void* instance = nullptr;
    int argc = 0;
    wchar_t** argv = nullptr;
    // The arguments after the program, joined by blanks as one command line.
    std::string commandLine;
};

// The program directory with "/"; a copy started from "UpdateVer/" works on the
// installation directory above it.
std::string launcherProgramDir();
bool setupLauncherLog();
int classifyCommandLine(const std::string& commandLine);
int selectRunMode(const LauncherArgs& args);
// Makes this installation's launcher the desktop's handler of "ztmt:" links when it is
// not already; false when the desktop tools refuse.
bool keepZtmtRegistration();
int openWebEntrance();
int runLoginMode(const LauncherArgs& args);
// The absolute path of the library that an "-ldtype" value names, when that library
// lies in the program directory (or the launcher's own folder); empty otherwise.
std::string programLibraryPath(const std::string& name);
int runLdTypeMode(const LauncherArgs& args);
int runUpdateMode(void* instance, const std::string& commandLine);
LaunchArgMap buildLaunchArgMap(int argc, wchar_t** argv);
// The arguments (after the program) in the form that may be logged, joined by blanks:
// each argument is judged whole, so blanks inside one cannot carry a secret past the
// redaction. A meeting blob is redacted entirely, whatever its prefix, and so are the
// values of keys the launcher does not know.
std::string commandLineForLog(const std::vector<std::string>& arguments);

// The whole program: what main() runs.
int launcherMain(int argc, char** argv);
