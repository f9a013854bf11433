// Waits until a condition holds or a generous limit passes: the one wait of the tests.
// On the thread of the Qt application object it also runs that thread's events, so
// that signals queued to it arrive while it waits.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// True when the condition held within limitMs; pollMs paces conditions that are costly
// to ask (reading a log file, a command to another process).
inline bool waitUntil(const std::function<bool()>& condition, int limitMs = 30000, int pollMs = 2)
{
    const QDeadlineTimer deadline(limitMs);
    const QCoreApplication* app = QCoreApplication::instance();
    const bool runsEvents = app && app->thread() == QThread::currentThread();
    for (;;) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        if (runsEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents, pollMs);
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
}
