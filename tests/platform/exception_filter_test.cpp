/*
 * Judges the crash reporting mostly from outside: a helper program is started, crashes in a chosen
 * way, and its exit code, dump file and log of callbacks are compared with what is expected. One
 * test forks the test program instead, so that its own callbacks can fault in the middle of a
 * report. The last test looks at the alternate signal stacks of two threads directly. Dumps are
 * read from the end, where four bytes give the length of the text block plus themselves.
 */
#include "platform/CrashDump.h"
#include "platform/ExceptionFilter.h"
#include "platform/Process.h"
#include "platform/ProgramDir.h"
#include "platform/SanitizerBuild.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <future>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The text block of a dump file, found through the trailer; empty when malformed.
QByteArray textBlockOf(const QByteArray& dump)
{
    if (dump.size() < 4)
        return {};
    const auto* end = reinterpret_cast<const unsigned char*>(dump.constData() + dump.size() - 4);
    // The length is little-endian and counts the trailer too: a text of 50 bytes ends in 36 00 00
    // 00, which is 54. The last byte is widened before the shift because a value from 0x80 up
    // would not fit a signed int.
    const uint32_t n = end[0] | (end[1] << 8) | (end[2] << 16) | (static_cast<uint32_t>(end[3]) << 24);
    // Below 4 the length passed to mid() would be negative, and above the file size the start
    // would be.
    if (n < 4 || n > static_cast<uint32_t>(dump.size()))
        return {};
    return dump.mid(dump.size() - static_cast<int>(n), static_cast<int>(n) - 4);
}

// A file that cannot be opened reads like an empty one, so a test that cares about the difference
// must ask for existence itself.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ChildResult {
    // Stays 0 when the exit code was 128 or less, that is, when no signal ended the child.
    int signal = 0;
    QByteArray dump;
    QByteArray calls;
};

class CrashTest : public ProgramDirTest {
  protected:
    // Returns a value, so only EXPECT checks can be used here; after a failed start or wait the
    // result is still filled in and the caller's checks fail on it.
    ChildResult runChild(const char* mode)
    {
        const QString dump = programDir.file("log_dump.dmp");
        const QString calls = programDir.file("calls.txt");
        // The helper program is looked for beside the test program: section() with 0 to -2 drops
        // the last part, so /build/bin/tests becomes /build/bin.
        const QString child =
            QString::fromStdString(platform::executablePath()).section(QLatin1Char('/'), 0, -2) +
            "/zt_crash_child";
        // The paths stand in quotes because the temporary folder may have blanks in its name.
        const QByteArray cmd = ("\"" + child + "\" \"" + dump + "\" \"" + calls + "\" " + mode).toUtf8();
        platform::ProcessHandle process;
        EXPECT_EQ(startProcess(cmd.constData(), 0, &process), 0u);
        uint32_t code = 0;
        EXPECT_TRUE(platform::waitProcess(process, 30000, &code));
        ChildResult r;
        // Death by a signal arrives as 128 plus its number: 139 gives 11 (SIGSEGV), 134 gives 6
        // (SIGABRT).
        r.signal = code > 128 ? static_cast<int>(code - 128) : 0;
        r.dump = readAll(dump);
        r.calls = readAll(calls);
        return r;
    }
};

} // namespace

TEST_F(CrashTest, TestSwitchFaultWritesBodyTextBlockAndTrailer)
{
    const ChildResult r = runChild("-testdump");
    EXPECT_EQ(r.signal, SIGSEGV);
    EXPECT_EQ(r.calls, QByteArray("GetDumpFileName\nGetDumpAppendInfo\nOnDumpFinished complete\n"));
    ASSERT_TRUE(r.dump.startsWith("ZTDUMP 1\nSignal: 11"));
    EXPECT_TRUE(r.dump.contains("\nRegisters:\n"));
    EXPECT_TRUE(r.dump.contains("\nBacktrace:\n"));
    EXPECT_TRUE(r.dump.contains("\nMaps:\n"));
    const QByteArray text = textBlockOf(r.dump);
    const QList<QByteArray> lines = text.split('\n');
    // Must stop the test when it fails, since the next checks index the list.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QByteArray()); // the block starts with a line feed
    EXPECT_EQ(lines[1], QByteArray("Exception code:0xC0000005"));
    EXPECT_TRUE(lines[2].startsWith("Fault address:0x")) << lines[2].constData();
    EXPECT_NE(lines[2], QByteArray("Fault address:0x0"));
    EXPECT_TRUE(text.endsWith("\nModule:zt_crash_child\nIP:127.0.0.1\n"));
    // The block is the exact end of the file in front of the trailer.
    EXPECT_TRUE(r.dump.left(r.dump.size() - 4).endsWith(text));
}

TEST_F(CrashTest, StackOverflowOnASecondThreadStillWritesTheDump)
{
    // A handler cannot run on a stack that is used up, so a dump here means the second thread had
    // an alternate one.
    const ChildResult r = runChild("-threadoverflow");
    EXPECT_EQ(r.signal, SIGSEGV);
    EXPECT_EQ(r.calls, QByteArray("GetDumpFileName\nGetDumpAppendInfo\nOnDumpFinished complete\n"));
    EXPECT_TRUE(r.dump.startsWith("ZTDUMP 1\nSignal: 11"));
    const QByteArray text = textBlockOf(r.dump);
    EXPECT_TRUE(text.startsWith("\nException code:0xC0000005\nFault address:0x")) << text.constData();
    EXPECT_TRUE(text.endsWith("\nModule:zt_crash_child\nIP:127.0.0.1\n"));
}

TEST_F(CrashTest, AbortIsCaughtToo)
{
    const ChildResult r = runChild("-abort");
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_TRUE(textBlockOf(r.dump).startsWith("\nException code:0x40000015\n"));
}

TEST_F(CrashTest, WithoutControlNoDumpIsWritten)
{
    const ChildResult r = runChild("-nocontrol");
    EXPECT_EQ(r.signal, SIGSEGV);
    EXPECT_TRUE(r.dump.isEmpty());
    EXPECT_TRUE(r.calls.isEmpty());
    // An empty r.dump could also come from an empty file, hence the separate question.
    EXPECT_FALSE(QFile::exists(programDir.file("log_dump.dmp")));
}

namespace {
// Faults a second time from inside the report, after part of the text has been appended.
class ForkControl : public CMiniDumpMakeCtrl {
  public:
    std::wstring path;
    void GetDumpFileName(wchar_t* out) override { wcsncpy(out, path.c_str(), kDumpPathChars - 1); }
    void GetDumpAppendInfo(QByteArray& text) override
    {
        text.append("MeetID:5\n");
        // A fault while the text is gathered must not cost the trailer.
        platform::raiseProcessorFault();
    }
    // Leaves straight from the callback with a code that the parent recognises, without running
    // the exit handlers inherited from the test program.
    void OnDumpFinished(const wchar_t*) override { _exit(7); }
};
} // namespace

TEST_F(CrashTest, ForkedChildFaultingInsideTheReportStillGetsItsTrailer)
{
    const QString dump = programDir.file("forked.dmp");
    const pid_t pid = fork();
    if (pid == 0) {
        // Static, so the object outlives this block for as long as the filter may call it.
        static ForkControl control;
        control.path = dump.toStdWString();
        installExceptionFilter(&control);
        platform::raiseProcessorFault();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // False when a signal killed the child, which would mean the nested fault ended the report
    // early.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7); // OnDumpFinished ran after the nested fault
    const QByteArray text = textBlockOf(readAll(dump));
    EXPECT_TRUE(text.startsWith("\nException code:0xC0000005\nFault address:0x"));
    // What was appended before the second fault is kept.
    EXPECT_TRUE(text.endsWith("MeetID:5\n"));
}

TEST(ThreadFaultStack, EachThreadHasItsOwnUntilItEnds)
{
    struct Seen {
        bool prepared = false;
        bool preparedAgain = false;
        stack_t first{};
        stack_t second{};
    };
    std::promise<void> bothPrepared[2];
    std::promise<void> ending;
    // Holds both threads until both have their stacks. If one ended early, its memory could be
    // mapped again for the other and the addresses would match by chance.
    const std::shared_future<void> letEnd = ending.get_future().share();
    Seen seen[2];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&, i] {
            seen[i].prepared = platform::prepareThreadFaultStack();
            // With a null first argument sigaltstack() only reports the current stack.
            sigaltstack(nullptr, &seen[i].first);
            // A thread that has one keeps it.
            seen[i].preparedAgain = platform::prepareThreadFaultStack();
            sigaltstack(nullptr, &seen[i].second);
            bothPrepared[i].set_value();
            letEnd.wait();
        });
    }
    for (auto& prepared : bothPrepared)
        prepared.get_future().wait();
    ending.set_value();
    for (auto& thread : threads)
        thread.join();

    for (const Seen& s : seen) {
        ASSERT_TRUE(s.prepared);
        EXPECT_FALSE(s.first.ss_flags & SS_DISABLE);
        // The sanitizers' run time gives each thread an alternate stack of its own first (some
        // 53 KiB), which the thread keeps; ours has 64 KiB.
        EXPECT_GE(s.first.ss_size, platform::kSanitizerBuild ? static_cast<size_t>(SIGSTKSZ) : 64u * 1024u);
        EXPECT_TRUE(s.preparedAgain);
        EXPECT_EQ(s.second.ss_sp, s.first.ss_sp);
        // Unmapped as the thread ended.
        const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        // mincore() takes page-aligned addresses only. With pages of 4096 bytes, 0x7010 is rounded
        // down to 0x7000.
        void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(s.first.ss_sp) & ~(page - 1));
        unsigned char resident = 0;
        // ENOMEM is its answer for an address range that is not mapped.
        EXPECT_EQ(mincore(start, page, &resident), -1);
        EXPECT_EQ(errno, ENOMEM);
    }
    EXPECT_NE(seen[0].first.ss_sp, seen[1].first.ss_sp);
}
