#include "meeting/members/ui/MemberDlgPeers.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/ui/MemberUiPeers.h"

namespace {
memberdlg::TestModules g_override;
}

namespace memberdlg {

CMemberMgr* members()
{
    if (g_override.members)
        return g_override.members;
    return memberui::members();
}

CInvite* invite()
{
    if (g_override.invite)
        return g_override.invite;
    return moduleAs<CInvite>(MODULE_PSTNCTL);
}

AudioMgr* audio()
{
    if (g_override.audio)
        return g_override.audio;
    return memberui::audio();
}

VideoMgr* video()
{
    if (g_override.video)
        return g_override.video;
    return moduleAs<VideoMgr>(MODULE_VIDEO);
}

CAppDataSaveFile* store()
{
    if (g_override.store)
        return g_override.store;
    return getAppDataSaveFile();
}

void setModulesForTest(const TestModules& modules)
{
    g_override = modules;
}

bool isServiceMode()
{
    return ActionMgr::instance().isServiceMode();
}

} // namespace memberdlg
