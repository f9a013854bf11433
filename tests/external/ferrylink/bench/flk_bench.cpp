// The media path under load: 1,200-byte video frames from one terminal to another
// through the media relay on loopback, next to a plain UDP socket pair on loopback
// measured in the same run with the same frames. The ratios are what matter; absolute
// figures depend on the machine.
//
// Raw UDP hands the kernel its datagrams as the library does: in batches of up to 64
// (sendmmsg), a run of them to one place as one segmented send (UDP GSO), and reads
// bursts as one buffer (UDP GRO, recvmmsg), through the library's own batch and reader.
//
// Throughput: each path sends for the whole window as fast as it can (the library at the
// pace its flow control allows, raw UDP as fast as the socket takes its batches), and
// only frames that arrive intact and in order count, divided by the whole window (or by
// the time until the last of them arrived, when that is longer). A relayed frame crosses
// the loopback twice, so the baseline's frames do too: raw UDP goes through a forwarder,
// this program started again as a process of its own and placed as the relay is, that
// reads batches and sends them on as they came (recvmmsg with GRO, sendmmsg with GSO; no
// acknowledgements, no retransmission, no order kept). The ratio is then what the
// transport and the relay add over plain UDP across the same two hops. The forwarded
// baseline and the relay's path each run twice, taking turns (forwarded, relay,
// forwarded, relay), and each counts the better of its two windows, so that a burst of
// load from elsewhere on the machine neither flatters the ratio nor spoils it; raw UDP
// straight from socket to socket is printed beside them, for information.
//
// Fixed rate: both paths then carry the same number of frames per second, for the
// one-way latency of each frame (p50, p99) and the process's CPU time per delivered MB;
// raw UDP sends what is due at once as one batch, as the library's sending turn does.
// The relay runs in a process of its own and is not counted: it is a test server, and
// it stands for the operator's computer, so it runs on the cores of other computers'
// work (BENCH_PEER_CPUS) when there are any; the forwarder likewise. The fixed rate's raw
// UDP goes straight from socket to socket: this process makes one send and one read a
// frame on either path, the second hop being the uncounted relay's.
//
// The sender answers key-frame requests with its next frame, as an encoder would. The
// run fails (exit status 1) when the relay path delivers under 0.7 of raw UDP's frames
// per second ("flk_bench"), costs more than 1.3 times raw UDP's CPU per delivered MB at
// the fixed rate ("flk_bench.cpu"), or loses, damages or reorders a frame the library
// accepted.
//
// After each window of the relay's path, for information, what handing data from one of
// the benchmark's cores to another costs: 64 KB written on the first, copied and
// rewritten on the second and read back on the first. On a virtual machine the host may
// place the two cores where they share their cache or where they do not, and every stage
// of the relay's path, which hands each frame from thread to thread, costs more in the
// second case; the figure tells which case a run met.
//   flk_bench [--seconds S] [--frames N] [--rate FRAMES_PER_SECOND] [--relay-only]
//   (--relay-only: the relay's path alone, at full speed or at --rate when given, for a
//   profiler; no goals)
//   flk_bench --forward-to PORT   (the forwarder, started by the benchmark itself)
#include "CoreHandOver.h"
#include "Datagrams.h"
#include "Ferrylink.h"
#include "RelayProcess.h"
#include "platform/Allocator.h"
#include "support/BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kPacket = 1200;
constexpr unsigned kStamp = 16; // sequence number and scheduled send time
constexpr int kMeet = 4711;
constexpr double kGoalRatio = 0.7;
constexpr double kGoalCpuRatio = 1.3;

// The bytes after the stamp: a fixed pattern that starts at an offset the sequence
// number picks, so that a frame swapped for another or damaged anywhere is noticed.
const std::vector<unsigned char>& patternTable()
{
    static const std::vector<unsigned char> table = [] {
        std::vector<unsigned char> t(kPacket + 256);
        uint32_t x = 12345;
        for (auto& b : t) {
            x = x * 1103515245u + 12345u;
            b = static_cast<unsigned char>(x >> 16);
        }
        return t;
    }();
    return table;
}

void fillFrame(std::vector<unsigned char>& frame, uint64_t seq, Clock::time_point scheduled)
{
    int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(scheduled.time_since_epoch()).count();
    std::memcpy(frame.data(), &seq, 8);
    std::memcpy(frame.data() + 8, &ns, 8);
    std::memcpy(frame.data() + kStamp, patternTable().data() + seq % 251, kPacket - kStamp);
}

// What arrived, checked frame by frame.
class Tally {
  public:
    explicit Tally(bool keepLatencies) : m_keepLatencies(keepLatencies) {}

    void onFrame(const unsigned char* d, size_t n)
    {
        Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_mu);
        uint64_t seq = 0;
        int64_t ns = 0;
        if (n != kPacket) {
            ++m_corrupt;
            return;
        }
        std::memcpy(&seq, d, 8);
        std::memcpy(&ns, d + 8, 8);
        if (std::memcmp(d + kStamp, patternTable().data() + seq % 251, kPacket - kStamp) != 0) {
            ++m_corrupt;
            return;
        }
        if (m_seen && seq <= m_lastSeq) {
            ++m_outOfOrder;
            return;
        }
        m_seen = true;
        m_lastSeq = seq;
        ++m_delivered;
        m_lastArrival = now;
        if (m_keepLatencies) {
            Clock::time_point sent{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns))};
            m_latencyMs.push_back(std::chrono::duration<double, std::milli>(now - sent).count());
        }
    }

    uint64_t delivered()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_delivered;
    }

    struct Snapshot {
        uint64_t delivered = 0, corrupt = 0, outOfOrder = 0;
        Clock::time_point lastArrival;
        std::vector<double> latencyMs;
    };
    Snapshot take()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return Snapshot{m_delivered, m_corrupt, m_outOfOrder, m_lastArrival, std::move(m_latencyMs)};
    }

  private:
    std::mutex m_mu;
    bool m_keepLatencies;
    bool m_seen = false;
    uint64_t m_lastSeq = 0;
    uint64_t m_delivered = 0, m_corrupt = 0, m_outOfOrder = 0;
    Clock::time_point m_lastArrival;
    std::vector<double> m_latencyMs;
};

struct Figures {
    uint64_t sent = 0;
    uint64_t delivered = 0;
    uint64_t corrupt = 0;
    uint64_t outOfOrder = 0;
    // How often the library's sender waited for its queue to drain.
    uint64_t waits = 0;
    double waitedSeconds = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    // Of that, the library's own threads; and the relay's process (never counted in a goal).
    double engineCpuSeconds = 0;
    double relayCpuSeconds = 0;
    std::vector<double> latencyMs;

    double framesPerSecond() const { return seconds > 0 ? static_cast<double>(delivered) / seconds : 0; }
    double megabytes() const { return static_cast<double>(delivered) * kPacket / 1e6; }
    double deliveredShare() const
    {
        return sent ? static_cast<double>(delivered) / static_cast<double>(sent) : 0;
    }
    double cpuPerMegabyte() const { return delivered ? cpuSeconds / megabytes() : 0; }
    double latencyQuantile(double q) const
    {
        if (latencyMs.empty())
            return 0;
        std::vector<double> v = latencyMs;
        size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
        std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
        return v[i];
    }
};

// When each frame is due: one every 1/rate seconds from the start, or each at once
// when the rate is 0, until the window is over.
class Schedule {
  public:
    Schedule(double window, double rate)
        : m_start(Clock::now()),
          m_end(m_start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window))),
          m_period(rate > 0
                       ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / rate))
                       : Clock::duration::zero())
    {
    }
    // Waits until frame `index` is due and gives its time; nothing once the window is over.
    std::optional<Clock::time_point> next(uint64_t index) const
    {
        Clock::time_point due = Clock::now();
        if (m_period != Clock::duration::zero()) {
            due = m_start + m_period * static_cast<long>(index);
            std::this_thread::sleep_until(due);
        }
        if (due >= m_end)
            return std::nullopt;
        return due;
    }
    // Whether frame `index` is due now (always, at full speed).
    bool due(uint64_t index) const
    {
        return m_period == Clock::duration::zero() ||
               Clock::now() >= m_start + m_period * static_cast<long>(index);
    }
    Clock::time_point start() const { return m_start; }
    Clock::time_point end() const { return m_end; }

  private:
    Clock::time_point m_start, m_end;
    Clock::duration m_period;
};

using bench::processCpuSeconds;

// User plus system CPU seconds of another process, in clock ticks' steps; 0 when unknown.
double otherProcessCpuSeconds(pid_t pid)
{
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f)
        return 0;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // The fields after the command's name, which ends with the last ')'.
    const char* rest = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long utime = 0, stime = 0;
    if (!rest ||
        std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return 0;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Takes what the measurement saw; the measured time is the whole window, or longer when
// frames were still arriving after it.
void settle(Tally& tally, Clock::time_point start, double window, Figures& out)
{
    Tally::Snapshot s = tally.take();
    out.delivered = s.delivered;
    out.corrupt = s.corrupt;
    out.outOfOrder = s.outOfOrder;
    out.latencyMs = std::move(s.latencyMs);
    double lastArrival = s.delivered ? std::chrono::duration<double>(s.lastArrival - start).count() : 0;
    out.seconds = std::max(window, lastArrival);
}

class Receiver : public DLL::FLKVideoCallback {
  public:
    explicit Receiver(Tally& tally) : m_tally(tally) {}
    void OnRecvData(unsigned short, const unsigned char* d, unsigned n) override { m_tally.onFrame(d, n); }
    void OnPauseSend() override {}
    void OnResumeSend() override {}
    void OnKeyFrameRequest() override {}
    void OnLinkDown() override {}
    void OnLinkUp() override {}
    void OnSendDrained() override {}

  private:
    Tally& m_tally;
};

// The sending terminal's call-backs: a key-frame request makes the next frame a key frame;
// a refused frame waits until the library says its queue has drained.
class Sender : public DLL::FLKVideoCallback {
  public:
    void OnRecvData(unsigned short, const unsigned char*, unsigned) override {}
    void OnPauseSend() override {}
    void OnResumeSend() override {}
    void OnKeyFrameRequest() override { keyWanted = true; }
    void OnLinkDown() override {}
    void OnLinkUp() override {}
    void OnSendDrained() override
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_drained = true;
        m_cv.notify_one();
    }
    // Before each offer: a notice that came for an earlier refusal does not count.
    void expectRefusal()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_drained = false;
    }
    // After a refusal: until the notice comes, or `until` at the latest.
    void waitDrained(Clock::time_point until)
    {
        std::unique_lock<std::mutex> lock(m_mu);
        m_cv.wait_until(lock, until, [this] { return m_drained; });
    }
    std::atomic<bool> keyWanted{true};

  private:
    std::mutex m_mu;
    std::condition_variable m_cv;
    bool m_drained = false;
};

bool join(DLL::FLKInstance& inst, unsigned short port, short term)
{
    inst.SetSelfTermID(term);
    inst.SetTransProtocol(DLL::FLK_PROTO_UDP);
    if (!inst.Init(true))
        return false;
    DLL::MediaAccessAddress a;
    a.id = 1;
    a.host = "127.0.0.1";
    a.port = port;
    inst.InitAccess(a, kMeet, "bench" + std::to_string(term));
    if (!inst.Start())
        return false;
    return flktest::waitUntil([&] { return inst.IsLinked(); }, 8000);
}

// rate 0: as fast as the library takes frames; else that many frames per second.
bool measureRelay(double window, uint64_t maxFrames, double rate, Figures& out)
{
    flktest::RelayProcess relay;
    if (!relay.ok()) {
        std::fprintf(stderr, "flk_bench: the media relay did not start (%s)\n", MEDIA_RELAY_PATH);
        return false;
    }
    bench::moveToPeerCpus(relay.pid(), true);
    DLL::FLKInstance a, b;
    Tally tally(rate > 0);
    Receiver receiver(tally);
    Sender sender;
    a.SetVideoCallback(&sender);
    b.SetVideoCallback(&receiver);
    bool ok = join(a, relay.port(), 1) && join(b, relay.port(), 2);
    if (ok) {
        DLL::VideoStreamParam send;
        send.contentType = DLL::FLK_VIDEO_CAMERA;
        send.srcTermID = 1;
        send.ioMode = DLL::FLK_IO_SEND;
        DLL::VideoStreamParam recv = send;
        recv.ioMode = DLL::FLK_IO_RECV;
        ok = a.GetStreamService()->VideoAllocRaw(send, true) > 0 &&
             b.GetStreamService()->VideoAllocRaw(recv, false) > 0 && flktest::waitUntil([&] {
                 return relay.command("STREAMS " + std::to_string(kMeet) + " 2") == "OK 1";
             });
    }
    if (!ok) {
        std::fprintf(stderr, "flk_bench: the two terminals could not join through the relay\n");
    } else {
        std::vector<unsigned char> frame(kPacket);
        double cpuBefore = processCpuSeconds();
        double engineBefore = bench::namedThreadsCpuSeconds("flk-engine");
        double relayBefore = otherProcessCpuSeconds(relay.pid());
        Schedule schedule(window, rate);
        while (out.sent < maxFrames) {
            std::optional<Clock::time_point> due = schedule.next(out.sent);
            if (!due)
                break;
            fillFrame(frame, out.sent, *due);
            bool key = sender.keyWanted.exchange(false);
            // The library refuses a frame while its queue (its own and the relay's toward
            // the receiver) is full: that is its flow control, so the sender offers the
            // frame again a moment later, as an encoder holding its output would.
            bool taken = false;
            for (;;) {
                sender.expectRefusal();
                if ((taken = a.SendVideo(frame.data(), kPacket, key, false)))
                    break;
                Clock::time_point now = Clock::now();
                if (now >= schedule.end())
                    break;
                ++out.waits;
                sender.waitDrained(std::min(schedule.end(), now + std::chrono::milliseconds(50)));
                out.waitedSeconds += std::chrono::duration<double>(Clock::now() - now).count();
            }
            if (!taken)
                break;
            ++out.sent;
        }
        // What is still on its way arrives shortly; its time counts.
        flktest::waitUntil([&] { return tally.delivered() >= out.sent; }, 3000);
        out.cpuSeconds = processCpuSeconds() - cpuBefore;
        out.engineCpuSeconds = bench::namedThreadsCpuSeconds("flk-engine") - engineBefore;
        out.relayCpuSeconds = otherProcessCpuSeconds(relay.pid()) - relayBefore;
        settle(tally, schedule.start(), window, out);
    }
    a.SetVideoCallback(nullptr);
    b.SetVideoCallback(nullptr);
    a.Clean();
    b.Clean();
    return ok;
}

int loopbackSocket(sockaddr_in& bound)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The same buffer sizes the library and the relay ask for on their sockets.
void setBuffers(int fd)
{
    int bufferSize = 4 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
}

// The forwarder's process: what arrives on its port goes on to `toPort` on loopback, a
// read's worth at a time, until it is stopped (or this benchmark ends).
int runForwarder(unsigned long toPort)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    sockaddr_in inAddr{}, outAddr{};
    int in = loopbackSocket(inAddr);
    int out = loopbackSocket(outAddr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(toPort));
    if (in < 0 || out < 0 || toPort == 0 || toPort > 65535 ||
        connect(out, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
        fcntl(in, F_SETFL, fcntl(in, F_GETFL) | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "flk_bench: the forwarder has no sockets: %s\n", std::strerror(errno));
        return 1;
    }
    setBuffers(in);
    setBuffers(out);
    flk::enableUdpGro(in);
    std::printf("FORWARDER READY port=%u\n", static_cast<unsigned>(ntohs(inAddr.sin_port)));
    std::fflush(stdout);
    flk::DatagramReader datagrams;
    flk::DatagramBatch batch;
    pollfd p{in, POLLIN, 0};
    for (;;) {
        if (poll(&p, 1, -1) <= 0)
            continue;
        size_t n = 0;
        do {
            n = datagrams.receive(in);
            for (size_t i = 0; i < n; ++i) {
                if (batch.full())
                    batch.flush(out);
                batch.add(datagrams.data(i), datagrams.size(i));
            }
            if (!batch.empty())
                batch.flush(out);
        } while (n > 0 && datagrams.filled());
    }
}

// The forwarder started as a process of its own, on the relay's cores.
class Forwarder {
  public:
    explicit Forwarder(unsigned short toPort)
    {
        std::string line =
            flktest::startAndReadLine({"/proc/self/exe", "--forward-to", std::to_string(toPort)}, m_pid);
        unsigned port = 0;
        if (std::sscanf(line.c_str(), "FORWARDER READY port=%u", &port) == 1 && port > 0 && port < 65536)
            m_port = static_cast<unsigned short>(port);
        if (m_pid > 0)
            bench::moveToPeerCpus(m_pid, true);
    }
    ~Forwarder()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status;
            waitpid(m_pid, &status, 0);
        }
    }
    Forwarder(const Forwarder&) = delete;
    Forwarder& operator=(const Forwarder&) = delete;
    unsigned short port() const { return m_port; }

  private:
    pid_t m_pid = -1;
    unsigned short m_port = 0;
};

// forwarded: the datagrams cross the loopback twice, through the forwarder.
bool measureRawUdp(double window, uint64_t maxFrames, double rate, bool forwarded, Figures& out)
{
    sockaddr_in rxAddr{}, txAddr{};
    int rx = loopbackSocket(rxAddr);
    int tx = loopbackSocket(txAddr);
    std::optional<Forwarder> forwarder;
    sockaddr_in target = rxAddr;
    if (rx >= 0 && forwarded) {
        forwarder.emplace(ntohs(rxAddr.sin_port));
        target.sin_port = htons(forwarder->port());
    }
    if (rx < 0 || tx < 0 || target.sin_port == 0 ||
        connect(tx, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        std::fprintf(stderr, "flk_bench: no UDP socket pair on loopback%s: %s\n",
                     forwarded ? " (or no forwarder)" : "", std::strerror(errno));
        if (rx >= 0)
            close(rx);
        if (tx >= 0)
            close(tx);
        return false;
    }
    // The same buffer sizes the library asks for on its own link socket, and bursts read
    // as one buffer where the kernel offers it, as the library reads them.
    setBuffers(rx);
    setBuffers(tx);
    flk::enableUdpGro(rx);
    Tally tally(rate > 0);
    std::atomic<bool> stop{false};
    double cpuBefore = processCpuSeconds();
    std::thread reader([&] {
        flk::DatagramReader datagrams;
        pollfd p{rx, POLLIN, 0};
        while (!stop.load()) {
            if (poll(&p, 1, 100) <= 0)
                continue;
            size_t n = 0;
            do {
                n = datagrams.receive(rx);
                for (size_t i = 0; i < n; ++i)
                    tally.onFrame(datagrams.data(i), datagrams.size(i));
            } while (n > 0 && datagrams.filled());
        }
    });
    std::vector<unsigned char> frame(kPacket);
    Schedule schedule(window, rate);
    flk::DatagramBatch batch;
    // The socket blocks while its buffer is full: a batch leaves whole, at the pace the
    // kernel takes it; what the receiver's buffer cannot hold is dropped and not counted.
    while (out.sent < maxFrames) {
        if (!batch.empty() && (batch.full() || !schedule.due(out.sent)))
            batch.flush(tx);
        std::optional<Clock::time_point> due = schedule.next(out.sent);
        if (!due)
            break;
        fillFrame(frame, out.sent, *due);
        batch.add(frame.data(), kPacket);
        ++out.sent;
    }
    batch.flush(tx);
    flktest::waitUntil([&] { return tally.delivered() >= out.sent; }, 300);
    stop = true;
    reader.join();
    out.cpuSeconds = processCpuSeconds() - cpuBefore;
    close(rx);
    close(tx);
    settle(tally, schedule.start(), window, out);
    return true;
}

void printThroughput(const char* name, const Figures& f)
{
    std::printf(
        "  %-8s %9llu of %9llu sent delivered (%5.1f%%, loss %5.1f%%), %llu damaged, %llu out of order: "
        "%9.0f frames/s %7.1f MB/s\n",
        name, static_cast<unsigned long long>(f.delivered), static_cast<unsigned long long>(f.sent),
        100 * f.deliveredShare(), 100 * (1 - f.deliveredShare()), static_cast<unsigned long long>(f.corrupt),
        static_cast<unsigned long long>(f.outOfOrder), f.framesPerSecond(),
        f.framesPerSecond() * kPacket / 1e6);
    if (f.waits)
        std::printf(
            "           (the sender waited %llu times for the library's queue to drain, %.0f ms in all)\n",
            static_cast<unsigned long long>(f.waits), 1000 * f.waitedSeconds);
}

void printFixedRate(const char* name, const Figures& f)
{
    std::printf("  %-8s %9llu of %9llu sent delivered (loss %5.2f%%), latency p50 %7.3f ms p99 %7.3f ms, "
                "CPU %6.3f s per delivered MB\n",
                name, static_cast<unsigned long long>(f.delivered), static_cast<unsigned long long>(f.sent),
                100 * (1 - f.deliveredShare()), f.latencyQuantile(0.5), f.latencyQuantile(0.99),
                f.cpuPerMegabyte());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && !std::strcmp(argv[1], "--forward-to"))
        return runForwarder(std::strtoul(argv[2], nullptr, 10));
    platform::keepFreedMemory(); // as the launcher does at the program's start
    double window = 3.0;
    uint64_t maxFrames = 100000000;
    double rate = 4000;
    bool relayOnly = false;
    bool rateGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            window = std::strtod(argv[++i], nullptr);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            maxFrames = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--rate") && i + 1 < argc)
            rate = std::strtod(argv[++i], nullptr), rateGiven = true;
        else if (!std::strcmp(argv[i], "--relay-only"))
            relayOnly = true;
        else {
            std::fprintf(
                stderr,
                "usage: flk_bench [--seconds S] [--frames N] [--rate FRAMES_PER_SECOND] [--relay-only]\n");
            return 2;
        }
    }
    if (!(window > 0 && window <= 60) || maxFrames == 0 || !(rate >= 1 && rate <= 100000)) {
        std::fprintf(stderr,
                     "flk_bench: --seconds must lie in (0, 60], --frames above 0, --rate in [1, 100000]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const double fixedWindow = std::max(1.0, window / 2);
    std::printf(
        "flk_bench: %u-byte video frames on loopback; throughput over %.1f s windows (or %llu frames), "
        "then %.1f s at %.0f frames/s (MB = 10^6 bytes)\n",
        kPacket, window, static_cast<unsigned long long>(maxFrames), fixedWindow, rate);
    std::printf("throughput: frames delivered intact and in order, per second of the whole window\n");
    std::fflush(stdout);

    Figures rawBefore, relay, relayAgain, rawAfter, rawDirect, rawFixed, relayFixed;
    if (relayOnly) {
        // For profiling the relay's path alone (at full speed, or at --rate when given): no
        // baseline, no goals.
        if (!measureRelay(window, maxFrames, rateGiven ? rate : 0, relay))
            return 1;
        if (rateGiven)
            printFixedRate("relay", relay);
        else
            printThroughput("relay", relay);
        flkbench::printCoreHandOver();
        const double perFrame = relay.delivered ? 1e6 / static_cast<double>(relay.delivered) : 0;
        std::printf(
            "  CPU per delivered frame: this process %.2f us (the library's two link threads %.2f us, "
            "the rest the sending and checking), the relay %.2f us; %.0f%% of %.1f s of two cores\n",
            relay.cpuSeconds * perFrame, relay.engineCpuSeconds * perFrame, relay.relayCpuSeconds * perFrame,
            100 * (relay.cpuSeconds + relay.relayCpuSeconds) / (2 * relay.seconds), relay.seconds);
        return relay.corrupt || relay.outOfOrder || relay.delivered < relay.sent ? 1 : 0;
    }
    std::printf(
        "  (raw UDP through a plain forwarder placed as the relay is: two hops, as the relay's path)\n");
    if (!measureRawUdp(window, maxFrames, 0, true, rawBefore))
        return 1;
    printThroughput("raw UDP", rawBefore);
    std::fflush(stdout);
    if (!measureRelay(window, maxFrames, 0, relay))
        return 1;
    printThroughput("relay", relay);
    flkbench::printCoreHandOver();
    if (!measureRawUdp(window, maxFrames, 0, true, rawAfter))
        return 1;
    printThroughput("raw UDP", rawAfter);
    std::fflush(stdout);
    if (!measureRelay(window, maxFrames, 0, relayAgain))
        return 1;
    printThroughput("relay", relayAgain);
    flkbench::printCoreHandOver();
    if (!measureRawUdp(window, maxFrames, 0, false, rawDirect))
        return 1;
    printThroughput("direct", rawDirect);
    // Each path the better of its two windows, taken in turns.
    const Figures& raw = rawBefore.framesPerSecond() >= rawAfter.framesPerSecond() ? rawBefore : rawAfter;
    const Figures& relayBest = relay.framesPerSecond() >= relayAgain.framesPerSecond() ? relay : relayAgain;
    double ratio = raw.framesPerSecond() > 0 ? relayBest.framesPerSecond() / raw.framesPerSecond() : 0;
    std::printf("  ratio relay/raw (forwarded): %.3f (goal: at least %.2f)\n", ratio, kGoalRatio);
    std::printf("  for information, relay/direct raw UDP (one hop, no goal): %.3f\n",
                rawDirect.framesPerSecond() > 0 ? relayBest.framesPerSecond() / rawDirect.framesPerSecond()
                                                : 0);

    std::printf(
        "at a fixed %.0f frames/s (%.1f MB/s), CPU of this process (both terminals or both sockets):\n", rate,
        rate * kPacket / 1e6);
    std::fflush(stdout);
    if (!measureRawUdp(fixedWindow, maxFrames, rate, false, rawFixed) ||
        !measureRelay(fixedWindow, maxFrames, rate, relayFixed))
        return 1;
    printFixedRate("raw UDP", rawFixed);
    printFixedRate("relay", relayFixed);
    const double cpuRatio =
        rawFixed.cpuPerMegabyte() > 0 ? relayFixed.cpuPerMegabyte() / rawFixed.cpuPerMegabyte() : 0;
    std::printf("  CPU per delivered MB relay/raw: %.2f (goal: at most %.2f)\n", cpuRatio, kGoalCpuRatio);

    bench::Verdict verdict;
    for (const Figures* f : {&relay, &relayAgain, &relayFixed}) {
        verdict.check(!f->corrupt && !f->outOfOrder, "frames arrive intact and in order");
        verdict.check(f->delivered >= f->sent, "every frame the library accepted arrives");
    }
    verdict.line("flk_bench", bench::figure(raw.framesPerSecond() * kPacket / 1e6, "MB/s(raw_udp_forwarded)"),
                 ratio, bench::Goal::atLeast(kGoalRatio));
    verdict.line("flk_bench.cpu", bench::figure(rawFixed.cpuPerMegabyte(), "cpu-s/MB(raw_udp_batched)"),
                 cpuRatio, bench::Goal::atMost(kGoalCpuRatio));
    return verdict.exitCode();
}
