/*
 * Gives each lookup an override that wins when set; otherwise the call goes to memberui, the
 * registry or the process store. Nothing is cached, so callers should ask again on each use
 * instead of keeping a pointer.
 */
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
// Starts with null entries, so the real lookups apply. The pointers are borrowed, not owned.
memberdlg::TestModules g_dlgOverride;
}

namespace memberdlg {

CMemberMgr* members()
{
    if (g_dlgOverride.members)
        return g_dlgOverride.members;
    return memberui::members();
}

CInvite* invite()
{
    if (g_dlgOverride.invite)
        return g_dlgOverride.invite;
    // The invite module is found under the MODULE_PSTNCTL id.
    return moduleAs<CInvite>(MODULE_PSTNCTL);
}

AudioMgr* audio()
{
    if (g_dlgOverride.audio)
        return g_dlgOverride.audio;
    return memberui::audio();
}

VideoMgr* video()
{
    if (g_dlgOverride.video)
        return g_dlgOverride.video;
    return moduleAs<VideoMgr>(MODULE_VIDEO);
}

CAppDataSaveFile* store()
{
    if (g_dlgOverride.store)
        return g_dlgOverride.store;
    return getAppDataSaveFile();
}

// Replaces the whole set: entries left null drop an earlier override, and a default TestModules
// restores every real lookup. The objects passed must outlive their use here.
void setModulesForTest(const TestModules& modules)
{
    g_dlgOverride = modules;
}

bool isServiceMode()
{
    return ActionMgr::instance().isServiceMode();
}

} // namespace memberdlg
