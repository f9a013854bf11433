// Helpers of the virtual-printer tests: the programs under test run as separate
// processes (as the print service and the meeting client run them), a private print
// server, scratch folders that another account can reach (tests running as root
// print for "nobody"), and small PDF and PNG readers.
#pragma once

#include "support/PdfBytes.h"

#include <QString>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace printertest {

using Env = std::map<std::string, std::string>;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments; env adds to (or, with an empty value,
// removes from) this process's environment. Waits for it to end.
RunResult run(const std::string& program, const std::vector<std::string>& args, const Env& env = {});

std::string spoolhandPath();
// The backend and its PPD as the build leaves them ("ZTPrint/<arch>/" of the build).
std::string driverBuildDir();

// A folder below /tmp that every account may pass through (0711), removed with
// everything in it when the object goes.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return m_path; } // with a trailing "/"

  private:
    std::string m_path;
};

// True when the tests run as root: they then print for "nobody", whose ids the
// backend must take on.
bool runningAsRoot();
// The account the jobs are printed for: "nobody" as root, else this user.
std::string jobUser();
uid_t jobUid();
gid_t jobGid();
// Hands the path to the job's account (as root); nothing otherwise.
void giveToJobUser(const std::string& path);

bool writeFile(const std::string& path, const std::string& content, mode_t mode = 0644);
std::string readFile(const std::string& path);
bool exists(const std::string& path);
bool makeDirs(const std::string& path, mode_t mode = 0755);
// The names in a folder (without "." and ".."); empty when it cannot be read.
std::vector<std::string> listDir(const std::string& path);

// Width and height from a PNG's header; false when it is no PNG.
bool pngSize(const std::string& path, int* widthPx, int* heightPx);

// The lines of the Spoolhand log in dir ("log/ZTMeeting.log"), each cut to the text
// after the "[Sphd] " tag; lines of other tags are left out.
std::vector<std::string> sphdLines(const std::string& programDir);
bool hasLine(const std::vector<std::string>& lines, const std::string& text);

// The job side of the handshake: printer.cfg, the job file in state 1 and the job's
// semaphore, as the conversion writes them before it prints.
struct PendingJob {
    std::string dataDir;
    std::string name;
    std::string iniPath;
    // The job file's token and the title that carries it.
    std::string token;
    std::string title;
};
PendingJob preparePendingJob(const std::string& dataDir, const std::string& name, const std::string& runExe,
                             int dpi = 120, int maxPages = 300);

// A private print server (tests/peers/cups.sh) in its own folder; its cups.env as
// an environment for the programs under test. dataDir reaches the backends.
class PrivateCups {
  public:
    explicit PrivateCups(const std::string& dataDir, const std::string& programDir = {});
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool started() const { return m_started; }
    const Env& env() const { return m_env; }
    const std::string& dir() const { return m_dir.path(); }
    std::string backendDir() const { return m_env.at("ZENTOR_CUPS_BACKEND_DIR"); }
    std::string script() const;
    // Runs a CUPS client program (lp, lpstat, lpadmin) against this server.
    RunResult client(const std::string& program, const std::vector<std::string>& args) const;
    // Stops the server. A sanitizer report that a backend, or a program it started,
    // wrote meanwhile (a sanitizer run, tests/peers/cups.sh) fails the test, and so do the
    // error log's lines of a report that could not be written ("Can't open file") and of
    // a backend or filter that crashed ("crashed on signal"), but of a process the test
    // ended itself.
    void stop();
    // The test itself ends this process of the server's with a signal.
    void endsByTest(pid_t pid) { m_endedByTest.insert(pid); }

  private:
    ScratchDir m_dir;
    Env m_env;
    bool m_started = false;
    std::set<std::string> m_reported;
    std::set<pid_t> m_endedByTest;
    size_t m_errorLogChecked = 0;
};

} // namespace printertest
