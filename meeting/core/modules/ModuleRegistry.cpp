#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/ModuleAccess.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/VideoMgr.h"

#include "meeting/core/base/ModuleLog.h"

#include <atomic>

namespace {

struct ModuleRow {
    const char* name;
    const char* callbackName; // empty: the module publishes no servant
};

// Id order; the identity is the Ice identity name of the module's servant.
constexpr ModuleRow kModuleRows[MODULE_COUNT] = {
    {"LOGIN", ""},
    {"MEMBER", "ConferenceCallback"},
    {"INVITE", ""},
    {"PSTNCTL", ""},
    {"Ferrylink", "MS.Ferrylink"},
    {"SYNC", "SyncCtrlCallback"},
    {"BRIDGE", "MeetBridgeCallback"},
    {"VIDEO", "VideoCallback"},
    {"AUDIO", "AudioCallback"},
    {"MEDIA", "MediaCallback"},
    {"FILE_TRANS_NOTIFY", "FileTransferCallback"},
    {"FILE_TRANSFER", ""},
    {"FILE_SVRCOVER", ""},
    {"WHITE_BOARD", "WhiteBoardCallback"},
    {"SCREEN_SHARE", "ScreenShareClient"},
    {"NOTICE", "NoticeCallback"},
    {"ROLLCALL", "RollCallCallback"},
    {"IM", "IMCallback"},
    {"NRTCOMM", "AnsQueCallback"},
};

bool validId(int id)
{
    return id >= 0 && id < MODULE_COUNT;
}

} // namespace

const char* getModuleName(int id)
{
    return validId(id) ? kModuleRows[id].name : "";
}

const char* getModuleCallbackName(int id)
{
    return validId(id) ? kModuleRows[id].callbackName : "";
}

ModuleRegistry& ModuleRegistry::instance()
{
    // Never destroyed: modules live until the process is terminated.
    static ModuleRegistry* registry = new ModuleRegistry;
    return *registry;
}

void ModuleRegistry::addFactory(int id, ModelFactory factory)
{
    if (validId(id))
        m_factories[id] = factory;
}

void logMissingModule(int id, bool wrongType)
{
    static std::atomic<unsigned> logged{0};
    const unsigned bit = validId(id) ? 1u << id : 1u << MODULE_COUNT;
    if (logged.fetch_or(bit) & bit)
        return;
    zlog::Main.warning("module[%d:%s] %s", id, getModuleName(id),
                       wrongType ? "is not of the asked interface" : "not available");
}

CModelBase* ModuleRegistry::model(int id) const
{
    return validId(id) ? m_table[id] : nullptr;
}

void ModuleRegistry::setRunFacts(std::shared_ptr<SharedRunFacts> facts)
{
    m_runFacts = std::move(facts);
    for (CModelBase* module : m_table) {
        if (module)
            module->setRunFacts(m_runFacts);
    }
}

bool ModuleRegistry::createAll()
{
    for (int id = 0; id < MODULE_COUNT; ++id) {
        auto it = m_factories.find(id);
        if (it == m_factories.end())
            continue;
        zlog::Main.detail("Create module[%d:%s]...", id, getModuleName(id));
        if (!it->second) {
            zlog::Main.error("Create module[%d:%s] failed!", id, getModuleName(id));
            continue;
        }
        m_table[id] = it->second();
        if (!m_table[id])
            zlog::Main.error("Create module[%d:%s] failed!", id, getModuleName(id));
        else
            m_table[id]->setRunFacts(m_runFacts);
    }
    return true;
}

void ModuleRegistry::unitAll()
{
    zlog::Main.detail("UnitAllModels...");
    for (int id = MODULE_COUNT - 1; id >= 0; --id) {
        if (m_table[id])
            m_table[id]->unInit();
    }
    zlog::Main.detail("UnitAllModels end!");
}

int ModuleRegistry::reInitAll(const Conference::LoginResponse& response, const ModuleLog& log)
{
    for (const auto& entry : m_factories) {
        const int id = entry.first;
        log.info("reinit: %s", getModuleName(id));
        CModelBase* module = model(id);
        // An empty entry cannot take part in the meeting: the login must not succeed.
        if (!module || !module->reInit(response)) {
            log.error("Mod '%s' init failed!", getModuleName(id));
            return id;
        }
    }
    return -1;
}

void ModuleRegistry::lineOffAll(int reason, const ModuleLog& log)
{
    for (int id = MODULE_COUNT - 1; id >= 1; --id) {
        if (!m_table[id])
            continue;
        log.info("notify %s lineOff...", getModuleName(id));
        m_table[id]->lineOff(reason);
    }
}

bool CreateAllModels()
{
    ModuleRegistry& registry = ModuleRegistry::instance();
    registerModuleFactories(registry);
    return registry.createAll();
}

void UnitAllModels()
{
    ModuleRegistry::instance().unitAll();
}

CLoginMgr* loginModule()
{
    return moduleAs<CLoginMgr>(MODULE_LOGIN);
}

CMemberMgr* memberModule()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

VideoMgr* videoModule()
{
    return moduleAs<VideoMgr>(MODULE_VIDEO);
}

FlkInc* transportModule()
{
    return moduleAs<FlkInc>(MODULE_FERRYLINK);
}
