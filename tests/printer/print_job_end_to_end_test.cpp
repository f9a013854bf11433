// A document printed into the installed virtual printer, with the test in the place
// of the document conversion: it prepares the job, prints under the job's name and
// waits on the job's semaphore, as the conversion does.
#include "platform/IniFile.h"
#include "platform/NamedSemaphore.h"
#include "printer/PrinterTestSupport.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace printertest;

namespace {

TEST(PrintJobEndToEnd, PrintedDocumentWakesTheConversionWithItsPages)
{
    ScratchDir scratch;
    const std::string programDir = scratch.path() + "program/";
    const std::string dataDir = scratch.path() + "data/";
    // A per-user installation: the user's program folder with root's driver files in it.
    makeDirs(programDir + "ZTPrint/x64", 0755);
    for (const char* file : {"ztprinter", "ZTPrinter.ppd"})
        ASSERT_TRUE(writeFile(programDir + "ZTPrint/x64/" + file, readFile(driverBuildDir() + "/" + file),
                              file[0] == 'z' ? 0755 : 0644));
    makeDirs(dataDir, 0700);
    giveToJobUser(programDir);
    giveToJobUser(dataDir);

    PrivateCups cups(dataDir, programDir);
    ASSERT_TRUE(cups.started());
    Env env = cups.env();
    env["ZENTOR_PROGRAM_DIR"] = programDir;
    env["ZENTOR_DATA_DIR"] = dataDir;
    if (runningAsRoot())
        env["PKEXEC_UID"] = std::to_string(jobUid());
    ASSERT_EQ(run(spoolhandPath(), {"-setup"}, env).exitCode, 0);
    ASSERT_EQ(run(spoolhandPath(), {"-check"}, env).exitCode, 0);

    char name[64];
    std::snprintf(name, sizeof name, "{%x-1}", static_cast<unsigned>(getpid()));
    const PendingJob job = preparePendingJob(dataDir, name, spoolhandPath());
    platform::NamedSemaphore finished;
    ASSERT_EQ(finished.create(name, 0), 0);
    giveToJobUser(std::string("/dev/shm/sem.") + name);

    const std::string pdf = scratch.path() + "three-pages.pdf";
    writeFile(pdf, makePdf(3, 288, 144));
    std::vector<std::string> lpArgs = {"-d", "ZTPrinter", "-t", std::string(name) + ".pdf", pdf};
    if (runningAsRoot())
        lpArgs.insert(lpArgs.begin(), {"-U", jobUser()});
    const RunResult printed = cups.client("lp", lpArgs);
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const size_t dash = printed.out.find("ZTPrinter-");
    ASSERT_NE(dash, std::string::npos) << printed.out;
    const int jobId = std::atoi(printed.out.c_str() + dash + 10);

    ASSERT_TRUE(finished.wait(60000)) << readFile(cups.dir() + "cups/log/error_log");
    const platform::IniFile ini(job.iniPath);
    EXPECT_EQ(ini.value("CFG", "STATE").value_or(""), "2");
    EXPECT_EQ(ini.value("CFG", "Count").value_or(""), "3");
    EXPECT_EQ(ini.value("CFG", "JobID").value_or(""), std::to_string(jobId));
    for (int page = 1; page <= 3; ++page) {
        int width = 0, height = 0;
        const std::string file =
            dataDir + "Tmp/Prt/" + std::to_string(jobId) + "_" + std::to_string(page) + ".png";
        ASSERT_TRUE(pngSize(file, &width, &height)) << file;
        EXPECT_EQ(width, 480);
        EXPECT_EQ(height, 240);
    }
    EXPECT_TRUE(hasLine(sphdLines(programDir), "OnNotifyPrintFin! jobID:" + std::to_string(jobId) +
                                                   ", pageCount:3, fileName:" + name));
    // The print service counts the job done.
    EXPECT_TRUE(waitUntil([&] { return cups.client("lpstat", {"-o", "ZTPrinter"}).out.empty(); }));
    EXPECT_NE(
        cups.client("lpstat", {"-W", "completed", "-o", "ZTPrinter"}).out.find(printed.out.substr(dash, 12)),
        std::string::npos);

    EXPECT_EQ(run(spoolhandPath(), {"-unset"}, env).exitCode, 0);
}

} // namespace
