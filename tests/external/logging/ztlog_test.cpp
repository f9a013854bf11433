/*
 * Drives the ztlog functions against real files in a temporary directory and judges them by what
 * can be read back. The fixture opens the logs before each test and closes them after it. A
 * typical test writes through ztLogWrite, reads a file or calls one of the ztLogRead functions,
 * splits the text into lines and has parseLine check each line's shape. The limits and the open
 * log belong to the process, not to the fixture object, so tests that change them depend on SetUp
 * to start over. Tests that need another start close the logs first and call openLogs again.
 */
#include "external/logging/ztlog.h"
#include "support/TempProgramDir.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does. Binary mode
// keeps the bytes as written, so the length can be compared with size limits.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line ends are removed, and a last piece without one is marked: "a\nb" gives "a" and "b<no line
// end>". The mark makes a cut last line fail a text comparison instead of passing as whole. Empty
// text gives no lines.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// A file that does not exist counts as 0 bytes, so an upper bound alone does not prove that
// anything was written.
std::size_t fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

// When ok is false the three strings stay empty, so a test that compares only the text with a
// non-empty value still fails on a malformed line.
struct ParsedLine {
    bool ok = false;
    std::string level;
    std::string tag;
    std::string text;
};

// "YYYY-MM-DD hh:mm:ss.mmm <tid> <LVL> [<tag>] <text>"
ParsedLine parseLine(const std::string& line)
{
    ParsedLine parsed;
    int year, month, day, hour, minute, second, millis, consumed = 0;
    long tid;
    char level[4] = {};
    char tag[64] = {};
    // %n is not counted among the 10 conversions and is stored only if the closing bracket
    // matched, hence the separate test of consumed. The tag must have 1 to 63 characters: an empty
    // one stops the scan early, and a longer one leaves consumed at 0. The blank before %n also
    // swallows any spaces that begin the text.
    if (std::sscanf(line.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d %ld %3s [%63[^]]] %n", &year, &month, &day,
                    &hour, &minute, &second, &millis, &tid, level, tag, &consumed) != 10 ||
        consumed == 0)
        return parsed;
    // Only year, month and thread id are checked for range; the other numbers merely have to be
    // there.
    parsed.ok = year >= 2000 && month >= 1 && month <= 12 && tid > 0;
    parsed.level = level;
    parsed.tag = tag;
    // The text runs to the end of the argument, so a line passed in with its line end keeps it.
    // Some tests below therefore expect "\n" at the end.
    parsed.text = line.substr(static_cast<std::size_t>(consumed));
    return parsed;
}

class ZtLogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Limits set by an earlier test in the same process would otherwise still apply here, so
        // all three go back to their defaults before the logs open.
        ztLogSetSizeLimit(ZTLOG_MAIN_LOG, ZTLOG_DEFAULT_MAIN_LIMIT);
        ztLogSetSizeLimit(ZTLOG_ERROR_LOG, ZTLOG_DEFAULT_ERROR_LIMIT);
        ztLogSetSizeLimit(ZTLOG_DETAIL_LOG, ZTLOG_DEFAULT_DETAIL_LIMIT);
        mainPath = dir.file("log/ZTMeeting.log").toStdString();
        errorPath = dir.file("log/errlogs").toStdString();
        ASSERT_TRUE(openLogs());
    }
    void TearDown() override { ztLogClose(); }

    // Also called by tests that close and reopen the logs, always on the same two paths. The
    // record has no detail path; that file appears beside the main log with ".detail" added.
    bool openLogs()
    {
        ZtLogOpenRecord record{};
        std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "%s", mainPath.c_str());
        std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "%s", errorPath.c_str());
        return ztLogOpen(&record) != 0;
    }

    // The size is both the buffer's length and the most that may be returned. With consume at 1
    // the next read goes on after this text; with 0 the same text comes again.
    std::string readErrorLog(int size = 65536, int consume = 1)
    {
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const int count = ztLogReadErrorLog(buffer.data(), size, consume);
        return std::string(buffer.data(), static_cast<std::size_t>(count));
    }

    // Returns "<null>" when there is no buffer at all, which is the case after a close, and ""
    // when the log is open but has nothing new. The caller owns the buffer, freed here with
    // delete[].
    std::string readDetail()
    {
        int size = -1;
        std::unique_ptr<char[]> buffer(ztLogReadDetail(&size));
        if (!buffer)
            return "<null>";
        // Holds only if the buffer is terminated right after the reported size and has no zero
        // byte within it.
        EXPECT_EQ(std::strlen(buffer.get()), static_cast<std::size_t>(size));
        return std::string(buffer.get(), static_cast<std::size_t>(size));
    }

    TempProgramDir dir;
    std::string mainPath;
    std::string errorPath;
};

TEST_F(ZtLogTest, ConcurrentWritersLeaveEveryLineWhole)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 10000;
    // The 80000 lines stay under 200 bytes each, so less than 16 MB in all. This limit keeps
    // rotation from removing lines that the count below needs.
    ztLogSetSizeLimit(ZTLOG_MAIN_LOG, 64 * 1024 * 1024);

    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            for (int n = 0; n < kLines; ++n) {
                // Payload length and letter depend on writer and sequence, so a torn or
                // mixed line cannot pass the check below.
                const std::string payload(static_cast<std::size_t>(n % 97 + 1), static_cast<char>('a' + t));
                ztLogWrite(ZTLOG_INFO, "Stress", "w=%d n=%d p=%s", t, n, payload.c_str());
            }
        });
    }
    // Writers must be finished before the close, because lines written after it are dropped.
    for (std::thread& writer : writers)
        writer.join();
    ztLogClose();

    const std::vector<std::string> lines = splitLines(readFile(mainPath));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // Holds the sequence number due next from each writer. Lines of different writers may mix in
    // any order, but those of one writer must come without gaps or repeats.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        const ParsedLine parsed = parseLine(line);
        ASSERT_TRUE(parsed.ok) << line;
        ASSERT_EQ(parsed.level, "INF") << line;
        ASSERT_EQ(parsed.tag, "Stress") << line;
        int t = -1, n = -1, consumed = 0;
        ASSERT_EQ(std::sscanf(parsed.text.c_str(), "w=%d n=%d p=%n", &t, &n, &consumed), 2) << line;
        // Checked before t is used as an index; an ASSERT leaves the test here, where an EXPECT
        // would go on and read outside the vector.
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        ASSERT_EQ(n, next[static_cast<std::size_t>(t)]) << line;
        // Rebuilds the payload from the numbers in the line: t=2 and n=100 must give 100 % 97 + 1
        // = 4 letters, "cccc".
        ASSERT_EQ(parsed.text.substr(static_cast<std::size_t>(consumed)),
                  std::string(static_cast<std::size_t>(n % 97 + 1), static_cast<char>('a' + t)))
            << line;
        ++next[static_cast<std::size_t>(t)];
    }
    for (int count : next)
        EXPECT_EQ(count, kLines);
}

TEST_F(ZtLogTest, RotationKeepsTheNewestLinesUnderTheLimit)
{
    constexpr std::size_t kLimit = 4096;
    ztLogSetSizeLimit(ZTLOG_MAIN_LOG, static_cast<int>(kLimit));
    std::size_t largest = 0;
    for (int n = 0; n < 2000; ++n) {
        ztLogWrite(ZTLOG_INFO, "Main", "line %04d", n);
        // Measured after each write, since a file that grew past the limit and was trimmed later
        // would look fine at the end.
        largest = std::max(largest, fileSize(mainPath));
    }
    EXPECT_LE(largest, kLimit);
    EXPECT_GE(fileSize(mainPath), kLimit / 4) << "rotation dropped more than it had to";

    const std::vector<std::string> lines = splitLines(readFile(mainPath));
    ASSERT_FALSE(lines.empty());
    // -1 means no line has been seen yet. The first line kept may have any number, and from there
    // on each must be one higher than the last.
    int expected = -1;
    for (const std::string& line : lines) {
        const ParsedLine parsed = parseLine(line);
        ASSERT_TRUE(parsed.ok) << "rotation cut a line: " << line;
        int n = -1;
        ASSERT_EQ(std::sscanf(parsed.text.c_str(), "line %d", &n), 1) << line;
        if (expected >= 0) {
            EXPECT_EQ(n, expected) << "lines out of order or missing";
        }
        expected = n + 1;
    }
    EXPECT_EQ(expected, 2000) << "the last written line must be kept";
}

TEST_F(ZtLogTest, LineLongerThanTheLimitIsCutToIt)
{
    ztLogSetSizeLimit(ZTLOG_MAIN_LOG, 1000);
    ztLogWrite(ZTLOG_INFO, "Main", "short");
    ztLogWrite(ZTLOG_INFO, "Main", "%s", std::string(5000, 'x').c_str());
    const std::string text = readFile(mainPath);
    // The limit includes the line end: 999 bytes of the long line and one '\n'. The earlier
    // "short" line had to go to make room.
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(splitLines(text).size(), 1u);
}

TEST_F(ZtLogTest, LevelsPickTheFiles)
{
    // Relies on the level constants being consecutive, from detail up to key, so that the loop
    // writes five lines in the order listed below.
    for (int level = ZTLOG_DETAIL; level <= ZTLOG_KEY; ++level)
        ztLogWrite(level, "Main", "level %d", level);

    struct Case {
        std::string path;
        std::vector<std::string> levels;
    };
    // Each list gives both which levels reach a file and their order in it. The main log takes all
    // five, and the other two take a selection.
    const Case cases[] = {
        {mainPath, {"DTL", "INF", "WRN", "ERR", "KEY"}},
        {errorPath, {"ERR", "KEY"}},
        {mainPath + ".detail", {"DTL"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> levels;
        for (const std::string& line : splitLines(readFile(c.path))) {
            const ParsedLine parsed = parseLine(line);
            EXPECT_TRUE(parsed.ok) << line;
            levels.push_back(parsed.level);
        }
        EXPECT_EQ(levels, c.levels) << c.path;
    }
}

TEST_F(ZtLogTest, ErrorLogKeepsToItsDefaultLimit)
{
    for (int n = 0; n < 1000; ++n)
        ztLogWrite(ZTLOG_ERROR, "Main", "failure %04d", n);
    EXPECT_LE(fileSize(errorPath), static_cast<std::size_t>(ZTLOG_DEFAULT_ERROR_LIMIT));
    const std::vector<std::string> lines = splitLines(readFile(errorPath));
    ASSERT_FALSE(lines.empty());
    // A trim that cut in the middle of a line would leave a fragment at the front, so the first
    // line is the one to parse.
    EXPECT_TRUE(parseLine(lines.front()).ok) << lines.front();
    EXPECT_EQ(parseLine(lines.back()).text, "failure 0999");
    // The main log has not reached its limit and keeps them all.
    EXPECT_EQ(splitLines(readFile(mainPath)).size(), 1000u);
}

TEST_F(ZtLogTest, LineBreaksInTheTextStayInOneLine)
{
    ztLogWrite(ZTLOG_INFO, "ICE", "first\nsecond\r\nthird\n");
    const std::vector<std::string> lines = splitLines(readFile(mainPath));
    ASSERT_EQ(lines.size(), 1u);
    // Each break character turns into one space, so "\r\n" leaves two, while the break at the very
    // end leaves nothing.
    EXPECT_EQ(parseLine(lines[0]).text, "first second  third");
}

TEST_F(ZtLogTest, TailReadGivesTheLastBytesOfTheMainLog)
{
    for (int n = 0; n < 100; ++n)
        ztLogWrite(ZTLOG_INFO, "Main", "tail %03d", n);
    const std::string text = readFile(mainPath);

    char buffer[300];
    ASSERT_EQ(ztLogReadTail(buffer, sizeof buffer), 300);
    // The text fills the buffer to its last byte, leaving no room for a terminator, so the length
    // has to be given.
    EXPECT_EQ(std::string(buffer, 300), text.substr(text.size() - 300));

    std::vector<char> big(text.size() + 100);
    // With room to spare, the result is the number of bytes in the log, not the size of the
    // buffer.
    ASSERT_EQ(ztLogReadTail(big.data(), static_cast<int>(big.size())), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(big.data(), text.size()), text);

    EXPECT_EQ(ztLogReadTail(buffer, 0), 0);
    EXPECT_EQ(ztLogReadTail(nullptr, 10), 0);
}

TEST_F(ZtLogTest, ErrorLogTextIsHandedOutOnce)
{
    ztLogWrite(ZTLOG_ERROR, "Login", "first");
    ztLogWrite(ZTLOG_INFO, "Login", "not an error");
    ztLogWrite(ZTLOG_KEY, "Login", "second");

    // Reading with consume at 0 must not move the read position, so two looks and the consuming
    // read after them all give the same text.
    const std::string peek = readErrorLog(65536, 0);
    EXPECT_EQ(readErrorLog(65536, 0), peek) << "a look without consume hands the text out again";
    const std::string first = readErrorLog();
    EXPECT_EQ(first, peek);
    const std::vector<std::string> lines = splitLines(first);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parseLine(lines[0]).text, "first");
    EXPECT_EQ(parseLine(lines[1]).text, "second");

    char buffer[64];
    EXPECT_EQ(ztLogReadErrorLog(buffer, sizeof buffer, 1), 0);

    ztLogWrite(ZTLOG_ERROR, "Login", "third");
    const std::vector<std::string> later = splitLines(readErrorLog());
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(parseLine(later[0]).text, "third");
}

TEST_F(ZtLogTest, ErrorLogReadInPiecesEndsOnLineBoundaries)
{
    for (int n = 0; n < 10; ++n)
        ztLogWrite(ZTLOG_ERROR, "Main", "piece %d", n);
    const std::string whole = readFile(errorPath);
    std::string collected;
    // Ends only because each read consumes what it returns. A line here takes about 50 bytes, so a
    // piece has room for two or three whole ones.
    for (std::string part = readErrorLog(150); !part.empty(); part = readErrorLog(150)) {
        EXPECT_LE(part.size(), 150u);
        EXPECT_EQ(part.back(), '\n');
        collected += part;
    }
    // Equality with the file shows that no line was skipped or returned twice between pieces.
    EXPECT_EQ(collected, whole);
}

TEST_F(ZtLogTest, ErrorLogReadAfterRotationStartsOnALine)
{
    ztLogSetSizeLimit(ZTLOG_ERROR_LOG, 1024);
    ztLogWrite(ZTLOG_ERROR, "Main", "old %d", 0);
    // Moves the read position past the first line. The 99 lines that follow come to over 4000
    // bytes against a limit of 1024, so the text at that position is trimmed away before the next
    // read.
    readErrorLog();
    for (int n = 1; n < 100; ++n)
        ztLogWrite(ZTLOG_ERROR, "Main", "new %02d", n);
    const std::vector<std::string> lines = splitLines(readErrorLog());
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_TRUE(parseLine(line).ok) << line;
    EXPECT_EQ(parseLine(lines.back()).text, "new 99");
    EXPECT_EQ(readErrorLog(), "");
}

TEST_F(ZtLogTest, TextFromBeforeTheOpenIsNotHandedOut)
{
    ztLogWrite(ZTLOG_ERROR, "Main", "earlier run");
    ztLogWrite(ZTLOG_DETAIL, "Main", "earlier detail");
    // The reopen must set the read positions for error and detail text to the end of what the
    // files already hold.
    ztLogClose();
    ASSERT_TRUE(openLogs());
    EXPECT_EQ(readErrorLog(), "");
    EXPECT_EQ(readDetail(), "");
    ztLogWrite(ZTLOG_ERROR, "Main", "this run");
    EXPECT_EQ(parseLine(readErrorLog()).text, "this run\n");
    // Two lines from before the close and one after it: old text is withheld from the readers but
    // stays in the file.
    EXPECT_EQ(splitLines(readFile(mainPath)).size(), 3u) << "an open appends to the log";
}

TEST_F(ZtLogTest, DetailTextIsHandedOutOnce)
{
    ztLogWrite(ZTLOG_DETAIL, "Video", "frame %d", 1);
    ztLogWrite(ZTLOG_INFO, "Video", "not detail");
    ztLogWrite(ZTLOG_DETAIL, "Video", "frame %d", 2);

    const std::vector<std::string> lines = splitLines(readDetail());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parseLine(lines[0]).text, "frame 1");
    EXPECT_EQ(parseLine(lines[1]).text, "frame 2");
    EXPECT_EQ(readDetail(), "");

    ztLogWrite(ZTLOG_DETAIL, "Video", "frame %d", 3);
    EXPECT_EQ(parseLine(readDetail()).text, "frame 3\n");

    ztLogClose();
    EXPECT_EQ(readDetail(), "<null>");
}

TEST_F(ZtLogTest, WritesAfterCloseAreDropped)
{
    ztLogWrite(ZTLOG_ERROR, "Main", "before");
    ztLogClose();
    ztLogWrite(ZTLOG_ERROR, "Main", "after");
    // A failed condition on an open log would add an error line; here it must add nothing to
    // either file.
    ztLogAssert(0, "Assert", "x.cpp", 1);
    ztLogFlush();
    char buffer[64];
    EXPECT_EQ(ztLogReadTail(buffer, sizeof buffer), 0);
    EXPECT_EQ(ztLogReadErrorLog(buffer, sizeof buffer, 1), 0);

    for (const std::string& path : {mainPath, errorPath}) {
        const std::vector<std::string> lines = splitLines(readFile(path));
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_EQ(parseLine(lines[0]).text, "before");
    }
}

// Keeps the permission bits along with set-user-id, set-group-id and sticky. A missing file gives
// 0, which differs from the expected 0600, so it fails the test too.
unsigned fileMode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(ZtLogTest, EveryLogFileIsForItsOwnerOnly)
{
    const std::string detailPath = mainPath + ".detail";
    // Files left readable by an earlier build, and files created under a lax umask.
    for (const bool existed : {true, false}) {
        ztLogClose();
        for (const std::string& path : {mainPath, errorPath, detailPath}) {
            ::unlink(path.c_str());
            if (existed) {
                std::ofstream(path) << "earlier\n";
                // Sets the mode outright, so the old file starts out readable by others whatever
                // umask the test runs under.
                ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
            }
        }
        // With a mask of 0, a new file gets exactly the mode its creator asks for, so the mask
        // cannot hide a wide one. The old mask returns before the ASSERT, which could leave the
        // function early.
        const mode_t oldMask = ::umask(0);
        const bool opened = openLogs();
        ::umask(oldMask);
        ASSERT_TRUE(opened);
        // A detail line and an error line together reach all three files, so each exists by the
        // time its mode is checked.
        ztLogWrite(ZTLOG_DETAIL, "Main", "detail");
        ztLogWrite(ZTLOG_ERROR, "Main", "error");
        for (const std::string& path : {mainPath, errorPath, detailPath})
            EXPECT_EQ(fileMode(path), 0600u) << path << (existed ? " (existing)" : " (new)");
    }
}

// Two processes share one log with a small limit, so both trim it again and again:
// afterwards the lines each wrote last must both be there, whole, under the limit.
TEST_F(ZtLogTest, TwoProcessesKeepEachOthersLinesThroughTrims)
{
    constexpr int kLimit = 2048;
    constexpr int kLines = 3000;
    // Set before the fork so that both children inherit the limit. The close makes each child open
    // the log for itself instead of sharing the parent's open one.
    ztLogSetSizeLimit(ZTLOG_MAIN_LOG, kLimit);
    ztLogClose();

    // One byte each way: "done with the many lines", then "write your last line".
    struct Writer {
        pid_t pid = -1;
        int doneFd = -1;
        int goFd = -1;
    };
    // Retries when a signal interrupts the read. End of file gives false, so a writer that dies
    // early fails the test instead of leaving it waiting.
    const auto readByte = [](int fd) {
        char byte = 0;
        ssize_t n;
        while ((n = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
        }
        return n == 1;
    };
    std::vector<Writer> writers(2);
    for (std::size_t w = 0; w < writers.size(); ++w) {
        int done[2], go[2];
        ASSERT_EQ(::pipe(done), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(done[0]);
            ::close(go[1]);
            // The child leaves through _exit on each path, so it never runs the rest of the test
            // or the fixture's TearDown. The status tells the cause: 2 for a failed open, 3 for a
            // failed pipe.
            if (!openLogs())
                ::_exit(2);
            for (int n = 0; n < kLines; ++n)
                ztLogWrite(ZTLOG_INFO, "Proc", "writer %zu line %d", w, n);
            if (::write(done[1], "d", 1) != 1 || !readByte(go[0]))
                ::_exit(3);
            ztLogWrite(ZTLOG_INFO, "Proc", "writer %zu last", w);
            ztLogClose();
            ::_exit(0);
        }
        ::close(done[1]);
        ::close(go[0]);
        writers[w] = Writer{pid, done[0], go[1]};
    }
    // Neither last line may be written while the other process is still busy, or its many lines
    // could trim that last line away again.
    for (Writer& writer : writers)
        ASSERT_TRUE(readByte(writer.doneFd));
    // Both are done with their many lines; each now adds one line after the other.
    for (Writer& writer : writers) {
        ASSERT_EQ(::write(writer.goFd, "g", 1), 1);
        ::close(writer.goFd);
        ::close(writer.doneFd);
        int status = -1;
        // Waiting inside the loop ends one writer before the next gets its byte, so the last lines
        // are written in turn.
        ASSERT_EQ(::waitpid(writer.pid, &status, 0), writer.pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string text = readFile(mainPath);
    EXPECT_LE(text.size(), static_cast<std::size_t>(kLimit));
    const std::vector<std::string> lines = splitLines(text);
    for (const std::string& line : lines)
        EXPECT_TRUE(parseLine(line).ok) << "cut or mixed line: " << line;
    for (const char* last : {"writer 0 last", "writer 1 last"}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return parseLine(line).text == last; }))
            << last << " is missing";
    }
}

TEST_F(ZtLogTest, OpenFailsWithoutUsablePaths)
{
    ztLogClose();
    ZtLogOpenRecord record{};
    EXPECT_EQ(ztLogOpen(&record), 0) << "empty paths";
    std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "%s", mainPath.c_str());
    // The main path is usable this time, so the failure comes from the error path alone.
    std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "/proc/no/such/errlogs");
    EXPECT_EQ(ztLogOpen(&record), 0);
    EXPECT_EQ(ztLogOpen(nullptr), 0);
    ztLogWrite(ZTLOG_INFO, "Main", "dropped");
    // Holds whether the failed open left an empty main log or none, since readFile gives "" for
    // both.
    EXPECT_EQ(readFile(mainPath), "");
}

TEST_F(ZtLogTest, AssertRecordsOnlyAFailedCondition)
{
    ztLogAssert(1, "Assert", "widget.cpp", 10);
    ztLogAssert(0, "Assert", "widget.cpp", 42);
    const std::vector<std::string> lines = splitLines(readFile(mainPath));
    ASSERT_EQ(lines.size(), 1u);
    const ParsedLine parsed = parseLine(lines[0]);
    EXPECT_EQ(parsed.tag, "Assert");
    EXPECT_EQ(parsed.level, "ERR");
    EXPECT_NE(parsed.text.find("widget.cpp(42)"), std::string::npos) << parsed.text;
    // A failed condition is logged at error level, so it reaches the error log as well as the main
    // one.
    EXPECT_EQ(splitLines(readErrorLog()).size(), 1u);
}

// Needs no open log, as it only compares addresses. Ordinals 3 and 4 are gaps in the numbering,
// while 0, 13 and -1 lie outside it; all five must give null.
TEST(ZtLogOrdinals, TableNamesEachEntryPoint)
{
    const struct {
        int ordinal;
        void* function;
    } cases[] = {
        {1, reinterpret_cast<void*>(&ztLogOpen)},
        {2, reinterpret_cast<void*>(&ztLogClose)},
        {5, reinterpret_cast<void*>(&ztLogWrite)},
        {6, reinterpret_cast<void*>(&ztLogWriteV)},
        {7, reinterpret_cast<void*>(&ztLogAssert)},
        {8, reinterpret_cast<void*>(&ztLogReadTail)},
        {9, reinterpret_cast<void*>(&ztLogReadErrorLog)},
        {10, reinterpret_cast<void*>(&ztLogSetSizeLimit)},
        {11, reinterpret_cast<void*>(&ztLogReadDetail)},
        {12, reinterpret_cast<void*>(&ztLogFlush)},
        {0, nullptr},
        {3, nullptr},
        {4, nullptr},
        {13, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ztLogByOrdinal(c.ordinal), c.function) << "ordinal " << c.ordinal;
}

TEST_F(ZtLogTest, OrdinalEntryPointsWork)
{
    using WriteFn = void (*)(int, const char*, const char*, ...);
    using ReadTailFn = int (*)(char*, int);
    // The table returns plain void pointers, so the compiler cannot check these casts. WriteFn and
    // ReadTailFn must match the real signatures, including the variable arguments.
    auto write = reinterpret_cast<WriteFn>(ztLogByOrdinal(5));
    auto readTail = reinterpret_cast<ReadTailFn>(ztLogByOrdinal(8));
    write(ZTLOG_INFO, "Ferrylink", "via ordinal %d", 5);
    char buffer[256] = {};
    const int count = readTail(buffer, sizeof buffer - 1);
    const ParsedLine parsed = parseLine(std::string(buffer, static_cast<std::size_t>(count)));
    EXPECT_EQ(parsed.tag, "Ferrylink");
    EXPECT_EQ(parsed.text, "via ordinal 5\n");
}

} // namespace
