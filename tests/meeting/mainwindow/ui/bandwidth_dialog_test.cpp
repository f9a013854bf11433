// The bandwidth-heavy programs' dialog: its end button ends the checked programs and
// names the ones that would not end.
#include "meeting/mainwindow/ui/processDUI.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

TEST(BandwidthDialog, EndsTheCheckedProgramsAndNamesFailures)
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

} // namespace
