// The sharer's pacing on a scripted transport and clock: what is asked of the capture
// thread, what is sent, and when the next frame is asked for.
#include "ScreenTestSupport.h"
#include "meeting/screenshare/ScreenShareLocCatch.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

// The capture thread's answer: the frame's bytes with its facts.
EncodedScreenFrame encoded(uint32_t sn, bool iFrame, int payloadBytes)
{
    EncodedScreenFrame frame;
    frame.sn = sn;
    frame.iFrame = iFrame;
    // The tests use a payload of 0 bytes for a screen that did not change since the last frame.
    frame.payloadBytes = uint32_t(payloadBytes);
    frame.bytes = screenFrame(sn, iFrame, payloadBytes);
    return frame;
}

// Plays both neighbours of the pacing object: the test calls the timer's slot itself, records what
// is asked of the capture thread and hands back the answer. Time is the scripted clock in net, so
// no test waits for a real interval.
class Pacing : public ::testing::Test {
  protected:
    Pacing()
        : pacing(
              net.ports(), [] { return short(3); }, nullptr, false)
    {
        // The direct connection runs the lambda inside the emit, so a request is already in asked
        // when the tick returns, without an event loop.
        QObject::connect(
            &pacing.catchThread(), &CatchThread::s_Docatch, &pacing,
            [this](SCDoCatch job) { asked.push_back(job); }, Qt::DirectConnection);
        QObject::connect(
            &pacing.catchThread(), &CatchThread::s_ReCodec, &pacing, [this] { ++reCodecs; },
            Qt::DirectConnection);
        pacing.start();
    }
    // stop() runs while asked and reCodecs still exist: they are declared after pacing and so are
    // destroyed before it. Tests that stop the pacing themselves make this the second call, which
    // stop() must bear.
    ~Pacing() override { pacing.stop(); }

    // One tick that asks, then the capture thread's answer after `tookMs`.
    SCDoCatch askAndAnswer(int payloadBytes, int tookMs = 20)
    {
        // The count taken before the tick shows that this tick made exactly one request, whatever
        // earlier ones left in the list.
        const size_t before = asked.size();
        pacing.slot_OnTimerCatchOneFrame();
        EXPECT_EQ(asked.size(), before + 1);
        const SCDoCatch job = asked.back();
        // The clock moves between request and answer, so the pacing sees tookMs as the time the
        // capture took.
        net.now += tookMs;
        // The answer repeats the job's number, because an answer with another number is dropped.
        pacing.slot_OnCatchRsp(encoded(job.sn, job.iFrame, payloadBytes));
        return job;
    }

    // net must stay above pacing, which is built from its ports and is destroyed first.
    ScriptedTransport net;
    ScreenShareLocCatch pacing;
    std::vector<SCDoCatch> asked;
    int reCodecs = 0;
};

} // namespace

TEST_F(Pacing, FirstFrameIsAnIFrameAndFramesComeEvery125Ms)
{
    EXPECT_EQ(pacing.catchTimer().interval(), 600);
    const SCDoCatch first = askAndAnswer(100, 20);
    EXPECT_TRUE(first.iFrame);
    EXPECT_TRUE(first.catchNew);
    EXPECT_EQ(first.sn, 1u);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_TRUE(net.sent[0].iFrame);
    EXPECT_EQ(pacing.curSN(), 2u);
    // The capture time counts toward the frame's 125 ms: 125 - 20 leaves 105.
    EXPECT_EQ(pacing.catchTimer().interval(), 105);

    // 200 ms are more than the whole 125 ms, so nothing is left to wait and the timer gets its
    // shortest interval, 10.
    const SCDoCatch second = askAndAnswer(100, 200);
    EXPECT_FALSE(second.iFrame);
    EXPECT_EQ(second.sn, 2u);
    // A slow answer asks again at once.
    EXPECT_EQ(pacing.catchTimer().interval(), 10);
}

TEST_F(Pacing, AnUnchangedScreenIsSentOnceEveryFiveSeconds)
{
    askAndAnswer(100);
    // Only 4000 ms have passed since the frame that was sent, so the unchanged one is held back
    // and number 2 stays free.
    askAndAnswer(0, 4000);
    EXPECT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(pacing.curSN(), 2u) << "a frame not sent keeps its number";
    // 4000 + 1100 = 5100 ms since the last sent frame, past the five seconds, so this unchanged
    // frame goes out as number 2.
    askAndAnswer(0, 1100);
    EXPECT_EQ(net.sent.size(), 2u);
    EXPECT_EQ(pacing.curSN(), 3u);
}

TEST_F(Pacing, ARefusedSendKeepsTheNumberAndAsksForAnIFrame)
{
    askAndAnswer(100);
    net.accept = false;
    const SCDoCatch refused = askAndAnswer(100);
    EXPECT_EQ(pacing.curSN(), refused.sn);
    net.accept = true;
    // The receivers never got the refused frame, so a delta built on it would be of no use to
    // them; the same number goes out again as an I-frame.
    const SCDoCatch again = askAndAnswer(100);
    EXPECT_EQ(again.sn, refused.sn);
    EXPECT_TRUE(again.iFrame);
    EXPECT_EQ(pacing.curSN(), refused.sn + 1);
}

TEST_F(Pacing, ABusyTransportIsAskedAgainAfter50MsWithoutAFrameRequest)
{
    // A backlog of 10240 is the largest that still lets a frame be asked for; 10241 is too much.
    // The case that asks stands last, since its request stays unanswered.
    struct Case {
        bool ready;
        unsigned backlog;
        bool asks;
    } cases[] = {{false, 0, false}, {true, 10241, false}, {true, 10240, true}};
    for (const Case& c : cases) {
        net.ready = c.ready;
        net.backlog = c.backlog;
        const size_t before = asked.size();
        pacing.slot_OnTimerCatchOneFrame();
        EXPECT_EQ(asked.size() - before, c.asks ? 1u : 0u) << c.ready << " " << c.backlog;
        if (!c.asks) {
            EXPECT_EQ(pacing.catchTimer().interval(), 50);
        }
    }
}

TEST_F(Pacing, PausedCaptureReencodesEvery333Ms)
{
    askAndAnswer(100);
    pacing.SetPause(true);
    // A paused share still asks for frames, but with catchNew false. The wait is a flat 333 ms:
    // the 20 ms of the answer are not taken off, unlike in a running capture.
    const SCDoCatch job = askAndAnswer(100);
    EXPECT_FALSE(job.catchNew);
    EXPECT_EQ(pacing.catchTimer().interval(), 333);
    pacing.SetPause(false);
    EXPECT_TRUE(askAndAnswer(100).catchNew);
}

TEST_F(Pacing, TransportKeyFrameRequestsAreHonouredThreeSecondsAfterTheLastIFrame)
{
    askAndAnswer(100);
    net.iFrameAsked = true;
    // The job is settled at the tick, 0 ms after the first I-frame; the 1000 ms pass only before
    // its answer.
    EXPECT_FALSE(askAndAnswer(100, 1000).iFrame);
    // The next tick comes 1000 + 2100 = 3100 ms after the I-frame, just past the three seconds.
    net.now += 2100;
    EXPECT_TRUE(askAndAnswer(100).iFrame);
}

TEST_F(Pacing, AnAnswerWithAnotherNumberIsDroppedAndAsksNothingMore)
{
    pacing.slot_OnTimerCatchOneFrame();
    // Compared before and after, since a dropped answer must neither start nor stop the timer.
    const bool activeBefore = pacing.catchTimer().isActive();
    pacing.slot_OnCatchRsp(encoded(asked.back().sn + 5, true, 100));
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(pacing.catchTimer().isActive(), activeBefore);
    // After a stop even the answer with the right number is late and must not be sent.
    pacing.stop();
    pacing.slot_OnCatchRsp(encoded(asked.back().sn, true, 100));
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(Pacing, LanKeyFrameRequestsGetAReencodedFrameOfTheirOwn)
{
    askAndAnswer(100);
    net.lanWaiting = {5, 9};
    askAndAnswer(100);
    EXPECT_EQ(reCodecs, 1);
    const size_t sentBefore = net.sent.size();
    // The test answers the re-encode request itself, with number 2, that of the frame just sent.
    // The extra frame uses up no number: after two ordinary frames curSN is still 3.
    pacing.slot_ReCodecRsp(encoded(2, true, 300));
    ASSERT_EQ(net.sentToLan.size(), 1u);
    EXPECT_EQ(net.sentToLan[0].first, (std::list<unsigned>{5, 9}));
    EXPECT_EQ(net.sent.size(), sentBefore) << "only the waiting terminals get the re-encoded frame";
    EXPECT_EQ(pacing.curSN(), 3u);
}

TEST_F(Pacing, InH264ModeALanRequestMakesTheNextFrameAnIFrameForEverybody)
{
    // With imageMode 1 no separate frame is encoded for the waiting terminal, so s_ReCodec must
    // stay silent and the I-frame goes out in the common stream.
    VScreenShare::SSCFG cfg;
    cfg.imageMode = 1;
    pacing.setCatchCfg(cfg);
    askAndAnswer(100);
    net.lanWaiting = {5};
    askAndAnswer(100);
    EXPECT_EQ(reCodecs, 0);
    EXPECT_TRUE(askAndAnswer(100).iFrame);
}

// A share logs a summary of its frames every 10 s, not a line per frame: a long share
// would otherwise push everything else out of the uploaded log.
TEST_F(Pacing, FramesAreSummedUpInOneLogLinePerInterval)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());
    const int before = log.lines().size();
    for (int i = 0; i < 8 * 35; ++i) { // 35 s at 8 frames a second, some without a change
        askAndAnswer(i % 10 == 5 ? 0 : 500, 20);
        net.now += 105;
    }
    // Each of the 280 rounds takes 20 + 105 = 125 ms, 35 s in all, so summaries fall due after
    // about 10, 20 and 30 s. One round in ten is unchanged, which leaves about 72 of the 80 frames
    // in 10 s as sent.
    const QStringList summaries = log.lines().filter("Screen frames sent in");
    ASSERT_EQ(summaries.size(), 3);
    EXPECT_LE(log.lines().size() - before, 6);
    // The first frame is the only I-frame; the unchanged ones are not sent.
    EXPECT_TRUE(summaries[0].contains(QRegularExpression(" sent in 10\\.\\d s: 7[0-9] \\(1 I-frames")))
        << summaries[0].toStdString();
    // The last 5 s have not filled an interval; stop() writes them out as the fourth summary.
    pacing.stop();
    EXPECT_EQ(log.lines().filter("Screen frames sent in").size(), 4) << "the rest at the end of the share";
}

TEST(PacingNumbers, SerialNumbersWrapToOne)
{
    EXPECT_EQ(ScreenShareLocCatch::nextSN(1), 2u);
    EXPECT_EQ(ScreenShareLocCatch::nextSN(0xFFFFFFFEu), 0xFFFFFFFFu);
    // Adding one to the largest 32-bit number would give 0, which is skipped.
    EXPECT_EQ(ScreenShareLocCatch::nextSN(0xFFFFFFFFu), 1u);
}
