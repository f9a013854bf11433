#include "meeting/core/settings/ProxySettings.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "platform/TextHelpers.h"

#include <cstdlib>
#include <iterator>
#include <list>

void setProxyConfig(CAppDataSaveFile& store, const ProxyConfig& cfg)
{
    std::string value = std::to_string(cfg.type) + ";";
    if (cfg.type >= 2) {
        std::string user;
        std::string password;
        encodeBase64(cfg.user, user);
        encodeBase64(cfg.password, password);
        value += cfg.host + ";" + cfg.port + ";" + user + ";" + password + ";";
    }
    store.setCString(AppData::cfgProxy, value.c_str());
}

void setProxyConfig(const ProxyConfig& cfg)
{
    setProxyConfig(*getAppDataSaveFile(), cfg);
}

int getProxyConfig(CAppDataSaveFile& store, ProxyConfig& out)
{
    return parseProxyConfigText(store.getString(AppData::cfgProxy).toStdString(), out);
}

int getProxyConfig(ProxyConfig& out)
{
    return getProxyConfig(*getAppDataSaveFile(), out);
}
