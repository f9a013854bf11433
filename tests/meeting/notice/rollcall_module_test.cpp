// The roll-call module against a recording RollCallSession on loopback: the state a
// login learns, the leader the call-backs set, call-backs that overtake the login's answer,
// and the texts of a refused start.
#include "NoticeTestSupport.h"

#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace C = Conference;

namespace {

// Each test builds a RollCallRig, drives its module by direct calls or through the servant that
// servantOf returns, and watches the module's signals with QSignalSpy. Requests go to the rig's
// server and their answers come back later, so the tests wait for them, whereas a servant call
// made on the test's own thread shows its effect on the leader at once. Two tests count log lines;
// they use this fixture for its program directory, which LogCapture reads. The others need no
// fixture.
class RollCallLog : public ProgramDirTest {};

// The cast turns the module's general servant pointer into the roll-call interface, and a servant
// of another type would give null. The returned pointer owns nothing, so it is good only while the
// rig's module keeps its servant.
C::RollCallCallback* servantOf(RollCallRig& rig)
{
    return dynamic_cast<C::RollCallCallback*>(rig.module->getCallbackServant().get());
}

TEST(RollCallModule, ALoginLearnsTheRunningRollCallWithItsElapsedTime)
{
    // The first case fills in an id and a time but is not running, so neither may leak out as a
    // start. The last one has a passed time of -1, which the signal hands on unchanged.
    const struct {
        C::RollCallInfo info{};
        bool starts;
        short leader;
    } cases[] = {{{false, 7, 75}, false, 0}, {{true, 7, 75}, true, 7}, {{true, 7, -1}, true, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.passedTime);
        RollCallRig rig;
        // Set before reInit, because reInit sends the request that this answers.
        rig.server->info = c.info;
        QSignalSpy started(rig.module.get(), &CRollCallMgr::s_rollCallStart);
        EXPECT_TRUE(rig.module->reInit(C::LoginResponse()));
        ASSERT_TRUE(rig.requestsSeen(1));
        if (c.starts) {
            ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
            EXPECT_EQ(started.at(0).at(0).value<short>(), c.leader);
            EXPECT_EQ(started.at(0).at(1).toInt(), c.info.passedTime);
        } else {
            // Nothing can be waited for when no start is due, so pending events run once and a
            // start already queued would be counted.
            QCoreApplication::processEvents();
            EXPECT_EQ(started.count(), 0);
        }
        // The expected leader doubles as the expected state: 0 stands for no running roll call.
        EXPECT_EQ(rig.module->getRollCallState(), c.leader);
    }
}

TEST(RollCallModule, CallBacksSetTheLeaderOnlyWhileLoggedIn)
{
    RollCallRig rig;
    C::RollCallCallback* servant = servantOf(rig);
    QSignalSpy started(rig.module.get(), &CRollCallMgr::s_rollCallStart);
    QSignalSpy stopped(rig.module.get(), &CRollCallMgr::s_rollCallStop);
    QSignalSpy confirmed(rig.module.get(), &CRollCallMgr::s_rollCallConfirmed);
    // Both states are tried with all three call-backs, so a check missing from just one of them
    // would show in the sum below.
    for (int state : {int(CLoginMgr::LoggingIn), int(CLoginMgr::LoggingOut)}) {
        rig.loginState = state;
        servant->rollCallStarted(5, Ice::Current());
        servant->rollCallConfirmed(6, Ice::Current());
        servant->rollCallStoped(5, Ice::Current());
    }
    // Gives signals that were queued rather than emitted directly their chance to arrive before
    // silence is asserted.
    QCoreApplication::processEvents();
    EXPECT_EQ(started.count() + stopped.count() + confirmed.count(), 0);
    EXPECT_EQ(rig.module->getRollCallState(), 0);

    rig.loginState = CLoginMgr::LoggedIn;
    servant->rollCallStarted(5, Ice::Current());
    EXPECT_EQ(rig.module->getRollCallState(), 5);
    ASSERT_EQ(started.count(), 1);
    // A start told by call-back has just happened, so its elapsed time is 0; only the login's
    // answer brings a time from the server.
    EXPECT_EQ(started.at(0).at(1).toInt(), 0);
    servant->rollCallConfirmed(6, Ice::Current());
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_EQ(rig.module->getRollCallState(), 5);
    // Whoever stops it, the roll call is over.
    servant->rollCallStoped(9, Ice::Current());
    EXPECT_EQ(rig.module->getRollCallState(), 0);
    ASSERT_EQ(stopped.count(), 1);
    // The signal names who stopped the roll call, here 9, and not the leader 5 whom the stop
    // removed.
    EXPECT_EQ(stopped.at(0).at(0).value<short>(), 9);
}

// The answer to the login's request and the call-backs travel apart: a stop (and a new
// start) told before the answer, which the server took while the roll call ran, still
// hold once it came, and the answer starts nothing of its own.
TEST_F(RollCallLog, CallBacksBeforeTheLoginsAnswerAreKept)
{
    struct Told {
        bool start;
        short operID;
    };
    // The server's answer says that 7 has been calling for 30 seconds. The expected starts count
    // only what the call-backs cause: none after the stop of 7, one after 5 starts. Taking the
    // answer at its word would add one more and make 7 the leader again.
    const struct {
        const char* name;
        std::vector<Told> told;
        short leader;
        int starts;
    } cases[] = {{"stopped", {{false, 7}}, 0, 0},
                 {"stopped, then started by another", {{false, 7}, {true, 5}}, 5, 1}};
    LogCapture log(programDir.path());
    const QString replayed = "getRollCallInfo answered after";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write to the same log, so the lines already there are counted first and the
        // wait below looks for one more.
        const int replays = log.count(replayed);
        RollCallRig rig;
        rig.server->info = C::RollCallInfo{true, 7, 30};
        QSignalSpy started(rig.module.get(), &CRollCallMgr::s_rollCallStart);
        EXPECT_TRUE(rig.module->reInit(C::LoginResponse()));
        // Told on this thread before the answer, which comes queued, is taken.
        for (const Told& t : c.told) {
            if (t.start)
                servantOf(rig)->rollCallStarted(t.operID, Ice::Current());
            else
                servantOf(rig)->rollCallStoped(t.operID, Ice::Current());
        }
        // The wait ends on the log line or on one start too many. A wrong start therefore fails at
        // the next check with its message instead of running into the time limit.
        ASSERT_TRUE(waitUntil([&] { return log.count(replayed) > replays || started.count() > c.starts; }));
        EXPECT_EQ(started.count(), c.starts) << "the roll call the answer saw started again";
        EXPECT_EQ(rig.module->getRollCallState(), c.leader);
    }
}

TEST_F(RollCallLog, RollCallWithoutAProxyOnlyTheStartReportsBeforeItReturns)
{
    LogCapture log(programDir.path());
    RollCallRig rig;
    rig.withProxy = false;
    QSignalSpy failed(rig.module.get(), &CRollCallMgr::s_startRollCallFail);
    rig.module->startRollCall();
    ASSERT_EQ(failed.count(), 1);
    // No event loop has run since the call, so the failure was emitted from inside startRollCall
    // itself.
    EXPECT_EQ(failed.at(0).at(0).toString(), "Network exception");
    rig.module->stopRollCall();
    rig.module->confirmRollCall();
    // Stop and confirm leave the count at 1: without a proxy they only write their log line, which
    // makes three lines in all with the one of the start.
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(log.matching({"failed, no proxy!"}).size(), 3);
    EXPECT_EQ(log.count("Req: startRollCall failed, no proxy!"), 1);

    // The same module is used on, without a new login, so the proxy must be looked up for each
    // request and not remembered as missing.
    rig.withProxy = true;
    rig.module->startRollCall();
    rig.module->confirmRollCall();
    rig.module->stopRollCall();
    ASSERT_TRUE(rig.requestsSeen(3));
    EXPECT_EQ(rig.server->requests(),
              (std::vector<std::string>{"startRollCall", "confirmRollCall", "stopRollCall"}));
    // Only the server's call-backs change the leader.
    EXPECT_EQ(rig.module->getRollCallState(), 0);
}

TEST(RollCallModule, ARefusedStartNamesTheRunningLeaderOrTellsTheError)
{
    const struct {
        const char* name;
        // A pointer to the common base lets one table hold both exception types.
        std::unique_ptr<Ice::UserException> refusal;
        QString text;
    } cases[] = {
        {"leader known", std::make_unique<C::AlreadyRollCallError>(409, "running", 7),
         "\"Ann\"It is roll calling now!"},
        {"leader unknown", std::make_unique<C::AlreadyRollCallError>(409, "running", 9),
         "\"\"It is roll calling now!"},
        // The text goes to a box that shows rich text: the name shows as typed.
        {"leader named with markup", std::make_unique<C::AlreadyRollCallError>(409, "running", 8),
         "\"&lt;a href=&#39;http://x&#39;&gt;Mal&lt;/a&gt; &amp; co\"It is roll calling now!"},
        {"other server error", std::make_unique<Common::ConferenceError>(500, "broken"),
         "Unkonwn error(Common::ConferenceError)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RollCallRig rig;
        // Ids 7 and 8 have names and 9 has none, so the refusal that names 9 shows an empty pair
        // of quotes.
        rig.nicknames[7] = "Ann";
        rig.nicknames[8] = "<a href='http://x'>Mal</a> & co";
        rig.server->refuse("startRollCall", *c.refusal);
        QSignalSpy failed(rig.module.get(), &CRollCallMgr::s_startRollCallFail);
        rig.module->startRollCall();
        ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
        EXPECT_EQ(failed.at(0).at(0).toString(), c.text);
    }

    // A failure on the way has its network text.
    RollCallRig rig;
    rig.dead = true;
    QSignalSpy failed(rig.module.get(), &CRollCallMgr::s_startRollCallFail);
    rig.module->startRollCall();
    // Unlike the missing proxy, a dead connection is noticed only after the call has returned, so
    // the signal is waited for.
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.at(0).at(0).toString(), "Network exception");
}

} // namespace
