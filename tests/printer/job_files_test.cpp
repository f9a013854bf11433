// The rules that keep outside names out of paths and semaphores, and the driver
// folder chosen per machine.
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
