#include "meeting/portal/ServerTrust.h"

#include "meeting/core/http/HttpLink.h"
#include "platform/IniFile.h"
#include "platform/TrustedServerList.h"

namespace portal {

namespace {

QStringList serversOf(const QString& list)
{
    QStringList servers;
    for (const QString& item : list.split(';', Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            servers.append(item.trimmed());
    }
    return servers;
}

} // namespace

bool isPlainHttpToRemote(const QString& server)
{
    const HttpServerAddr addr = parseServerAddr(server.trimmed());
    return !addr.secure && !addr.host.isEmpty() && !isLoopbackHost(addr.host.toStdString());
}

QString trustEntry(const QString& server)
{
    const HttpServerAddr addr = parseServerAddr(server.trimmed());
    if (addr.host.isEmpty())
        return QString();
    return addr.secure ? addr.host : QStringLiteral("http://") + addr.host;
}

QStringList untrustedServers(const QString& serverList, const QString& userCfgFile,
                             const QStringList& editionHosts)
{
    const std::string stored =
        platform::IniFile(userCfgFile.toStdString()).value("CFG", "TrustedServers").value_or(std::string());
    QStringList trusted;
    for (const QString& entry : QString::fromStdString(stored).split(';', Qt::SkipEmptyParts))
        trusted.append(entry.trimmed());
    QStringList untrusted;
    for (const QString& server : serversOf(serverList)) {
        const QString host = parseServerAddr(server).host;
        const QString entry = trustEntry(server);
        if (entry.isEmpty() || editionHosts.contains(host, Qt::CaseInsensitive) ||
            trusted.contains(entry, Qt::CaseInsensitive))
            continue;
        untrusted.append(server);
    }
    return untrusted;
}

bool trustServers(const QString& serverList, const QString& userCfgFile)
{
    bool stored = true;
    for (const QString& server : serversOf(serverList)) {
        const QString entry = trustEntry(server);
        if (!entry.isEmpty() && !addTrustedServer(userCfgFile.toStdString(), entry.toStdString()))
            stored = false;
    }
    return stored;
}

} // namespace portal
