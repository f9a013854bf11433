// The rows the status window lists for a member's delay report.
#pragma once

#include <QString>
#include <QStringList>

// The rows of a status report's delay list: a JSON list of {"time", "delay"} objects from
// the member's client; anything else gives no rows. Their texts are the status window's
// (its translation context).
QStringList delayRowsOf(const QString& delayInfo);
