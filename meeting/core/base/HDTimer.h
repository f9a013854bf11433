// A periodic timer whose ticks come from a dedicated thread on absolute deadlines,
// so short periods keep their pace; ticks arrive as timeout() on the object's thread.
// Restarting a running timer keeps its thread: the next tick is one new period after
// the restart.
#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QHDTimer : public QObject {
    Q_OBJECT
  public:
    explicit QHDTimer(QObject* parent = nullptr);
    ~QHDTimer() override;

    void setInterval(int msec);
    int interval() const { return m_interval; }
    bool isActive() const { return m_thread.joinable(); }

  signals:
    void timeout();

  public slots:
    void start();
    void start(int msec);
    // No tick is posted after stop() returns; one posted just before may still arrive.
    void stop();

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    void tickLoop();

    int m_interval = 1000;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Under m_mutex: the period the thread is to take up anew from a start, and whether
    // to end.
    int m_period = 1000;
    std::chrono::steady_clock::time_point m_startedAt;
    bool m_restart = false;
    bool m_stopping = false;
};
