// Runs of the meeting library as a user starts them: the built launcher loads the
// built library in a fresh program directory with a block of its own.
#include "meeting/core/report/ReportStoreFile.h"
#include "meeting/core/settings/MeetInfoFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "platform/SanitizerBuild.h"
#include "platform/ShareMemory.h"
#include "support/MeetingRunHarness.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace meetingrun_test {

constexpr int kFailed = 255; // exit code -1 as the parent sees it
const QByteArray kRunParams = "-MEET=4321;secretkey\n-ACNT=1;55;bob\n";
// The access server is a closed loopback port: the login keeps trying (and shows its
// progress dialog) instead of failing at once as a meeting without access server does.
const QByteArray kLauncherParams = "-DOMAIN=7\n-BZTYPE=0\n-ACSSVR=1:127.0.0.1:1:1\n";

// Asks the top-level window whose title holds text to close, as a window manager's
// close button does. False when no such window exists (yet).
bool closeWindowTitled(const char* text)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool sent = false;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        for (unsigned i = 0; i < count && !sent; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name) {
                if (std::strstr(name, text)) {
                    XEvent event{};
                    event.xclient.type = ClientMessage;
                    event.xclient.window = children[i];
                    event.xclient.message_type = protocols;
                    event.xclient.format = 32;
                    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
                    event.xclient.data.l[1] = CurrentTime;
                    XSendEvent(display, children[i], False, NoEventMask, &event);
                    XFlush(display);
                    sent = true;
                }
                XFree(name);
            }
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return sent;
}

class MeetingRun : public ProgramDirTest, public MeetingRunHarness {
  protected:
    MeetingRun() : MeetingRunHarness(programDir.path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(blockOpen());
        QFile meetinfo(programDir.file("meetinfo"));
        ASSERT_TRUE(meetinfo.open(QIODevice::WriteOnly));
        meetinfo.write(encodeMeetParamText("ztmt:", kRunParams + kLauncherParams));
    }
};

TEST_F(MeetingRun, SecondStartIsAnsweredByTheFirstAndStopEndsIt)
{
    QProcess* first = start({"-start"});
    const auto pid = static_cast<uint32_t>(first->processId());
    ASSERT_TRUE(waitUntil([&] { return word(1) == pid && word(2) != 0; }, 30000, 50)) << log().toStdString();
    EXPECT_EQ(word(3), 4321u);
    EXPECT_TRUE(log().contains("Param:ztmt:-MEET=<redacted"));
    // The run's facts are built once the start parameters are read, the key redacted.
    EXPECT_TRUE(log().contains("run facts: meeting:4321, key:<redacted 9 bytes>, domain:7"));
    EXPECT_FALSE(log().contains("secretkey"));

    QProcess* second = start({"-start"});
    EXPECT_EQ(finish(second), kFailed);
    EXPECT_TRUE(log().contains("ZTMeeting is running!"));
    EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), 0);
    EXPECT_EQ(word(1), pid);

    QProcess* stop = start({"-stop"});
    EXPECT_EQ(finish(stop), 0);
    EXPECT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(word(1), 0u);
    EXPECT_EQ(word(2), 0u);
    EXPECT_TRUE(log().contains("Stop pre-instace(type:MeetApp)..."));
}

// With autostart on, a meeting run starts the management hidden in the tray; where there
// is no tray (an offscreen run has none) it starts none: that could only be a window over
// the meeting, or a program with neither window nor icon.
TEST_F(MeetingRun, WithoutATrayAutostartStartsNoManagement)
{
    QTemporaryDir config;
    ASSERT_TRUE(QDir().mkpath(config.filePath("autostart")));
    // The entry "Start this management with the system" writes, named for the product.
    QFile entry(config.filePath("autostart/Zentor.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\n");
    entry.close();
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QProcess* run = start({"-start"});
    qunsetenv("XDG_CONFIG_HOME");
    const auto pid = static_cast<uint32_t>(run->processId());
    ASSERT_TRUE(waitUntil([&] { return word(1) == pid && word(2) != 0; }, 30000, 50)) << log().toStdString();
    EXPECT_TRUE(log().contains("app is auto start, but no system tray: the management is not started"))
        << log().toStdString();
    EXPECT_FALSE(log().contains("RunMeetMgrApp"));
    EXPECT_EQ(finish(start({"-stop"})), 0);
    EXPECT_TRUE(run->waitForFinished(10000));
}

TEST_F(MeetingRun, ClosingTheWindowEndsTheRunWithTheLoopsCode)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    QProcess* run = start({"-start"}, "xcb");
    const auto pid = static_cast<uint32_t>(run->processId());
    ASSERT_TRUE(waitUntil([&] { return word(1) == pid && word(2) != 0; }, 30000, 50)) << log().toStdString();
    // Nothing answers the login: closing its progress dialog before the meeting was
    // entered leaves.
    ASSERT_TRUE(waitUntil([&] { return closeWindowTitled("Logining in the"); }, 60000, 50))
        << log().toStdString();
    EXPECT_EQ(finish(run), 0);
    EXPECT_TRUE(log().contains("meeting dialog closed!"));
    EXPECT_TRUE(log().contains("meetingApp start exit monitor..."));
    EXPECT_TRUE(log().contains("exit 0"));
    EXPECT_EQ(word(1), 0u);
    EXPECT_EQ(word(2), 0u);
}

// The program folder of the leaking run below (what EXPECT_NONFATAL_FAILURE runs may name
// no local).
QString g_leakingRunDir;

// A run that leaks, stopped by "-stop" as the tests stop their runs.
void startAndStopALeakingRun()
{
    MeetingRunHarness harness(g_leakingRunDir);
    ASSERT_TRUE(harness.blockOpen());
    qputenv("ZT_SANITIZER_PLANTED_LEAK", "1");
    QProcess* run = harness.start({"-start"});
    qunsetenv("ZT_SANITIZER_PLANTED_LEAK");
    const auto pid = static_cast<uint32_t>(run->processId());
    ASSERT_TRUE(waitUntil([&] { return harness.word(1) == pid && harness.log().contains("planted a leak"); },
                          60000, 50))
        << harness.log().toStdString();
    EXPECT_EQ(MeetingRunHarness::finish(harness.start({"-stop"})), 0);
    EXPECT_TRUE(run->waitForFinished(60000));
}

// Sanitizer builds (only they have the switch that plants the leak): the leak check at
// the end of a launched run fails the test that started it, and the run that stopped it
// leaked nothing.
TEST_F(MeetingRun, ALeakOfALaunchedRunFailsItsTest)
{
    if (!platform::kSanitizerBuild)
        GTEST_SKIP() << "a sanitizer build's switch";
    g_leakingRunDir = programDir.path();
    EXPECT_NONFATAL_FAILURE(startAndStopALeakingRun(), "ERROR: LeakSanitizer: detected memory leaks");
}

TEST_F(MeetingRun, SeveralMeetingsWhenAllowed)
{
    expectASecondRunBesideTheFirst();
}

TEST_F(MeetingRun, ManagerRunHoldsItsOwnSlot)
{
    QProcess* manager = start({"-loginui", "-showType=0"});
    const auto pid = static_cast<uint32_t>(manager->processId());
    ASSERT_TRUE(waitUntil([&] { return word(4) == pid && word(5) != 0; }, 30000, 50)) << log().toStdString();
    EXPECT_EQ(word(1), 0u);
    EXPECT_EQ(finish(start({"-loginui"})), kFailed);
    EXPECT_TRUE(log().contains("ZTMeetingMgr is running!"));
    EXPECT_EQ(finish(start({"-stop"})), 0);
    EXPECT_TRUE(manager->waitForFinished(10000));
    EXPECT_EQ(word(4), 0u);
    EXPECT_EQ(word(5), 0u);
}

TEST_F(MeetingRun, ManagerRunBuildsTheReportStoreAtStartWithTheClientsData)
{
    // A dump left by an earlier crash is imported shortly after the start, not at the end.
    QDir().mkpath(programDir.file("log"));
    QFile dump(programDir.file("log/earlier.dmp"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    dump.close();
    QProcess* manager = start({"-loginui", "-showType=0"});
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(programDir.file("log/earlier.dmp.bak")); }, 30000, 50))
        << log().toStdString();
    EXPECT_EQ(finish(start({"-stop"})), 0);
    EXPECT_TRUE(manager->waitForFinished(10000));

    ReportStoreFile store(programDir.file("log/ZTMeeting.rpt"));
    ASSERT_TRUE(store.open());
    QList<int32_t> types;
    QString detailName;
    ReportStoreFile::Pending pending;
    while (store.next(QDateTime::currentSecsSinceEpoch(), pending) == ReportStoreFile::NextStatus::Segment) {
        types.append(pending.segment.type);
        if (pending.segment.type == logRsp::DetailLog) {
            QDataStream in(pending.record);
            in.setVersion(QDataStream::Qt_4_8);
            logRsp::detailLogInfo detail;
            detail.read(in);
            detailName = detail.fileName;
        }
        ASSERT_TRUE(store.advance(pending));
    }
    EXPECT_TRUE(types.contains(logRsp::FatalLog));
    ASSERT_TRUE(types.contains(logRsp::DetailLog));
    EXPECT_TRUE(detailName.endsWith("_.log") && !detailName.startsWith('_'))
        << "the detail record is named after the client id: " << detailName.toStdString();
}

TEST_F(MeetingRun, BadMeetingInformationSaysWhyOnStandardError)
{
    const struct {
        const char* name;
        QByteArray content; // empty: no file
        const char* reason;
    } cases[] = {
        {"missing", "", "\"meetinfo\" cannot be opened"},
        {"damaged", "ztmt:$$$", "\"meetinfo\" is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(programDir.file("meetinfo"));
        if (!c.content.isEmpty()) {
            QFile file(programDir.file("meetinfo"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        QProcess* run = start({"-start"}, "offscreen", true);
        EXPECT_EQ(finish(run), kFailed);
        const QString error = QString::fromUtf8(run->readAllStandardError());
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

TEST_F(MeetingRun, MeetingRunRefusals)
{
    EXPECT_EQ(finish(start({})), kFailed); // no "-start": nothing to run (no arguments is the manager run)
    QFile::remove(programDir.file("log/ZTMeeting.log"));
    EXPECT_EQ(finish(start({"-other"})), kFailed);
    EXPECT_TRUE(log().contains("ZTMeeting unknow param run type!"));
    QFile::remove(programDir.file("meetinfo"));
    EXPECT_EQ(finish(start({"-start"})), kFailed);
    EXPECT_EQ(word(1), 0u);
    EXPECT_EQ(finish(start({"-stop"})), 0); // nothing recorded
}

TEST_F(MeetingRun, TestDumpWritesADumpAndRestartsThroughTheLauncherWithoutTheKey)
{
    // The launcher of the program directory is a stand-in that records its command line.
    QFile standIn(programDir.file("ZENTORMeeting"));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/restarted.txt\"\n");
    standIn.close();
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(finish(start({"-start", "-testdump"})), kFailed);
    ASSERT_TRUE(waitUntil(
        [&] {
            return log().count("after-dump work done") == 1 &&
                   QFile::exists(programDir.file("restarted.txt"));
        },
        30000, 50))
        << log().toStdString();
    QFile restarted(programDir.file("restarted.txt"));
    ASSERT_TRUE(restarted.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = restarted.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    QByteArray prefix, text;
    ASSERT_TRUE(decodeMeetParamText(lines[0], prefix, text)) << lines[0].toStdString();
    EXPECT_EQ(prefix, "ztmt:");
    EXPECT_EQ(text, "-MEET=4321;\n-ACNT=1;55;bob\n-MTDMP=1\n") << "the key goes through meetinfo";
    EXPECT_FALSE(lines[0].contains(' ')) << "the blob is one argument";
    EXPECT_FALSE(log().contains("secretkey"));
    EXPECT_TRUE(log().contains("app dumped to: 4321,")) << "the line shows the meeting id";
    MeetParamList handedOver;
    ASSERT_TRUE(readMeetInfoFile(programDir.path(), handedOver, prefix));
    EXPECT_EQ(handedOver.toText(MeetParamClassRun), kRunParams);
    EXPECT_TRUE(log().contains("ZTMeeting test dump function!"));

    const QStringList dumps = QDir(programDir.file("log")).entryList({"DuzAzuderi_*.dmp"});
    ASSERT_EQ(dumps.size(), 1);
    QFile dump(programDir.file("log/" + dumps[0]));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray body = dump.readAll();
    EXPECT_TRUE(body.contains("\nModule:ZENTORMeeting\n"));
    EXPECT_TRUE(body.contains("\nDumpTime:"));
    EXPECT_TRUE(body.contains("\nLastLogData:"));
    EXPECT_TRUE(body.contains("ZTMeeting test dump function!"));
    EXPECT_EQ(word(1), 0u);

    // A second crash within 61 s of the first: no restart.
    EXPECT_EQ(finish(start({"-start", "-testdump"})), kFailed);
    ASSERT_TRUE(waitUntil([&] { return log().count("after-dump work done") == 2; }, 30000, 50));
    EXPECT_TRUE(log().contains("no restart after dump"));
    restarted.seek(0);
    EXPECT_EQ(restarted.readAll().trimmed().split('\n').size(), 1);
}

} // namespace meetingrun_test
