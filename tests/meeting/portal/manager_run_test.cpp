// The manager run as a user starts it: the built launcher and library in a test program
// directory, openbox on the test X server, the portal stub, and a stand-in launcher that
// records the meeting run's arguments.
#include "PortalTestSupport.h"
#include "meeting/portal/PortalAccounts.h"
#include "support/MeetingRunHarness.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <cstring>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace managerrun_test {

constexpr int kFailed = 255;

// Whether a viewable top-level window (or a window manager frame's child) has text in
// its title.
bool windowShown(Display* display, Window window, const char* text, int depth = 0)
{
    char* name = nullptr;
    bool found = false;
    if (XFetchName(display, window, &name) && name) {
        XWindowAttributes attributes{};
        found = std::strstr(name, text) && XGetWindowAttributes(display, window, &attributes) &&
                attributes.map_state == IsViewable;
        XFree(name);
    }
    if (found || depth > 2)
        return found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = windowShown(display, children[i], text, depth + 1);
        if (children)
            XFree(children);
    }
    return found;
}

bool windowShown(const char* text)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool shown = windowShown(display, DefaultRootWindow(display), text);
    XCloseDisplay(display);
    return shown;
}

class ManagerRun : public ProgramDirTest, public MeetingRunHarness {
  protected:
    ManagerRun() : MeetingRunHarness(programDir.path()) {}

    void SetUp() override
    {
        if (qgetenv("DISPLAY").isEmpty())
            GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(blockOpen());
        ASSERT_TRUE(stub.isRunning());
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (!openbox.isEmpty()) {
            windowManager.start(openbox, {"--sm-disable"});
            windowManager.waitForStarted(10000);
        }
        // The meeting run starts the launcher of the program directory under its own name.
        QFile standIn(programDir.file(QFileInfo(ZT_LAUNCHER_EXE).fileName()));
        ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/argv.txt\"\n");
        standIn.close();
        standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        if (tray.state() != QProcess::NotRunning) {
            tray.kill();
            tray.waitForFinished(5000);
        }
        if (windowManager.state() != QProcess::NotRunning) {
            windowManager.kill();
            windowManager.waitForFinished(5000);
        }
    }

    void writeSettings(bool bridge, bool inTray = false)
    {
        QFile ini(programDir.file("UserCfg.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[CFG]\ncfgMeetSvr=%1\nuseCfgMeetSvr=1\nloginUsers=alice,%2;\nautoLogin=2\n"
                          "isMeetingBridge=%3\nshowMgrInSysTray=%4\n")
                      .arg(stub.url(), portal::passwordDigest("secret"))
                      .arg(bridge ? 1 : 0)
                      .arg(inTray ? 1 : 0)
                      .toUtf8());
    }

    // A system tray on the test's X server, as desktops have.
    bool startTray()
    {
        tray.start(QStringLiteral("/usr/bin/python3"), {QString::fromUtf8(ZT_TRAY_OWNER_SCRIPT)});
        return tray.waitForReadyRead(10000) && tray.readAllStandardOutput().startsWith("READY");
    }

    void scriptPortal(const QByteArray& blob)
    {
        const int now = static_cast<int>(QDateTime::currentSecsSinceEpoch());
        QJsonArray list;
        list.append(QJsonObject{{"ID", 1001},
                                {"StartTime", now},
                                {"NeedPswd", 0},
                                {"MeetStatus", 1},
                                {"Subject", "Weekly"},
                                {"HostName", "Ann"},
                                {"MemberCount", 3}});
        QJsonObject login{{"RspCode", 0},
                          {"AccountInfo", QJsonObject{{"NickName", "<b>Mallory</b>"}, {"Role", 1}}},
                          {"MeetList", list}};
        stub.script("/servlet/ClientLogin", 200, QJsonDocument(login).toJson(QJsonDocument::Compact));
        stub.script(
            "/servlet/GetInvitedMeets", 200,
            QJsonDocument(QJsonObject{{"RspCode", 0}, {"MeetList", list}}).toJson(QJsonDocument::Compact));
        stub.script("/servlet/ClientStartMeet", 200,
                    QJsonDocument(QJsonObject{{"RspCode", 0}, {"ZTMTStr", QString::fromUtf8(blob)}})
                        .toJson(QJsonDocument::Compact));
    }

    QStringList launched()
    {
        QFile file(programDir.file("argv.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    PortalStub stub;
    QProcess windowManager;
    QProcess tray;
};

TEST_F(ManagerRun, LogsInListsAndABridgeEntersTheInvitedMeeting)
{
    writeSettings(true);
    scriptPortal("ztmt:QUJDRA==");
    QProcess* run = start({"-loginui"}, "xcb");
    ASSERT_TRUE(waitUntil([&] { return launched().size() == 1; }, 60000, 20)) << log().toStdString();
    EXPECT_EQ(launched(), QStringList{"ztmt:QUJDRA=="}) << "the blob is one argument";
    EXPECT_EQ(finish(run), 0) << "without the tray the manager run ends after the start";
    EXPECT_EQ(stub.requests("/servlet/ClientLogin").size(), 1);
    EXPECT_TRUE(log().contains("auto enter meeting: 1001"));
    EXPECT_FALSE(log().contains("QUJDRA")) << "the blob stays out of the log";
    EXPECT_FALSE(log().contains(portal::passwordDigest("secret")));
}

TEST_F(ManagerRun, HostileBlobStartsNothingAndTheWindowStays)
{
    writeSettings(true);
    scriptPortal("ztmt:QUJD \" -stop");
    QProcess* run = start({"-loginui"}, "xcb");
    ASSERT_TRUE(waitUntil([&] { return log().contains("run selected meeting failed!"); }, 60000, 20))
        << log().toStdString();
    // A bridge terminal says why in a pop-up and stays to enter the next meeting.
    EXPECT_TRUE(waitUntil([] { return windowShown("management"); }, 30000, 50));
    EXPECT_EQ(run->state(), QProcess::Running);
    EXPECT_TRUE(launched().isEmpty());
    run->kill();
}

TEST_F(ManagerRun, SecondStartShowsTheHiddenWindow)
{
    ASSERT_TRUE(startTray());
    writeSettings(false, true);
    scriptPortal("ztmt:QUJDRA==");
    QProcess* first = start({"-loginui", "-showType=0"}, "xcb");
    ASSERT_TRUE(waitUntil([&] { return word(4) != 0 && log().contains("login success"); }, 60000, 20))
        << log().toStdString();
    EXPECT_FALSE(windowShown("management"));
    EXPECT_EQ(finish(start({"-loginui"}, "xcb")), kFailed) << "the first run stays";
    ASSERT_TRUE(waitUntil([] { return windowShown("management"); }, 30000, 50));
    // Shown from the tray or a second start, the list is fetched again.
    ASSERT_TRUE(waitUntil([&] { return stub.requests("/servlet/ClientLogin").size() == 2; }, 30000, 20));
    first->kill();
}

// Where no tray icon would bring it back, a start asked to stay hidden is shown.
TEST_F(ManagerRun, WithoutATrayNothingStartsHidden)
{
    writeSettings(false, true);
    scriptPortal("ztmt:QUJDRA==");
    QProcess* run = start({"-loginui", "-showType=0"}, "xcb");
    ASSERT_TRUE(waitUntil([] { return windowShown("management"); }, 60000, 50)) << log().toStdString();
    EXPECT_TRUE(log().contains("no tray icon to show the window from: it starts shown"));
    run->kill();
}

} // namespace managerrun_test
