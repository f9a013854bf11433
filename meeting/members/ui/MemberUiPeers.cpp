#include "meeting/members/ui/MemberUiPeers.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace {
CMemberMgr* g_override = nullptr;
}

namespace memberui {

CMemberMgr* members()
{
    if (g_override)
        return g_override;
    return dynamic_cast<CMemberMgr*>(getModel(MODULE_MEMBER));
}

void setMembersForTest(CMemberMgr* members)
{
    g_override = members;
}

} // namespace memberui
