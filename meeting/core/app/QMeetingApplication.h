// The application object of a run: stamps user activity for the automatic-exit and
// full-screen rules, and reports six hours without input.
#pragma once

#include <QApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class QTimer;

class QMeetingApplication : public QApplication {
    Q_OBJECT
  public:
    QMeetingApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    uint32_t lastActivityTick() const { return m_lastActivityTick; }
    uint32_t lastInputTick() const { return m_lastInputTick; }
    QTimer* inactivityTimer() const { return m_inactivityTimer; }
    // Whether turning the mouse wheel counts as input (on by default).
    void setWheelIsInput(bool counts) { m_wheelIsInput = counts; }

    static constexpr int kInactivityMs = 21600000;
    // Milliseconds since system start, as the ticks count.
    static uint32_t tickCount();

  signals:
    void s_appActivate();
    void s_appDeactivate();
    void s_systemAutoExit();

  private:
    uint32_t m_lastActivityTick;
    uint32_t m_lastInputTick;
    QTimer* m_inactivityTimer;
    bool m_wheelIsInput = true;
};

// Ends the process when its shutdown hangs: armed with a time, it terminates the
// process with exit code 0 unless cancelled first. Runs on a thread of its own that
// needs no Qt event loop, so neither a blocked GUI thread nor the application object
// being deleted during the shutdown stops it.
class QMonitorExitThread : public QThread {
    Q_OBJECT
  public:
    static QMonitorExitThread* instance();
    void exitProcessAfter(int ms);
    void cancelExit();

  signals:
    void s_ExitProcessAfter(int nMSecond);
    void s_CancelExit();
    // Emitted on the watchdog thread just before the process is terminated.
    void s_aboutToTerminate();

  private slots:
    void slot_ExitProcessAfter(int ms);
    void slot_CancelExit();
    void slot_Timeout();

  protected:
    void run() override;

  private:
    QMonitorExitThread();

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_armed = false;
    std::chrono::steady_clock::time_point m_deadline;
};

// The process's Qt message handler.
void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);
