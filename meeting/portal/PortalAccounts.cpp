#include "meeting/portal/PortalAccounts.h"

#include "platform/FileDescriptor.h"
#include "platform/MeetingBlob.h"
#include "platform/Process.h"
#include "platform/TextHelpers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace portal {

QString passwordDigest(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

namespace {

// The list's separators and the escape character itself, as "%XX" inside a field.
QString escapeField(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == '%')
            out += "%25";
        else if (c == ',')
            out += "%2C";
        else if (c == ';')
            out += "%3B";
        else
            out += c;
    }
    return out;
}

QString unescapeField(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QString code = text.mid(i + 1, 2).toUpper();
        if (text[i] == '%' && (code == "25" || code == "2C" || code == "3B")) {
            out += code == "25" ? '%' : code == "2C" ? ',' : ';';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

QList<SavedAccount> parseLoginUsers(const QString& text)
{
    QList<SavedAccount> accounts;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(',');
        if (fields.value(0).isEmpty())
            continue;
        accounts.append({unescapeField(fields.value(0)), unescapeField(fields.value(1))});
    }
    return accounts;
}

QString formatLoginUsers(const QList<SavedAccount>& accounts)
{
    QString text;
    for (const SavedAccount& entry : accounts)
        text += escapeField(entry.account) + "," + escapeField(entry.digest) + ";";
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

namespace {

constexpr int kPageLifetimeMs = 120000;

QString attributeText(const QString& text)
{
    return text.toHtmlEscaped().replace('\'', "&#39;");
}

} // namespace

QByteArray accountPostPage(const QString& url, const QString& name, const QString& digest)
{
    return QString("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                   "<body onload=\"document.forms[0].submit()\">\n"
                   "<form method=\"post\" action=\"%1\">\n"
                   "<input type=\"hidden\" name=\"name\" value=\"%2\">\n"
                   "<input type=\"hidden\" name=\"accesskey\" value=\"%3\">\n"
                   "<noscript><input type=\"submit\" value=\"&#8594;\"></noscript>\n"
                   "</form></body></html>\n")
        .arg(attributeText(url), attributeText(name), attributeText(digest))
        .toUtf8();
}

QString writePrivatePage(const QByteArray& page)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + "/zentor-pages-" + QString::number(::getuid());
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return QString();
    struct stat st {};
    // A folder of that name that another user made is not ours to write into.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid())
        return QString();
    const QDateTime stale = QDateTime::currentDateTimeUtc().addMSecs(-kPageLifetimeMs);
    for (const QFileInfo& old : QDir(folder).entryInfoList({"page-*.html"}, QDir::Files)) {
        if (old.lastModified().toUTC() < stale)
            QFile::remove(old.absoluteFilePath());
    }
    const QString path = folder + "/page-" + makeRequestId() + ".html";
    const QByteArray encoded = QFile::encodeName(path);
    platform::FileDescriptor fd(
        ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid())
        return QString();
    if (!platform::writeAll(fd.get(), page.constData(), static_cast<size_t>(page.size())) || !fd.close()) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

bool openAccountPage(const QString& url, const QString& name, const QString& digest)
{
    const QString path = writePrivatePage(accountPostPage(url, name, digest));
    if (path.isEmpty())
        return false;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(kPageLifetimeMs, app, [path] { QFile::remove(path); });
    return openUrlInBrowser(QUrl::fromLocalFile(path).toString()) > 32;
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
    return QString("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" -loginui\nTerminal=false\n")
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
