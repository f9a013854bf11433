// The member status dialog: figures, delay wording, the row limit, retargeting and the
// answers that arrive late for the member shown before.
#include "meeting/members/ui/userStatusWidget.h"

#include "MemberUiFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>

using membertest::member;

namespace {

class UserStatus : public MemberUiTest {
  protected:
    void SetUp() override { login(1, {member(1, "Me"), member(2, "Amy"), member(3, "Bo")}); }
    void TearDown() override { delete userStatusWidget::current(); }

    void answer(short termID, const Conference::StringStringMap& status)
    {
        emit lib.s_getUserStatusRsp(status, 0, termID);
    }
};

TEST_F(UserStatus, FiguresAndDelays)
{
    userStatusWidget::showStatus(nullptr, 2);
    userStatusWidget* dlg = userStatusWidget::current();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Amy's system status");
    answer(2, {{"valueTime", "77"},
               {"networkType", "Wired"},
               {"connectionType", "2"},
               {"accessid", "acc-1"},
               {"networkScore", "8"},
               {"cpuNuclear", "4"},
               {"cpuMHzSpeed", "2400"},
               {"sysCpuUsage", "12"},
               {"usagePhys", "40"},
               {"delayInfo", R"([{"time":0,"delay":-1},{"time":0,"delay":16},{"time":0,"delay":17}])"}});
    EXPECT_EQ(dlg->valueTime(), 77);
    EXPECT_EQ(dlg->fieldText("lineEdit_cpuGHzSpeed"), "4*2.40GHz");
    EXPECT_EQ(dlg->fieldText("lineEdit_sysCpuUsage"), "12%");
    EXPECT_EQ(dlg->fieldText("lineEdit_appCpuUsage"), "%");
    EXPECT_EQ(dlg->networkingTitle(), "Networking:Wired,TCP,acc-1");
    userUpingPage* page = dlg->upingPage();
    EXPECT_EQ(page->title()->text(), "Network is not good");
    EXPECT_EQ(page->title()->styleSheet(), "color: rgb(255,85,0);");
    ASSERT_EQ(page->list()->count(), 3);
    EXPECT_TRUE(page->list()->item(0)->text().endsWith(" time out!"));
    EXPECT_TRUE(page->list()->item(1)->text().endsWith(" delay <10ms"));
    EXPECT_TRUE(page->list()->item(2)->text().endsWith(" delay =17ms"));

    // Broken delay text: figures change, no rows.
    answer(2, {{"networkScore", "10"}, {"delayInfo", "not json"}});
    EXPECT_EQ(page->list()->count(), 3);
    EXPECT_EQ(page->title()->text(), "Network is very good");
}

TEST_F(UserStatus, RowLimitAndFailures)
{
    userStatusWidget::showStatus(nullptr, 2);
    userUpingPage* page = userStatusWidget::current()->upingPage();
    for (int i = 0; i < 105; ++i)
        page->addText(QString("row %1").arg(i));
    EXPECT_EQ(page->list()->count(), 100);
    EXPECT_EQ(page->list()->item(0)->text(), "row 5");
    emit lib.s_getUserStatusFailed(2, 0);
    EXPECT_EQ(page->title()->text(), "Failed to get the system status!");
}

TEST_F(UserStatus, RetargetDropsTheEarlierMembersLateAnswers)
{
    userStatusWidget::showStatus(nullptr, 2);
    QPointer<userStatusWidget> first = userStatusWidget::current();
    answer(2, {{"valueTime", "5"}, {"sysInfo", "Amy's box"}});
    userStatusWidget::showStatus(nullptr, 3);
    ASSERT_EQ(userStatusWidget::current(), first.data());
    EXPECT_EQ(first->termID(), 3);
    EXPECT_EQ(first->valueTime(), 0);
    EXPECT_EQ(first->windowTitle(), "Bo's system status");
    // Amy's answer arriving now is not Bo's.
    answer(2, {{"valueTime", "9"}, {"cpuNuclear", "8"}, {"cpuMHzSpeed", "3000"}});
    EXPECT_EQ(first->valueTime(), 0);
    EXPECT_EQ(first->fieldText("lineEdit_cpuGHzSpeed"), "");
    answer(3, {{"valueTime", "4"}});
    EXPECT_EQ(first->valueTime(), 4);
}

} // namespace

TEST(UserStatusDelays, ATimeOutsideTheClockReadsAsTheEpoch)
{
    const QStringList epoch = delayRowsOf(R"([{"time":0,"delay":12}])");
    ASSERT_EQ(epoch.size(), 1);
    for (const char* time : {"1e300", "-5", "1e11"}) {
        SCOPED_TRACE(time);
        const QStringList rows = delayRowsOf(QString(R"([{"time":%1,"delay":12}])").arg(time));
        ASSERT_EQ(rows.size(), 1);
        if (QByteArray(time) != "1e11") {
            EXPECT_EQ(rows.first(), epoch.first());
        }
    }
}
