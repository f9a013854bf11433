// The console's profile of the shared application object: input that holds off the
// inactivity signal, and the restart rule after a crash.
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/app/QMeetingApplication.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QMeetingApplication* g_app = nullptr;

TEST(ConsoleApp, WheelAloneDoesNotCountAsInput)
{
    QWidget target;
    struct Case {
        bool wheelIsInput;
        bool wheel;
        bool timerStarts;
    };
    const Case cases[] = {{false, true, false}, {false, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wheelIsInput << c.wheel);
        g_app->inactivityTimer()->stop();
        g_app->setWheelIsInput(c.wheelIsInput);
        if (c.wheel) {
            QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&target, &wheel);
        } else {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QApplication::sendEvent(&target, &key);
        }
        EXPECT_EQ(g_app->inactivityTimer()->isActive(), c.timerStarts);
    }
}

TEST(ConsoleApp, CrashRestartRule)
{
    struct Case {
        bool onlyWhileLooping;
        int secondsSinceLast;
        bool loopEnded;
        bool restarts;
    };
    const Case cases[] = {
        // The console: any crash more than 60 s after the previous one.
        {false, 60, false, false},
        {false, 61, false, true},
        {false, 61, true, true},
        // The meeting library keeps its own condition on the loop.
        {true, 61, true, false},
        {true, 61, false, true},
    };
    const int now = 2000000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.onlyWhileLooping << " " << c.secondsSinceLast << " " << c.loopEnded);
        MeetingRunProfile profile;
        profile.restartOnlyWhileLooping = c.onlyWhileLooping;
        MeetingApp::setRunProfile(profile);
        EXPECT_EQ(MeetingApp::restartsAfterDump(now, now - c.secondsSinceLast, c.loopEnded), c.restarts);
    }
    // The first crash ever (no earlier dump time) restarts.
    EXPECT_TRUE(MeetingApp::restartsAfterDump(now, 0, false));
    MeetingApp::setRunProfile(MeetingRunProfile());
}

} // namespace

int main(int argc, char** argv)
{
    static int appArgc = 1;
    static char name[] = "console_app_test";
    static char* appArgv[] = {name, nullptr};
    g_app = new QMeetingApplication(appArgc, appArgv);
    ::testing::InitGoogleTest(&argc, argv);
    const int r = RUN_ALL_TESTS();
    delete g_app;
    return r;
}
