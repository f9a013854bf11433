#include "meeting/core/base/HDTimer.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <chrono>

QHDTimer::QHDTimer(QObject* parent) : QObject(parent) {}

QHDTimer::~QHDTimer()
{
    stop();
}

void QHDTimer::start()
{
    stop();
    m_stopping = false;
    m_thread = std::thread([this, interval = m_interval] { tickLoop(interval); });
}

void QHDTimer::start(int msec)
{
    m_interval = msec;
    start();
}

void QHDTimer::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void QHDTimer::setInterval(int msec)
{
    m_interval = msec;
    if (isActive())
        start();
}

void QHDTimer::tickLoop(int intervalMs)
{
    const auto period = std::chrono::milliseconds(intervalMs > 0 ? intervalMs : 1);
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_wake.wait_until(lock, next, [this] { return m_stopping; }))
            return;
        // Posted under the lock, so stop() returning means no further post.
        QCoreApplication::postEvent(this, new QTimerEvent(0), Qt::HighEventPriority);
        next += period;
    }
}

void QHDTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == 0)
        emit timeout();
    else
        QObject::timerEvent(event);
}
