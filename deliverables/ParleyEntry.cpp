// The meeting library's one export. The launcher passes its product resources as the
// handle; everything the library does happens inside this call, which ends the process.
#include "meeting/audio/AudioModule.h"
#include "meeting/chat/ChatModule.h"
#include "meeting/chat/ui/ChatUiRegistration.h"
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/transport/FlkIncLib.h"
#include "meeting/files/FilesModule.h"
#include "meeting/files/ui/FilePageRegistration.h"
#include "meeting/invite/InviteModule.h"
#include "meeting/invite/MeetingBridgeModule.h"
#include "meeting/invite/ui/InviteUiRegistration.h"
#include "meeting/login/LoginModule.h"
#include "meeting/mainwindow/SyncModule.h"
#include "meeting/mainwindow/ui/MainWindowRegistration.h"
#include "meeting/media/MediaModule.h"
#include "meeting/media/ui/MediaUiRegistration.h"
#include "meeting/members/MemberModule.h"
#include "meeting/members/ui/MemberPanelRegistration.h"
#include "meeting/notice/NoticeModule.h"
#include "meeting/notice/ui/NoticeUiRegistration.h"
#include "meeting/portal/TunnelLinkSelect.h"
#include "meeting/portal/ui/PortalUi.h"
#include "meeting/qa/QaModule.h"
#include "meeting/qa/ui/QaUiRegistration.h"
#include "meeting/screenshare/ScreenShareModule.h"
#include "meeting/screenshare/record/MeetRecordModule.h"
#include "meeting/screenshare/ui/ScreenShareUiRegistration.h"
#include "meeting/video/VideoModule.h"
#include "meeting/video/ui/VideoUiRegistration.h"
#include "meeting/whiteboard/WhiteboardModule.h"
#include "meeting/whiteboard/ui/WhiteboardUiRegistration.h"
#include "meeting/widgetpeers/WidgetPeersRegistration.h"
#include "platform/LauncherResources.h"

#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) int Init(void* exe, int argc, wchar_t** argv)
{
    const auto* resources = static_cast<const ZtLauncherResources*>(exe);
    setLauncherResources(resources && resources->version == ZT_LAUNCHER_RESOURCES_VERSION ? resources
                                                                                          : nullptr);
    // The modules outside the core library join the registry before the run creates it.
    registerFerrylinkModule();
    registerLoginModule();
    registerMemberModule();
    registerInviteModule();
    registerMeetingBridgeModule();
    registerAudioModule();
    registerVideoModule();
    // Before the first login: the video windows open cameras when it succeeds.
    registerVideoUi();
    registerMediaModule();
    registerFilesModules();
    registerWhiteboardModule();
    registerNoticeModules();
    registerChatModule();
    registerQaModule();
    registerSyncModule();
    registerScreenShareModule();
    registerMeetRecord();
    registerScreenShareUi();
    registerMemberPanel();
    registerInviteUi();
    registerChatUi();
    registerNoticeUi();
    registerQaUi();
    registerMediaUi();
    registerFilePage();
    registerWhiteboardUi();
    registerMainWindow();
    // What the shared widgets take from the run: its main window and modules.
    registerWidgetPeers();
    // The login's tunnel mode selects its web server through the portal library.
    registerPortalServices();
    // The manager run's window, the meeting login dialog and the language dialog.
    registerPortalUi();
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&Init), &self);
    MeetingApp::instance().run(exe, self.dli_fbase, argc, argv);
}
