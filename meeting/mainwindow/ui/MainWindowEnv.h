// What the main window and its dialogs read of and ask from the modules, in one place.
// By default every entry goes to the module of the run by id; tests replace entries.
// An absent module reads as outside a meeting and its requests do nothing.
#pragma once

#include "meeting/core/app/BandwidthPrograms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>

class SyncMgr;

struct MainWindowEnv {
    // Member module.
    std::function<short()> myTermId;
    std::function<unsigned char()> myActor;
    std::function<bool()> isHost;
    std::function<bool()> isPresenter;
    std::function<QString(short)> nickname;
    std::function<bool(short)> isMemberVisible;
    std::function<bool(short)> memberExists;
    std::function<std::map<std::string, std::string>()> meetingProperties;
    std::function<void(bool)> setAppStatus;
    // Login module.
    std::function<int()> loginState;
    std::function<void()> logout;
    std::function<void()> endMeet;
    std::function<void()> cancelAutoEnd;
    std::function<std::string()> meetStopedReason;
    std::function<QString()> meetStopedOperName;
    std::function<bool()> isPdType2;
    std::function<bool()> isPdType3;
    std::function<bool()> isWifi;
    // Media transport: the last network-state value (5 and above good).
    std::function<int()> netState;
    // Audio module: microphones and speakers.
    std::function<void(QStringList&, QStringList&)> audioDevices;
    // The speaker of the user's audio configuration when the system has muted it, else "".
    std::function<QString()> mutedSpeaker;
    std::function<bool()> isMemberTypeChanged;
    std::function<void()> startLogin;
    // View synchronisation.
    std::function<SyncMgr*()> sync;
    // Bridge module: whether the own bridge state lets the view follow.
    std::function<bool()> bridgeAllowsFollow;
    // Screen sharing: the own terminal shares its screen.
    std::function<bool()> isSharingScreen;
    // Milliseconds since the user's last input (keyboard, mouse).
    std::function<qint64()> idleMs;
    // The running processes, among which bandwidth-heavy programs are looked for.
    std::function<QList<RunningProcess>()> runningProcesses;

    static MainWindowEnv modules();
    static MainWindowEnv& current();
    static void set(const MainWindowEnv& env);
};

inline MainWindowEnv& mainEnv()
{
    return MainWindowEnv::current();
}
