// The notice module against a recording NoticeSession on loopback: which notices and
// withdrawals reach the listeners, the notice a login fetches, a broadcast stored as it
// leaves, a failed broadcast or withdrawal told and undone, and notifications that overtake
// the login's answer; the text a banner shows.
#include "NoticeTestSupport.h"

#include "meeting/notice/NoticeText.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace C = Conference;

namespace {

class NoticeLog : public ProgramDirTest {};

C::NoticeInfo notice(int index, const std::string& content, bool closable = true)
{
    return C::NoticeInfo{index, C::FONT_BIG, closable, 2, 3, content};
}

TEST(NoticeModule, StartsWithTheEditorsDefaultsAndFetchesTheNoticeAtEachLogin)
{
    NoticeRig rig;
    const C::NoticeInfo& initial = rig.module->getNoticeInfo();
    EXPECT_EQ(initial, (C::NoticeInfo{0, C::FONT_NORMAL, true, 1, 0, ""}));
    EXPECT_EQ(rig.module->getModuleId(), 15);
    EXPECT_TRUE(rig.module->getCallbackServant());

    QSignalSpy received(rig.module.get(), &CNoticeMgr::s_noticeReceived);
    // No notice in force: an ordinary answer that changes nothing.
    EXPECT_TRUE(rig.module->reInit(C::LoginResponse()));
    ASSERT_TRUE(rig.requestsSeen(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(received.count(), 0);
    EXPECT_EQ(rig.module->getNoticeInfo().index, 0);

    rig.server->notice = notice(4, "Break at ten");
    EXPECT_TRUE(rig.module->reInit(C::LoginResponse()));
    ASSERT_TRUE(waitUntil([&] { return received.count() == 1; }));
    EXPECT_EQ(rig.module->getNoticeInfo(), notice(4, "Break at ten"));
}

TEST(NoticeModule, OnlyValidNoticesAndStopsWhileLoggedInReachTheListeners)
{
    const struct {
        int loginState;
        int index;
        bool passes;
    } cases[] = {{CLoginMgr::LoggedIn, 7, true},
                 {CLoginMgr::LoggedIn, 0, false},
                 {CLoginMgr::LoggingIn, 7, false},
                 {CLoginMgr::LoggingOut, 7, false},
                 {CLoginMgr::LoginIdle, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.loginState << " index " << c.index);
        NoticeRig rig;
        rig.loginState = c.loginState;
        QSignalSpy received(rig.module.get(), &CNoticeMgr::s_noticeReceived);
        QSignalSpy stopped(rig.module.get(), &CNoticeMgr::s_noticeStoped);
        auto* servant = dynamic_cast<C::NoticeCallback*>(rig.module->getCallbackServant().get());
        ASSERT_TRUE(servant);
        servant->noticeReceived(notice(c.index, "hello"), Ice::Current());
        servant->noticeStoped(Ice::Current());
        QCoreApplication::processEvents();
        EXPECT_EQ(received.count(), c.passes ? 1 : 0);
        EXPECT_EQ(rig.module->getNoticeInfo().content, c.passes ? "hello" : "");
        EXPECT_EQ(stopped.count(), c.loginState == CLoginMgr::LoggedIn ? 1 : 0);
        // A withdrawal keeps the notice, so the editor offers it again.
        EXPECT_EQ(rig.module->getNoticeInfo().content, c.passes ? "hello" : "");
    }
}

TEST_F(NoticeLog, NoticeBroadcastIsStoredAsItLeavesAndNotWithoutAProxy)
{
    LogCapture log(programDir.path());
    NoticeRig rig;
    rig.withProxy = false;
    rig.module->startNoticeMsg(notice(1, "lost"));
    rig.module->stopNoticeMsg();
    rig.module->getNoticeMsg();
    EXPECT_EQ(rig.module->getNoticeInfo().content, "");
    EXPECT_EQ(log.matching({"startNoticeMsg failed, no proxy!", "stopNoticeMsg failed, no proxy!",
                            "getNoticeMsg failed, no proxy!"}),
              QStringList({"startNoticeMsg failed, no proxy!", "stopNoticeMsg failed, no proxy!",
                           "getNoticeMsg failed, no proxy!"}));

    rig.withProxy = true;
    rig.module->startNoticeMsg(notice(1, "Welcome"));
    // Before the server answered.
    EXPECT_EQ(rig.module->getNoticeInfo(), notice(1, "Welcome"));
    rig.module->stopNoticeMsg();
    ASSERT_TRUE(rig.requestsSeen(2));
    EXPECT_EQ(rig.server->requests(), (std::vector<std::string>{"startNoticeMsg Welcome", "stopNoticeMsg"}));
}

TEST(NoticeModule, AFailedBroadcastIsToldAndPutsThePreviousNoticeBack)
{
    NoticeRig rig;
    QSignalSpy failed(rig.module.get(), &CNoticeMgr::s_noticeFailed);
    auto* servant = dynamic_cast<C::NoticeCallback*>(rig.module->getCallbackServant().get());
    servant->noticeReceived(notice(3, "in force"), Ice::Current());
    QCoreApplication::processEvents();

    // The server refuses it.
    rig.server->refuse("startNoticeMsg", Common::ConferenceError(403, "not a host"));
    rig.module->startNoticeMsg(notice(1, "refused"));
    EXPECT_EQ(rig.module->getNoticeInfo().content, "refused");
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith("Failed to broadcast the notice: "));
    EXPECT_EQ(rig.module->getNoticeInfo(), notice(3, "in force"));

    // It never reaches a server; a notice that arrived meanwhile stays.
    rig.dead = true;
    rig.module->startNoticeMsg(notice(1, "unsent"));
    servant->noticeReceived(notice(8, "newer"), Ice::Current());
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 2; }));
    EXPECT_EQ(failed.at(1).at(0).toString(), "Failed to broadcast the notice: Network exception");
    EXPECT_EQ(rig.module->getNoticeInfo().content, "newer");

    // A failed withdrawal is told and changes nothing.
    rig.module->stopNoticeMsg();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 3; }));
    EXPECT_EQ(failed.at(2).at(0).toString(), "Failed to stop the notice: Network exception");
    EXPECT_EQ(rig.module->getNoticeInfo().content, "newer");
}

// The answer to the login's request and the server's notifications travel apart: a
// notice published or withdrawn before the answer (which the server took before either)
// arrived still holds once it came, and the answer shows nothing of its own.
TEST_F(NoticeLog, NotificationsBeforeTheLoginsAnswerAreKept)
{
    const struct {
        const char* name;
        bool published;
        bool withdrawn;
        const char* current;
    } cases[] = {{"published", true, false, "Newer"},
                 {"withdrawn", false, true, "Older"},
                 {"published, then withdrawn", true, true, "Newer"}};
    LogCapture log(programDir.path());
    const QString replayed = "getNoticeMsg answered after";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int replays = log.count(replayed);
        NoticeRig rig;
        rig.server->notice = notice(4, "Older");
        QSignalSpy received(rig.module.get(), &CNoticeMgr::s_noticeReceived);
        QSignalSpy stopped(rig.module.get(), &CNoticeMgr::s_noticeStoped);
        EXPECT_TRUE(rig.module->reInit(C::LoginResponse()));
        // Told on this thread before the answer, which comes queued, is taken.
        auto* servant = dynamic_cast<C::NoticeCallback*>(rig.module->getCallbackServant().get());
        ASSERT_TRUE(servant);
        if (c.published)
            servant->noticeReceived(notice(5, "Newer"), Ice::Current());
        if (c.withdrawn)
            servant->noticeStoped(Ice::Current());
        const int told = c.published ? 1 : 0;
        ASSERT_TRUE(waitUntil([&] { return log.count(replayed) > replays || received.count() > told; }));
        EXPECT_EQ(received.count(), told) << "the older answer was shown";
        EXPECT_EQ(stopped.count(), c.withdrawn ? 1 : 0);
        // A withdrawn notice stays current, so the editor offers it again.
        EXPECT_EQ(rig.module->getNoticeInfo().content, c.current);
    }
}

TEST(NoticeText, ALongTextIsCutToWhatTheBannerRenders)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"short", "Hello", "Hello"},
        {"exactly the limit", QString(500, 'a'), QString(500, 'a')},
        {"one over", QString(501, 'a'), QString(499, 'a') + QChar(0x2026)},
        {"a pair across the cut", QString(498, 'a') + smile + "tail", QString(498, 'a') + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = noticetext::shownText(c.text.toStdString());
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), noticetext::kMaxShownChars);
    }
}

} // namespace
