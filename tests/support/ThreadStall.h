// Holds the thread an object lives on inside one event until released, so that a test can
// pile work up in front of it (a decoder's queue, say) and then let it go.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QSemaphore>

#include <memory>

namespace zttest {

class ThreadStall {
  public:
    // Returns once the thread of `onThread` sits in the stall.
    explicit ThreadStall(QObject* onThread) : m_gates(std::make_shared<Gates>())
    {
        // The stalled thread holds the semaphores too: it may still be inside release()
        // or acquire() on them after this object is gone, and freed memory under a futex
        // leaves it asleep for good.
        QMetaObject::invokeMethod(
            onThread,
            [gates = m_gates] {
                gates->entered.release();
                gates->gate.acquire();
            },
            Qt::QueuedConnection);
        m_gates->entered.acquire();
    }
    ~ThreadStall() { release(); }
    ThreadStall(const ThreadStall&) = delete;
    ThreadStall& operator=(const ThreadStall&) = delete;

    void release()
    {
        if (!m_released)
            m_gates->gate.release();
        m_released = true;
    }

  private:
    struct Gates {
        QSemaphore entered, gate;
    };
    std::shared_ptr<Gates> m_gates;
    bool m_released = false;
};

} // namespace zttest
