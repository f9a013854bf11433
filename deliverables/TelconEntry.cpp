// The telephone console's one export. Like the meeting library it runs on the shared
// application object, with its own profile: its resource and dump names, a manager run
// without a window, a meeting run without local sound and six modules of its own
// choosing. Everything happens inside this call, which ends the process.
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/transport/FlkIncLib.h"
#include "meeting/invite/InviteModule.h"
#include "meeting/login/LoginModule.h"
#include "meeting/members/MemberModule.h"
#include "meeting/portal/ui/LoginDlg.h"
#include "meeting/widgetpeers/WidgetPeersRegistration.h"
#include "platform/LauncherResources.h"
#include "telephone/core/LoginLib.h"
#include "telephone/core/PSTN_CtrolLib.h"
#include "telephone/core/VoiceCtlLib.h"
#include "telephone/ui/meetingMainDlg.h"

#include <dlfcn.h>

namespace {

MeetingRunProfile consoleProfile()
{
    MeetingRunProfile profile;
    profile.resourceName = QStringLiteral("Telcon");
    profile.dumpName = "PSTNMeeting";
    profile.banner = "pstn-meeting";
    profile.clientModule = "pstnmeet";
    profile.productFromTitle = true;
    profile.managerWindow = false;
    profile.meetingExtras = false;
    profile.restartOnlyWhileLooping = false;
    profile.wheelIsInput = false;
    profile.createMeetingWindow = [](std::shared_ptr<SharedRunFacts> facts) {
        return new telcon::meetingMainDlg(nullptr, std::move(facts));
    };
    profile.startMeetingWindow = [](QWidget* window) {
        if (auto* console = qobject_cast<telcon::meetingMainDlg*>(window))
            console->OnDlgInit();
    };
    return profile;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Init(void* exe, int argc, wchar_t** argv)
{
    const auto* resources = static_cast<const ZtLauncherResources*>(exe);
    setLauncherResources(resources && resources->version == ZT_LAUNCHER_RESOURCES_VERSION ? resources
                                                                                          : nullptr);
    MeetingApp::setRunProfile(consoleProfile());
    // The meeting run's login dialog; the console has no manager window.
    setMeetingLoginStarter(&LoginDlg::startMeetingLogin);
    // The console's six modules, in the order 0, 1, 2, 3, 8, 4: the telephone-conference
    // control takes id 2, the invitation module id 3.
    addModuleFactory(MODULE_LOGIN, &telcon::LoginLib::instance);
    registerMemberModule();
    addModuleFactory(MODULE_INVITE, &telcon::PSTN_CtrolLib::instance);
    registerInviteModule();
    addModuleFactory(MODULE_AUDIO, &telcon::VoiceCtlLib::instance);
    registerFerrylinkModule();
    connectFerrylinkToLogin();
    // What the shared widgets take from the run: the console's window and modules.
    registerWidgetPeers();
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&Init), &self);
    MeetingApp::instance().run(exe, self.dli_fbase, argc, argv);
}
