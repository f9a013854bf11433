// Path detection against the relay, and direct LAN streams between two terminals.
#include "TransportTestSupport.h"

namespace detectlan_test {

using namespace flktest;

DLL::MediaAccessAddress access(const std::string& host, unsigned short port, int id = 1)
{
    DLL::MediaAccessAddress a;
    a.id = id;
    a.host = host;
    a.port = port;
    return a;
}

DLL::AccessDetectRsltMap detect(DLL::FLKInstance& inst, std::vector<DLL::MediaAccessAddress> addrs)
{
    Recorder rec;
    EXPECT_TRUE(inst.Init(false));
    EXPECT_TRUE(inst.PathDetect(addrs, &rec, false));
    EXPECT_TRUE(waitUntil(
        [&] {
            std::lock_guard<std::mutex> l(rec.mu);
            return rec.detectDone;
        },
        10000));
    std::lock_guard<std::mutex> l(rec.mu);
    EXPECT_EQ(rec.locIP, "127.0.0.1");
    return rec.detect;
}

TEST(PathDetect, ReportsDelayLossProtocolAndPublicAddress)
{
    RelayProcess relay({"--delay-ms", "50"});
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance inst;
    // 127.0.0.2 has nobody listening: no answer over UDP nor TCP.
    auto result = detect(inst, {access("127.0.0.1", relay.port()), access("127.0.0.2", relay.port(), 2)});
    ASSERT_EQ(result.size(), 2u);
    const DLL::AccessDetectInfo& ok = result["127.0.0.1"];
    EXPECT_EQ(ok.protocol, DLL::FLK_DETECT_UDP);
    EXPECT_EQ(ok.lostRate, 0);
    EXPECT_GE(ok.delay, 40);
    EXPECT_LE(ok.delay, 60);
    EXPECT_EQ(ok.publicIP, "127.0.0.1");
    const DLL::AccessDetectInfo& dead = result["127.0.0.2"];
    EXPECT_EQ(dead.protocol, DLL::FLK_DETECT_NONE);
    EXPECT_EQ(dead.lostRate, 100);
}

TEST(PathDetect, LossKnobShowsInTheLostRate)
{
    RelayProcess relay({"--loss-pct", "30"});
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance inst;
    auto result = detect(inst, {access("127.0.0.1", relay.port())});
    // The relay drops 3 of every 10 probes, evenly spread.
    EXPECT_EQ(result["127.0.0.1"].lostRate, 30);
    EXPECT_EQ(result["127.0.0.1"].protocol, DLL::FLK_DETECT_UDP);
}

TEST(PathDetect, FindsTcpWhenUdpIsRefused)
{
    RelayProcess relay({"--no-udp"});
    ASSERT_TRUE(relay.ok());
    DLL::FLKInstance inst;
    auto result = detect(inst, {access("127.0.0.1", relay.port())});
    EXPECT_EQ(result["127.0.0.1"].protocol, DLL::FLK_DETECT_TCP);
    EXPECT_EQ(result["127.0.0.1"].publicIP, "127.0.0.1");
    EXPECT_EQ(result["127.0.0.1"].lostRate, 0);
}

TEST(PathDetect, RefusedWhileOneRunsOrBeforeInit)
{
    DLL::FLKInstance inst;
    Recorder rec;
    std::vector<DLL::MediaAccessAddress> addrs{access("127.0.0.2", 9)};
    EXPECT_FALSE(inst.PathDetect(addrs, &rec, false)) << "not initialised";
    ASSERT_TRUE(inst.Init(false));
    EXPECT_TRUE(inst.PathDetect(addrs, &rec, false));
    EXPECT_FALSE(inst.PathDetect(addrs, &rec, false)) << "one detection at a time";
    EXPECT_TRUE(inst.GetDetectService()->IsDetecting());
}

class LanThrough : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(relay.ok());
        attach(a, recA);
        attach(b, recB);
        ASSERT_TRUE(join(a, relay.port(), 9, 1));
        ASSERT_TRUE(join(b, relay.port(), 9, 2));
    }
    void TearDown() override
    {
        detach(a);
        detach(b);
        a.Clean();
        b.Clean();
    }
    std::string lanAddress(DLL::FLKInstance& inst) { return "127.0.0.1:" + std::to_string(inst.LanPort()); }

    RelayProcess relay;
    DLL::FLKInstance a, b;
    Recorder recA, recB;
};

TEST_F(LanThrough, MediaGoesDirectlyWhenTheInternetPathIsOff)
{
    DLL::VideoStreamParam p;
    p.contentType = DLL::FLK_VIDEO_SCREEN;
    p.srcTermID = 1;
    p.ioMode = DLL::FLK_IO_SEND;
    int msidA = a.GetStreamService()->VideoAllocRaw(p, true);
    p.ioMode = DLL::FLK_IO_RECV;
    int msidB = b.GetStreamService()->VideoAllocRaw(p, false);
    ASSERT_GT(msidA, 0);
    ASSERT_GT(msidB, 0);
    a.GetStreamService()->DisableSendScreen2Internet();
    a.GetStreamService()->StartLanThrough(msidA, msidB, lanAddress(b));
    b.GetStreamService()->StartLanThrough(msidB, msidA, lanAddress(a));

    // The first frames may go out before the terminals have greeted each other; the
    // sharer keeps sending I-frames until the viewer shows one.
    auto first = pattern(3000, 1);
    ASSERT_TRUE(waitUntil([&] {
        a.SendScreen(first.data(), 3000, true);
        return recB.count(recB.screen) > 0;
    }));
    std::vector<std::vector<unsigned char>> sent;
    for (int i = 0; i < 10; ++i) {
        sent.push_back(pattern(2000 + i * 500, 10 + i));
        ASSERT_TRUE(a.SendScreen(sent.back().data(), static_cast<unsigned>(sent.back().size()), false));
    }
    auto lastIs = [&](const std::vector<unsigned char>& want) {
        std::lock_guard<std::mutex> l(recB.mu);
        return !recB.screen.empty() && recB.screen.back().data == want;
    };
    ASSERT_TRUE(waitUntil([&] { return lastIs(sent.back()); }));
    {
        std::lock_guard<std::mutex> l(recB.mu);
        // Some of the greeting I-frames may still have come in first; after them, the ten in order.
        ASSERT_GE(recB.screen.size(), 11u);
        size_t base = recB.screen.size() - 10;
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(recB.screen[base + i].data, sent[i]);
            EXPECT_EQ(recB.screen[base + i].src, 1);
        }
        EXPECT_EQ(recB.screen[base - 1].data, first);
    }
    // Nothing went through the relay: the relay path carried no queue.
    EXPECT_EQ(a.GetScreenSendingSize(), 0u);

    // A key-frame request from the LAN viewer comes back as a LAN request, and the
    // I-frame sent to that terminal alone reaches it.
    b.ScreenRequestIFrame();
    std::list<unsigned> ids;
    ASSERT_TRUE(waitUntil([&] { return a.GetScreenIFrameRequestFromLanTerm(ids) > 0; }));
    ASSERT_EQ(ids, std::list<unsigned>{2});
    // Reading leaves the request in place: the sender reads again once the frame is ready,
    // and only the frame sent to the terminal serves it.
    std::list<unsigned> again;
    EXPECT_EQ(a.GetScreenIFrameRequestFromLanTerm(again), 1u);
    EXPECT_EQ(again, std::list<unsigned>{2});
    auto iframe = pattern(7000, 99);
    a.SendScreenIFrameToLanTerm(ids, iframe.data(), 7000);
    EXPECT_TRUE(waitUntil([&] { return lastIs(iframe); }));
    std::list<unsigned> served;
    EXPECT_EQ(a.GetScreenIFrameRequestFromLanTerm(served), 0u);
}

TEST_F(LanThrough, LanDetectReportsTheTerminalsThatAnswer)
{
    std::vector<DLL::LanNeighbor> terms{{lanAddress(b), 2}, {"127.0.0.2:9", 3}};
    a.GetDetectService()->LanDetect(terms);
    ASSERT_TRUE(waitUntil([&] { return recA.get(recA.neighborReports) == 1; }));
    std::lock_guard<std::mutex> l(recA.mu);
    ASSERT_EQ(recA.neighbors.size(), 1u);
    EXPECT_EQ(recA.neighbors[0].ip, lanAddress(b));
    EXPECT_EQ(recA.neighbors[0].termID, 2);
}

TEST_F(LanThrough, RefusedOrSilentPeersAreReportedAsFailed)
{
    DLL::AudioStreamParam p;
    p.ioMode = DLL::FLK_IO_SEND;
    int msid = a.GetStreamService()->AudioAllocRaw(p, true);
    // An unknown local stream is refused at once.
    a.GetStreamService()->StartLanThrough(msid + 100, 5, lanAddress(b));
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(recA.mu);
        return recA.lanFails.size() == 1;
    }));
    // A peer that never answers is given up after a few seconds.
    a.GetStreamService()->StartLanThrough(msid, 5, "127.0.0.2:9");
    ASSERT_TRUE(waitUntil(
        [&] {
            std::lock_guard<std::mutex> l(recA.mu);
            return recA.lanFails.size() == 2;
        },
        10000));
    std::lock_guard<std::mutex> l(recA.mu);
    EXPECT_EQ(recA.lanFails[0], msid + 100);
    EXPECT_EQ(recA.lanFails[1], msid);
}

TEST_F(LanThrough, DisabledLanStreamsRefuseEveryRequest)
{
    a.TestLanStreamDisable();
    DLL::AudioStreamParam p;
    p.ioMode = DLL::FLK_IO_SEND;
    int msid = a.GetStreamService()->AudioAllocRaw(p, true);
    a.GetStreamService()->StartLanThrough(msid, 5, lanAddress(b));
    a.GetDetectService()->LanDetect({{lanAddress(b), 2}});
    ASSERT_TRUE(waitUntil([&] { return recA.get(recA.neighborReports) == 1; }));
    std::lock_guard<std::mutex> l(recA.mu);
    EXPECT_TRUE(recA.neighbors.empty());
    EXPECT_EQ(recA.lanFails, std::vector<int>{msid});
}

} // namespace detectlan_test
