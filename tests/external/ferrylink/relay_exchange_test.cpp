// Two terminals in one meeting through the media relay on loopback.
#include "TransportTestSupport.h"
#include "support/ThreadWakeUps.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace relayexchange_test {

using namespace flktest;

constexpr int kMeet = 77;

class RelayExchange : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(relay.ok());
        attach(a, recA);
        attach(b, recB);
    }
    void TearDown() override
    {
        detach(a);
        detach(b);
        a.Clean();
        b.Clean();
    }
    // B receives every kind from A, allocated through B's and A's stream services as the
    // meeting server would do.
    void allocateAllKinds()
    {
        DLL::StreamService* sa = a.GetStreamService();
        DLL::StreamService* sb = b.GetStreamService();
        DLL::AudioStreamParam audio;
        audio.ioMode = DLL::FLK_IO_SENDRECV;
        EXPECT_GT(sa->AudioAllocRaw(audio, true), 0);
        EXPECT_GT(sb->AudioAllocRaw(audio, true), 0);
        for (int content : {DLL::FLK_VIDEO_CAMERA, DLL::FLK_VIDEO_SCREEN, DLL::FLK_VIDEO_FILM}) {
            DLL::VideoStreamParam send;
            send.contentType = content;
            send.srcTermID = 1;
            send.ioMode = DLL::FLK_IO_SEND;
            EXPECT_GT(sa->VideoAllocRaw(send, true), 0);
            DLL::VideoStreamParam recv = send;
            recv.ioMode = DLL::FLK_IO_RECV;
            EXPECT_GT(sb->VideoAllocRaw(recv, false), 0);
        }
        ASSERT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 2") == "OK 4"; }));
        ASSERT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 1") == "OK 4"; }));
    }

    RelayProcess relay;
    DLL::FLKInstance a, b;
    Recorder recA, recB;
};

TEST_F(RelayExchange, EveryKindArrivesInOrderAndQueuesDrain)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    allocateAllKinds();

    const int n = 30;
    for (int i = 0; i < n; ++i) {
        auto audio = pattern(60 + i, 100 + i);
        a.SendAudio(audio.data(), static_cast<int>(audio.size()));
        auto video = pattern(500 + i * 10, 200 + i);
        EXPECT_TRUE(a.SendVideo(video.data(), static_cast<unsigned>(video.size()), i % 10 == 0, false));
        auto screen = pattern(900 + i, 300 + i);
        EXPECT_TRUE(a.SendScreen(screen.data(), static_cast<unsigned>(screen.size()), i == 0));
        auto film = pattern(700 + i, 400 + i);
        EXPECT_TRUE(a.SendFilm(film.data(), static_cast<unsigned>(film.size()), i % 5 == 0));
    }
    ASSERT_TRUE(waitUntil([&] {
        return recB.count(recB.audio) == n && recB.count(recB.video) == n && recB.count(recB.screen) == n &&
               recB.count(recB.film) == n;
    })) << recB.count(recB.audio)
        << " " << recB.count(recB.video) << " " << recB.count(recB.screen) << " " << recB.count(recB.film);
    std::lock_guard<std::mutex> l(recB.mu);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(recB.audio[i].data, pattern(60 + i, 100 + i)) << i;
        EXPECT_EQ(recB.video[i].data, pattern(500 + i * 10, 200 + i)) << i;
        EXPECT_EQ(recB.video[i].src, 1);
        EXPECT_EQ(recB.screen[i].data, pattern(900 + i, 300 + i)) << i;
        EXPECT_EQ(recB.screen[i].src, 1);
        EXPECT_EQ(recB.film[i].data, pattern(700 + i, 400 + i)) << i;
    }
    // Nothing flows back: A has no receive stream of its own for B's media.
    EXPECT_TRUE(recA.video.empty());
    // Once the relay confirmed everything, the queue figures fall back to zero.
    EXPECT_TRUE(waitUntil([&] {
        return a.GetVideoSendingSize() == 0 && a.GetScreenSendingSize() == 0 && a.GetFilmSendingSize() == 0 &&
               a.GetVideoSendDelayTimeMs() == 0 && !a.IsForwarding();
    }));
}

// A frame that comes on its own leaves from the sender's thread: the link's thread wakes
// for the relay's acknowledgements, not also to take each frame over. A burst goes to the
// link's thread in batches; frames sent either way arrive whole and in order.
TEST_F(RelayExchange, FramesOnTheirOwnLeaveFromTheSendersThread)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    // A's loop thread, told apart from B's by starting first.
    std::string loopOfA;
    zttest::visitThreads([&](const std::string& id, const std::string& name, uint64_t) {
        if (name == "flk-engine")
            loopOfA = id;
    });
    ASSERT_FALSE(loopOfA.empty()) << "the event-loop thread is not found by its name";
    auto wakeUpsOfA = [&] {
        uint64_t n = 0;
        zttest::visitThreads([&](const std::string& id, const std::string&, uint64_t count) {
            if (id == loopOfA)
                n = count;
        });
        return n;
    };
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    allocateAllKinds();

    std::vector<std::vector<unsigned char>> sent;
    auto send = [&](size_t size) {
        sent.push_back(pattern(size, static_cast<unsigned>(sent.size()) + 1));
        return a.SendVideo(sent.back().data(), static_cast<unsigned>(sent.back().size()), sent.size() == 1,
                           false);
    };
    // Frames on their own, as a camera's come tens of milliseconds apart: each once the one
    // before was confirmed. Until the receiver has a frame, the sender's loop thread has had
    // no reason to wake (the relay confirms a frame 1.5-2 ms after it came); handed to the
    // loop, every frame woke it before it could leave. The receiver is watched without
    // sleeping. Only frames that reached the receiver within 1 ms count: on a busy machine
    // a longer way lets the confirmation come, and wake the loop, before the frame is seen.
    constexpr size_t kAlone = 40;
    constexpr auto kQuick = std::chrono::milliseconds(1);
    size_t quick = 0;
    uint64_t wakeUps = 0;
    for (size_t i = 0; i < 10 * kAlone && quick < kAlone; ++i) {
        ASSERT_TRUE(waitUntil([&] { return a.GetVideoSendingSize() == 0; })) << i;
        const uint64_t before = wakeUpsOfA();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(send(900 + i % 100));
        const auto deadline = start + std::chrono::seconds(10);
        while (recB.count(recB.video) < i + 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        const auto seen = std::chrono::steady_clock::now();
        const uint64_t woke = wakeUpsOfA() - before;
        ASSERT_EQ(recB.count(recB.video), i + 1) << i;
        if (seen - start < kQuick) {
            ++quick;
            wakeUps += woke;
        }
    }
    if (quick >= kAlone / 4) {
        EXPECT_LE(wakeUps, quick / 4)
            << "wake-ups of the loop thread while " << quick << " frames went on their own";
    } else {
        std::printf("only %zu frames reached the receiver within 1 ms: too busy a machine to count "
                    "the loop's wake-ups\n",
                    quick);
    }

    // A burst, with frames on their own before the loop has sent all of it and after.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(send(1000 + i % 700));
    ASSERT_TRUE(send(50));
    // The relay's last figures count at the sender until repeated or 2 s old: they fall to
    // zero with the relay's queue, not when they expire.
    ASSERT_TRUE(waitUntil([&] { return a.GetVideoSendingSize() == 0; }, 1500)) << a.GetVideoSendingSize();
    ASSERT_TRUE(send(60));
    ASSERT_TRUE(waitUntil([&] { return recB.count(recB.video) == sent.size(); }))
        << recB.count(recB.video) << " of " << sent.size();
    std::lock_guard<std::mutex> l(recB.mu);
    for (size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ(recB.video[i].data, sent[i]) << i;
}

TEST_F(RelayExchange, AMemberWhoJoinsAgainIsHeardAtOnce)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    DLL::AudioStreamParam audio;
    audio.ioMode = DLL::FLK_IO_SENDRECV;
    ASSERT_GT(a.GetStreamService()->AudioAllocRaw(audio, true), 0);
    ASSERT_GT(b.GetStreamService()->AudioAllocRaw(audio, true), 0);
    ASSERT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 2") == "OK 1"; }));
    ASSERT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 1") == "OK 1"; }));

    // Terminal 1 talks for a while, in bursts the loopback carries without loss.
    const size_t talked = 400;
    for (size_t sent = 0; sent < talked;) {
        for (int i = 0; i < 40; ++i, ++sent) {
            auto frame = pattern(80, static_cast<unsigned>(sent));
            a.SendAudio(frame.data(), static_cast<int>(frame.size()));
        }
        ASSERT_TRUE(waitUntil([&] { return recB.count(recB.audio) == sent; })) << recB.count(recB.audio);
    }

    // Its program ends and starts again: the same terminal id, its frames numbered anew.
    detach(a);
    a.Clean();
    Recorder recAgain;
    DLL::FLKInstance again;
    attach(again, recAgain);
    ASSERT_TRUE(join(again, relay.port(), kMeet, 1));
    ASSERT_GT(again.GetStreamService()->AudioAllocRaw(audio, true), 0);
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        auto frame = pattern(90, 1000 + i);
        again.SendAudio(frame.data(), static_cast<int>(frame.size()));
    }
    EXPECT_TRUE(waitUntil([&] { return recB.count(recB.audio) == talked + n; })) << recB.count(recB.audio);
    {
        std::lock_guard<std::mutex> l(recB.mu);
        for (int i = 0; i < n && talked + i < recB.audio.size(); ++i)
            EXPECT_EQ(recB.audio[talked + i].data, pattern(90, 1000 + i)) << i;
    }
    detach(again);
    again.Clean();
}

TEST_F(RelayExchange, LargeFramesAreCutAndRebuiltWhole)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    allocateAllKinds();
    // Sizes around the fragment boundary and far beyond it.
    const std::vector<size_t> sizes = {1375, 1376, 1377, 2752, 65536, 900000};
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto frame = pattern(sizes[i], static_cast<unsigned>(i));
        ASSERT_TRUE(a.SendVideo(frame.data(), static_cast<unsigned>(frame.size()), true, true));
    }
    ASSERT_TRUE(waitUntil([&] { return recB.count(recB.video) == sizes.size(); }, 10000));
    std::lock_guard<std::mutex> l(recB.mu);
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(recB.video[i].data, pattern(sizes[i], static_cast<unsigned>(i))) << sizes[i];
}

// Packets the relay loses are sent again, and the packets that came after them wait at
// the relay until the gap is filled; the relay then forwards them all at once, each
// frame whole and in order, while it reuses their buffers for the packets that follow.
TEST_F(RelayExchange, FramesCrossALossyRelayWholeAndInOrder)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    allocateAllKinds();
    ASSERT_EQ(relay.command("LOSS 20"), "OK");
    const int n = 60;
    // Sizes of one to four fragments, on two channels at once.
    for (int i = 0; i < n; ++i) {
        auto video = pattern(700 + static_cast<size_t>(i) * 70, 500 + i);
        ASSERT_TRUE(a.SendVideo(video.data(), static_cast<unsigned>(video.size()), i == 0, false)) << i;
        auto screen = pattern(1300 + static_cast<size_t>(i) * 20, 600 + i);
        ASSERT_TRUE(a.SendScreen(screen.data(), static_cast<unsigned>(screen.size()), i == 0)) << i;
    }
    EXPECT_TRUE(waitUntil([&] { return recB.count(recB.video) == n && recB.count(recB.screen) == n; }, 30000))
        << recB.count(recB.video) << " " << recB.count(recB.screen);
    ASSERT_EQ(relay.command("LOSS 0"), "OK");
    std::lock_guard<std::mutex> l(recB.mu);
    ASSERT_EQ(recB.video.size(), static_cast<size_t>(n));
    ASSERT_EQ(recB.screen.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(recB.video[i].data, pattern(700 + static_cast<size_t>(i) * 70, 500 + i)) << i;
        EXPECT_EQ(recB.screen[i].data, pattern(1300 + static_cast<size_t>(i) * 20, 600 + i)) << i;
    }
}

// Batches refer to the queued packets' own bytes and leave without the instance's lock:
// two threads flood the lossy relay (acknowledgements and retransmissions come while
// batches are being sent) and the sender is cleaned up in the middle of it. Every frame
// that arrived is whole and in order.
TEST_F(RelayExchange, FramesFloodedFromTwoThreadsArriveIntactWhileTheLinkIsTornDown)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    allocateAllKinds();
    ASSERT_EQ(relay.command("LOSS 3"), "OK");
    auto videoSize = [](int i) { return static_cast<size_t>(1200 - i % 3 * 100); };
    auto screenSize = [](int i) { return static_cast<size_t>(1500 + i % 5 * 300); };
    std::atomic<bool> stop{false};
    auto flood = [&](bool video) {
        for (int i = 0; !stop;) {
            auto f = video ? pattern(videoSize(i), 7000 + i) : pattern(screenSize(i), 9000 + i);
            const auto n = static_cast<unsigned>(f.size());
            if (video ? a.SendVideo(f.data(), n, i == 0, false) : a.SendScreen(f.data(), n, i == 0))
                ++i;
            else
                std::this_thread::yield();
        }
    };
    std::thread videoThread(flood, true), screenThread(flood, false);
    const bool flowed =
        waitUntil([&] { return recB.count(recB.video) >= 3000 && recB.count(recB.screen) >= 1500; }, 30000);
    a.Clean();
    stop = true;
    videoThread.join();
    screenThread.join();
    ASSERT_TRUE(flowed) << recB.count(recB.video) << " " << recB.count(recB.screen);
    std::lock_guard<std::mutex> l(recB.mu);
    for (size_t i = 0; i < recB.video.size(); ++i)
        ASSERT_EQ(recB.video[i].data,
                  pattern(videoSize(static_cast<int>(i)), 7000 + static_cast<unsigned>(i)))
            << i;
    for (size_t i = 0; i < recB.screen.size(); ++i)
        ASSERT_EQ(recB.screen[i].data,
                  pattern(screenSize(static_cast<int>(i)), 9000 + static_cast<unsigned>(i)))
            << i;
}

// Frames that come in order are handed to the call-back straight from the read buffer.
// A backlog the receiver reads in several calls of one turn must not have the frames of
// the first call overwritten by the next: the receiver's call-back holds its first frame
// while the relay forwards hundreds more (of two sizes in turn, so each lands in a read
// buffer of its own), then lets go.
TEST_F(RelayExchange, ABacklogReadInSeveralCallsOfOneTurnArrivesIntact)
{
    struct Held : flktest::Recorder {
        std::mutex gate;
        std::condition_variable opened;
        bool open = false;
        bool holding = false;
        void OnRecvData(unsigned short src, const unsigned char* d, unsigned n) override
        {
            {
                std::unique_lock<std::mutex> l(gate);
                holding = true;
                opened.notify_all();
                opened.wait(l, [&] { return open; });
            }
            Recorder::OnRecvData(src, d, n);
        }
    } held;
    b.SetVideoCallback(&held);
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    allocateAllKinds();
    auto size = [](int i) { return static_cast<size_t>(i % 2 ? 1100 : 1200); };
    const int n = 600;
    size_t total = 0;
    auto first = pattern(size(0), 3000);
    ASSERT_TRUE(a.SendVideo(first.data(), static_cast<unsigned>(first.size()), true, false));
    {
        std::unique_lock<std::mutex> l(held.gate);
        ASSERT_TRUE(held.opened.wait_for(l, std::chrono::seconds(10), [&] { return held.holding; }));
    }
    for (int i = 1; i < n; ++i) {
        auto video = pattern(size(i), 3000 + static_cast<unsigned>(i));
        total += video.size();
        ASSERT_TRUE(a.SendVideo(video.data(), static_cast<unsigned>(video.size()), false, false)) << i;
    }
    // Everything reached the relay's queue toward the receiver, which holds it unread.
    const bool backlog = waitUntil([&] { return a.GetVideoSendingSize() >= total; }, 10000);
    {
        std::lock_guard<std::mutex> l(held.gate);
        held.open = true;
    }
    held.opened.notify_all();
    ASSERT_TRUE(backlog) << a.GetVideoSendingSize() << " of " << total;
    EXPECT_TRUE(waitUntil([&] { return held.count(held.video) == n; }, 30000)) << held.count(held.video);
    b.SetVideoCallback(&recB);
    std::lock_guard<std::mutex> l(held.mu);
    ASSERT_EQ(held.video.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(held.video[static_cast<size_t>(i)].data, pattern(size(i), 3000 + static_cast<unsigned>(i)))
            << i;
}

// Bytes waiting in the receive queue of the UDP socket bound to 127.0.0.1:port; -1 when
// there is none.
long udpReceiveQueueBytes(unsigned short port)
{
    std::FILE* f = std::fopen("/proc/net/udp", "r");
    if (!f)
        return -1;
    char line[512];
    long bytes = -1;
    char want[32];
    std::snprintf(want, sizeof want, "0100007F:%04X", port);
    while (std::fgets(line, sizeof line, f)) {
        char local[64] = {};
        unsigned long tx = 0, rx = 0;
        if (std::sscanf(line, " %*s %63s %*s %*s %lx:%lx", local, &tx, &rx) == 3 && !std::strcmp(local, want))
            bytes = static_cast<long>(rx);
    }
    std::fclose(f);
    return bytes;
}

TEST_F(RelayExchange, ABacklogTheRelayReadsAtOnceGoesOnWholeAndInOrder)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    allocateAllKinds();
    // The relay stops while the sender's window fills its socket, so that it then reads
    // hundreds of packets in one turn and hands them on, with their acknowledgements, in
    // pieces as it reads. What its socket could not hold is sent again.
    ASSERT_EQ(kill(relay.pid(), SIGSTOP), 0);
    const int n = 800;
    for (int i = 0; i < n; ++i) {
        auto video = pattern(1200, 900 + i);
        ASSERT_TRUE(a.SendVideo(video.data(), 1200, i == 0, false)) << i;
    }
    const bool backlog = waitUntil([&] { return udpReceiveQueueBytes(relay.port()) >= 200000; }, 10000);
    ASSERT_EQ(kill(relay.pid(), SIGCONT), 0);
    ASSERT_TRUE(backlog) << udpReceiveQueueBytes(relay.port());
    EXPECT_TRUE(waitUntil([&] { return recB.count(recB.video) == n; }, 30000)) << recB.count(recB.video);
    std::lock_guard<std::mutex> l(recB.mu);
    ASSERT_EQ(recB.video.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(recB.video[i].data, pattern(1200, 900 + i)) << i;
}

TEST_F(RelayExchange, KeyFrameFlagGatesDeliveryAndRequestsReachTheSender)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    // Allocation scripted at the relay, as the server's own allocation would arrive.
    ASSERT_EQ(relay.command("ALLOC 77 1 video 2"), "OK");
    ASSERT_EQ(relay.command("ALLOC 77 1 screen 2"), "OK");
    // A new viewer makes the relay ask the source for a key frame of each kind.
    ASSERT_TRUE(waitUntil([&] { return recA.get(recA.videoKeyRequests) >= 1; }));
    ASSERT_TRUE(waitUntil([&] { return a.ScreenIFrameRequestCheck(); }));
    EXPECT_FALSE(a.ScreenIFrameRequestCheck()) << "a request is reported once";

    // A delta frame before any key frame cannot be decoded: held back, and the receiver
    // asks the sender for a key frame itself.
    int before = recA.get(recA.videoKeyRequests);
    auto delta0 = pattern(800, 1);
    ASSERT_TRUE(a.SendVideo(delta0.data(), 800, false, false));
    ASSERT_TRUE(waitUntil([&] { return recA.get(recA.videoKeyRequests) > before; }));
    auto key = pattern(3000, 2), delta1 = pattern(900, 3);
    ASSERT_TRUE(a.SendVideo(key.data(), 3000, true, false));
    ASSERT_TRUE(a.SendVideo(delta1.data(), 900, false, false));
    ASSERT_TRUE(waitUntil([&] { return recB.count(recB.video) == 2; }));
    {
        std::lock_guard<std::mutex> l(recB.mu);
        EXPECT_EQ(recB.video[0].data, key);
        EXPECT_EQ(recB.video[1].data, delta1);
    }

    // A viewer's explicit screen I-frame request reaches the sharer.
    auto iframe = pattern(5000, 4);
    ASSERT_TRUE(a.SendScreen(iframe.data(), 5000, true));
    ASSERT_TRUE(waitUntil([&] { return recB.count(recB.screen) == 1; }));
    EXPECT_FALSE(a.ScreenIFrameRequestCheck());
    b.ScreenRequestIFrame();
    EXPECT_TRUE(waitUntil([&] { return a.ScreenIFrameRequestCheck(); }));

    // Losing the last viewer pauses the sharer; a viewer again resumes it.
    ASSERT_EQ(relay.command("FREE 77 1 screen 2"), "OK");
    EXPECT_TRUE(waitUntil([&] { return recA.get(recA.screenPauses) == 1; }));
    ASSERT_EQ(relay.command("ALLOC 77 1 screen 2"), "OK");
    EXPECT_TRUE(waitUntil([&] { return recA.get(recA.screenResumes) == 2; }));
}

TEST_F(RelayExchange, AccessPingIsEchoedUnchangedAndThePublicAddressReported)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(recA.mu);
        return recA.publicIP == "127.0.0.1";
    }));
    std::vector<unsigned char> buffer(1024, 0);
    for (unsigned size : {24u, 900u}) {
        for (unsigned i = 0; i < size; ++i)
            buffer[i] = static_cast<unsigned char>(i * 7 + size);
        a.PingAccess(buffer.data(), static_cast<int>(size));
        // The caller reuses its buffer at once.
        std::fill(buffer.begin(), buffer.end(), 0xEE);
    }
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(recA.mu);
        return recA.pings.size() == 2;
    }));
    std::lock_guard<std::mutex> l(recA.mu);
    for (size_t k = 0; k < 2; ++k) {
        unsigned size = k == 0 ? 24u : 900u;
        ASSERT_EQ(recA.pings[k].size(), size);
        for (unsigned i = 0; i < size; ++i)
            ASSERT_EQ(recA.pings[k][i], static_cast<unsigned char>(i * 7 + size));
    }
}

TEST_F(RelayExchange, QueueFiguresFollowTheConfirmations)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    ASSERT_EQ(relay.command("ALLOC 77 1 film 2"), "OK");
    ASSERT_EQ(relay.command("DELAY 120"), "OK");
    EXPECT_EQ(a.GetFilmSendingSize(), 0u);
    auto big = pattern(300000, 9);
    ASSERT_TRUE(a.SendFilm(big.data(), 300000, true));
    // Nothing can be confirmed before the relay's added delay has passed.
    EXPECT_EQ(a.GetFilmSendingSize(), 300000u);
    EXPECT_TRUE(a.IsForwarding());
    ASSERT_TRUE(waitUntil([&] { return a.GetFilmSendingSize() == 0; }));
    EXPECT_EQ(a.GetFilmSendDelayTimeMs(), 0u);
    EXPECT_FALSE(a.IsForwarding());
    // The confirmation latency reflects the path's delay.
    EXPECT_GE(a.GetFilmConfirmLatencyMs(), 100u);
    ASSERT_TRUE(waitUntil([&] { return recB.count(recB.film) == 1; }));
}

TEST_F(RelayExchange, QueueLimitRefusesFramesInsteadOfGrowingWithoutBound)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_EQ(relay.command("DELAY 300"), "OK");
    auto frame = pattern(400000, 5);
    EXPECT_TRUE(a.SendVideo(frame.data(), 400000, true, false));
    EXPECT_TRUE(a.SendVideo(frame.data(), 400000, false, false));
    // A third non-focus frame would pass the 1 MB cap; a focus frame may use more.
    EXPECT_FALSE(a.SendVideo(frame.data(), 400000, false, false));
    EXPECT_TRUE(a.SendVideo(frame.data(), 400000, false, true));
    EXPECT_TRUE(waitUntil([&] { return a.GetVideoSendingSize() == 0; }, 10000));
}

TEST_F(RelayExchange, ARefusedCameraFrameIsToldOnceTheQueueHasDrained)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_EQ(relay.command("DELAY 300"), "OK");
    auto frame = pattern(400000, 5);
    auto drained = [&] {
        std::lock_guard<std::mutex> l(recA.mu);
        return recA.sendDrained;
    };
    // Frames that are taken bring no notice, nor does another kind's queue draining.
    ASSERT_TRUE(a.SendFilm(frame.data(), 400000, true));
    ASSERT_TRUE(a.SendVideo(frame.data(), 400000, true, false));
    ASSERT_TRUE(
        waitUntil([&] { return a.GetFilmSendingSize() == 0 && a.GetVideoSendingSize() == 0; }, 10000));
    EXPECT_EQ(drained(), 0);
    ASSERT_TRUE(a.SendVideo(frame.data(), 400000, false, false));
    ASSERT_TRUE(a.SendVideo(frame.data(), 400000, false, false));
    // Refused: nothing can be confirmed before the relay's delay has passed.
    ASSERT_FALSE(a.SendVideo(frame.data(), 400000, false, false));
    EXPECT_FALSE(a.SendVideo(frame.data(), 400000, false, false));
    EXPECT_EQ(drained(), 0);
    ASSERT_TRUE(waitUntil([&] { return drained() > 0; }, 10000));
    EXPECT_LE(a.GetVideoSendingSize(), (1u << 20) / 4 * 3);
    // The notice promises room for a quarter of the limit, not for the refused frame:
    // the relay's acknowledgements may come a few packets at a time.
    auto quarter = pattern((1u << 20) / 4, 6);
    EXPECT_TRUE(a.SendVideo(quarter.data(), static_cast<unsigned>(quarter.size()), false, false));
    ASSERT_TRUE(waitUntil([&] { return a.GetVideoSendingSize() == 0; }, 10000));
    // Two refusals in one spell, one notice; none without a refusal since.
    EXPECT_EQ(drained(), 1);
}

// Camera frames whose delivery blocks until released: the terminal stops reading, as a
// receiver on a slow path or a busy machine would.
class StalledViewer : public DLL::FLKVideoCallback {
  public:
    void OnRecvData(unsigned short, const unsigned char* d, unsigned n) override
    {
        std::unique_lock<std::mutex> l(mu);
        frames.emplace_back(d, d + n);
        cv.wait(l, [&] { return released; });
    }
    void release()
    {
        std::lock_guard<std::mutex> l(mu);
        released = true;
        cv.notify_all();
    }
    size_t count()
    {
        std::lock_guard<std::mutex> l(mu);
        return frames.size();
    }
    void OnPauseSend() override {}
    void OnResumeSend() override {}
    void OnKeyFrameRequest() override {}
    void OnLinkDown() override {}
    void OnLinkUp() override {}
    void OnSendDrained() override {}

    std::mutex mu;
    std::condition_variable cv;
    bool released = false;
    std::vector<std::vector<unsigned char>> frames;
};

TEST_F(RelayExchange, BacklogTowardASlowReceiverHoldsTheSenderBackInsteadOfLosingFrames)
{
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    StalledViewer viewer;
    b.SetVideoCallback(&viewer);
    struct Release {
        StalledViewer& v;
        ~Release() { v.release(); }
    } releaseAtEnd{viewer};
    ASSERT_EQ(relay.command("ALLOC 77 1 video 2"), "OK");

    // The sender offers frames while the library takes them; once it refuses, the
    // sender waits for room as an encoder would, and gives up waiting after a while.
    constexpr unsigned kFrame = 10000;
    constexpr int kMostFrames = 3000; // 30 MB: far past every queue on the way
    int accepted = 0;
    bool heldBack = false;
    auto offer = [&] {
        auto frame = pattern(kFrame, static_cast<unsigned>(accepted));
        if (!a.SendVideo(frame.data(), kFrame, accepted == 0, false))
            return false;
        ++accepted;
        return true;
    };
    while (accepted < kMostFrames && !heldBack)
        heldBack = !offer() && !waitUntil(offer, 2000);
    ASSERT_TRUE(heldBack) << accepted << " frames taken while the receiver read nothing";
    // The relay's backlog shows in the figures the encoder paces on.
    EXPECT_GT(a.GetVideoSendingSize(), 900000u);
    EXPECT_GT(a.GetVideoSendDelayTimeMs(), 0u);

    viewer.release();
    ASSERT_TRUE(waitUntil([&] { return viewer.count() == static_cast<size_t>(accepted); }, 20000))
        << viewer.count() << " of " << accepted;
    std::lock_guard<std::mutex> l(viewer.mu);
    for (int i = 0; i < accepted; ++i)
        ASSERT_EQ(viewer.frames[static_cast<size_t>(i)], pattern(kFrame, static_cast<unsigned>(i))) << i;
    ASSERT_TRUE(waitUntil([&] { return a.GetVideoSendingSize() == 0; }, 10000));
    EXPECT_TRUE(offer());
}

TEST(RelayTransport, IdleLinkWakesOnlyForItsKeepalives)
{
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance a;
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    auto keepalives = [&] {
        std::string answer = relay.command("KEEPALIVES 77 1");
        return answer.rfind("OK ", 0) == 0 ? std::stoi(answer.substr(3)) : -1;
    };
    ASSERT_TRUE(waitUntil([&] { return keepalives() >= 1; }));
    // The keepalives are the idle link's clock: counting wake-ups between them needs no
    // timing, and a slow machine can only make the count smaller.
    int first = keepalives();
    uint64_t before = zttest::threadWakeUps("flk-engine");
    ASSERT_GT(before, 0u) << "the event-loop thread is not found by its name";
    ASSERT_TRUE(waitUntil([&] { return keepalives() >= first + 3; }, 15000));
    uint64_t wakeUps = zttest::threadWakeUps("flk-engine") - before;
    EXPECT_LE(wakeUps, 3u * 8u) << "wake-ups over three keepalive periods";
    EXPECT_TRUE(a.IsLinked());
}

TEST(RelayTransport, AccessPingsAndTheirAnswersWakeNoThread)
{
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance a;
    Recorder rec;
    attach(a, rec);
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    // Each ping leaves from this thread with the keepalive when that is half due; their
    // answers wait beside the link until the next ping or a collection takes them. Handed
    // to the loop, every ping cost at least one wake-up of it (its answers), before that
    // three. The loop's own timer may fire about once a second when this thread is slow,
    // so the budget grows with the time the stretch took.
    constexpr int kPings = 30;
    const std::vector<unsigned char> ping(24, 5);
    const auto begun = std::chrono::steady_clock::now();
    const uint64_t before = zttest::threadWakeUps("flk-engine");
    ASSERT_GT(before, 0u) << "the event-loop thread is not found by its name";
    for (int i = 1; i <= kPings; ++i) {
        a.PingAccess(ping.data(), static_cast<int>(ping.size()));
        ASSERT_TRUE(waitUntil([&] {
            a.CollectPingBack();
            std::lock_guard<std::mutex> l(rec.mu);
            return rec.pings.size() == static_cast<size_t>(i);
        }));
    }
    const uint64_t wakeUps = zttest::threadWakeUps("flk-engine") - before;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_LE(wakeUps, static_cast<uint64_t>(4 + 2 * seconds)) << kPings << " pings in " << seconds << " s";
    {
        std::lock_guard<std::mutex> l(rec.mu);
        for (const auto& echo : rec.pings)
            EXPECT_EQ(echo, ping);
    }
    EXPECT_TRUE(a.IsLinked());
    detach(a);
    a.Clean();
}

TEST(RelayTransport, AnEchoReadLateCarriesItsAge)
{
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance a;
    Recorder rec;
    attach(a, rec);
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    const std::vector<unsigned char> ping(24, 9);
    a.PingAccess(ping.data(), static_cast<int>(ping.size()));
    ASSERT_TRUE(waitUntil([&] { return relay.command("PINGS 77 1") == "OK 1"; }));
    const auto answered = std::chrono::steady_clock::now();
    // Read 400 ms or more after the relay answered: the echo says how long it waited.
    ASSERT_TRUE(waitUntil(
        [&] { return std::chrono::steady_clock::now() - answered >= std::chrono::milliseconds(400); }));
    a.CollectPingBack();
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - answered)
            .count();
    {
        // Not held while detaching: a callback running meanwhile waits for this lock
        // while detaching waits for the callback.
        std::lock_guard<std::mutex> l(rec.mu);
        ASSERT_EQ(rec.pings.size(), 1u) << "the echo is handed over by the collection";
        EXPECT_EQ(rec.pings[0], ping);
        EXPECT_GE(rec.pingAges[0] + 2, 400u);
        EXPECT_LE(rec.pingAges[0], static_cast<unsigned>(waited) + 2);
    }
    detach(a);
    a.Clean();
}

// Counts the path breaks the transport reports.
struct PathWatch : DLL::FLKPathWatchCallback {
    std::atomic<int> breaks{0};
    std::atomic<int> states{0};
    std::atomic<int> lastNet{-1};
    void OnStateValue(int net, int) override
    {
        lastNet = net;
        ++states;
    }
    void OnAccessEvaluated(const std::string&, int) override {}
    void OnDetectReFresh(const DLL::AccessDetectRsltMap&, bool, const std::string&) override {}
    void OnLocWiFiDetectBad() override {}
    void OnPathBreak() override { ++breaks; }
};

// The path's figures come every two seconds while the program's pings carry the
// keepalives, when the loop's own timer never fires.
TEST(RelayTransport, PathFiguresComeWhilePingsCarryTheKeepalives)
{
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance a;
    Recorder rec;
    attach(a, rec);
    PathWatch watch;
    a.SetPathWatchCallback(&watch);
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    const std::vector<unsigned char> ping(24, 4);
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    ASSERT_TRUE(waitUntil(
        [&] {
            if (std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(200)) {
                last = std::chrono::steady_clock::now();
                a.PingAccess(ping.data(), static_cast<int>(ping.size()));
            }
            return watch.states.load() >= 2;
        },
        15000));
    // Loopback loses nothing and answers at once.
    EXPECT_EQ(watch.lastNet.load(), 5);
    a.SetPathWatchCallback(nullptr);
    detach(a);
    a.Clean();
}

TEST(RelayTransport, PingsThatGoUnansweredEndInAPathBreak)
{
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance a;
    Recorder rec;
    attach(a, rec);
    PathWatch watch;
    a.SetPathWatchCallback(&watch);
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_EQ(relay.command("UDP OFF"), "OK");
    // The program pings on (every 200 ms here): neither its pings nor the keepalives they
    // carry hear anything, and the link breaks at its limit of six seconds.
    const std::vector<unsigned char> ping(24, 3);
    const auto begun = std::chrono::steady_clock::now();
    auto last = begun - std::chrono::seconds(1);
    ASSERT_TRUE(waitUntil(
        [&] {
            if (std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(200)) {
                last = std::chrono::steady_clock::now();
                a.PingAccess(ping.data(), static_cast<int>(ping.size()));
            }
            return watch.breaks.load() > 0;
        },
        20000));
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(5900));
    a.SetPathWatchCallback(nullptr);
    detach(a);
    a.Clean();
}

TEST(RelayTransport, FallsBackToTcpWhenUdpIsRefused)
{
    RelayProcess relay({"--no-udp"});
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance a, b;
    Recorder recA, recB;
    attach(a, recA);
    attach(b, recB);
    ASSERT_TRUE(join(a, relay.port(), kMeet, 1));
    ASSERT_TRUE(join(b, relay.port(), kMeet, 2, DLL::FLK_PROTO_TCP));
    EXPECT_EQ(a.LinkProtocol(), DLL::FLK_DETECT_TCP);
    EXPECT_EQ(b.LinkProtocol(), DLL::FLK_DETECT_TCP);
    ASSERT_EQ(relay.command("ALLOC 77 1 audio 2"), "OK");
    ASSERT_EQ(relay.command("ALLOC 77 1 video 2"), "OK");
    for (int i = 0; i < 20; ++i) {
        auto frame = pattern(40 + i, static_cast<unsigned>(i));
        a.SendAudio(frame.data(), static_cast<int>(frame.size()));
    }
    auto big = pattern(200000, 77);
    ASSERT_TRUE(a.SendVideo(big.data(), 200000, true, false));
    ASSERT_TRUE(waitUntil([&] { return recB.count(recB.audio) == 20 && recB.count(recB.video) == 1; }));
    {
        std::lock_guard<std::mutex> l(recB.mu);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(recB.audio[i].data, pattern(40 + i, static_cast<unsigned>(i)));
        EXPECT_EQ(recB.video[0].data, big);
    }
    detach(a);
    detach(b);
}

TEST(RelayTransport, UdpOnlyChoiceDoesNotFallBack)
{
    RelayProcess relay({"--no-udp"});
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance a;
    // Well past the point where the automatic choice has gone over to TCP.
    EXPECT_FALSE(join(a, relay.port(), kMeet, 1, DLL::FLK_PROTO_UDP, 2500));
    EXPECT_EQ(a.LinkProtocol(), DLL::FLK_DETECT_NONE);
}

TEST(RelayTransport, DefaultInstanceThroughTheFreeFunctions)
{
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    Recorder rec, recB;
    DLL::FLKInstance b;
    attach(b, recB);
    DLL::FLKSetSelfTermID(5);
    ASSERT_TRUE(DLL::FLKInit(false));
    DLL::MediaAccessAddress addr;
    addr.id = 3;
    addr.host = "127.0.0.1";
    addr.port = relay.port();
    DLL::FLKInitAccess(addr, kMeet, "u5");
    DLL::FLKSetAudioCallback(&rec);
    ASSERT_TRUE(DLL::FLKStart());
    ASSERT_TRUE(join(b, relay.port(), kMeet, 6));
    ASSERT_TRUE(waitUntil([&] { return DLL::FLKDefaultInstance().IsLinked(); }));
    DLL::AudioStreamParam p;
    p.ioMode = DLL::FLK_IO_RECV;
    ASSERT_GT(DLL::FLKGetStreamService()->AudioAllocRaw(p, true), 0);
    ASSERT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 5") == "OK 1"; }));
    const char frame[] = "voice";
    b.SendAudio(frame, 5);
    ASSERT_TRUE(waitUntil([&] { return rec.count(rec.audio) == 1; }));
    DLL::FLKSetAudioCallback(nullptr);
    DLL::FLKStop();
    DLL::FLKClean();
    detach(b);
}

} // namespace relayexchange_test
