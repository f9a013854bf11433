/*
 * Computes the own participant's rights as a union of sets. The constructor sorts the role table
 * into one set per role; later each setter stores its input and, if it changed, has recompute
 * build the effective set anew from the actor bits and the granted codes.
 */
#include "meeting/members/RoleRights.h"

#include <map>

namespace {

// One local right and the roles that hold it: {11, 0, 1, 0, 0} gives right 11 to the presenter
// alone.
struct RoleRightRow {
    int right;
    bool host, presenter, assistant, attendee;
};

// Which role holds which local right.
constexpr RoleRightRow kRoleRightTable[RoleRights::kRightCount] = {
    {0, 1, 1, 1, 1},  {1, 1, 1, 1, 1},  {2, 1, 1, 1, 0},  {3, 1, 1, 1, 0},  {4, 1, 1, 1, 0},
    {5, 1, 0, 0, 0},  {6, 1, 1, 1, 0},  {7, 1, 1, 1, 0},  {8, 1, 1, 1, 0},  {9, 1, 0, 0, 0},
    {10, 1, 1, 0, 0}, {11, 0, 1, 0, 0}, {12, 1, 1, 1, 0}, {13, 1, 1, 1, 0},
};

// The server's right codes that grant a local right; the permission dialog edits
// exactly these.
const std::map<int, int>& codeMap()
{
    static const std::map<int, int> map = {
        {1, RIGHT_PUBLIC_CHAT}, {4, RIGHT_PRIVATE_CHAT}, {5, RIGHT_UPLOAD_FILE},
        {11, RIGHT_RECORD},     {110, RIGHT_NEW_BOARD},  {114, RIGHT_SAVE_BOARD},
    };
    return map;
}

} // namespace

RoleRights::RoleRights()
{
    // Registered by name so that the set can travel through queued signals.
    qRegisterMetaType<RIGHTS_SET>("RIGHTS_SET");
    for (const RoleRightRow& row : kRoleRightTable) {
        if (row.host)
            m_hostSet.insert(row.right);
        if (row.presenter)
            m_presenterSet.insert(row.right);
        if (row.assistant)
            m_assistantSet.insert(row.right);
        if (row.attendee)
            m_attendeeSet.insert(row.right);
    }
    // With no actor bits yet, the effective set starts as the attendee's: rights 0 and 1.
    recompute();
}

int RoleRights::rightOfCode(Ice::Byte code)
{
    auto it = codeMap().find(code);
    return it == codeMap().end() ? kRightCount : it->second;
}

void RoleRights::setActor(uint8_t bits)
{
    if (bits == m_actor)
        return;
    m_actor = bits;
    recompute();
}

void RoleRights::setOption(int option)
{
    if (option == m_option)
        return;
    m_option = option;
    recompute();
}

void RoleRights::setExtraRights(const std::vector<Ice::Byte>& codes)
{
    RIGHTS_SET extra;
    for (Ice::Byte code : codes) {
        const int right = rightOfCode(code);
        // Codes outside the map come back as kRightCount and are dropped here; repeated codes
        // collapse in the set.
        if (right < kRightCount)
            extra.insert(right);
    }
    if (extra == m_extra)
        return;
    m_extra = extra;
    recompute();
}

void RoleRights::recompute()
{
    // unite only adds, so without clearing first a lost role would keep its rights. Roles add up:
    // host bits lack right 11, presenter bits supply it, and both together hold all 14.
    m_effective.clear();
    if (m_actor & Conference::HOST_AT)
        m_effective.unite(m_hostSet);
    if (m_actor & Conference::DEMO_AT)
        m_effective.unite(m_presenterSet);
    if (m_actor & Conference::ASSISTANT_AT)
        m_effective.unite(m_assistantSet);
    // A telephone host alone has no role set.
    if (m_actor == 0)
        m_effective.unite(m_attendeeSet);
    m_effective.unite(m_extra);
}
