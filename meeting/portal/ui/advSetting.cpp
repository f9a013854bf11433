/*
 * Builds the settings dialog, fills it from the stored settings and writes them back when the user
 * presses OK. The constructor lays out the form before it loads values, since both loading steps
 * write into the widgets. A proxy test runs in two stages held in m_connector and m_proxyTest: a
 * plain connection to the proxy's port, then requests through the proxy, with the dialog disabled
 * until a result arrives. Pressing OK reads the form, has unfamiliar servers confirmed, saves,
 * signals the listeners and closes, in that order, so a refusal on the way leaves the stored
 * settings as they were.
 */
#include "meeting/portal/ui/advSetting.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/TcpConnector.h"
#include "meeting/core/base/WinsockError.h"
#include "meeting/core/http/HttpLink.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/ProxySettings.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ProxyTest.h"
#include "meeting/portal/ServerTrust.h"
#include "meeting/portal/ui/DialogPlacement.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <utility>

// The order of the entries is part of the stored format: the index is used directly as
// ProxyConfig::type, so 0 is no proxy, 1 the browser's and 2 an http proxy typed by hand. A new
// entry belongs at the end, or stored configurations change their meaning.
netSetCombox::netSetCombox(QWidget* parent) : QComboBox(parent)
{
    addItem(tr("No proxy"));
    addItem(tr("Use browser setting"));
    addItem(tr("http proxy"));
    connect(this, &QComboBox::currentIndexChanged, this, &netSetCombox::slot_typeChange);
}

// Drops the index; the receiving dialog reads currentIndex() itself.
void netSetCombox::slot_typeChange(int)
{
    emit s_typeChange();
}

// The index of an entry is what goes into AppData::netProtocol, so reordering these would change
// the choice of users who saved one. The signal is connected after the entries are in, because the
// first addItem already moves the index from -1 to 0.
protocolSetCombox::protocolSetCombox(QWidget* parent) : QComboBox(parent)
{
    addItem(tr("Smart choice"));
    addItem(tr("Udp type"));
    addItem(tr("Tcp type"));
    connect(this, &QComboBox::currentIndexChanged, this, &protocolSetCombox::slot_typeChange);
}

void protocolSetCombox::slot_typeChange(int)
{
    emit s_typeChange();
}

namespace {

// The label is made without a parent; the grid layout it is added to gives it one, which then owns
// it.
QLabel* formLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The type is 1 whether or not a browser proxy was found: the found flag is not passed on, and
// host and port hold whatever getBrowserProxy put there.
ProxyConfig browserProxy()
{
    ProxyConfig cfg;
    cfg.type = 1;
    bool found = false;
    getBrowserProxy(&found, cfg.host, cfg.port);
    return cfg;
}

} // namespace

advSetting::advSetting(QWidget* parent)
    : QNoNCDialog(parent, Qt::FramelessWindowHint | Qt::Dialog | Qt::WindowSystemMenuHint)
{
    setObjectName("advSetting");
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    buildForm(content);
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    initBaseSettings();
    // Both loading steps need the finished form. They also make the connections to the dialog's
    // slots, mostly after the values are set, so loading does not run the handlers meant for the
    // user's changes.
    initNetSettings();
    // Where the fields lie, for support sessions and the scripts that drive a run. Each is
    // placed through the dialog's own window: a page's widgets shown for the first time
    // may not yet know where that window lies.
    PlaceLogger* places = PlaceLogger::forPoints(this, "Advanced Settings", [this] {
        QList<QPair<QString, QPoint>> points;
        const QList<QPair<QString, QWidget*>> fields{
            {"server", m_servers},  {"proxy type", m_type},
            {"address", m_address}, {"port", m_port},
            {"user", m_user},       {"password", m_password},
            {"Proxy test", m_test}, {"OK", m_buttons->button(QDialogButtonBox::Ok)}};
        for (const auto& field : fields) {
            // Fields on the page not in front are not visible and are left out, so the list
            // depends on the current tab. That is why a tab change asks for an update below.
            if (field.second && field.second->isVisible())
                points.append(
                    {field.first, mapToGlobal(field.second->mapTo(this, field.second->rect().center()))});
        }
        // The tabs are listed by number whichever page is in front: "tab 0" is the net page, "tab
        // 1" the management page.
        QTabBar* bar = m_tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            points.append(
                {QStringLiteral("tab %1").arg(i), mapToGlobal(bar->mapTo(this, bar->tabRect(i).center()))});
        return points;
    });
    connect(m_tabs, &QTabWidget::currentChanged, places, [places] { places->update(); });
    placeOverOwner(this);
}

// Closing the dialog during a test ends the test here: neither object has a parent that would
// delete it. At most one of the two is set, and deleting a null pointer does nothing.
advSetting::~advSetting()
{
    delete m_connector;
    delete m_proxyTest;
}

// Only creates and arranges widgets; stored values and most connections come later from the two
// init methods. Widgets made without a parent get one when they are added to a layout or tab, so
// they are freed with the dialog.
void advSetting::buildForm(QWidget* content)
{
    content->setObjectName("AdvSetting");
    content->resize(522, 365);
    content->setWindowTitle(tr("Advanced Settings"));
    auto* layout = new QVBoxLayout(content);
    m_tabs = new QTabWidget(content);
    m_tabs->setObjectName("advSetting");
    layout->addWidget(m_tabs);

    auto* net = new QWidget;
    net->setObjectName("netSetting");
    auto* netLayout = new QVBoxLayout(net);
    auto* proxyGroup = new QGroupBox(tr("Use proxy server"));
    auto* grid = new QGridLayout(proxyGroup);
    m_type = new netSetCombox(proxyGroup);
    m_type->setObjectName("cBoxType");
    m_type->setFixedWidth(150);
    m_test = new QPushButton(tr("Proxy test"));
    m_test->setObjectName("btn_test");
    m_address = new QLineEdit;
    m_address->setObjectName("text_address");
    m_address->setMaximumHeight(25);
    m_port = new QLineEdit;
    m_port->setObjectName("text_port");
    m_user = new QLineEdit;
    m_user->setObjectName("text_user");
    m_user->setMaximumHeight(25);
    m_password = new QLineEdit;
    m_password->setObjectName("text_password");
    m_password->setMaximumHeight(25);
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(formLabel(tr("type:")), 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(m_test, 0, 3);
    grid->addWidget(formLabel(tr("address:")), 1, 0);
    grid->addWidget(m_address, 1, 1);
    grid->addWidget(formLabel(tr("port:")), 1, 2);
    grid->addWidget(m_port, 1, 3);
    grid->addWidget(formLabel(tr("User name:")), 2, 0);
    grid->addWidget(m_user, 2, 1);
    grid->addWidget(formLabel(tr("password:")), 2, 2);
    grid->addWidget(m_password, 2, 3);
    netLayout->addWidget(proxyGroup);
    auto* serverGroup = new QGroupBox(tr("Server Config"));
    auto* serverGrid = new QGridLayout(serverGroup);
    m_servers = new QComboBox;
    m_servers->setObjectName("comboBox_Svrs");
    // An address with its scheme and port fits whole.
    m_servers->setMinimumWidth(300);
    m_servers->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_servers->setEditable(true);
    serverGrid->addWidget(formLabel(tr("   server:")), 0, 0);
    serverGrid->addWidget(m_servers, 0, 1);
    netLayout->addWidget(serverGroup);
    auto* protocolGroup = new QGroupBox(tr("Protocol type"));
    auto* protocolGrid = new QGridLayout(protocolGroup);
    m_protocol = new protocolSetCombox(protocolGroup);
    m_protocol->setObjectName("protoccolType");
    m_protocol->setFixedWidth(150);
    protocolGrid->addWidget(formLabel(tr("     type:")), 0, 0);
    protocolGrid->addWidget(m_protocol, 0, 1);
    protocolGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    netLayout->addWidget(protocolGroup);
    m_tabs->addTab(net, tr("net setting"));

    auto* base = new QWidget;
    base->setObjectName("baseSetting");
    auto* baseLayout = new QVBoxLayout(base);
    m_autoStart = new QCheckBox(tr("Start this management with the system"));
    m_autoStart->setObjectName("ck_autoStart");
    // Made without a text, because the wording contains the edition's term for a meeting;
    // initBaseSettings fills it in.
    m_showTray = new QCheckBox;
    m_showTray->setObjectName("ck_showTray");
    m_bridge = new QCheckBox(tr("This is a bridge terminal"));
    m_bridge->setObjectName("ck_bridgeTerminal");
    m_bridgeGroup = new QGroupBox(tr("Bridge type:"));
    m_bridgeGroup->setObjectName("bridgeGroup");
    auto* bridgeRow = new QHBoxLayout(m_bridgeGroup);
    m_meetBridge = new QRadioButton(tr("Meeting bridge"));
    m_meetBridge->setObjectName("meetBridge");
    // The two radio buttons share the group box as parent, which makes them exclusive: checking
    // one unchecks the other. One is checked from the start, so there is never a state without a
    // bridge type.
    m_meetBridge->setChecked(true);
    m_monitorBridge = new QRadioButton(tr("Monitor bridge"));
    m_monitorBridge->setObjectName("monitorBridge");
    bridgeRow->addWidget(m_meetBridge);
    bridgeRow->addWidget(m_monitorBridge);
    baseLayout->addWidget(m_autoStart);
    baseLayout->addWidget(m_showTray);
    m_noTray = new QLabel(tr("This desktop shows no system tray."));
    m_noTray->setObjectName("l_noTray");
    m_noTray->setIndent(20);
    baseLayout->addWidget(m_noTray);
    baseLayout->addWidget(m_bridge);
    baseLayout->addWidget(m_bridgeGroup);
    baseLayout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_tabs->addTab(base, tr("Management setting"));
    // The dialog opens on the management page, although the net page is the first tab.
    m_tabs->setCurrentIndex(1);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttons->setObjectName("btBox");
    layout->addWidget(m_buttons);
}

void advSetting::initBaseSettings()
{
    CAppDataSaveFile* store = getAppDataSaveFile();
    m_showTray->setText(
        tr("Minimize this management to system tray.\n(Otherwise it will exit after entering a %1)")
            .arg(UIBusinessMgr::instance().meetingText()));
    // The state of this box is not kept in the settings store: whether the autostart file exists
    // is the only record, so a file removed by other means shows as unticked.
    m_autoStart->setChecked(autoStartLinkExists());
    // Without a tray the box cannot keep its word: disabled and empty, the stored choice
    // kept for a desktop that has one.
    const bool tray = LoginMainDlg::trayAvailable();
    m_showTray->setEnabled(tray);
    m_showTray->setChecked(tray && store->getInt(AppData::showMgrInSysTray, 0) != 0);
    m_noTray->setVisible(!tray);
    m_bridge->setChecked(store->getInt(AppData::isMeetingBridge, 0) != 0);
    // Only "3" selects the monitor bridge; an empty or unknown value falls back to the meeting
    // bridge. saveBaseSettings writes the same two codes.
    if (store->getString(AppData::bridgeType) == QLatin1String("3"))
        m_monitorBridge->setChecked(true);
    else
        m_meetBridge->setChecked(true);
    // clicked comes from the user's action and not from setChecked, so loading a stored bridge
    // terminal does not tick autostart and tray as a click does. The group's visibility therefore
    // has to be set by hand on the next line.
    connect(m_bridge, &QCheckBox::clicked, this, &advSetting::slot_bridgeTerminalClicked);
    m_bridgeGroup->setVisible(m_bridge->isChecked());
}

// Loads proxy, servers and protocol first and connects the signals at the end; connected earlier,
// setting the protocol's index would already run slot_typeChange.
void advSetting::initNetSettings()
{
    getProxyConfig(m_stored);
    // For the browser's proxy the address is read afresh, so the form shows the browser setting as
    // it is now and not as it was when the configuration was saved.
    if (m_stored.type == 1) {
        const ProxyConfig browser = browserProxy();
        m_stored.host = browser.host;
        m_stored.port = browser.port;
    }
    showProxyConfig(m_stored);
    // Kept as a member because chosenServers recognises the default by comparing with this
    // translated text.
    m_defaultServer = tr("The default server");
    CAppDataSaveFile* store = getAppDataSaveFile();
    m_servers->addItem(m_defaultServer);
    m_servers->setCurrentIndex(0);
    // The configured server is offered even when it is not in use. With a stored address and
    // useCfgMeetSvr at 0 the box has two entries and stays on index 0, the default; with 1 it
    // moves to index 1, the entry just added.
    const QString configured = store->getString(AppData::cfgMeetSvr);
    if (!configured.isEmpty()) {
        m_servers->addItem(configured);
        if (store->getInt(AppData::useCfgMeetSvr, 0) != 0)
            m_servers->setCurrentIndex(1);
    }
    m_protocol->setCurrentIndex(store->getInt(AppData::netProtocol, 0));
    // OK leads to slot_OnOk and not straight to accept(), so that a refused field can keep the
    // dialog open.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &advSetting::slot_OnOk);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &advSetting::close);
    connect(m_type, &netSetCombox::s_typeChange, this, qOverload<>(&advSetting::slot_typeChange));
    connect(m_protocol, &protocolSetCombox::s_typeChange, this, qOverload<>(&advSetting::slot_typeChange));
    connect(m_test, &QPushButton::clicked, this, &advSetting::slot_proxyTest);
}

// Shows a configuration without storing it. Address, port, user, password and the test button can
// be used only for type 2, the proxy typed by hand; for the other types they show values that
// cannot be edited.
void advSetting::showProxyConfig(const ProxyConfig& cfg)
{
    // Without the blocker, a changed index would come back through s_typeChange into
    // slot_typeChange, which calls this method again.
    const QSignalBlocker blocker(m_type);
    m_type->setCurrentIndex(cfg.type);
    m_address->setText(QString::fromLocal8Bit(cfg.host.c_str()));
    m_port->setText(QString::fromLocal8Bit(cfg.port.c_str()));
    m_user->setText(QString::fromLocal8Bit(cfg.user.c_str()));
    m_password->setText(QString::fromLocal8Bit(cfg.password.c_str()));
    const bool editable = cfg.type == 2;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_address, m_port, m_user, m_password, m_test})
        widget->setEnabled(editable);
}

// Chooses what the fields show for the new type. The stored type brings back the stored values:
// with type 2 stored, going to "No proxy" and back shows the saved address, not one typed in
// between. With type 0 stored, choosing the http proxy gives a fresh configuration to fill in.
void advSetting::slot_typeChange()
{
    const int index = m_type->currentIndex();
    if (index == m_stored.type) {
        showProxyConfig(m_stored);
        return;
    }
    ProxyConfig fresh;
    if (index == 1)
        fresh = browserProxy();
    else if (index == 2)
        fresh.type = 2;
    else if (index != 0)
        return;
    showProxyConfig(fresh);
}

// Copies the form into cfg and reports a missing address or port itself, so callers just return on
// false. Only type 2 needs both; types 0 and 1 pass with empty fields. The text goes out in the
// local 8-bit encoding, the counterpart of the fromLocal8Bit calls in showProxyConfig.
bool advSetting::readProxyFromUi(ProxyConfig& cfg)
{
    cfg.type = m_type->currentIndex();
    cfg.host = m_address->text().toLocal8Bit().toStdString();
    cfg.port = m_port->text().toLocal8Bit().toStdString();
    cfg.user = m_user->text().toLocal8Bit().toStdString();
    cfg.password = m_password->text().toLocal8Bit().toStdString();
    if (cfg.type == 2 && (cfg.host.empty() || cfg.port.empty())) {
        ZTMsgBox::critical(this, tr("Err"), tr("Please properly configured proxy information"), ZTMsgBox::Ok,
                           0, -1);
        return false;
    }
    return true;
}

// Starts the first stage and returns at once; slot_connectRslt takes over when the connection
// succeeds or fails. The form's values are tested as they stand, without being saved.
void advSetting::slot_proxyTest()
{
    if (testRunning())
        return;
    ProxyConfig cfg;
    if (!readProxyFromUi(cfg))
        return;
    bool ok = false;
    // readProxyFromUi only checks that a port is there, so its range is checked here, before the
    // cast to WORD. " 8080 " passes after trimming, while "80a", "0" and "65536" are refused;
    // uncaught, 65616 would be cut down to port 80.
    const uint port = QString::fromLocal8Bit(cfg.port.c_str()).trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 0xFFFF) {
        ZTMsgBox::information(this, tr("Test fails"), tr("The proxy port must be a number from 1 to 65535."),
                              ZTMsgBox::Ok, 0, -1);
        return;
    }
    // The proxy is then asked for the way to the server the dialog names.
    QString target = chosenServers().section(';', 0, 0);
    if (target.isEmpty())
        target = OemInfo::instance().getUrl(1).section(';', 0, 0);
    // The second stage and the messages use these copies, so they speak of what was tested and do
    // not read the form again.
    m_testedProxy = cfg;
    m_testedServer = target;
    m_connector = new TcpConnector;
    connect(m_connector, &TcpConnector::s_connectRslt, this, &advSetting::slot_connectRslt);
    m_connector->connectTo(QString::fromLocal8Bit(cfg.host.c_str()).trimmed(), static_cast<WORD>(port),
                           10000);
    // The whole dialog is locked while a test runs. Each way a test can end has to enable it
    // again: a failed connection, a second stage that does not start, and slot_proxyTestDone.
    setEnabled(false);
    zlog::Main.detail("ProxyTest: type:%d, ip:%s, port:%s, usr:%s", cfg.type, cfg.host.c_str(),
                      cfg.port.c_str(), cfg.user.c_str());
}

namespace {

QString proxyAddress(const ProxyConfig& cfg)
{
    return QStringLiteral("%1:%2").arg(QString::fromLocal8Bit(cfg.host.c_str()).trimmed(),
                                       QString::fromLocal8Bit(cfg.port.c_str()).trimmed());
}

} // namespace

// Turns a Winsock error number into a phrase for the message, which also shows the number itself,
// so an unlisted error can still be told apart. The "10 seconds" matches the 10000 given to
// connectTo; change both together.
QString advSetting::connectErrorText(uint32_t errcode)
{
    switch (static_cast<int>(errcode)) {
    case kWsaEConnRefused:
        return tr("the connection was refused");
    case kWsaETimedOut:
        return tr("no answer within 10 seconds");
    case kWsaHostNotFound:
    case kWsaTryAgain:
    case kWsaNoRecovery:
    case kWsaNoData:
        return tr("the name cannot be resolved");
    case 10051:
        return tr("the network is unreachable");
    case 10065:
        return tr("the host is unreachable");
    default:
        return tr("network error");
    }
}

// Ends the first stage. An error number ends the test with a message; 0 goes on to the second
// stage, which starts with the same proxy and server.
void advSetting::slot_connectRslt(uint32_t errcode)
{
    // The answer came queued from the connector's own thread, which its destructor ends
    // and waits for: it is deleted here, on this thread.
    delete std::exchange(m_connector, nullptr);
    if (errcode != 0) {
        setEnabled(true);
        zlog::Main.detail("ProxyTest failed! (err:%d)", static_cast<int>(errcode));
        const QString text = tr("Unable to connect to the proxy server!") + "\n" +
                             tr("The proxy %1 cannot be reached: %2 (error %3).")
                                 .arg(proxyAddress(m_testedProxy), connectErrorText(errcode))
                                 .arg(errcode);
        zlog::Main.detail("ProxyTest: %s", text.toUtf8().constData());
        ZTMsgBox::information(this, tr("Test fails"), text, ZTMsgBox::Ok, 0, -1);
        return;
    }
    m_proxyTest = new ProxyTest;
    connect(m_proxyTest, &ProxyTest::s_finished, this, &advSetting::slot_proxyTestDone);
    // When the second stage cannot start, no result signal is awaited, so this branch cleans up
    // itself: it clears m_proxyTest, which makes testRunning() false again, and unlocks the
    // dialog.
    if (!m_proxyTest->start(m_testedProxy, m_testedServer, 10000)) {
        delete std::exchange(m_proxyTest, nullptr);
        setEnabled(true);
        ZTMsgBox::information(this, tr("Test fails"),
                              tr("The server %1 cannot be tested: check the server.").arg(m_testedServer),
                              ZTMsgBox::Ok, 0, -1);
    }
}

// Passing takes a reachable server and, if a tunnel was asked for, a 2xx answer to it. For
// example, a reachable server with tunnel status 407 gives three lines, the last about the login,
// and passed is false. If no tunnel was asked for, the server's line alone decides.
QStringList advSetting::proxyTestLines(const ProxyTestResult& result, bool* passed) const
{
    QStringList lines{tr("The proxy %1 answers.").arg(proxyAddress(m_testedProxy))};
    bool ok = result.portalReached;
    if (result.portalReached)
        lines << tr("The server %1 is reachable through it.").arg(result.server);
    else
        lines << tr("The server %1 is not reachable through it: %2").arg(result.server, result.portalFailure);
    if (result.tunnelAsked) {
        const int status = result.tunnelStatus;
        if (status >= 200 && status < 300) {
            lines << tr("It grants tunnels to %1, as the meeting's media link needs.").arg(result.server);
        } else {
            ok = false;
            // The order matters: 407 gets its own advice before the general refusal, which covers
            // any other status such as 403. Status 0 means there is no HTTP answer to report, and
            // only then does tunnelError tell a timeout from the rest.
            if (status == 407)
                lines << tr("It wants a login for tunnels to %1: check the user name and password.")
                             .arg(result.server);
            else if (status != 0)
                lines << tr("The proxy refuses tunnels to %1 (status %2), so the meeting's media link needs "
                            "that port allowed by the proxy's CONNECT rules.")
                             .arg(result.server)
                             .arg(status);
            else if (result.tunnelError == ERROR_WINHTTP_TIMEOUT)
                lines << tr("It did not answer a tunnel request to %1 within 10 seconds.").arg(result.server);
            else
                lines << tr("No proxy server answered at this address and port.");
        }
    }
    *passed = ok;
    return lines;
}

void advSetting::slot_proxyTestDone(const ProxyTestResult& result)
{
    setEnabled(true);
    // The object is deleted later and not here, because this slot is called by its own signal: it
    // may still be running code, and result may belong to it. Clearing the member first lets a new
    // test start.
    if (ProxyTest* finished = std::exchange(m_proxyTest, nullptr))
        finished->deleteLater();
    bool passed = false;
    const QStringList lines = proxyTestLines(result, &passed);
    const QString text = lines.join('\n');
    zlog::Main.detail("ProxyTest: %s", text.toUtf8().constData());
    if (passed) {
        zlog::Main.detail("ProxyTest success!");
        ZTMsgBox::information(this, tr("The test is successful"),
                              tr("Successful communication with the proxy server!") + "\n" + text,
                              ZTMsgBox::Ok, 0, -1);
        return;
    }
    zlog::Main.detail("ProxyTest failed! (status:%d)", result.tunnelStatus);
    ZTMsgBox::information(this, tr("Test fails"), text, ZTMsgBox::Ok, 0, -1);
}

// Ticking the bridge box also ticks autostart, and the tray box where the desktop has a tray.
// Unticking only hides the bridge types; the two other boxes stay as they are.
void advSetting::slot_bridgeTerminalClicked(bool checked)
{
    m_bridgeGroup->setVisible(checked);
    if (checked) {
        m_autoStart->setChecked(true);
        m_showTray->setChecked(m_showTray->isEnabled());
    }
}

// Returns the text of the editable box, which may be several servers separated by semicolons. An
// empty result stands for the default server, whether its entry was chosen or the field was
// cleared.
QString advSetting::chosenServers() const
{
    const QString servers = m_servers->currentText().trimmed();
    return servers == m_defaultServer ? QString() : servers;
}

// Returns true without asking when all servers are trusted already. A failure to save the trust
// counts as a refusal, so slot_OnOk then stores nothing.
bool advSetting::confirmServers(const QString& servers)
{
    const OemInfo& oem = OemInfo::instance();
    // The hosts that belong to the edition are handed over with the servers to be checked. Only
    // the host part of each address is taken, and empty parts are skipped: "a;;b" adds two hosts.
    QStringList editionHosts{oem.webHost()};
    for (const QString& server : oem.getUrl(0).split(';', Qt::SkipEmptyParts))
        editionHosts.append(parseServerAddr(server).host);
    const QStringList untrusted =
        portal::untrustedServers(servers, getExeDir() + "UserCfg.ini", editionHosts);
    if (untrusted.isEmpty())
        return true;
    QString text = tr("Use %1 as your server? The program will log in to it and take meetings and program "
                      "updates from it: it joins the servers this installation trusts.")
                       .arg(untrusted.join(QLatin1String(", ")));
    // The warning becomes part of the one question, so the user decides on trust and on
    // unencrypted http together.
    QStringList plain;
    for (const QString& server : untrusted) {
        if (portal::isPlainHttpToRemote(server))
            plain.append(server);
    }
    if (!plain.isEmpty())
        text += "\n\n" + tr("Warning: %1 will be reached over unencrypted http, so your password digest and "
                            "the meeting keys can be read on the way. Write \"https://\" in front of a "
                            "server that offers it.")
                             .arg(plain.join(QLatin1String(", ")));
    const int answer = ZTMsgBox::question(this, tr("Trust this server"), text, ZTMsgBox::Yes | ZTMsgBox::No,
                                          ZTMsgBox::No, -1);
    // Anything but an explicit Yes refuses.
    if (answer != ZTMsgBox::Yes)
        return false;
    if (!portal::trustServers(servers, getExeDir() + "UserCfg.ini")) {
        ZTMsgBox::critical(this, tr("Err"), tr("The trusted servers cannot be saved."), ZTMsgBox::Ok, 0, -1);
        return false;
    }
    zlog::Main.detail("servers trusted: %s", untrusted.join(';').toUtf8().constData());
    return true;
}

// Called after the checks in slot_OnOk and asks nothing itself. An empty servers text is passed on
// too, which is how a return to the default server is saved.
void advSetting::saveNetSettings(const QString& servers, const ProxyConfig& cfg)
{
    OemInfo::instance().setCfgServerList(servers);
    setProxyConfig(cfg);
    getAppDataSaveFile()->setInt(AppData::netProtocol, m_protocol->currentIndex());
    zlog::Main.detail("ProxyCfg: type:%d, ip:%s, port:%s, usr:%s", cfg.type, cfg.host.c_str(),
                      cfg.port.c_str(), cfg.user.c_str());
}

void advSetting::saveBaseSettings()
{
    CAppDataSaveFile* store = getAppDataSaveFile();
    // A disabled tray box is always shown unticked, so saving it would overwrite a stored 1 with 0
    // on a desktop without a tray.
    if (m_showTray->isEnabled())
        store->setInt(AppData::showMgrInSysTray, m_showTray->isChecked() ? 1 : 0);
    store->setInt(AppData::isMeetingBridge, m_bridge->isChecked() ? 1 : 0);
    store->setString(AppData::bridgeType, m_meetBridge->isChecked() ? "2" : "3");
    // A ticked box writes the entry again at each OK, even if it exists, which brings the launcher
    // path in it up to date. A failure is reported, but the settings stored above stay and the
    // dialog still closes.
    const bool ok = m_autoStart->isChecked() ? createAutoStartLink() : removeAutoStartLink();
    if (!ok)
        ZTMsgBox::critical(this, tr("Error"), tr("Program auto-start configure failure!"), ZTMsgBox::Ok, 0,
                           -1);
}

void advSetting::slot_OnOk()
{
    // Nothing is stored while a field is refused or a server is not confirmed: the
    // dialog stays open with what the user typed.
    ProxyConfig proxy;
    if (!readProxyFromUi(proxy))
        return;
    const QString servers = chosenServers();
    if (!servers.isEmpty() && !confirmServers(servers))
        return;
    saveNetSettings(servers, proxy);
    saveBaseSettings();
    // The signals follow both saves, so a listener that reads the settings in its slot finds the
    // new values.
    emit s_netCfgChanged();
    emit s_baseSetChanged();
    accept();
}

// Checking, creating and removing all derive the path from the product name, so they must keep
// using the same call to mean the same file.
bool advSetting::autoStartLinkExists()
{
    return QFile::exists(portal::autostartFile(OemInfo::instance().productName()));
}

bool advSetting::createAutoStartLink()
{
    const QString path = portal::autostartFile(OemInfo::instance().productName());
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be
    // created ends here.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        zlog::Main.write(LogWarning, "Create autostart folder failed! (%s)", path.toLocal8Bit().constData());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        zlog::Main.write(LogWarning, "Save autostart entry failed! (%s)", path.toLocal8Bit().constData());
        return false;
    }
    file.write(portal::autostartEntry(OemInfo::instance().productName(), MeetingApp::launcherPath()));
    // QSaveFile puts the entry in place only on commit, which also returns false if an earlier
    // write failed. The result of write is therefore not checked separately, and a failed save
    // leaves an existing entry untouched.
    return file.commit();
}

// An entry that is not there counts as removed, so saving with the box unticked reports an error
// only when an existing file cannot be deleted.
bool advSetting::removeAutoStartLink()
{
    const QString path = portal::autostartFile(OemInfo::instance().productName());
    return !QFile::exists(path) || QFile::remove(path);
}
