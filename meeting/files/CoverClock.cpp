/*
 * Backs the conversion's clock with fileTick() and a separate QTimer for each timer handed out.
 */
#include "meeting/files/CoverClock.h"

#include "meeting/files/FileTimings.h"

#include <QTimer>

namespace {

class QtCoverTimer : public CoverTimer {
  public:
    explicit QtCoverTimer(std::function<void()> onTimeout)
    {
        // With no context object, the callback runs on the thread that created the timer;
        // destroying m_timer ends the connection.
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTimeout));
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

  private:
    QTimer m_timer;
};

class SystemCoverClock : public CoverClock {
  public:
    uint32_t tick() const override { return fileTick(); }
    std::unique_ptr<CoverTimer> makeTimer(std::function<void()> onTimeout) override
    {
        return std::make_unique<QtCoverTimer>(std::move(onTimeout));
    }
};

} // namespace

CoverClock& systemCoverClock()
{
    // Built on the first call; callers share it and must not delete it.
    static SystemCoverClock clock;
    return clock;
}
