#include "meeting/core/settings/OemInfo.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "tests/meeting/core/FakeLauncher.h"

#include <gtest/gtest.h>

namespace {

class OemInfoTest : public ProgramDirTest {
  protected:
    FakeLauncher launcher;
    MemorySettings settings;
};

TEST_F(OemInfoTest, ReadsEveryResourceOfTheLauncher)
{
    launcher.setString(1000, "Product");
    launcher.setString(1001, "Company");
    launcher.setString(1002, "portal.example.test");
    launcher.setString(1003, "ORSAL");
    launcher.setString(1005, "a.test;b.test");
    launcher.setString(1006, "ForMeeting");
    launcher.setString(1007, "tunnel=1");
    const OemInfo oem(launcher.table(), &settings);
    EXPECT_EQ(oem.productName(), "Product");
    EXPECT_EQ(oem.company(), "Company");
    EXPECT_EQ(oem.webHost(), "portal.example.test");
    EXPECT_EQ(oem.currentServer(), "portal.example.test");
    EXPECT_EQ(oem.oemId(), "ORSAL");
    EXPECT_EQ(oem.getUrl(0), "a.test;b.test");
    EXPECT_EQ(oem.getUrl(1), "a.test;b.test");
    EXPECT_EQ(oem.businessText(), "ForMeeting");
    EXPECT_EQ(oem.tunnelParams(), "tunnel=1");
}

TEST_F(OemInfoTest, TranslatableTextFollowsTheLanguage)
{
    struct Row {
        const char* text;
        const char* language;
        const char* expected;
    };
    const Row rows[] = {
        {"Default{}zh_CN:Chinese", "zh_CN", "Chinese"},
        {"Default{}zh_CN:Chinese", "en", "Default"},
        {"Default{}zh_CN:Chinese", "", "Default"},
        {"Default{}zh_CN:Chinese{}en:English", "en", "English"},
        {"Default{}ZH_CN:Chinese", "zh_CN", "Default"}, // the language name is compared with case
        {"Whole text", "zh_CN", "Whole text"},
        {"en:First{}Second", "en", "First"},
        {"{}zh_CN:Only", "en", ""},
        {"Default{}zh_CN:", "zh_CN", ""},
    };
    for (const Row& row : rows) {
        FakeLauncher own;
        own.setString(1000, row.text);
        MemorySettings ownSettings;
        ownSettings.setString(OemInfo::SET_LANGUAGE, row.language);
        const OemInfo oem(own.table(), &ownSettings);
        EXPECT_EQ(oem.productName(), QString::fromUtf8(row.expected)) << row.text << " / " << row.language;
        EXPECT_EQ(oem.loadResString(1000), QString::fromUtf8(row.expected));
    }
}

TEST_F(OemInfoTest, NonAsciiResourceTextsSurvive)
{
    launcher.setString(1000, "Zentor{}zh_CN:\xE6\x9C\x83\xE8\xAD\xB0");
    settings.setString(OemInfo::SET_LANGUAGE, "zh_CN");
    const OemInfo oem(launcher.table(), &settings);
    EXPECT_EQ(oem.productName(), QString::fromUtf8("\xE6\x9C\x83\xE8\xAD\xB0"));
}

TEST_F(OemInfoTest, MissingResourceIsEmptyAndLogged)
{
    LogCapture log(programDir.path());
    launcher.setString(1000, "Product");
    const OemInfo oem(launcher.table(), &settings);
    EXPECT_TRUE(oem.tunnelParams().isEmpty());
    EXPECT_EQ(log.count("Get resouce(1007) failed! (err:2)"), 1);
    EXPECT_EQ(log.count("Get resouce(1000)"), 0);

    const OemInfo none(nullptr, nullptr);
    EXPECT_TRUE(none.productName().isEmpty());
    EXPECT_TRUE(none.appIcon().isNull());
    EXPECT_EQ(log.count("Get resouce(1000) failed!"), 1);
}

TEST_F(OemInfoTest, EditionTable)
{
    const char* codes[] = {"ZENTOR", "OMBU", "WELMO", "DRAVIK", "ORSAL", "PRAXO", "TOMBAX"};
    for (int row = 0; row < 7; ++row) {
        FakeLauncher own;
        own.setString(1003, codes[row]);
        const OemInfo oem(own.table(), nullptr);
        for (int other = -1; other <= 7; ++other)
            EXPECT_EQ(oem.isOEM(other), other == row) << codes[row] << " row " << other;
        EXPECT_STREQ(OemInfo::editionCode(row), codes[row]);
    }
    for (const char* code : {"zentor", "ZENTOR ", "ZENTORX", ""}) {
        FakeLauncher own;
        own.setString(1003, code);
        const OemInfo oem(own.table(), nullptr);
        EXPECT_FALSE(oem.isOEM(OEM_ZENTOR)) << code;
    }
}

TEST_F(OemInfoTest, PortalAddresses)
{
    launcher.setString(1002, "http://portal.test");
    launcher.setString(1005, "x;y");
    const OemInfo oem(launcher.table(), &settings);
    EXPECT_EQ(oem.getUrl(22), "http://portal.test/servlet/ClientLogin");
    EXPECT_EQ(oem.getUrl(2), "http://portal.test/entrance");
    EXPECT_EQ(oem.getUrl(33), "http://portal.test/servlet/httpping");
    EXPECT_EQ(oem.getUrl(99), "http://portal.test");
    EXPECT_EQ(oem.getUrl(1), "x;y");
    const std::pair<int, const char*> paths[] = {
        {3, "/default.action#contact"},
        {12, "/create_duzazuderi"},
        {18, "/readnews_voiceSethelp.action"},
        {24, "/servlet/ClientStartMeet2"},
        {30, "/groups"},
        {31, "/his"},
        {32, "/add"},
        {1, ""},
        {34, ""},
        {-2, ""},
    };
    for (const auto& path : paths)
        EXPECT_EQ(OemInfo::urlPath(path.first), path.second) << path.first;
}

TEST_F(OemInfoTest, ConfiguredServerListIsStoredAndRestored)
{
    launcher.setString(1002, "web.test");
    launcher.setString(1005, "builtin1;builtin2");
    OemInfo oem(launcher.table(), &settings);

    oem.setCfgServerList("A;B");
    EXPECT_EQ(oem.currentServer(), "A");
    EXPECT_EQ(oem.getUrl(1), "A;B");
    EXPECT_EQ(oem.getUrl(0), "builtin1;builtin2");
    EXPECT_EQ(settings.getString(OemInfo::SET_CFG_MEET_SVR), "A;B");
    EXPECT_EQ(settings.getInt(OemInfo::SET_USE_CFG_MEET_SVR, -1), 1);

    // The next start applies the configured list again.
    const OemInfo next(launcher.table(), &settings);
    EXPECT_EQ(next.currentServer(), "A");
    EXPECT_EQ(next.getUrl(1), "A;B");

    oem.setCfgServerList(";;");
    EXPECT_EQ(oem.currentServer(), "web.test");
    EXPECT_EQ(oem.getUrl(1), "builtin1;builtin2");
    EXPECT_EQ(settings.getInt(OemInfo::SET_USE_CFG_MEET_SVR, -1), 0);

    const OemInfo restored(launcher.table(), &settings);
    EXPECT_EQ(restored.currentServer(), "web.test");
}

TEST_F(OemInfoTest, IconCollectsTheSizesTheLauncherHas)
{
    launcher.addIcon(16, qRgb(255, 0, 0));
    launcher.addIcon(48, qRgb(0, 255, 0));
    launcher.addIcon(256, qRgb(0, 0, 255));
    launcher.addIcon(20, qRgb(0, 0, 0)); // not a size that is asked for
    const OemInfo oem(launcher.table(), nullptr);
    const QList<QSize> sizes = oem.appIcon().availableSizes();
    EXPECT_EQ(sizes.size(), 3);
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
    EXPECT_EQ(oem.appPixmap(48, 48).toImage().pixel(10, 10), qRgb(0, 255, 0));
}

TEST_F(OemInfoTest, ProcessInstanceReadsTheLauncherTableGivenToTheLibrary)
{
    // The process instance is built once; this test is the only one that builds it.
    static FakeLauncher processLauncher;
    processLauncher.setString(1000, "Process product");
    setLauncherResources(processLauncher.table());
    EXPECT_EQ(OemInfo::instance().productName(), "Process product");
    EXPECT_EQ(&OemInfo::instance(), &OemInfo::instance());
}

} // namespace
