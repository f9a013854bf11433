// The link protocol without sockets: two Link ends joined by a scriptable pipe.
#include "GreetedSet.h"
#include "Link.h"

#include <gtest/gtest.h>

#include <map>

namespace wirelink_test {

using namespace flk;
using wire::Kind;

std::vector<uint8_t> bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 31);
    return v;
}

// Packets from `from` reach `to` unless `drop` says otherwise; order can be reversed.
struct Pipe {
    std::vector<wire::Bytes> inFlight;
    int count = 0;
    int dropEvery = 0;
    void carry(Link& to, FrameAssembler& asm_, std::vector<Frame>& frames, TimePoint now,
               bool reverse = false)
    {
        auto batch = std::move(inFlight);
        inFlight.clear();
        if (reverse)
            std::reverse(batch.begin(), batch.end());
        for (auto& b : batch) {
            wire::Type t;
            ASSERT_TRUE(wire::readHeader(b.data(), b.size(), t));
            if (t == wire::Type::Ack) {
                wire::Ack a;
                ASSERT_TRUE(wire::decode(b.data(), b.size(), a));
                to.onAck(a, now);
                continue;
            }
            if (dropEvery && ++count % dropEvery == 0)
                continue;
            wire::DataHeader h;
            const uint8_t* p;
            size_t n;
            ASSERT_TRUE(wire::decode(b.data(), b.size(), h, p, n));
            std::vector<Fragment> ready;
            to.onData(h, p, n, ready);
            for (auto& f : ready) {
                Frame fr;
                if (asm_.add(0, std::move(f), fr))
                    frames.push_back(std::move(fr));
            }
        }
        to.flushAcks();
    }
};

struct LinkPair : ::testing::Test {
    Pipe ab, ba;
    Link a{[this](const uint8_t* d, size_t n) { ab.inFlight.emplace_back(d, d + n); }, false};
    Link b{[this](const uint8_t* d, size_t n) { ba.inFlight.emplace_back(d, d + n); }, false};
    FrameAssembler asmB, asmA;
    std::vector<Frame> atB, atA;
    TimePoint now = Clock::now();

    void exchange(int rounds, bool reverse = false)
    {
        for (int i = 0; i < rounds; ++i) {
            now += std::chrono::milliseconds(50);
            a.onTimer(now);
            ab.carry(b, asmB, atB, now, reverse);
            ba.carry(a, asmA, atA, now);
        }
    }
};

TEST_F(LinkPair, FramesSurviveLossAndReorderingWholeAndInOrder)
{
    ab.dropEvery = 7;
    const std::vector<size_t> sizes = {0, 1, wire::kMaxFragmentPayload, wire::kMaxFragmentPayload + 1, 50000};
    for (size_t i = 0; i < sizes.size(); ++i)
        a.queueFrame(Kind::Video, 3, static_cast<uint32_t>(i + 1), i == 0 ? wire::FrameKey : 0,
                     bytes(sizes[i], static_cast<uint8_t>(i)).data(), sizes[i], now);
    EXPECT_GT(a.queuedBytes(Kind::Video), 50000u);
    exchange(1, true);
    exchange(40);
    ASSERT_EQ(atB.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(atB[i].data, bytes(sizes[i], static_cast<uint8_t>(i))) << sizes[i];
        EXPECT_EQ(atB[i].frameSeq, i + 1);
        EXPECT_EQ(atB[i].src, 3);
    }
    EXPECT_EQ(atB[0].flags & wire::FrameKey, wire::FrameKey);
    EXPECT_EQ(a.queuedBytes(Kind::Video), 0u);
    EXPECT_EQ(a.sendDelayMs(Kind::Video, now), 0u);
}

// The sender's buffers come back once their packets are acknowledged, the receiver's once
// their frames were handed on; each then carries another packet, of another size, while
// packets are lost and sent again. Every frame must arrive as it was sent.
TEST_F(LinkPair, RecycledBuffersCarryTheNextPacketsIntact)
{
    BufferPool pool;
    b.setReceivePool(&pool);
    ab.dropEvery = 7;
    const std::vector<size_t> sizes = {wire::kMaxFragmentPayload,     1,   700, 0,
                                       wire::kMaxFragmentPayload - 3, 3000};
    uint32_t seq = 0;
    std::vector<std::vector<uint8_t>> sent;
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 20; ++i) {
            size_t size = sizes[(seq + static_cast<uint32_t>(round)) % sizes.size()];
            sent.push_back(bytes(size, static_cast<uint8_t>(seq)));
            ++seq;
            a.queueFrame(Kind::Video, 3, seq, seq == 1 ? wire::FrameKey : 0, sent.back().data(), size, now);
        }
        size_t before = atB.size();
        exchange(1);
        for (size_t k = before; k < atB.size(); ++k) {
            std::vector<uint8_t> copy = atB[k].data;
            pool.giveBack(std::move(atB[k].data));
            atB[k].data = std::move(copy);
        }
    }
    exchange(40);
    ASSERT_EQ(atB.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(atB[i].data, sent[i]) << "frame " << i;
        EXPECT_EQ(atB[i].frameSeq, i + 1);
    }
    EXPECT_EQ(a.queuedBytes(Kind::Video), 0u);
}

// An owner that hands the kernel its batches later, without its lock, refers to the
// packets' own bytes: a packet acknowledged (or sent again) while a batch still refers to
// it must keep its bytes until the owner says the sends are done, even as new frames are
// queued meanwhile, and its buffer may serve the next packets after that.
TEST_F(LinkPair, PacketsSentByReferenceKeepTheirBytesUntilTheSendsAreDone)
{
    struct Referred {
        const uint8_t* at;
        wire::Bytes bytes;
    };
    std::vector<Referred> batch;
    bool idle = false;
    // A buffer that comes back with other bytes than it last left with carries another
    // packet (a packet sent again leaves with the same bytes).
    std::map<const uint8_t*, wire::Bytes> lastLeft;
    size_t reused = 0;
    a.setKeptSend(
        [&](const uint8_t* d, size_t n) {
            wire::Bytes now(d, d + n);
            auto it = lastLeft.find(d);
            reused += it != lastLeft.end() && it->second != now;
            lastLeft[d] = now;
            batch.push_back({d, now});
            ab.inFlight.push_back(std::move(now));
        },
        [&] { return idle; });
    ab.dropEvery = 5;
    uint32_t seq = 0;
    std::vector<std::vector<uint8_t>> sent;
    for (int round = 0; round < 40; ++round) {
        // The batch is handed on only every third round: in between, acknowledgements,
        // retransmissions and new frames come while it still refers to its packets.
        if (round % 3 == 2) {
            batch.clear();
            idle = true;
            if (round % 2)
                a.sendsDone();
        }
        for (int i = 0; i < 24; ++i) {
            const size_t size = i % 4 == 3 ? 300 : wire::kMaxFragmentPayload;
            sent.push_back(bytes(size, static_cast<uint8_t>(seq * 3)));
            ++seq;
            a.queueFrame(Kind::Video, 3, seq, seq == 1 ? wire::FrameKey : 0, sent.back().data(), size, now);
        }
        idle = false;
        exchange(1);
        for (const Referred& r : batch)
            ASSERT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), r.at)) << "round " << round;
    }
    ab.dropEvery = 0;
    idle = true;
    exchange(40);
    ASSERT_EQ(atB.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(atB[i].data, sent[i]) << "frame " << i;
    EXPECT_EQ(a.queuedBytes(Kind::Video), 0u);
    EXPECT_GT(reused, sent.size() / 4) << "the held buffers serve again once the sends are done";
}

// A receiver that hands fragments on from its read buffer reads the next packet into the
// same buffer: fragments that came early and wait for their turn, and the first parts of
// frames still being joined, must have been copied; in-order ones refer to the buffer.
TEST_F(LinkPair, FragmentsKeptForLaterAreCopiedWhileThoseInOrderAreViewed)
{
    b.setInOrderViews(true);
    const std::vector<size_t> sizes = {900, 1, wire::kMaxFragmentPayload * 2 + 5, 700, 300, 1000};
    for (size_t i = 0; i < sizes.size(); ++i)
        a.queueFrame(Kind::Video, 3, static_cast<uint32_t>(i + 1), i == 0 ? wire::FrameKey : 0,
                     bytes(sizes[i], static_cast<uint8_t>(i * 5)).data(), sizes[i], now);
    a.pump(now);
    std::vector<wire::Bytes> packets = std::move(ab.inFlight);
    ab.inFlight.clear();
    ASSERT_EQ(packets.size(), sizes.size() + 2);
    // Out of order: the second packet first, the third frame's fragments backwards.
    const std::vector<size_t> order = {1, 0, 4, 3, 2, 5, 6, 7};
    std::vector<uint8_t> readBuffer(2048);
    std::vector<std::vector<uint8_t>> got;
    size_t viewed = 0;
    for (size_t k : order) {
        std::copy(packets[k].begin(), packets[k].end(), readBuffer.begin());
        wire::DataHeader h;
        const uint8_t* p;
        size_t n;
        ASSERT_TRUE(wire::decode(readBuffer.data(), packets[k].size(), h, p, n));
        std::vector<Fragment> ready;
        b.onData(h, p, n, ready);
        for (Fragment& f : ready) {
            viewed += f.view != nullptr;
            if (f.view)
                EXPECT_TRUE(f.view >= readBuffer.data() && f.view + f.viewSize <= readBuffer.data() + 2048);
            Frame frame;
            if (asmB.add(0, std::move(f), frame))
                got.emplace_back(frame.bytes(), frame.bytes() + frame.size());
        }
        std::fill(readBuffer.begin(), readBuffer.end(), 0xEE);
    }
    ASSERT_EQ(got.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(got[i], bytes(sizes[i], static_cast<uint8_t>(i * 5))) << "frame " << i;
    EXPECT_EQ(viewed, 5u) << "every packet that came in its turn";
}

// The owner pumps a batch's worth at a time (and sends each batch before the next):
// every call sends at most its limit, the most urgent kind first, tells whether packets
// were left, and the frames still arrive whole and in order.
TEST_F(LinkPair, PumpInBatchesSendsUpToTheLimitMostUrgentFirst)
{
    auto kinds = [&] {
        std::vector<Kind> out;
        for (const wire::Bytes& p : ab.inFlight) {
            wire::DataHeader h;
            const uint8_t* payload;
            size_t n;
            EXPECT_TRUE(wire::decode(p.data(), p.size(), h, payload, n));
            out.push_back(h.kind);
        }
        return out;
    };
    for (uint32_t i = 0; i < 10; ++i)
        a.queueFrame(Kind::Video, 3, i + 1, i == 0 ? wire::FrameKey : 0,
                     bytes(900, static_cast<uint8_t>(i)).data(), 900, now);
    struct Step {
        size_t limit;
        bool controlFirst;
        std::vector<Kind> sent;
        bool left;
    };
    const std::vector<Step> steps = {
        {4, false, {Kind::Video, Kind::Video, Kind::Video, Kind::Video}, true},
        {4, true, {Kind::Control, Kind::Video, Kind::Video, Kind::Video}, true},
        {3, false, {Kind::Video, Kind::Video, Kind::Video}, false},
        {5, false, {}, false},
    };
    std::vector<wire::Bytes> carried;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].controlFirst)
            a.queueControl(bytes(40, 9), now);
        EXPECT_EQ(a.pump(now, steps[i].limit), steps[i].left) << "step " << i;
        EXPECT_EQ(kinds(), steps[i].sent) << "step " << i;
        for (wire::Bytes& p : ab.inFlight)
            carried.push_back(std::move(p));
        ab.inFlight.clear();
    }
    ab.inFlight = std::move(carried);
    ab.carry(b, asmB, atB, now);
    ASSERT_EQ(atB.size(), 11u) << "ten frames and the control message";
    uint32_t expected = 1;
    for (const Frame& f : atB) {
        if (f.kind == Kind::Control)
            continue;
        EXPECT_EQ(f.frameSeq, expected);
        EXPECT_EQ(f.data, bytes(900, static_cast<uint8_t>(expected - 1)));
        ++expected;
    }
    EXPECT_EQ(expected, 11u);
}

// A steady flow is acknowledged a few packets at a time: at once when 16 are owed, else
// a few milliseconds after the first owed packet, by the owner's timer or by a read turn
// that comes less than half a millisecond before then.
TEST_F(LinkPair, AcknowledgementsOfAFlowLeaveAFewAtATime)
{
    using std::chrono::microseconds;
    struct Turn {
        int atUs;    // after the first turn
        int packets; // read in this turn; 0: the owner's timer fires instead
    };
    struct Case {
        const char* name;
        std::vector<Turn> turns;
        int acks;      // acknowledgements sent by the end
        int pendingUs; // when the ones still owed are due, -1: none owed
    };
    // The delay, and a turn within the early margin before it (400 us before).
    constexpr int kDelay = static_cast<int>(std::chrono::microseconds(Link::kAckDelay).count());
    constexpr int kJustBefore = kDelay - 400;
    constexpr int kWithin = static_cast<int>(Link::kAckWithinTurn);
    static_assert(std::chrono::microseconds(400) < Link::kAckEarly && kDelay > 1000);
    const std::vector<Case> cases = {
        {"one packet waits", {{0, 1}}, 0, kDelay},
        {"a burst of 16 at once", {{0, 16}}, 1, -1},
        {"16 over two turns", {{0, 15}, {100, 1}}, 1, -1},
        {"the turn after a burst sends its tail at once", {{0, 16}, {100, 2}}, 2, -1},
        {"and the turn after the tail waits again", {{0, 16}, {100, 2}, {200, 1}}, 2, 200 + kDelay},
        {"a long burst is acknowledged as it is read", {{0, 2 * kWithin + 44}}, 3, -1},
        {"and its tail at once, though its end owed none", {{0, 2 * kWithin}, {100, 2}}, 3, -1},
        {"a later packet does not put the time off", {{0, 1}, {kDelay / 2, 1}}, 0, kDelay},
        {"a turn just before the time sends them", {{0, 1}, {kJustBefore, 1}}, 1, -1},
        {"the timer sends them on time", {{0, 1}, {kDelay, 0}}, 1, -1},
        {"then the next ones wait again",
         {{0, 1}, {kJustBefore, 1}, {kJustBefore + 100, 1}},
         1,
         kJustBefore + 100 + kDelay},
    };
    for (const Case& c : cases) {
        Link sender([this](const uint8_t* d, size_t n) { ab.inFlight.emplace_back(d, d + n); }, false);
        Link receiver([this](const uint8_t* d, size_t n) { ba.inFlight.emplace_back(d, d + n); }, false);
        ab.inFlight.clear();
        ba.inFlight.clear();
        uint32_t frameSeq = 0;
        for (const Turn& t : c.turns) {
            const TimePoint at = now + microseconds(t.atUs);
            if (t.packets == 0) {
                receiver.onTimer(at);
                continue;
            }
            for (int i = 0; i < t.packets; ++i)
                sender.queueFrame(Kind::Film, 2, ++frameSeq, 0, bytes(100, 1).data(), 100, at);
            sender.pump(at);
            std::vector<Fragment> ready;
            for (const wire::Bytes& p : ab.inFlight) {
                wire::DataHeader h;
                const uint8_t* payload;
                size_t n;
                ASSERT_TRUE(wire::decode(p.data(), p.size(), h, payload, n)) << c.name;
                receiver.onData(h, payload, n, ready);
            }
            ab.inFlight.clear();
            EXPECT_EQ(ready.size(), static_cast<size_t>(t.packets)) << c.name;
            receiver.flushAcksDue(at);
        }
        EXPECT_EQ(ba.inFlight.size(), static_cast<size_t>(c.acks)) << c.name;
        if (c.pendingUs < 0)
            EXPECT_FALSE(receiver.ackDue()) << c.name;
        else
            EXPECT_EQ(receiver.ackDue(), std::optional<TimePoint>(now + microseconds(c.pendingUs))) << c.name;
        // The last acknowledgement covers everything received before it.
        if (!ba.inFlight.empty() && c.pendingUs < 0) {
            wire::Ack ack;
            ASSERT_TRUE(wire::decode(ba.inFlight.back().data(), ba.inFlight.back().size(), ack)) << c.name;
            EXPECT_EQ(ack.cumulative, frameSeq) << c.name;
        }
    }
}

TEST_F(LinkPair, AudioIsNeverRetransmittedAndLossIsCounted)
{
    ab.dropEvery = 4;
    // Packets 4 and 8 are lost; the ninth shows the second hole.
    for (uint32_t i = 0; i < 9; ++i)
        a.queueFrame(Kind::Audio, 1, i + 1, 0, bytes(20, static_cast<uint8_t>(i)).data(), 20, now);
    exchange(5);
    EXPECT_EQ(atB.size(), 7u);
    for (size_t i = 1; i < atB.size(); ++i)
        EXPECT_GT(atB[i].frameSeq, atB[i - 1].frameSeq);
    EXPECT_EQ(a.queuedBytes(Kind::Audio), 0u);
    EXPECT_EQ(b.takeAudioLossPercent(), 22); // 2 of 9
    EXPECT_EQ(b.takeAudioLossPercent(), 0) << "the figure restarts after each reading";
}

// The owner's timer: due when a packet in flight could be overdue, not while its
// acknowledgement is on time; a tick away while packets wait for their turn or are overdue.
TEST_F(LinkPair, TimerIsDueOnlyWhenAPacketCouldBeLateOrWaitsItsTurn)
{
    using std::chrono::milliseconds;
    const milliseconds tick(20);
    EXPECT_FALSE(a.timerDue(now, tick)) << "nothing queued";

    a.queueFrame(Kind::Film, 2, 1, wire::FrameKey, bytes(3000, 1).data(), 3000, now);
    a.pump(now);
    ASSERT_TRUE(a.timerDue(now, tick));
    EXPECT_EQ(*a.timerDue(now, tick), now + milliseconds(300)) << "no round trip measured yet";
    now += milliseconds(5);
    ab.carry(b, asmB, atB, now);
    ba.carry(a, asmA, atA, now);
    EXPECT_FALSE(a.timerDue(now, tick)) << "acknowledged in time";
    ASSERT_EQ(atB.size(), 1u);

    // Lost: due when the packet is, then every tick until its acknowledgement comes.
    a.queueFrame(Kind::Film, 2, 2, 0, bytes(3000, 2).data(), 3000, now);
    a.pump(now);
    const TimePoint sent = now;
    ab.inFlight.clear();
    const auto due = a.timerDue(now, tick);
    ASSERT_TRUE(due);
    EXPECT_GE(*due, sent + milliseconds(100));
    now = *due;
    a.onTimer(now);
    EXPECT_FALSE(ab.inFlight.empty()) << "resent when due";
    EXPECT_EQ(*a.timerDue(now, tick), now + tick);
    ab.carry(b, asmB, atB, now);
    ba.carry(a, asmA, atA, now);
    EXPECT_FALSE(a.timerDue(now, tick));
    EXPECT_EQ(atB.size(), 2u);

    // Paced: what the rate leaves waiting needs the tick.
    a.setRateLimit(Kind::Film, 1);
    a.queueFrame(Kind::Film, 2, 3, 0, bytes(100000, 3).data(), 100000, now);
    a.pump(now);
    EXPECT_EQ(*a.timerDue(now, tick), now + tick);

    // Over a carrier that never loses, nothing waits for its acknowledgement.
    Link c([](const uint8_t*, size_t) {}, true);
    c.queueFrame(Kind::Film, 2, 1, wire::FrameKey, bytes(3000, 4).data(), 3000, now);
    c.pump(now);
    EXPECT_GT(c.queuedBytes(Kind::Film), 0u);
    EXPECT_FALSE(c.timerDue(now, tick));
}

TEST(Wire, DecodersRefuseShortOrInconsistentPackets)
{
    wire::DataHeader h;
    h.kind = Kind::Screen;
    h.frameSize = 10;
    h.fragCount = 2;
    h.fragIndex = 1;
    auto payload = bytes(10, 0);
    wire::Bytes good = wire::encode(h, payload.data(), 10);
    wire::DataHeader out;
    const uint8_t* p;
    size_t n;
    ASSERT_TRUE(wire::decode(good.data(), good.size(), out, p, n));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(out.kind, Kind::Screen);

    struct Case {
        const char* what;
        std::function<void(wire::Bytes&)> spoil;
    } cases[] = {
        {"cut header", [](wire::Bytes& b) { b.resize(wire::kDataHeaderSize - 1); }},
        {"bad magic", [](wire::Bytes& b) { b[0] = 0; }},
        {"unknown kind", [](wire::Bytes& b) { b[4] = 9; }},
        {"index past count", [](wire::Bytes& b) { b[20] = 2; }},
        {"zero fragments", [](wire::Bytes& b) { b[22] = 0; }},
        {"payload larger than frame", [](wire::Bytes& b) { b[16] = 5; }},
        {"frame beyond limit", [](wire::Bytes& b) { b[19] = 0x7F; }},
    };
    for (const Case& c : cases) {
        wire::Bytes b = good;
        c.spoil(b);
        EXPECT_FALSE(wire::decode(b.data(), b.size(), out, p, n)) << c.what;
    }

    wire::Hello hello;
    hello.userId = "u";
    wire::Bytes hb = wire::encode(hello);
    hb[hb.size() - 1 - 0] = 0; // lanIp length 0 -> still fine
    wire::Hello back;
    EXPECT_TRUE(wire::decode(hb.data(), hb.size(), back));
    hb.back() = 200; // a text that claims more bytes than there are
    EXPECT_FALSE(wire::decode(hb.data(), hb.size(), back));

    wire::RelayQueue q;
    q.kind = Kind::Film;
    q.queuedBytes = 3000000;
    q.delayMs = 450;
    q.droppedFrames = 7;
    wire::Bytes qb = wire::encodeControl(q);
    wire::ControlType type;
    ASSERT_TRUE(wire::readControlType(qb.data(), qb.size(), type));
    EXPECT_EQ(type, wire::ControlType::RelayQueue);
    wire::RelayQueue qBack;
    ASSERT_TRUE(wire::decodeControl(qb.data(), qb.size(), qBack));
    EXPECT_EQ(std::make_tuple(qBack.kind, qBack.queuedBytes, qBack.delayMs, qBack.droppedFrames),
              std::make_tuple(Kind::Film, 3000000u, 450u, 7u));
    EXPECT_FALSE(wire::decodeControl(qb.data(), qb.size() - 1, qBack)) << "cut short";
    qb[1] = static_cast<uint8_t>(Kind::Control);
    EXPECT_FALSE(wire::decodeControl(qb.data(), qb.size(), qBack)) << "not a media kind";
}

TEST(FrameAssemblerTest, AnnouncedSizeMustFitTheFragments)
{
    FrameAssembler fa;
    Frame out;
    Fragment f;
    f.header.kind = Kind::Film;
    f.header.fragCount = 2;
    f.header.frameSize = static_cast<uint32_t>(2 * wire::kMaxFragmentPayload + 1);
    EXPECT_FALSE(fa.add(0, Fragment(f), out));
    // A fragment of another frame in between drops the partial frame.
    f.header.frameSize = 20;
    f.header.frameSeq = 1;
    f.payload = bytes(10, 1);
    EXPECT_FALSE(fa.add(0, Fragment(f), out));
    f.header.fragIndex = 1;
    f.header.frameSeq = 2;
    EXPECT_FALSE(fa.add(0, Fragment(f), out));
}

// The first fragment of a frame `count` fragments long, from `src`.
Fragment firstFragment(int16_t src, Kind kind, uint32_t frameSeq, uint16_t count, size_t payload)
{
    Fragment f;
    f.header.kind = kind;
    f.header.srcTerm = src;
    f.header.frameSeq = frameSeq;
    f.header.fragCount = count;
    f.header.frameSize = static_cast<uint32_t>(count * payload);
    f.payload = bytes(payload, static_cast<uint8_t>(src));
    return f;
}

Fragment nextFragment(Fragment f, uint16_t index)
{
    f.header.fragIndex = index;
    return f;
}

TEST(FrameAssemblerTest, PartialFramesStayWithinTheirBoundsAndTheOldestGoFirst)
{
    FrameAssembler::Limits limits;
    limits.partialsPerPath = 4;
    limits.bytesPerPath = 10000;
    limits.staleAfter = std::chrono::milliseconds(1000);
    TimePoint t0 = Clock::now();
    Frame out;

    struct Case {
        const char* what;
        std::function<void(FrameAssembler&)> run;
        size_t partials;
        uint64_t dropped;
    } cases[] = {
        {"a flood of first fragments that announce 8 MiB keeps only what arrived",
         [&](FrameAssembler& fa) {
             for (int16_t src = 0; src < 200; ++src)
                 for (Kind k : {Kind::Audio, Kind::Video, Kind::Screen, Kind::Film})
                     fa.add(1, firstFragment(src, k, 1, 6100, 1), out, t0);
             EXPECT_EQ(fa.bytesOnPath(1), 4u);
         },
         4, 796},
        {"another path keeps its own partial frames",
         [&](FrameAssembler& fa) {
             fa.add(0, firstFragment(1, Kind::Video, 1, 3, 1000), out, t0);
             for (int16_t src = 0; src < 10; ++src)
                 fa.add(1, firstFragment(src, Kind::Video, 1, 3, 1000), out, t0);
             Fragment mine = firstFragment(1, Kind::Video, 1, 3, 1000);
             EXPECT_FALSE(fa.add(0, nextFragment(mine, 1), out, t0));
             EXPECT_TRUE(fa.add(0, nextFragment(mine, 2), out, t0));
             EXPECT_EQ(out.data.size(), 3000u);
         },
         4, 6},
        {"bytes per path are bounded even with few partial frames",
         [&](FrameAssembler& fa) {
             for (int16_t src = 0; src < 3; ++src)
                 for (uint16_t i = 0; i < 4; ++i) {
                     Fragment f = nextFragment(firstFragment(src, Kind::Screen, 1, 5, 1376), i);
                     fa.add(1, std::move(f), out, t0);
                 }
             EXPECT_LE(fa.bytesOnPath(1), 10000u);
         },
         1, 2},
        {"a frame that moves keeps its place while newcomers push the others out",
         [&](FrameAssembler& fa) {
             Fragment a = firstFragment(100, Kind::Video, 7, 3, 500);
             fa.add(1, Fragment(a), out, t0);
             for (int16_t src = 0; src < 3; ++src)
                 fa.add(1, firstFragment(src, Kind::Video, 1, 3, 10), out, t0);
             fa.add(1, nextFragment(a, 1), out, t0);
             for (int16_t src = 3; src < 6; ++src)
                 fa.add(1, firstFragment(src, Kind::Video, 1, 3, 10), out, t0);
             ASSERT_TRUE(fa.add(1, nextFragment(a, 2), out, t0));
             EXPECT_EQ(out.frameSeq, 7u);
             EXPECT_EQ(out.data.size(), 1500u);
         },
         3, 3},
        {"a frame that went quiet is given up",
         [&](FrameAssembler& fa) {
             Fragment a = firstFragment(5, Kind::Film, 2, 3, 100);
             fa.add(1, Fragment(a), out, t0);
             fa.add(1, nextFragment(a, 1), out, t0 + std::chrono::milliseconds(900));
             EXPECT_FALSE(fa.add(1, nextFragment(a, 2), out, t0 + std::chrono::milliseconds(2000)));
         },
         0, 1},
        {"a frame larger than the bound is given up and the next one still assembles",
         [&](FrameAssembler& fa) {
             Fragment big = firstFragment(9, Kind::Screen, 1, 10, 1376);
             for (uint16_t i = 0; i < 10; ++i)
                 EXPECT_FALSE(fa.add(1, nextFragment(big, i), out, t0));
             Fragment small = firstFragment(9, Kind::Screen, 2, 2, 1376);
             EXPECT_FALSE(fa.add(1, Fragment(small), out, t0));
             EXPECT_TRUE(fa.add(1, nextFragment(small, 1), out, t0));
         },
         0, 1},
    };
    for (const Case& c : cases) {
        FrameAssembler fa(limits);
        c.run(fa);
        EXPECT_EQ(fa.partialCount(), c.partials) << c.what;
        EXPECT_EQ(fa.droppedPartials(), c.dropped) << c.what;
        fa.clear();
        EXPECT_EQ(fa.bytesOnPath(1), 0u) << c.what;
    }
}

TEST(GreetedSetTest, OnlyOurMeetingCountsAndTheQuietestPeerMakesRoom)
{
    struct Greeting {
        uint32_t ours, theirs;
        bool accepted;
    } greetings[] = {
        {0, 0, false}, {0, 7, false}, {7, 0, false}, {7, 8, false}, {7, 7, true},
    };
    for (const Greeting& g : greetings)
        EXPECT_EQ(acceptsLanGreeting(g.ours, g.theirs), g.accepted) << g.ours << " " << g.theirs;

    GreetedSet<int> set(3);
    TimePoint t0 = Clock::now();
    auto at = [&](int ms) { return t0 + std::chrono::milliseconds(ms); };
    set.greet(1, 11, at(0));
    set.greet(2, 12, at(1));
    set.greet(3, 13, at(2));
    set.greet(1, 11, at(3)); // peer 1 greets again: peer 2 is now the quietest
    for (int port = 100; port < 1100; ++port)
        set.greet(port, 99, at(4));
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.evicted(), 1000u);
    EXPECT_FALSE(set.contains(2));
    EXPECT_EQ(set.addressOf(11), nullptr) << "a flood pushes out even live peers until they greet again";
    set.greet(1, 11, at(5));
    ASSERT_NE(set.addressOf(11), nullptr);
    EXPECT_EQ(*set.addressOf(11), 1);
    set.setTerm(1, 21);
    EXPECT_EQ(set.addressOf(11), nullptr);
    EXPECT_NE(set.addressOf(21), nullptr);
}

TEST(DeliveryFilterTest, DuplicatesDroppedAndVideoWaitsForKeyAfterGap)
{
    DeliveryFilter filter;
    struct Step {
        Kind kind;
        uint32_t seq;
        uint8_t flags;
        DeliveryFilter::Verdict want;
        bool gap;
    } steps[] = {
        {Kind::Video, 1, 0, DeliveryFilter::Verdict::WaitKey, false},
        {Kind::Video, 2, wire::FrameKey, DeliveryFilter::Verdict::Deliver, false},
        {Kind::Video, 3, 0, DeliveryFilter::Verdict::Deliver, false},
        {Kind::Video, 3, 0, DeliveryFilter::Verdict::Duplicate, false},
        {Kind::Video, 5, 0, DeliveryFilter::Verdict::WaitKey, true},
        {Kind::Video, 6, wire::FrameKey, DeliveryFilter::Verdict::Deliver, false},
        {Kind::Video, 6, wire::FrameKey | wire::FrameReplay, DeliveryFilter::Verdict::Deliver, false},
        {Kind::Audio, 1, 0, DeliveryFilter::Verdict::Deliver, false},
        {Kind::Audio, 4, 0, DeliveryFilter::Verdict::Deliver, true},
        {Kind::Audio, 2, 0, DeliveryFilter::Verdict::Duplicate, false},
        // A sender that started anew numbers from 1 again: far behind is a new run, while
        // copies and late frames within the window are still dropped.
        {Kind::Audio, 1000, 0, DeliveryFilter::Verdict::Deliver, true},
        {Kind::Audio, 999, 0, DeliveryFilter::Verdict::Duplicate, false},
        {Kind::Audio, 1000 - DeliveryFilter::kAudioRestartBehind + 1, 0, DeliveryFilter::Verdict::Duplicate,
         false},
        {Kind::Audio, 1, 0, DeliveryFilter::Verdict::Deliver, false},
        {Kind::Audio, 2, 0, DeliveryFilter::Verdict::Deliver, false},
        {Kind::Audio, 1, 0, DeliveryFilter::Verdict::Duplicate, false},
        // Coded kinds start afresh only when their source is announced again.
        {Kind::Video, 1000, wire::FrameKey, DeliveryFilter::Verdict::Deliver, true},
        {Kind::Video, 1, wire::FrameKey, DeliveryFilter::Verdict::Duplicate, false},
    };
    for (const Step& s : steps) {
        Frame f;
        f.kind = s.kind;
        f.src = 7;
        f.frameSeq = s.seq;
        f.flags = s.flags;
        bool gap = false;
        EXPECT_EQ(filter.check(f, gap), s.want) << wire::kindName(s.kind) << " " << s.seq;
        EXPECT_EQ(gap, s.gap) << wire::kindName(s.kind) << " " << s.seq;
    }
}

} // namespace wirelink_test
