// The application object's pieces that run inside a test process: options, the
// restart command, the single-instance slot rules and the exit watchdog.
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "platform/InstanceMessage.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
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

TEST(MeetingAppRestart, CommandCarriesTheRunParametersAndHidesThemFromTheLog)
{
    TempProgramDir dir;
    const QByteArray runParams = "-MEET=4321;key\n-ACNT=1;55;bob\n";
    QByteArray logForm;
    const QByteArray command = MeetingApp::restartCommand("ZTMT:", runParams, false, &logForm);
    const QByteArray program = "\"" + MeetingApp::launcherPath().toLocal8Bit() + "\" ";
    ASSERT_TRUE(command.startsWith(program));
    QByteArray prefix, text;
    ASSERT_TRUE(decodeMeetParamText(command.mid(program.size()), prefix, text));
    EXPECT_EQ(prefix, "ZTMT:");
    EXPECT_EQ(text, runParams);
    EXPECT_FALSE(logForm.contains("key")) << logForm.toStdString();
    EXPECT_TRUE(logForm.contains("-MEET=<redacted"));

    // A manager run has no run parameters: the blob holds only the crash mark.
    const QByteArray afterDump = MeetingApp::restartCommand("", "", true, nullptr);
    ASSERT_TRUE(decodeMeetParamText(afterDump.mid(program.size()), prefix, text));
    EXPECT_EQ(prefix, "ztmt:");
    EXPECT_EQ(text, "-MTDMP=1\n");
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
    void TearDown() override { qunsetenv("ZENTOR_INSTANCE_BLOCK"); }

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
