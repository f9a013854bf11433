// The view-synchronisation module against a recording SyncCtrl on loopback and a fake
// member table: who may lead, what reaches the server, which announcements come out as
// signals, the state a login brings, and the TabIDs it hands out.
#include "SyncTestSupport.h"

#include "meeting/core/settings/OemInfo.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const Conference::TabID kInfo{-1, 1};
const Conference::TabID kDocs{-1, 4};
const Conference::TabID kNone{0, 0};

TEST(SyncModule, StartsOnTheMeetingInformationPageUnsynchronisedFromNothing)
{
    SyncRig rig;
    Conference::TabID mainId{7, 7}, subId{7, 7};
    rig.module->getCurrentTab(mainId, subId);
    EXPECT_EQ(tabText(mainId), "-1.1");
    EXPECT_EQ(tabText(subId), "0.0");
    EXPECT_EQ(rig.module->getSyncMode(), Conference::SYNC_MODE_SYNC);
    EXPECT_FALSE(rig.module->isCurrentFullScreen());
    EXPECT_EQ(rig.module->getModuleId(), 5);
    EXPECT_TRUE(rig.module->getCallbackServant());
    EXPECT_EQ(tabText(rig.module->getFixedTabId(65547)), "-1.11") << "the kind is cut to 16 bits";
    EXPECT_EQ(tabText(SyncMgr::noTabId()), "0.0");
}

TEST(SyncModule, OnlyThePresenterLeadsThePageAndFullScreenAndAHostAlsoTheMode)
{
    struct Case {
        const char* who;
        unsigned char actor;
        bool leadsPage;
        bool leadsMode;
    };
    const Case cases[] = {
        {"attendee", 0, false, false},  {"presenter", 1, true, true},       {"host", 2, false, true},
        {"assistant", 8, false, false}, {"presenting host", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        SyncRig rig;
        rig.members.myActor = c.actor;
        const std::vector<std::string> sent = rig.requestsBefore(
            [&] {
                rig.module->setCurrentTab(kDocs, kNone);
                rig.module->setCurrentFullScreen(true);
                rig.module->setCurrentSyncMode(Conference::SYNC_MODE_FREE);
                rig.module->saveLastTabValue(); // anyone may
            },
            "saveLastTabValue");
        std::vector<std::string> expected;
        if (c.leadsPage)
            expected = {"setCurrentTab -1.4 0.0", "setFullScreen 1"};
        if (c.leadsMode)
            expected.push_back("setSyncMode 1");
        EXPECT_EQ(sent, expected);
        // What the caller may not lead stays as it was locally too.
        Conference::TabID mainId, subId;
        rig.module->getCurrentTab(mainId, subId);
        EXPECT_EQ(tabText(mainId), c.leadsPage ? "-1.4" : "-1.1");
        EXPECT_EQ(rig.module->isCurrentFullScreen(), c.leadsPage);
        EXPECT_EQ(rig.module->getSyncMode(),
                  c.leadsMode ? Conference::SYNC_MODE_FREE : Conference::SYNC_MODE_SYNC);
    }
}

TEST(SyncModule, UnchangedValuesSendNothingAndNoProxyKeepsTheLocalChange)
{
    SyncRig rig;
    rig.members.myActor = 1;
    const std::vector<std::string> sent = rig.requestsBefore(
        [&] {
            rig.module->setCurrentTab(kInfo, kNone); // the start values
            rig.module->setCurrentFullScreen(false); // likewise
            rig.module->setCurrentSyncMode(Conference::SYNC_MODE_SYNC);
            rig.module->setCurrentTab(kDocs, {-1, 5});
            rig.module->setCurrentTab(kDocs, {-1, 5}); // the same again
            rig.module->setCurrentTab(kDocs, {3, 5});  // only the sub-page's owner differs
            rig.module->saveLastTabValue();
        },
        "saveLastTabValue");
    EXPECT_EQ(sent, (std::vector<std::string>{"setCurrentTab -1.4 -1.5", "setCurrentTab -1.4 3.5"}));

    rig.withProxy = false;
    rig.server->clear();
    rig.module->setCurrentTab({-1, 8}, kNone);
    rig.module->setCurrentFullScreen(true);
    Conference::TabID mainId, subId;
    rig.module->getCurrentTab(mainId, subId);
    EXPECT_EQ(tabText(mainId), "-1.8");
    EXPECT_TRUE(rig.module->isCurrentFullScreen());
    rig.withProxy = true;
    rig.module->setCurrentSyncMode(Conference::SYNC_MODE_FREE); // the marker
    ASSERT_TRUE(rig.requestsSeen(1));
    EXPECT_EQ(rig.server->requests(), std::vector<std::string>{"setSyncMode 1"});
}

TEST(SyncModule, AnnouncementsFollowOnlyWhileLoggedInAndOwnPageEchoesAreDropped)
{
    struct Case {
        const char* what;
        int loginState;
        short opId;
        bool tabAndFull; // signalled and stored
        bool mode;
    };
    const Case cases[] = {
        {"another member, logged in", 2, 4, true, true},
        {"own echo, logged in", 2, 3, false, true},
        {"another member, logging in", 1, 4, false, false},
        {"another member, logged out", 0, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        rig.members.myTermId = 3;
        rig.loginState = c.loginState;
        QSignalSpy tabs(rig.module.get(), &SyncMgr::s_currentTabChanged);
        QSignalSpy fulls(rig.module.get(), &SyncMgr::s_setFullScreen);
        QSignalSpy modes(rig.module.get(), &SyncMgr::s_setSyncMode);
        auto* servant = dynamic_cast<Conference::SyncCtrlCallback*>(rig.module->getCallbackServant().get());
        ASSERT_NE(servant, nullptr);
        servant->notifySetCurrentTab(kDocs, {2, 9}, c.opId, Ice::Current());
        servant->notifySetFullScreen(true, c.opId, Ice::Current());
        servant->notifySetSyncMode(Conference::SYNC_MODE_FREE, c.opId, Ice::Current());

        ASSERT_EQ(tabs.count(), c.tabAndFull ? 1 : 0);
        ASSERT_EQ(fulls.count(), c.tabAndFull ? 1 : 0);
        ASSERT_EQ(modes.count(), c.mode ? 1 : 0);
        if (c.tabAndFull) {
            EXPECT_EQ(tabText(tabs[0][0].value<Conference::TabID>()), "-1.4");
            EXPECT_EQ(tabText(tabs[0][1].value<Conference::TabID>()), "2.9");
            EXPECT_EQ(tabs[0][2].value<short>(), c.opId);
        }
        if (c.mode) {
            EXPECT_EQ(modes[0][1].value<short>(), c.opId);
        }
        Conference::TabID mainId, subId;
        rig.module->getCurrentTab(mainId, subId);
        EXPECT_EQ(tabText(mainId), c.tabAndFull ? "-1.4" : "-1.1");
        EXPECT_EQ(rig.module->isCurrentFullScreen(), c.tabAndFull);
        EXPECT_EQ(rig.module->getSyncMode(),
                  c.mode ? Conference::SYNC_MODE_FREE : Conference::SYNC_MODE_SYNC);
    }
}

TEST(SyncModule, AnnouncementsFromIceThreadsArriveQueuedOnTheGuiThread)
{
    SyncRig rig;
    rig.members.myTermId = 3;
    Ice::ObjectAdapterPtr adapter =
        rig.communicator->createObjectAdapterWithEndpoints("Cb", "tcp -h 127.0.0.1");
    adapter->activate();
    auto client = Conference::SyncCtrlCallbackPrx::uncheckedCast(
        adapter->addWithUUID(rig.module->getCallbackServant()));
    QSignalSpy tabs(rig.module.get(), &SyncMgr::s_currentTabChanged);
    client->notifySetCurrentTab(kDocs, kNone, 4); // returns once the servant has run
    ASSERT_TRUE(waitUntil([&] { return tabs.count() == 1; }));
    EXPECT_EQ(tabText(tabs[0][0].value<Conference::TabID>()), "-1.4");
    EXPECT_EQ(tabs[0][2].value<short>(), 4);
}

TEST(SyncModule, LoginStateFollowsTheBusinessAndTheEdition)
{
    struct Case {
        const char* what;
        int business;
        std::set<int> oemRows;
        Conference::TabID main{};
        Conference::TabID sub{};
        const char* mainAfter;
        const char* subAfter;
        Conference::SYNCMODE modeAfter;
    };
    const Conference::SYNCMODE sync = Conference::SYNC_MODE_SYNC, free = Conference::SYNC_MODE_FREE;
    const Case cases[] = {
        {"meeting, as sent", 0, {}, kInfo, {6, 2}, "-1.1", "6.2", free},
        {"class on the information page", 1, {}, kInfo, {6, 2}, "-1.4", "6.5", sync},
        {"class on another page", 1, {}, {-1, 6}, {6, 2}, "-1.6", "6.2", sync},
        {"video-first edition", 0, {OEM_PRAXO}, kInfo, {6, 2}, "-1.8", "6.0", sync},
        {"other video-first edition", 0, {OEM_TOMBAX}, kInfo, {6, 2}, "-1.8", "6.0", sync},
        {"class of a video-first edition", 1, {OEM_PRAXO}, kInfo, {6, 2}, "-1.4", "6.5", sync},
        {"video-first edition on another page", 0, {OEM_TOMBAX}, {-1, 7}, {6, 2}, "-1.7", "6.2", sync},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        rig.businessType = c.business;
        rig.oemRows = c.oemRows;
        EXPECT_TRUE(rig.module->reInit(SyncRig::login(c.main, c.sub, free, true, 0)));
        Conference::TabID mainId, subId;
        rig.module->getCurrentTab(mainId, subId);
        EXPECT_EQ(tabText(mainId), c.mainAfter);
        EXPECT_EQ(tabText(subId), c.subAfter);
        EXPECT_EQ(rig.module->getSyncMode(), c.modeAfter);
        EXPECT_TRUE(rig.module->isCurrentFullScreen());
    }
}

TEST(SyncModule, FollowingIsForOrdinaryAttendeesInSynchronisedModeOnly)
{
    struct Case {
        unsigned char actor;
        Conference::SYNCMODE mode;
        bool free;
    };
    const Case cases[] = {
        {0, Conference::SYNC_MODE_SYNC, false}, {0, Conference::SYNC_MODE_FREE, true},
        {1, Conference::SYNC_MODE_SYNC, true},  {4, Conference::SYNC_MODE_SYNC, true},
        {8, Conference::SYNC_MODE_SYNC, true},
    };
    for (const Case& c : cases) {
        SyncRig rig;
        rig.members.myActor = c.actor;
        rig.module->reInit(SyncRig::login(kInfo, kNone, c.mode, false, 0));
        EXPECT_EQ(rig.module->isFreeMode(), c.free) << int(c.actor) << " mode " << c.mode;
    }
}

TEST(SyncModule, TabIdsCountOnFromTheStoredValueAndAreStoredAhead)
{
    SyncRig rig;
    rig.members.myTermId = 6;
    rig.module->reInit(SyncRig::login(kInfo, kNone, Conference::SYNC_MODE_SYNC, false, 7));
    EXPECT_EQ(tabText(rig.module->saveLastTabValue()), "6.8");
    EXPECT_EQ(tabText(rig.module->saveLastTabValue()), "6.9");
    ASSERT_TRUE(rig.requestsSeen(2));
    EXPECT_EQ(rig.server->requests(),
              (std::vector<std::string>{"saveLastTabValue 9", "saveLastTabValue 10"}));

    rig.module->reInit(SyncRig::login(kInfo, kNone, Conference::SYNC_MODE_SYNC, false, 10));
    EXPECT_EQ(tabText(rig.module->saveLastTabValue()), "6.11");

    rig.withProxy = false;
    EXPECT_EQ(tabText(rig.module->saveLastTabValue()), "6.12") << "no proxy still gives a fresh id";
    rig.members.myTermId = 0;
    EXPECT_EQ(tabText(rig.module->saveLastTabValue()), "0.13") << "no own record yet";

    // The counter is 16 bits: it wraps, and a run's first login takes the stored value
    // whatever it is.
    SyncRig wrapped;
    wrapped.module->reInit(SyncRig::login(kInfo, kNone, Conference::SYNC_MODE_SYNC, false, 32766));
    EXPECT_EQ(tabText(wrapped.module->saveLastTabValue()), "0.32767");
    EXPECT_EQ(tabText(wrapped.module->saveLastTabValue()), "0.-32768");
    wrapped.module->reInit(SyncRig::login(kInfo, kNone, Conference::SYNC_MODE_SYNC, false, -32767));
    EXPECT_EQ(tabText(wrapped.module->saveLastTabValue()), "0.-32766");
    SyncRig fresh;
    fresh.module->reInit(SyncRig::login(kInfo, kNone, Conference::SYNC_MODE_SYNC, false, -5));
    EXPECT_EQ(tabText(fresh.module->saveLastTabValue()), "0.-4");
}

// A store the server refused leaves its value behind: the next login must neither hand
// out a TabID again nor leave the server behind.
TEST(SyncModule, ALoginWithAStaleStoredValueKeepsCountingAndStoresAgain)
{
    SyncRig rig;
    rig.members.myTermId = 6;
    rig.module->reInit(SyncRig::login(kInfo, kNone, Conference::SYNC_MODE_SYNC, false, 7));
    std::set<std::string> handedOut;
    handedOut.insert(tabText(rig.module->saveLastTabValue())); // 6.8, stores 9
    ASSERT_TRUE(rig.requestsSeen(1));
    rig.server->refuse("saveLastTabValue");
    handedOut.insert(tabText(rig.module->saveLastTabValue())); // 6.9, 10 refused
    handedOut.insert(tabText(rig.module->saveLastTabValue())); // 6.10, 11 refused
    ASSERT_TRUE(rig.requestsSeen(3));

    struct Case {
        short stored;
        const char* next;
        bool storesAgain;
    };
    // The server kept 9; a value the server is ahead with wins.
    const Case cases[] = {{9, "6.11", true}, {40, "6.41", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        rig.server->clear();
        rig.withProxy = true;
        rig.module->reInit(SyncRig::login(kInfo, kNone, Conference::SYNC_MODE_SYNC, false, c.stored));
        if (c.storesAgain) {
            ASSERT_TRUE(rig.requestsSeen(1));
            EXPECT_EQ(rig.server->requests(), std::vector<std::string>{"saveLastTabValue 11"});
        }
        const std::string next = tabText(rig.module->saveLastTabValue());
        EXPECT_EQ(next, c.next);
        EXPECT_TRUE(handedOut.insert(next).second) << "handed out twice: " << next;
    }
}

TEST(SyncModule, FailuresAndMissingProxiesAreLoggedUnderTheModule)
{
    TempProgramDir dir;
    LogCapture log(dir.path());
    ASSERT_TRUE(log.isOpen());
    SyncRig rig;
    rig.members.myActor = 1;
    rig.server->refuse("setSyncMode");
    rig.module->setCurrentSyncMode(Conference::SYNC_MODE_FREE);
    ASSERT_TRUE(waitUntil([&] { return log.lines().join("\n").contains("mod:SYNC"); }));
    rig.withProxy = false;
    rig.module->setCurrentTab(kDocs, kNone);
    rig.module->setCurrentFullScreen(true);
    rig.module->saveLastTabValue();
    const QStringList expected = {"setCurrentSyncMode: 1",
                                  "mod:SYNC",
                                  "setCurrentTab:-1.4 -- 0.0",
                                  "setCurrentTab failed, no proxy!",
                                  "setCurrentFullScreen:1",
                                  "setCurrentFullScreen failed, no proxy!",
                                  "saveLastTabValue: termid:0, saveId: 1",
                                  "saveLastTabValue failed, no proxy!"};
    EXPECT_EQ(log.matching(expected), expected);
}

} // namespace
