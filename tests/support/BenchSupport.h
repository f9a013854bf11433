// What every benchmark shares: CPU clocks of this process, its threads and the outside
// tools it starts (through wait4), repeated samples with median and spread, and the final
// "bench <name> baseline=<...> ratio=<...> goal=<...> pass=<yes|no>" line that
// scripts/bench-all.sh collects into one table. Plain C++ (no Qt), for every benchmark to
// link (target zt_bench).
#pragma once

#include <sys/types.h>

#include <cstddef>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The start of a benchmark of widgets, before its QApplication: freed memory kept as the
// launcher keeps it (platform::keepFreedMemory), and the widgets offscreen unless
// QT_QPA_PLATFORM names a platform.
void startWidgetProcess();

// User plus system CPU seconds of the whole process (every thread).
double processCpuSeconds();
// User plus system CPU seconds of the calling thread.
double threadCpuSeconds();
// User plus system CPU seconds of this process's threads whose name (pthread_setname_np,
// QThread::setObjectName) starts with namePrefix.
double namedThreadsCpuSeconds(const std::string& namePrefix);
// The ids of this process's threads whose names start with the prefix, rising.
std::vector<int> namedThreadIds(const std::string& namePrefix);
// User plus system CPU seconds of those threads of this process; a thread that has ended
// counts nothing.
double threadsCpuSeconds(const std::vector<int>& threadIds);
// Seconds on a steady clock, for wall time beside the CPU figures.
double wallSeconds();

// The far end of a benchmark's work (a viewer or receiver standing for another member's
// computer, the media relay for the operator's server) does work the measured computer
// never does. BENCH_PEER_CPUS names cores apart from the measured ones for it, in
// taskset's list form ("7", "6,7", "4-7"); unset or empty, it shares the measured cores.
// The cores it names, or an empty list.
std::vector<int> peerCpus();
// Moves a thread (by its id), or with wholeProcess every thread of a process, to those
// cores; threads it starts later inherit them. False when none are named or the move
// was refused.
bool moveToPeerCpus(pid_t id, bool wholeProcess);

// One run of an outside program: its exit and the CPU it and its waited-for children used,
// taken from wait4, so a tool's cost counts in full and nothing of ours does.
struct ChildRun {
    bool started = false;
    bool exitedZero = false;
    int status = 0;         // raw wait status
    double cpuSeconds = 0;  // user + system
    double wallSeconds = 0; // from start to exit
    bool ok() const { return started && exitedZero; }
};

struct ChildOptions {
    std::string stdinPath;         // empty: /dev/null
    std::string stdoutPath;        // empty: /dev/null
    bool stderrToTerminal = false; // default: /dev/null
    std::string stderrPath;        // when set, the child's stderr goes to this file
    std::string workingDirectory;  // empty: ours
    std::vector<std::string> env;  // "NAME=value" added to (or replacing in) our environment
};

// Starts argv[0] (searched in PATH) and returns at once; -1 when it could not start.
pid_t startChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
// Waits for a child started by startChild (or any child of ours) and collects its CPU.
ChildRun waitChild(pid_t pid, double startedAtWallSeconds);
// startChild then waitChild.
ChildRun runChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); -1 without it.
long statusKiB(const char* field);
// The peak resident size so far, at least the resident size now, in KiB.
long peakKiB();
// How far the peak has grown since `before` (a peakKiB()), as the line "grown <KiB>" that
// childPeakGrowthKiB reads.
void printPeakGrowth(long before);
// The peak's growth in a process of its own (freed pages of earlier runs in this one hide
// it): runs `argv` (this bench with the arguments that make it do one piece of work and
// print its printPeakGrowth line) and reads the line; -1 when the child failed or printed none.
long childPeakGrowthKiB(const std::vector<std::string>& argv);
// True when the program is found in PATH.
bool haveProgram(const std::string& name);

// The figures of repeated samples. Spread is (max - min) / median: 0.05 means the runs
// lay within 5 % of the median's size.
struct Stats {
    size_t count = 0;
    double median = 0, min = 0, max = 0;
    double spread() const { return median != 0 ? (max - min) / median : 0; }
};
Stats summarize(std::vector<double> samples);
// Each sample less `amount`: an outside tool's runs less its start-up measured apart.
std::vector<double> lessEach(std::vector<double> samples, double amount);
// "12.3 ms (5 runs, 11.9-13.0, spread 9%)" with the values scaled by scale.
std::string describe(const Stats& stats, const char* unit, double scale = 1);

// The default and least number of repeats of a timed step.
constexpr int kRepeats = 5;

// Runs each sample function `repeats` times, alternating them (ours, theirs, ours, ...), so a
// machine that gets busier or quieter touches both sides alike. Each function returns one
// sample (CPU seconds, say) or a negative value when its run failed; a failed run is not
// counted and makes `failed` true.
struct Paired {
    std::vector<double> ours, theirs;
    bool failed = false;
};
Paired repeatPaired(int repeats, const std::function<double()>& ours, const std::function<double()>& theirs);
std::vector<double> repeat(int repeats, const std::function<double()>& sample, bool* failed = nullptr);

// A goal on a ratio: at most or at least a value.
struct Goal {
    enum class Kind { AtMost, AtLeast } kind;
    double value;
    static Goal atMost(double value) { return {Kind::AtMost, value}; }
    static Goal atLeast(double value) { return {Kind::AtLeast, value}; }
    bool met(double ratio) const;
    std::string text(const char* unit = "") const; // "<=1.00", ">=0.50", "<=50ms"
};

// Collects output checks and goal lines of one benchmark and gives its exit status.
class Verdict {
  public:
    // An output check (picture, bytes, frames). A failed one is printed as
    // "check failed: <what>", fails every bench line printed afterwards and the exit status.
    bool check(bool ok, const std::string& what);
    // Prints "bench <name> baseline=<baseline> ratio=<ratio> goal=<goal> pass=<yes|no>".
    // baseline is the outside tool's figure with its unit and no spaces ("0.41cpu-s/s",
    // "12.3ms/frame"); pass needs the goal met and every check so far held. Returns pass.
    bool line(const std::string& name, const std::string& baseline, double ratio, const Goal& goal);
    // The same for a goal on a figure of our own (a latency, a frame size) rather than a ratio:
    // the ratio field carries the figure with its unit ("ratio=23.1ms goal=<=50ms").
    bool figureLine(const std::string& name, const std::string& baseline, double value, const char* unit,
                    const Goal& goal);
    // 0 when every line passed and every check held (and at least one line was printed),
    // otherwise 1.
    int exitCode() const;

  private:
    bool print(const std::string& name, const std::string& baseline, const std::string& value, bool met,
               const std::string& goal);
    bool m_checksFailed = false;
    bool m_lineFailed = false;
    bool m_anyLine = false;
};

// Peak signal-to-noise ratio in dB of two pictures of 32-bit pixels (B, G, R and an unused
// byte: QImage::Format_RGB32, AV_PIX_FMT_BGRA), over the three colour bytes; strides in
// bytes. Identical pictures give +infinity. 30 dB is visibly close, 40 dB hard to tell apart.
double psnrRgb32(const unsigned char* a, int strideA, const unsigned char* b, int strideB, int width,
                 int height);

// A figure with its unit as one word for a bench line: figure(0.0123, "cpu-s/frame") ->
// "0.0123cpu-s/frame" (four significant digits).
std::string figure(double value, const char* unit);

} // namespace bench
