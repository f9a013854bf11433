#include "launcher/JobCommand.h"

#include "launcher/update/UpdateItems.h"
#include "platform/Process.h"
#include "platform/ShareMemory.h"

#include <QString>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Removes the first " <flag>" token found above position 0; its text after the slash.
bool takeToken(std::string& command, const std::string& flag, std::string* token)
{
    const size_t pos = command.find(flag);
    if (pos == std::string::npos || pos == 0)
        return false;
    size_t end = command.find(' ', pos + 1);
    if (end == std::string::npos)
        end = command.size();
    if (token)
        *token = command.substr(pos + 2, end - pos - 2);
    command.erase(pos, end - pos);
    return true;
}

std::string canonical(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

} // namespace

CmdFlags ParseCmdFlags(std::string& command)
{
    CmdFlags flags;
    // The installation belongs to the user; a description never raises rights.
    const size_t admin = command.find(" /ADMIN");
    if (admin != std::string::npos && admin > 0) {
        flags.admin = true;
        command.erase(admin, 7);
    }
    std::string token;
    if (takeToken(command, " /WAIT", &token))
        flags.waitMode = token;
    if (takeToken(command, " /WAITIDLE", nullptr))
        flags.waitMode = "WAITIDLE";
    const size_t present = command.find(" /DOWHENEXIST");
    if (present != std::string::npos && present > 0) {
        flags.onlyWhenPresent = true;
        command.erase(present, 13);
    }
    return flags;
}

bool splitCommand(const std::string& command, std::string& program, std::vector<std::string>& args)
{
    program.clear();
    args.clear();
    const QStringList parts = platform::commandLineToArgs(QString::fromStdString(command));
    if (parts.isEmpty())
        return false;
    program = parts.first().toStdString();
    for (char& c : program) {
        if (c == '\\')
            c = '/';
    }
    for (int i = 1; i < parts.size(); ++i)
        args.push_back(parts.at(i).toStdString());
    return !program.empty();
}

std::string acceptedProgramPath(const std::string& programDir, const std::string& program)
{
    const std::string root = canonical(programDir);
    if (root.empty() || program.empty())
        return {};
    std::string rel;
    if (program[0] == '/') {
        std::string dir = programDir;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        if (program.compare(0, dir.size() + 1, dir + "/") == 0)
            rel = program.substr(dir.size() + 1);
        else if (program.compare(0, root.size() + 1, root + "/") == 0)
            rel = program.substr(root.size() + 1);
        else
            return {};
    } else {
        rel = program;
    }
    if (!isSafeRelativeName(rel) || pathHasLink(root, rel))
        return {};
    const std::string full = joinPath(root, rel);
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(full.c_str(), X_OK) != 0)
        return {};
    return full;
}

int runJobCommand(const std::string& programDir, const std::string& command, const std::string& waitMode,
                  uint32_t* exitCode, bool newSession)
{
    if (exitCode)
        *exitCode = 0;
    std::string program;
    std::vector<std::string> args;
    if (!splitCommand(command, program, args))
        return EINVAL;
    const std::string full = acceptedProgramPath(programDir, program);
    if (full.empty())
        return EPERM;
    QStringList argv;
    argv << QString::fromStdString(full);
    for (const std::string& arg : args)
        argv << QString::fromStdString(arg);
    // "WAIT_<name>": the program's end or its named event, whichever comes first. The
    // event exists before the program starts, so an early signal is not lost; when it
    // cannot be made, the command is not waited for.
    CNamedEvent event;
    const bool waitEvent =
        waitMode.compare(0, 5, "WAIT_") == 0 && waitMode.size() > 5 &&
        event.create(QString::fromStdString(waitMode.substr(5)).toStdWString().c_str(), true, false);
    platform::ProcessHandle process;
    const uint32_t started = platform::spawnProcess(argv, &process, newSession);
    if (started != 0)
        return static_cast<int>(started);
    if (waitEvent) {
        for (;;) {
            if (event.wait(100))
                break;
            // Ended without the event (unless it came at the end): the wait was cut off.
            uint32_t code = 0;
            if (platform::waitProcess(process, 0, &code))
                return event.wait(0) ? 0 : ECANCELED;
        }
        platform::closeProcessHandle(process);
        return 0;
    }
    if (waitMode == "WAITEXIT") {
        uint32_t code = 0;
        platform::waitProcess(process, 0xFFFFFFFFu, &code);
        if (exitCode)
            *exitCode = code;
        return 0;
    }
    // "WAITIDLE" returns once the program runs; any other mode does not wait.
    platform::closeProcessHandle(process);
    return 0;
}

bool copyFileRetry(const std::string& src, const std::string& dst, int attempts, int intervalMs)
{
    for (int i = 0; i < attempts; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        const int in = ::open(src.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0)
            continue;
        const std::string tmp = dst + ".zt-tmp";
        ::unlink(tmp.c_str());
        const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        bool ok = out >= 0;
        struct stat st {};
        if (ok && ::fstat(in, &st) == 0)
            ::fchmod(out, st.st_mode & 0777);
        char buffer[64 * 1024];
        while (ok) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0)
                break;
            ok = n > 0 && ::write(out, buffer, static_cast<size_t>(n)) == n;
        }
        ::close(in);
        if (out >= 0) {
            ok = ::fsync(out) == 0 && ok;
            ::close(out);
        }
        if (ok && std::rename(tmp.c_str(), dst.c_str()) == 0)
            return true;
        ::unlink(tmp.c_str());
    }
    return false;
}

bool deleteFileRetry(const std::string& path, int attempts, int intervalMs)
{
    for (int i = 0; i < attempts; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
            return true;
        if (S_ISDIR(st.st_mode))
            return false;
        if (::unlink(path.c_str()) == 0 || errno == ENOENT)
            return true;
    }
    return false;
}
