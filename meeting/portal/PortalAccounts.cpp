#include "meeting/portal/PortalAccounts.h"

#include "platform/MeetingBlob.h"
#include "platform/TextHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QUrl>

namespace portal {

QString passwordDigest(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QList<SavedAccount> parseLoginUsers(const QString& text)
{
    QList<SavedAccount> accounts;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(',');
        if (fields.value(0).isEmpty())
            continue;
        accounts.append({fields.value(0), fields.value(1)});
    }
    return accounts;
}

QString formatLoginUsers(const QList<SavedAccount>& accounts)
{
    QString text;
    for (const SavedAccount& entry : accounts)
        text += entry.account + "," + entry.digest + ";";
    return text;
}

QList<SavedAccount> rememberAccount(const QList<SavedAccount>& stored, const SavedAccount& entry)
{
    QList<SavedAccount> result{entry};
    for (const SavedAccount& other : stored) {
        if (other.account != entry.account)
            result.append(other);
    }
    return result;
}

QString literalText(const QString& text)
{
    // The span makes an automatic label take the text as markup, so the entities show
    // as the characters they stand for.
    return "<span>" + escapeRichText(text) + "</span>";
}

QString redactBlob(const QString& blob)
{
    const int colon = blob.indexOf(':');
    return (colon < 0 ? QString() : blob.left(colon + 1)) + "<redacted>";
}

QStringList meetingStartArguments(const QString& launcherPath, const QString& blob)
{
    if (launcherPath.isEmpty() || !platform::isMeetingBlob(blob.toStdString()))
        return {};
    return {launcherPath, blob};
}

QString accountUrl(const QString& base, const QString& name, const QString& digest)
{
    const auto encode = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    return base + "?name=" + encode(name) + "&accesskey=" + encode(digest);
}

QByteArray autostartEntry(const QString& productName, const QString& launcherPath)
{
    // Desktop entries quote an argument with double quotes and escape ", `, $ and \ inside.
    QString quoted;
    for (const QChar c : launcherPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    // In the key's value a backslash itself is escaped once more.
    quoted.replace("\\", "\\\\");
    QString name = productName;
    name.remove('\n');
    return QString("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\"\nTerminal=false\n")
        .arg(name, quoted)
        .toUtf8();
}

QString autostartFile(const QString& productName)
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString base = config.isEmpty() ? QDir::homePath() + "/.config" : QString::fromLocal8Bit(config);
    return base + "/autostart/" + productName + ".desktop";
}

} // namespace portal
