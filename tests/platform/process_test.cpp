#include "platform/Process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

TEST(Process, SplitCommandLine)
{
    const struct {
        const char* cmd;
        bool ok;
        const char* program;
        const char* params;
    } cases[] = {
        {"\"no close", false, "", ""},
        {"single", true, "single", ""},
        {"\"C:/a b/prog.exe\"  -check ", true, "C:/a b/prog.exe", "-check"},
        {"prog  a b ", true, "prog", "a b"},
    };
    for (const auto& c : cases) {
        QString program = "x", params = "y";
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.cmd), program, params), c.ok) << c.cmd;
        EXPECT_EQ(program, QString::fromUtf8(c.program)) << c.cmd;
        EXPECT_EQ(params, QString::fromUtf8(c.params)) << c.cmd;
    }
    EXPECT_EQ(platform::commandLineToArgs(QStringLiteral("\"a b\" c \\\"d\\\" \"\"")),
              (QStringList{"a b", "c", "\"d\"", ""}));
}

TEST(Process, RunAndWaitGivesTheExitCode)
{
    uint32_t code = 99;
    EXPECT_EQ(runProcessAndWait(&code, "sh -c \"exit 7\"", 0, false), 0u);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(runProcessAndWait(&code, "/no/such/program", 0, false), static_cast<uint32_t>(ENOENT));
}

namespace {
// True once the process runs another program than this test's, within ten seconds.
bool waitUntilExecuted(pid_t pid)
{
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char own[4096] = {}, other[4096] = {};
    if (readlink("/proc/self/exe", own, sizeof own - 1) <= 0)
        return false;
    for (int i = 0; i < 1000; ++i) {
        const ssize_t n = readlink(link.c_str(), other, sizeof other - 1);
        if (n > 0 && std::string(other, static_cast<size_t>(n)) != own)
            return true;
        usleep(10000);
    }
    return false;
}
} // namespace

TEST(Process, KillOnlyEndsOurOwnPrograms)
{
    // A forked copy of this test program counts as ours.
    const pid_t quick = fork();
    if (quick == 0) {
        usleep(20000);
        _exit(0);
    }
    EXPECT_TRUE(platform::isOurProgram(quick));
    EXPECT_EQ(killProcess(quick, 1, 5000), 0u); // ended by itself within the wait

    const pid_t stubborn = fork();
    if (stubborn == 0) {
        for (;;)
            pause();
    }
    EXPECT_EQ(killProcess(stubborn, 1, 20), 0u);
    // Ended and already reaped by killProcess: no zombie is left and the pid is gone.
    int status = 0;
    EXPECT_EQ(waitpid(stubborn, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(kill(stubborn, 0), -1);

    // Another program with a pid that may sit in a stale block is left alone.
    platform::ProcessHandle sleeper;
    ASSERT_EQ(startProcess("sleep 30", 0, &sleeper), 0u);
    // Until the child has replaced itself with the other program it is still a copy of ours.
    ASSERT_TRUE(waitUntilExecuted(sleeper.pid));
    EXPECT_FALSE(platform::isOurProgram(sleeper.pid));
    EXPECT_EQ(killProcess(sleeper.pid, 1, 0), static_cast<uint32_t>(EPERM));
    EXPECT_EQ(kill(sleeper.pid, 0), 0); // still running
    kill(sleeper.pid, SIGKILL);
    uint32_t code = 0;
    EXPECT_TRUE(platform::waitProcess(sleeper, 5000, &code));
    EXPECT_EQ(code, 128u + SIGKILL);
}

TEST(Process, AskingToEndWaitsForTheProgramsOwnEnd)
{
    // Copies of ours: one ends on the signal by itself, one takes no notice of it. Each
    // says on the pipe once its handling is set.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t polite = fork();
    if (polite == 0) {
        signal(SIGTERM, [](int) { _exit(7); });
        [[maybe_unused]] const ssize_t n = write(ready[1], "p", 1);
        for (;;)
            pause();
    }
    const pid_t deaf = fork();
    if (deaf == 0) {
        signal(SIGTERM, SIG_IGN);
        [[maybe_unused]] const ssize_t n = write(ready[1], "d", 1);
        for (;;)
            pause();
    }
    char said[2];
    ASSERT_EQ(read(ready[0], said, 1) + read(ready[0], said + 1, 1), 2);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(platform::askProcessToEnd(polite, 10000), 0u);
    EXPECT_EQ(platform::askProcessToEnd(deaf, 50), static_cast<uint32_t>(ETIMEDOUT));
    EXPECT_EQ(kill(deaf, 0), 0) << "asking never kills";
    kill(deaf, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(deaf, &status, 0), deaf);
    EXPECT_EQ(platform::askProcessToEnd(deaf, 0), static_cast<uint32_t>(ESRCH));
    EXPECT_EQ(platform::askProcessToEnd(getpid(), 0), static_cast<uint32_t>(EINVAL));
}

TEST(Process, ShellOpenFunctionsHandTheOpenerTheRightTarget)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("opener.sh");
    const QString log = dir.filePath("opened.txt");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\necho \"$1\" >> '" + log + "'\n").toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    platform::setShellOpenCommand(script);

    EXPECT_GT(openUrlInBrowser(QStringLiteral("HTTP://Example.test/a")), 32);
    EXPECT_GT(openUrlInBrowser(QStringLiteral("https://example.test/b")), 32);
    EXPECT_GT(openUrlInBrowser(QStringLiteral("example.test/c")), 32);
    EXPECT_GT(openUrlInBrowser(QStringLiteral("file:///run/user/1/page.html")), 32);
    EXPECT_GT(openUrlInBrowser(QStringLiteral("file.example.test/d")), 32);
    EXPECT_GT(showFileInExplorer(script), 32);
    for (int i = 0; i < 500; ++i) {
        QFile in(log);
        if (in.open(QIODevice::ReadOnly) && in.readAll().count('\n') >= 6)
            break;
        usleep(10000);
    }
    QFile in(log);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    QStringList expected{"HTTP://Example.test/a",      "https://example.test/b",
                         "http://example.test/c",      "file:///run/user/1/page.html",
                         "http://file.example.test/d", dir.path()};
    expected.sort();
    EXPECT_EQ(lines, expected);
    platform::setShellOpenCommand(QStringLiteral("xdg-open"));
    EXPECT_TRUE(IsVistaOrLater());
}
