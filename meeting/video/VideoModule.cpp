/*
 * Hands the video manager the program services it works with, then registers its factory under
 * MODULE_VIDEO. Member module, CPU figures and business type are looked up at each call, not at
 * registration.
 */
#include "meeting/video/VideoModule.h"

#include "meeting/core/base/KSpeedStatic.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/video/KVideoMgr.h"
#include "platform/FileHelpers.h"

void registerVideoModule()
{
    VideoPeers peers;
    peers.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    peers.videoProxy = sessionProxyLookup(MODULE_VIDEO);
    peers.tickMs = &KSpeedStatic::systemTick;
    peers.sysCpuUsage = [] { return CCpuUsage::instance()->sysCpuUsage(); };
    peers.appCpuUsage = [] { return CCpuUsage::instance()->appCpuUsage(); };
    peers.businessType = [] { return UIBusinessMgr::instance().businessType(); };
    peers.processorCount = [] {
        QList<CpuInfo> cpus;
        getCpuInfoList(cpus);
        return static_cast<int>(cpus.size());
    };
    peers.watchEnv.testCfgPath = getExeDir() + "TestCfg.ini";
    // The peers go in before the factory is registered, so an instance made through the module
    // table finds them set.
    KVideoMgr::setProgramPeers(std::move(peers));
    addModuleFactory(MODULE_VIDEO, &KVideoMgr::instance);
}
