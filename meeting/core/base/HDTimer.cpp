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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_period = m_interval;
        m_startedAt = std::chrono::steady_clock::now();
        m_restart = true;
        m_stopping = false;
    }
    if (m_thread.joinable())
        m_wake.notify_all();
    else
        m_thread = std::thread([this] { tickLoop(); });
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

void QHDTimer::tickLoop()
{
    std::chrono::milliseconds period{1};
    std::chrono::steady_clock::time_point next;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_restart) {
            period = std::chrono::milliseconds(m_period > 0 ? m_period : 1);
            next = m_startedAt + period;
            m_restart = false;
        }
        if (m_wake.wait_until(lock, next, [this] { return m_stopping || m_restart; })) {
            if (m_stopping)
                return;
            continue;
        }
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
