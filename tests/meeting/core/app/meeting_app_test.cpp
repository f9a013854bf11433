// The application object's pieces that run inside a test process: options, the
// restart command, the single-instance slot rules and the exit watchdog.
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetInfoFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "platform/InstanceMessage.h"
#include "platform/MeetingBlob.h"
#include "platform/Process.h"
#include "support/InstanceBlock.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Argv {
    explicit Argv(std::vector<std::wstring> args) : strings(std::move(args))
    {
        for (auto& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(strings.size()); }
    wchar_t** argv() { return pointers.data(); }
    std::vector<std::wstring> strings;
    std::vector<wchar_t*> pointers;
};

TEST(MeetingAppOptions, ParsedFromTheArguments)
{
    using Options = std::map<QByteArray, QByteArray>;
    struct Case {
        std::vector<std::wstring> args;
        Options expected;
    };
    const Case cases[] = {
        {{L"zentor"}, {{"-loginui", ""}}},
        {{L"zentor", L"-start", L"-loginui"}, {{"-start", ""}, {"-loginui", ""}}},
        {{L"zentor", L"-k=a=b", L"-showType=0", L"-showType=2"}, {{"-k", "a=b"}, {"-showType", "2"}}},
        {{L"zentor", L"-Start"}, {{"-Start", ""}}},
    };
    for (const Case& c : cases) {
        MeetingApp app;
        Argv argv(c.args);
        app.parseArgs(argv.argc(), argv.argv());
        EXPECT_EQ(app.options(), c.expected);
    }
    MeetingApp app;
    Argv argv({L"zentor", L"-showType", L"-start"});
    app.parseArgs(argv.argc(), argv.argv());
    QByteArray value = "untouched";
    EXPECT_TRUE(app.hasOption(OPT_START));
    EXPECT_FALSE(app.getOption(OPT_STOP, value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(app.getOption(OPT_SHOWTYPE, value));
    EXPECT_EQ(value, "");
    EXPECT_STREQ(MeetingApp::instanceTypeName(0), "MeetApp");
    EXPECT_STREQ(MeetingApp::instanceTypeName(1), "MeetMgrApp");
    EXPECT_STREQ(MeetingApp::instanceTypeName(2), "Unknow");
}

TEST(MeetingAppLanguage, MissingTranslationIsOneWarning)
{
    TempProgramDir dir;
    LogCapture log(dir.path());
    ASSERT_TRUE(log.isOpen());
    MeetingApp app;
    EXPECT_EQ(app.installTranslations("de_DE", dir.file("Res/")), 2);
    EXPECT_EQ(app.installTranslations("en_US", dir.file("Res/")), 0);
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter(" WRN ").filter("no translation for de_DE").size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(" ERR ").isEmpty()) << lines.join('\n').toStdString();
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(MeetingAppFolders, TheLogGoesWhereItCanAndStaysTheUsers)
{
    TempProgramDir dir;
    const QString program = dir.file("program/");
    const QString data = dir.file("data/");
    QDir().mkpath(program);
    // A log folder made earlier by hand, readable by everybody.
    QDir().mkpath(program + "log");
    ASSERT_EQ(::chmod(QFile::encodeName(program + "log").constData(), 0755), 0);
    EXPECT_EQ(MeetingApp::chooseLogFolder(program, data), program + "log/");
    EXPECT_EQ(modeOf(program + "log"), 0700u);

    // A program folder that cannot take a log folder (here a file stands in its way): the
    // user's data folder takes the log.
    const QString blocked = dir.file("blocked/");
    QDir().mkpath(blocked);
    QFile stone(blocked + "log");
    ASSERT_TRUE(stone.open(QIODevice::WriteOnly));
    stone.close();
    EXPECT_EQ(MeetingApp::chooseLogFolder(blocked, data), data + "log/");
    EXPECT_EQ(modeOf(data + "log"), 0700u);

    EXPECT_TRUE(MeetingApp::makePrivateFolder(program + "Tmp/"));
    EXPECT_EQ(modeOf(program + "Tmp"), 0700u);
    EXPECT_FALSE(MeetingApp::makePrivateFolder(blocked + "log/")) << "a file is no folder";
}

TEST(MeetingAppRestart, LauncherGetsOneBlobWithoutTheMeetingKey)
{
    TempProgramDir dir;
    MeetParamList params;
    ASSERT_TRUE(params.fromText("-MEET=4321;s3cretKey;oem\n-ACNT=1;55;bob\n-DOMAIN=7\n"));
    const MeetingApp::RestartPlan plan = MeetingApp::restartPlan("ZTMT:", params, false);
    ASSERT_TRUE(plan.refusal.isEmpty());
    ASSERT_EQ(plan.arguments.size(), 2) << "the blob is one argument";
    EXPECT_EQ(plan.arguments[0], MeetingApp::launcherPath());
    const QByteArray blob = plan.arguments[1].toLatin1();
    EXPECT_TRUE(
        platform::isMeetingBlob(std::string_view(blob.constData(), static_cast<size_t>(blob.size()))));
    QByteArray prefix, text;
    ASSERT_TRUE(decodeMeetParamText(blob, prefix, text));
    EXPECT_EQ(prefix, "ZTMT:");
    EXPECT_EQ(text, "-MEET=4321;;oem\n-ACNT=1;55;bob\n") << "class 1 only, the key left out";
    EXPECT_TRUE(plan.writeMeetInfo) << "the key goes through the owner-only file";
    EXPECT_FALSE(plan.logForm.contains("s3cretKey"));
    EXPECT_TRUE(plan.logForm.contains("-MEET=<redacted"));

    // A manager run has no run parameters: the blob holds only the crash mark.
    const MeetingApp::RestartPlan afterDump = MeetingApp::restartPlan("", MeetParamList(), true);
    ASSERT_EQ(afterDump.arguments.size(), 2);
    ASSERT_TRUE(decodeMeetParamText(afterDump.arguments[1].toLatin1(), prefix, text));
    EXPECT_EQ(prefix, "ztmt:");
    EXPECT_EQ(text, "-MTDMP=1\n");
    EXPECT_FALSE(afterDump.writeMeetInfo);
}

TEST(MeetingAppRestart, PrefixThatIsNoMeetingBlobStartsNothing)
{
    TempProgramDir dir;
    MeetParamList params;
    ASSERT_TRUE(params.fromText("-MEET=4321;s3cretKey\n"));
    for (const QByteArray& prefix :
         {QByteArray("ztmt -ldtype=/tmp/x.so -start -x:"), QByteArray("ztmt\"a\":"),
          QByteArray("ztmt") + QByteArray(29, 'a') + ":"}) {
        SCOPED_TRACE(prefix.toStdString());
        const MeetingApp::RestartPlan plan = MeetingApp::restartPlan(prefix, params, true);
        EXPECT_TRUE(plan.arguments.isEmpty());
        EXPECT_FALSE(plan.refusal.isEmpty());
        EXPECT_FALSE(plan.writeMeetInfo);
        EXPECT_FALSE(plan.logForm.contains("/tmp/x.so")) << plan.logForm.toStdString();
        EXPECT_FALSE(MeetingApp::carryOutRestart(plan, dir.path(), params, prefix));
        EXPECT_FALSE(QFile::exists(dir.file("meetinfo")));
    }
}

TEST(MeetingAppRestart, MeetingKeyIsHandedOverInAnOwnerOnlyFile)
{
    TempProgramDir dir;
    MeetParamList params;
    ASSERT_TRUE(params.fromText("-MEET=4321;s3cretKey\n-DOMAIN=7\n"));
    MeetingApp::RestartPlan plan = MeetingApp::restartPlan("ztmt:", params, false);
    // A launcher that only records its arguments.
    const QString recorder = dir.file("recorder.sh");
    QFile script(recorder);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    plan.arguments[0] = recorder;
    ASSERT_TRUE(MeetingApp::carryOutRestart(plan, dir.path(), params, "ztmt:"));

    MeetParamList handedOver;
    QByteArray prefix;
    ASSERT_TRUE(readMeetInfoFile(dir.path(), handedOver, prefix));
    EXPECT_EQ(handedOver.toText(kMeetParamAllClasses), params.toText(kMeetParamAllClasses));
    EXPECT_EQ(QFileInfo(dir.file("meetinfo")).permissions() & 0x0077, QFileDevice::Permissions())
        << "readable by the owner only";
    QByteArray args;
    for (int i = 0; i < 500 && args.isEmpty(); ++i) {
        QFile recorded(dir.file("args.txt"));
        if (recorded.open(QIODevice::ReadOnly))
            args = recorded.readAll();
        if (args.isEmpty())
            QThread::msleep(10);
    }
    EXPECT_TRUE(args.startsWith("1\nztmt:")) << args.toStdString();
    EXPECT_FALSE(args.contains("s3cretKey"));
}

class InstanceSlot : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        name = "ZTTEST_SLOT_" + QByteArray::number(getpid());
        qputenv("ZENTOR_INSTANCE_BLOCK", name);
        ASSERT_EQ(app.openBlock(), 0);
        ASSERT_EQ(other.open(name.constData(), MeetingApp::kBlockSize), 0);
    }
    void TearDown() override
    {
        qunsetenv("ZENTOR_INSTANCE_BLOCK");
        testsupport::removeInstanceBlock(name.toStdString());
    }

    // A process id that no longer names a process.
    static uint32_t endedPid()
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        return static_cast<uint32_t>(child);
    }

    QByteArray name;
    MeetingApp app;
    CShareMemory other;
};

TEST_F(InstanceSlot, RecordedInstanceAnswersOrIsReplaced)
{
    struct Case {
        const char* name;
        int64_t reply; // 0: no server at all
        int result;
    };
    const Case cases[] = {
        {"stays", kInstanceStays, 1},
        {"other answer", 5, 0},
        {"ending", kInstanceEnding, 0},
        {"no window", 0, 0},
    };
    const auto self = static_cast<uint32_t>(getpid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::InstanceMessageServer server;
        std::atomic<int> messages{0};
        uint32_t token = 0;
        if (c.reply != 0) {
            token = server.start([&](uint32_t message, int64_t, int64_t) -> int64_t {
                ++messages;
                return message == platform::kInstanceMessage ? c.reply : 0;
            });
            ASSERT_NE(token, 0u);
        }
        const uint32_t recorded = endedPid();
        app.setInstanceInfo(RunTypeManager, static_cast<int>(recorded), token);
        EXPECT_EQ(app.makeOneInstance(RunTypeManager), c.result);
        EXPECT_EQ(messages.load(), c.reply != 0 ? 1 : 0);
        CShareMemLocker lock(other);
        EXPECT_EQ(other.word(4), c.result == 1 ? recorded : self);
        EXPECT_EQ(other.word(5), c.result == 1 ? token : 0u);
        EXPECT_EQ(other.word(1), 0u);
    }
}

TEST_F(InstanceSlot, InstanceThatAnswersButCannotBeEndedIsNotJoinedByASecondRun)
{
    // A live process outside the program folder (as a run from another folder is) that
    // answers the instance message without staying.
    platform::ProcessHandle sleeper;
    ASSERT_EQ(platform::spawnProcess({"sleep", "60"}, &sleeper), 0u);
    platform::InstanceMessageServer server;
    const uint32_t token = server.start([](uint32_t, int64_t, int64_t) -> int64_t { return 5; });
    ASSERT_NE(token, 0u);
    app.setInstanceInfo(RunTypeMeeting, static_cast<int>(sleeper.pid), token);
    EXPECT_EQ(app.makeOneInstance(RunTypeMeeting), 1) << "this run must give way";
    {
        CShareMemLocker lock(other);
        EXPECT_EQ(other.word(1), static_cast<uint32_t>(sleeper.pid)) << "the running instance stays recorded";
    }
    ::kill(sleeper.pid, SIGKILL);
    uint32_t code = 0;
    EXPECT_TRUE(platform::waitProcess(sleeper, 10000, &code));
}

TEST_F(InstanceSlot, StopClearsBothSlotsAndRunningCheckForgetsEndedProcesses)
{
    app.setInstanceInfo(RunTypeMeeting, static_cast<int>(endedPid()), 9);
    app.saveCurrentMeeting(4321);
    int meetId = 0;
    EXPECT_FALSE(app.isMeetingAppRunning(&meetId));
    EXPECT_EQ(meetId, 0);
    EXPECT_EQ(app.getInstancePid(RunTypeMeeting), 0);

    app.setInstanceInfo(RunTypeMeeting, static_cast<int>(endedPid()), 9);
    app.setInstanceInfo(RunTypeManager, static_cast<int>(endedPid()), 8);
    EXPECT_TRUE(app.killPreInstance(RunTypeManager, 0));
    EXPECT_TRUE(app.killPreInstance(RunTypeMeeting, 0));
    CShareMemLocker lock(other);
    for (int word : {1, 2, 4, 5})
        EXPECT_EQ(other.word(word), 0u) << word;
    EXPECT_EQ(other.word(3), 4321u);
}

TEST_F(InstanceSlot, RunningCheckKeepsALiveRunOfAnotherInstallationAndForgetsAGoneOne)
{
    // A live process of this user outside the program folder, as the meeting run of
    // another installation of the same user is.
    platform::ProcessHandle otherInstallation;
    ASSERT_EQ(platform::spawnProcess({"sleep", "60"}, &otherInstallation), 0u);
    ASSERT_FALSE(platform::isOurProgram(otherInstallation.pid));
    const auto live = static_cast<uint32_t>(otherInstallation.pid);
    const struct {
        const char* name;
        uint32_t pid;
        bool running;
    } cases[] = {
        {"live, another folder", live, true},
        {"gone", endedPid(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.setInstanceInfo(RunTypeMeeting, static_cast<int>(c.pid), 9);
        app.saveCurrentMeeting(4321);
        int meetId = 0;
        EXPECT_EQ(app.isMeetingAppRunning(&meetId), c.running);
        EXPECT_EQ(meetId, c.running ? 4321 : 0);
        CShareMemLocker lock(other);
        EXPECT_EQ(other.word(1), c.running ? c.pid : 0u);
    }
    // Ending a recorded run still asks for our own folder: the other installation's goes on.
    app.setInstanceInfo(RunTypeMeeting, static_cast<int>(live), 0);
    app.killPreInstance(RunTypeMeeting, 0);
    EXPECT_EQ(::kill(otherInstallation.pid, 0), 0);
    ::kill(otherInstallation.pid, SIGKILL);
    uint32_t code = 0;
    EXPECT_TRUE(platform::waitProcess(otherInstallation, 10000, &code));
}

TEST(ExitWatchdog, CancelledInTimeDoesNotEndTheProcess)
{
    QMonitorExitThread* monitor = QMonitorExitThread::instance();
    QSignalSpy fired(monitor, &QMonitorExitThread::s_aboutToTerminate);
    monitor->exitProcessAfter(300);
    monitor->cancelExit();
    QThread::msleep(600);
    EXPECT_EQ(fired.count(), 0); // still here
}

} // namespace
