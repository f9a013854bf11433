// The bandwidth-heavy program check on a scripted process list, and ending a real
// process only while its id still names the program.
#include "meeting/core/app/BandwidthPrograms.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

QList<uint32_t> pidsOf(const QList<BandwidthProgram>& found)
{
    QList<uint32_t> pids;
    for (const BandwidthProgram& p : found)
        pids << p.pid;
    return pids;
}

TEST(BandwidthPrograms, FoundByNameWithoutCaseAndSortedByKind)
{
    const QList<RunningProcess> processes = {
        {10, {"bash"}},
        {11, {"qqdownload.EXE"}},                   // kind 10, case differs
        {12, {"wine64-preloader", "Funshion.exe"}}, // kind 2, a Windows program under Wine
        {13, {"Thunder.exe.old"}},                  // not the same name
        {14, {"TTLIVE PLAYER.exe"}},                // kind 26, a blank in the name
    };
    const QList<BandwidthProgram> found = bandwidth::findPrograms(processes);
    EXPECT_EQ(pidsOf(found), (QList<uint32_t>{12, 11, 14}));
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].fileName, "Funshion.exe");
    EXPECT_EQ(found[0].description, "Fengxing network video");
    EXPECT_EQ(found[0].kind, 2);
    EXPECT_EQ(found[1].fileName, "QQDownload.exe");
    EXPECT_TRUE(bandwidth::findPrograms({{20, {"bash"}}, {21, {"Xorg"}}}).isEmpty());
    EXPECT_EQ(bandwidth::descriptionOfKind(7), "");
    // Only the first 30 characters count.
    EXPECT_TRUE(
        bandwidth::sameProgram("abcdefghijklmnopqrstuvwxyz1234-tail", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
}

TEST(BandwidthPrograms, AReusedIdIsNotEnded)
{
    QProcess sleeper;
    sleeper.start("sleep", {"60"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const auto pid = static_cast<uint32_t>(sleeper.processId());
    ASSERT_TRUE(bandwidth::namesOfProcess(pid).contains("sleep"));

    // The id now names another program: left alone.
    EXPECT_FALSE(bandwidth::endProgram({"Thunder.exe", "Thunder download", pid, 0}));
    EXPECT_EQ(sleeper.state(), QProcess::Running);
    // Still the program: ended.
    EXPECT_TRUE(bandwidth::endProgram({"SLEEP", "a sleeper", pid, 0}));
    EXPECT_TRUE(sleeper.waitForFinished(30000));
    EXPECT_FALSE(bandwidth::endProgram({"sleep", "gone", pid, 0}, [](uint32_t) { return QStringList(); }));
}

} // namespace
