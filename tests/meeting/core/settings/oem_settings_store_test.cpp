#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/OemSettingsStore.h"
#include "support/TempProgramDir.h"
#include "tests/meeting/core/FakeLauncher.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class OemSettingsStoreTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        launcher.setString(OemInfo::RES_PRODUCT_NAME, "Product{}zh_CN:Chanpin");
        launcher.setString(OemInfo::RES_WEB_HOST, "portal.example.test");
        launcher.setString(OemInfo::RES_SERVER_LIST, "built-in.test");
    }

    // The user's settings file as a previous run left it.
    void writeUserCfg(const QByteArray& lines)
    {
        QFile file(programDir.file("UserCfg.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[CFG]\n" + lines);
    }

    QByteArray userCfg() const
    {
        QFile file(programDir.file("UserCfg.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeLauncher launcher;
};

TEST_F(OemSettingsStoreTest, ReadsLanguageAndConfiguredServersFromTheUserSettings)
{
    writeUserCfg("Language=zh_CN\ncfgMeetSvr=a.test;b.test\nuseCfgMeetSvr=1\n");
    CAppDataSaveFileI store(programDir.path());
    OemSettingsStore settings(store);
    const OemInfo oem(launcher.table(), &settings);
    EXPECT_EQ(oem.productName(), "Chanpin");
    EXPECT_EQ(oem.currentServer(), "a.test");
    EXPECT_EQ(oem.getUrl(0), "built-in.test");
    EXPECT_EQ(oem.getUrl(1), "a.test;b.test");
}

TEST_F(OemSettingsStoreTest, ConfiguredListNotInUseIsIgnored)
{
    writeUserCfg("cfgMeetSvr=a.test;b.test\nuseCfgMeetSvr=0\n");
    CAppDataSaveFileI store(programDir.path());
    OemSettingsStore settings(store);
    const OemInfo oem(launcher.table(), &settings);
    EXPECT_EQ(oem.productName(), "Product");
    EXPECT_EQ(oem.currentServer(), "portal.example.test");
    EXPECT_EQ(oem.getUrl(1), "built-in.test");
}

TEST_F(OemSettingsStoreTest, ServerListChoiceIsKeptForTheNextStart)
{
    {
        CAppDataSaveFileI store(programDir.path());
        OemSettingsStore settings(store);
        OemInfo oem(launcher.table(), &settings);
        oem.setCfgServerList("c.test;d.test");
    }
    EXPECT_TRUE(userCfg().contains("cfgMeetSvr=c.test;d.test"));
    EXPECT_TRUE(userCfg().contains("useCfgMeetSvr=1"));
    {
        CAppDataSaveFileI store(programDir.path());
        OemSettingsStore settings(store);
        OemInfo oem(launcher.table(), &settings);
        EXPECT_EQ(oem.currentServer(), "c.test");
        oem.setCfgServerList(";;");
        EXPECT_EQ(oem.currentServer(), "portal.example.test");
    }
    EXPECT_TRUE(userCfg().contains("useCfgMeetSvr=0"));
    CAppDataSaveFileI store(programDir.path());
    OemSettingsStore settings(store);
    const OemInfo oem(launcher.table(), &settings);
    EXPECT_EQ(oem.currentServer(), "portal.example.test");
    EXPECT_EQ(oem.getUrl(1), "built-in.test");
}

// The process-wide store settles on the program directory at its first use, so this
// executable uses it in this one test only.
TEST_F(OemSettingsStoreTest, ProcessSettingsAreTheProgramDirectorysStore)
{
    writeUserCfg("Language=zh_CN\ncfgMeetSvr=e.test\nuseCfgMeetSvr=1\n");
    OemSettings* settings = defaultOemSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(defaultOemSettings(), settings);
    const OemInfo oem(launcher.table(), settings);
    EXPECT_EQ(oem.productName(), "Chanpin");
    EXPECT_EQ(oem.currentServer(), "e.test");
    settings->setString(OemInfo::SET_LANGUAGE, "en");
    EXPECT_EQ(getAppDataSaveFile()->getString(OemInfo::SET_LANGUAGE), "en");
    EXPECT_TRUE(userCfg().contains("Language=en"));
}

} // namespace
