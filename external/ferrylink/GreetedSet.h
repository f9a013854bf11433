// The LAN terminals that have greeted this one, which alone may send it media directly.
// Only greetings for our own meeting count, and the set has a fixed capacity: when it is
// full, the terminal heard from least recently makes room (a live peer greets every
// second and comes straight back).
#pragma once

#include "Link.h"

#include <map>

namespace flk {

// A LAN greeting counts only when we are in a meeting and it names that meeting.
inline bool acceptsLanGreeting(uint32_t ourMeetId, uint32_t theirMeetId)
{
    return ourMeetId != 0 && theirMeetId == ourMeetId;
}

template <class Address> class GreetedSet {
  public:
    explicit GreetedSet(size_t capacity = 64) : m_capacity(capacity ? capacity : 1) {}

    void greet(const Address& from, int16_t termId, TimePoint now)
    {
        auto it = m_peers.find(from);
        if (it == m_peers.end()) {
            while (m_peers.size() >= m_capacity) {
                auto quietest = m_peers.begin();
                for (auto p = m_peers.begin(); p != m_peers.end(); ++p)
                    if (p->second.lastHeard < quietest->second.lastHeard)
                        quietest = p;
                m_peers.erase(quietest);
                ++m_evicted;
            }
            it = m_peers.emplace(from, Peer{}).first;
        }
        it->second.termId = termId;
        it->second.lastHeard = now;
    }
    bool contains(const Address& from) const { return m_peers.count(from) > 0; }
    void setTerm(const Address& from, int16_t termId)
    {
        auto it = m_peers.find(from);
        if (it != m_peers.end())
            it->second.termId = termId;
    }
    // The address of the terminal with this id, or null.
    const Address* addressOf(int16_t termId) const
    {
        for (const auto& p : m_peers)
            if (p.second.termId == termId)
                return &p.first;
        return nullptr;
    }
    size_t size() const { return m_peers.size(); }
    uint64_t evicted() const { return m_evicted; }
    void clear() { m_peers.clear(); }

  private:
    struct Peer {
        int16_t termId = 0;
        TimePoint lastHeard;
    };
    size_t m_capacity;
    std::map<Address, Peer> m_peers;
    uint64_t m_evicted = 0;
};

} // namespace flk
