// The web servers a user chooses in Advanced Settings, as the rest of the installation
// must see them: a chosen server joins the servers the installation trusts (the update
// run then talks to it as to the edition's own), once the user confirmed it. Servers
// named only by a meeting link or a portal answer never join.
#pragma once

#include <QString>
#include <QStringList>

namespace portal {

// Whether the server address ("[scheme://]host[:port][/path]") is reached over plain
// http (no scheme, or "http://") at a host other than this computer.
bool isPlainHttpToRemote(const QString& server);
// The trusted-server entry of a server: its host on every port, written "http://host"
// when it is reached over plain http; empty when the address names no host.
QString trustEntry(const QString& server);
// The servers of a ";"-separated list that the program directory's "UserCfg.ini" does
// not trust yet and that are not the edition's own (editionHosts, compared without
// regard to case), in list order.
QStringList untrustedServers(const QString& serverList, const QString& userCfgFile,
                             const QStringList& editionHosts);
// Adds every server of the list to the trusted servers; false when one could not be
// stored.
bool trustServers(const QString& serverList, const QString& userCfgFile);

} // namespace portal
