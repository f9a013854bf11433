// The questions module against the test control server through the router: the log and
// failure of every request without a proxy, the list requests after a login, a question
// entering the table only with the server's notification, the handling notifications, a
// refused lock arriving with its text, notifications that overtake the lists' answers, and
// received texts cut to their bound.
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/invite/AliceMemberPeersTest.h"
#include "meeting/qa/AnsQueResp.h"
#include "meeting/qa/AnswerQuestionLib.h"
#include "meeting/qa/QuestionTable.h"
#include "support/ResidentMemory.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace C = Conference;
using peers::RecordingMember;

namespace qamodulepeers_test {

constexpr int kMeeting = 8190;
constexpr int kAlice = 51;

class QaPeers_ : public AliceMemberPeersTest {
  protected:
    void SetUp() override { startAlice(kAlice); }
    void TearDown() override
    {
        // Alice's communicator lets go of the module's servant before the module goes.
        alice_.reset();
        qa_.reset();
        AliceMemberPeersTest::TearDown();
    }

    void makeModule()
    {
        QaPeers qp;
        qp.questionProxy = [this]() -> Ice::ObjectPrx {
            return withProxy_ ? alice_->session("AnsQuesCtrl") : nullptr;
        };
        qp.myTermID = [this] { return alice_->termID(); };
        qp.serverTime = [] { return 5000; };
        qa_ = std::make_unique<AnswerQuestionLib>(qp);
    }
    // Alice logged in with the module's servant; its reInit follows. A second call is a
    // re-login on a new connection.
    void aliceLogsIn()
    {
        if (qa_) {
            alice_.reset();
            qa_.reset();
            alice_ = std::make_unique<RecordingMember>(router(), kAlice, "Alice");
        }
        makeModule();
        C::ModuleDict extra;
        extra["AnsQueCallback"] = alice_->publish(qa_->getCallbackServant(), "AnsQueCallback");
        alice_->login(kMeeting, extra);
        lists_ = std::make_unique<QSignalSpy>(qa_.get(), &CNRCMgr::s_receiveQuesList);
        EXPECT_TRUE(qa_->reInit(alice_->response()));
        ASSERT_TRUE(waitUntil([&] { return lists_->count() == 1; }, 30000));
    }
    int askAndWait(const char* text)
    {
        QSignalSpy asked(qa_.get(), &CNRCMgr::s_askQuesNotify);
        qa_->askQues(C::QuesAsk{"", 0, alice_->termID(), text});
        if (!waitUntil([&] { return asked.count() == 1; }, 30000))
            return 0;
        return asked.at(0).at(0).toInt();
    }

    bool withProxy_ = true;
    std::unique_ptr<AnswerQuestionLib> qa_;
    std::unique_ptr<QSignalSpy> lists_;
};

TEST_F(QaPeers_, RequestsWithoutAProxyLogAndReportTheNetworkFailure)
{
    withProxy_ = false;
    makeModule();
    AnswerQuestionLib* qa = qa_.get();
    QSignalSpy askFail(qa, &CNRCMgr::s_askQuesFail), lockFail(qa, &CNRCMgr::s_lockQuesFail),
        replyFail(qa, &CNRCMgr::s_replyQuesFail), modifyFail(qa, &CNRCMgr::s_modifyQuesFail),
        publicFail(qa, &CNRCMgr::s_publicQuesFail), delFail(qa, &CNRCMgr::s_delQuesFail),
        typeFail(qa, &CNRCMgr::s_modifyQuesTypeFail), lists(qa, &CNRCMgr::s_receiveQuesList),
        types(qa, &CNRCMgr::s_receiveTypeList);
    const struct {
        const char* name;
        std::function<void()> call;
        QStringList lines;
        QSignalSpy* failure;
    } cases[] = {
        {"release",
         [&] { qa->lockQues(5, false); },
         {"Req: unLockQues 5.", "unLockQues failed, no proxy!"},
         &lockFail},
        {"lock",
         [&] { qa->lockQues(6, true); },
         {"Req: lockQues 6.", "lockQues failed, no proxy!"},
         &lockFail},
        {"ask",
         [&] {
             qa->askQues(C::QuesAsk{"", 1, 2, "why"});
         },
         {"Req: askQues.", "askQues failed, no proxy!"},
         &askFail},
        {"reply",
         [&] { qa->replyQues(7, C::QuesDeal()); },
         {"Req: reply question(7).", "reply question failed, no proxy!"},
         &replyFail},
        {"modify",
         [&] { qa->modifyQues(8, C::QuesDeal()); },
         {"Req: modifyQues 8.", "modifyQues failed, no proxy!"},
         &modifyFail},
        {"publish",
         [&] { qa->publicQues(9, true); },
         {"Req: publish question 9.", "publish question failed, no proxy!"},
         &publicFail},
        {"withdraw",
         [&] { qa->publicQues(9, false); },
         {"Req: unPublish question 9.", "unPublish question failed, no proxy!"},
         &publicFail},
        {"delete", [&] { qa->delQues(10); }, {"Req: delQues 10.", "delQues failed, no proxy!"}, &delFail},
        {"delete all", [&] { qa->delAllQues(); }, {"delAllQues failed, no proxy!"}, nullptr},
        {"retype",
         [&] { qa->quesTypeChange(11, "k"); },
         {"Req: quesTypeChange 11.", "quesTypeChange failed, no proxy!"},
         nullptr},
        {"types",
         [&] { qa->modifyType(C::QuesTypeList()); },
         {"modify Ques Type!", "modify Ques Type failed, no proxy!"},
         &typeFail},
        {"login",
         [&] { EXPECT_TRUE(qa->reInit(C::LoginResponse())); },
         {"Req: getQuesType.", "getQuesType failed, no proxy!", "Req: getQuesList.",
          "getQuesList failed, no proxy!"},
         nullptr},
    };
    const QStringList every = {"Req: ", "failed, no proxy!", "modify Ques Type!"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logStart_ = log_->lines().size();
        const int before = c.failure ? c.failure->count() : 0;
        c.call();
        QStringList got;
        for (const QString& line : log_->lines().mid(logStart_))
            for (const QString& text : c.lines)
                if (line.contains(text))
                    got << text;
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(log_->lines().mid(logStart_).size(), c.lines.size());
        if (c.failure) {
            // Reported after the call returned.
            EXPECT_EQ(c.failure->count(), before);
            ASSERT_TRUE(waitUntil([&] { return c.failure->count() == before + 1; }, 5000));
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(lockFail.at(0).at(0).toInt(), 5);
    EXPECT_FALSE(lockFail.at(0).at(1).toBool());
    EXPECT_EQ(lockFail.at(0).at(2).toString(), "Network exception");
    EXPECT_TRUE(lockFail.at(1).at(1).toBool());
    EXPECT_EQ(askFail.at(0).at(0).value<C::QuesAsk>().content, "why");
    EXPECT_TRUE(publicFail.at(0).at(1).toBool());
    EXPECT_FALSE(publicFail.at(1).at(1).toBool());
    EXPECT_EQ(delFail.at(0).at(1).toString(), "Network exception");
    EXPECT_EQ(lists.count() + types.count(), 0);
}

TEST_F(QaPeers_, QuestionEntersWithTheNotificationAndFollowsItsHandling)
{
    aliceLogsIn();
    EXPECT_TRUE(qa_->getQuesTable().empty());
    QSignalSpy asked(qa_.get(), &CNRCMgr::s_askQuesNotify);
    qa_->askQues(C::QuesAsk{"", 0, alice_->termID(), "Is it <b>on</b>?"});
    EXPECT_TRUE(qa_->getQuesTable().empty());
    ASSERT_TRUE(logged("Rsp: askQues success."));
    ASSERT_TRUE(waitUntil([&] { return asked.count() == 1; }, 30000));
    const int id = asked.at(0).at(0).toInt();
    const C::QuesInf* q = qa_->getQuesInf(id);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->ask.asker, alice_->termID());
    EXPECT_EQ(q->ask.content, "Is it <b>on</b>?");
    EXPECT_EQ(q->deal.dealTime, 0);

    QSignalSpy locked(qa_.get(), &CNRCMgr::s_lockQuesNotify), replied(qa_.get(), &CNRCMgr::s_replyQuesNotify),
        published(qa_.get(), &CNRCMgr::s_publicQuesNotify), lockFail(qa_.get(), &CNRCMgr::s_lockQuesFail);
    qa_->lockQues(id, true);
    ASSERT_TRUE(waitUntil([&] { return locked.count() == 1; }, 30000));
    EXPECT_EQ(qa_->getQuesInf(id)->deal.state, C::QS_REPLYING);
    // The server refuses a second lock; its text arrives with the failure.
    qa_->lockQues(id, true);
    ASSERT_TRUE(waitUntil([&] { return lockFail.count() == 1; }, 30000));
    EXPECT_EQ(lockFail.at(0).at(0).toInt(), id);
    EXPECT_TRUE(lockFail.at(0).at(1).toBool());
    EXPECT_EQ(lockFail.at(0).at(2).toString(), "Question status have been changed");

    C::QuesDeal answer{};
    answer.replyContent = "Yes";
    qa_->replyQues(id, answer);
    ASSERT_TRUE(waitUntil([&] { return replied.count() == 1; }, 30000));
    EXPECT_EQ(qa_->getQuesInf(id)->deal.state, C::QS_NOT_PUBLIC);
    EXPECT_EQ(qa_->getQuesInf(id)->deal.replyContent, "Yes");
    qa_->publicQues(id, true);
    ASSERT_TRUE(waitUntil([&] { return published.count() == 1; }, 30000));
    EXPECT_EQ(qa_->getQuesInf(id)->deal.state, C::QS_PUBLISHED);
    EXPECT_EQ(qa_->getQuesInf(id)->deal.publishTime, 5000);
    EXPECT_EQ(qa_->getQuesByState(3).size(), 1u);

    // A new login replaces the copy with the server's list.
    aliceLogsIn();
    ASSERT_NE(qa_->getQuesInf(id), nullptr);
    EXPECT_EQ(qa_->getQuesInf(id)->deal.state, C::QS_PUBLISHED);
    EXPECT_EQ(qa_->getQuesInf(id)->deal.replyContent, "Yes");
}

TEST_F(QaPeers_, NotificationsForUnknownIdsChangeNothing)
{
    aliceLogsIn();
    const int id = askAndWait("first");
    ASSERT_GT(id, 0);
    QSignalSpy deleted(qa_.get(), &CNRCMgr::s_delQuesNotify), all(qa_.get(), &CNRCMgr::s_delAllQuesNotify);
    qa_->delQues(id);
    ASSERT_TRUE(waitUntil([&] { return deleted.count() == 1; }, 30000));
    EXPECT_EQ(qa_->getQuesInf(id)->deal.state, C::QS_DELETED);
    EXPECT_EQ(qa_->getQuesInf(id)->deal.deleter, alice_->termID());
    EXPECT_EQ(qa_->getQuesInf(id + 100), nullptr);
    EXPECT_TRUE(logged(QString("getQuesInf id %1 not find.").arg(id + 100)));
}

// The lists' answers and the notifications travel apart: a question asked, taken and typed,
// and a new type list, all told before the answers to the login's requests (taken by the
// server before any of it) came back, are still there once the answers replaced the copy.
TEST_F(QaPeers_, NotificationsBeforeTheListsAnswersAreKept)
{
    makeModule();
    C::ModuleDict extra;
    extra["AnsQueCallback"] = alice_->publish(qa_->getCallbackServant(), "AnsQueCallback");
    alice_->login(kMeeting, extra);
    QSignalSpy lists(qa_.get(), &CNRCMgr::s_receiveQuesList), types(qa_.get(), &CNRCMgr::s_receiveTypeList);
    EXPECT_TRUE(qa_->reInit(alice_->response()));
    // Told on this thread before the answers, which come queued, are taken.
    auto* told = dynamic_cast<AnsQueCallbackI*>(qa_->getCallbackServant().get());
    ASSERT_NE(told, nullptr);
    C::QuesDeal taken{};
    taken.state = C::QS_REPLYING;
    taken.dealer = 9;
    told->askQuesNotify(77, C::QuesAsk{"", 0, 9, "Early?"}, Ice::Current());
    told->lockQuesNotify(77, taken, Ice::Current());
    told->quesTypeChangeNotify(77, "k1", Ice::Current());
    told->modifyQuesTypeNotify(9, C::QuesTypeList{C::QuesType{"k1", "Sound", false}}, Ice::Current());
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 1 && types.count() == 1; }, 30000));
    EXPECT_TRUE(lists.at(0).at(0).toBool());
    const C::QuesInf* q = qa_->getQuesInf(77);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->ask.content, "Early?");
    EXPECT_EQ(q->deal.state, C::QS_REPLYING);
    EXPECT_EQ(q->ask.typeID, "k1");
    ASSERT_EQ(qa_->getQuesTypes().size(), 1u);
    EXPECT_EQ(qa_->getQuesTypes().front().typeName, "Sound");

    // After the answers a notification changes the copy as before; the next login's list
    // replaces it whole, with nothing of this one made again.
    told->delQuesNotify(77, 9, Ice::Current());
    EXPECT_EQ(qa_->getQuesInf(77)->deal.state, C::QS_DELETED);
    EXPECT_TRUE(qa_->reInit(alice_->response()));
    ASSERT_TRUE(waitUntil([&] { return lists.count() == 2; }, 30000));
    EXPECT_TRUE(qa_->getQuesTable().empty());
}

// A server that tells 2,000 questions of 1 MiB each, their answers and a type of a 1 MiB
// name: the copy keeps a few KiB of each text, cut at a character boundary, so the run
// grows by a few MiB, not the 2 GiB the texts came to.
TEST_F(QaPeers_, ReceivedTextsAreCutToAFewKibibytes)
{
    aliceLogsIn();
    auto* told = dynamic_cast<AnsQueCallbackI*>(qa_->getCallbackServant().get());
    ASSERT_NE(told, nullptr);
    // "é" is two bytes: the bound falls inside one of them.
    std::string huge = "a";
    while (huge.size() < (1u << 20))
        huge += "\xc3\xa9";
    const C::QuesAsk ask{"k1", 0, 9, huge};
    C::QuesDeal reply{};
    reply.state = C::QS_NOT_PUBLIC;
    reply.replyContent = huge;
    const size_t before = zttest::anonymousResidentBytes();
    for (int id = 1; id <= 2000; ++id) {
        told->askQuesNotify(id, ask, Ice::Current());
        told->replyQuesNotify(id, reply, Ice::Current());
    }
    told->modifyQuesTypeNotify(9, C::QuesTypeList{C::QuesType{"k1", huge, false}}, Ice::Current());
    const size_t grown = zttest::anonymousResidentBytes() - before;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(grown, size_t(100) << 20) << "grew by " << grown << " bytes";
#else
    (void)grown; // freed blocks wait in the sanitizer's quarantine
#endif
    ASSERT_EQ(qa_->getQuesTable().size(), 2000u);
    for (const int id : {1, 2000}) {
        const C::QuesInf* q = qa_->getQuesInf(id);
        ASSERT_NE(q, nullptr);
        // 4096 bytes hold "a" and 2047 whole characters.
        EXPECT_EQ(q->ask.content.size(), QuestionTable::kMaxTextBytes - 1);
        EXPECT_EQ(q->deal.replyContent, q->ask.content);
        EXPECT_EQ(q->ask.content, huge.substr(0, QuestionTable::kMaxTextBytes - 1));
    }
    ASSERT_EQ(qa_->getQuesTypes().size(), 1u);
    EXPECT_EQ(qa_->getQuesTypes().front().typeName.size(), QuestionTable::kMaxTextBytes - 1);
}

} // namespace qamodulepeers_test
