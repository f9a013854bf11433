// XFCE's backdrop settings through xfconf-query (channel "xfce4-desktop"): every
// workspace's and monitor's image style goes to "none" and its colour style to "solid",
// so that xfdesktop shows the backdrop's own colour.
#include "platform/desktop/DesktopBackends.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace platform::desktop {

namespace {

constexpr int kToolWaitMs = 5000;
const char kChannel[] = "xfce4-desktop";

// Runs xfconf-query with the arguments; its standard output when it ended with 0.
bool query(const QStringList& args, QByteArray* out)
{
    QProcess tool;
    tool.setProgram(QStringLiteral("xfconf-query"));
    tool.setArguments(QStringList{QStringLiteral("-c"), QString::fromLatin1(kChannel)} + args);
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(QIODevice::ReadOnly);
    if (!tool.waitForStarted(kToolWaitMs))
        return false;
    if (!tool.waitForFinished(kToolWaitMs)) {
        tool.kill();
        tool.waitForFinished(kToolWaitMs);
        return false;
    }
    if (out)
        *out = tool.readAllStandardOutput().trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

bool readXfconf(SavedState& state, QString* why)
{
    QByteArray listed;
    if (!query({QStringLiteral("-l")}, &listed)) {
        if (why)
            *why = QStringLiteral("xfconf-query lists no channel %1").arg(kChannel);
        return false;
    }
    static const QRegularExpression style(QStringLiteral("^/backdrop/[^\\t]*/(image-style|color-style)$"));
    state.where = kChannel;
    state.changes.clear();
    for (const QByteArray& line : listed.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (!style.match(property).hasMatch())
            continue;
        QByteArray value;
        if (!query({QStringLiteral("-p"), property}, &value))
            continue;
        state.changes.push_back({property.toUtf8(), value, "0"});
    }
    if (state.changes.empty()) {
        if (why)
            *why = QStringLiteral("the channel %1 has no backdrop styles").arg(kChannel);
        return false;
    }
    return true;
}

bool applyXfconf(const SavedState& state, bool restore)
{
    bool ok = true;
    for (const Change& c : state.changes) {
        const QString property = QString::fromUtf8(c.key);
        if (restore) {
            QByteArray now;
            if (query({QStringLiteral("-p"), property}, &now) && now != c.cleared)
                continue; // the user chose another style meanwhile
        }
        const QByteArray& value = restore ? c.before : c.cleared;
        ok = query({QStringLiteral("-p"), property, QStringLiteral("-s"), QString::fromUtf8(value)},
                   nullptr) &&
             ok;
    }
    return ok;
}

} // namespace platform::desktop
