/*
 * Installs a staged update into a throwaway program directory and checks the files, versions,
 * state and commands that result, mostly through CUpdateThread::LocalVerUpdate. The fixture writes
 * the installed program and, in UpdateVer/, the update; a test then alters one of the two, builds
 * a thread object and calls it directly. The script bin/record appends its arguments to
 * record.log, which is how the tests see which commands ran and in what order. Two tests kill a
 * forked child in the middle of an install to leave a journal behind. Command running and flag
 * parsing have tables of their own.
 */
#include "launcher/CmdParamList.h"
#include "launcher/JobCommand.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/update/InstallJournal.h"
#include "launcher/update/UpdateState.h"
#include "launcher/update/UpdateThread.h"
#include "platform/ShareMemory.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <thread>

#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that is missing or cannot be opened reads as "", as does a link to nowhere, so record()
// is empty until a first command has run.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& data, mode_t mode = 0644)
{
    // The stream is a temporary that closes at the end of this statement, so the data is on file
    // before the mode is set. The explicit chmod gives scripts their 0755 whatever the umask.
    std::ofstream(path, std::ios::binary) << data;
    ::chmod(path.c_str(), mode);
}

// lstat looks at the entry itself, so even a link to nowhere counts as existing.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// FileMd5Text takes a path, so the data goes through a scratch file. Callers keep that file
// outside the program directory, where it cannot mix with the installation under test.
std::string md5Of(const std::string& data, const std::string& scratch)
{
    writeFile(scratch, data);
    std::string md5;
    FileMd5Text(scratch, md5);
    ::unlink(scratch.c_str());
    return md5;
}

// An installation with its update staged: files a, b, c and lib/d replaced, old.txt
// deleted; section Meet holds a nested module section Mod (lib/d) before the rest.
class LocalUpdateTest : public ::testing::Test {
  public:
    // Runs more than once on the same object in FailuresPutEveryFileBack. The temporary directory
    // stays the same between those calls, so everything below it has to be rebuilt here.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString() + "/";
        prog = root + "prog/";
        // Fresh for every case of a table, whatever the case before left.
        ASSERT_EQ(std::system(("rm -rf '" + prog + "' '" + root + "elsewhere'").c_str()), 0);
        stage = prog + "UpdateVer/";
        ::mkdir(prog.c_str(), 0755);
        ::mkdir(stage.c_str(), 0755);
        ::mkdir((prog + "bin").c_str(), 0755);
        ::mkdir((prog + "lib").c_str(), 0755);
        ::mkdir((stage + "lib").c_str(), 0755);
        // Records every run; exits with its first argument.
        writeFile(prog + "bin/record",
                  "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/../record.log\"\nexit \"$1\"\n", 0755);
        // Old and new texts differ for every name, so a comparison tells which version is in
        // place. The maps are also the expected values of later checks.
        for (const char* name : {"a", "b", "c", "lib/d"}) {
            oldFiles[name] = std::string("old ") + name + "\n";
            newFiles[name] = std::string("new content of ") + name + "\n";
            writeFile(prog + name, oldFiles[name]);
            writeFile(stage + name, newFiles[name]);
        }
        writeFile(prog + "old.txt", "retired\n");
        writeFile(prog + "ModuleState.ini", "[INSTALLED]\nMeet=1.0.0.0\nMod=1.0.0.0\n");
        // The stop and check commands stand in the installed description, the set-up command in
        // the staged one. The first argument is the exit code: check-meet ends with 1 and
        // check-mod with 0, and the full install is expected to succeed with both.
        writeFile(prog + "UpdateInfo.ini",
                  "[VER]\nVer=1.0.0.0\n[Meet]\nStopCmd=bin/record 0 stop-meet\n"
                  "CheckCmd=bin/record 1 check-meet\n[Mod]\nSectionType=module\n"
                  "StopCmd=bin/record 0 stop-mod\nCheckCmd=bin/record 0 check-mod\n");
        // The parameter list is one object for the whole process; without the clear, what an
        // earlier test loaded could carry over.
        CCmdParamList::instance().clear();
        CCmdParamList::instance().load("-MEETTYPE=Meet\n");
        // State 2 lets a version update go ahead; StateAndUpdaterChecks shows 0, 3 and 7 being
        // turned away.
        writeFile(stage + "Update.State", "[Meet]\nState=2\n");
        // Has to follow the loop above, since sizes and check values are computed from newFiles.
        writeDescription("bin/record 0 setup-meet", "");
    }

    // Replaces the whole staged description. Sizes and check values come from newFiles, not from
    // the staged files, so a test that alters a staged file gets a mismatch. Text in extraMeetKeys
    // must end with a newline, because Job_1 follows it directly.
    void writeDescription(const std::string& setupCmd, const std::string& extraMeetKeys)
    {
        std::string text =
            "[VER]\nVer=2.0.0.0\n[Meet]\nSetupCmd=" + setupCmd + "\n" + extraMeetKeys + "Job_1=sub;Mod\n";
        // Job_1 is the nested section, so a, b and c become Job_2 to Job_4. For a, whose new text
        // has 17 bytes, the line is "Job_2=dlfl;a;17;0;;a;-1;MD5;" and the check value.
        int n = 2;
        for (const char* name : {"a", "b", "c"}) {
            text += "Job_" + std::to_string(n++) + "=dlfl;" + name + ";" +
                    std::to_string(newFiles[name].size()) + ";0;;" + name + ";-1;MD5;" +
                    md5Of(newFiles[name], root + "scratch") + "\n";
        }
        // Numbers 5 to 8 stay unused. The full install still expects old.txt to go, so a gap must
        // not end the job list.
        text += "Job_9=rmfl;old.txt\n[Mod]\nSectionType=module\nJob_1=dlfl;lib/d;" +
                std::to_string(newFiles["lib/d"].size()) + ";0;;lib/d;-1;MD5;" +
                md5Of(newFiles["lib/d"], root + "scratch") + "\n";
        writeFile(stage + "UpdateInfo.ini", text);
    }

    // Call this after the staged description is in its final form, because InitSection reads it
    // here. No thread is started: the tests call the methods themselves and have the result on
    // return.
    std::unique_ptr<CUpdateThread> makeThread()
    {
        auto thread = std::make_unique<CUpdateThread>(prog);
        thread->mainIni().setFile(prog + "UpdateInfo.ini");
        thread->updateIni().setFile(stage + "UpdateInfo.ini");
        thread->setTargetVersion("2.0.0.0");
        EXPECT_TRUE(thread->updateFinger().InitSection(&thread->updateIni(), "Meet"));
        // The update list gets the same pointers that updateFinger hands out, not copies, so both
        // refer to one set of items.
        for (SFingerItem* item : thread->updateFinger().allItems())
            thread->updateList().push_back(item);
        return thread;
    }

    // Compares the staged files with newFiles as well, so a test that changed a staged file on
    // purpose must first put that content into the map.
    void expectUntouched()
    {
        for (const auto& [name, data] : oldFiles)
            EXPECT_EQ(readFile(prog + name), data) << name;
        EXPECT_EQ(readFile(prog + "old.txt"), "retired\n");
        EXPECT_EQ(readFile(prog + "ModuleState.ini"), "[INSTALLED]\nMeet=1.0.0.0\nMod=1.0.0.0\n");
        EXPECT_NE(readFile(prog + "UpdateInfo.ini").find("Ver=1.0.0.0"), std::string::npos);
        EXPECT_FALSE(exists(CInstallJournal::rollbackFolder(prog)));
        // The staged files are back where a later run finds them.
        for (const auto& [name, data] : newFiles)
            EXPECT_EQ(readFile(stage + name), data) << name;
    }

    std::string record() { return readFile(prog + "record.log"); }
    // Compares the whole log, so it has to hold this command's line alone. Polling is needed for
    // commands that runCmd does not wait for.
    bool waitUntilRecorded(const std::string& expected)
    {
        return waitUntil([&] { return record() == expected; });
    }

    QTemporaryDir dir;
    // All three end with a slash, so names are appended directly.
    std::string root, prog, stage;
    std::map<std::string, std::string> oldFiles, newFiles;
};

} // namespace

TEST_F(LocalUpdateTest, InstallsEveryJobKindAndRunsTheCommandsInOrder)
{
    auto thread = makeThread();
    ASSERT_EQ(thread->LocalVerUpdate(), 0);
    for (const auto& [name, data] : newFiles)
        EXPECT_EQ(readFile(prog + name), data) << name;
    EXPECT_FALSE(exists(prog + "old.txt"));
    // The nested section comes first because its job is Job_1. Set-up runs once, last, after the
    // stop and check commands of both sections.
    EXPECT_EQ(record(), "0 stop-mod\n0 check-mod\n0 stop-meet\n1 check-meet\n0 setup-meet\n");
    // The staged description has a single version, under [VER]; both sections are recorded with
    // it.
    EXPECT_EQ(GetInstalledVersion(prog, "Meet"), "2.0.0.0");
    EXPECT_EQ(GetInstalledVersion(prog, "Mod"), "2.0.0.0");
    EXPECT_NE(readFile(prog + "UpdateInfo.ini").find("Ver=2.0.0.0"), std::string::npos);
    EXPECT_FALSE(exists(stage + "a"));
    EXPECT_FALSE(exists(stage + "Update.State"));
    EXPECT_FALSE(exists(CInstallJournal::rollbackFolder(prog)));
    EXPECT_EQ(::access((prog + "bin/record").c_str(), X_OK), 0);
}

TEST_F(LocalUpdateTest, FailuresPutEveryFileBack)
{
    // The result tells the kinds of failure apart: 12 for a staged file that is refused, the
    // command's own exit code when set-up fails (3 here), and 1 for a command that may not run.
    struct Case {
        const char* what;
        std::function<void(LocalUpdateTest&)> arrange;
        int result;
    } cases[] = {
        {"third file does not match its check value",
         [](LocalUpdateTest& t) { writeFile(t.stage + "c", "tampered!!!!!!!!!!!!!!\n"); }, 12},
        {"third file is a link",
         [](LocalUpdateTest& t) {
             ::unlink((t.stage + "c").c_str());
             ::symlink((t.root + "elsewhere").c_str(), (t.stage + "c").c_str());
         },
         12},
        {"set-up command fails",
         [](LocalUpdateTest& t) { t.writeDescription("bin/record 3 setup-meet", ""); }, 3},
        {"set-up command outside the program",
         [](LocalUpdateTest& t) { t.writeDescription("/bin/sh -c exit", ""); }, 1},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, not per table row, so each case rebuilds the
        // installation by hand.
        TearDown();
        SetUp();
        c.arrange(*this);
        // Read before the run, while the arranged content is surely in place. The link case gives
        // "", since its target does not exist.
        const std::string stagedC = readFile(stage + "c");
        auto thread = makeThread();
        EXPECT_EQ(thread->LocalVerUpdate(), c.result) << c.what;
        newFiles["c"] = stagedC;
        // The label takes part in the choice: only the case whose text contains "link" skips the
        // full check, because its staged c is no regular file to compare. Rewording a label can
        // switch the branch.
        if (c.result != 12 || std::string(c.what).find("link") == std::string::npos) {
            expectUntouched();
        } else {
            for (const auto& [name, data] : oldFiles)
                EXPECT_EQ(readFile(prog + name), data) << c.what << " " << name;
            // Appears if anything was written through the link.
            EXPECT_FALSE(exists(root + "elsewhere"));
        }
        // The state is 3 after each failure, whichever result was returned.
        EXPECT_EQ(GetState(GetStateFilePath(prog, 0), "Meet"), 3) << c.what;
    }
}

TEST_F(LocalUpdateTest, AKilledInstallIsRolledBackByTheNextRun)
{
    // The main section's stop command kills the installing process after the module
    // section's file went in.
    writeFile(prog + "bin/killer", "#!/bin/sh\nkill -9 $PPID\n", 0755);
    // There is no section Mod here, so no command runs for it and the killer is the first one
    // started.
    writeFile(prog + "UpdateInfo.ini", "[VER]\nVer=1.0.0.0\n[Meet]\nStopCmd=bin/killer\n");
    // The script kills its parent process, so the install runs in a forked child and the test
    // program survives. If the kill fails, _exit ends the child without running destructors, which
    // would delete the temporary directory under the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        auto thread = makeThread();
        thread->LocalVerUpdate();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(prog + "lib/d"), newFiles["lib/d"]); // it had gone in
    EXPECT_TRUE(exists(CInstallJournal::rollbackFolder(prog) + "/journal"));

    ASSERT_TRUE(CInstallJournal::recover(prog));
    // The killer is taken out again: started from this process, it would end the test program
    // itself.
    writeFile(prog + "UpdateInfo.ini", "[VER]\nVer=1.0.0.0\n[Meet]\nStopCmd=bin/record 0 stop-meet\n"
                                       "CheckCmd=bin/record 1 check-meet\n[Mod]\nSectionType=module\n"
                                       "StopCmd=bin/record 0 stop-mod\nCheckCmd=bin/record 0 check-mod\n");
    expectUntouched();

    // State 3 now: a version update refuses it, a module update takes it.
    auto thread = makeThread();
    EXPECT_EQ(thread->LocalVerUpdate(), 8);
}

TEST_F(LocalUpdateTest, NextRunRollsBackBeforeItStarts)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CInstallJournal journal(prog);
        // Leaves a half-done install: a and b replaced, old.txt removed, and the journal not
        // closed. Exit codes 1 and 2 mean the child was not killed, which the WIFSIGNALED check
        // catches.
        if (!journal.begin() || !journal.installFile(stage + "a", "a") || !journal.removeFile("old.txt") ||
            !journal.installFile(stage + "b", "b"))
            _exit(1);
        ::raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(prog + "a"), newFiles["a"]);
    EXPECT_FALSE(exists(prog + "old.txt"));
    auto thread = makeThread();
    // The test does not call recover() itself, so LocalVerUpdate has to deal with the leftover
    // journal and still finish with 0.
    ASSERT_EQ(thread->LocalVerUpdate(), 0);
    for (const auto& [name, data] : newFiles)
        EXPECT_EQ(readFile(prog + name), data) << name;
    EXPECT_FALSE(exists(prog + "old.txt"));
}

TEST_F(LocalUpdateTest, StateAndUpdaterChecks)
{
    struct Case {
        const char* state;
        const char* params;
        int result;
    } cases[] = {
        {"0", "-MEETTYPE=Meet\n", 8},
        {"3", "-MEETTYPE=Meet\n", 8},
        {"7", "-MEETTYPE=Meet\n", 8},
    };
    for (const Case& c : cases) {
        writeFile(stage + "Update.State", std::string("[Meet]\nState=") + c.state + "\n");
        CCmdParamList::instance().load(c.params);
        auto thread = makeThread();
        EXPECT_EQ(thread->LocalVerUpdate(), c.result) << c.state;
    }
    // The updater itself among the changed files, run from the program directory: the
    // hand-over finds no new updater in the update folder.
    writeFile(stage + "Update.State", "[Meet]\nState=2\n");
    auto thread = makeThread();
    auto* updater = new SFileTransItem("zentorprepair", false);
    // The list holds a bare pointer; this keeps the item alive during the update and frees it at
    // the end of the test.
    std::unique_ptr<SFileTransItem> owned(updater);
    thread->updateList().push_back(updater);
    EXPECT_EQ(thread->LocalVerUpdate(), 1);
    expectUntouched();
}

TEST_F(LocalUpdateTest, CommandsRunOnlyProgramsOfTheProgramDirectory)
{
    // Leaves its marker beside itself, in root, also when reached through the link "up". The touch
    // commands in the table name the same path, so one check covers every way out.
    writeFile(root + "outside", "#!/bin/sh\ntouch \"$(dirname \"$0\")/escaped\"\n", 0755);
    ::symlink("/bin/sh", (prog + "bin/sh").c_str());
    ::symlink(root.c_str(), (prog + "up").c_str());
    writeFile(prog + "bin/notexec", "#!/bin/sh\ntouch /tmp/never\n", 0644);
    const std::string marker = root + "escaped";
    // A program inside the directory hands back its exit code, except with "/WAIT", where 4
    // becomes 0. An empty command, or a missing program with "/DOWHENEXIST", counts as done. Paths
    // that lead outside, also by ".." or through a link such as bin/sh, give 1, as do a folder and
    // a file that is not executable.
    struct Case {
        std::string command;
        int result;
        std::string recorded;
    } cases[] = {
        {"", 0, ""},
        {"bin/record 0 plain", 0, "0 plain\n"},
        {"bin/record 5 code", 5, "5 code\n"},
        {"%ZTMEETDIR%bin/record 0 absolute", 0, "0 absolute\n"},
        {"bin\\record 0 backslash", 0, "0 backslash\n"},
        {"bin/record 0 admin /ADMIN", 0, "0 admin\n"},
        {"bin/record 4 nowait /WAIT", 0, "4 nowait\n"},
        {"bin/missing /DOWHENEXIST", 0, ""},
        {"/bin/sh -c \"touch " + marker + "\"", 1, ""},
        {"sh -c \"touch " + marker + "\"", 1, ""},
        {"bin/sh -c \"touch " + marker + "\"", 1, ""},
        {"../outside", 1, ""},
        {"bin/../../outside", 1, ""},
        {"up/outside", 1, ""},
        {root + "outside", 1, ""},
        {"bin/notexec", 1, ""},
        {"bin", 1, ""},
        {"bin/record 0 `touch " + marker + "`;touch " + marker, 0, ""},
    };
    // The value ends with a slash, so "%ZTMEETDIR%bin/record" becomes a full path.
    setUpdateVariable("%ZTMEETDIR%", prog);
    CUpdateThread thread(prog);
    for (const Case& c : cases) {
        writeFile(prog + "cmd.ini", "[S]\nCmd=" + c.command + "\n");
        ::unlink((prog + "record.log").c_str());
        CZTUpdateIni ini(prog + "cmd.ini");
        const int result = thread.runCmd(ini, "S", "Cmd", false);
        EXPECT_EQ(result, c.result) << c.command;
        // An empty entry means the log is not compared here, not that nothing ran. The last row
        // does run, and its record is read after the loop, so it has to stay last.
        if (!c.recorded.empty()) {
            // "/WAIT" alone does not wait: the record appears later.
            ASSERT_TRUE(waitUntilRecorded(c.recorded)) << c.command;
        }
        EXPECT_FALSE(exists(marker)) << c.command;
    }
    // Shell text is passed as plain arguments.
    EXPECT_NE(record().find("`touch"), std::string::npos);
}

TEST_F(LocalUpdateTest, WaitForANamedEventOrTheEnd)
{
    // Runs until released (or its folder goes, or a minute has passed), and says so before
    // it ends.
    writeFile(prog + "bin/waiter",
              "#!/bin/sh\nn=0\nwhile [ ! -e \"$1\" ] && [ -d \"$(dirname \"$1\")\" ] && [ $n -lt 1200 ]; do\n"
              "  sleep 0.05; n=$((n+1))\ndone\necho > \"$1.done\"\nexit 7\n",
              0755);
    const std::string release = root + "release";
    writeFile(prog + "cmd.ini", "[S]\nEnd=bin/record 6 end /WAIT_ztTestNeverSet\nEvent=bin/waiter " +
                                    release + " /WAIT_ztTestUpdateReady\n");
    {
        // Set by an earlier run that let it go: the event is made anew, not set.
        CNamedEvent earlier;
        ASSERT_TRUE(earlier.create(L"ztTestUpdateReady", true, false));
        earlier.set();
    }
    CUpdateThread thread(prog);
    CZTUpdateIni ini(prog + "cmd.ini");
    // Ended before its event: the wait was cut off, whatever the program's own code.
    EXPECT_EQ(thread.runCmd(ini, "S", "End", false), ECANCELED);
    EXPECT_NE(record().find("6 end"), std::string::npos);
    // The event comes first: the command is left running. The setter keeps its handle
    // until the command has returned, as the program the command starts does: an event
    // goes with its last handle, so one set and let go before the command opened it
    // would be gone.
    std::atomic<bool> returned{false};
    std::thread signaller([&returned] {
        CNamedEvent event;
        event.create(L"ztTestUpdateReady", true, false);
        // Tried again until set() reports success, as this thread may get here before the command
        // is waiting.
        waitUntil([&] { return event.set() != 0; });
        waitUntil([&] { return returned.load(); }, 90000);
    });
    // The result is 0 and not the waiter's 7, which shows that the event ended the wait.
    EXPECT_EQ(thread.runCmd(ini, "S", "Event", false), 0);
    // Must come before the join, or the signaller would hold on until its own time limit.
    returned = true;
    signaller.join();
    EXPECT_FALSE(exists(release + ".done"));
    // Creating the file ends the waiter's loop, so the script finishes before the temporary
    // directory is removed.
    writeFile(release, "");
    EXPECT_TRUE(waitUntil([&] { return exists(release + ".done"); }));
}

TEST(CmdFlags, Table)
{
    // The first word is the program and is not read as a flag, so "/ADMIN a.exe" stays whole.
    // Without a wait flag the mode is WAITEXIT; with two, the later one counts.
    struct Case {
        std::string command;
        std::string rest;
        bool admin;
        std::string wait;
        bool onlyWhenPresent;
    } cases[] = {
        {"a.exe", "a.exe", false, "WAITEXIT", false},
        {"a.exe /ADMIN x", "a.exe x", true, "WAITEXIT", false},
        {"/ADMIN a.exe", "/ADMIN a.exe", false, "WAITEXIT", false},
        {"a.exe /WAITIDLE x", "a.exe x", false, "WAITIDLE", false},
        {"a.exe /WAIT", "a.exe", false, "WAIT", false},
        {"a.exe /WAITEXIT", "a.exe", false, "WAITEXIT", false},
        {"a.exe /WAIT_Ready", "a.exe", false, "WAIT_Ready", false},
        {"a.exe /WAIT /WAITIDLE", "a.exe", false, "WAITIDLE", false},
        {"a.exe /DOWHENEXIST /ADMIN", "a.exe", true, "WAITEXIT", true},
    };
    for (const Case& c : cases) {
        // ParseCmdFlags cuts the flags out of the string it is given: "a.exe /ADMIN x" becomes
        // "a.exe x". The copy keeps the original for the messages.
        std::string command = c.command;
        const CmdFlags flags = ParseCmdFlags(command);
        EXPECT_EQ(command, c.rest) << c.command;
        EXPECT_EQ(flags.admin, c.admin) << c.command;
        EXPECT_EQ(flags.waitMode, c.wait) << c.command;
        EXPECT_EQ(flags.onlyWhenPresent, c.onlyWhenPresent) << c.command;
    }
}
