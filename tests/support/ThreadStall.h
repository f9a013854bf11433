// Holds the thread an object lives on inside one event until released, so that a test can
// pile work up in front of it (a decoder's queue, say) and then let it go.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QSemaphore>

namespace zttest {

class ThreadStall {
  public:
    // Returns once the thread of `onThread` sits in the stall.
    explicit ThreadStall(QObject* onThread)
    {
        QMetaObject::invokeMethod(
            onThread,
            [this] {
                m_entered.release();
                m_gate.acquire();
            },
            Qt::QueuedConnection);
        m_entered.acquire();
    }
    ~ThreadStall() { release(); }
    ThreadStall(const ThreadStall&) = delete;
    ThreadStall& operator=(const ThreadStall&) = delete;

    void release()
    {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }

  private:
    QSemaphore m_entered, m_gate;
    bool m_released = false;
};

} // namespace zttest
