// The remote-control executor on a recording injector: what each message replays, who
// may send them, where they may land, what it lets go of, and the pause while the sharer
// moves the mouse.
#include "RecordingCtrlPorts.h"
#include "meeting/screenshare/ScreenCtrlMsg.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "meeting/screenshare/ShareSize.h"
#include "platform/input/RecordingInjector.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

const QRect kMonitor(100, 50, 800, 600);
constexpr short kSharingTerminal = 3;
constexpr short kController = 7;

class Executor : public ::testing::Test {
  protected:
    Executor() : shared(std::make_shared<RecordingInjector::Shared>())
    {
        shared->x = 500;
        shared->y = 400;
        shared->focus = QRect(200, 100, 300, 200);
        ScreenCtrlPorts ports;
        ports.makeInjector = [this] { return std::make_unique<RecordingInjector>(shared); };
        ports.monitorRect = [](int) { return kMonitor; };
        // The capture's cut stands in as its areas and, for windows and programs, the part
        // the test says they show.
        ports.makeShareRegion = [this] {
            return [this](int, const VScreenShare::SSCFG& cfg) {
                std::lock_guard<std::mutex> lock(shared->mutex);
                QRegion region;
                for (const QRect& area : cfg.areaRects)
                    region += area;
                if (!cfg.shareProcesses.isEmpty() || !cfg.shareWindows.isEmpty())
                    region += windowsShow;
                const bool whole =
                    cfg.areaRects.isEmpty() && cfg.shareProcesses.isEmpty() && cfg.shareWindows.isEmpty();
                return whole ? QRegion(kMonitor) : region;
            };
        };
        ports.tickMs = [this] { return now.load(); };
        ports.doubleClickMs = [] { return 400; };
        executor = std::make_unique<ScreenShareLocCtrl>(ports);
        executor->start(0, kSharingTerminal);
        emit executor->s_SetController(kController);
    }
    ~Executor() override { executor->stop(); }

    void showWindows(const QRegion& region)
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        windowsShow = region;
    }
    void setFocus(const QRect& rect)
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->focus = rect;
    }
    QStringList events()
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        return shared->events;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->events.clear();
    }
    // Sends msg, then a marker that is always replayed (from the controller, at the far
    // corner of the monitor): once the marker shows, msg has been handled; returns what
    // msg replayed.
    QStringList replay(const QByteArray& msg, short from = kController, short marker = kController)
    {
        clear();
        emit executor->s_HandCtlMsg(from, msg);
        emit executor->s_HandCtlMsg(marker, ScreenCtrlMsg::mouse(0, 0, 799, 599));
        EXPECT_TRUE(waitUntil([&] { return events().contains("move 899,649"); }));
        QStringList got = events();
        got.removeAll("move 899,649");
        return got;
    }

    // The executor of a new share, controlled by kController.
    void restart()
    {
        executor->stop();
        executor->start(0, kSharingTerminal);
        emit executor->s_SetController(kController);
    }

    std::shared_ptr<RecordingInjector::Shared> shared;
    QRegion windowsShow;
    std::atomic<int64_t> now{100000};
    std::unique_ptr<ScreenShareLocCtrl> executor;
};

} // namespace

TEST_F(Executor, MouseMessagesReplayAtTheMonitorsOriginPlusTheirPosition)
{
    struct Case {
        int action, button;
        QStringList want;
    } cases[] = {
        {0, 0, {"move 110,70"}},
        {1, 1, {"move 110,70", "button 1 down"}},
        {2, 1, {"move 110,70", "button 1 up"}},
        {1, 2, {"move 110,70", "button 2 down"}},
        {1, 3, {"move 110,70", "button 3 down"}},
        {1, 4, {"move 110,70", "button 4 down", "button 4 up"}},
        {2, 4, {"move 110,70", "button 5 down", "button 5 up"}},
        {1, 5, {"move 110,70", "button 8 down"}},
        {1, 9, {"move 110,70"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replay(ScreenCtrlMsg::mouse(c.action, c.button, 10, 20)), c.want)
            << c.action << "/" << c.button;
}

TEST_F(Executor, ADoubleClickLongAfterTheLastPressBecomesDownUpDown)
{
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(3, 1, 10, 20)),
              (QStringList{"move 110,70", "button 1 down", "button 1 up", "button 1 down"}));
    replay(ScreenCtrlMsg::mouse(1, 1, 10, 20));
    now += 100;
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(3, 1, 10, 20)), (QStringList{"move 110,70", "button 1 down"}));
}

TEST_F(Executor, KeysShortMessagesOtherSendersAndOtherKindsAreTreatedApart)
{
    struct Case {
        QByteArray msg;
        short from;
        QStringList want;
    } cases[] = {
        {ScreenCtrlMsg::key(false, 'A', false), kController, {QString("key 0x%1 down").arg(XK_a, 0, 16)}},
        {ScreenCtrlMsg::key(true, 0x10, false), kController, {QString("key 0x%1 up").arg(XK_Shift_L, 0, 16)}},
        {ScreenCtrlMsg::key(false, 'A', false).left(3), kController, {}},
        {ScreenCtrlMsg::mouse(1, 1, 10, 20).left(5), kController, {}},
        {ScreenCtrlMsg::mouse(1, 1, 10, 20), 8, {}},
        {QByteArray(6, '\2'), kController, {}},
        {QByteArray(), kController, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replay(c.msg, c.from), c.want) << c.msg.toHex().constData() << " from " << c.from;
}

TEST_F(Executor, NothingRunsBeforeControlIsGivenOrAfterItIsReleased)
{
    emit executor->s_SetController(0);
    clear();
    emit executor->s_HandCtlMsg(0, ScreenCtrlMsg::mouse(1, 1, 10, 20));
    emit executor->s_SetController(kController);
    EXPECT_TRUE(replay(ScreenCtrlMsg::mouse(0, 0, 1, 1)).contains("move 101,51"));
    EXPECT_FALSE(events().contains("button 1 down"));
}

TEST_F(Executor, InputOutsideTheSharedPartIsRefused)
{
    VScreenShare::SSCFG cfg;
    cfg.areaRects << QRect(100, 50, 300, 200);
    // The marker lands at the far corner of the monitor, outside the area: share it too.
    cfg.areaRects << QRect(890, 640, 10, 10);
    emit executor->s_SetShareCfg(cfg);
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(1, 1, 10, 20)), (QStringList{"move 110,70", "button 1 down"}));
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(1, 1, 400, 300)), QStringList());
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->focus = QRect(600, 400, 200, 100);
    }
    EXPECT_EQ(replay(ScreenCtrlMsg::key(false, 'A', false)), QStringList());
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->hasFocus = false;
        shared->focus = QRect(100, 50, 50, 50);
    }
    EXPECT_EQ(replay(ScreenCtrlMsg::key(false, 'A', false)), QStringList());
}

// A shared program shows all of its windows, less the windows of other programs stacked
// over them, as the capture cuts them out at the moment: the controller reaches what the
// viewers see of it and nothing else.
TEST_F(Executor, InputReachesWhatTheCaptureShowsOfASharedProgram)
{
    // The main window (200,100 300x200) lies half under another program's window, its
    // dialog apart; the marker's corner is shown too.
    const QRegion dialog(600, 400, 100, 100), marker(890, 640, 10, 10);
    const QRegion mainWindow(200, 100, 300, 200), cover(350, 100, 150, 200);
    showWindows(mainWindow.subtracted(cover) + dialog + marker);
    VScreenShare::SSCFG cfg;
    cfg.shareProcesses[4242] = 1;
    emit executor->s_SetShareCfg(cfg);
    auto click = [&](const QPoint& at) {
        const QPoint sent = at - kMonitor.topLeft();
        QStringList replayed = replay(ScreenCtrlMsg::mouse(1, 1, sent.x(), sent.y()));
        return replayed + replay(ScreenCtrlMsg::mouse(2, 1, sent.x(), sent.y()));
    };
    auto clicked = [](const QPoint& at) {
        const QString move = QString("move %1,%2").arg(at.x()).arg(at.y());
        return QStringList{move, "button 1 down", move, "button 1 up"};
    };
    struct Case {
        const char* name;
        QPoint at;
        bool replays;
    } cases[] = {
        {"the main window's open part", {250, 150}, true},
        {"the part another program covers", {400, 150}, false},
        {"a second window of the program", {650, 450}, true},
        {"between the windows", {550, 450}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(click(c.at), c.replays ? clicked(c.at) : QStringList()) << c.name;
    setFocus(QRect(350, 100, 100, 100)); // the covering window
    EXPECT_EQ(replay(ScreenCtrlMsg::key(false, 'A', false)), QStringList()) << "typing into the cover";
    setFocus(QRect(200, 100, 100, 100));
    EXPECT_EQ(replay(ScreenCtrlMsg::key(false, 'A', false)),
              QStringList{QString("key 0x%1 down").arg(XK_a, 0, 16)});

    // The other program's window goes away: its place is the shared window's again.
    showWindows(mainWindow + dialog + marker);
    EXPECT_EQ(click({400, 150}), clicked({400, 150}));
}

// What the executor pressed it lets go of when the release cannot run as sent or nobody is
// left to send it: else the button or key stays down on the sharer's display.
TEST_F(Executor, WhatWasPressedIsReleasedWhenItsReleaseIsDroppedOrControlEnds)
{
    VScreenShare::SSCFG cfg;
    cfg.areaRects << QRect(100, 50, 300, 200) << QRect(890, 640, 10, 10);
    const QByteArray press = ScreenCtrlMsg::mouse(1, 1, 10, 20);
    const QByteArray keyDown = ScreenCtrlMsg::key(false, 'A', false);
    const QString keyUp = QString("key 0x%1 up").arg(XK_a, 0, 16);
    struct Case {
        const char* name;
        QByteArray pressed;
        std::function<void()> then;
        QString want;
    } cases[] = {
        {"a release outside the share", press,
         [&] { emit executor->s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(2, 1, 400, 300)); },
         "button 1 up"},
        {"control given to another member", press, [&] { emit executor->s_SetController(8); }, "button 1 up"},
        {"control released", press, [&] { emit executor->s_ControlNotified(kController, 0); }, "button 1 up"},
        {"a pause", press,
         [&] {
             std::lock_guard<std::mutex> lock(shared->mutex);
             shared->x += 9;
         },
         "button 1 up"},
        {"the executor stops", press, [&] { executor->stop(); }, "button 1 up"},
        {"a key's release while the focus lies outside", keyDown,
         [&] {
             setFocus(QRect(600, 400, 200, 100));
             emit executor->s_HandCtlMsg(kController, ScreenCtrlMsg::key(true, 'A', false));
         },
         keyUp},
        {"a key held when control ends", keyDown, [&] { emit executor->s_SetController(0); }, keyUp},
        {"a key held when the executor stops", keyDown, [&] { executor->stop(); }, keyUp},
    };
    for (const Case& c : cases) {
        restart();
        emit executor->s_SetShareCfg(cfg);
        setFocus(QRect(150, 100, 100, 100));
        ASSERT_EQ(replay(c.pressed).size(), c.pressed == press ? 2 : 1) << c.name;
        clear();
        c.then();
        EXPECT_TRUE(waitUntil([&] { return events().contains(c.want); })) << c.name;
        EXPECT_EQ(events(), QStringList{c.want}) << c.name << ": the release alone, where the pointer was";
    }
}

TEST_F(Executor, OutsideTheShareOnlyTheReleaseOfWhatWasPressedRuns)
{
    VScreenShare::SSCFG cfg;
    cfg.areaRects << QRect(100, 50, 300, 200) << QRect(890, 640, 10, 10);
    emit executor->s_SetShareCfg(cfg);
    replay(ScreenCtrlMsg::mouse(1, 3, 10, 20));
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(2, 1, 400, 300)), QStringList())
        << "the left button was not pressed";
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(2, 3, 400, 300)), QStringList{"button 3 up"});
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(2, 3, 400, 300)), QStringList()) << "released already";
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(1, 3, 400, 300)), QStringList()) << "never a press outside";
    setFocus(QRect(600, 400, 200, 100));
    EXPECT_EQ(replay(ScreenCtrlMsg::key(true, 'A', false)), QStringList()) << "a key that was not pressed";
}

// The call-back tells grants and releases in the order the server sent them among the
// messages; only the sharer's own grants give control, and the module's copies of the
// same changes, which come later, change nothing.
TEST_F(Executor, GrantsAndReleasesFromTheCallBackGateTheMessagesAfterThem)
{
    constexpr short kHost = 5, kOther = 9;
    auto moveFrom = [&](short from, int x) {
        emit executor->s_HandCtlMsg(from, ScreenCtrlMsg::mouse(0, 0, x, 10));
    };
    auto moved = [](int x) { return QString("move %1,60").arg(100 + x); };

    emit executor->s_ControlNotified(kSharingTerminal, kOther);
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(0, 0, 1, 10), kOther, kOther), QStringList{moved(1)});

    clear();
    emit executor->s_ControlNotified(kOther, 0);
    emit executor->s_SetController(kOther); // the module's copy of the grant
    moveFrom(kOther, 2);
    emit executor->s_ControlNotified(kHost, kOther); // a grant by a host, not the sharer
    moveFrom(kOther, 3);
    moveFrom(kController, 4);
    emit executor->s_SetController(kController);
    moveFrom(kController, 5);
    emit executor->s_ControlNotified(kSharingTerminal, kController);
    moveFrom(kController, 6);
    ASSERT_TRUE(waitUntil([&] { return events().contains(moved(6)); }));
    EXPECT_EQ(events(), QStringList{moved(6)});

    // Told to every member, grants reach a stopped executor too: the next share starts
    // without them.
    executor->stop();
    emit executor->s_ControlNotified(kSharingTerminal, kOther);
    moveFrom(kOther, 7);
    executor->start(0, kSharingTerminal);
    emit executor->s_SetController(kController);
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(0, 0, 8, 10)), QStringList{moved(8)});
    EXPECT_FALSE(events().contains(moved(7)));
}

TEST_F(Executor, MovingTheLocalMouseByNinePixelsPausesRemoteControlForTwoSeconds)
{
    QSignalSpy pauses(executor.get(), &ScreenShareLocCtrl::s_pauseRemote);
    // A replayed move is not the sharer's own.
    replay(ScreenCtrlMsg::mouse(0, 0, 300, 300));
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->x += 9;
    }
    ASSERT_TRUE(waitUntil([&] { return pauses.count() == 1; }));
    EXPECT_TRUE(pauses[0][0].toBool());
    clear();
    emit executor->s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(1, 1, 10, 20));
    now += 2001;
    ASSERT_TRUE(waitUntil([&] { return pauses.count() == 2; }));
    EXPECT_FALSE(pauses[1][0].toBool());
    EXPECT_FALSE(events().contains("button 1 down")) << "dropped while paused";
    EXPECT_EQ(replay(ScreenCtrlMsg::mouse(1, 1, 10, 20)), (QStringList{"move 110,70", "button 1 down"}));
}

TEST(ShareSize, MonitorsLargerThanAShareSendsAreScaledToFitKeepingTheirAspect)
{
    struct Case {
        QSize monitor, sent;
    } cases[] = {
        {{1280, 720}, {1280, 720}},   {{1920, 1440}, {1920, 1440}}, {{2560, 1440}, {1920, 1080}},
        {{3840, 2160}, {1920, 1080}}, {{2048, 1536}, {1920, 1440}}, {{1440, 2560}, {810, 1440}},
        {{5120, 1440}, {1920, 540}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharesize::fit(c.monitor), c.sent) << c.monitor.width() << "x" << c.monitor.height();
}

TEST(ShareSize, ControlInputOnAScaledPictureLandsOnTheMonitorScaledBack)
{
    auto shared = std::make_shared<RecordingInjector::Shared>();
    const QRect monitor(100, 0, 2560, 1440);
    ScreenShareLocCtrl executor(recordingCtrlPorts(shared, monitor, [] { return int64_t(100000); }));
    executor.start(0);
    emit executor.s_SetController(kController);
    struct Case {
        QPoint sent;
        QString want;
    } cases[] = {
        {{0, 0}, "move 100,0"},
        {{960, 540}, "move 1380,720"},
        {{1919, 1079}, "move 2659,1439"},
    };
    for (const Case& c : cases)
        emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(0, 0, c.sent.x(), c.sent.y()));
    auto events = [&] {
        std::lock_guard<std::mutex> lock(shared->mutex);
        return shared->events;
    };
    EXPECT_TRUE(waitUntil([&] { return events().size() == 3; }));
    QStringList want;
    for (const Case& c : cases)
        want << c.want;
    EXPECT_EQ(events(), want);
    executor.stop();
}
