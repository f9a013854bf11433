// The advanced settings dialog: servers, proxy kinds, the proxy test, the bridge box
// and the autostart entry; the language dialog's tip.
#include "PortalUiTestSupport.h"
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/settings/AppParameter.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/ProxySettings.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/advSetting.h"
#include "meeting/portal/ui/languageSel.h"
#include "meeting/portal/ui/ui_LanguageSel.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AdvancedSettings : public ::testing::Test {
  protected:
    void SetUp() override
    {
        clearPortalSettings();
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qunsetenv("HTTP_PROXY");
        qputenv("http_proxy", "http://proxy.example:3128");
    }
    void TearDown() override
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("http_proxy");
        OemInfo::instance().setCfgServerList(QString());
    }
    QTemporaryDir config;
};

TEST_F(AdvancedSettings, ServerBoxStoresTheTypedListOrTheDefault)
{
    {
        advSetting dialog(nullptr);
        QSignalSpy net(&dialog, &advSetting::s_netCfgChanged);
        QSignalSpy base(&dialog, &advSetting::s_baseSetChanged);
        dialog.serverBox()->setEditText("http://a.example;http://b.example");
        dialog.slot_OnOk();
        EXPECT_EQ(net.count(), 1);
        EXPECT_EQ(base.count(), 1);
    }
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::cfgMeetSvr), "http://a.example;http://b.example");
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::useCfgMeetSvr, 0), 1);
    EXPECT_EQ(OemInfo::instance().currentServer(), "http://a.example");
    {
        advSetting dialog(nullptr);
        ASSERT_EQ(dialog.serverBox()->count(), 2);
        EXPECT_EQ(dialog.serverBox()->currentIndex(), 1);
        dialog.serverBox()->setCurrentIndex(0);
        dialog.slot_OnOk();
    }
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::useCfgMeetSvr, 1), 0);
}

TEST_F(AdvancedSettings, ProxyKindsShowStoredBrowserOrEmptyFields)
{
    ProxyConfig stored;
    stored.type = 2;
    stored.host = "10.0.0.5";
    stored.port = "8080";
    stored.user = "u";
    stored.password = "p";
    setProxyConfig(stored);
    advSetting dialog(nullptr);
    const struct {
        int kind;
        const char* host;
        const char* port;
        bool editable;
    } cases[] = {
        {1, "proxy.example", "3128", false},
        {0, "", "", false},
        {2, "10.0.0.5", "8080", true},
    };
    for (const auto& c : cases) {
        dialog.proxyType()->setCurrentIndex(c.kind);
        EXPECT_EQ(dialog.addressEdit()->text(), c.host) << c.kind;
        EXPECT_EQ(dialog.portEdit()->text(), c.port) << c.kind;
        EXPECT_EQ(dialog.testButton()->isEnabled(), c.editable) << c.kind;
    }
}

TEST_F(AdvancedSettings, ProxyTestAgainstOpenAndClosedPorts)
{
    QTcpServer open;
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost));
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closing.serverPort();
    closing.close();
    const struct {
        quint16 port;
        const char* title;
    } cases[] = {{open.serverPort(), "Successful communication with the proxy server!"},
                 {closedPort, "Unable to connect to the proxy server!"}};
    for (const auto& c : cases) {
        advSetting dialog(nullptr);
        dialog.proxyType()->setCurrentIndex(2);
        dialog.addressEdit()->setText("127.0.0.1");
        dialog.portEdit()->setText(QString::number(c.port));
        QString title;
        const auto watch = onNextModal([&title](QWidget* modal) {
            if (auto* box = qobject_cast<ZTMsgBox*>(modal))
                title = box->messageLabel()->text();
            modal->close();
        });
        dialog.slot_proxyTest();
        EXPECT_FALSE(dialog.isEnabled());
        ASSERT_TRUE(waitUntil([&] { return !title.isEmpty(); }, 30000, 10));
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_FALSE(dialog.testRunning());
    }
}

TEST_F(AdvancedSettings, BridgeBoxAndAutostartEntry)
{
    const QString entry = config.path() + "/autostart/" + OemInfo::instance().productName() + ".desktop";
    {
        advSetting dialog(nullptr);
        EXPECT_FALSE(dialog.bridgeGroup()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.meetBridge()->isChecked());
        dialog.bridgeBox()->click();
        EXPECT_TRUE(dialog.bridgeGroup()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.autoStartBox()->isChecked());
        EXPECT_TRUE(dialog.trayBox()->isChecked());
        dialog.monitorBridge()->setChecked(true);
        dialog.slot_OnOk();
    }
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=\"" + MeetingApp::launcherPath().toUtf8() + "\"\n"));
    file.close();
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::isMeetingBridge, 0), 1);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::showMgrInSysTray, 0), 1);
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::bridgeType), "3");
    {
        advSetting dialog(nullptr);
        EXPECT_TRUE(dialog.autoStartBox()->isChecked());
        EXPECT_TRUE(dialog.monitorBridge()->isChecked());
        dialog.bridgeBox()->click();
        EXPECT_FALSE(dialog.bridgeGroup()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.autoStartBox()->isChecked()) << "unchecking changes neither";
        dialog.autoStartBox()->setChecked(false);
        dialog.slot_OnOk();
    }
    EXPECT_FALSE(QFile::exists(entry));
}

TEST(LanguageDialog, PreselectsTheStoredElseTheRunningLanguage)
{
    const struct {
        const char* stored;
        const char* running;
        int shown;
    } cases[] = {
        {"zh_CN", "en_US", 0}, {"en_US", "zh_CN", 1}, // the stored choice wins
        {"", "en_US", 1},      {"", "zh_CN", 0},      // nothing stored: what the program shows
        {"xx_YY", "en_US", 1},                        // a code outside the list counts as none
        {"", "en_GB", 1},                             // another country's English
        {"", "fr_FR", 1},                             // no catalogue: the run shows English
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageSel::preselectedIndex(c.stored, c.running), c.shown)
            << c.stored << " " << c.running;
}

TEST(LanguageDialog, SwitchShowsTheTipInTheChosenLanguage)
{
    clearPortalSettings();
    setAppLanguage("en_US");
    const QString running = getAppParameter()->getLanguage();
    const QString other = running == QLatin1String("zh_CN") ? "en_US" : "zh_CN";
    {
        // A fresh settings folder: OK keeps the language the program shows.
        getAppDataSaveFile()->setString(AppData::Language, "");
        languageSel dialog(nullptr);
        EXPECT_EQ(dialog.form()->comboBox->currentData().toString(), running);
        QString text;
        const auto watch = onNextModal([&text](QWidget* modal) {
            text = modal->objectName();
            modal->close();
        });
        dialog.accept();
        EXPECT_EQ(getAppDataSaveFile()->getString(AppData::Language), running);
        EXPECT_TRUE(text.isEmpty()) << "no tip: nothing changes";
    }
    for (const QString& code : {other, running}) {
        languageSel dialog(nullptr);
        dialog.form()->comboBox->setCurrentIndex(code == QLatin1String("zh_CN") ? 0 : 1);
        QString text;
        const auto watch = onNextModal([&text](QWidget* modal) {
            if (auto* box = qobject_cast<ZTMsgBox*>(modal))
                text = box->messageLabel()->text();
            modal->close();
        });
        dialog.accept();
        EXPECT_EQ(getAppDataSaveFile()->getString(AppData::Language), code);
        if (code == running) {
            EXPECT_TRUE(text.isEmpty()) << "the running language needs no tip";
        } else {
            EXPECT_EQ(text, languageSel::switchTip(code)[1]);
        }
    }
}

} // namespace
