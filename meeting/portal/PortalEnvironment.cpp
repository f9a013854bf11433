#include "meeting/portal/PortalEnvironment.h"

#include "platform/ProgramDir.h"

#include <QTimer>

namespace {

// Answers every resolution with a failure, so that links fall back to their stored
// address instead of waiting for an answer that never comes.
class DetachedResolver : public PortalResolver {
public:
    bool explainDomain(const void* requester, const QString& domain) override
    {
        const quintptr who = reinterpret_cast<quintptr>(requester);
        QTimer::singleShot(0, this, [this, who, domain] { emit s_domainExplained(who, domain, 0, 11001); });
        return true;
    }
};

class DetachedEnvironment : public PortalEnvironment {
public:
    QString exeDir() override { return QString::fromStdString(platform::programDir()); }
    QString readIniString(const QString&, const QString&, const QString&) override { return QString(); }
    bool writeIniString(const QString&, const QString&, const QString&, const QString&) override { return false; }
    int getProxyConfig(HttpProxyConfig& out) override
    {
        out.type = 0;
        return 0;
    }
    QString serverList() override { return QString(); }
    QString urlPath(int) override { return QString(); }
    QString meetingText() override { return QStringLiteral("Meeting"); }
    PortalResolver* resolver() override { return &m_resolver; }

private:
    DetachedResolver m_resolver;
};

PortalEnvironment* g_environment = nullptr;

}  // namespace

PortalEnvironment* portalEnvironment()
{
    if (g_environment)
        return g_environment;
    static DetachedEnvironment detached;
    return &detached;
}

void setPortalEnvironment(PortalEnvironment* environment) { g_environment = environment; }

QString portalIpv4ToString(quint32 ip)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip & 0xFF).arg((ip >> 8) & 0xFF).arg((ip >> 16) & 0xFF).arg(ip >> 24);
}

bool portalIsDomainName(const QString& host)
{
    for (const QChar c : host) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.'))
            return true;
    }
    return false;
}
