/*
 * Measures CPU time, wall time and peak memory of this process, its threads and its child
 * programs, and turns the samples into pass or fail lines. Timers and child runs supply single
 * figures, the repeat functions collect them, summarize reduces them to a median and range, and a
 * Verdict compares a ratio or figure with a Goal. A negative sample means a failed run to the
 * repeat functions. Verdict remembers failures, so its exit code covers the whole program and not
 * just the last line.
 */
#include "BenchSupport.h"

#include "platform/Allocator.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

extern char** environ;

namespace bench {

void startWidgetProcess()
{
    platform::keepFreedMemory();
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    // An empty value counts as unset, and a platform the caller chose is kept. Qt reads the
    // variable when the application object is built, so this must run before that.
    if (!qpa || !*qpa)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
namespace {

double seconds(const rusage& u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Returns at most the first 1024 bytes, and an empty string when the file cannot be opened, as
// happens when a thread ends between being listed and being read.
std::string readSmallFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[1024];
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        text.assign(buf, n);
        std::fclose(f);
    }
    return text;
}

// The ids of a process's threads ("self" or a pid), rising.
std::vector<int> threadIdsOf(const std::string& process)
{
    std::vector<int> ids;
    DIR* dir = opendir(("/proc/" + process + "/task").c_str());
    if (!dir)
        return ids;
    while (dirent* e = readdir(dir)) {
        // "." and ".." turn into 0 here and are dropped by the test below.
        const int id = std::atoi(e->d_name);
        if (id > 0)
            ids.push_back(id);
    }
    closedir(dir);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return seconds(u);
}

double threadCpuSeconds()
{
    rusage u{};
    // Counts the calling thread alone, so the two readings of an interval must be taken on the
    // same thread.
    getrusage(RUSAGE_THREAD, &u);
    return seconds(u);
}

std::vector<int> namedThreadIds(const std::string& namePrefix)
{
    std::vector<int> ids;
    for (int id : threadIdsOf("self")) {
        const std::string comm = readSmallFile("/proc/self/task/" + std::to_string(id) + "/comm");
        // Linux keeps only 15 characters of a thread name, so a longer prefix matches nothing. An
        // empty prefix matches every thread.
        if (comm.compare(0, namePrefix.size(), namePrefix) == 0)
            ids.push_back(id);
    }
    return ids;
}

double threadsCpuSeconds(const std::vector<int>& threadIds)
{
    double total = 0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (int id : threadIds) {
        const std::string stat = readSmallFile("/proc/self/task/" + std::to_string(id) + "/stat");
        // The name may hold spaces and parentheses: the fields start after the last ')'.
        const size_t close = stat.rfind(')');
        unsigned long utime = 0, stime = 0;
        // Two past the ')' is the state, field 3. Skipping eleven fields from there leads to utime
        // and stime, fields 14 and 15.
        if (close != std::string::npos && close + 2 < stat.size() &&
            std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                        &utime, &stime) == 2)
            total += double(utime + stime) / tick;
    }
    return total;
}

// Looks the threads up again at each call, so the set may differ between two readings; take the
// ids once and use threadsCpuSeconds to keep it fixed.
double namedThreadsCpuSeconds(const std::string& namePrefix)
{
    return threadsCpuSeconds(namedThreadIds(namePrefix));
}

// Reads a list such as "2,4-6" into 2, 4, 5, 6. An unset or empty variable gives an empty list,
// which moveToPeerCpus takes as nothing to do.
std::vector<int> peerCpus()
{
    std::vector<int> cpus;
    const char* text = std::getenv("BENCH_PEER_CPUS");
    if (!text)
        return cpus;
    const std::string list = text;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(',', at);
        if (end == std::string::npos)
            end = list.size();
        const std::string part = list.substr(at, end - at);
        at = end + 1;
        int first = -1, last = -1;
        char extra = 0;
        // One number is a single CPU, two are a range; a character after a full range makes the
        // count 3 and is refused.
        const int n = std::sscanf(part.c_str(), "%d-%d%c", &first, &last, &extra);
        if (n == 1)
            last = first;
        // One bad part discards the whole list, not just itself. The upper bound keeps CPU_SET
        // within the fixed-size mask.
        if ((n != 1 && n != 2) || first < 0 || last < first || last >= CPU_SETSIZE)
            return {};
        for (int cpu = first; cpu <= last; ++cpu)
            cpus.push_back(cpu);
    }
    return cpus;
}

bool moveToPeerCpus(pid_t id, bool wholeProcess)
{
    const std::vector<int> cpus = peerCpus();
    if (cpus.empty())
        return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    if (!wholeProcess)
        return sched_setaffinity(id, sizeof set, &set) == 0;
    bool moved = false;
    // Linux sets affinity per thread, so each listed one is moved in turn. The call stands before
    // `|| moved` because the other order would stop calling after the first success.
    for (int tid : threadIdsOf(std::to_string(id)))
        moved = sched_setaffinity(tid, sizeof set, &set) == 0 || moved;
    return moved;
}

double wallSeconds()
{
    // A steady clock is not shifted by changes to the system time, but only differences between
    // two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Returns the pid, or -1 for an empty argv or a failed spawn. The caller must pass the pid to
// waitChild, or the ended child stays a zombie.
pid_t startChild(const std::vector<std::string>& argv, const ChildOptions& options)
{
    if (argv.empty())
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string in = options.stdinPath.empty() ? "/dev/null" : options.stdinPath;
    const std::string out = options.stdoutPath.empty() ? "/dev/null" : options.stdoutPath;
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A path wins over stderrToTerminal; with neither, errors are discarded. With the flag alone,
    // the child inherits this process's standard error.
    if (!options.stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, options.stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else if (!options.stderrToTerminal)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // File actions run in the order added, so relative stdio paths above are resolved in the
    // parent's directory, before the change.
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // The compared text includes '=', so an option "PATH=/x" replaces PATH but leaves PATHEXT
        // alone.
        const bool replaced = std::any_of(options.env.begin(), options.env.end(), [&](const std::string& o) {
            return o.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), options.env.begin(), options.env.end());
    // These arrays point into env and argCopy, so neither may be changed or destroyed before the
    // spawn. Both arrays must end in a null pointer.
    std::vector<char*> envp, args;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (std::string& a : argCopy)
        args.push_back(a.data());
    args.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Reaps the child and takes its own usage from wait4, so other children do not blur the figure. A
// pid of 0 or less returns a run that is not marked started.
ChildRun waitChild(pid_t pid, double startedAtWallSeconds)
{
    ChildRun run;
    if (pid <= 0)
        return run;
    run.started = true;
    rusage usage{};
    pid_t got;
    // A signal can interrupt the wait while the child still runs, so it is retried.
    do
        got = wait4(pid, &run.status, 0, &usage);
    while (got < 0 && errno == EINTR);
    run.wallSeconds = wallSeconds() - startedAtWallSeconds;
    if (got != pid)
        return run;
    run.cpuSeconds = seconds(usage);
    run.exitedZero = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
    return run;
}

ChildRun runChild(const std::vector<std::string>& argv, const ChildOptions& options)
{
    // Read before the spawn, so the wall time includes the cost of starting the program.
    const double start = wallSeconds();
    return waitChild(startChild(argv, options), start);
}

bool haveProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        // A missing ':' gives npos, capped to the end of the list. For "/a:/b" the second entry
        // ends at 5, from becomes 6 and the loop stops.
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const std::string candidate = dirs.substr(from, to - from) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        from = to + 1;
    }
    return false;
}

// Sorts its own copy, leaving the caller's order alone. An even count averages the middle two: 4,
// 1, 3, 2 gives 2.5.
Stats summarize(std::vector<double> samples)
{
    Stats s;
    s.count = samples.size();
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

std::string describe(const Stats& stats, const char* unit, double scale)
{
    char buf[160];
    // The scale converts units, so 0.0125 s with scale 1000 and "ms" reads "12.5 ms". The spread
    // is printed as a percentage and is not scaled.
    std::snprintf(buf, sizeof buf, "%.4g %s (%zu runs, %.4g-%.4g, spread %.0f%%)", stats.median * scale, unit,
                  stats.count, stats.min * scale, stats.max * scale, 100 * stats.spread());
    return buf;
}

std::vector<double> lessEach(std::vector<double> samples, double amount)
{
    for (double& s : samples)
        s -= amount;
    return samples;
}

// Failed samples are left out, so the result can be shorter than `repeats`. The flag is only ever
// set, so the caller must start it at false; it may be null.
std::vector<double> repeat(int repeats, const std::function<double()>& sample, bool* failed)
{
    std::vector<double> values;
    for (int i = 0; i < repeats; ++i) {
        const double v = sample();
        if (v >= 0)
            values.push_back(v);
        else if (failed)
            *failed = true;
    }
    return values;
}

Paired repeatPaired(int repeats, const std::function<double()>& ours, const std::function<double()>& theirs)
{
    Paired p;
    for (int i = 0; i < repeats; ++i) {
        for (int side = 0; side < 2; ++side) {
            // Who goes first alternates too, so neither side always runs on a warm cache.
            const bool oursNow = (side == 0) == (i % 2 == 0);
            const double v = oursNow ? ours() : theirs();
            // A failure drops only that side's sample, so the two lists can differ in length and
            // equal indexes need not be from the same round.
            if (v < 0)
                p.failed = true;
            else
                (oursNow ? p.ours : p.theirs).push_back(v);
        }
    }
    return p;
}

bool Goal::met(double ratio) const
{
    // Infinity would otherwise meet any AtLeast goal, for instance after dividing by a zero
    // baseline.
    if (!std::isfinite(ratio))
        return false;
    return kind == Kind::AtMost ? ratio <= value : ratio >= value;
}

std::string Goal::text(const char* unit) const
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%.2f%s", kind == Kind::AtMost ? "<=" : ">=", value, unit);
    return buf;
}

bool Verdict::check(bool ok, const std::string& what)
{
    if (!ok) {
        // Stays set, so every line printed afterwards says pass=no; lines already printed are
        // covered by exitCode.
        m_checksFailed = true;
        std::printf("check failed: %s\n", what.c_str());
        std::fflush(stdout);
    }
    return ok;
}

bool Verdict::line(const std::string& name, const std::string& baseline, double ratio, const Goal& goal)
{
    char value[32];
    // Rounding affects only the printed text: 1.0004 shows as 1.000 yet misses a goal of at most
    // 1.
    std::snprintf(value, sizeof value, "%.3f", ratio);
    return print(name, baseline, value, goal.met(ratio), goal.text());
}

bool Verdict::figureLine(const std::string& name, const std::string& baseline, double value, const char* unit,
                         const Goal& goal)
{
    return print(name, baseline, figure(value, unit), goal.met(value), goal.text(unit));
}

bool Verdict::print(const std::string& name, const std::string& baseline, const std::string& value, bool met,
                    const std::string& goal)
{
    const bool pass = met && !m_checksFailed;
    m_anyLine = true;
    if (!pass)
        m_lineFailed = true;
    std::string base = baseline.empty() ? "-" : baseline;
    // Blanks separate the fields of the printed line, so the baseline must not contain one.
    std::replace(base.begin(), base.end(), ' ', '_');
    std::printf("bench %s baseline=%s ratio=%s goal=%s pass=%s\n", name.c_str(), base.c_str(), value.c_str(),
                goal.c_str(), pass ? "yes" : "no");
    std::fflush(stdout);
    return pass;
}

int Verdict::exitCode() const
{
    // A program that printed no line at all fails too, so a benchmark that measured nothing cannot
    // pass.
    return m_anyLine && !m_lineFailed && !m_checksFailed ? 0 : 1;
}

// Strides are in bytes and may exceed width * 4. The fourth byte of each pixel is ignored. If
// every compared byte differs by 1, the mean square error is 1 and the result about 48.1 dB.
double psnrRgb32(const unsigned char* a, int strideA, const unsigned char* b, int strideB, int width,
                 int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* pa = a + size_t(y) * size_t(strideA);
        const unsigned char* pb = b + size_t(y) * size_t(strideB);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = double(pa[x * 4 + c]) - double(pb[x * 4 + c]);
                sum += d * d;
            }
    }
    // Identical images would divide by zero below.
    if (sum == 0)
        return std::numeric_limits<double>::infinity();
    const double mse = sum / (double(width) * height * 3);
    return 10 * std::log10(255.0 * 255.0 / mse);
}

std::string figure(double value, const char* unit)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4g%s", value, unit);
    return buf;
}

// The field must include its colon: for "VmHWM:", a line "VmHWM:    5124 kB" gives 5124, since
// stol skips the blanks and stops at the unit. Returns -1 when no line matches.
long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

long peakKiB()
{
    return std::max(statusKiB("VmHWM:"), statusKiB("VmRSS:"));
}

void printPeakGrowth(long before)
{
    // childPeakGrowthKiB parses this line in the parent, so its wording must match there.
    std::printf("grown %ld\n", statusKiB("VmHWM:") - before);
}

long childPeakGrowthKiB(const std::vector<std::string>& argv)
{
    // The pid keeps benchmarks running at the same time from sharing a file.
    const std::string out = "/tmp/zt_bench_peak." + std::to_string(::getpid());
    ChildOptions options;
    options.stdoutPath = out;
    const ChildRun child = runChild(argv, options);
    std::ifstream text(out);
    std::string word;
    long kib = -1;
    // A failed number read can leave 0 in kib, which would pass for no growth, so every failure is
    // set back to -1. "grown" must be the first word the child prints.
    if (!(child.ok() && text >> word >> kib && word == "grown"))
        kib = -1;
    std::remove(out.c_str());
    return kib;
}

} // namespace bench
