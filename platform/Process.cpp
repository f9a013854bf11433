#include "platform/Process.h"
#include "platform/SteadyClock.h"

#include "platform/ProgramDir.h"
#include "platform/Spawn.h"

#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::mutex g_openerMutex;

// The desktop's opener, unless the environment names another program ("ZENTOR_URL_OPENER").
QString defaultOpener()
{
    const QString named = qEnvironmentVariable("ZENTOR_URL_OPENER");
    return named.isEmpty() ? QStringLiteral("xdg-open") : named;
}

QString g_opener = defaultOpener();

std::string folderOf(std::string path)
{
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Ended: gone, or a zombie nobody has reaped yet. Reaps it when it is our child.
bool processEnded(pid_t pid)
{
    int status = 0;
    const pid_t reaped = waitpid(pid, &status, WNOHANG);
    if (reaped == pid)
        return true;
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* file = std::fopen(path, "re");
    if (!file)
        return true;
    char buffer[512] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    const char* close = std::strrchr(buffer, ')');
    return n == 0 || (close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X'));
}

} // namespace

uint32_t spawnProcess(const QStringList& args, ProcessHandle* process, bool newSession)
{
    std::vector<std::string> argv;
    argv.reserve(static_cast<size_t>(args.size()));
    for (const QString& arg : args)
        argv.push_back(arg.toStdString());
    pid_t pid = 0;
    const int rc = spawnArgv(argv, &pid, newSession);
    if (rc != 0)
        return static_cast<uint32_t>(rc);
    ProcessHandle handle{pid};
    if (process)
        *process = handle;
    else
        closeProcessHandle(handle);
    return 0;
}

namespace {

intptr_t shellOpen(const QStringList& args)
{
    // Shell results above 32 mean success.
    QStringList command{shellOpenCommand()};
    command += args;
    const uint32_t rc = spawnProcess(command, nullptr);
    if (rc == 0)
        return 33;
    return rc == ENOENT ? 2 : 31;
}

} // namespace

bool waitProcess(ProcessHandle& process, uint32_t timeoutMs, uint32_t* exitCode)
{
    if (process.pid <= 0 || !waitChild(process.pid, timeoutMs, exitCode))
        return false;
    process.pid = 0;
    return true;
}

void closeProcessHandle(ProcessHandle& process)
{
    if (process.pid <= 0)
        return;
    const pid_t pid = process.pid;
    process.pid = 0;
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

QStringList commandLineToArgs(const QString& commandLine)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool hasArg = false;
    for (int i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        if (c == QLatin1Char('\\') && i + 1 < commandLine.size() &&
            commandLine.at(i + 1) == QLatin1Char('"')) {
            current += QLatin1Char('"');
            hasArg = true;
            ++i;
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            hasArg = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (hasArg)
                args << current;
            current.clear();
            hasArg = false;
        } else {
            current += c;
            hasArg = true;
        }
    }
    if (hasArg)
        args << current;
    return args;
}

bool isOurProgram(pid_t pid)
{
    if (pid <= 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(pid));
    char target[PATH_MAX];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    struct stat st {};
    std::snprintf(link, sizeof link, "/proc/%d", static_cast<int>(pid));
    if (stat(link, &st) != 0 || st.st_uid != getuid())
        return false;
    const std::string folder = folderOf(std::string(target, static_cast<size_t>(n)));
    return !folder.empty() && folder == folderOf(executablePath());
}

void setShellOpenCommand(const QString& program)
{
    std::lock_guard<std::mutex> lock(g_openerMutex);
    g_opener = program;
}

QString shellOpenCommand()
{
    std::lock_guard<std::mutex> lock(g_openerMutex);
    return g_opener;
}

} // namespace platform

uint32_t startProcess(const char* cmdLine, int /*showCmd*/, platform::ProcessHandle* process)
{
    return platform::spawnProcess(platform::commandLineToArgs(QString::fromUtf8(cmdLine ? cmdLine : "")),
                                  process);
}

uint32_t startProcessElevated(const char* cmdLine, int /*showCmd*/, platform::ProcessHandle* process)
{
    QString program;
    QString params;
    if (!splitCommandLine(QString::fromUtf8(cmdLine ? cmdLine : ""), program, params))
        return ENOEXEC;
    // pkexec wants the program's full path.
    if (!program.contains(QLatin1Char('/'))) {
        const QByteArray path = qgetenv("PATH");
        for (const QByteArray& dir : path.split(':')) {
            const QString candidate = QString::fromUtf8(dir) + QLatin1Char('/') + program;
            if (!dir.isEmpty() && QFileInfo(candidate).isExecutable()) {
                program = candidate;
                break;
            }
        }
    }
    QStringList args{QStringLiteral("pkexec"), program};
    args += platform::commandLineToArgs(params);
    return platform::spawnProcess(args, process);
}

bool splitCommandLine(const QString& cmd, QString& program, QString& params)
{
    program.clear();
    params.clear();
    if (cmd.startsWith(QLatin1Char('"'))) {
        const int close = cmd.indexOf(QLatin1Char('"'), 1);
        if (close < 0)
            return false;
        program = cmd.mid(1, close - 1);
        params = cmd.mid(close + 1);
    } else {
        const int blank = cmd.indexOf(QLatin1Char(' '), 1);
        if (blank < 0) {
            program = cmd;
        } else {
            program = cmd.left(blank);
            params = cmd.mid(blank + 1);
        }
    }
    params = params.trimmed();
    return true;
}

uint32_t runProcessAndWait(uint32_t* exitCode, const char* cmdLine, int showCmd, bool elevated)
{
    platform::ProcessHandle process;
    const uint32_t rc = elevated && IsVistaOrLater() ? startProcessElevated(cmdLine, showCmd, &process)
                                                     : startProcess(cmdLine, showCmd, &process);
    if (rc == 0) {
        uint32_t code = 0;
        platform::waitProcess(process, 0xFFFFFFFFu, &code);
        if (exitCode)
            *exitCode = code;
    }
    return rc;
}

namespace platform {

uint32_t askProcessToEnd(pid_t pid, uint32_t waitMs)
{
    if (pid <= 0 || pid == getpid())
        return EINVAL;
    if (!isOurProgram(pid))
        return processEnded(pid) ? ESRCH : EPERM;
    if (kill(pid, SIGTERM) != 0)
        return static_cast<uint32_t>(errno);
    const int64_t deadline = steadyClockMs() + waitMs;
    while (!processEnded(pid)) {
        if (steadyClockMs() >= deadline)
            return ETIMEDOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

} // namespace platform

uint32_t killProcess(pid_t pid, uint32_t /*exitCode*/, uint32_t waitMs)
{
    if (pid <= 0 || pid == getpid())
        return EINVAL;
    if (!platform::isOurProgram(pid))
        return platform::processEnded(pid) ? ESRCH : EPERM;
    const int64_t deadline = platform::steadyClockMs() + waitMs;
    for (;;) {
        if (platform::processEnded(pid))
            return 0;
        if (platform::steadyClockMs() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A signal cannot carry the exit code the caller asks for; SIGKILL ends it all the same.
    if (kill(pid, SIGKILL) != 0)
        return static_cast<uint32_t>(errno);
    // A child of ours is reaped here, so it leaves no zombie and the pid is free when we return;
    // for any other process waitpid fails at once with ECHILD.
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}

intptr_t openWithShell(const QString& path)
{
    return platform::shellOpen({path});
}

QString browserAddress(const QString& url)
{
    // A secure address keeps its own scheme instead of getting a second one in front, and
    // so does a page of our own on this machine ("file:///...").
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
        url.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        return url;
    return QLatin1String("http://") + url;
}

intptr_t openUrlInBrowser(const QString& url)
{
    const QString address = browserAddress(url);
    intptr_t rc = platform::shellOpen({address});
    if (rc <= 32) {
        QStringList args{QStringLiteral("x-www-browser"), address};
        rc = platform::spawnProcess(args, nullptr) == 0 ? 33 : 31;
    }
    return rc;
}

intptr_t showFileInExplorer(const QString& path)
{
    // File managers open a folder, not a selection, through the opener.
    const QFileInfo info(path);
    const QString folder = info.exists() && info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return platform::shellOpen({folder});
}

bool IsVistaOrLater()
{
    return true;
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
