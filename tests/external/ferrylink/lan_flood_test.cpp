// A host on the LAN talking straight to a terminal's LAN socket: greetings must name our
// meeting, and a flood of first fragments that each announce a large frame must not take
// the terminal's memory.
#include "TransportTestSupport.h"
#include "Wire.h"

// Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB before reuse,
// so resident memory would measure the quarantine, not the transport: this test runs
// without one (the sanitizer still checks every access and leak). Only the sanitizer's
// run time reads this function.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

namespace {

using namespace flktest;
namespace wire = flk::wire;

constexpr int kMeet = 9;

// A plain UDP socket on loopback that plays a LAN host.
class LanHost {
  public:
    LanHost()
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        timeval tv{0, 200 * 1000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~LanHost() { close(m_fd); }
    void aim(unsigned short port)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    void send(const wire::Bytes& b) { ::send(m_fd, b.data(), b.size(), 0); }
    void greet(uint32_t meetId, uint32_t tick)
    {
        wire::LanHello h;
        h.termId = 50;
        h.meetId = meetId;
        h.tick = tick;
        send(wire::encode(h, false));
    }
    // The tick of the next greeting answer, or nothing when none comes in time.
    std::optional<uint32_t> nextAnswer()
    {
        uint8_t buf[2048];
        ssize_t n = recv(m_fd, buf, sizeof buf, 0);
        wire::Type type;
        wire::LanHello h;
        if (n <= 0 || !wire::readHeader(buf, static_cast<size_t>(n), type) ||
            type != wire::Type::LanHelloAck || !wire::decode(buf, static_cast<size_t>(n), h))
            return std::nullopt;
        return h.tick;
    }
    // Greets with our meeting and waits for that very answer: everything sent before
    // has then been read by the terminal.
    bool greetAndWait(uint32_t tick)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            greet(kMeet, tick);
            for (;;) {
                auto answer = nextAnswer();
                if (!answer)
                    break;
                if (*answer == tick)
                    return true;
            }
        }
        return false;
    }

  private:
    int m_fd = -1;
};

class LanFlood : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(relay.ok());
        ASSERT_TRUE(join(inst, relay.port(), kMeet, 1));
        ASSERT_TRUE(waitUntil([&] { return inst.LanPort() != 0; }));
        host.aim(inst.LanPort());
    }
    void TearDown() override { inst.Clean(); }

    RelayProcess relay;
    DLL::FLKInstance inst;
    LanHost host;
};

TEST_F(LanFlood, OnlyGreetingsForOurMeetingAreAnswered)
{
    // Answers come back in the order the greetings were read, so the first answer
    // tells which of the earlier greetings were taken.
    host.greet(0, 1);
    host.greet(kMeet + 1, 2);
    host.greet(kMeet, 3);
    std::optional<uint32_t> first;
    ASSERT_TRUE(waitUntil([&] { return (first = host.nextAnswer()).has_value(); }, 10000));
    EXPECT_EQ(*first, 3u);
}

TEST_F(LanFlood, FirstFragmentsAnnouncingLargeFramesDoNotTakeMemory)
{
    ASSERT_TRUE(host.greetAndWait(1));
    const size_t before = residentBytes();
    const size_t allowedGrowth = 48u << 20;
    // Every datagram starts a frame of another source or kind, 8 MiB announced, one byte sent.
    constexpr uint32_t kDatagrams = 262144;
    constexpr uint32_t kBurst = 128; // well within the socket's receive buffer
    wire::DataHeader h;
    h.fragIndex = 0;
    h.fragCount = static_cast<uint16_t>((wire::kMaxFrameSize + wire::kMaxFragmentPayload - 1) /
                                        wire::kMaxFragmentPayload);
    h.frameSize = wire::kMaxFrameSize;
    const uint8_t payload = 0x42;
    size_t peak = before;
    for (uint32_t i = 0; i < kDatagrams; ++i) {
        h.srcTerm = static_cast<int16_t>(i / wire::kMediaKindCount);
        h.kind = static_cast<wire::Kind>(i % wire::kMediaKindCount);
        h.frameSeq = i;
        wire::Bytes b = wire::encode(h, &payload, 1);
        ASSERT_EQ(b.size(), 25u);
        host.send(b);
        if ((i + 1) % kBurst == 0) {
            ASSERT_TRUE(host.greetAndWait(i + 2)) << "the terminal stopped reading its LAN socket";
            peak = std::max(peak, residentBytes());
            // Stop early once the bound is plainly broken: the machine is shared.
            ASSERT_LT(peak - before, allowedGrowth) << "after " << i + 1 << " datagrams";
        }
    }
    EXPECT_LT(peak - before, allowedGrowth);
    EXPECT_LT(residentBytes(), 100u << 20);
    EXPECT_TRUE(inst.IsLinked());
}

} // namespace
