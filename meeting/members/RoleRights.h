// The own participant's rights: the role table turned into four right sets, the map
// from the server's right codes to local rights, and the effective set computed from
// the own actor bits and the granted codes.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"

#include <cstdint>
#include <vector>

class RoleRights {
  public:
    static constexpr int kRightCount = 14;

    RoleRights();

    void setActor(uint8_t bits);
    void setOption(int option);
    void setExtraRights(const std::vector<Ice::Byte>& codes);
    bool has(int right) const { return m_effective.contains(right); }
    // The right whatever the member's roles: an attendee's right or a granted one.
    bool hasEx(int right) const { return m_attendeeSet.contains(right) || m_extra.contains(right); }

    const RIGHTS_SET& effective() const { return m_effective; }
    uint8_t actor() const { return m_actor; }
    int option() const { return m_option; }
    const RIGHTS_SET& extra() const { return m_extra; }

    // The local right of a server code; kRightCount for a code that grants nothing.
    static int rightOfCode(Ice::Byte code);

  private:
    void recompute();

    RIGHTS_SET m_effective;
    uint8_t m_actor = 0;
    int m_option = 0;
    RIGHTS_SET m_extra;
    RIGHTS_SET m_hostSet;
    RIGHTS_SET m_presenterSet;
    RIGHTS_SET m_assistantSet;
    RIGHTS_SET m_attendeeSet;
};
