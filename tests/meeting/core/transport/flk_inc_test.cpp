// Module 4 without a network: the ping results, the score tables, the path-watch
// call-backs, the timer's phases across line-off and the proxy hand-over.
#include "meeting/core/transport/FlkIncLib.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/ProxySettings.h"
#include "meeting/core/transport/FerrylinkGuard.h"
#include "meeting/core/transport/FerrylinkI.h"

#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <QtEndian>

#include <Ice/Ice.h>

#include <memory>
#include <stdexcept>

namespace {

// The settings store of the process is fixed to the first program directory it sees,
// so every test of the suite shares one.
TempProgramDir* g_dir = nullptr;

const Conference::LoginResponse& anyResponse()
{
    alignas(16) static char storage[512] = {};
    return *reinterpret_cast<const Conference::LoginResponse*>(storage);
}

class Bridge : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { g_dir = new TempProgramDir; }
    static void TearDownTestSuite()
    {
        delete g_dir;
        g_dir = nullptr;
    }
    void SetUp() override
    {
        log = std::make_unique<LogCapture>(g_dir->path());
        bridge = static_cast<FlkIncLib*>(FlkIncLib::create());
        ASSERT_NE(bridge, nullptr);
    }
    void TearDown() override
    {
        if (FlkIncLib::instance())
            FlkIncLib::instance()->unInit();
        EXPECT_EQ(FlkIncLib::instance(), nullptr);
        setFlkIncPeers(FlkIncPeers());
        log.reset();
        QFile::remove(g_dir->path() + "log/ZTMeeting.log");
    }
    // One ping result as the reply slot records it.
    void result(int delay, QDateTime when = QDateTime::currentDateTime())
    {
        bridge->slot_PingBack(static_cast<int>(bridge->pingSequence()), delay, when, 1);
    }

    std::unique_ptr<LogCapture> log;
    FlkIncLib* bridge = nullptr;
};

TEST_F(Bridge, FactoryBuildsOneBridgeRegisteredAsModule4)
{
    EXPECT_EQ(FlkIncLib::create(), bridge);
    EXPECT_EQ(bridge->getModuleId(), 4);
    EXPECT_STREQ(getModuleName(MODULE_FERRYLINK), "Ferrylink");
    ModuleRegistry registry;
    registerFerrylinkModule();
    registerModuleFactories(registry);
    ASSERT_EQ(registry.factories().count(MODULE_FERRYLINK), 1u);
    EXPECT_EQ(registry.factories().at(MODULE_FERRYLINK)(), bridge);
    // The call-back servant is the process's one stream servant.
    EXPECT_EQ(bridge->getCallbackServant(), Ice::ObjectPtr(FerrylinkServantGet()));
}

TEST_F(Bridge, NothingMeasuredYet)
{
    FlkInc::DelayInfo info;
    EXPECT_EQ(bridge->getNetState(), -1);
    EXPECT_FALSE(bridge->getLastDelay(info));
    EXPECT_EQ(bridge->netScore(30), 5);
    EXPECT_EQ(bridge->netScore(10), 5);
}

TEST_F(Bridge, ScoreFollowsDelayAndLossInBothWindows)
{
    struct Row {
        std::vector<int> delays;
        int score30;
        int score10;
    };
    std::vector<int> lateLoss(29, 50);
    lateLoss.push_back(-1);
    const std::vector<Row> rows = {
        {{0}, 10, 10},
        {{106}, 10, 10},
        {{107}, 9, 9},
        {{294}, 8, 8},
        {{50, -1}, 5, 5},
        {std::vector<int>(10, -1), 0, 0},
        // One loss costs 3 points of 100 over 30 results, 10 over the last 10.
        {lateLoss, 9, 8},
    };
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        QSignalSpy scores(bridge, &FlkInc::s_NetStateValue);
        for (int delay : row.delays)
            result(delay);
        EXPECT_EQ(bridge->netScore(30), row.score30) << row.delays.size() << " first " << row.delays.front();
        EXPECT_EQ(bridge->netScore(10), row.score10) << row.delays.size() << " first " << row.delays.front();
        EXPECT_EQ(bridge->getNetState(), std::min(row.score30, row.score10));
        ASSERT_GE(scores.size(), 1);
        EXPECT_EQ(scores.last().at(0).toInt(), bridge->getNetState());
    }
}

TEST(NetStateToLevel, ScoresMapToFiveLevels)
{
    const std::vector<std::pair<int, int>> rows = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {5, 2},
                                                   {7, 3},  {8, 4}, {9, 5}, {10, 5}};
    // The operation reads no state; any bridge answers the same.
    auto* bridge = static_cast<FlkIncLib*>(FlkIncLib::create());
    ASSERT_NE(bridge, nullptr);
    for (const auto& row : rows)
        EXPECT_EQ(bridge->netStateToLevel(row.first), row.second) << row.first;
    bridge->unInit();
}

TEST_F(Bridge, KeepsThirtyResultsAndReportsOnlyNewerOnes)
{
    QSignalSpy results(bridge, &FlkInc::s_UpingRslt);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000);
    for (int i = 0; i < 31; ++i)
        result(10 + i, start.addSecs(i));
    EXPECT_EQ(results.size(), 31);
    ASSERT_EQ(bridge->getDelayInfos().size(), 30);
    EXPECT_EQ(bridge->getDelayInfos().first().delay, 11);
    FlkInc::DelayInfo last;
    ASSERT_TRUE(bridge->getLastDelay(last));
    EXPECT_EQ(last.delay, 40);
    EXPECT_EQ(last.time, 1700000030u);

    QList<FlkInc::DelayInfo> since{FlkInc::DelayInfo()};
    bridge->getDelayInfosSince(1700000028u, since);
    ASSERT_EQ(since.size(), 2);
    EXPECT_EQ(since[0].time, 1700000029u);
    EXPECT_EQ(since[1].time, 1700000030u);
    // Slow results are logged but count like any other.
    result(150);
    EXPECT_EQ(log->count("Uping(1) sn:0, delay:150!"), 1);
    EXPECT_EQ(bridge->getDelayInfos().last().delay, 150);
    EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingPauseMs);
}

TEST_F(Bridge, MalformedRepliesAreDroppedAndGoodOnesRecorded)
{
    FlkIncPeers peers;
    peers.accessId = [] { return 7; };
    setFlkIncPeers(peers);
    QSignalSpy replies(bridge, &FlkIncLib::s_PingBack);
    unsigned char packet[900] = {};
    auto word = [&](int index, uint32_t value) { qToLittleEndian<uint32_t>(value, packet + index * 4); };

    word(0, 23);
    bridge->OnPingBack(packet, 23);
    word(0, 900);
    bridge->OnPingBack(packet, 24);
    EXPECT_EQ(replies.size(), 0);
    EXPECT_TRUE(bridge->getDelayInfos().isEmpty());

    word(0, 24);
    word(3, 41);
    word(4, flkTickCountMs());
    word(5, 7);
    bridge->OnPingBack(packet, 24);
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].at(0).toInt(), 41);
    EXPECT_GE(replies[0].at(1).toInt(), 0);
    EXPECT_EQ(replies[0].at(3).toInt(), 7);
    // Emitted on this (the GUI) thread, so the result is already recorded.
    EXPECT_EQ(bridge->getDelayInfos().size(), 1);
}

// The transport hands over an idle link's echo when it looks, not when it arrived: the
// delay and the time recorded are those of its arrival.
TEST_F(Bridge, AnEchoReadLateCountsAsOfItsArrival)
{
    QSignalSpy replies(bridge, &FlkIncLib::s_PingBack);
    unsigned char packet[24] = {};
    const uint32_t sent = flkTickCountMs() - 1040;
    const uint32_t words[6] = {24, 0, 0, 5, sent, 2};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<uint32_t>(words[i], packet + i * 4);
    const QDateTime before = QDateTime::currentDateTime();
    // Sent 1,040 ms ago, arrived 40 ms after it and read 1,000 ms later.
    bridge->OnPingBackAged(packet, 24, 1000);
    ASSERT_EQ(replies.size(), 1);
    const int delay = replies[0].at(1).toInt();
    EXPECT_GE(delay, 40);
    EXPECT_LT(delay, 40 + 500) << "the time it waited to be read is no part of the round trip";
    const qint64 arrivedAgo = replies[0].at(2).toDateTime().msecsTo(before);
    EXPECT_GE(arrivedAgo, 1000 - 500);
    EXPECT_LE(arrivedAgo, 1000);
    // An age past the time since the ping left (the wall clock set forward meanwhile) is
    // an answer without delay, not a loss.
    bridge->OnPingBackAged(packet, 24, 5000);
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies[1].at(1).toInt(), 0);
}

TEST_F(Bridge, TimeoutsRecordLossAndSendTheNextPingAtOnce)
{
    bridge->sendPing();
    EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingPauseMs);
    for (int i = 0; i < 10; ++i) {
        // The look a pause after the ping finds no answer: the rest of the wait follows.
        bridge->OnUpingTimeOut();
        ASSERT_TRUE(bridge->awaitingLateAnswer());
        EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingWaitMs - FlkIncLib::kPingPauseMs);
        bridge->OnUpingTimeOut();
    }
    EXPECT_EQ(bridge->pingSequence(), 11u);
    ASSERT_EQ(bridge->getDelayInfos().size(), 10);
    for (const FlkInc::DelayInfo& info : bridge->getDelayInfos())
        EXPECT_EQ(info.delay, -1);
    EXPECT_EQ(bridge->netScore(10), 0);
    EXPECT_EQ(bridge->getNetState(), 0);
    EXPECT_EQ(bridge->netStateToLevel(bridge->getNetState()), 0);
    EXPECT_FALSE(bridge->awaitingLateAnswer());
    EXPECT_TRUE(bridge->pingTimer().isActive());
}

// The answer to the ping in flight waits for the look a pause after the ping (the
// program's once-a-second wake-up) instead of waking the GUI thread on its own; an
// answer that comes after that look is recorded as it arrives.
TEST_F(Bridge, AnswersAreRecordedAtTheLookOrAsTheyArriveLate)
{
    FlkIncPeers peers;
    peers.accessId = [] { return 3; };
    setFlkIncPeers(peers);
    QSignalSpy results(bridge, &FlkInc::s_UpingRslt);
    auto answer = [&](uint32_t sn) {
        unsigned char packet[24] = {};
        const uint32_t words[6] = {24, 0, 0, sn, flkTickCountMs() - 30, 3};
        for (int i = 0; i < 6; ++i)
            qToLittleEndian<uint32_t>(words[i], packet + i * 4);
        bridge->OnPingBack(packet, 24);
    };

    bridge->sendPing();
    answer(1);
    EXPECT_EQ(results.size(), 0); // held for the look
    bridge->OnUpingTimeOut();
    ASSERT_EQ(results.size(), 1);
    EXPECT_GE(bridge->getDelayInfos().last().delay, 30);
    EXPECT_EQ(bridge->pingSequence(), 2u); // the next ping left on the same wake-up
    EXPECT_FALSE(bridge->awaitingLateAnswer());

    bridge->OnUpingTimeOut(); // nothing came for ping 2
    ASSERT_TRUE(bridge->awaitingLateAnswer());
    answer(2);
    ASSERT_EQ(results.size(), 2);
    EXPECT_GE(bridge->getDelayInfos().last().delay, 30);
    EXPECT_FALSE(bridge->awaitingLateAnswer());
    EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingPauseMs);
    bridge->OnUpingTimeOut();
    EXPECT_EQ(bridge->pingSequence(), 3u); // a pause after the late answer

    // An answer to an older ping is not held for the look: it is recorded as it arrives.
    answer(3);
    bridge->OnUpingTimeOut();
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(bridge->pingSequence(), 4u);
    answer(3);
    EXPECT_EQ(results.size(), 4);
    // One that comes while the answer to the ping in flight is held records both.
    bridge->OnUpingTimeOut();
    ASSERT_EQ(bridge->pingSequence(), 5u);
    answer(5);
    EXPECT_EQ(results.size(), 4);
    answer(2);
    EXPECT_EQ(results.size(), 6);
    EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingPauseMs);
}

TEST_F(Bridge, PathWatchReportsVoiceChangesDoubledAndOnlyLogsNetChanges)
{
    QSignalSpy voice(bridge, &FlkInc::s_VocStateValue);
    QSignalSpy net(bridge, &FlkInc::s_NetStateValue);
    bridge->OnStateValue(3, 2);
    bridge->OnStateValue(3, 2);
    bridge->OnStateValue(4, 2);
    bridge->OnStateValue(4, 5);
    ASSERT_EQ(voice.size(), 2);
    EXPECT_EQ(voice[0].at(0).toInt(), 4);
    EXPECT_EQ(voice[1].at(0).toInt(), 10);
    EXPECT_EQ(net.size(), 0);
    EXPECT_EQ(log->count("OnNetStateValue: -1->3"), 1);
    EXPECT_EQ(log->count("OnNetStateValue: 3->4"), 1);
    EXPECT_EQ(log->count("OnVocStateValue: 2->5"), 1);

    QSignalSpy breaks(bridge, &FlkInc::s_PathBreak);
    QSignalSpy evaluated(bridge, &FlkInc::s_AccessEvaluated);
    bridge->OnPathBreak();
    bridge->OnAccessEvaluated("127.0.0.1", 3);
    EXPECT_EQ(breaks.size(), 1);
    ASSERT_EQ(evaluated.size(), 1);
    EXPECT_EQ(evaluated[0].at(0).value<std::string>(), "127.0.0.1");
}

TEST_F(Bridge, PingTimerSurvivesADroppedConnectionButNotALeave)
{
    ASSERT_TRUE(bridge->reInit(anyResponse()));
    EXPECT_TRUE(bridge->pingTimer().isActive());
    EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingPauseMs);
    bridge->sendPing(); // waiting for a reply now
    bridge->lineOff(0);
    EXPECT_TRUE(bridge->pingTimer().isActive());
    ASSERT_TRUE(bridge->reInit(anyResponse()));
    // Left alone: its next step still looks for the reply instead of sending a ping.
    const uint32_t sn = bridge->pingSequence();
    bridge->OnUpingTimeOut();
    EXPECT_TRUE(bridge->awaitingLateAnswer());
    EXPECT_EQ(bridge->pingSequence(), sn);
    bridge->lineOff(1);
    EXPECT_FALSE(bridge->pingTimer().isActive());
    ASSERT_TRUE(bridge->reInit(anyResponse()));
    EXPECT_EQ(bridge->pingTimer().interval(), FlkIncLib::kPingPauseMs);
}

// The time-outs of a dropped connection keep the network rated "unusable" while it is
// down; once the login is back they no longer count, so the first answered ping after it
// rates the network as it is (the network page's title follows at once).
TEST_F(Bridge, AfterAReconnectionOnlyTheNewResultsRateTheNetwork)
{
    ASSERT_TRUE(bridge->reInit(anyResponse()));
    for (int i = 0; i < 8; ++i)
        result(12);
    bridge->lineOff(0);
    for (int i = 0; i < 20; ++i)
        result(-1);
    EXPECT_EQ(bridge->getNetState(), 0);
    ASSERT_TRUE(bridge->reInit(anyResponse()));
    EXPECT_EQ(bridge->getNetState(), 0) << "nothing measured since the login yet";
    QSignalSpy states(bridge, &FlkInc::s_NetStateValue);
    result(12);
    EXPECT_EQ(bridge->netScore(30), 10);
    EXPECT_EQ(bridge->netScore(10), 10);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.first().first().toInt(), 10);
    EXPECT_EQ(bridge->getDelayInfos().size(), 29) << "the list keeps the lost pings";
    // A loss after the login still counts.
    result(-1);
    EXPECT_LT(bridge->netScore(10), 10);
}

TEST_F(Bridge, LoginHandsTheClientReportProxyAndMemberCountToTheTransport)
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    Ice::CommunicatorHolder ich(init);
    const Ice::ObjectPrx serverReport = ich->stringToProxy("MS.ClientReport:tcp -h 127.0.0.1 -p 9");
    std::vector<int> asked;
    FlkIncPeers peers;
    peers.selfTermId = [] { return short(12); };
    peers.memberCount = [] { return 3; };
    peers.moduleProxy = [&](int type) {
        asked.push_back(type);
        return serverReport;
    };
    setFlkIncPeers(peers);
    ASSERT_TRUE(bridge->reInit(anyResponse()));
    EXPECT_EQ(asked, std::vector<int>{12});
    EXPECT_EQ(flkClientReportProxy(), MS::ClientReportPrx::uncheckedCast(serverReport));
    EXPECT_EQ(log->matching({"FlkIncLib::reInit 0", "FlkIncLib::reInit 1", "FlkIncLib::reInit 2",
                             "[Ferrylink] selfTermID: 12", "FlkIncLib::reInit 3"})
                  .join(","),
              "FlkIncLib::reInit 0,FlkIncLib::reInit 1,FlkIncLib::reInit 2,[Ferrylink] selfTermID: 12,"
              "FlkIncLib::reInit 3");

    // A failure while handing the proxy over fails the login.
    peers.moduleProxy = [](int) -> Ice::ObjectPrx { throw std::runtime_error("no session"); };
    setFlkIncPeers(peers);
    EXPECT_FALSE(bridge->reInit(anyResponse()));
    EXPECT_EQ(log->count("FLKSetClientReportProxy failed! (no session)"), 1);
    FLKSetClientReportProxy(MS::ClientReportPrx(), 0);
}

TEST_F(Bridge, ProxyChoiceBecomesTheTransportsProxyRecord)
{
    struct Row {
        int type;
        const char* port;
        int expectedType;
        unsigned short expectedPort;
    };
    for (const Row& row : {Row{2, "8080", 1, 8080}, Row{3, "3128", 0, 3128}, Row{2, "70000", 1, 4464}}) {
        ProxyConfig cfg;
        cfg.type = row.type;
        cfg.host = "127.0.0.1";
        cfg.port = row.port;
        cfg.user = "alice";
        cfg.password = "s3cret";
        setProxyConfig(cfg);
        const FLKNetworkProxyConfig record = FlkIncLib::readProxyConfig();
        EXPECT_EQ(record.type, row.expectedType) << row.type;
        EXPECT_EQ(record.host, "127.0.0.1");
        EXPECT_EQ(record.port, row.expectedPort) << row.port;
        EXPECT_EQ(record.user, "alice");
        EXPECT_EQ(record.password, "s3cret");
    }
    // An explicit proxy without a host cannot be read: logged, no proxy.
    getAppDataSaveFile()->setCString(AppData::cfgProxy, "2;");
    const FLKNetworkProxyConfig record = FlkIncLib::readProxyConfig();
    EXPECT_EQ(record.type, 0);
    EXPECT_TRUE(record.host.empty());
    EXPECT_EQ(log->count("GetProxyCfg failed! (err:"), 1);
    // The password never reaches the log.
    EXPECT_EQ(log->count("s3cret"), 0);
    getAppDataSaveFile()->setCString(AppData::cfgProxy, "0;");
}

// A fake answer object that records how a request was completed.
class RecordingAnswer : public MS::AMD_Ferrylink_Free {
  public:
    void ice_response() override { ++responses; }
    void ice_exception(const std::exception& ex) override
    {
        ++exceptions;
        what = ex.what();
    }
    void ice_exception() override { ++exceptions; }
    int responses = 0;
    int exceptions = 0;
    std::string what;
};

TEST_F(Bridge, AFailedRequestIsAnsweredWithItsExceptionAndLoggedInBothLogs)
{
    IceUtil::Handle<RecordingAnswer> answer = new RecordingAnswer;
    flkGuardedAnswer(answer, __FILE__, __LINE__, [] { throw Ice::ObjectNotExistException("x.cpp", 1); });
    EXPECT_EQ(answer->exceptions, 1);
    EXPECT_EQ(log->count("[Ferrylink] Ice::Exception name:Ice::ObjectNotExistException, what:"), 1);
    EXPECT_EQ(log->count("[MS] Ice::Exception name:Ice::ObjectNotExistException, what:"), 1);

    flkGuardedAnswer(answer, "FerrylinkI.cpp", 99, [] { throw 42; });
    EXPECT_EQ(answer->exceptions, 2);
    EXPECT_EQ(log->count("[Ferrylink] assertion failed: FerrylinkI.cpp(99)"), 1);
    EXPECT_EQ(answer->responses, 0);

    flkGuardedAnswer(answer, __FILE__, __LINE__, [&] { answer->ice_response(); });
    EXPECT_EQ(answer->responses, 1);
    EXPECT_EQ(answer->exceptions, 2);
}

} // namespace
