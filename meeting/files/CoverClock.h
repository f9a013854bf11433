// The clock of the server-side conversion: a wrapping millisecond tick and repeating
// timers, behind one interface so that tests run the minutes-long stages of a
// conversion on a clock they advance themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CoverTimer {
  public:
    virtual ~CoverTimer() = default;
    // (Re)starts the timer: it fires every intervalMs until stopped.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class CoverClock {
  public:
    virtual ~CoverClock() = default;
    // Milliseconds; differences are taken unsigned.
    virtual uint32_t tick() const = 0;
    // A stopped timer that calls onTimeout on the GUI thread each time it fires.
    virtual std::unique_ptr<CoverTimer> makeTimer(std::function<void()> onTimeout) = 0;
};

// QTimer and the transfer engine's tick.
CoverClock& systemCoverClock();
