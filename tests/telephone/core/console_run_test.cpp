// Runs of the telephone console as a user starts them: the built launcher loads the
// built console library in a fresh program directory with a block of its own.
#include "meeting/core/settings/MeetParamList.h"
#include "support/MeetingRunHarness.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace consolerun_test {

// The system passes on only the low 8 bits of an exit code, and -1 becomes 0xFF, which is 255.
constexpr int kFailed = 255; // exit code -1 as the parent sees it

// ProgramDirTest must stay the first base. Bases are constructed in the order listed, and the
// harness takes its path from programDir, which has to exist by then.
class ConsoleRun : public ProgramDirTest, public MeetingRunHarness {
  protected:
    ConsoleRun() : MeetingRunHarness(programDir.path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(blockOpen());
        QFile meetinfo(programDir.file("meetinfo"));
        ASSERT_TRUE(meetinfo.open(QIODevice::WriteOnly));
        // The meeting number 4321 comes back in word 3 of the block, and the text after its
        // semicolon must not show up in the log. The file is closed when SetUp ends, so its
        // content is written out before a test starts a run.
        meetinfo.write(encodeMeetParamText("ztmt:", "-MEET=4321;secretkey\n-ACNT=1;55;bob\n-DOMAIN=7\n"));
    }
};

TEST_F(ConsoleRun, MeetingRunCreatesItsModulesAndAnswersASecondStart)
{
    QProcess* first = start({"-start"});
    const auto pid = static_cast<uint32_t>(first->processId());
    // Word 1 holds the process id of the running meeting and word 2 turns non-zero as well; both
    // are awaited. That word 1 equals the launcher's own id shows the console runs inside the
    // launcher's process.
    ASSERT_TRUE(waitUntil([&] { return word(1) == pid && word(2) != 0; }, 30000, 50)) << log().toStdString();
    EXPECT_EQ(word(3), 4321u);
    const QString text = log();
    EXPECT_TRUE(text.contains("---------- pstn-meeting running..."));
    EXPECT_TRUE(text.contains("module:pstnmeet;"));
    EXPECT_FALSE(text.contains("secretkey"));
    // The console's modules, created in id order.
    QStringList created;
    // Whatever the log writes before "Create module[" is cut off, so the list compares only the
    // module text and its order.
    for (const QString& line : text.split('\n'))
        if (line.contains("Create module["))
            created.append(line.mid(line.indexOf("Create module[")));
    EXPECT_EQ(created, (QStringList{"Create module[0:LOGIN]...", "Create module[1:MEMBER]...",
                                    "Create module[2:INVITE]...", "Create module[3:PSTNCTL]...",
                                    "Create module[4:Ferrylink]...", "Create module[8:AUDIO]..."}));
    // Without access servers the login fails and waits to try again.
    EXPECT_TRUE(
        waitUntil([&] { return log().contains("LoginDlg::OnLoginFailed, retry in 30 s"); }, 30000, 50));

    // The refused start must leave the first run alone. Signal 0 delivers nothing and only tests
    // that the process exists, and word 1 must still hold the first run's id.
    QProcess* second = start({"-start"});
    EXPECT_EQ(finish(second), kFailed);
    EXPECT_TRUE(log().contains("ZTMeeting is running!"));
    EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), 0);
    EXPECT_EQ(word(1), pid);

    // Given together with -stop, -start opens no new meeting: the call ends with 0, the first run
    // finishes and both words of the block return to zero.
    EXPECT_EQ(finish(start({"-stop", "-start"})), 0);
    EXPECT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(word(1), 0u);
    EXPECT_EQ(word(2), 0u);
}

// The console looks for its catalogue in "Res/" of the program folder, as the build and an
// installation place it; a Chinese run says in its log that it found it.
TEST_F(ConsoleRun, AChineseRunLoadsTheConsolesCatalogue)
{
    const QString shipped = QFileInfo(ZT_MEETING_LIBRARY).absolutePath() + "/Res/Telcon_zh_CN.qm";
    ASSERT_TRUE(QFile::exists(shipped)) << shipped.toStdString();
    // The folder has to be made first, since QFile::copy creates no directories. It also returns
    // false instead of overwriting an existing target.
    ASSERT_TRUE(QDir().mkpath(programDir.file("Res")));
    ASSERT_TRUE(QFile::copy(shipped, programDir.file("Res/Telcon_zh_CN.qm")));
    QFile cfg(programDir.file("UserCfg.ini"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[CFG]\nLanguage=zh_CN\n");
    // Closing writes the buffered text out, so the run started next reads the language setting.
    cfg.close();
    QProcess* run = start({"-start"});
    EXPECT_TRUE(
        waitUntil([&] { return log().contains("catalogue loaded: ./Res/Telcon_zh_CN.qm"); }, 30000, 50))
        << log().toStdString();
    EXPECT_EQ(finish(start({"-stop"})), 0);
    EXPECT_TRUE(run->waitForFinished(10000));
}

TEST_F(ConsoleRun, SeveralMeetingsWhenAllowed)
{
    QProcess* second = expectASecondRunBesideTheFirst();
    // On Unix this sends SIGKILL, so the second run gets no chance to end in an orderly way.
    second->kill();
}

TEST_F(ConsoleRun, ManagerRunHasNoWindowAndEnds)
{
    QProcess* manager = start({"-loginui"});
    EXPECT_EQ(finish(manager), 0);
    EXPECT_TRUE(log().contains("ZTMeetingMgr ui show!"));
    // Words 4 and 5 must be zero once the manager run has ended, as words 1 and 2 are after a
    // stopped meeting.
    EXPECT_EQ(word(4), 0u);
    EXPECT_EQ(word(5), 0u);
}

TEST_F(ConsoleRun, RunsThatEndWithoutAMeeting)
{
    struct Case {
        QStringList args;
        bool meetinfo;
        int exitCode;
        const char* logLine;
    };
    // The order matters: a case with meetinfo false deletes the file and the loop does not write
    // it again, so cases that need it must come before.
    const Case cases[] = {
        {{"-stop", "-start"}, true, 0, "Stop pre-instace(type:MeetApp)..."},
        {{"-other"}, true, kFailed, "ZTMeeting unknow param run type!"},
        {{"-start"}, false, kFailed, "open meeting info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Each case starts with no log, so a line left by the previous run cannot satisfy the
        // check for this one.
        QFile::remove(programDir.file("log/ZTMeeting.log"));
        if (!c.meetinfo)
            QFile::remove(programDir.file("meetinfo"));
        EXPECT_EQ(finish(start(c.args)), c.exitCode);
        const QString text = log();
        EXPECT_TRUE(text.contains(c.logLine)) << text.toStdString();
        EXPECT_FALSE(text.contains("Create module[")) << "no meeting was started";
        EXPECT_EQ(word(1), 0u);
    }
}

TEST_F(ConsoleRun, ACrashWritesTheConsolesDumpAndRestartsThroughTheLauncher)
{
    // The launcher of the program directory is a stand-in that records its command line.
    QFile standIn(programDir.file(QFileInfo(ZT_LAUNCHER_EXE).fileName()));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    // The script appends its arguments to restarted.txt beside itself, so the file's existence
    // proves that the launcher was called again.
    standIn.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/restarted.txt\"\n");
    standIn.close();
    // A file created by QFile is not executable by default; without the execute right the restart
    // could not run the script.
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(finish(start({"-start", "-testdump"})), kFailed);
    ASSERT_TRUE(waitUntil(
        [&] {
            // The dump work and the restart may finish after the crashed process has ended, so
            // both are polled together. The count must be exactly 1: a second round of dump work
            // would fail the test.
            return log().count("after-dump work done") == 1 &&
                   QFile::exists(programDir.file("restarted.txt"));
        },
        30000, 50))
        << log().toStdString();
    EXPECT_EQ(QDir(programDir.file("log")).entryList({"PSTNMeeting_*.dmp"}).size(), 1);
    EXPECT_EQ(word(1), 0u);
}

} // namespace consolerun_test
