// Installing, checking and removing the virtual printer on a private print server,
// with the program run as the meeting client runs it.
#include "printer/CupsClient.h"
#include "printer/PrinterTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace printertest;

namespace {

// Runs the setup program against a print server of its own, with separate program, data and driver
// folders below one scratch folder. env leads the program to all of these, and a test changes it
// or the files to bring about a fault. Results come from three sides: the program's exit code, its
// log, and what the server itself reports.
class CupsSetup : public ::testing::Test {
  protected:
    // scratch is declared before cups, so its path is ready here and the folder outlives the
    // server, which is stopped when cups goes.
    CupsSetup() : cups(scratch.path() + "data/") {}

    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test's body, so no test runs
        // without a server.
        ASSERT_TRUE(cups.started());
        programDir = scratch.path() + "program/";
        dataDir = scratch.path() + "data/";
        // The system's driver folder, as the root installation step leaves it.
        systemDir = scratch.path() + "system/";
        driverDir = systemDir + "ZTPrint/x64/";
        makeDirs(programDir, 0755);
        makeDirs(driverDir, 0755);
        makeDirs(dataDir, 0755);
        // The two programs begin with a small "z" and become executable; the PPD begins with a
        // capital "Z" and gets 0644.
        for (const char* file : {"ztprinter", "ztprinter-text", "ZTPrinter.ppd"})
            ASSERT_TRUE(writeFile(driverDir + file, readFile(driverBuildDir() + "/" + file),
                                  file[0] == 'z' ? 0755 : 0644));
        // The server's own variables come first, so that the program talks to the private server
        // and not to the system's.
        env = cups.env();
        env["ZENTOR_PROGRAM_DIR"] = programDir;
        env["ZENTOR_DATA_DIR"] = dataDir;
        // This names the folder above "ZTPrint/x64/", not the one that holds the files.
        env["ZENTOR_PRINTER_DRIVER_DIR"] = systemDir;
    }

    // Hands back the exit code alone, which is -1 when the program crashed or did not end. The
    // text it wrote is read through log().
    int spoolhand(const std::string& command)
    {
        const RunResult result = run(spoolhandPath(), {command}, env);
        return result.exitCode;
    }

    // Reads the file anew on each call and returns the lines of every run since the last
    // clearLog(), so a test clears the log before it looks for a line that an earlier run may have
    // written too.
    std::vector<std::string> log() { return sphdLines(programDir); }
    void clearLog() { std::remove((programDir + "log/ZTMeeting.log").c_str()); }
    std::string installedBackend() { return cups.backendDir() + "/ztprinter"; }
    RunResult lpstat(const std::vector<std::string>& args) { return cups.client("lpstat", args); }

    // One attribute of the queue "ZTPrinter" as the server reports it, as text.
    std::string queueAttribute(const char* name)
    {
        // env reaches child processes only; this call goes through libcups inside the test
        // process, which has to be told the server separately.
        cupsSetServer(cups.env().at("CUPS_SERVER").c_str());
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     "ipp://localhost/printers/ZTPrinter");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
        // cupsDoRequest() frees the request, so the response is the one message left to own.
        printer::IppMessage response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
        // IPP_TAG_ZERO accepts any value type, so the same code serves numbers, keywords and
        // booleans.
        ipp_attribute_t* attr = response ? ippFindAttribute(response.get(), name, IPP_TAG_ZERO) : nullptr;
        // Zeroed, so that a failed request or a missing attribute comes back as empty text and
        // fails the comparison.
        char text[1024] = {};
        if (attr)
            ippAttributeString(attr, text, sizeof text);
        return text;
    }

    ScratchDir scratch;
    PrivateCups cups;
    std::string programDir;
    std::string dataDir;
    std::string systemDir;
    std::string driverDir;
    Env env;
};

TEST_F(CupsSetup, SetupInstallsThePrinterThatCheckFinds)
{
    EXPECT_EQ(spoolhand("-check"), 2);
    EXPECT_TRUE(hasLine(log(), "OnCheckSetup: not installed!"));

    ASSERT_EQ(spoolhand("-setup"), 0);
    // The full run in its order. The removal of an earlier installation comes first, even though
    // nothing is installed yet.
    const std::vector<std::string> expected = {"param: -setup",
                                               "OnSetup...",
                                               "UnInstallPrinterAndDrv...",
                                               "UnInstallPrinterAndDrv...1",
                                               "UnInstallPrinterAndDrv...2",
                                               "UnInstallPrinterAndDrv...4",
                                               "CopyFilesToDriverDir...",
                                               "InstallDrv...",
                                               "Install drv success!",
                                               "AddLocalPort...",
                                               "Add Local Port success!",
                                               "InstallPrinter...",
                                               "InstallPrinter Success!",
                                               "OnSetup success!",
                                               "ret: 0"};
    auto lines = log();
    // The earlier -check wrote to the same log, so only the last 15 lines are compared. min()
    // keeps the iterator within the list when the log is shorter than that.
    lines.erase(lines.begin(), lines.end() - static_cast<long>(std::min(lines.size(), expected.size())));
    EXPECT_EQ(lines, expected);

    struct stat st {};
    ASSERT_EQ(stat(installedBackend().c_str(), &st), 0);
    // CUPS runs a backend as root when group and others have no access to it, and as an
    // unprivileged user otherwise. The backend needs root to read the spooled job and then become
    // its owner. The mask includes the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(readFile(installedBackend()), readFile(driverDir + "ztprinter"));
    // The text filter runs as the print service's unprivileged user.
    const std::string filter = cups.env().at("ZENTOR_CUPS_FILTER_DIR") + "/ztprinter-text";
    ASSERT_EQ(stat(filter.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_EQ(readFile(filter), readFile(driverDir + "ztprinter-text"));
    // Pages have margins: 18 points, 635 hundredths of a millimetre.
    EXPECT_EQ(queueAttribute("media-left-margin-supported"), "635");
    // 18 / 72 inch * 2540 hundredths of a millimetre per inch = 635.
    EXPECT_EQ(queueAttribute("media-top-margin-supported"), "635");

    const RunResult printer = lpstat({"-l", "-p", "ZTPrinter"});
    // The queue's description carries the installed version; the next test changes it to make the
    // installation count as another one.
    EXPECT_NE(printer.out.find("Description: Ver:1.5.0;"), std::string::npos) << printer.out;
    EXPECT_NE(printer.out.find("enabled"), std::string::npos) << printer.out;
    EXPECT_NE(lpstat({"-v", "ZTPrinter"}).out.find("ztprinter:/"), std::string::npos);
    // With this policy a failing job is thrown away and the queue goes on, where "stop-printer"
    // would halt it for every later job.
    EXPECT_EQ(queueAttribute("printer-error-policy"), "abort-job");
    EXPECT_EQ(queueAttribute("printer-is-shared"), "false");
    EXPECT_EQ(queueAttribute("printer-make-and-model"), "ZTPrinterDRV");
    EXPECT_EQ(queueAttribute("printer-is-accepting-jobs"), "true");

    EXPECT_EQ(spoolhand("-check"), 0);
    EXPECT_TRUE(hasLine(log(), "OnCheckSetup: installed!"));

    // A spool folder that exists but cannot be listed makes the printer unusable (root
    // lists any folder, so only an ordinary user sees this).
    if (!runningAsRoot()) {
        // Setup has removed the spool folder, so makeDirs() creates it now and the mode of 0000
        // takes effect; a folder that exists would keep its own. The 13 in the log line below is
        // EACCES.
        makeDirs(dataDir + "ZTSpl", 0000);
        EXPECT_EQ(spoolhand("-check"), 2);
        EXPECT_TRUE(hasLine(log(), "OnCheckSetup: show spoolDir failed! (retCode:13)"));
        // Makes the folder readable again for the cleanup of the scratch folder.
        chmod((dataDir + "ZTSpl").c_str(), 0700);
    }
}

TEST_F(CupsSetup, AnotherVersionIsNotInstalledUntilSetupReplacesIt)
{
    ASSERT_EQ(spoolhand("-setup"), 0);
    // Changes nothing but the description, so the version text alone has to decide the -check
    // below.
    ASSERT_EQ(cups.client("lpadmin", {"-p", "ZTPrinter", "-D", "Ver:1.4.0;"}).exitCode, 0);
    // A second queue on our driver goes with the old installation too.
    ASSERT_EQ(
        cups.client("lpadmin", {"-p", "ZTOld", "-E", "-v", "ztprinter:/", "-P", driverDir + "ZTPrinter.ppd"})
            .exitCode,
        0);
    EXPECT_EQ(spoolhand("-check"), 2);

    clearLog();
    ASSERT_EQ(spoolhand("-setup"), 0);
    // The old queue has another name and is found by its driver; both queues must be gone before
    // the driver is deleted.
    EXPECT_TRUE(hasLine(log(), "RmPrinter: ZTOld"));
    EXPECT_TRUE(hasLine(log(), "RmPrinter: ZTPrinter"));
    EXPECT_TRUE(hasLine(log(), "DelDriver: ZTPrinterDRV"));
    // lpstat ends with an error for a queue the server does not know.
    EXPECT_NE(lpstat({"-p", "ZTOld"}).exitCode, 0);
    EXPECT_EQ(spoolhand("-check"), 0);
}

TEST_F(CupsSetup, UnsetRemovesTheQueueWithItsHeldJobsAndCanRunTwice)
{
    ASSERT_EQ(spoolhand("-setup"), 0);
    const std::string pdf = scratch.path() + "held.pdf";
    writeFile(pdf, makePdf(1, 200, 200));
    // Held jobs stay in the queue, so the removal is sure to find some to clear.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(cups.client("lp", {"-d", "ZTPrinter", "-H", "hold", "-t", "held", pdf}).exitCode, 0);
    EXPECT_NE(lpstat({"-o", "ZTPrinter"}).out, "");

    clearLog();
    EXPECT_EQ(spoolhand("-unset"), 0);
    EXPECT_TRUE(hasLine(log(), "ClearJobs printer: ZTPrinter"));
    EXPECT_TRUE(hasLine(log(), "DeletePrinter printer: ZTPrinter"));
    EXPECT_TRUE(hasLine(log(), "OnUnsetup success!"));
    EXPECT_NE(lpstat({"-p", "ZTPrinter"}).exitCode, 0);
    EXPECT_FALSE(exists(installedBackend()));
    EXPECT_FALSE(exists(cups.env().at("ZENTOR_CUPS_FILTER_DIR") + "/ztprinter-text"));

    clearLog();
    EXPECT_EQ(spoolhand("-unset"), 0);
    // The second run finds no driver to delete and still ends with 0: removing what is not there
    // counts as success.
    EXPECT_FALSE(hasLine(log(), "DelDriver: ZTPrinterDRV"));
    EXPECT_EQ(spoolhand("-check"), 2);
}

TEST_F(CupsSetup, StoppedSpoolerIsStartedThroughTheServiceManager)
{
    cups.stop();
    // The server is down at this point, so setup can only succeed by starting it first.
    ASSERT_EQ(spoolhand("-setup"), 0);
    EXPECT_TRUE(hasLine(log(), "StartSpooler..."));
    EXPECT_TRUE(hasLine(log(), "StartSpooler success!"));
    EXPECT_EQ(spoolhand("-check"), 0);

    // Without a server and with a service manager that cannot start one, the removal
    // that every setup begins with already fails.
    cups.stop();
    clearLog();
    // The variable names the program that is run in place of systemctl. The script written next
    // fails whatever it is asked, "is-enabled" included.
    env["ZENTOR_SYSTEMCTL"] = scratch.path() + "failing-systemctl";
    writeFile(env["ZENTOR_SYSTEMCTL"], "#!/bin/sh\n[ \"$1\" = is-enabled ] && exit 1\nexit 1\n", 0755);
    EXPECT_EQ(spoolhand("-setup"), 3);
    // Taken before the next two runs add their own lines to the log.
    const auto lines = log();
    EXPECT_TRUE(hasLine(lines, "spooler service starttype:0x4"));
    EXPECT_TRUE(hasLine(lines, "start spooler failed! errcode:1"));
    EXPECT_TRUE(hasLine(lines, "OnSetup failed! (ret: 3)"));
    EXPECT_EQ(spoolhand("-check"), 2);
    // The removal needs the server as well, so it ends with the same code as the setup.
    EXPECT_EQ(spoolhand("-unset"), 3);
}

TEST_F(CupsSetup, SetupTakesTheDriverOnlyFromTheSystemFolder)
{
    // A per-user installation carries the driver in its program folder: the user's own
    // files, which root must never install as the print service's backend.
    const std::string userDriver = programDir + "ZTPrint/x64/";
    makeDirs(userDriver, 0755);
    for (const char* file : {"ztprinter", "ztprinter-text", "ZTPrinter.ppd"})
        ASSERT_TRUE(writeFile(userDriver + file, readFile(driverDir + file), file[0] == 'z' ? 0755 : 0644));
    // Now the user's folder holds the only copy of the driver, complete and with the right modes.
    // Setup must fail for want of files in the system folder and not fall back to these.
    for (const char* file : {"ztprinter", "ztprinter-text", "ZTPrinter.ppd"})
        std::remove((driverDir + file).c_str());
    EXPECT_EQ(spoolhand("-setup"), 4);
    EXPECT_FALSE(exists(installedBackend()));
    EXPECT_EQ(spoolhand("-check"), 2);
}

TEST_F(CupsSetup, SetupStepsTheServerRefusesGiveTheirResults)
{
    const std::string elsewhere = scratch.path() + "not-the-servers-backends/";
    makeDirs(elsewhere, 0755);
    const std::string goodPpd = readFile(driverDir + "ZTPrinter.ppd");
    // Each case brings about one fault and takes it back afterwards, so that faults do not add up.
    // The setup after the loop shows that nothing was left behind.
    const struct {
        const char* fault;
        std::function<void()> make;
        std::function<void()> undo;
        int exitCode;
        const char* line;
    } cases[] = {
        // The backend lands where the server does not look: it lists no such device.
        {"backend folder not the server's", [&] { env["ZENTOR_CUPS_BACKEND_DIR"] = elsewhere; },
         [&] { env["ZENTOR_CUPS_BACKEND_DIR"] = cups.backendDir(); }, 9, "FAILED ADD LOCAL PORT, errcode:2"},
        // Our driver's name, but no PPD the server takes.
        {"PPD the server refuses",
         [&] { writeFile(driverDir + "ZTPrinter.ppd", "#!/bin/sh\n*NickName: \"ZTPrinterDRV\"\n", 0644); },
         [&] { writeFile(driverDir + "ZTPrinter.ppd", goodPpd, 0644); }, 11,
         "install printer failed, errcode:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        c.make();
        // Without this, a line from the case before could satisfy the checks.
        clearLog();
        EXPECT_EQ(spoolhand("-setup"), c.exitCode);
        bool logged = false;
        // Compared as a prefix, because the second case's line goes on with an error code that the
        // test leaves open.
        for (const std::string& line : log())
            logged = logged || line.rfind(c.line, 0) == 0;
        EXPECT_TRUE(logged) << c.line;
        // The number in the log has to be the program's exit code, so either one identifies the
        // step that failed.
        EXPECT_TRUE(hasLine(log(), "OnSetup failed! (ret: " + std::to_string(c.exitCode) + ")"));
        EXPECT_EQ(spoolhand("-check"), 2);
        c.undo();
    }
    EXPECT_EQ(spoolhand("-setup"), 0);
}

TEST_F(CupsSetup, DriverFilesOthersCouldChangeAreNotInstalled)
{
    const std::string outside = scratch.path() + "outside/";
    makeDirs(outside, 0755);
    // The link's target is a good copy with a good mode, so being a link is the only thing wrong
    // with it.
    writeFile(outside + "ztprinter", readFile(driverDir + "ztprinter"), 0755);
    // Code 4 stands for files or folders that are refused before anything is copied, code 10 for a
    // PPD that belongs to another driver. In the test above, a PPD with the right NickName passes
    // that step and fails later with 11, at the server.
    const struct {
        const char* fault;
        std::function<void()> make;
        int exitCode;
    } cases[] = {
        {"backend writable by the group", [&] { chmod((driverDir + "ztprinter").c_str(), 0775); }, 4},
        {"PPD writable by anyone", [&] { chmod((driverDir + "ZTPrinter.ppd").c_str(), 0646); }, 4},
        {"driver folder writable by the group", [&] { chmod(driverDir.c_str(), 0775); }, 4},
        {"ZTPrint writable by anyone", [&] { chmod((systemDir + "ZTPrint").c_str(), 0777); }, 4},
        {"backend a link",
         [&] {
             std::remove((driverDir + "ztprinter").c_str());
             symlink((outside + "ztprinter").c_str(), (driverDir + "ztprinter").c_str());
         },
         4},
        {"backend missing", [&] { std::remove((driverDir + "ztprinter").c_str()); }, 4},
        {"PPD of another driver",
         [&] {
             std::string ppd = readFile(driverDir + "ZTPrinter.ppd");
             // 25 is the length of the text being replaced, quotes included. The rest of the PPD
             // stays as it was, so the name alone makes the difference.
             ppd.replace(ppd.find("*NickName: \"ZTPrinterDRV\""), 25, "*NickName: \"SomethingElse\"");
             writeFile(driverDir + "ZTPrinter.ppd", ppd, 0644);
         },
         10},
    };
    // Read before the first case damages them; the loop restores the files from these copies.
    const std::string good = readFile(driverDir + "ztprinter");
    const std::string goodPpd = readFile(driverDir + "ZTPrinter.ppd");
    for (const auto& c : cases) {
        c.make();
        clearLog();
        EXPECT_EQ(spoolhand("-setup"), c.exitCode) << c.fault;
        // From the second case on, the round before has installed a backend. Its absence shows
        // that the failed setup removed the old one and copied no new one. For code 10 the backend
        // is not checked, as copying comes before the driver step.
        if (c.exitCode == 4) {
            EXPECT_FALSE(exists(installedBackend())) << c.fault;
        }
        EXPECT_TRUE(hasLine(log(), "OnSetup failed! (ret: " + std::to_string(c.exitCode) + ")")) << c.fault;
        EXPECT_EQ(spoolhand("-check"), 2) << c.fault;
        // Back to sound files for the next case.
        chmod((systemDir + "ZTPrint").c_str(), 0755);
        chmod(driverDir.c_str(), 0755);
        // Removed first because it may be a link by now: writing would go through it into the
        // outside folder and leave the link in place.
        std::remove((driverDir + "ztprinter").c_str());
        writeFile(driverDir + "ztprinter", good, 0755);
        writeFile(driverDir + "ZTPrinter.ppd", goodPpd, 0644);
        // A full setup after each repair proves that the files are good again, so the next failure
        // belongs to the next case.
        ASSERT_EQ(spoolhand("-setup"), 0) << c.fault;
    }
    if (runningAsRoot()) {
        // Owned by another account, however tight its mode.
        lchown((driverDir + "ztprinter").c_str(), jobUid(), jobGid());
        // The content and mode are good again here, so the owner alone is left as the reason to
        // refuse.
        EXPECT_EQ(spoolhand("-setup"), 4);
    }
}

TEST_F(CupsSetup, SetupClearsTheSpoolFolderButNotWhatItsLinksPointTo)
{
    const std::string outside = scratch.path() + "outside/";
    makeDirs(outside + "folder", 0755);
    writeFile(outside + "keep.txt", "keep");
    writeFile(outside + "folder/keep.txt", "keep");
    const std::string spool = dataDir + "ZTSpl/";
    // Covers a nested folder, links to a file and to a folder, and a link below the top level, so
    // a removal that follows links at any of these points would take the outside files with it.
    makeDirs(spool + "sub/deeper", 0755);
    writeFile(spool + "printer.cfg", "[CFG]\nVer=1\n");
    writeFile(spool + "sub/deeper/old.txt", "old");
    symlink((outside + "keep.txt").c_str(), (spool + "file-link").c_str());
    symlink((outside + "folder").c_str(), (spool + "sub/folder-link").c_str());

    ASSERT_EQ(spoolhand("-setup"), 0);
    EXPECT_FALSE(exists(spool));
    // The content is compared, not just the name, so a file emptied through its link would show
    // too.
    EXPECT_EQ(readFile(outside + "keep.txt"), "keep");
    EXPECT_EQ(readFile(outside + "folder/keep.txt"), "keep");

    // The spool folder itself a link: the link goes, the folder it names stays.
    symlink(outside.c_str(), (dataDir + "ZTSpl").c_str());
    ASSERT_EQ(spoolhand("-setup"), 0);
    // Without the trailing "/" the link itself is looked at; with it, the path would be resolved
    // to the folder behind the link.
    EXPECT_FALSE(exists(dataDir + "ZTSpl"));
    EXPECT_EQ(readFile(outside + "folder/keep.txt"), "keep");
}

TEST_F(CupsSetup, ElevatedSetupActsInTheCallersFoldersWithTheCallersIds)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root, as an elevated run has";
    // The caller's program folder and data folder are the caller's; the driver files
    // are root's (what an installation by root leaves).
    lchown(programDir.c_str(), jobUid(), jobGid());
    lchown(dataDir.c_str(), jobUid(), jobGid());
    // Handed to the caller below, down to the old file, so the first setup can clear it with the
    // caller's rights.
    const std::string spool = dataDir + "ZTSpl/";
    makeDirs(spool + "mine", 0755);
    writeFile(spool + "mine/old.txt", "old");
    for (const std::string& path : {spool, spool + "mine", spool + "mine/old.txt"})
        giveToJobUser(path);
    // pkexec sets this variable to the id of the user who called it. The program still starts as
    // root and learns from here whose folders it works in.
    env["PKEXEC_UID"] = std::to_string(jobUid());
    // The caller's logs, each a few bytes short of its size limit (10 MiB, 20,480
    // bytes): the run's first line, and its first error line, make the log trim them,
    // which replaces the file.
    const std::string mainLog = programDir + "log/ZTMeeting.log";
    const std::string errorLog = programDir + "log/errlogs";
    makeDirs(programDir + "log", 0700);
    // Builds text of exactly the given size. For 20,470 bytes the loop adds 203 lines of 100 bytes
    // and stops with 170 left, which become 169 "y" and a line break. Whole lines matter, as the
    // log is read line by line.
    auto linesOf = [](size_t bytes) {
        std::string text;
        while (bytes - text.size() >= 200)
            text += std::string(99, 'x') + "\n";
        return text + std::string(bytes - text.size() - 1, 'y') + "\n";
    };
    ASSERT_TRUE(writeFile(mainLog, linesOf(10485760 - 10), 0600));
    ASSERT_TRUE(writeFile(errorLog, linesOf(20480 - 10), 0600));
    for (const std::string& path : {programDir + "log", mainLog, errorLog})
        giveToJobUser(path);
    // Still the caller's file, which the caller's own programs may write.
    auto isTheCallers = [&](const std::string& path) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0)
            return testing::AssertionFailure() << path << " is gone";
        if (st.st_uid != jobUid() || st.st_gid != jobGid() || (st.st_mode & 07777) != 0600)
            return testing::AssertionFailure() << path << " is " << st.st_uid << ":" << st.st_gid << " mode "
                                               << std::oct << (st.st_mode & 07777);
        return testing::AssertionSuccess();
    };

    ASSERT_EQ(spoolhand("-setup"), 0);
    EXPECT_FALSE(exists(spool));
    EXPECT_TRUE(isTheCallers(mainLog));
    // Trimming has to leave about half the limit, 5,242,880 bytes; the extra 4096 are room for the
    // lines this run adds.
    EXPECT_LT(readFile(mainLog).size(), 10485760u / 2 + 4096) << "the main log was not trimmed";

    // What the caller may not delete stays, and the setup says so.
    makeDirs(spool + "roots", 0755);
    // The spool folder goes to the caller, but "roots" inside it stays root's with mode 0755.
    // Deleting a file takes write access to its folder, so the caller cannot remove "roots/file",
    // while a process acting as root could.
    giveToJobUser(spool);
    writeFile(spool + "roots/file", "root's");
    // Clearing the folder with root's rights would succeed and give 0, so the 12 shows that the
    // caller's ids were in force.
    EXPECT_EQ(spoolhand("-setup"), 12);
    EXPECT_EQ(readFile(spool + "roots/file"), "root's");
    EXPECT_TRUE(hasLine(log(), "Set Printer spool Dir failed!"));
    EXPECT_TRUE(isTheCallers(mainLog));
    // Checked after this run and not the first, because the error log is trimmed when an error
    // line is written.
    EXPECT_TRUE(isTheCallers(errorLog));
    const std::string errors = readFile(errorLog);
    // Untrimmed, the file would hold its 20,470 bytes and more.
    EXPECT_LT(errors.size(), 20400u) << "the error log was not trimmed";
    EXPECT_NE(errors.find("[Sphd] Set Printer spool Dir failed!"), std::string::npos);

    // A later run of the caller's own opens both logs and writes its lines.
    env.erase("PKEXEC_UID");
    const std::string caller = std::to_string(jobUid());
    // setpriv takes on the caller's user and group and drops the extra groups, so nothing of
    // root's rights can help to open the logs.
    const RunResult own = run("setpriv",
                              {"--reuid=" + caller, "--regid=" + std::to_string(jobGid()), "--clear-groups",
                               spoolhandPath(), "-isprt"},
                              env);
    ASSERT_EQ(own.exitCode, 0) << own.err;
    const std::vector<std::string> lines = log();
    ASSERT_GE(lines.size(), 2u);
    // The log still holds lines of the earlier runs, so this run's two lines are looked for at its
    // end. The size check before it keeps the index valid.
    EXPECT_EQ(lines[lines.size() - 2], "param: -isprt");
    EXPECT_EQ(lines.back(), "ret: 0");
}

} // namespace
