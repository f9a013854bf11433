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
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <mutex>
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
        .arg(attributeText(browserAddress(url)), attributeText(name), attributeText(digest))
        .toUtf8();
}

QString privatePagesFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + "/zentor-pages-" + QString::number(::getuid());
}

namespace {

std::mutex g_pagesMutex;
QStringList g_ownPages;

// The writer's process id in "page-<pid>-<id>.html"; 0 for any other name.
pid_t pageWriter(const QString& fileName)
{
    const QStringList parts = fileName.split('-');
    if (parts.size() < 3 || parts.at(0) != QLatin1String("page"))
        return 0;
    bool ok = false;
    const qlonglong pid = parts.at(1).toLongLong(&ok);
    return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

bool processRuns(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The folder when it is the user's own: a folder of that name that another user made is
// not ours to write into or to clean.
bool ownFolder(const QString& folder)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid();
}

} // namespace

int removeLeftPages()
{
    const QString folder = privatePagesFolder();
    if (!ownFolder(folder))
        return 0;
    const QDateTime stale = QDateTime::currentDateTimeUtc().addMSecs(-kPageLifetimeMs);
    int removed = 0;
    for (const QFileInfo& old : QDir(folder).entryInfoList({"page-*.html"}, QDir::Files)) {
        const pid_t writer = pageWriter(old.fileName());
        const bool ours = writer == ::getpid();
        if (old.lastModified().toUTC() < stale || (!ours && !processRuns(writer)))
            removed += QFile::remove(old.absoluteFilePath()) ? 1 : 0;
    }
    return removed;
}

void removeOwnPages()
{
    std::lock_guard<std::mutex> lock(g_pagesMutex);
    for (const QString& path : std::as_const(g_ownPages))
        QFile::remove(path);
    g_ownPages.clear();
}

QString writePrivatePage(const QByteArray& page)
{
    const QString folder = privatePagesFolder();
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0 ||
        !ownFolder(folder))
        return QString();
    removeLeftPages();
    const QString path = folder + "/page-" + QString::number(::getpid()) + "-" + makeRequestId() + ".html";
    const QByteArray encoded = QFile::encodeName(path);
    platform::FileDescriptor fd(
        ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid())
        return QString();
    if (!platform::writeAll(fd.get(), page.constData(), static_cast<size_t>(page.size())) || !fd.close()) {
        QFile::remove(path);
        return QString();
    }
    std::lock_guard<std::mutex> lock(g_pagesMutex);
    g_ownPages.append(path);
    return path;
}

bool openAccountPage(const QString& url, const QString& name, const QString& digest)
{
    const QString path = writePrivatePage(accountPostPage(url, name, digest));
    if (path.isEmpty())
        return false;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QTimer::singleShot(kPageLifetimeMs, app, [path] {
            QFile::remove(path);
            std::lock_guard<std::mutex> lock(g_pagesMutex);
            g_ownPages.removeAll(path);
        });
        // The program's end takes its pages along; a run that was killed leaves them to
        // the next start.
        static bool watching = false;
        if (!watching) {
            watching = true;
            QObject::connect(app, &QObject::destroyed, [] { removeOwnPages(); });
        }
    }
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
