/*
 * Builds the table of functions through which the main window and its dialogs query and steer the
 * modules. The module entries are lambdas that look their module up by id at the moment of the
 * call, so the table holds no module pointer and can be built before a module exists. When the
 * lookup gives null, a query returns a fixed fallback and a request does nothing. current() owns
 * the one table of the process, built on first use, and set() overwrites its contents.
 */
#include "meeting/mainwindow/ui/MainWindowEnv.h"

#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/AudioDeviceControl.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/VMeetingBridge.h"
#include "meeting/core/modules/VScreenShare.h"
#include "platform/X11DisplaySetup.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// The result may be null and is fetched anew on each call; callers test it first and do not keep
// it.
CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

CLoginMgr* login()
{
    return moduleAs<CLoginMgr>(MODULE_LOGIN);
}

// The X server's idle time covers input to every program of the session; without
// an X display the application's own input stamp stands in.
qint64 systemIdleMs()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The guard covers both the opening of the connection and the extension query, and is
        // released by hand before the idle query. The static initialiser runs once: one connection
        // serves all later calls, and a failed open leaves null for good, which leads to the
        // fallback at the end.
        auto setup = platform::lockDisplaySetup();
        static Display* display = XOpenDisplay(nullptr);
        int eventBase = 0, errorBase = 0;
        const bool saver = display && XScreenSaverQueryExtension(display, &eventBase, &errorBase);
        setup.unlock();
        if (saver) {
            XScreenSaverInfo* info = XScreenSaverAllocInfo();
            if (info) {
                // -1 marks a failed query, because 0 is a valid reading: input has just arrived.
                // With -1 the code goes on to the application's own stamp.
                qint64 idle = -1;
                if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
                    idle = static_cast<qint64>(info->idle);
                XFree(info);
                if (idle >= 0)
                    return idle;
            }
        }
    }
    // Without the meeting's application class there is no input stamp either, and 0 then reads as
    // a user who is active right now.
    auto* app = qobject_cast<QMeetingApplication*>(QCoreApplication::instance());
    if (!app)
        return 0;
    return static_cast<qint64>(QMeetingApplication::tickCount() - app->lastActivityTick());
}

} // namespace

MainWindowEnv MainWindowEnv::modules()
{
    MainWindowEnv env;
    env.myTermId = [] { return members() ? members()->getMyTermID() : short(0); };
    env.myActor = [] { return members() ? members()->getMyActor() : static_cast<unsigned char>(0); };
    env.isHost = [] { return members() && members()->isHost(); };
    env.isPresenter = [] { return members() && members()->isPresenter(); };
    env.nickname = [](short id) { return members() ? members()->getNickname(id) : QString(); };
    env.isMemberVisible = [](short id) { return members() && members()->isMemberVisible(id, true); };
    env.memberExists = [](short id) { return members() && members()->memberExists(id); };
    // Copies the properties into a map of its own, so the caller can keep the result; without the
    // module it is empty.
    env.meetingProperties = [] {
        std::map<std::string, std::string> out;
        if (CMemberMgr* m = members())
            for (const auto& entry : m->getMeetingProperties())
                out[entry.first] = entry.second;
        return out;
    };
    env.setAppStatus = [](bool active) {
        if (CMemberMgr* m = members())
            m->setAppStatus(active);
    };
    env.loginState = [] { return login() ? login()->getLoginState() : 0; };
    env.logout = [] {
        if (CLoginMgr* l = login())
            l->logout();
    };
    env.endMeet = [] {
        if (CLoginMgr* l = login())
            l->endMeet();
    };
    env.cancelAutoEnd = [] {
        if (CLoginMgr* l = login())
            l->cancelAutoEnd();
    };
    env.meetStopedReason = [] { return login() ? login()->getMeetStopedReason() : std::string(); };
    env.meetStopedOperName = [] { return login() ? login()->getMeetStopedOperName() : QString(); };
    env.isPdType2 = [] { return login() && login()->isPdType2(); };
    env.isPdType3 = [] { return login() && login()->isPdType3(); };
    env.isWifi = [] { return login() && login()->isWifi(); };
    env.netState = [] {
        auto* flk = moduleAs<FlkInc>(MODULE_FERRYLINK);
        // The fallback of 10 lies in the good range (5 and above), so a missing transport does not
        // read as a bad network.
        return flk ? flk->getNetState() : 10;
    };
    // Without the audio module both lists stay as the caller passed them in.
    env.audioDevices = [](QStringList& mics, QStringList& speakers) {
        if (auto* audio = moduleAs<AudioMgr>(MODULE_AUDIO))
            audio->getAudioDevices(mics, speakers);
    };
    env.mutedSpeaker = [] {
        auto* audio = moduleAs<AudioMgr>(MODULE_AUDIO);
        if (!audio)
            return QString();
        UserAudioCfg cfg;
        audio->getUserAudioCfg(cfg);
        // An empty result covers two cases, no audio module and a speaker that is not muted; a
        // caller can't tell them apart.
        return getAudioDevMute(cfg.spkName) ? cfg.spkName : QString();
    };
    env.isMemberTypeChanged = [] { return login() && login()->isMemberTypeChanged(); };
    env.startLogin = [] {
        if (CLoginMgr* l = login())
            l->startLogin();
    };
    env.sync = [] { return moduleAs<SyncMgr>(MODULE_SYNC); };
    env.bridgeAllowsFollow = [] {
        auto* bridge = moduleAs<VMeetingBridge>(MODULE_BRIDGE);
        // Unlike the other yes/no entries, this one is true without its module: with no bridge,
        // nothing holds the view back from following.
        return !bridge || bridge->checkSelfBridgeState();
    };
    env.isSharingScreen = [] {
        auto* screen = moduleAs<VScreenShare>(MODULE_SCREEN_SHARE);
        return screen && screen->isSharing();
    };
    env.idleMs = [] { return systemIdleMs(); };
    env.runningProcesses = &bandwidth::runningProcesses;
    return env;
}

MainWindowEnv& MainWindowEnv::current()
{
    // Built on the first call, which may come from set() itself.
    static MainWindowEnv env = modules();
    return env;
}

void MainWindowEnv::set(const MainWindowEnv& env)
{
    // Assigns into the existing table, so references already obtained from current() see the new
    // entries. An entry left empty in env becomes empty here too, and calling an empty
    // std::function throws; callers that allow for this test the entry first.
    current() = env;
}
