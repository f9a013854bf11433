#include "meeting/core/base/HDTimer.h"

#include <QTimerEvent>

QHDTimer::QHDTimer(QObject* parent) : QObject(parent) {}

QHDTimer::~QHDTimer()
{
    stop();
}

void QHDTimer::start()
{
    // A precise timer keeps its deadlines a period apart; a coarse one may drift by 5 %.
    m_timer.start(m_interval > 0 ? m_interval : 1, Qt::PreciseTimer, this);
}

void QHDTimer::start(int msec)
{
    m_interval = msec;
    start();
}

void QHDTimer::stop()
{
    if (m_timer.isActive())
        m_timer.stop();
}

void QHDTimer::setInterval(int msec)
{
    m_interval = msec;
    if (isActive())
        start();
}

void QHDTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        emit timeout();
    else
        QObject::timerEvent(event);
}
