// The about box: the product lines or, for support staff, the start parameters with
// their secrets hidden; and the service-mode access code typed into the notices, which
// widens a plain attendee's member menu.
#include "PageTestSupport.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/MemberMenu.h"
#include "meeting/core/app/ModuleActionContext.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/mainwindow/ui/about.h"
#include "meeting/widgets/CToolTip.h"
#include "support/TempProgramDir.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

constexpr int kShowStartParameters = 1011;
constexpr int kServiceAccessCode = 2040;

class AboutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // The process-wide settings store stays in the folder of its first use.
        static TempProgramDir dir;
    }
    void SetUp() override
    {
        ActionMgr::instance().setServiceMode(false);
        getAppDataSaveFile()->setCString(kServiceAccessCode, nullptr);
        getAppDataSaveFile()->setInt(kShowStartParameters, 0);
    }

    // Opens a fresh box, types the keys into its notices and closes it again.
    bool typeInFreshBox(const QList<int>& keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QPointer<about> box = about::instance(nullptr);
        EXPECT_EQ(about::instance(nullptr), box.data()) << "one box at a time";
        auto* notices = box->findChild<QTextEdit*>("textState");
        const QString before = notices->toPlainText();
        for (int key : keys)
            QTest::keyClick(notices, static_cast<Qt::Key>(key), modifiers);
        EXPECT_EQ(notices->toPlainText(), before) << "the notices stay as they are";
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
        EXPECT_EQ(about::current(), nullptr);
        return ActionMgr::instance().isServiceMode();
    }
};

QList<int> keysOf(const char* letters)
{
    QList<int> keys;
    for (const char* c = letters; *c; ++c)
        keys << (Qt::Key_A + (*c | 0x20) - 'a');
    return keys;
}

TEST_F(AboutTest, TheAccessCodeSwitchesTheServiceModeOn)
{
    struct Case {
        const char* name;
        QList<int> keys;
        bool on;
    };
    const QList<Case> cases = {
        {"typed in lower case", keysOf("ztmgr"), true},
        {"after another key", QList<int>{Qt::Key_X} + keysOf("ztmgr"), false},
        {"with Shift pressed first", QList<int>{Qt::Key_Shift} + keysOf("ztmgr"), false},
        {"a prefix only", keysOf("ztmg"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionMgr::instance().setServiceMode(false);
        EXPECT_EQ(typeInFreshBox(c.keys), c.on);
    }
}

TestMembers* g_members = nullptr;

// The ids of the member menu the member list and the video tiles show for a terminal.
QList<int> memberMenuIds(short termId)
{
    QMenu menu;
    buildMemberMenu(&menu, termId);
    QList<int> ids;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            ids << action->data().toInt();
    return ids;
}

TEST_F(AboutTest, TheAccessCodeOffersAnAttendeeTheOthersSettingsAndStatus)
{
    TestMembers members;
    g_members = &members;
    ModuleRegistry& registry = ModuleRegistry::instance();
    registry.addFactory(MODULE_MEMBER, [] { return static_cast<CModelBase*>(g_members); });
    registry.createAll();
    ModuleActionContext context;
    ActionMgr::instance().initActions();
    ActionMgr::instance().setContext(&context);
    ASSERT_TRUE(members.loginAs(Conference::NORMAL_AT));
    constexpr short kOther = 2, kSelf = 1;

    EXPECT_EQ(memberMenuIds(kOther), QList<int>{}) << "a plain attendee acts on nobody else";
    EXPECT_TRUE(typeInFreshBox(keysOf("ztmgr")));
    EXPECT_EQ(memberMenuIds(kOther), (QList<int>{ACT_REMOTE_AV_SETTING, ACT_USER_SYSTEM_STATUS}));
    const QList<int> own = memberMenuIds(kSelf);
    EXPECT_FALSE(own.contains(ACT_REMOTE_AV_SETTING));
    EXPECT_FALSE(own.contains(ACT_USER_SYSTEM_STATUS));
    EXPECT_TRUE(own.contains(ACT_MY_SYSTEM_STATUS));

    ActionMgr::instance().setServiceMode(false);
    ActionMgr::instance().setContext(nullptr);
    g_members = nullptr;
    registry.createAll();
}

TEST_F(AboutTest, SuccessTipShowsNextToTheNoticesOnlyOnAMatch)
{
    for (const bool match : {false, true}) {
        SCOPED_TRACE(match ? "the code" : "another word");
        QPointer<about> box = about::instance(nullptr);
        box->show();
        auto* notices = box->findChild<QTextEdit*>("textState");
        for (int key : keysOf(match ? "ztmgr" : "ztmgx"))
            QTest::keyClick(notices, static_cast<Qt::Key>(key));
        CToolTip* tip = CToolTip::current();
        if (!match) {
            EXPECT_TRUE(tip == nullptr || !tip->isVisible()) << "no tip for a wrong code";
        } else {
            ASSERT_NE(tip, nullptr);
            EXPECT_TRUE(tip->isVisible());
            EXPECT_EQ(tip->findChild<QLabel*>()->text(), "Success!");
            EXPECT_EQ(tip->parentWidget(), box.data());
            // Its pointer aims at the notices box.
            const QRect around =
                QRect(notices->mapToGlobal(QPoint(0, 0)), notices->size()).adjusted(-40, -40, 40, 40);
            EXPECT_TRUE(around.contains(tip->mapToGlobal(tip->triangle()[0])))
                << "tip apex away from the notices";
        }
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ActionMgr::instance().setServiceMode(false);
    }
}

TEST_F(AboutTest, TheAccessCodeIsASettingAndEmptySwitchesTheEntryOff)
{
    getAppDataSaveFile()->setString(kServiceAccessCode, "Abcde");
    EXPECT_FALSE(typeInFreshBox(keysOf("ztmgr")));
    EXPECT_TRUE(typeInFreshBox(keysOf("abcde")));
    ActionMgr::instance().setServiceMode(false);
    getAppDataSaveFile()->setString(kServiceAccessCode, "");
    EXPECT_FALSE(typeInFreshBox(keysOf("ztmgr")));
    EXPECT_FALSE(typeInFreshBox({}));
}

TEST_F(AboutTest, NoticesOrStartParametersWithoutSecrets)
{
    MeetParamList& params = MeetParamList::instance();
    params.clear();
    params.fromText(
        "-MEET=8123;meetsecret;oemsecret\n-ACNT=5;1;alice;616c696365\n-DOMAIN=3\n-TUNNELKEY=tk123\n");
    {
        about* box = about::instance(nullptr);
        const QString text = box->findChild<QTextEdit*>("textState")->toPlainText();
        EXPECT_TRUE(text.endsWith("use the ffmpeg open source code"));
        EXPECT_TRUE(text.contains(" use the QT open source code\n"));
        delete box;
    }
    getAppDataSaveFile()->setInt(kShowStartParameters, 1);
    about* box = about::instance(nullptr);
    const QString text = box->findChild<QTextEdit*>("textState")->toPlainText();
    EXPECT_TRUE(text.contains("\n\n-MEET=8123;")) << text.toStdString();
    // The third field of the account is its access key: hidden; the nickname stays.
    EXPECT_TRUE(text.contains("-ACNT=5;1;"));
    EXPECT_TRUE(text.contains(";616c696365\n"));
    EXPECT_FALSE(text.contains(";alice;"));
    EXPECT_TRUE(text.contains("-DOMAIN=3\n"));
    EXPECT_FALSE(text.contains("meetsecret"));
    EXPECT_FALSE(text.contains("oemsecret"));
    EXPECT_FALSE(text.contains("tk123"));
    EXPECT_TRUE(box->windowTitle().startsWith("About "));
    delete box;
    params.clear();
}

} // namespace
