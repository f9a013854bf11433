// The chat module against the test control server through the router: the catch-up after
// a login from index 0 and from a later index, live messages dropped until it has been
// answered, the forbid set changed only by the server's notices, failures with and without
// a proxy, and what a line-off does to the last index.
#include "meeting/chat/IMLib.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/invite/AliceMemberPeersTest.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace C = Conference;
using peers::RecordingMember;

namespace chatpeers_test {

constexpr int kMeeting = 8170;
constexpr int kAlice = 41;
constexpr int kBob = 42;

class ChatPeers_ : public AliceMemberPeersTest {
  protected:
    void SetUp() override
    {
        startAlice(kAlice);
        script_->configure({{"Login.Actor.41", "2"}});
        bob_ = std::make_unique<RecordingMember>(router(), kBob, "Bob");
        getAppDataSaveFile()->setInt(AppData::imIndex, 0);
    }
    void TearDown() override
    {
        // Alice's communicator lets go of the module's servant before the module goes.
        bob_.reset();
        alice_.reset();
        chat_.reset();
        AliceMemberPeersTest::TearDown();
    }

    // Alice's chat module, logged in with its servant; its reInit follows. A second
    // call is a re-login: a new connection, as after a dropped one.
    void aliceLogsIn()
    {
        if (chat_) {
            alice_.reset();
            chat_.reset();
            alice_ = std::make_unique<RecordingMember>(router(), kAlice, "Alice");
        }
        ChatPeers cp;
        cp.imProxy = [this]() -> Ice::ObjectPrx {
            return withProxy_ ? alice_->session("IMSession") : nullptr;
        };
        cp.loginState = [this] { return loginState_.load(); };
        cp.myTermID = [this] { return alice_->termID(); };
        chat_ = std::make_unique<IMLib>(cp);
        receivedLast_ = std::make_unique<QSignalSpy>(chat_.get(), &CIMMgr::s_receiveLastMsg);
        received_ = std::make_unique<QSignalSpy>(chat_.get(), &CIMMgr::s_receiveMsg);
        C::ModuleDict extra;
        extra["IMCallback"] = alice_->publish(chat_->getCallbackServant(), "IMCallback");
        alice_->login(kMeeting, extra);
        chat_->reInit(alice_->response());
    }
    void bobLogsIn() { bob_->login(kMeeting); }
    void bobSays(const std::string& text, short to = 32767)
    {
        bob_->as<C::IMSessionPrx>("IMSession")->sendIMMsg(C::InIMMsgInfo{to, "All", {-16777216, 9}, text, 1});
    }
    static C::OutIMMsgInfo at(const QSignalSpy& spy, int i)
    {
        return spy.at(i).at(0).value<C::OutIMMsgInfo>();
    }
    static int lastIndex() { return getAppDataSaveFile()->getInt(AppData::imIndex, 0); }

    bool withProxy_ = true;
    std::unique_ptr<RecordingMember> bob_;
    std::unique_ptr<IMLib> chat_;
    std::unique_ptr<QSignalSpy> receivedLast_, received_;
};

TEST_F(ChatPeers_, FirstVisitShowsNoOldMessagesButRemembersTheLast)
{
    bobLogsIn();
    for (const char* text : {"one", "two", "three"})
        bobSays(text);
    aliceLogsIn();
    ASSERT_TRUE(waitUntil([&] { return chat_->isHistoryReady(); }, 30000));
    EXPECT_EQ(receivedLast_->count(), 0);
    EXPECT_EQ(lastIndex(), 3);
    bobSays("live");
    ASSERT_TRUE(waitUntil([&] { return received_->count() == 1; }, 30000));
    EXPECT_EQ(at(*received_, 0).msg.content, "live");
    EXPECT_EQ(at(*received_, 0).msgIndex, 4);
}

TEST_F(ChatPeers_, ReloginCatchesUpAfterTheLastIndexAlsoWhenNothingIsNew)
{
    bobLogsIn();
    for (const char* text : {"one", "two", "three", "four"})
        bobSays(text);
    const struct {
        int index;
        std::vector<std::string> delivered;
    } cases[] = {{2, {"three", "four"}}, {57, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        getAppDataSaveFile()->setInt(AppData::imIndex, c.index);
        aliceLogsIn();
        ASSERT_TRUE(logged(QString("Req: getLastMsg index %1.").arg(c.index)));
        ASSERT_TRUE(waitUntil([&] { return receivedLast_->count() == 1; }, 30000));
        const auto list = receivedLast_->at(0).at(0).value<C::outMsgList>();
        std::vector<std::string> texts;
        for (const auto& m : list)
            texts.push_back(m.msg.content);
        EXPECT_EQ(texts, c.delivered);
        // The page advances the index; the module leaves it.
        EXPECT_EQ(lastIndex(), c.index);
    }
}

TEST_F(ChatPeers_, LiveMessagesBeforeTheCatchUpOrOutsideTheLoginAreDropped)
{
    script_->configure({{"Op.IMSession.getLastMsg.Never", "1"}});
    bobLogsIn();
    aliceLogsIn();
    bobSays("early");
    ASSERT_TRUE(logged("Callback: receive msg from Bob"));
    QCoreApplication::processEvents();
    EXPECT_EQ(received_->count(), 0);

    script_->configure({{"Op.IMSession.getLastMsg.Never", ""}});
    chat_->getLastMsg(0);
    ASSERT_TRUE(waitUntil([&] { return chat_->isHistoryReady(); }, 30000));
    loginState_ = CLoginMgr::LoggingIn;
    bobSays("while logging in");
    ASSERT_TRUE(logged("Callback: receive msg from Bob", 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(received_->count(), 0);
    loginState_ = CLoginMgr::LoggedIn;
    bobSays("now");
    ASSERT_TRUE(waitUntil([&] { return received_->count() == 1; }, 30000));
    EXPECT_EQ(at(*received_, 0).msg.content, "now");
}

TEST_F(ChatPeers_, ForbidSetFollowsOnlyTheServersNotices)
{
    bobLogsIn();
    aliceLogsIn();
    QSignalSpy result(chat_.get(), &CIMMgr::s_setIMForbidRslt);
    QSignalSpy notices(chat_.get(), &CIMMgr::s_notifyIMForbidStatus);
    QSignalSpy listInit(chat_.get(), &CIMMgr::s_ForbidListInit);
    ASSERT_TRUE(waitUntil([&] { return listInit.count() == 1; }, 30000));
    EXPECT_TRUE(chat_->forbidList().isEmpty());

    // A request alone changes nothing; the notice does.
    chat_->setIMForbidStatus(bob_->termID(), true);
    EXPECT_FALSE(chat_->isIMForbidden(bob_->termID()));
    ASSERT_TRUE(waitUntil([&] { return result.count() == 1 && notices.count() == 1; }, 30000));
    EXPECT_EQ(result.at(0).at(2).toString(), QString());
    EXPECT_TRUE(result.at(0).at(1).toBool());
    EXPECT_TRUE(chat_->isIMForbidden(bob_->termID()));

    // A refused request reports its reason and changes nothing.
    chat_->setIMForbidStatus(99, false);
    ASSERT_TRUE(waitUntil([&] { return result.count() == 2; }, 30000));
    EXPECT_FALSE(result.at(1).at(2).toString().isEmpty());
    EXPECT_TRUE(chat_->isIMForbidden(bob_->termID()));

    // The forbidden member's send fails at the server.
    bob_->log().clear();
    EXPECT_THROW(bobSays("muted"), C::MemberDeactivedError);

    // After a new login the list replaces the set.
    aliceLogsIn();
    QSignalSpy again(chat_.get(), &CIMMgr::s_ForbidListInit);
    ASSERT_TRUE(waitUntil([&] { return again.count() == 1; }, 30000));
    EXPECT_EQ(chat_->forbidList(), QSet<short>({bob_->termID()}));
}

// The forbid list's answer and the notices travel apart: notices told before the answer to
// the login's request (the server's list taken before them) still hold once it came.
TEST_F(ChatPeers_, ForbidNoticesBeforeTheListsAnswerAreKept)
{
    bobLogsIn();
    aliceLogsIn();
    QSignalSpy listInit(chat_.get(), &CIMMgr::s_ForbidListInit);
    ASSERT_TRUE(waitUntil([&] { return listInit.count() == 1; }, 30000));
    chat_->setIMForbidStatus(bob_->termID(), true);
    ASSERT_TRUE(waitUntil([&] { return chat_->isIMForbidden(bob_->termID()); }, 30000));

    // The next login's list holds Bob; the notices on this thread come before its answer,
    // which comes queued: Bob allowed again, member 7 forbidden.
    aliceLogsIn();
    QSignalSpy again(chat_.get(), &CIMMgr::s_ForbidListInit);
    auto* told = dynamic_cast<IMCallBackI*>(chat_->getCallbackServant().get());
    ASSERT_NE(told, nullptr);
    told->notifyIMForbidStatus(1, bob_->termID(), false, Ice::Current());
    told->notifyIMForbidStatus(1, 7, true, Ice::Current());
    ASSERT_TRUE(waitUntil([&] { return again.count() == 1; }, 30000));
    EXPECT_EQ(chat_->forbidList(), QSet<short>({7}));
}

TEST_F(ChatPeers_, FailedSendsComeBackAfterTheCall)
{
    bobLogsIn();
    withProxy_ = false;
    aliceLogsIn();
    QSignalSpy failed(chat_.get(), &CIMMgr::s_sendMsgFail);
    QSignalSpy banResult(chat_.get(), &CIMMgr::s_setIMForbidRslt);
    chat_->sendIMMsg(C::InIMMsgInfo{7, "Bob", {0, 9}, "lost", 1});
    chat_->setIMForbidStatus(7, true);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(newLines("Req: sendMsg failed, no proxy!").size() == 1);
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1 && banResult.count() == 1; }, 5000));
    EXPECT_EQ(failed.at(0).at(0).value<short>(), 7);
    EXPECT_EQ(failed.at(0).at(1).value<C::InIMMsgInfo>().content, "lost");
    EXPECT_EQ(banResult.at(0).at(2).toString(), "Network exception");
    EXPECT_FALSE(chat_->isHistoryReady());

    // With a proxy, the server's refusal takes the same road.
    withProxy_ = true;
    script_->configure({{"Op.IMSession.sendIMMsg.Exception", "Conference::MemberDeactivedError"}});
    chat_->sendIMMsg(C::InIMMsgInfo{32767, "All", {0, 9}, "refused", 1});
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 2; }, 30000));
    EXPECT_EQ(failed.at(1).at(0).value<short>(), 32767);
    EXPECT_EQ(failed.at(1).at(1).value<C::InIMMsgInfo>().content, "refused");
}

TEST_F(ChatPeers_, LeavingOrRemovalForgetsTheLastIndexOtherLineOffsKeepIt)
{
    IMLib chat{ChatPeers()};
    const struct {
        int reason;
        int after;
    } cases[] = {{0, 12}, {1, 0}, {2, 12}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        getAppDataSaveFile()->setInt(AppData::imIndex, 12);
        chat.lineOff(c.reason);
        EXPECT_EQ(lastIndex(), c.after);
    }
}

} // namespace chatpeers_test
