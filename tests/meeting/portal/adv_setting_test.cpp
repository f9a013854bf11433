// The advanced settings dialog: servers, proxy kinds, the proxy test, the bridge box
// and the autostart entry; the language dialog's tip.
#include "PortalTestSupport.h"
#include "PortalUiTestSupport.h"
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/ProxySettings.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "meeting/portal/ui/advSetting.h"
#include "meeting/portal/ui/languageSel.h"
#include "meeting/portal/ui/ui_LanguageSel.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/IniFile.h"
#include "support/AuthProxy.h"
#include "support/DebianProxy.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test cleared portal settings, its own configuration folder, a known proxy in the
// environment and a desktop with a tray. The program directory is shared by the whole process, so
// what a dialog writes there, such as the trusted servers in UserCfg.ini, can still be there in
// the next test.
class AdvancedSettings : public ::testing::Test {
  protected:
    void SetUp() override
    {
        clearPortalSettings();
        ASSERT_TRUE(config.isValid());
        // The autostart entry is written below this folder, so the tests leave the user's own
        // desktop session alone.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // HTTP_PROXY is removed so that a value from the surrounding shell cannot compete with the
        // proxy.example:3128 that the proxy kinds test expects.
        qunsetenv("HTTP_PROXY");
        qputenv("http_proxy", "http://proxy.example:3128");
        // A desktop with a tray unless a test says otherwise.
        LoginMainDlg::setTrayAvailability([] { return true; });
    }
    void TearDown() override
    {
        // The tray check, the environment and the server list outlive the fixture, so each is put
        // back or emptied for the tests that follow.
        LoginMainDlg::setTrayAvailability([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("http_proxy");
        OemInfo::instance().setCfgServerList(QString());
    }
    QTemporaryDir config;
};

// What a box the dialog opens said, and the button that answered it.
struct BoxAnswer {
    QString text;
    QWidget* parent = nullptr;
    bool seen = false;
};

// Arms a watch that clicks the given button of the next modal box. It has to be armed before the
// call that opens the box, since that call may not return until the box is closed. The timer's
// handler writes into the answer, so declare the answer first: the timer is then destroyed before
// it.
[[nodiscard]] std::unique_ptr<QTimer> answerNextBox(BoxAnswer& answer, int button)
{
    return onNextModal([&answer, button](QWidget* modal) {
        answer.seen = true;
        answer.parent = modal->parentWidget();
        if (auto* box = qobject_cast<ZTMsgBox*>(modal)) {
            answer.text = box->messageLabel()->text();
            if (QAbstractButton* chosen = box->button(button)) {
                chosen->click();
                return;
            }
        }
        // Reached for another kind of dialog or a box without that button: closing it lets the
        // code that opened it go on, so the test can fail instead of hanging.
        modal->close();
    });
}

QString trustedServers()
{
    return QString::fromStdString(platform::IniFile((sharedProgramDir() + "UserCfg.ini").toStdString())
                                      .value("CFG", "TrustedServers")
                                      .value_or(std::string()));
}

// Three dialogs in turn work on the same stored settings: the first accepts two new servers, the
// second confirms them again, the third goes back to the default entry.
TEST_F(AdvancedSettings, ServerBoxStoresTheTypedListOrTheDefault)
{
    {
        advSetting dialog(nullptr);
        QSignalSpy net(&dialog, &advSetting::s_netCfgChanged);
        QSignalSpy base(&dialog, &advSetting::s_baseSetChanged);
        dialog.serverBox()->setEditText("http://a.example;https://b.example:8443");
        BoxAnswer answer;
        const auto watch = answerNextBox(answer, ZTMsgBox::Yes);
        dialog.slot_OnOk();
        ASSERT_TRUE(answer.seen);
        EXPECT_EQ(answer.parent, &dialog) << "the box opens over the dialog";
        EXPECT_TRUE(answer.text.contains("http://a.example, https://b.example:8443"))
            << answer.text.toStdString();
        EXPECT_TRUE(answer.text.contains("Warning: http://a.example will be reached over unencrypted http"))
            << "plain http to another computer is said before it is used";
        EXPECT_FALSE(answer.text.contains("Warning: https://b.example"));
        EXPECT_EQ(net.count(), 1);
        EXPECT_EQ(base.count(), 1);
    }
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::cfgMeetSvr),
              "http://a.example;https://b.example:8443");
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::useCfgMeetSvr, 0), 1);
    EXPECT_EQ(OemInfo::instance().currentServer(), "http://a.example");
    EXPECT_EQ(trustedServers(), "http://a.example;b.example");
    {
        // Trusted already: no question.
        advSetting dialog(nullptr);
        // Entry 0 is the default and entry 1 the stored list, chosen because the last OK stored it
        // for use. No watch is armed here, so a question would find no one to answer it.
        ASSERT_EQ(dialog.serverBox()->count(), 2);
        EXPECT_EQ(dialog.serverBox()->currentIndex(), 1);
        QSignalSpy net(&dialog, &advSetting::s_netCfgChanged);
        dialog.slot_OnOk();
        EXPECT_EQ(net.count(), 1);
    }
    {
        advSetting dialog(nullptr);
        dialog.serverBox()->setCurrentIndex(0);
        dialog.slot_OnOk();
    }
    // The fallback is 1, the opposite of the expected value, so a missing entry cannot pass for a
    // stored 0.
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::useCfgMeetSvr, 1), 0);
}

TEST_F(AdvancedSettings, DeclinedServerOrIncompleteProxyKeepsTheDialogOpen)
{
    // Compared with its earlier value and not with an empty list, since a test before this one may
    // have left trusted servers in the shared program directory.
    const QString trustedBefore = trustedServers();
    // Each case trips one check: the first has proxy kind 0, so the server question is what stops
    // it; the second leaves the server box alone and picks kind 2, whose address is missing.
    const struct {
        const char* what;
        const char* server;
        int proxyKind;
        int button;
        const char* boxText;
    } cases[] = {
        {"a declined server", "http://evil.example:81", 0, ZTMsgBox::No,
         "Use http://evil.example:81 as your server?"},
        {"a proxy without address", "", 2, ZTMsgBox::Ok, "Please properly configured proxy information"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        advSetting dialog(nullptr);
        dialog.show();
        QSignalSpy net(&dialog, &advSetting::s_netCfgChanged);
        if (*c.server)
            dialog.serverBox()->setEditText(c.server);
        dialog.proxyType()->setCurrentIndex(c.proxyKind);
        // A change that OK would store as 1. If it were saved before the question is answered, the
        // check for 0 below would catch it.
        dialog.trayBox()->setChecked(true);
        BoxAnswer answer;
        const auto watch = answerNextBox(answer, c.button);
        dialog.slot_OnOk();
        ASSERT_TRUE(answer.seen);
        EXPECT_TRUE(answer.text.contains(c.boxText)) << answer.text.toStdString();
        EXPECT_EQ(answer.parent, &dialog);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open with what was typed";
        EXPECT_EQ(net.count(), 0);
        if (*c.server) {
            EXPECT_EQ(dialog.serverBox()->currentText(), c.server);
        }
        EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::showMgrInSysTray, 0), 0) << "nothing was stored";
        EXPECT_EQ(trustedServers(), trustedBefore);
    }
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

// The test first connects to the proxy's port, then pings the portal through the proxy
// and asks it for a tunnel to the portal's port: each step is named on its own. Debian's
// tinyproxy and squid run with their shipped configuration files and only the lines a
// user adds.
TEST_F(AdvancedSettings, ProxyTestNamesEachStep)
{
    PortalStub portal;
    ASSERT_TRUE(portal.isRunning());
    const QString server = QStringLiteral("127.0.0.1:%1").arg(portal.port());
    AuthProxy proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.isRunning());
    DebianProxy tinyproxy(DebianProxy::Tinyproxy);
    ASSERT_TRUE(tinyproxy.isRunning()) << tinyproxy.output().toStdString();
    // The two lines Debian's file gives commented out, for https only.
    DebianProxy tinyproxyTls(DebianProxy::Tinyproxy, {"ConnectPort 443", "ConnectPort 563"});
    ASSERT_TRUE(tinyproxyTls.isRunning()) << tinyproxyTls.output().toStdString();
    DebianProxy squid(DebianProxy::Squid);
    ASSERT_TRUE(squid.isRunning()) << squid.output().toStdString();
    // An open port that answers like no proxy does.
    QTcpServer notAProxy;
    ASSERT_TRUE(notAProxy.listen(QHostAddress::LocalHost));
    // The greeting is sent at once and the connection closed after it: disconnectFromHost() waits
    // until the written bytes are out. nextPendingConnection() returns null when the queue is
    // empty, which ends the loop.
    QObject::connect(&notAProxy, &QTcpServer::newConnection, [&notAProxy] {
        while (QTcpSocket* socket = notAProxy.nextPendingConnection()) {
            socket->write("SSH-2.0-OpenSSH_9.2\r\n");
            socket->disconnectFromHost();
        }
    });
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost));
    // The port has to be read before close(), after which serverPort() returns 0. Nothing listens
    // on it then, so connecting is refused.
    const int closedPort = closing.serverPort();
    closing.close();
    const auto answers = [](int port) {
        return QStringLiteral("The proxy 127.0.0.1:%1 answers.\n").arg(port);
    };
    const QString reached = "The server " + server + " is reachable through it.\n";
    const QString granted = "It grants tunnels to " + server + ", as the meeting's media link needs.";
    const QString refused = "The proxy refuses tunnels to " + server +
                            " (status 403), so the meeting's media link needs that port allowed by the "
                            "proxy's CONNECT rules.";
    // This line comes first only when every step passed. For squid the text is answers, reached
    // and refused: the ping gets through, but the portal's port is not among those open to
    // CONNECT, so the line is missing.
    const QString success = "Successful communication with the proxy server!\n";
    // The expected texts are built from the pieces above. Without a login the proxy still answers
    // on its port, but both the ping and the tunnel are turned down, so that row has neither the
    // reached nor the success line.
    const struct {
        const char* proxy;
        const char* rule;
        int port;
        const char* user;
        const char* password;
        QString text;
    } cases[] = {
        {"nothing listens", "-", closedPort, "", "",
         QStringLiteral(
             "Unable to connect to the proxy server!\nThe proxy 127.0.0.1:%1 cannot be reached: the "
             "connection was refused (error 10061).")
             .arg(closedPort)},
        {"a proxy with a login", "the login given", proxy.port(), "alice", "s3cret",
         success + answers(proxy.port()) + reached + granted},
        {"a proxy with a login", "no login given", proxy.port(), "", "",
         answers(proxy.port()) + "The server " + server + " is not reachable through it: The proxy " +
             proxy.address() +
             " requires authentication. Enter its user name and password in Advanced Settings.\nIt wants a "
             "login for tunnels to " +
             server + ": check the user name and password."},
        {"tinyproxy", "as shipped (every CONNECT port)", tinyproxy.port(), "", "",
         success + answers(tinyproxy.port()) + reached + granted},
        {"tinyproxy", "ConnectPort 443 and 563", tinyproxyTls.port(), "", "",
         answers(tinyproxyTls.port()) + reached + refused},
        {"squid", "as shipped (CONNECT to SSL_ports 443)", squid.port(), "", "",
         answers(squid.port()) + reached + refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.proxy) + ", " + c.rule);
        advSetting dialog(nullptr);
        dialog.serverBox()->setEditText(portal.url());
        dialog.proxyType()->setCurrentIndex(2);
        dialog.addressEdit()->setText("127.0.0.1");
        dialog.portEdit()->setText(QString::number(c.port));
        dialog.userEdit()->setText(c.user);
        dialog.passwordEdit()->setText(c.password);
        BoxAnswer answer;
        const auto watch = answerNextBox(answer, ZTMsgBox::Ok);
        // The call only starts the test: the dialog is disabled right after it and has to be
        // usable again once the box was answered.
        dialog.slot_proxyTest();
        EXPECT_FALSE(dialog.isEnabled());
        ASSERT_TRUE(waitUntil([&] { return answer.seen; }, 30000, 10));
        EXPECT_EQ(answer.text, c.text);
        EXPECT_EQ(answer.parent, &dialog);
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_FALSE(dialog.testRunning());
    }
    // An open port that is no proxy: its port answers, nothing else does.
    {
        advSetting dialog(nullptr);
        dialog.serverBox()->setEditText(portal.url());
        dialog.proxyType()->setCurrentIndex(2);
        dialog.addressEdit()->setText("127.0.0.1");
        dialog.portEdit()->setText(QString::number(notAProxy.serverPort()));
        BoxAnswer answer;
        const auto watch = answerNextBox(answer, ZTMsgBox::Ok);
        dialog.slot_proxyTest();
        ASSERT_TRUE(waitUntil([&] { return answer.seen; }, 30000, 10));
        EXPECT_TRUE(answer.text.endsWith("No proxy server answered at this address and port."))
            << answer.text.toStdString();
    }
}

TEST_F(AdvancedSettings, ClosingDuringTheProxyTestEndsIt)
{
    // A port that accepts and never answers: the probe would wait its ten seconds.
    QTcpServer silent;
    // No handler takes the connections: the system completes them for a listening socket, so the
    // connect step succeeds and the next one gets no reply.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Started outside the block, so that the time the dialog's destructor takes at its end is
    // measured as well.
    QElapsedTimer clock;
    clock.start();
    {
        advSetting dialog(nullptr);
        dialog.proxyType()->setCurrentIndex(2);
        dialog.addressEdit()->setText("127.0.0.1");
        dialog.portEdit()->setText(QString::number(silent.serverPort()));
        dialog.slot_proxyTest();
        // Makes sure the test is under way when the dialog is destroyed; otherwise the time limit
        // below would prove nothing.
        ASSERT_TRUE(dialog.testRunning());
    }
    EXPECT_LT(clock.elapsed(), 8000) << "the probe is cancelled, not waited out";
}

// Without a tray the box cannot keep its word: it is disabled with the reason beside it,
// a bridge does not tick it, and the choice stored for a desktop with a tray stays.
TEST_F(AdvancedSettings, NoTrayDisablesTheTrayBox)
{
    // Stored once, before the loop: the second round shows an unticked box and presses OK, and the
    // value must still be 1.
    getAppDataSaveFile()->setInt(AppData::showMgrInSysTray, 1);
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "a tray" : "no tray");
        // The flag is captured by value, since the check stays installed after this round's
        // variable is gone.
        LoginMainDlg::setTrayAvailability([tray] { return tray; });
        advSetting dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.trayBox()->isEnabled(), tray);
        EXPECT_EQ(dialog.trayBox()->isChecked(), tray);
        EXPECT_EQ(dialog.noTrayReason()->isVisible(), !tray);
        EXPECT_EQ(dialog.noTrayReason()->text(), "This desktop shows no system tray.");
        dialog.bridgeBox()->click();
        EXPECT_EQ(dialog.trayBox()->isChecked(), tray);
        dialog.bridgeBox()->click();
        dialog.slot_OnOk();
        EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::showMgrInSysTray, 0), 1);
    }
}

TEST_F(AdvancedSettings, BridgeBoxAndAutostartEntry)
{
    const QString entry = config.path() + "/autostart/" + OemInfo::instance().productName() + ".desktop";
    {
        advSetting dialog(nullptr);
        // isVisibleTo() asks whether the group would show along with the dialog. The dialog is
        // never shown here, so isVisible() would be false whatever the boxes say.
        EXPECT_FALSE(dialog.bridgeGroup()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.meetBridge()->isChecked());
        // Ticking the bridge ticks autostart and the tray box with it, while unticking it further
        // down hides the group but leaves autostart ticked.
        dialog.bridgeBox()->click();
        EXPECT_TRUE(dialog.bridgeGroup()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.autoStartBox()->isChecked());
        EXPECT_TRUE(dialog.trayBox()->isChecked());
        dialog.monitorBridge()->setChecked(true);
        dialog.slot_OnOk();
    }
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=\"" + MeetingApp::launcherPath().toUtf8() + "\" -loginui\n"))
        << "the desktop session starts the login window";
    file.close();
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::isMeetingBridge, 0), 1);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::showMgrInSysTray, 0), 1);
    // The bridge kind is stored as text: choosing the monitor bridge gives "3", from which the
    // next dialog ticks the same button again.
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

// Index 0 is Chinese and index 1 English. A stored code from the list decides; otherwise the
// running language does, and one that is not in the list falls to English: nothing stored with
// fr_FR running gives 1.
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
    // A plain TEST has no fixture to do this. The language is not among the settings it clears, so
    // the test sets that one itself.
    clearPortalSettings();
    const QString running = "en_US";
    const QString other = "zh_CN";
    {
        // A fresh settings folder: OK keeps the language the program shows.
        getAppDataSaveFile()->setString(AppData::Language, "");
        languageSel dialog(nullptr, running);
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
    // The order matters: when the running language comes second, zh_CN is already stored. Changing
    // it back still brings no tip, so the tip depends on the running language and not on the
    // stored one.
    for (const QString& code : {other, running}) {
        languageSel dialog(nullptr, running);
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
