#include "meeting/core/app/QMeetingApplication.h"

#include "external/logging/ztlog.h"
#include "meeting/core/base/ModuleLog.h"
#include "platform/SteadyClock.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QTimer>
#include <cstdio>
#include <mutex>
#include <unistd.h>

uint32_t QMeetingApplication::tickCount()
{
    return platform::tickCountMs();
}

QMeetingApplication::QMeetingApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_lastActivityTick(tickCount()), m_lastInputTick(m_lastActivityTick),
      m_inactivityTimer(new QTimer(this))
{
    // Not started here: a run that never receives input never times out.
    connect(m_inactivityTimer, &QTimer::timeout, this, &QMeetingApplication::s_systemAutoExit);
}

bool QMeetingApplication::notify(QObject* receiver, QEvent* event)
{
    QEvent::Type type = event->type();
    if (type == QEvent::Wheel && !m_wheelIsInput)
        type = QEvent::None;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        m_lastActivityTick = tickCount();
        if (event->type() != QEvent::MouseMove)
            m_lastInputTick = m_lastActivityTick;
        m_inactivityTimer->start(kInactivityMs);
        break;
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (im->preeditString().isEmpty()) {
            // Some input methods leave the cursor of an empty pre-edit text astray.
            QList<QInputMethodEvent::Attribute> attributes = im->attributes();
            for (auto& attribute : attributes) {
                if (attribute.type == QInputMethodEvent::Cursor) {
                    attribute.start = 0;
                    break;
                }
            }
            QInputMethodEvent fixed(im->preeditString(), attributes);
            fixed.setCommitString(im->commitString(), im->replacementStart(), im->replacementLength());
            return QApplication::notify(receiver, &fixed);
        }
        break;
    }
    case QEvent::ApplicationActivate:
        m_lastActivityTick = m_lastInputTick = tickCount();
        emit s_appActivate();
        break;
    case QEvent::ApplicationDeactivate:
        emit s_appDeactivate();
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

QMonitorExitThread* QMonitorExitThread::instance()
{
    static QMonitorExitThread* monitor = new QMonitorExitThread;
    return monitor;
}

QMonitorExitThread::QMonitorExitThread()
{
    // Direct: the requests must reach the watchdog even when no event loop runs.
    connect(this, &QMonitorExitThread::s_ExitProcessAfter, this, &QMonitorExitThread::slot_ExitProcessAfter,
            Qt::DirectConnection);
    connect(this, &QMonitorExitThread::s_CancelExit, this, &QMonitorExitThread::slot_CancelExit,
            Qt::DirectConnection);
}

void QMonitorExitThread::exitProcessAfter(int ms)
{
    if (!isRunning())
        start(QThread::InheritPriority);
    emit s_ExitProcessAfter(ms);
}

void QMonitorExitThread::cancelExit()
{
    emit s_CancelExit();
}

void QMonitorExitThread::slot_ExitProcessAfter(int ms)
{
    zlog::Main.detail("meetingApp start exit monitor...");
    std::lock_guard<std::mutex> lock(m_lock);
    m_armed = true;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    m_changed.notify_all();
}

void QMonitorExitThread::slot_CancelExit()
{
    zlog::Main.detail("meetingApp cancel exit monitor!");
    std::lock_guard<std::mutex> lock(m_lock);
    m_armed = false;
    m_changed.notify_all();
}

void QMonitorExitThread::run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed &&
            std::chrono::steady_clock::now() >= m_deadline) {
            lock.unlock();
            slot_Timeout();
        }
    }
}

void QMonitorExitThread::slot_Timeout()
{
    zlog::Main.warning("meetingApp killed by monitor!");
    emit s_aboutToTerminate();
    ztLogClose();
    _exit(0);
}

void qtMessageHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    static std::mutex* lock = new std::mutex;
    std::lock_guard<std::mutex> guard(*lock);
    // The debugger output of this platform is the standard error stream.
    const QByteArray bytes = text.isNull() ? QByteArray("(null)") : text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
}
