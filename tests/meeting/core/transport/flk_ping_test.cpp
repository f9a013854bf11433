// Module 4 against the media relay: the ping payloads as the access server sees them,
// the echo turned into results and scores, and path detection delivered as a signal
// on the GUI thread.
#include "meeting/core/transport/FlkIncLib.h"

#include "external/ferrylink/TransportTestSupport.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <QtEndian>

using namespace flktest;

namespace flkping_test {

class BridgeOverRelay : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(relay.ok());
        bridge = static_cast<FlkIncLib*>(FlkIncLib::create());
        ASSERT_NE(bridge, nullptr);
        FlkIncPeers peers;
        peers.selfTermId = [] { return short(-2); };
        peers.accessId = [] { return 1; };
        setFlkIncPeers(peers);
        access.id = 1;
        access.host = "127.0.0.1";
        access.port = relay.port();
    }
    void TearDown() override
    {
        if (FlkIncLib::instance())
            FlkIncLib::instance()->unInit();
        setFlkIncPeers(FlkIncPeers());
    }
    void link()
    {
        ::FLKInitAccess(access, 77, "user");
        ASSERT_TRUE(bridge->reInit(*reinterpret_cast<const Conference::LoginResponse*>(&access)));
        ASSERT_TRUE(waitUntil([] { return DLL::FLKDefaultInstance().IsLinked(); }, 8000));
    }

    RelayProcess relay;
    FlkIncLib* bridge = nullptr;
    MediaAccessAddress access;
};

TEST_F(BridgeOverRelay, EveryFifthPingIs900BytesAndTheServerEchoesItWhole)
{
    link();
    Recorder echoes;
    ::FLKSetPingCallback(&echoes);
    for (int i = 0; i < 10; ++i)
        bridge->sendPing();
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(echoes.mu);
        return echoes.pings.size() == 10;
    }));
    ::FLKSetPingCallback(nullptr);
    std::lock_guard<std::mutex> l(echoes.mu);
    std::set<uint32_t> seen;
    for (const auto& ping : echoes.pings) {
        ASSERT_GE(ping.size(), 24u);
        const uint32_t sn = qFromLittleEndian<uint32_t>(ping.data() + 12);
        seen.insert(sn);
        EXPECT_EQ(ping.size(), sn % 5 == 0 ? 900u : 24u) << sn;
        EXPECT_EQ(qFromLittleEndian<uint32_t>(ping.data()), ping.size());
        EXPECT_EQ(qFromLittleEndian<int32_t>(ping.data() + 8), -2);
        EXPECT_EQ(qFromLittleEndian<uint32_t>(ping.data() + 20), 1u);
        for (size_t i = 24; i < ping.size(); ++i)
            ASSERT_EQ(ping[i], 0) << "byte " << i << " of ping " << sn;
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(BridgeOverRelay, EchoedPingsBecomeResultsAndAScore)
{
    link();
    QSignalSpy results(bridge, &FlkInc::s_UpingRslt);
    QSignalSpy scores(bridge, &FlkInc::s_NetStateValue);
    bridge->sendPing();
    // The echo arrives on the transport's thread and is recorded on this one.
    ASSERT_TRUE(results.wait(5000));
    ASSERT_EQ(bridge->getDelayInfos().size(), 1);
    EXPECT_GE(bridge->getDelayInfos().first().delay, 0);
    ASSERT_EQ(scores.size(), 1);
    EXPECT_GE(scores[0].at(0).toInt(), 0);
    EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingPauseMs);
}

TEST_F(BridgeOverRelay, PathDetectionEndsAsASignalOnTheGuiThread)
{
    ASSERT_EQ(relay.command("DELAY 50"), "OK");
    QSignalSpy ended(bridge, &FlkInc::s_DetectEnd);
    std::vector<MediaAccessAddress> candidates{access};
    ASSERT_TRUE(bridge->pathDetect(candidates, false));
    ASSERT_TRUE(ended.wait(10000) || ended.size() == 1);
    const auto result = ended[0].at(0).value<AccessDetectRsltMap>();
    ASSERT_EQ(result.count("127.0.0.1"), 1u);
    const DLL::AccessDetectInfo& info = result.at("127.0.0.1");
    EXPECT_LT(info.lostRate, 100);
    // The relay holds every packet 50 ms: the measured delay cannot be less. A busy machine
    // adds its own scheduling delay on top, so the upper bound only rules out a figure that
    // is not the round trip at all.
    EXPECT_GE(info.delay, 40);
    EXPECT_LE(info.delay, 500);
}

} // namespace flkping_test
