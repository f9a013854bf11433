// The bandwidth-heavy program check on a scripted process list, the dialog's end button,
// and ending a real process only while its id still names the program.
#include "meeting/core/app/processDUI.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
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

TEST(BandwidthPrograms, TheDialogEndsTheCheckedProgramsAndNamesFailures)
{
    const QList<BandwidthProgram> list = {
        {"Funshion.exe", "Fengxing network video", 12, 2},
        {"QQDownload.exe", "QQ download", 11, 10},
    };
    struct Case {
        const char* name;
        QList<bool> checked;
        QList<uint32_t> failing;
        QList<uint32_t> ended;
        QString message;
    };
    const QList<Case> cases = {
        {"none checked", {false, false}, {}, {}, ""},
        {"one of two fails",
         {true, true},
         {11},
         {12, 11},
         "Close the following softs failed, please do it by yourself: \nQQ download\n"},
        {"all end", {true, false}, {}, {12}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<processDUI> dialog = processDUI::instance(list, nullptr);
        EXPECT_EQ(processDUI::current(), dialog.data());
        QList<uint32_t> ended;
        QString message;
        dialog->endProgram = [&](const BandwidthProgram& p) {
            ended << p.pid;
            return !c.failing.contains(p.pid);
        };
        dialog->reportFailures = [&](QWidget*, const QString& text) { message = text; };
        auto* table = dialog->findChild<QTableWidget*>("tableWidget");
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->item(1, 1)->text(), "QQ download");
        for (int row = 0; row < 2; ++row)
            table->item(row, 0)->setCheckState(c.checked[row] ? Qt::Checked : Qt::Unchecked);
        dialog->findChild<QPushButton*>("push_ok")->click();
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(message, c.message);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(processDUI::current(), nullptr);
    }
    auto* dialog = processDUI::instance(list, nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton*>("push_cancel")->text(), "Enter the Meeting");
    delete dialog;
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
