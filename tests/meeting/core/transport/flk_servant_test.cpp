// The stream servant and the client reports over real Ice on loopback, with the media
// relay playing the access server: the "server" side here allocates our streams through
// MS::Ferrylink as the meeting server does, and receives our MS::ClientReport calls.
#include "meeting/core/transport/ClientReportI.h"
#include "meeting/core/transport/FerrylinkI.h"
#include "meeting/core/transport/FlkFacade.h"

#include "external/ferrylink/TransportTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <Ice/Ice.h>

#include <atomic>
#include <thread>

using namespace flktest;

namespace flkservant_test {

// Runs both ends of the meeting's control link in one process, joined by loopback TCP between two
// Ice communicators. Calls made on ferry reach the stream servant and act on this process's
// transport, which trades frames through the relay with b, a second instance in the same meeting.
// Reports travel the other way, through whichever proxy FLKSetClientReportProxy last set, into the
// lists of TestClientReport. Those lists are filled on Ice threads, so the tests poll for a result
// with waitUntil and then read under the lock.
constexpr int kMeet = 77;

// The meeting server's side of the client reports.
class TestClientReport : public MS::ClientReport {
  public:
    // Records the call before answering it, so a refused update is still in the list by the time
    // the caller learns of the failure. The inner scope releases the mutex before the reply goes
    // out.
    void UpdateClientIP_async(const MS::AMD_ClientReport_UpdateClientIPPtr& cb, const std::string& ip,
                              Ice::Int port, const std::string& text, const Ice::Current&) override
    {
        {
            std::lock_guard<std::mutex> l(mu);
            updates.push_back(ip + "|" + std::to_string(port) + "|" + text);
        }
        if (refuse)
            cb->ice_exception(Ice::ObjectNotExistException(__FILE__, __LINE__));
        else
            cb->ice_response();
    }
    void ReportLanNeighbor_async(const MS::AMD_ClientReport_ReportLanNeighborPtr& cb,
                                 const MS::TermSeq& terms, const Ice::Current&) override
    {
        {
            std::lock_guard<std::mutex> l(mu);
            neighbours.push_back(terms);
        }
        cb->ice_response();
    }
    void LanMediaStreamFail_async(const MS::AMD_ClientReport_LanMediaStreamFailPtr& cb, Ice::Int localMSID,
                                  Ice::Int peerMSID, const std::string& peerIP, const Ice::Current&) override
    {
        {
            std::lock_guard<std::mutex> l(mu);
            fails.push_back(std::to_string(localMSID) + "|" + std::to_string(peerMSID) + "|" + peerIP);
        }
        cb->ice_response();
    }
    // Takes the list by reference so that its size is read under the lock. A caller already
    // holding mu must not use this, because std::mutex is not recursive.
    template <typename T> size_t size(const T& v)
    {
        std::lock_guard<std::mutex> l(mu);
        return v.size();
    }

    std::mutex mu;
    std::vector<std::string> updates;
    std::vector<MS::TermSeq> neighbours;
    std::vector<std::string> fails;
    // Atomic because the test thread sets it while an Ice dispatch thread reads it outside mu.
    std::atomic<bool> refuse{false};
};
typedef IceUtil::Handle<TestClientReport> TestClientReportPtr;

Ice::CommunicatorPtr makeCommunicator()
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    // Both communicators share these settings, so proxies without an explicit encoding use 1.0 in
    // either direction.
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    init.properties->setProperty("Ice.Default.Host", "127.0.0.1");
    return Ice::initialize(init);
}

class FlkServant : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(relay.ok());
        ASSERT_TRUE(log.isOpen());
        client = makeCommunicator();
        server = makeCommunicator();
        // With no port in the endpoint the system picks a free one. The stringified proxies below
        // carry the chosen port to the other side.
        Ice::ObjectAdapterPtr clientAdapter =
            client->createObjectAdapterWithEndpoints("FlkCallback", "tcp -h 127.0.0.1");
        const Ice::ObjectPrx servantPrx =
            clientAdapter->add(FerrylinkServantGet(), Ice::stringToIdentity("MS.Ferrylink"));
        clientAdapter->activate();
        Ice::ObjectAdapterPtr serverAdapter =
            server->createObjectAdapterWithEndpoints("Server", "tcp -h 127.0.0.1");
        const Ice::ObjectPrx reportPrx = serverAdapter->add(reports, Ice::stringToIdentity("report"));
        // The same servant object under a second identity: calls through either proxy land in the
        // same lists, which lets a test swap proxies and still count one total.
        const Ice::ObjectPrx otherPrx = serverAdapter->add(reports, Ice::stringToIdentity("report2"));
        serverAdapter->activate();

        // A proxy belongs to the communicator that made it, so it crosses to the other one as
        // text. The invocation timeout turns a servant call that never completes into an exception
        // after 10 seconds instead of a hung test.
        ferry = MS::FerrylinkPrx::uncheckedCast(server->stringToProxy(client->proxyToString(servantPrx)))
                    ->ice_invocationTimeout(10000);
        clientReport =
            MS::ClientReportPrx::uncheckedCast(client->stringToProxy(server->proxyToString(reportPrx)));
        otherReport =
            MS::ClientReportPrx::uncheckedCast(client->stringToProxy(server->proxyToString(otherPrx)));

        // A is this process's transport, driven through the facade as the program does.
        ASSERT_TRUE(FLKInit(false));
        // Set before the transport starts, since linking already triggers an address report and
        // that report needs a proxy to go out on.
        FLKSetClientReportProxy(clientReport, 1);
        DLL::MediaAccessAddress access;
        access.id = 1;
        access.host = "127.0.0.1";
        access.port = relay.port();
        ::FLKSetTransProtocol(DLL::FLK_PROTO_AUTO);
        ::FLKInitAccess(access, kMeet, "user1");
        ASSERT_TRUE(FLKStart());
        ASSERT_TRUE(waitUntil([] { return DLL::FLKDefaultInstance().IsLinked(); }, 8000));
        // B is a second terminal of the same meeting.
        attach(b, recB);
        // B is terminal 2; terminal 1 in the relay queries and in srcTermID below is this process.
        ASSERT_TRUE(join(b, relay.port(), kMeet, 2));
    }
    void TearDown() override
    {
        detach(b);
        b.Clean();
        // Clearing the proxy before stopping keeps the transport from reporting through a
        // communicator that is about to be destroyed. The communicators go last.
        FLKSetClientReportProxy(MS::ClientReportPrx(), 0);
        FLKStop();
        FLKClean();
        // gtest runs TearDown even when an ASSERT has ended SetUp early, so either communicator
        // may still be null here.
        if (client)
            client->destroy();
        if (server)
            server->destroy();
    }

    RelayProcess relay;
    LogCapture log{programDir.path()};
    Ice::CommunicatorPtr client, server;
    TestClientReportPtr reports = new TestClientReport;
    MS::FerrylinkPrx ferry;
    MS::ClientReportPrx clientReport, otherReport;
    DLL::FLKInstance b;
    // Declared after b and therefore destroyed before it, which is why TearDown detaches and
    // cleans b while both still exist.
    Recorder recB;
};

TEST_F(FlkServant, ServerAllocatedStreamsCarryFramesAndAreFreed)
{
    MS::AudioStreamParam audio{MS::Codec3, MS::TransMode1, MS::IOSendRecv, 32000, false};
    const int audioMsid = ferry->AudioAllocRaw(audio);
    EXPECT_GT(audioMsid, 0);
    MS::VideoStreamParam camera{MS::ContentCamera, 1, MS::IOSend, 0, false, false, ""};
    const int videoMsid = ferry->VideoAllocRaw(camera, true);
    EXPECT_GT(videoMsid, 0);
    EXPECT_NE(videoMsid, audioMsid);

    DLL::AudioStreamParam recvAudio;
    recvAudio.ioMode = DLL::FLK_IO_SENDRECV;
    ASSERT_GT(b.GetStreamService()->AudioAllocRaw(recvAudio, true), 0);
    DLL::VideoStreamParam recvVideo;
    recvVideo.srcTermID = 1;
    recvVideo.ioMode = DLL::FLK_IO_RECV;
    ASSERT_GT(b.GetStreamService()->VideoAllocRaw(recvVideo, false), 0);
    // Wait until the relay knows both streams of each terminal; the test expects exactly n frames
    // of each kind, so none may be sent before there is a receiver. The 77 is kMeet written out
    // and has to change with it.
    ASSERT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 1") == "OK 2"; }));
    ASSERT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 2") == "OK 2"; }));

    const int n = 12;
    for (int i = 0; i < n; ++i) {
        // Both arguments move with i, so a lost or reordered frame shows up as a mismatch: i = 3
        // sends pattern(83, 13) as audio and pattern(603, 23) as video.
        auto frame = pattern(80 + i, 10 + i);
        FLKSendAudio(frame.data(), static_cast<int>(frame.size()));
        auto video = pattern(600 + i, 20 + i);
        EXPECT_TRUE(FLKSendVideo(video.data(), static_cast<unsigned>(video.size()), i % 4 == 0, false));
    }
    ASSERT_TRUE(waitUntil([&] { return recB.count(recB.audio) == n && recB.count(recB.video) == n; }))
        << recB.count(recB.audio) << " " << recB.count(recB.video);
    {
        std::lock_guard<std::mutex> l(recB.mu);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(recB.audio[i].data, pattern(80 + i, 10 + i)) << i;
            EXPECT_EQ(recB.video[i].data, pattern(600 + i, 20 + i)) << i;
        }
    }

    // These are synchronous calls, so an exception from any of them fails the test. Beyond that,
    // only some are checked, through the trace lines counted at the end.
    ferry->ModifyIOMode(videoMsid, MS::IOSendRecv);
    ferry->ModifyPeerAddr(audioMsid, MS::MediaStreamAddr{"127.0.0.1", 0, 0});
    ferry->EnableSendVideo2Internet();
    ferry->DisableSendScreen2Internet();
    ferry->EnableSendScreen2Internet();
    ferry->DisableSendFilm2Internet();
    ferry->EnableSendFilm2Internet();
    ferry->Free(videoMsid);
    // Freeing the video leaves just the audio stream. The relay hears of it over the network and
    // is polled, whereas the local count can be read directly.
    EXPECT_TRUE(waitUntil([&] { return relay.command("STREAMS 77 1") == "OK 1"; }));
    EXPECT_EQ(DLL::FLKGetStreamService()->StreamCount(), 1);

    EXPECT_EQ(log.count("[Ferrylink] FerrylinkI::AudioAllocRaw_async in"), 1);
    // Enums are traced as numbers: Codec3 as 3, TransMode1 as 1 and IOSendRecv as 3. The camera
    // line likewise shows IOSend as 1.
    EXPECT_EQ(log.count("[Ferrylink] codecType:3, transType:1, ioMode:3"), 1);
    EXPECT_EQ(
        log.count(
            "[Ferrylink] contentType:0, srcTermID:1, ioMode:1, attachToMSID:0, subscribeFlag:n, srcSelf:y"),
        1);
    EXPECT_EQ(log.count("[Ferrylink] msid:" + QString::number(videoMsid) + ", ioMode:3"), 1);
    EXPECT_EQ(log.count("[Ferrylink] FerrylinkI::Free_async in"), 1);
    EXPECT_EQ(log.count("[Ferrylink] FerrylinkI::DisableSendFilm2Internet_async out"), 1);
}

TEST_F(FlkServant, TraceDetailsWidenShortFieldsAndListTheTerms)
{
    // The -1 here and in the port below are sign-extended and printed as unsigned 32-bit values,
    // hence 4294967295 in the expected line.
    MS::VideoStreamParam screen{MS::ContentScreen, -1, MS::IORecv, 5, false, true, "x"};
    EXPECT_GT(ferry->VideoAlloc(screen, true, MS::MediaStreamAddr{"127.0.0.1", -1, 9}), 0);
    EXPECT_EQ(
        log.count(
            "[Ferrylink] contentType:1, srcTermID:4294967295, ioMode:2, attachToMSID:5, subscribeFlag:n, "
            "peerMSID:9, peerIP:127.0.0.1, peerPort:4294967295, srcSelf:y"),
        1);

    const std::string lanB = "127.0.0.1:" + std::to_string(b.LanPort());
    // Only the first entry is an address B listens on. The -3 is traced as 4294967296 - 3 =
    // 4294967293.
    MS::TermSeq terms{{lanB, 2}, {"127.0.0.2:9", -3}, {"127.0.0.3:9", 4}};
    ferry->LanDetect(terms);
    EXPECT_EQ(log.count(QString::fromStdString("[Ferrylink] terms: 2(" + lanB +
                                               ");4294967293(127.0.0.2:9);4(127.0.0.3:9);")),
              1);
    // The terminal that answered reaches the server as a neighbour report.
    ASSERT_TRUE(waitUntil(
        [&] {
            // Searches all reports instead of the newest, since others may arrive around it.
            // Returning early releases the lock before the next poll.
            std::lock_guard<std::mutex> l(reports->mu);
            for (const MS::TermSeq& seq : reports->neighbours)
                if (seq.size() == 1 && seq[0].ip == lanB && seq[0].termID == 2)
                    return true;
            return false;
        },
        8000));

    ferry->LanDetect(MS::TermSeq());
    // Count matches part of a line, so this finds the earlier trace with three terms as well as
    // the empty one, which still writes its prefix.
    EXPECT_EQ(log.count("[Ferrylink] terms: "), 2);
}

TEST_F(FlkServant, ClientReportsReachTheServerAndFailuresAreLoggedOnce)
{
    // Linking made the transport report our address.
    ASSERT_TRUE(waitUntil([&] { return reports->size(reports->updates) >= 1; }));
    {
        std::lock_guard<std::mutex> l(reports->mu);
        // Records read ip|port|text and the port is a number, so an address straight after a bar
        // can only be the start of the text field.
        EXPECT_NE(reports->updates[0].find("|127.0.0.1"), std::string::npos) << reports->updates[0];
    }

    // A LAN stream the transport does not know fails at once, and the server hears it.
    MS::AudioStreamParam audio{MS::Codec0, MS::TransMode0, MS::IOSend, 0, false};
    const int msid = ferry->AudioAllocRaw(audio);
    ferry->StartLanThrough(msid + 100, 5, "127.0.0.1:9");
    ASSERT_TRUE(waitUntil([&] { return reports->size(reports->fails) == 1; }));
    {
        std::lock_guard<std::mutex> l(reports->mu);
        EXPECT_EQ(reports->fails[0], std::to_string(msid + 100) + "|5|127.0.0.1:9");
    }
    // This stream never began a LAN path, so stopping it must simply return without an exception.
    ferry->StopLanThrough(msid);

    ClientReportI forwarder;
    // Compared with an earlier count because the transport may have reported neighbours of its
    // own. An empty list must still be sent.
    const size_t neighboursBefore = reports->size(reports->neighbours);
    forwarder.ReportLanNeighbor({});
    ASSERT_TRUE(waitUntil([&] { return reports->size(reports->neighbours) == neighboursBefore + 1; }));
    {
        std::lock_guard<std::mutex> l(reports->mu);
        EXPECT_TRUE(reports->neighbours.back().empty());
    }

    // Without a proxy nothing is sent and nothing logged.
    const size_t updatesBefore = reports->size(reports->updates);
    FLKSetClientReportProxy(MS::ClientReportPrx(), 1);
    forwarder.UpdateClientIP("dropped", 1, "dropped");
    FLKSetClientReportProxy(clientReport, 1);
    reports->refuse = true;
    forwarder.UpdateClientIP("10.1.1.1", 2, "refused");
    // The refusal comes back asynchronously, hence the wait. One failed call accounts for both
    // matches, written once under each of the two tags checked next.
    ASSERT_TRUE(waitUntil([&] { return log.count("ClientReport Exception:") == 2; }));
    EXPECT_EQ(log.count("[Ferrylink] ClientReport Exception: "), 1);
    EXPECT_EQ(log.count("[MS] ClientReport Exception: "), 1);
    std::lock_guard<std::mutex> l(reports->mu);
    // Exactly one more update proves that "dropped" never left, while "refused" did reach the
    // server.
    ASSERT_EQ(reports->updates.size(), updatesBefore + 1);
    EXPECT_EQ(reports->updates.back(), "10.1.1.1|2|refused");
}

TEST_F(FlkServant, ReportsFromSeveralThreadsGoOutWhileALoginReplacesTheProxy)
{
    // Let the link's own address report go first, so only ours are counted below.
    ASSERT_TRUE(waitUntil([&] { return reports->size(reports->updates) >= 1; }));
    const size_t before = reports->size(reports->updates);
    const int perThread = 150;
    std::atomic<bool> go{false};
    // Each thread has its own forwarder, so what they share is the proxy being replaced. The spin
    // on go holds them until both exist.
    auto reporter = [&](const std::string& name) {
        ClientReportI forwarder;
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < perThread; ++i)
            forwarder.UpdateClientIP(name, i, "t");
    };
    // No ASSERT may return between here and the joins: destroying a thread that is still joinable
    // calls std::terminate.
    std::thread first(reporter, "first");
    std::thread second(reporter, "second");
    go = true;
    // Even i sets otherReport and odd i clientReport, so the last pass, i = 299, leaves the proxy
    // SetUp installed.
    for (int i = 0; i < 300; ++i)
        FLKSetClientReportProxy(i % 2 ? clientReport : otherReport, 1);
    first.join();
    second.join();
    // Joining only ends the senders; calls may still be in flight. The total must grow by 2 * 150
    // = 300 whichever proxy carried each one.
    ASSERT_TRUE(waitUntil([&] { return reports->size(reports->updates) == before + 2 * perThread; }, 10000))
        << reports->size(reports->updates) - before;
    EXPECT_EQ(log.count("ClientReport Exception"), 0);
}

} // namespace flkservant_test
