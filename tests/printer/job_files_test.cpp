// The rules that keep outside names out of paths and semaphores, and the driver
// folder chosen per machine.
#include "platform/IniFile.h"
#include "printer/JobFiles.h"
#include "printer/PrinterSetup.h"
#include "printer/PrinterTestSupport.h"
#include "printer/SafeTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace printertest;

namespace {

TEST(JobNames, OnlyBracedHexPairsAreJobNames)
{
    const struct {
        const char* text;
        bool isName;
    } cases[] = {
        {"{1a-2B}", true},
        {"{0-0}", true},
        {"{ffffffffffffffff-1}", true},
        {"{1ffffffffffffffff-1}", false},
        {"{1-2}x", false},
        {"x{1-2}", false},
        {"{1-2", false},
        {"{-2}", false},
        {"{1-}", false},
        {"{g-1}", false},
        {"{1-2}/..", false},
        {"../{1-2}", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printer::isJobName(c.text), c.isName) << c.text;
}

TEST(JobTokens, TheTokenFollowsTheJobNameInTheTitle)
{
    const std::string token = printer::makeJobToken();
    ASSERT_EQ(token.size(), printer::kJobTokenLength);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_NE(printer::makeJobToken(), token);
    EXPECT_EQ(printer::jobTitle("{1-2}", token), "{1-2}~" + token);
    const std::string hex32(32, 'a');
    const struct {
        std::string title;
        std::string token;
    } cases[] = {
        {"{1-2}~" + hex32, hex32},
        {"Microsoft Word - {1-2}~" + hex32 + ".docx", hex32},
        {"{1-2}~" + hex32 + " ", hex32},
        {"{1-2}", ""},
        {"{1-2}.pdf", ""},
        {"{1-2}~" + hex32.substr(0, 31), ""},
        {"{1-2}~" + hex32 + "b", ""},
        {"{1-2}~" + std::string(32, 'A'), ""},
        {"{1-2}~" + std::string(31, 'a') + "g", ""},
        {"{1-2} ~" + hex32, ""},
        {"{3-4}~" + hex32, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printer::findJobToken(c.title, "{1-2}"), c.token) << c.title;
    EXPECT_EQ(printer::findJobToken("~" + hex32, ""), "");
    EXPECT_TRUE(printer::sameToken(hex32, hex32));
    EXPECT_FALSE(printer::sameToken(hex32, std::string(31, 'a') + "b"));
    EXPECT_FALSE(printer::sameToken(hex32, hex32 + "a"));
}

TEST(JobNames, TheFirstJobNameOfATitleIsTaken)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"{1a-2b}", "{1a-2b}"},
        {"Microsoft Word - {1a-2b}.docx", "{1a-2b}"},
        {"{x} {zz-1} {3-4} {5-6}", "{3-4}"},
        {"{{7-8}}", "{7-8}"},
        {"report.pdf", ""},
        {"{1-2/../x}", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printer::findJobName(c.title), c.name) << c.title;
}

TEST(DriverFolder, EachMachineHasItsFolderOrANumberForTheLog)
{
    const struct {
        const char* machine;
        const char* folder;
        int architecture;
    } cases[] = {
        {"x86_64", "x64/", 0}, {"i686", "x86/", 0}, {"i386", "x86/", 0},     {"aarch64", "", 12},
        {"armv7l", "", 5},     {"ia64", "", 6},     {"riscv64", "", 0xFFFF}, {"", "", 0xFFFF},
    };
    for (const auto& c : cases) {
        int architecture = -1;
        EXPECT_EQ(printer::driverSubFolder(c.machine, &architecture), c.folder) << c.machine;
        EXPECT_EQ(architecture, c.architecture) << c.machine;
    }
}

TEST(SafeTree, RemovesFoldersAndLinksButNeverWhatTheLinksName)
{
    ScratchDir scratch;
    const std::string tree = scratch.path() + "tree/";
    const std::string outside = scratch.path() + "outside/";
    makeDirs(outside + "inner");
    writeFile(outside + "inner/keep", "keep");
    makeDirs(tree + "a/b/c");
    writeFile(tree + "a/b/c/file", "x", 0400);
    symlink(outside.c_str(), (tree + "a/to-outside").c_str());
    symlink((outside + "inner/keep").c_str(), (tree + "a/b/to-file").c_str());
    symlink("dangling", (tree + "dangling").c_str());
    mkfifo((tree + "fifo").c_str(), 0600);

    EXPECT_TRUE(printer::removeTree(tree));
    EXPECT_FALSE(exists(tree));
    EXPECT_EQ(readFile(outside + "inner/keep"), "keep");
    // Gone already: nothing left to do.
    EXPECT_TRUE(printer::removeTree(tree));
    EXPECT_FALSE(printer::removeTree(""));
}

TEST(SafeTree, TrustedFilesAreThisAccountsAndWritableByNoOneElse)
{
    ScratchDir scratch;
    const std::string base = scratch.path();
    makeDirs(base + "ZTPrint/x64", 0755);
    writeFile(base + "ZTPrint/x64/file", "x", 0644);
    int fd = printer::openTrustedFile(base, "ZTPrint/x64/file", geteuid());
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        close(fd);
    EXPECT_EQ(printer::openTrustedFile(base, "ZTPrint/x64/file", geteuid() + 1), -EPERM);
    EXPECT_EQ(printer::openTrustedFile(base, "ZTPrint/../ZTPrint/x64/file", geteuid()), -EINVAL);
    EXPECT_EQ(printer::openTrustedFile(base, "ZTPrint/x64", geteuid()), -EPERM);
    EXPECT_EQ(printer::openTrustedFile(base, "ZTPrint/x64/missing", geteuid()), -ENOENT);
    symlink((base + "ZTPrint/x64").c_str(), (base + "ZTPrint/x86").c_str());
    EXPECT_EQ(printer::openTrustedFile(base, "ZTPrint/x86/file", geteuid()), -EPERM);
}

} // namespace

namespace {

// The pages of a finished job come only from the print folder, only for the print
// service's job, and only as many as the job file counts and the folder holds.
TEST(JobPages, OnlyThisJobsPagesFromThePrintFolderAreCollected)
{
    ScratchDir scratch;
    const std::string dataDir = scratch.path();
    const std::string name = "{1a-2}";
    ASSERT_TRUE(printer::writeJobFile(dataDir, name, name, printer::makeJobToken()));
    struct stat st {};
    ASSERT_EQ(stat(printer::jobIniPath(dataDir, name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(printer::readJobState(dataDir, name), 1);
    for (int page = 1; page <= 3; ++page)
        ASSERT_TRUE(writeFile(printer::pageFilePath(dataDir, 41, page), "png"));
    makeDirs(dataDir + "elsewhere", 0700);
    writeFile(dataDir + "elsewhere/41_4.png", "png");

    const struct {
        const char* name;
        std::string jobId, count, output;
        int expectedJob;
        int maxPages;
        int pages; // -1: refused
    } cases[] = {
        {"finished job", "41", "3", "", 41, 300, 3},
        {"another job's id", "40", "3", "", 41, 300, -1},
        {"count beyond the files present", "41", "4", dataDir + "elsewhere/", 41, 300, -1},
        {"count beyond the page limit", "41", "3", "", 41, 2, -1},
        {"no pages", "41", "0", "", 41, 300, -1},
        {"output elsewhere is not followed", "41", "3", "/tmp/", 41, 300, 3},
    };
    for (const auto& c : cases) {
        platform::IniFile ini(printer::jobIniPath(dataDir, name));
        ini.writeString("CFG", "JobID", c.jobId.c_str());
        ini.writeString("CFG", "Count", c.count.c_str());
        ini.writeString("CFG", "OutPut",
                        (c.output.empty() ? printer::printFolder(dataDir) : c.output).c_str());
        ini.writeString("CFG", "STATE", "2");
        std::vector<std::string> pages;
        std::string why;
        const bool ok = printer::collectJobPages(dataDir, name, c.expectedJob, c.maxPages, pages, &why);
        EXPECT_EQ(ok ? int(pages.size()) : -1, c.pages) << c.name << ": " << why;
        if (ok) {
            EXPECT_EQ(pages.front(), printer::pageFilePath(dataDir, 41, 1)) << c.name;
        }
    }
    EXPECT_EQ(printer::readJobState(dataDir, name), 2);
    printer::removeJobFile(dataDir, name);
    EXPECT_FALSE(exists(printer::jobIniPath(dataDir, name)));
    EXPECT_FALSE(exists(printer::jobIniPath(dataDir, name) + ".lock"));
}

} // namespace
