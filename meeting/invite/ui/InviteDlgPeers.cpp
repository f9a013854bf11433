/*
 * Resolves each module at the moment of the call: an entry set in g_inviteOverride wins, otherwise
 * the module registry or the process-wide getter answers. Nothing is cached, so a module created
 * later is seen by the next call.
 */
#include "meeting/invite/ui/InviteDlgPeers.h"

#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/VAddressBook.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/settings/AppDataSaveFile.h"

namespace {
invitedlg::TestModules g_inviteOverride;
}

namespace invitedlg {

CMemberMgr* members()
{
    return g_inviteOverride.members ? g_inviteOverride.members : moduleAs<CMemberMgr>(MODULE_MEMBER);
}

CInvite* invite()
{
    return g_inviteOverride.invite ? g_inviteOverride.invite : moduleAs<CInvite>(MODULE_PSTNCTL);
}

VMeetingBridge* bridge()
{
    return g_inviteOverride.bridge ? g_inviteOverride.bridge : moduleAs<VMeetingBridge>(MODULE_BRIDGE);
}

CLoginMgr* login()
{
    return g_inviteOverride.login ? g_inviteOverride.login : moduleAs<CLoginMgr>(MODULE_LOGIN);
}

VAddressBook* addressBook()
{
    return g_inviteOverride.addressBook ? g_inviteOverride.addressBook : getAddressBook();
}

CAppDataSaveFile* store()
{
    return g_inviteOverride.store ? g_inviteOverride.store : getAppDataSaveFile();
}

void setModulesForTest(const TestModules& modules)
{
    // The whole set is replaced, so passing a default-constructed TestModules restores every
    // lookup; the pointers are kept without ownership.
    g_inviteOverride = modules;
}

} // namespace invitedlg
