// The module registry of the meeting run: 19 module ids, the factories registered for
// them, the table of created modules and the run's facts they share. Everything here runs
// on the GUI thread; the table, the factory map and the facts' holder are written only
// during start-up (the facts themselves may be read from any thread).
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <array>
#include <map>

class ModuleLog;

enum ModuleId {
    MODULE_LOGIN = 0,
    MODULE_MEMBER = 1,
    MODULE_INVITE = 2,
    MODULE_PSTNCTL = 3, // holds the invitation module
    MODULE_FERRYLINK = 4,
    MODULE_SYNC = 5,
    MODULE_BRIDGE = 6,
    MODULE_VIDEO = 7,
    MODULE_AUDIO = 8,
    MODULE_MEDIA = 9,
    MODULE_FILE_TRANS_NOTIFY = 10,
    MODULE_FILE_TRANSFER = 11,
    MODULE_FILE_SVRCOVER = 12,
    MODULE_WHITE_BOARD = 13,
    MODULE_SCREEN_SHARE = 14,
    MODULE_NOTICE = 15,
    MODULE_ROLLCALL = 16,
    MODULE_IM = 17,
    MODULE_NRTCOMM = 18,
    MODULE_COUNT = 19
};

// Name used in logs and the Ice identity of the module's servant, by id; an empty
// string for any id outside 0..18 (and for modules without a servant).
const char* getModuleName(int id);
const char* getModuleCallbackName(int id);

// Builds a module on its first call; null on failure.
using ModelFactory = CModelBase* (*)();

class ModuleRegistry {
  public:
    // The registry of the process.
    static ModuleRegistry& instance();

    // Ordered by id: walking it visits the registered ids in ascending order.
    std::map<int, ModelFactory>& factories() { return m_factories; }
    const std::map<int, ModelFactory>& factories() const { return m_factories; }
    // Registers (or replaces) the factory of an id.
    void addFactory(int id, ModelFactory factory);

    // The created module of an id; null for an empty entry or an id outside 0..18.
    CModelBase* model(int id) const;

    // The run's facts: the application object hands them in once it has built them, before
    // it creates the modules. Every module made then, or already made, gets the same value
    // (a module made while the registry holds none keeps what it was handed).
    void setRunFacts(std::shared_ptr<SharedRunFacts> facts);
    const std::shared_ptr<SharedRunFacts>& runFacts() const { return m_runFacts; }

    // Calls every registered factory in id order and fills the table; a failed
    // module is logged and skipped. Always true.
    bool createAll();
    // unInit of every existing module, 18 down to 0. Entries are left as they are.
    void unitAll();
    // The login walk: reInit of every registered module in ascending id order, each
    // logged "reinit: <name>" with the caller's tag. Stops at the first module that
    // fails (or is missing) and returns its id; -1 when all succeeded.
    int reInitAll(const Conference::LoginResponse& response, const ModuleLog& log);
    // lineOff of modules 18 down to 1, skipping empty entries; the login module does
    // its own line-off afterwards.
    void lineOffAll(int reason, const ModuleLog& log);

  private:
    std::map<int, ModelFactory> m_factories;
    std::array<CModelBase*, MODULE_COUNT> m_table{};
    std::shared_ptr<SharedRunFacts> m_runFacts;
};

// Inserts the factories of the modules this library carries, then those added with
// addModuleFactory.
void registerModuleFactories(ModuleRegistry& registry);
// Adds (or replaces) the factory of a module that lives outside this library; the
// library that carries it calls this before the run creates the modules. Ids outside
// 0..18 and null factories are refused (false). Start-up only, like the registry.
bool addModuleFactory(int id, ModelFactory factory);

// The process-wide registry's operations, as the meeting run calls them.
bool CreateAllModels();
void UnitAllModels();
inline CModelBase* getModel(int id)
{
    return ModuleRegistry::instance().model(id);
}

class CLoginMgr;
class CMemberMgr;
class VideoMgr;
class FlkInc;
// The modules most callers reach, as their interfaces; null when the run has none.
CLoginMgr* loginModule();
CMemberMgr* memberModule();
VideoMgr* videoModule();
FlkInc* transportModule();
