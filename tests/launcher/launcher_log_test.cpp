// The launcher's log writer: line form, the two files, rotation, the queue limit and
// the tail readers.
#include "launcher/LauncherLog.h"
#include "support/TempProgramDir.h"
#include "support/ThreadWakeUps.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

class LauncherLogTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        config = TraceConfig{};
        std::snprintf(config.mainLogPath, sizeof config.mainLogPath, "%s",
                      programDir.file("main.log").toUtf8().constData());
        config.mainLogLimit = 10485760;
        std::snprintf(config.errorLogPath, sizeof config.errorLogPath, "%s",
                      programDir.file("errlogs").toUtf8().constData());
        config.errorLogLimit = 20480;
    }

    void log(CTraceManager& manager, int level, const char* format, ...) __attribute__((format(printf, 4, 5)))
    {
        va_list args;
        va_start(args, format);
        manager.trace(level, "AgentMain", format, args);
        va_end(args);
    }

    QByteArray read(const char* name) const
    {
        QFile file(programDir.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The message part of each line, after the header.
    static QList<QByteArray> messages(const QByteArray& text)
    {
        QList<QByteArray> out;
        for (const QByteArray& line : text.split('\n')) {
            if (line.isEmpty())
                continue;
            const int header = line.indexOf("] ");
            out.append(header < 0 ? line : line.mid(header + 2));
        }
        return out;
    }

    TraceConfig config{};
};

TEST_F(LauncherLogTest, LineHeaderAndTargets)
{
    CTraceManager manager;
    ASSERT_TRUE(manager.start(config));
    EXPECT_FALSE(manager.start(config));
    log(manager, TraceInfo, "hello %d", 5);
    log(manager, TraceError, "broken %s", "thing");
    log(manager, 7, "above error");
    manager.stop();

    const QByteArray mainLog = read("main.log");
    EXPECT_EQ(messages(mainLog), (QList<QByteArray>{"hello 5", "broken thing", "above error"}));
    EXPECT_EQ(messages(read("errlogs")), (QList<QByteArray>{"broken thing", "above error"}));
    const QRegularExpression header(
        R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]\[INF\]\[AgentMain:\d+\] hello 5$)",
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(header.match(QString::fromUtf8(mainLog)).hasMatch()) << mainLog.toStdString();
}

TEST_F(LauncherLogTest, LineFeedsAndLongMessagesStayOneLine)
{
    CTraceManager manager;
    ASSERT_TRUE(manager.start(config));
    log(manager, TraceInfo, "a\nb\n");
    const std::string big(3000, 'x');
    log(manager, TraceInfo, "%s", big.c_str());
    log(manager, TraceInfo, "%s", "");
    manager.stop();

    const QList<QByteArray> lines = read("main.log").split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the empty text after the last feed
    EXPECT_TRUE(lines[0].endsWith("] a\rb"));
    EXPECT_EQ(lines[1].size() + 1, 2047);
    EXPECT_TRUE(lines[2].endsWith("] "));
}

TEST_F(LauncherLogTest, LinesOutsideAStartedWriterAreDropped)
{
    CTraceManager manager;
    log(manager, TraceError, "before");
    ASSERT_TRUE(manager.start(config));
    manager.setLevel(TraceWarn);
    log(manager, TraceInfo, "below threshold");
    log(manager, TraceWarn, "kept");
    manager.stop();
    log(manager, TraceError, "after");
    EXPECT_EQ(messages(read("main.log")), (QList<QByteArray>{"kept"}));
}

TEST_F(LauncherLogTest, FullFilesAreRotatedOrEmptied)
{
    config.mainLogLimit = 100;
    config.errorLogLimit = 100;
    QFile old(programDir.file("main.log.bak"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older backup");
    old.close();
    for (const char* name : {"main.log", "errlogs"}) {
        QFile file(programDir.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'z'));
    }
    CTraceManager manager;
    ASSERT_TRUE(manager.start(config));
    log(manager, TraceError, "fresh");
    manager.stop();

    EXPECT_EQ(messages(read("main.log")), (QList<QByteArray>{"fresh"}));
    EXPECT_EQ(read("main.log.bak"), QByteArray(100, 'z'));
    EXPECT_EQ(messages(read("errlogs")), (QList<QByteArray>{"fresh"}));
    EXPECT_FALSE(QFile::exists(programDir.file("errlogs.bak")));
}

TEST_F(LauncherLogTest, LogFilesAreForTheirOwnerOnly)
{
    config.mainLogLimit = 200;
    // An earlier build left a readable log; a lax umask must not widen new files.
    QFile old(programDir.file("main.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(250, 'e') + "\n");
    old.close();
    ASSERT_TRUE(
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const mode_t oldMask = ::umask(0);
    CTraceManager manager;
    ASSERT_TRUE(manager.start(config));
    log(manager, TraceError, "line");
    manager.stop();
    ::umask(oldMask);
    ASSERT_TRUE(QFile::exists(programDir.file("main.log.bak"))) << "the limit must have rotated the log";
    for (const char* name : {"main.log", "main.log.bak", "errlogs"}) {
        struct stat st {};
        ASSERT_EQ(::stat(programDir.file(name).toUtf8().constData(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
    }
}

TEST_F(LauncherLogTest, QueueDropsLinesBeyondItsLimitButNeverTheStop)
{
    CTraceManager manager;
    ASSERT_TRUE(manager.start(config));
    // Another process's writer holds the files: ours takes its first batch and waits.
    CNamedMutex other;
    ASSERT_TRUE(other.Create("ZTLogMutex"));
    ASSERT_TRUE(other.Wait(-1));
    log(manager, TraceInfo, "first");
    while (manager.queuedCount() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = 0; i < 2001; ++i)
        log(manager, TraceInfo, "line %d", i);
    EXPECT_EQ(manager.queuedCount(), CTraceManager::kQueueLimit);
    std::thread stopper([&] { manager.stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    other.Release();
    stopper.join();

    const QList<QByteArray> lines = messages(read("main.log"));
    ASSERT_EQ(lines.size(), 2000);
    EXPECT_EQ(lines.front(), "first");
    // The stop request took the place of the oldest queued line.
    EXPECT_EQ(lines[1], "line 1");
    EXPECT_EQ(lines.back(), "line 1999"); // line 2000 found the queue full
}

TEST_F(LauncherLogTest, TailReadersSeeEverythingQueued)
{
    CTraceManager manager;
    ASSERT_TRUE(manager.start(config));
    log(manager, TraceError, "err one");
    log(manager, TraceInfo, "info two");
    char buffer[20480];
    const int n = manager.readErrorLogTail(buffer, sizeof buffer, true);
    EXPECT_TRUE(QByteArray(buffer, n).endsWith("] err one\n")) << QByteArray(buffer, n).toStdString();
    EXPECT_FALSE(QFile::exists(programDir.file("errlogs")));

    log(manager, TraceInfo, "info three");
    const int m = manager.readMainLogTail(buffer, 11);
    EXPECT_EQ(QByteArray(buffer, m), "info three\n");
    EXPECT_EQ(manager.readMainLogTail(nullptr, 10), 0);
    EXPECT_EQ(manager.readMainLogTail(buffer, 0), 0);
    EXPECT_TRUE(manager.running());
    manager.stop();
}

TEST_F(LauncherLogTest, IdleWriterSleepsUntilALineComes)
{
    CTraceManager manager;
    ASSERT_TRUE(manager.start(config));
    log(manager, TraceInfo, "first");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (messages(read("main.log")).size() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(messages(read("main.log")), QList<QByteArray>{"first"});
    const uint64_t before = zttest::threadWakeUps(CTraceManager::kWriterThreadName);
    ASSERT_GT(before, 0u) << "the writer thread is not found by its name";
    // Whether a thread wakes on its own can only be seen over a stretch of time; a slow
    // machine makes the count smaller, never larger. A writer that polled every 20 ms
    // would wake about 25 times here.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LE(zttest::threadWakeUps(CTraceManager::kWriterThreadName) - before, 2u);
    // A line still wakes it at once.
    log(manager, TraceInfo, "second");
    while (messages(read("main.log")).size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(messages(read("main.log")), (QList<QByteArray>{"first", "second"}));
    manager.stop();
}

} // namespace
