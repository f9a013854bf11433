// The network pop-up above the status bar's signal icon: a verbal rating in colour, the
// access server's delay and the last 100 ping results. Shown while the mouse is over its
// anchor or itself, and popped by itself when the network turns bad.
#pragma once

#include "meeting/core/modules/FlkInc.h"
#include "meeting/mainwindow/ui/StatusBar/TickClock.h"

#include <QDateTime>
#include <QFrame>
#include <QStringList>
#include <QTimer>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;

class UPingStatePage : public QFrame {
    Q_OBJECT
  public:
    // What the page reads from the login; by default the login module of the run.
    struct Sources {
        std::function<int()> accessDelayMs;
        std::function<bool()> isPdType2;
        TickClock clock;
    };
    static Sources runSources();

    explicit UPingStatePage(QWidget* anchor, Sources sources = runSources());

    static QString levelText(int level);
    static QString levelStyle(int level);
    static QString delayLineText(const QDateTime& time, int delay);
    // The line of a media link the proxy refused.
    static QString proxyRefusedText(const QString& proxy, const QString& target, int status);

    QListWidget* list() const { return m_list; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QLabel* delayLabel() const { return m_delayLabel; }
    QCheckBox* noAutoPopBox() const { return m_noAutoPop; }
    bool hideTimerActive() const { return m_hideTimer.isActive(); }

    void showPage();
    void autoPop();
    void setLevel(int level);
    void scrollToLast();
    void startHideTimer();

  public slots:
    // The no-auto-pop box, then the page.
    void hideAll();
    void slot_Time2Hide();
    void slot_UpingRslt(FlkInc::DelayInfo delayInfo);
    void slot_ProxyRefused(QString proxy, QString target, int status);
    void slot_NetStateValue(int level);

  protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void addLines(const QStringList& lines);
    void fitTitle();

    static constexpr int kPageWidth = 230;
    static constexpr int kPageHeight = 160;

    Sources m_sources;
    // Lines that came while the page was hidden; they join the list when it shows.
    QStringList m_hiddenLines;
    QTimer m_hideTimer;
    QListWidget* m_list = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_delayLabel = nullptr;
    QCheckBox* m_noAutoPop = nullptr;
    uint32_t m_lastAutoPopMs = 0;
    // The first pop is never held back, whatever the tick counter reads.
    bool m_autoPopped = false;
    int m_timeoutRun = 0;
    int m_level = 10;
};
