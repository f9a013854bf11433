// When a transport instance sets its one timer. Every change of what waits for the timer
// asks again; setting the timer is a system call, so a deadline that moves later while
// traffic flows (each acknowledgement lets the oldest packet in flight go, and the next
// frame refills an emptied flight) leaves the timer at the earlier time. Going off before
// the deadline last wanted (early()), it only sets the timer anew: once at the end of a
// burst of traffic, not once a packet. An earlier deadline always sets the timer, so no
// deadline is served late; a quiet link, whose deadline moves seldom, sets it every time
// (a ping sent and answered moves it twice; it takes two moves within kMovingWithin
// before a third may be kept), so its loop wakes only at its real deadlines.
#pragma once

#include "Link.h"

#include <chrono>
#include <optional>

namespace flk {

class TickPlan {
  public:
    enum class Action { Keep, Set, Disarm };

    // A later deadline keeps the earlier setting only while it has moved twice within this
    // long before and the setting is still at least kKeepAhead off.
    static constexpr std::chrono::milliseconds kMovingWithin{20};
    static constexpr std::chrono::milliseconds kKeepAhead{5};

    // The deadline now wanted (nothing: no deadline); Set means set the timer to armedFor().
    Action update(std::optional<TimePoint> due, TimePoint now)
    {
        m_wanted = due;
        if (!due) {
            if (!m_armed)
                return Action::Keep;
            m_armed = false;
            return Action::Disarm;
        }
        if (m_armed && m_armedFor == *due)
            return Action::Keep;
        const bool moving = m_moves >= 2 && now - m_movedBefore < kMovingWithin;
        m_moves = m_moves < 2 ? m_moves + 1 : 2;
        m_movedBefore = m_movedAt;
        m_movedAt = now;
        if (m_armed && *due > m_armedFor && moving && m_armedFor - now >= kKeepAhead)
            return Action::Keep;
        m_armed = true;
        m_armedFor = *due;
        return Action::Set;
    }

    // The timer went off or was cancelled: it is set nowhere.
    void clear() { m_armed = false; }

    // Whether a timer going off now went off before the deadline last wanted (it was left
    // at an earlier one): nothing is due yet.
    bool early(TimePoint now) const { return m_wanted && now < *m_wanted; }

    bool armed() const { return m_armed; }
    TimePoint armedFor() const { return m_armedFor; }

  private:
    bool m_armed = false;
    TimePoint m_armedFor;
    std::optional<TimePoint> m_wanted;
    // How often the deadline has moved (up to two), and when it did the last two times.
    int m_moves = 0;
    TimePoint m_movedAt;
    TimePoint m_movedBefore;
};

} // namespace flk
