/*
 * Writes, removes and looks up the desktop's handler for one link scheme. Registration writes a
 * desktop entry and then has xdg-mime make it the default; removal deletes the entry and edits the
 * mimeapps.list files directly; lookup reads those lists and the entry's Exec value without
 * starting a tool. Encoded text ties them together: desktopExecForProgram encodes the path for the
 * entry, and isZtmtHandler encodes its own path the same way to compare it with the raw value read
 * back. Nothing is cached between calls, which go by the environment and the files on disk.
 */
#include "platform/UrlScheme.h"

#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Serves both as the MimeType of the desktop entry and as the key looked up in mimeapps.list, so
// the two must stay the same text.
const char kScheme[] = "x-scheme-handler/ztmt";

QString envFolder(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    // Relative XDG folders are ignored, as the XDG rules say.
    return value.startsWith('/') ? value : fallback;
}

QString dataHome()
{
    return envFolder("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
}

QString configHome()
{
    return envFolder("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
}

// A ':'-separated list of folders from the environment; relative ones are ignored.
QStringList envFolderList(const char* name, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    // The fallback applies only to an unset or empty variable; a list holding nothing but relative
    // folders gives an empty result.
    if (value.isEmpty())
        value = fallback;
    QStringList dirs;
    for (const QString& dir : value.split(':', Qt::SkipEmptyParts)) {
        if (dir.startsWith('/'))
            dirs << dir;
    }
    return dirs;
}

QStringList dataDirs()
{
    return envFolderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

QString applicationsDir()
{
    return dataHome() + "/applications";
}

QStringList configDirs()
{
    return envFolderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

// A link to the launcher under the user's data folder, for an installation whose path
// xdg-open cannot carry: in its generic mode it splits Exec at blanks and ignores
// quotes.
QString handlerLinkPath()
{
    return dataHome() + "/zentor/ztmt-launcher";
}

// The desktop ids of the default handlers of our scheme in one mimeapps.list, in order.
QStringList defaultHandlersIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList handlers;
    bool inDefaults = false;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            // Keys count only under this header. Other groups of the same file may carry the same
            // key, but they do not name the default.
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        const int eq = line.indexOf('=');
        if (inDefaults && eq > 0 && line.left(eq).trimmed() == QLatin1String(kScheme))
            handlers += line.mid(eq + 1).split(';', Qt::SkipEmptyParts);
    }
    for (QString& handler : handlers)
        handler = handler.trimmed();
    return handlers;
}

// Points the handler link at target (replacing an older link); false when it cannot.
bool makeHandlerLink(const QString& target)
{
    const QString link = handlerLinkPath();
    if (!QDir().mkpath(QFileInfo(link).path()))
        return false;
    // The new link is made under a side name and renamed over the old one, so the link path never
    // goes missing in between. A leftover side link is removed first, because symlink fails on an
    // existing name.
    const QByteArray staged = QFile::encodeName(link + ".new");
    ::unlink(staged.constData());
    if (::symlink(QFile::encodeName(target).constData(), staged.constData()) != 0)
        return false;
    if (::rename(staged.constData(), QFile::encodeName(link).constData()) != 0) {
        ::unlink(staged.constData());
        return false;
    }
    return true;
}

// Runs a desktop tool with its arguments (no shell) and collects what it prints on
// standard output. The exit code, or -1 when it could not be started.
int runTool(const QStringList& args, QString* output)
{
    // argv will hold pointers into these arrays, so storage is filled completely first and must
    // live until the spawn is done.
    std::vector<QByteArray> storage;
    for (const QString& arg : args)
        storage.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps both pipe ends out of the tool; the copy that dup2 puts on its standard
    // output stays open.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read loop below would never see the end of the
    // output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    // The output is drained before waitpid, even when output is null: a tool that filled the pipe
    // would block and never exit.
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<int>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output)
        *output = QString::fromUtf8(out);
    // A tool ended by a signal has no exit code and gives -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool toolExists(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// The refresh is optional: a missing tool is skipped and a failing one is ignored, so neither
// changes what the callers return.
void refreshDesktopDatabase()
{
    if (toolExists(QStringLiteral("update-desktop-database")))
        runTool({QStringLiteral("update-desktop-database"), applicationsDir()}, nullptr);
}

// Reads key from the [Desktop Entry] group of a desktop file; empty when absent.
QString desktopEntryValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith('[')) {
            // Desktop files can have further groups, such as actions, with an Exec of their own;
            // only the main group counts.
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const int eq = line.indexOf('=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// Drops our association lines from one mimeapps.list; lines naming another handler stay.
bool removeOurAssociation(const QString& path)
{
    // Works by copying lines: those that do not name our entry are kept as they stand. With
    // another handler present, "zentor-ztmt.desktop;other.desktop;" shrinks to "other.desktop;";
    // with ours alone the whole line goes. The group is not looked at, so our entry leaves added
    // associations as well as defaults. A missing file counts as success.
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    file.close();
    QStringList kept;
    bool changed = false;
    for (const QString& line : lines) {
        const int eq = line.indexOf('=');
        if (eq > 0 && line.left(eq).trimmed() == QLatin1String(kScheme)) {
            QStringList handlers = line.mid(eq + 1).split(';', Qt::SkipEmptyParts);
            const int before = handlers.size();
            handlers.removeAll(ztmtDesktopFileName());
            if (handlers.size() != before) {
                changed = true;
                if (!handlers.isEmpty())
                    kept << QLatin1String(kScheme) + '=' + handlers.join(';') + ';';
                continue;
            }
        }
        kept << line;
    }
    // A file without our entry is not rewritten at all.
    if (!changed)
        return true;
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // leaves the user's list as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    out.write(kept.join('\n').toUtf8());
    return out.commit();
}

// Any of these characters in a path forces quotes around it in Exec. '%' is not among them, as it
// is escaped by doubling.
bool isReservedInExec(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

} // namespace

QString ztmtDesktopFileName()
{
    return QStringLiteral("zentor-ztmt.desktop");
}

// Encodes in layers whose order matters: double each '%', escape and quote, double each backslash,
// then add the field code. "/opt/My App/run" becomes "/opt/My App/run" in quotes followed by %u,
// while the '$' of "/opt/a$b" ends up behind two backslashes.
QString desktopExecForProgram(const QString& programPath)
{
    QString path = programPath;
    path.replace('%', QLatin1String("%%"));
    const bool quote = std::any_of(path.begin(), path.end(), isReservedInExec);
    if (quote) {
        QString quoted;
        for (QChar c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        path = '"' + quoted + '"';
    }
    // The value is a desktop-entry string, whose own escaping comes first: each
    // backslash is written twice.
    path.replace('\\', QLatin1String("\\\\"));
    // Added last so that its '%' is not doubled and stays the field code that the link replaces.
    return path + QLatin1String(" %u");
}

int registerZtmtHandler(const QString& programPath)
{
    const QFileInfo program(programPath);
    if (!program.isAbsolute() || !program.isFile())
        return ENOENT;
    // Checked before anything is written, so a system without the tool is left unchanged.
    if (!toolExists(QStringLiteral("xdg-mime")))
        return ENOENT;
    if (!QDir().mkpath(applicationsDir()))
        return errno ? errno : EACCES;

    QSaveFile file(applicationsDir() + '/' + ztmtDesktopFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return EACCES;
    QByteArray text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Zentor meeting link\n";
    text += "Comment=Opens ztmt: meeting links\n";
    QString execProgram = program.absoluteFilePath();
    const auto needsQuotes = [](const QString& path) {
        return std::any_of(path.begin(), path.end(), isReservedInExec);
    };
    // The link helps only if its own path needs no quotes. When it does, or when the link cannot
    // be made, Exec keeps the quoted program path.
    if (needsQuotes(execProgram) && !needsQuotes(handlerLinkPath()) && makeHandlerLink(execProgram))
        execProgram = handlerLinkPath();
    text += "Exec=" + desktopExecForProgram(execProgram).toUtf8() + "\n";
    text += "NoDisplay=true\n";
    text += "Terminal=false\n";
    text += "MimeType=" + QByteArray(kScheme) + ";\n";
    file.write(text);
    // The entry must be in place before xdg-mime names it as the default; a failed write returns
    // here and leaves the default alone.
    if (!file.commit())
        return EIO;

    if (runTool({QStringLiteral("xdg-mime"), QStringLiteral("default"), ztmtDesktopFileName(),
                 QLatin1String(kScheme)},
                nullptr) != 0)
        return EIO;
    refreshDesktopDatabase();
    return 0;
}

int unregisterZtmtHandler()
{
    const QString entry = applicationsDir() + '/' + ztmtDesktopFileName();
    if (QFile::exists(entry) && !QFile::remove(entry))
        return EACCES;
    // Only a symbolic link is removed, and removing it leaves the launcher it points to; a regular
    // file at that path stays.
    if (QFileInfo(handlerLinkPath()).isSymLink())
        QFile::remove(handlerLinkPath());
    // Where xdg-mime writes the default, and the older place some desktops still read.
    for (const QString& list : {configHome() + "/mimeapps.list", applicationsDir() + "/mimeapps.list"}) {
        if (!removeOurAssociation(list))
            return EACCES;
    }
    refreshDesktopDatabase();
    return 0;
}

QString registeredZtmtExec()
{
    // Read where xdg-mime would look, without starting it (a start of the launcher
    // would otherwise spend most of its time in the shell scripts of xdg-utils).
    QStringList desktops;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        desktops << name.toLower();
    // Folders run from the user's to the system's, and within each one the desktop-specific lists
    // precede the general one. With XDG_CURRENT_DESKTOP "ubuntu:GNOME" that gives
    // ubuntu-mimeapps.list, gnome-mimeapps.list, then mimeapps.list.
    QStringList folders{configHome()};
    folders += configDirs();
    folders << dataHome() + "/applications";
    for (const QString& dir : dataDirs())
        folders << dir + "/applications";
    QStringList lists;
    for (const QString& folder : folders) {
        for (const QString& desktop : desktops)
            lists << folder + '/' + desktop + "-mimeapps.list";
        lists << folder + "/mimeapps.list";
    }
    QStringList applicationDirs{dataHome() + "/applications"};
    for (const QString& dir : dataDirs())
        applicationDirs << dir + "/applications";
    // The first handler whose desktop file exists decides the result, even if that file has no
    // Exec. A handler that is named but not installed is passed over for the next one.
    for (const QString& list : lists) {
        for (const QString& desktopFile : defaultHandlersIn(list)) {
            // A desktop file id is a bare name; anything else is not ours to open.
            if (desktopFile.isEmpty() || desktopFile.contains('/'))
                continue;
            // "vendor-app.desktop" may also lie at "vendor/app.desktop".
            QStringList names{desktopFile};
            const int dash = desktopFile.indexOf('-');
            // Only the first dash is replaced: "zentor-ztmt.desktop" is also tried as
            // "zentor/ztmt.desktop".
            if (dash > 0)
                names << QString(desktopFile).replace(dash, 1, '/');
            for (const QString& dir : applicationDirs) {
                for (const QString& name : names) {
                    if (QFileInfo(dir + '/' + name).isFile())
                        return desktopEntryValue(dir + '/' + name, QStringLiteral("Exec"));
                }
            }
        }
    }
    return {};
}

bool isZtmtHandler(const QString& programPath)
{
    const QString exec = registeredZtmtExec();
    if (exec.isEmpty())
        return false;
    // Both sides are in encoded form, since the lookup returns Exec without undoing quotes or
    // escapes.
    if (exec == desktopExecForProgram(programPath))
        return true;
    const QString link = handlerLinkPath();
    // An Exec naming the link is not enough: the link may point to another installation, so its
    // target must be this program.
    return exec == desktopExecForProgram(link) && QFileInfo(link).isSymLink() &&
           QFile::symLinkTarget(link) == QFileInfo(programPath).absoluteFilePath();
}

} // namespace platform
