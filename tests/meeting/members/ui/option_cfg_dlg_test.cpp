// The host's options and permissions dialog: which boxes the option word and the own
// right codes check, and exactly which requests OK sends.
#include "MemberDlgFixture.h"

#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/OptionCfgDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

const char* const kOptionBoxes[] = {
    "openmic_checkBox",     "micopenConfirm_checkBox", "call_checkBox", "promTone_checkBox",
    "ckBox_ChangeNickname", "ckBox_Invisible",         "ckBox_SendPic", "ckBox_SendURL"};

class OptionCfgDlgTest : public MemberDlgTest {
  protected:
    OptionCfgDlg* open(int option, std::vector<Ice::Byte> rights = {})
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        login(1, {with(membertest::member(1, "host", Conference::HOST_AT), 3, rights)}, option);
        OptionCfgDlg::showInstance(&parent);
        return OptionCfgDlg::current();
    }
    static QCheckBox* box(OptionCfgDlg* d, const char* name) { return child<QCheckBox>(d, name); }
    static void ok(OptionCfgDlg* d) { child<QPushButton>(d, "ok_pushButton")->click(); }
};

TEST_F(OptionCfgDlgTest, BoxesFollowTheOptionWordWithInvertedSenses)
{
    // One row per box: the bit it shows and whether it shows the bit cleared.
    struct Row {
        const char* box;
        int bit;
        bool inverted;
    } rows[] = {{"openmic_checkBox", 0x2, true},        {"micopenConfirm_checkBox", 0x4, true},
                {"call_checkBox", 0x8, false},          {"promTone_checkBox", 0x80, false},
                {"ckBox_ChangeNickname", 0x100, false}, {"ckBox_Invisible", 0x200, false},
                {"ckBox_SendPic", 0x400, true},         {"ckBox_SendURL", 0x800, true}};
    for (const Row& row : rows) {
        for (bool set : {false, true}) {
            OptionCfgDlg* d = open(0x1 | (set ? row.bit : 0));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(box(d, row.box)->isChecked(), set != row.inverted) << row.box << " set " << set;

            // Flipping the box and pressing OK sends exactly that bit flipped.
            box(d, row.box)->toggle();
            ok(d);
            ASSERT_EQ(lib.options.size(), 1u) << row.box;
            EXPECT_EQ(lib.options.back(), 0x1 | (set ? 0 : row.bit)) << row.box;
            lib.options.clear();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(OptionCfgDlg::current(), nullptr);
        }
    }
}

TEST_F(OptionCfgDlgTest, OkWithoutChangeSendsOnlyTheMissingAlwaysBit)
{
    const struct {
        int option;
        std::vector<int> sent;
    } cases[] = {{0x0, {0x1}}, {0x1, {}}, {0x1 | 0x200 | 0x400, {}}, {0x6, {0x7}}};
    for (const auto& c : cases) {
        OptionCfgDlg* d = open(c.option, {110, 11});
        ok(d);
        EXPECT_EQ(lib.options, c.sent) << std::hex << c.option;
        EXPECT_TRUE(lib.rightChanges.empty());
        lib.options.clear();
    }
}

TEST_F(OptionCfgDlgTest, BitsWithoutABoxKeepTheServerValues)
{
    const int others = 0x10 | 0x20 | 0x40 | 0x1000 | 0x40000;
    OptionCfgDlg* d = open(0x1 | others);
    box(d, "ckBox_Invisible")->setChecked(true);
    ok(d);
    ASSERT_EQ(lib.options.size(), 1u);
    EXPECT_EQ(lib.options[0], 0x1 | others | 0x200);
}

TEST_F(OptionCfgDlgTest, RightsAreSentAsOneRecordForAllAttendees)
{
    // 2 is no attendee box: neither shown nor sent.
    OptionCfgDlg* d = open(0x1, {110, 1, 2});
    const struct {
        const char* box;
        bool checked;
    } loaded[] = {{"ckBox_CreateWB", true}, {"ckBox_SaveWB", false}, {"ckBox_PrivChat", false},
                  {"ckBox_PubChat", true},  {"ckBox_Record", false}, {"ckBox_FileUpload", false}};
    for (const auto& l : loaded)
        EXPECT_EQ(box(d, l.box)->isChecked(), l.checked) << l.box;

    box(d, "ckBox_Record")->setChecked(true);
    box(d, "ckBox_PubChat")->setChecked(false);
    ok(d);
    ASSERT_EQ(lib.rightChanges.size(), 1u);
    ASSERT_EQ(lib.rightChanges[0].size(), 1u);
    const Conference::ChangedRights& r = lib.rightChanges[0][0];
    EXPECT_EQ(r.termID, 0);
    EXPECT_EQ(r.addRights, std::vector<Ice::Byte>{11});
    EXPECT_EQ(r.delRights, std::vector<Ice::Byte>{1});
    EXPECT_TRUE(lib.options.empty());
}

TEST_F(OptionCfgDlgTest, RightCodesByIndex)
{
    const int expected[] = {110, 114, 4, 1, 11, 5, 5, 5};
    for (int i = -1; i < 7; ++i)
        EXPECT_EQ(OptionCfgDlg::rightCodeOf(i), i < 0 ? 5 : expected[i]) << i;
}

TEST_F(OptionCfgDlgTest, ChoosingTheActionAgainKeepsTheUsersChanges)
{
    OptionCfgDlg* d = open(0x1);
    box(d, "ckBox_Invisible")->setChecked(true);
    OptionCfgDlg::showInstance(&parent);
    EXPECT_EQ(OptionCfgDlg::current(), d);
    EXPECT_TRUE(box(d, "ckBox_Invisible")->isChecked());
    child<QPushButton>(d, "cancel_pushButton")->click();
    EXPECT_TRUE(lib.options.empty());
}

TEST_F(OptionCfgDlgTest, AttendeeWordFollowsTheBusiness)
{
    for (int business : {0, 1}) {
        UIBusinessMgr::instance().setBusinessType(business);
        OptionCfgDlg* d = open(0x1);
        const QString word = business == 1 ? "Student" : "General attendee";
        EXPECT_EQ(child<QGroupBox>(d, "groupBox")->title().toStdString(),
                  ("Permissions of " + word).toStdString());
        EXPECT_EQ(box(d, "ckBox_PrivChat")->text().toStdString(),
                  ("Private chat between " + word).toStdString());
        d->close();
    }
    UIBusinessMgr::instance().setBusinessType(0);
}

} // namespace
