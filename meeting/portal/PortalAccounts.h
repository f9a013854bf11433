// What the portal pages keep and hand on without widgets: password digests, the list
// of remembered accounts, the start of a meeting run from a portal blob and the
// portal addresses that carry the account.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One remembered account; digest empty when its password is not remembered.
struct SavedAccount {
    QString account;
    QString digest;
    bool operator==(const SavedAccount& other) const
    {
        return account == other.account && digest == other.digest;
    }
};

namespace portal {

// Lower-case hexadecimal MD5 of the text's UTF-8 bytes: every password leaves the
// client only in this form.
QString passwordDigest(const QString& text);

// "account,digest;" entries, most recent first; entries without an account are dropped.
// "%", "," and ";" inside a field are kept as "%25", "%2C" and "%3B" (older lists,
// written without escapes, read as before unless a name held such a sequence).
QList<SavedAccount> parseLoginUsers(const QString& text);
QString formatLoginUsers(const QList<SavedAccount>& accounts);
// entry first, then every other account of stored in its order.
QList<SavedAccount> rememberAccount(const QList<SavedAccount>& stored, const SavedAccount& entry);

// Text from the portal for a label that interprets markup: shown literally.
QString literalText(const QString& text);

// A blob as it may appear in a log: its prefix only.
QString redactBlob(const QString& blob);
// The launcher and the blob as its one argument; empty when the blob is not a
// well-formed meeting blob (it came from the network and must never add arguments).
QStringList meetingStartArguments(const QString& launcherPath, const QString& blob);

// A page that posts "name" and "accesskey" to url as soon as a browser opens it (a
// button does it where scripts are off).
QByteArray accountPostPage(const QString& url, const QString& name, const QString& digest);
// The user's private folder of such pages, under the runtime folder.
QString privatePagesFolder();
// Writes page into a new file "page-<pid>-<id>.html" (mode 0600) of that folder (mode
// 0700), after removing the pages that others left (removeLeftPages). The file's path,
// or empty when it cannot be written.
QString writePrivatePage(const QByteArray& page);
// Removes the pages of runs that ended (a killed run leaves its own) and every page older
// than two minutes; a running program's newer pages stay. The number removed.
int removeLeftPages();
// Removes the pages this program wrote.
void removeOwnPages();
// Opens the portal page url with the account posted to it from such a file, handed to
// the browser as its file URL, so that the digest stays out of the browser's command
// line and address; the file goes after two minutes or when the program ends, whichever
// comes first. False when no file could be written or no browser started.
bool openAccountPage(const QString& url, const QString& name, const QString& digest);

// The autostart entry of the manager run: Exec the launcher's path, quoted as desktop
// entries quote arguments, with "-loginui" (the login window, whatever the start setting).
QByteArray autostartEntry(const QString& productName, const QString& launcherPath);
// "$XDG_CONFIG_HOME/autostart/<product>.desktop" (~/.config when unset).
QString autostartFile(const QString& productName);

} // namespace portal
