/*
 * Runs programs as child processes and lays out the folders, files and accounts they work with.
 * PrivateCups starts a print server through run(), reads the server's cups.env into a map and
 * passes that map to later programs. The ids from jobAccount() decide who owns handed-over files,
 * so the ids a test compares match them. stop() also turns sanitizer reports and error-log lines
 * into test failures and remembers what it has reported, because the destructor calls it again
 * after a test has done so.
 */
#include "printer/PrinterTestSupport.h"

#include "printer/JobFiles.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace printertest {

RunResult run(const std::string& program, const std::vector<std::string>& args, const Env& env)
{
    QProcess process;
    // Starting from the system environment keeps PATH and the like; env then changes single
    // variables on top of it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [key, value] : env) {
        if (value.empty())
            environment.remove(QString::fromStdString(key));
        else
            environment.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    process.setProcessEnvironment(environment);
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    process.start(QString::fromStdString(program), arguments);
    RunResult result;
    // A safety net against hangs: the programs end by themselves.
    if (!process.waitForStarted(30000) || !process.waitForFinished(120000)) {
        // Reached both when the program did not start and when it ran out of time. exitCode keeps
        // its default of -1, and err holds this text instead of the program's output.
        process.kill();
        process.waitForFinished(5000);
        result.err = "did not run to its end";
        return result;
    }
    // QProcess gives a meaningful exitCode() after a normal exit only, so a crash is reported as
    // -1. Unlike after a timeout, out and err then still hold what the program wrote.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

std::string spoolhandPath()
{
    return ZT_SPOOLHAND;
}

std::string driverBuildDir()
{
    return ZT_DRIVER_BUILD_DIR;
}

namespace {
// Returning 0 keeps nftw() going past an entry that cannot be removed; any other value would end
// the walk there. remove() takes files and empty folders alike.
int removeEntry(const char* path, const struct stat*, int, FTW*)
{
    ::remove(path);
    return 0;
}
} // namespace

ScratchDir::ScratchDir()
{
    // mkdtemp() writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/zt-printer-XXXXXX";
    if (char* made = mkdtemp(pattern)) {
        // mkdtemp() makes the folder 0700. With 0711 another account can reach a path it knows but
        // cannot list the folder.
        chmod(made, 0711);
        m_path = std::string(made) + "/";
    }
}

ScratchDir::~ScratchDir()
{
    // FTW_DEPTH visits a folder after its contents, so it is empty when its turn comes. FTW_PHYS
    // does not follow links, so what a link points to outside the folder stays.
    if (!m_path.empty())
        nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

namespace {
// The result points to storage that the next getpwnam() or getpwuid() call may overwrite, so the
// callers copy the field they need at once. It is null when the account has no entry.
const passwd* jobAccount()
{
    return runningAsRoot() ? getpwnam("nobody") : getpwuid(getuid());
}
} // namespace

std::string jobUser()
{
    const passwd* account = jobAccount();
    return account ? account->pw_name : "";
}

uid_t jobUid()
{
    const passwd* account = jobAccount();
    return account ? account->pw_uid : getuid();
}

gid_t jobGid()
{
    const passwd* account = jobAccount();
    return account ? account->pw_gid : getgid();
}

void giveToJobUser(const std::string& path)
{
    // lchown() changes a link itself and not its target. A failure is printed but does not fail
    // the test.
    if (runningAsRoot() && lchown(path.c_str(), jobUid(), jobGid()) != 0)
        std::fprintf(stderr, "cannot hand %s over: %d\n", path.c_str(), errno);
}

bool writeFile(const std::string& path, const std::string& content, mode_t mode)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    // close() flushes the stream, so good() also covers a failed last write. chmod() sets the
    // exact mode whatever the umask, also on a file that existed before.
    return out.good() && chmod(path.c_str(), mode) == 0;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as empty text; use exists() to tell a missing file from
    // an empty one.
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    struct stat st {};
    // lstat() does not follow links, so a link whose target is gone still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

bool makeDirs(const std::string& path, mode_t mode)
{
    std::string partial;
    std::stringstream parts(path);
    std::string part;
    if (!path.empty() && path[0] == '/')
        partial = "/";
    while (std::getline(parts, part, '/')) {
        if (part.empty())
            continue;
        // "/a/b" gives mkdir("/a/") and then mkdir("/a/b/"). Levels that exist are accepted and
        // keep their mode; new ones get the mode less the umask.
        partial += part + "/";
        if (mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool pngSize(const std::string& path, int* widthPx, int* heightPx)
{
    const std::string data = readFile(path);
    // The 24 bytes are the 8-byte signature, the chunk's length and type at 8 and 12, and width
    // and height at 16 and 20.
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG numbers are big-endian: the bytes 00 00 01 E0 give 480. The casts keep a byte above 7F
    // from being sign-extended.
    auto word = [&](size_t at) {
        return (static_cast<unsigned char>(data[at]) << 24) |
               (static_cast<unsigned char>(data[at + 1]) << 16) |
               (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    *widthPx = static_cast<int>(word(16));
    *heightPx = static_cast<int>(word(20));
    return true;
}

std::vector<std::string> sphdLines(const std::string& programDir)
{
    std::vector<std::string> lines;
    std::istringstream in(readFile(programDir + "log/ZTMeeting.log"));
    std::string line;
    const std::string tag = "[Sphd] ";
    while (std::getline(in, line)) {
        // The tag may stand anywhere in the line; whatever comes before it is dropped along with
        // it.
        const size_t at = line.find(tag);
        if (at != std::string::npos)
            lines.push_back(line.substr(at + tag.size()));
    }
    return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line == text)
            return true;
    return false;
}

std::vector<std::string> listDir(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

PendingJob preparePendingJob(const std::string& dataDir, const std::string& name, const std::string& runExe,
                             int dpi, int maxPages)
{
    // A new token is made on every call, so a title from an earlier call does not fit the job file
    // written now.
    const std::string token = printer::makeJobToken();
    PendingJob job{dataDir, name, dataDir + "Tmp/Prt/" + name + "_docprt.ini", token,
                   printer::jobTitle(name, token)};
    makeDirs(dataDir + "ZTSpl", 0700);
    makeDirs(dataDir + "Tmp/Prt", 0700);
    writeFile(dataDir + "ZTSpl/printer.cfg",
              "[CFG]\nVer=1\nDPI=" + std::to_string(dpi) + "\nRunExe=" + runExe +
                  "\nMAXPG=" + std::to_string(maxPages) + "\n",
              0600);
    writeFile(job.iniPath,
              "[CFG]\nSTATE=1\nEvtName=" + name + "\nOutPut=" + dataDir + "Tmp/Prt/\nToken=" + token + "\n",
              0600);
    // The folders created here are 0700, so as root each level has to change hands before the
    // job's account can get to the job file.
    for (const std::string& path : {dataDir, dataDir + "ZTSpl", dataDir + "ZTSpl/printer.cfg",
                                    dataDir + "Tmp", dataDir + "Tmp/Prt", job.iniPath})
        giveToJobUser(path);
    return job;
}

PrivateCups::PrivateCups(const std::string& dataDir, const std::string& programDir)
{
    // The server goes with this process, also when a test crashes.
    Env env{{"ZT_CUPS_DATA_DIR", dataDir},
            {"ZT_CUPS_PROGRAM_DIR", programDir},
            {"ZT_CUPS_WATCH_PID", std::to_string(getpid())}};
    const RunResult started = run(script(), {"start", m_dir.path() + "cups"}, env);
    if (started.exitCode != 0) {
        std::fprintf(stderr, "cups.sh start failed: %s%s\n", started.out.c_str(), started.err.c_str());
        return;
    }
    std::istringstream in(readFile(m_dir.path() + "cups/cups.env"));
    std::string line;
    while (std::getline(in, line)) {
        // Split at the first "=", so a value may itself contain one.
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            m_env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // Both are needed: backendDir() uses at(), which throws when its variable is missing.
    m_started = m_env.count("CUPS_SERVER") && m_env.count("ZENTOR_CUPS_BACKEND_DIR");
}

PrivateCups::~PrivateCups()
{
    stop();
}

std::string PrivateCups::script() const
{
    return ZT_CUPS_SCRIPT;
}

void PrivateCups::stop()
{
    if (m_dir.path().empty())
        return;
    run(script(), {"stop", m_dir.path() + "cups"});
    // A sanitizer run's reports of the backends and the programs they started: each fails
    // the test.
    const std::string reports = m_dir.path() + "cups/reports/";
    for (const std::string& name : listDir(reports)) {
        // Skips other files and reports that an earlier stop() has already turned into a failure.
        if (name.rfind("sanitizer.", 0) != 0 || m_reported.count(name))
            continue;
        m_reported.insert(name);
        ADD_FAILURE() << "a program the print server started wrote a sanitizer report (" << reports << name
                      << "):\n"
                      << readFile(reports + name);
    }
    // A report its program could not write (it becomes the job's owner and ends on
    // signal 6), and any other crash, show only in the error log.
    const std::string errorLog = readFile(m_dir.path() + "cups/log/error_log");
    // Continues where the last stop() ended. min() covers a log that has become shorter since
    // then, as substr() throws for a start beyond the end.
    std::istringstream lines(errorLog.substr(std::min(m_errorLogChecked, errorLog.size())));
    m_errorLogChecked = errorLog.size();
    std::string line;
    while (std::getline(lines, line)) {
        const bool unwritten = line.find("Can't open file") != std::string::npos;
        const size_t crashed = line.find("crashed on signal");
        if (!unwritten && crashed == std::string::npos)
            continue;
        const size_t pidAt = line.find("PID ");
        // The pid after "PID " excuses a crash line when the test announced it through
        // endsByTest(). An unwritten report is not excused, whatever its pid.
        if (!unwritten && pidAt != std::string::npos &&
            m_endedByTest.count(static_cast<pid_t>(std::atoi(line.c_str() + pidAt + 4))))
            continue;
        ADD_FAILURE() << "the print server's error log: " << line;
    }
}

RunResult PrivateCups::client(const std::string& program, const std::vector<std::string>& args) const
{
    return run(program, args, m_env);
}

} // namespace printertest
