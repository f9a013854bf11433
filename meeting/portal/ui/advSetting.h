// The manager run's "Advanced Settings": proxy (with a connection test), the portal's
// web servers, the media protocol, start with the desktop session, the tray and the
// bridge terminal.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"
#include "platform/ProxyConfigText.h"

#include <QComboBox>
#include <memory>

class QCheckBox;
class QLabel;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ProxyTest;
class TcpConnector;
struct ProxyTestResult;

class netSetCombox : public QComboBox {
    Q_OBJECT
  public:
    explicit netSetCombox(QWidget* parent);
  signals:
    void s_typeChange();
  public slots:
    void slot_typeChange(int index);
};

class protocolSetCombox : public QComboBox {
    Q_OBJECT
  public:
    explicit protocolSetCombox(QWidget* parent);
  signals:
    void s_typeChange();
  public slots:
    void slot_typeChange(int index);
};

class advSetting : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit advSetting(QWidget* parent);
    ~advSetting() override;

    QTabWidget* tabs() const { return m_tabs; }
    netSetCombox* proxyType() const { return m_type; }
    QLineEdit* addressEdit() const { return m_address; }
    QLineEdit* portEdit() const { return m_port; }
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* testButton() const { return m_test; }
    QComboBox* serverBox() const { return m_servers; }
    protocolSetCombox* protocolBox() const { return m_protocol; }
    QCheckBox* autoStartBox() const { return m_autoStart; }
    QCheckBox* trayBox() const { return m_showTray; }
    QLabel* noTrayReason() const { return m_noTray; }
    QCheckBox* bridgeBox() const { return m_bridge; }
    QGroupBox* bridgeGroup() const { return m_bridgeGroup; }
    QRadioButton* meetBridge() const { return m_meetBridge; }
    QRadioButton* monitorBridge() const { return m_monitorBridge; }
    bool testRunning() const { return m_connector != nullptr || m_proxyTest != nullptr; }

    // The autostart entry starts the launcher of the program directory.
    static bool createAutoStartLink();
    static bool removeAutoStartLink();
    static bool autoStartLinkExists();

  signals:
    void s_netCfgChanged();
    void s_baseSetChanged();

  public slots:
    void slot_OnOk();
    void slot_typeChange();
    // First the proxy's port is tried (TcpConnector); only a proxy that answers is then
    // asked for the portal and for a tunnel (ProxyTest).
    void slot_proxyTest();
    // The connection to the proxy's port: 0 or the network error number.
    void slot_connectRslt(uint32_t errcode);
    void slot_proxyTestDone(const ProxyTestResult& result);
    void slot_bridgeTerminalClicked(bool checked);

  private:
    void buildForm(QWidget* content);
    void initBaseSettings();
    void initNetSettings();
    void showProxyConfig(const ProxyConfig& cfg);
    bool readProxyFromUi(ProxyConfig& cfg);
    // The servers of the server box; empty for the default server.
    QString chosenServers() const;
    // Asks the user to trust the servers that are not trusted yet (and warns of plain
    // http to another computer); false when the user declined.
    bool confirmServers(const QString& servers);
    void saveNetSettings(const QString& servers, const ProxyConfig& proxy);
    void saveBaseSettings();
    static QString connectErrorText(uint32_t errcode);
    // What each step of a finished test found, one line each; passed when all did.
    QStringList proxyTestLines(const ProxyTestResult& result, bool* passed) const;

    ProxyConfig m_stored;
    TcpConnector* m_connector = nullptr;
    ProxyTest* m_proxyTest = nullptr;
    // What the running test was given: the proxy from the form and the portal.
    ProxyConfig m_testedProxy;
    QString m_testedServer;
    QString m_defaultServer;
    QTabWidget* m_tabs = nullptr;
    netSetCombox* m_type = nullptr;
    QPushButton* m_test = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QComboBox* m_servers = nullptr;
    protocolSetCombox* m_protocol = nullptr;
    QCheckBox* m_autoStart = nullptr;
    QCheckBox* m_showTray = nullptr;
    QLabel* m_noTray = nullptr;
    QCheckBox* m_bridge = nullptr;
    QGroupBox* m_bridgeGroup = nullptr;
    QRadioButton* m_meetBridge = nullptr;
    QRadioButton* m_monitorBridge = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
