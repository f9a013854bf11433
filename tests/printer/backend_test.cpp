// The printer's backend run as the print service runs it: ztprinter <job id> <user>
// <title> <copies> <options> <file>, as root when the tests run as root (it must then
// become the job's owner, "nobody" here), else as this user.
#include "printer/PrinterTestSupport.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace printertest;

namespace {

// Gives each test a fresh data folder, a spooled three-page PDF and a small script as the program
// to notify. preparePendingJob() puts the script's path into printer.cfg as RunExe. The script
// leaves its user id and arguments in recordDir, so a test sees from recorded() who was notified
// and how, or from the absence of "args" that no notice went out.
class Backend : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dataDir = scratch.path() + "data/";
        recordDir = scratch.path() + "record/";
        makeDirs(dataDir, 0700);
        makeDirs(recordDir, 0755);
        // The script runs with the job owner's ids and has to create "args" in this folder.
        giveToJobUser(recordDir);
        // Records who ran it and with which arguments, one per line.
        runExe = scratch.path() + "runexe.sh";
        // The braces send the id and the arguments through one redirection. As ">" truncates, the
        // file holds the latest call alone.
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

    // Fills in the backend's six arguments, with one copy and no options; a test varies the job
    // id, the title and the user.
    RunResult print(const std::string& jobId, const std::string& title, const std::string& user = jobUser())
    {
        return backend({jobId, user, title, "1", "", jobFile});
    }

    std::vector<std::string> recorded()
    {
        std::vector<std::string> lines;
        // Without a notice there is no file, and the result is an empty list.
        std::istringstream in(readFile(recordDir + "args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string page(int jobId, int n)
    {
        // page(17, 2) is "Tmp/Prt/17_2.png" below the data folder: the print job's id, then the
        // page number counted from 1.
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
    // rfind() with position 0 tests for a prefix. CUPS finds devices by running its backends
    // without arguments and reading such lines.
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
    // The rewritten job file keeps the token, so the title still fits; OutPut is the one value
    // that differs.
    writeFile(job.iniPath,
              "[CFG]\nSTATE=1\nEvtName={1a-2b}\nOutPut=" + elsewhere + "\nToken=" + job.token + "\n", 0600);
    giveToJobUser(job.iniPath);
    // Applications put their own text around a document's title, so the job's name and token must
    // be found in the middle of it.
    const RunResult result = print("17", "Microsoft Word - " + job.title + ".docx");
    EXPECT_FALSE(exists(elsewhere + "17_1.png"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (int n = 1; n <= 3; ++n) {
        int width = 0, height = 0;
        ASSERT_TRUE(pngSize(page(17, n), &width, &height)) << n;
        // 288 x 144 points at 120 dpi.
        EXPECT_EQ(width, 480);
        // A point is 1/72 inch: the width is 288 / 72 * 120 = 480 and the height 144 / 72 * 120 =
        // 240.
        EXPECT_EQ(height, 240);
        struct stat st {};
        ASSERT_EQ(stat(page(17, n).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, jobUid());
        // CUPS reads "PAGE: number copies" lines from a backend's standard error to count printed
        // pages.
        EXPECT_NE(result.err.find("PAGE: " + std::to_string(n) + " 1\n"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(exists(page(17, 4)));
    // First the id the script ran under, then its arguments: the print job's id, the number of
    // pages and the conversion's name without the token.
    const std::vector<std::string> expected = {std::to_string(jobUid()), "-prtfin", "17", "3", "{1a-2b}"};
    EXPECT_EQ(recorded(), expected);
}

TEST_F(Backend, PrinterConfigurationSetsResolutionAndPageLimit)
{
    // At 72 dpi a point is one pixel, so 288 x 144 points stay 288 x 144. The limit of 2 cuts off
    // the last of the three pages.
    const PendingJob job = preparePendingJob(dataDir, "{3-4}", runExe, 72, 2);
    const RunResult result = print("8", job.title);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int width = 0, height = 0;
    ASSERT_TRUE(pngSize(page(8, 2), &width, &height));
    EXPECT_EQ(width, 288);
    EXPECT_EQ(height, 144);
    EXPECT_FALSE(exists(page(8, 3)));
    EXPECT_EQ(result.err.find("PAGE: 3"), std::string::npos);
    // The notice counts the pages rendered (2), not those in the document (3).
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
        // Puts a complete pending job in place again, so that each case differs from a good one
        // only by its title and its job file.
        preparePendingJob(dataDir, "{5-6}", runExe);
        const std::string ini = dataDir + "Tmp/Prt/{5-6}_docprt.ini";
        if (c.iniBody) {
            writeFile(ini, c.iniBody, 0600);
            giveToJobUser(ini);
        } else {
            std::remove(ini.c_str());
        }
        const RunResult result = print("9", c.title);
        // Dropping is not an error to the print service, unlike the refusals below, which end with
        // 1. These titles carry no token either, so a missing conversion has to be noticed before
        // the token is asked for.
        EXPECT_EQ(result.exitCode, 0) << c.title << result.err;
        EXPECT_FALSE(exists(page(9, 1))) << c.title;
        EXPECT_FALSE(exists(recordDir + "args")) << c.title;
    }
}

// The job files are complete and in state 1, so a missing conversion cannot be the cause here. A
// refusal has to show as exit code 1 with its error line and leave neither a page nor a notice.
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

TEST_F(Backend, DataThatGivesNoPageFailsTheJobWithoutNotice)
{
    // Nothing rendered is a failed job: the conversion is never told of a finished job
    // with no pages.
    const struct {
        const char* what;
        std::string data;
        const char* reason;
    } cases[] = {
        {"no PDF", "%!PS-Adobe-3.0\nshowpage\n", "not a PDF document"},
        {"PDF without pages", makePdf(0, 288, 144), "no page to render"},
        {"page without height", makePdf(1, 288, 0), "page 1 has no size"},
    };
    for (const auto& c : cases) {
        // The handshake is valid in each case, so the failure comes from the data in jobFile
        // alone.
        const PendingJob job = preparePendingJob(dataDir, "{9-a}", runExe);
        writeFile(jobFile, c.data, 0600);
        const RunResult result = print("11", job.title);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        // The reason must follow the job's prefix directly, which tells a failure in rendering
        // from a "refused" job.
        EXPECT_NE(result.err.find(std::string("ERROR: job 11: ") + c.reason), std::string::npos)
            << c.what << ": " << result.err;
        EXPECT_FALSE(exists(page(11, 1))) << c.what;
        EXPECT_FALSE(exists(recordDir + "args")) << c.what;
    }
}

TEST_F(Backend, JobsWithoutTheTokenOfTheJobFileAreRefused)
{
    // Another local user can name any owner and guess the job name, never the token in
    // the owner's private job file.
    const std::string otherToken = std::string(32, 'a');
    const struct {
        const char* what;
        // The title is built by a function because the token is known only once
        // preparePendingJob() has made it for that case.
        std::function<std::string(const PendingJob&)> title;
        mode_t iniMode;
    } cases[] = {
        {"guessed name only", [](const PendingJob& job) { return job.name + ".pdf"; }, 0600},
        {"wrong token", [&](const PendingJob& job) { return job.name + "~" + otherToken; }, 0600},
        {"token cut short",
         [](const PendingJob& job) { return job.name + "~" + job.token.substr(0, 31) + ".pdf"; }, 0600},
        {"token in upper case",
         [](const PendingJob& job) {
             std::string upper = job.token;
             // toupper() is undefined for negative values, which a plain char can have, hence the
             // cast on the way in.
             for (char& c : upper)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return job.name + "~" + upper;
         },
         0600},
        {"job file others can read", [](const PendingJob& job) { return job.title; }, 0644},
    };
    for (const auto& c : cases) {
        const PendingJob job = preparePendingJob(dataDir, "{c-d}", runExe);
        // In the last case the title is right and this mode is the only thing wrong: a token that
        // others can read proves nothing.
        chmod(job.iniPath.c_str(), c.iniMode);
        const RunResult result = print("12", c.title(job));
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.err.find("ERROR: job 12 refused: "), std::string::npos) << c.what << result.err;
        EXPECT_FALSE(exists(page(12, 1))) << c.what;
        EXPECT_FALSE(exists(recordDir + "args")) << c.what;
    }
    // The right token in the title, with text around it, is the job.
    const PendingJob job = preparePendingJob(dataDir, "{c-d}", runExe);
    const RunResult result = print("12", "Document " + job.title + ".pdf");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Page 3 is the last one of the fixture's PDF, so the whole job was rendered.
    EXPECT_TRUE(exists(page(12, 3)));
}

TEST_F(Backend, PagesAreHeldToTheLibrarysPixelLimit)
{
    // 5000 x 5000 points at 120 dpi would be 8334 pixels a side, 69 million pixels.
    const PendingJob job = preparePendingJob(dataDir, "{e-f}", runExe);
    writeFile(jobFile, makePdf(2, 5000, 5000), 0600);
    const RunResult result = print("13", job.title);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (int n = 1; n <= 2; ++n) {
        int width = 0, height = 0;
        ASSERT_TRUE(pngSize(page(13, n), &width, &height)) << n;
        // The casts and the LL suffix keep both sides in 64 bits.
        EXPECT_LE(static_cast<long long>(width) * height, 40LL * 1000 * 1000);
        EXPECT_LE(width, 8192);
        // A square of 40 million pixels has sides of about 6324 (6324 * 6324 = 39,992,976). The
        // lower bound makes sure that a page is not shrunk much further than the limit asks.
        EXPECT_GE(width, 6300);
        // The page is square and has to stay so; one pixel is left for rounding.
        EXPECT_NEAR(width, height, 1);
    }
}

} // namespace
