#include "meeting/login/LoginSteps.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/RunFacts.h"
#include "meeting/login/LoginEnv.h"
#include "platform/FileHelpers.h"

#include <ice/Control/Conference.h>

#include <QDateTime>
#include <QDir>

namespace loginsteps {

void fillRequest(Conference::LoginRequest& req, const std::map<int, Ice::ObjectPrx>& servants,
                 const AccessDetectRslt& access, bool wifi, const std::string& pdType)
{
    for (const auto& [moduleId, proxy] : servants)
        req.servants[getModuleCallbackName(moduleId)] = proxy;
    req.accessID = access.id;
    req.publicIP = access.publicIP;
    req.localIP = loginenv::getLocalIPAddr();
    req.netMask = loginenv::getNetMaskOfIp(req.localIP);
    req.clientProps[Conference::CLINET_PCID] = getUsrID().toLocal8Bit().toStdString();
    req.clientProps[Conference::CLINET_MACADDR] = loginenv::getMacAddr(req.localIP);
    req.clientProps[Conference::CLINET_LANGUAGE] =
        getAppDataSaveFile()->getString(AppData::Language).toUtf8().toStdString();
    if (wifi)
        req.clientProps[Conference::CLINET_ISWIFI] = "true";
    req.clientProps[Conference::CLINET_PLATFORM] = "0";
    req.clientProps[Conference::CLINET_PRODUCTTYPE] = pdType;
}

void addServants(const Ice::ObjectAdapterPtr& adapter, const std::string& category,
                 const std::map<int, Ice::ObjectPtr>& servants, std::map<int, Ice::ObjectPrx>& proxies)
{
    proxies.clear();
    for (const auto& [moduleId, servant] : servants) {
        const char* name = getModuleCallbackName(moduleId);
        Ice::Identity identity;
        identity.category = category;
        identity.name = name;
        try {
            if (!adapter)
                throw Ice::ObjectAdapterDeactivatedException(__FILE__, __LINE__);
            proxies[moduleId] = adapter->add(servant, identity);
            zlog::Login.detail("setup servant '%s' success!", name);
        } catch (const Ice::Exception&) {
            proxies[moduleId] = nullptr;
            zlog::Login.error("setup servant '%s' failed!", name);
        }
    }
}

void keepIdentity(const RunFacts& facts, const Conference::LoginResponse& rsp)
{
    CAppDataSaveFile* store = getAppDataSaveFile();
    const int meetId = facts.getMeetID();
    const int lastMeet = store->getInt(AppData::LastMeetID, 0);
    if (lastMeet != meetId || !store->getMeetString(lastMeet, AppData::meetTag).isEmpty())
        clearTmpDir();
    if (!QDir().mkpath(getExeDir() + "Tmp/Prt"))
        zlog::Login.error("create tmp/prt dir failed!");
    store->setInt(AppData::loginID, facts.getLoginID());
    store->setInt(AppData::loginType, facts.getLoginType());
    store->setInt(AppData::memberID, rsp.self.id);
    store->setInt(AppData::memberType, rsp.self.type);
    store->setInt(AppData::termID, rsp.termID);
    store->setString(AppData::meetTag, QString());
    store->setInt(AppData::LastMeetID, meetId);
}

int reInitModules(const Conference::LoginResponse& rsp)
{
    ModuleRegistry& registry = ModuleRegistry::instance();
    const int failed = registry.reInitAll(rsp, zlog::Login);
    if (failed < 0)
        return -1;
    // None of them may hold a session of a login that did not happen.
    for (auto it = registry.factories().rbegin(); it != registry.factories().rend(); ++it) {
        if (it->first >= failed || it->first == MODULE_LOGIN)
            continue;
        if (CModelBase* module = getModel(it->first))
            module->lineOff(0);
    }
    return failed;
}

void logSummary(const RunFacts& facts, int serverTime, bool wifi, const std::string& publicIP)
{
    const std::string localIp = loginenv::getLocalIPAddr();
    const QString svrTime = QDateTime::fromSecsSinceEpoch(serverTime).toString("yyyy-MM-dd hh:mm:ss");
    short termId = 0;
    QString nickname = facts.getNickName();
    if (auto* members = moduleAs<LoginMemberView>(MODULE_MEMBER)) {
        termId = members->getMyTermID();
        nickname = members->getNickname(termId);
    }
    zlog::Login.key("login success! termid:%d, nikename:%s, pcid:%s, svrTime:%s, wifi:%d, locIP:%s, mac:%s, "
                    "pubIP:%s, appLang:%s, %s",
                    termId, nickname.toUtf8().constData(), getUsrID().toUtf8().constData(),
                    svrTime.toUtf8().constData(), wifi ? 1 : 0, localIp.c_str(),
                    loginenv::getMacAddr(localIp).c_str(), publicIP.c_str(),
                    facts.getLanguage().toUtf8().constData(), getSystemInfoText().toUtf8().constData());
    zlog::Login.detail("%s", getDisksInfoText().toUtf8().constData());
}

} // namespace loginsteps
