// A periodic timer on absolute deadlines, so short periods keep their pace: each tick is
// due one period after the one before, not after the tick was handled. Ticks arrive as
// timeout() on the object's thread, from its event loop, with no thread of their own.
#pragma once

#include <QBasicTimer>
#include <QObject>

class QHDTimer : public QObject {
    Q_OBJECT
  public:
    explicit QHDTimer(QObject* parent = nullptr);
    ~QHDTimer() override;

    void setInterval(int msec);
    int interval() const { return m_interval; }
    bool isActive() const { return m_timer.isActive(); }

  signals:
    void timeout();

  public slots:
    // Starts, or restarts a running timer: the next tick is one period after this call.
    // On the object's thread.
    void start();
    void start(int msec);
    // No tick arrives after stop() returns.
    void stop();

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    int m_interval = 1000;
    QBasicTimer m_timer;
};
