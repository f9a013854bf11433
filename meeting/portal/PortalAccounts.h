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

// "<base>?name=<name>&accesskey=<digest>" with name and digest percent-encoded.
QString accountUrl(const QString& base, const QString& name, const QString& digest);

// The autostart entry of the manager run: Exec the launcher's path, quoted as desktop
// entries quote arguments, without arguments.
QByteArray autostartEntry(const QString& productName, const QString& launcherPath);
// "$XDG_CONFIG_HOME/autostart/<product>.desktop" (~/.config when unset).
QString autostartFile(const QString& productName);

} // namespace portal
