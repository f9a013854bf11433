/*
 * Checks the benchmark helpers against values worked out by hand: sample statistics, goals and
 * verdicts, child processes, picture differences and the choice of peer cores. Some cases act on
 * the real system: they start shells, write a temporary file, and change this process's
 * environment and CPU affinity, which the last test resets at its end.
 */
#include "support/BenchSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The inputs are out of order on purpose: the middle element of {5, 1, 3} as given is 1, while the
// median is 3. The even case sorts to 1, 2, 4, 10 and gives (2 + 4) / 2 = 3.
TEST(BenchSupport, SummarizeTakesTheMiddleOfUnsortedSamples)
{
    struct Case {
        const char* name;
        std::vector<double> samples;
        double median, min, max;
    } cases[] = {
        {"odd count", {5, 1, 3}, 3, 1, 5},
        {"even count averages the middle two", {4, 1, 2, 10}, 3, 1, 10},
        {"one sample", {7}, 7, 7, 7},
    };
    for (const Case& c : cases) {
        const bench::Stats s = bench::summarize(c.samples);
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.name;
        EXPECT_DOUBLE_EQ(s.min, c.min) << c.name;
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.name;
        EXPECT_EQ(s.count, c.samples.size()) << c.name;
    }
    EXPECT_EQ(bench::summarize({}).count, 0u);
    // EXPECT_DOUBLE_EQ fails on NaN, so the spread of no samples has to be a real 0.
    EXPECT_DOUBLE_EQ(bench::summarize({}).spread(), 0);
}

TEST(BenchSupport, GoalsRefuseRatiosThatAreNoNumber)
{
    // Both limits are inclusive: a ratio equal to the goal meets it.
    EXPECT_TRUE(bench::Goal::atMost(1.0).met(1.0));
    EXPECT_FALSE(bench::Goal::atMost(1.0).met(1.01));
    EXPECT_TRUE(bench::Goal::atLeast(0.5).met(0.5));
    EXPECT_FALSE(bench::Goal::atLeast(0.5).met(0.49));
    // A baseline of zero CPU makes the ratio infinite or NaN: never a pass.
    EXPECT_FALSE(bench::Goal::atMost(1.0).met(std::nan("")));
    // Infinity is greater than 0.5, so a bare >= would let it pass; the goal has to refuse it
    // separately.
    EXPECT_FALSE(bench::Goal::atLeast(0.5).met(INFINITY));
    EXPECT_EQ(bench::Goal::atMost(1.0).text(), "<=1.00");
    EXPECT_EQ(bench::Goal::atLeast(0.5).text(), ">=0.50");
}

TEST(BenchSupport, AFailedCheckFailsTheLinesAfterItAndTheExit)
{
    bench::Verdict none;
    EXPECT_EQ(none.exitCode(), 1) << "a benchmark that printed no line did not measure";

    bench::Verdict good;
    EXPECT_TRUE(good.line("x", "1s", 0.5, bench::Goal::atMost(1)));
    EXPECT_EQ(good.exitCode(), 0);

    bench::Verdict missed;
    EXPECT_FALSE(missed.line("x", "1s", 1.5, bench::Goal::atMost(1)));
    // The second line meets its own goal and returns true, yet the exit code stays 1 because of
    // the earlier miss.
    EXPECT_TRUE(missed.line("y", "1s", 0.5, bench::Goal::atMost(1)));
    EXPECT_EQ(missed.exitCode(), 1);

    bench::Verdict badOutput;
    EXPECT_FALSE(badOutput.check(false, "picture differs"));
    // Unlike a missed goal, a failed check also turns later lines false: 0.5 is within the limit
    // of 1 here and is still refused.
    EXPECT_FALSE(badOutput.line("x", "1s", 0.5, bench::Goal::atMost(1)));
    EXPECT_EQ(badOutput.exitCode(), 1);
}

TEST(BenchSupport, AChildsCpuAndExitComeFromItsOwnRun)
{
    // Busy work in the child only: its CPU shows, and ours barely moves.
    const double oursBefore = bench::processCpuSeconds();
    const bench::ChildRun busy =
        bench::runChild({"sh", "-c", "i=0; while [ $i -lt 200000 ]; do i=$((i+1)); done"});
    const double oursAfter = bench::processCpuSeconds();
    ASSERT_TRUE(busy.ok());
    EXPECT_GT(busy.cpuSeconds, 0.05);
    // Holds only if processCpuSeconds() leaves out children that have ended; with them counted,
    // the difference would be at least the child's own time.
    EXPECT_LT(oursAfter - oursBefore, busy.cpuSeconds);

    EXPECT_FALSE(bench::runChild({"sh", "-c", "exit 3"}).ok());
    // A program that cannot be started has to come back as a failed run, just like one that exits
    // with 3.
    EXPECT_FALSE(bench::runChild({"no-such-program-anywhere"}).ok());
}

TEST(BenchSupport, AChildWritesWhereItIsToldAndSeesAddedEnvironment)
{
    char path[] = "/tmp/bench_support_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // mkstemp is used only to reserve a unique name; the child's output reaches the file through
    // stdoutPath.
    close(fd);
    bench::ChildOptions options;
    options.stdoutPath = path;
    options.env = {"BENCH_SUPPORT_WORD=kestrel"};
    ASSERT_TRUE(bench::runChild({"sh", "-c", "echo $BENCH_SUPPORT_WORD"}, options).ok());
    char text[32] = {};
    FILE* f = std::fopen(path, "r");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(std::fgets(text, sizeof text, f), nullptr);
    std::fclose(f);
    std::remove(path);
    // fgets keeps the newline that echo adds, so it is part of the expected text.
    EXPECT_STREQ(text, "kestrel\n");
}

TEST(BenchSupport, PsnrOfColourBytesIgnoresTheFourthByte)
{
    const int w = 4, h = 2, stride = w * 4;
    std::vector<unsigned char> a(size_t(stride) * h, 100), b = a;
    for (size_t i = 3; i < b.size(); i += 4)
        b[i] = 0; // the unused byte differs everywhere
    // With the colour bytes equal the mean squared error is 0 and the ratio infinite; counting the
    // fourth byte would make it finite.
    EXPECT_TRUE(std::isinf(bench::psnrRgb32(a.data(), stride, b.data(), stride, w, h)));
    // Every colour byte off by 16: MSE 256, PSNR = 10 log10(65025 / 256) = 24.05 dB.
    for (size_t i = 0; i < b.size(); ++i)
        if (i % 4 != 3)
            b[i] = 116;
    EXPECT_NEAR(bench::psnrRgb32(a.data(), stride, b.data(), stride, w, h), 24.05, 0.01);
}

// A malformed entry such as "x", "3-1" or "1-2-3" yields an empty list, but a trailing comma is
// accepted: "1," still names core 1.
TEST(BenchSupport, PeerCoresAreReadInTasksetsListFormAndABadListNamesNone)
{
    const struct {
        const char* text;
        std::vector<int> cores;
    } cases[] = {
        {"7", {7}}, {"6,7", {6, 7}}, {"2-4", {2, 3, 4}}, {"0,5-6", {0, 5, 6}}, {"", {}},
        {"x", {}},  {"3-1", {}},     {"1,", {1}},        {"-2", {}},           {"1-2-3", {}},
    };
    for (const auto& c : cases) {
        setenv("BENCH_PEER_CPUS", c.text, 1);
        EXPECT_EQ(bench::peerCpus(), c.cores) << c.text;
    }
    unsetenv("BENCH_PEER_CPUS");
    EXPECT_TRUE(bench::peerCpus().empty());
    EXPECT_FALSE(bench::moveToPeerCpus(getpid(), true)); // none named: nothing moves

    // Named: every thread of the process goes there (here, the first core it may use).
    cpu_set_t allowed;
    // The mask is read first for two uses: to find a core this process may really run on, since
    // core 0 may be barred, and to restore the affinity at the end. The search below stops because
    // a running thread has at least one allowed core.
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    setenv("BENCH_PEER_CPUS", std::to_string(first).c_str(), 1);
    EXPECT_TRUE(bench::moveToPeerCpus(getpid(), true));
    cpu_set_t now;
    ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
    EXPECT_EQ(CPU_COUNT(&now), 1);
    EXPECT_TRUE(CPU_ISSET(first, &now));
    // Without this the calling thread would stay pinned to one core for whatever runs after this
    // test.
    sched_setaffinity(0, sizeof allowed, &allowed);
    unsetenv("BENCH_PEER_CPUS");
}

} // namespace
