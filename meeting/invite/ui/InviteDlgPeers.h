// How the invite dialog and its pages reach what they talk to: the registry's modules
// and the process-wide address book in a run, stand-ins of the test's own making in
// tests.
#pragma once

class CAppDataSaveFile;
class CInvite;
class CLoginMgr;
class CMemberMgr;
class VAddressBook;
class VMeetingBridge;

namespace invitedlg {

// Null while the module does not exist.
CMemberMgr* members();
CInvite* invite();
VMeetingBridge* bridge();
CLoginMgr* login();
VAddressBook* addressBook();
// The settings store of the process.
CAppDataSaveFile* store();

struct TestModules {
    CMemberMgr* members = nullptr;
    CInvite* invite = nullptr;
    VMeetingBridge* bridge = nullptr;
    CLoginMgr* login = nullptr;
    VAddressBook* addressBook = nullptr;
    CAppDataSaveFile* store = nullptr;
};
// Replaces the lookups; a null entry falls back to the run's own.
void setModulesForTest(const TestModules& modules);

} // namespace invitedlg
