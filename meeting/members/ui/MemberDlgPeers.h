// How the member dialogs reach the modules they talk to: the registry's modules in a
// run, stand-ins of the test's own making in tests.
#pragma once

class AudioMgr;
class CAppDataSaveFile;
class CInvite;
class CMemberMgr;
class VideoMgr;

namespace memberdlg {

// Null while the module does not exist.
CMemberMgr* members();
CInvite* invite();
AudioMgr* audio();
VideoMgr* video();
// The settings store of the process.
CAppDataSaveFile* store();

struct TestModules {
    CMemberMgr* members = nullptr;
    CInvite* invite = nullptr;
    AudioMgr* audio = nullptr;
    VideoMgr* video = nullptr;
    CAppDataSaveFile* store = nullptr;
};
// Replaces the lookups; a null entry falls back to the registry (or the process store).
void setModulesForTest(const TestModules& modules);

// The action manager's service mode, which shows the remote settings' maintenance rows.
bool isServiceMode();

} // namespace memberdlg
