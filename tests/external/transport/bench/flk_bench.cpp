// Throughput of the media path: 1,200-byte video packets from one terminal to another
// through the media relay on loopback, next to a plain UDP socket pair on loopback
// measured in the same run with the same packet size and time window. The ratio is what
// matters; absolute figures depend on the machine. Raw UDP is measured before and after
// the relay run and the better of the two is the baseline, so that a burst of load from
// elsewhere on the machine does not flatter the ratio.
//   flk_bench [--seconds S] [--frames N]
#include "Ferrylink.h"
#include "RelayProcess.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kPacket = 1200;
constexpr int kMeet = 4711;

struct Figures {
    uint64_t sent = 0;
    uint64_t received = 0;
    double seconds = 0;
    double framesPerSecond() const { return seconds > 0 ? static_cast<double>(received) / seconds : 0; }
    double megabytesPerSecond() const { return framesPerSecond() * kPacket / 1e6; }
};

// Counts what arrives; the first arrival and the last one bound the measured time.
class Counter : public DLL::FLKVideoCallback {
  public:
    void OnRecvData(unsigned short, const unsigned char*, unsigned len) override
    {
        if (len != kPacket)
            wrongSize.fetch_add(1, std::memory_order_relaxed);
        last.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        frames.fetch_add(1, std::memory_order_relaxed);
    }
    void OnPauseSend() override {}
    void OnResumeSend() override {}
    void OnKeyFrameRequest() override {}
    void OnLinkDown() override {}
    void OnLinkUp() override {}
    void OnSendDrained() override {}

    std::atomic<uint64_t> frames{0};
    std::atomic<uint64_t> wrongSize{0};
    std::atomic<Clock::rep> last{0};
};

double secondsSince(Clock::time_point start, Clock::rep lastTicks)
{
    Clock::time_point last{Clock::duration(lastTicks)};
    return std::chrono::duration<double>(last - start).count();
}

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

bool measureRelay(double window, uint64_t maxFrames, Figures& out)
{
    flktest::RelayProcess relay;
    if (!relay.ok()) {
        std::fprintf(stderr, "flk_bench: the media relay did not start (%s)\n", MEDIA_RELAY_PATH);
        return false;
    }
    DLL::FLKInstance a, b;
    Counter counter;
    b.SetVideoCallback(&counter);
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
        std::vector<unsigned char> packet(kPacket, 0x5A);
        auto start = Clock::now();
        auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window));
        // The library refuses a frame while its send queue is full: that is its flow
        // control, so the sender waits a moment and offers the frame again.
        while (out.sent < maxFrames && Clock::now() < end) {
            if (a.SendVideo(packet.data(), kPacket, out.sent == 0, false))
                ++out.sent;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // What is still queued arrives shortly; its time counts.
        flktest::waitUntil([&] { return counter.frames.load() >= out.sent; }, 3000);
        out.received = counter.frames.load();
        out.seconds = out.received ? secondsSince(start, counter.last.load()) : 0;
        if (counter.wrongSize.load())
            std::fprintf(stderr, "flk_bench: %llu frames arrived with a wrong size\n",
                         static_cast<unsigned long long>(counter.wrongSize.load()));
    }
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

bool measureRawUdp(double window, uint64_t maxFrames, Figures& out)
{
    sockaddr_in rxAddr{}, txAddr{};
    int rx = loopbackSocket(rxAddr);
    int tx = loopbackSocket(txAddr);
    if (rx < 0 || tx < 0 || connect(tx, reinterpret_cast<sockaddr*>(&rxAddr), sizeof rxAddr) != 0) {
        std::fprintf(stderr, "flk_bench: no UDP socket pair on loopback: %s\n", std::strerror(errno));
        if (rx >= 0)
            close(rx);
        if (tx >= 0)
            close(tx);
        return false;
    }
    // The same buffer sizes the library asks for on its own link socket.
    int bufferSize = 4 << 20;
    setsockopt(rx, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
    setsockopt(tx, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
    timeval tv{0, 100 * 1000};
    setsockopt(rx, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> received{0};
    std::atomic<Clock::rep> last{0};
    std::thread reader([&] {
        std::vector<unsigned char> buf(65536);
        while (!stop.load()) {
            ssize_t n = recv(rx, buf.data(), buf.size(), 0);
            if (n == static_cast<ssize_t>(kPacket)) {
                last.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
                received.fetch_add(1, std::memory_order_relaxed);
            }
        }
    });
    std::vector<unsigned char> packet(kPacket, 0xA5);
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window));
    while (out.sent < maxFrames && Clock::now() < end) {
        // A full receive buffer drops datagrams silently; only what arrives counts.
        if (send(tx, packet.data(), kPacket, 0) == static_cast<ssize_t>(kPacket))
            ++out.sent;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    reader.join();
    close(rx);
    close(tx);
    out.received = received.load();
    out.seconds = out.received ? secondsSince(start, last.load()) : 0;
    return true;
}

void print(const char* name, const Figures& f)
{
    std::printf("%-9s %10llu frames received of %10llu sent in %6.3f s: %10.0f frames/s %8.1f MB/s\n", name,
                static_cast<unsigned long long>(f.received), static_cast<unsigned long long>(f.sent),
                f.seconds, f.framesPerSecond(), f.megabytesPerSecond());
}

} // namespace

int main(int argc, char** argv)
{
    double window = 3.0;
    uint64_t maxFrames = 2000000;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            window = std::strtod(argv[++i], nullptr);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            maxFrames = std::strtoull(argv[++i], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: flk_bench [--seconds S] [--frames N]\n");
            return 2;
        }
    }
    if (!(window > 0 && window <= 60) || maxFrames == 0) {
        std::fprintf(stderr, "flk_bench: --seconds must lie in (0, 60], --frames above 0\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("flk_bench: %u-byte video packets on loopback, %.1f s or %llu frames, whichever first "
                "(MB = 10^6 bytes)\n",
                kPacket, window, static_cast<unsigned long long>(maxFrames));
    std::fflush(stdout);

    Figures rawBefore, relay, rawAfter;
    if (!measureRawUdp(window, maxFrames, rawBefore))
        return 1;
    print("raw UDP", rawBefore);
    std::fflush(stdout);
    if (!measureRelay(window, maxFrames, relay))
        return 1;
    print("relay", relay);
    std::fflush(stdout);
    if (!measureRawUdp(window, maxFrames, rawAfter))
        return 1;
    print("raw UDP", rawAfter);
    const Figures& raw = rawBefore.framesPerSecond() >= rawAfter.framesPerSecond() ? rawBefore : rawAfter;
    double ratio = raw.framesPerSecond() > 0 ? relay.framesPerSecond() / raw.framesPerSecond() : 0;
    std::printf("ratio relay/raw: %.2f (goal: at least 0.50)\n", ratio);
    return 0;
}
