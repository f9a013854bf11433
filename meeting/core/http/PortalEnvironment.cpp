/*
 * Binds the portal client to the application core by forwarding each call of the environment
 * interface to a core service or free function. Name look-ups go through a relay object that turns
 * the DNS service's answers into the portal's own signal. The accessor returns an installed
 * replacement if there is one, otherwise the shared core object.
 */
#include "meeting/core/http/PortalEnvironment.h"

#include "meeting/core/base/DNSExplainService.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/ProxySettings.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "platform/FileHelpers.h"

namespace {

// The process-wide resolution service, seen through the portal's resolver interface.
class CoreResolver : public PortalResolver {
  public:
    CoreResolver()
    {
        // Passing this as context runs the relay on the thread the resolver lives on, even when
        // the service emits from another thread.
        connect(&g_DNSExplainService, &CDNSExplainService::s_domainExplained, this,
                [this](CDNSExplainService::ExplainDat expd, int ip, int errcode) {
                    emit s_domainExplained(static_cast<quintptr>(expd.requester), expd.domain, ip, errcode);
                });
    }
    bool explainDomain(const void* requester, const QString& domain) override
    {
        CDNSExplainService::ExplainDat request;
        // The pointer serves as a number to recognise the asker by and is not dereferenced, so an
        // answer may arrive after the asker is gone.
        request.requester = reinterpret_cast<uintptr_t>(requester);
        request.domain = domain;
        return g_DNSExplainService.explainDomain(request);
    }
};

// Bound to the application core's services.
class CoreEnvironment : public PortalEnvironment {
  public:
    QString exeDir() override { return getExeDir(); }
    QString readIniString(const QString& section, const QString& key, const QString& iniFile) override
    {
        QString value;
        ::readIniString(section, key, value, iniFile);
        return value;
    }
    bool writeIniString(const QString& section, const QString& key, const QString& value,
                        const QString& iniFile) override
    {
        // Without the leading :: the name would find this member instead of the free function.
        return ::writeIniString(section, key, value, iniFile);
    }
    int getProxyConfig(HttpProxyConfig& out) override
    {
        ProxyConfig config;
        const int result = ::getProxyConfig(config);
        // The fields are copied whatever the result, so callers must check it before using them.
        out.type = config.type;
        out.host = config.host;
        out.port = config.port;
        out.user = config.user;
        out.password = config.password;
        return result;
    }
    QString serverList() override { return OemInfo::instance().getUrl(1); }
    QString urlPath(int id) override { return OemInfo::urlPath(id); }
    QString meetingText() override { return UIBusinessMgr::instance().meetingText(); }
    PortalResolver* resolver() override { return &m_resolver; }

  private:
    CoreResolver m_resolver;
};

PortalEnvironment* g_environment = nullptr;

} // namespace

PortalEnvironment* portalEnvironment()
{
    if (g_environment)
        return g_environment;
    // Built on first use, so a replacement installed earlier keeps the core resolver from being
    // created and connected.
    static CoreEnvironment core;
    return &core;
}

// Links connect to the resolver in their constructor but ask the current one in init(), so install
// the replacement before creating links and keep it alive as long as they use it.
void setPortalEnvironment(PortalEnvironment* environment)
{
    g_environment = environment;
}
