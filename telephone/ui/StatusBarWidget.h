// The console's status bar: the product logo (or a status text), the ticker of system
// messages with its history, the network signal and the connection state. While the
// console is disconnected the state counts down to the login dialog's next attempt
// and, like "Connecting...", is a link that shows the login dialog.
#pragma once

#include <QWidget>

class NetSignalWidget;
class QLabel;
class SysInfoHistoryWighet;
class SysInfoWidget;

namespace telcon {

class StatusBarWidget : public QWidget {
    Q_OBJECT
  public:
    explicit StatusBarWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~StatusBarWidget() override;

    void setStatusText(const QString& text);
    void showSysMsg(const QString& text);
    // The messages kept in the history, oldest first, without their time.
    QStringList sysMsgs() const;

    // The connection label's text for a login state (0 off, 1 logging in, 2 logged in,
    // 3 logging out, 4 ending); starts or stops the countdown refresh.
    QString connectionText(int loginState);

    QLabel* companyInfo() const { return m_companyInfo; }
    QLabel* netStateInfo() const { return m_netStateInfo; }
    NetSignalWidget* signalValue() const { return m_signal; }
    SysInfoWidget* ticker() const { return m_ticker; }
    SysInfoHistoryWighet* history() const { return m_history; }
    bool isCountdownRefreshing() const { return m_refreshTimer != 0; }

  public slots:
    void netStateSlot(int level);
    void loginStateChanged();
    void linkClickedSlot(const QString&);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    int loginState() const;

    QLabel* m_companyInfo = nullptr;
    SysInfoWidget* m_ticker = nullptr;
    SysInfoHistoryWighet* m_history = nullptr;
    NetSignalWidget* m_signal = nullptr;
    QLabel* m_netStateInfo = nullptr;
    int m_refreshTimer = 0;
};

} // namespace telcon
