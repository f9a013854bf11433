// The printer's backend run as the print service runs it: ztprinter <job id> <user>
// <title> <copies> <options> <file>, as root when the tests run as root (it must then
// become the job's owner, "nobody" here), else as this user.
#include "printer/PrinterTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace printertest;

namespace {

class Backend : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dataDir = scratch.path() + "data/";
        recordDir = scratch.path() + "record/";
        makeDirs(dataDir, 0700);
        makeDirs(recordDir, 0755);
        giveToJobUser(recordDir);
        // Records who ran it and with which arguments, one per line.
        runExe = scratch.path() + "runexe.sh";
        writeFile(runExe,
                  "#!/bin/sh\n{ id -u; for a in \"$@\"; do echo \"$a\"; done; } > " + recordDir + "args\n",
                  0755);
        // Only the print service may read the spooled job: the backend opens it before it
        // gives up the service's rights.
        jobFile = scratch.path() + "d00017-001";
        writeFile(jobFile, makePdf(3, 288, 144), 0600);
    }

    RunResult backend(const std::vector<std::string>& args)
    {
        return run(driverBuildDir() + "/ztprinter", args, {{"ZENTOR_DATA_DIR", dataDir}});
    }

    RunResult print(const std::string& jobId, const std::string& title, const std::string& user = jobUser())
    {
        return backend({jobId, user, title, "1", "", jobFile});
    }

    std::vector<std::string> recorded()
    {
        std::vector<std::string> lines;
        std::istringstream in(readFile(recordDir + "args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string page(int jobId, int n)
    {
        return dataDir + "Tmp/Prt/" + std::to_string(jobId) + "_" + std::to_string(n) + ".png";
    }

    ScratchDir scratch;
    std::string dataDir;
    std::string recordDir;
    std::string runExe;
    std::string jobFile;
};

TEST_F(Backend, ListsItsDeviceWhenAskedWithoutArguments)
{
    const RunResult result = backend({});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.rfind("direct ztprinter:/ ", 0), 0u) << result.out;
}

TEST_F(Backend, RendersThePagesAtTheJobResolutionAndReportsThemAsTheOwner)
{
    const PendingJob job = preparePendingJob(dataDir, "{1a-2b}", runExe);
    // Pages go to the print folder whatever the job file names: its "OutPut" is the
    // user's text.
    const std::string elsewhere = scratch.path() + "elsewhere/";
    makeDirs(elsewhere, 0755);
    giveToJobUser(elsewhere);
    writeFile(job.iniPath, "[CFG]\nSTATE=1\nEvtName={1a-2b}\nOutPut=" + elsewhere + "\n", 0600);
    giveToJobUser(job.iniPath);
    const RunResult result = print("17", "Microsoft Word - {1a-2b}.docx");
    EXPECT_FALSE(exists(elsewhere + "17_1.png"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (int n = 1; n <= 3; ++n) {
        int width = 0, height = 0;
        ASSERT_TRUE(pngSize(page(17, n), &width, &height)) << n;
        // 288 x 144 points at 120 dpi.
        EXPECT_EQ(width, 480);
        EXPECT_EQ(height, 240);
        struct stat st {};
        ASSERT_EQ(stat(page(17, n).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, jobUid());
        EXPECT_NE(result.err.find("PAGE: " + std::to_string(n) + " 1\n"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(exists(page(17, 4)));
    const std::vector<std::string> expected = {std::to_string(jobUid()), "-prtfin", "17", "3", "{1a-2b}"};
    EXPECT_EQ(recorded(), expected);
}

TEST_F(Backend, PrinterConfigurationSetsResolutionAndPageLimit)
{
    preparePendingJob(dataDir, "{3-4}", runExe, 72, 2);
    const RunResult result = print("8", "{3-4}");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int width = 0, height = 0;
    ASSERT_TRUE(pngSize(page(8, 2), &width, &height));
    EXPECT_EQ(width, 288);
    EXPECT_EQ(height, 144);
    EXPECT_FALSE(exists(page(8, 3)));
    EXPECT_EQ(result.err.find("PAGE: 3"), std::string::npos);
    const std::vector<std::string> expected = {std::to_string(jobUid()), "-prtfin", "8", "2", "{3-4}"};
    EXPECT_EQ(recorded(), expected);
}

TEST_F(Backend, JobsWithoutAPendingConversionAreDropped)
{
    const struct {
        const char* title;
        const char* iniBody; // null: no job file
    } cases[] = {
        {"report.pdf", "[CFG]\nSTATE=1\n"},
        {"{1-2", "[CFG]\nSTATE=1\n"},
        {"{5-6}.pdf", nullptr},
        {"{5-6}.pdf", "[CFG]\nSTATE=2\n"},
        {"{5-6}.pdf", "[CFG]\nEvtName={5-6}\n"},
    };
    for (const auto& c : cases) {
        preparePendingJob(dataDir, "{5-6}", runExe);
        const std::string ini = dataDir + "Tmp/Prt/{5-6}_docprt.ini";
        if (c.iniBody) {
            writeFile(ini, c.iniBody, 0600);
            giveToJobUser(ini);
        } else {
            std::remove(ini.c_str());
        }
        const RunResult result = print("9", c.title);
        EXPECT_EQ(result.exitCode, 0) << c.title << result.err;
        EXPECT_FALSE(exists(page(9, 1))) << c.title;
        EXPECT_FALSE(exists(recordDir + "args")) << c.title;
    }
}

TEST_F(Backend, JobsOfRootOfUnknownUsersAndOfOthersAreRefused)
{
    preparePendingJob(dataDir, "{7-8}", runExe);
    for (const std::string user : {"root", "no-such-user-zt", ""}) {
        const RunResult result = print("10", "{7-8}", user);
        EXPECT_EQ(result.exitCode, 1) << user;
        EXPECT_NE(result.err.find("ERROR: job 10 refused"), std::string::npos) << result.err;
        EXPECT_FALSE(exists(page(10, 1))) << user;
        EXPECT_FALSE(exists(recordDir + "args")) << user;
    }
}

TEST_F(Backend, DataThatIsNoPdfFailsTheJobWithoutNotice)
{
    preparePendingJob(dataDir, "{9-a}", runExe);
    writeFile(jobFile, "%!PS-Adobe-3.0\nshowpage\n", 0600);
    const RunResult result = print("11", "{9-a}");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(exists(page(11, 1)));
    EXPECT_FALSE(exists(recordDir + "args"));
}

} // namespace
